// Scene and template files, and instantiation.
//
// A scene file is {"name": ..., "objects": [node, ...]}; a template file is one node. A node:
//   {"id": 3, "name": "Door", "tag": "bigDoor", "layer": 9 | "Ignore Raycast", "active": true,
//    "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],        (local values)
//    "components": [{"type": "AudioSource", "enabled": true, "fields": {"volume": 0.5, ...}}, ...],
//    "children": [node, ...]}
// or a placed template: {"template": "Level/Player", "id": 7, ...any node key above as an override...,
//    "set": [{"path": "Child/Grandchild", ...node keys to override on that descendant...}]}
// where a placed template's "components" entries override the fields of the first component of the
// same type, or add the component when the template has none. Reference fields name an object of the
// same file by its id (null for none). Resource fields give a resource path.
//
// A file that cannot be read or does not fit gets one error naming the file, the place and the
// problem; nothing of it is left in the world. Objects nest at most kMaxObjectDepth levels (counting
// the objects of placed templates) and a file's lists and objects at most kMaxJsonDepth levels: deeper
// files are refused whole, so that no walk over a scene's tree can run out of stack.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/json_file.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"

namespace platform {

inline constexpr int kMaxObjectDepth = 100;

class Template : public Resource {
public:
    nlohmann::json root;
    std::string file;
    std::string name() const;
};

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds a scene file's objects into `into`, asleep (World::LoadSceneNow wakes them). Logs and returns
// false on failure.
bool BuildSceneFile(const std::string& file, SceneData& into);

// A fresh copy of a template at the root of the active scene, at the template's own placement, named
// as copies are named ("Player(Clone)"); creation handlers run inside the call.
Ref<GameObject> Instantiate(const std::shared_ptr<Template>& original);
Ref<GameObject> Instantiate(const std::shared_ptr<Template>& original, const Vector3& position, const Quaternion& rotation);
Ref<GameObject> Instantiate(const std::shared_ptr<Template>& original, Transform* parent, bool worldPositionStays = false);
// A copy of a live object with its children: described fields copied, references inside the copied
// tree pointing into the copy, references outside it kept.
Ref<GameObject> Instantiate(GameObject* original);
Ref<GameObject> Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation);
Ref<GameObject> Instantiate(GameObject* original, Transform* parent, bool worldPositionStays = false);
inline Ref<GameObject> Instantiate(const Ref<GameObject>& original) { return Instantiate(original.Get()); }

// Registers the template loader (".json" files under the resources folder). Called by the runner.
void RegisterTemplateLoader();

}  // namespace platform
