#include "platform/core/routine.h"

#include <array>
#include <new>
#include <vector>

namespace platform {
namespace {

// Free lists of routine frames by size class (64-byte steps up to 1 KiB). Frames are only made and
// freed on the main thread.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 16;

struct FramePool {
    std::array<std::vector<void*>, kClasses> free;
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = (size + kStep - 1) / kStep;
    if (cls == 0 || cls > kClasses) return ::operator new(size);
    auto& list = Pool().free[cls - 1];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls * kStep);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    std::size_t cls = (size + kStep - 1) / kStep;
    if (cls == 0 || cls > kClasses) {
        ::operator delete(p);
        return;
    }
    Pool().free[cls - 1].push_back(p);
}

}  // namespace platform
