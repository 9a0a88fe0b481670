#include "platform/core/engine_systems.h"

#include <algorithm>

#include "platform/core/screen.h"

namespace platform {
namespace {
struct Entry {
    std::string name;
    int order;
    EngineSystems::Factory factory;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> e;
    return e;
}

int gWidth = 540, gHeight = 960;
}  // namespace

void EngineSystems::Register(std::string name, int order, Factory factory) {
    Entries().push_back({std::move(name), order, std::move(factory)});
}

std::vector<std::unique_ptr<EngineSystem>> EngineSystems::MakeAll() {
    auto entries = Entries();
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<std::unique_ptr<EngineSystem>> out;
    for (auto& e : entries) out.push_back(e.factory());
    return out;
}

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int w, int h) {
    gWidth = w;
    gHeight = h;
}

}  // namespace platform
