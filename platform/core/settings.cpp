/*
 * Loads the project settings into one shared object and finds layer numbers by name in it. Load
 * builds a separate object from the defaults and the file, and copies it over the current one as
 * its last step. A value that fails half-way through therefore leaves the current settings as they
 * were.
 */
#include "platform/core/settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_file.h"
#include "platform/core/log.h"

namespace platform {

ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
    // The field's own initialiser gives zeros, which would mean that no layers collide.
    collide.fill(~0u);
}

ProjectSettings& ProjectSettings::Get() {
    static ProjectSettings settings;
    return settings;
}

bool ProjectSettings::Load(const std::string& path) {
    JsonRead read = ReadJsonFile(path);
    if (!read.ok()) {
        Debug::LogError(read.error->Text());
        return false;
    }
    const nlohmann::json& j = read.value;
    try {
        // Starting from a new object means that a key absent from the file takes its default, not
        // the value of an earlier load.
        ProjectSettings s;
        // j is const, and operator[] on a const object must not be given a missing key, hence the
        // contains test before each such access.
        if (j.contains("layers")) {
            for (auto& [key, value] : j["layers"].items()) {
                // A key that does not start with a number makes stoi throw, which ends the load in
                // the handler below.
                int n = std::stoi(key);
                if (n < 0 || n > 31) throw std::runtime_error("layer number " + key + " is outside 0..31");
                s.layers[static_cast<std::size_t>(n)] = value.get<std::string>();
            }
        }
        if (j.contains("tags")) {
            for (auto& t : j["tags"]) {
                std::string tag = t.get<std::string>();
                bool known = false;
                // File tags are added after the built-in ones; repeating a tag such as "Player"
                // adds nothing.
                for (auto& e : s.tags) known = known || e == tag;
                if (!known) s.tags.push_back(tag);
            }
        }
        s.fixedDeltaTime = j.value("fixedDeltaTime", s.fixedDeltaTime);
        if (j.contains("gravity")) {
            auto g = j["gravity"];
            s.gravity = {g.at(0).get<float>(), g.at(1).get<float>(), g.at(2).get<float>()};
        }
        s.queriesHitTriggers = j.value("queriesHitTriggers", s.queriesHitTriggers);
        if (j.contains("ignoreCollisions")) {
            for (auto& pair : j["ignoreCollisions"]) {
                int a = pair.at(0).get<int>(), b = pair.at(1).get<int>();
                if (a < 0 || a > 31 || b < 0 || b > 31) throw std::runtime_error("ignoreCollisions: layer outside 0..31");
                // Both directions are cleared to keep the table symmetric: the pair [2, 5] clears
                // bit 5 of collide[2] and bit 2 of collide[5].
                s.collide[static_cast<std::size_t>(a)] &= ~(1u << b);
                s.collide[static_cast<std::size_t>(b)] &= ~(1u << a);
            }
        }
        if (j.contains("window")) {
            s.windowWidth = j["window"].value("width", s.windowWidth);
            s.windowHeight = j["window"].value("height", s.windowHeight);
        }
        s.companyName = j.value("companyName", s.companyName);
        s.productName = j.value("productName", s.productName);
        s.storeUrl = j.value("storeUrl", s.storeUrl);
        s.rewardedVideoReady = j.value("rewardedVideoReady", s.rewardedVideoReady);
        *this = s;
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(path + ": " + e.what());
        return false;
    }
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so with the default names an empty name would otherwise
    // match layer 3.
    if (name.empty()) return -1;
    const auto& layers = ProjectSettings::Get().layers;
    for (int i = 0; i < 32; ++i)
        if (layers[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

}  // namespace platform
