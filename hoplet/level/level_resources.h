// The level's object templates, made by path from the game's resources.
//
// The level needs its templates ("Level/Player", "Level/Roll", ...) and has no fallback without them:
// a missing one gives an empty reference that names the path, so the step that uses the copy stops
// with an error saying which template is missing, and the game goes on.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/data/scene_file.h"

namespace Hoplet {

// A fresh copy of the template at `path`, at the scene root and at the template's own placement.
inline platform::Ref<platform::GameObject> InstantiateLevelTemplate(const std::string& path) {
    std::shared_ptr<platform::Template> original = platform::Resources::Load<platform::Template>(path);
    if (!original)
        return platform::Ref<platform::GameObject>::Missing("The object template \"" + path +
                                                            "\" is missing from the resources.");
    return platform::Instantiate(original);
}

}  // namespace Hoplet
