// ProjectSettings: the values of assets/project.json that the engine layer reads — layer and tag
// names, the physics step and gravity, the window size, the data folder's names, and the few settings
// of the platform stand-ins. Loaded once by the runner; tests may change fields directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct ProjectSettings {
    std::array<std::string, 32> layers{};  // layer names by number; empty = unnamed
    std::vector<std::string> tags{"Untagged", "MainCamera", "Player", "Finish", "Respawn", "EditorOnly"};
    float fixedDeltaTime = 0.02f;
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    // collide[a] has bit b set when layers a and b collide (all by default).
    std::array<std::uint32_t, 32> collide{};
    int windowWidth = 540;
    int windowHeight = 960;
    std::string companyName = "Vornik";
    std::string productName = "PhoneGames";
    std::string storeUrl;
    bool rewardedVideoReady = true;

    ProjectSettings();
    static ProjectSettings& Get();
    // Reads the file; on failure logs one error naming the file and the problem and keeps defaults.
    bool Load(const std::string& path);
};

// Layer names and masks.
struct LayerMask {
    std::uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t v) : value(v) {}
    constexpr operator std::uint32_t() const { return value; }
    // −1 when no layer has this name.
    static int NameToLayer(std::string_view name);
};

// The layers a ray hits when no mask is given: all but "Ignore Raycast" (layer 2).
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
inline constexpr std::uint32_t kAllLayers = ~0u;

}  // namespace platform
