/*
 * Keeps one process-wide list of named factories; Add fills it in registration order, and MakeAll
 * calls each in that order and hands the results to the caller.
 */
#include "platform/core/engine_systems.h"

namespace platform {
namespace {
struct Entry {
    std::string name;
    EngineSystems::Factory factory;
};
// Built on first call, so it is ready even for an Add during static initialization.
std::vector<Entry>& Entries() {
    static std::vector<Entry> e;
    return e;
}
}  // namespace

void EngineSystems::Add(std::string name, Factory factory) {
    for (Entry& e : Entries())
        if (e.name == name) {
            e.factory = std::move(factory);
            return;
        }
    Entries().push_back({std::move(name), std::move(factory)});
}

std::vector<std::unique_ptr<EngineSystem>> EngineSystems::MakeAll() {
    std::vector<std::unique_ptr<EngineSystem>> out;
    for (const Entry& e : Entries()) out.push_back(e.factory());
    return out;
}

}  // namespace platform
