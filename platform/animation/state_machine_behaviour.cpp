/*
 * Keeps one table of behaviour factories by full type name, and a second index from short names to
 * the full names sharing them. Register fills both; Has and Create look names up through
 * FindFactory, which tries the full name first. The state name test and the hash use neither
 * table.
 */
#include "platform/animation/state_machine_behaviour.h"

#include <map>
#include <vector>

namespace platform {
namespace {

struct Registry {
    std::map<std::string, StateMachineBehaviours::Factory, std::less<>> byName;
    std::map<std::string, std::vector<std::string>, std::less<>> byShortName;
};
Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view n) const {
    constexpr std::string_view kLayer = "Base Layer.";
    if (n == name) return true;
    // The length is compared first, so substr never starts past the end of a short n. With name
    // "Jump", "Base Layer.Jump" has 11 + 4 = 15 characters and matches.
    return n.size() == kLayer.size() + name.size() && n.substr(0, kLayer.size()) == kLayer && n.substr(kLayer.size()) == name;
}

int StringToHash(std::string_view text) {
    // FNV-1a, 32 bits: the same value on every platform and run.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

StateMachineBehaviour::~StateMachineBehaviour() = default;

void StateMachineBehaviours::Register(std::string fullName, Factory factory) {
    Registry& r = Reg();
    auto dot = fullName.rfind('.');
    std::string shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    // Registering a full name again replaces its factory but adds no second short-name entry,
    // which would make the short name ambiguous.
    if (!r.byName.count(fullName)) r.byShortName[shortName].push_back(fullName);
    r.byName[fullName] = std::move(factory);
}

namespace {
const StateMachineBehaviours::Factory* FindFactory(std::string_view name) {
    Registry& r = Reg();
    if (auto it = r.byName.find(name); it != r.byName.end()) return &it->second;
    if (auto it = r.byShortName.find(name); it != r.byShortName.end() && it->second.size() == 1)
        return &r.byName.find(it->second.front())->second;
    return nullptr;
}
}  // namespace

bool StateMachineBehaviours::Has(std::string_view name) { return FindFactory(name) != nullptr; }

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviours::Create(std::string_view name) {
    const Factory* f = FindFactory(name);
    if (!f) return nullptr;
    std::unique_ptr<StateMachineBehaviour> b = (*f)();
    if (b) {
        // Which registered name made it, for logs.
        Registry& r = Reg();
        auto it = r.byName.find(name);
        // FindFactory has matched already, so a name absent from byName is a short name with
        // exactly one full name.
        if (it == r.byName.end()) it = r.byName.find(r.byShortName.find(name)->second.front());
        b->typeName_ = it->first;
    }
    return b;
}

}  // namespace platform
