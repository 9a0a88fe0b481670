/*
 * Turns JSON scene and template files into objects of the current world, and copies templates or
 * objects that already live there. Scenes and templates both go through a Builder, which makes the
 * objects asleep, queues their component fields, and reads that queue once the ids are known. A
 * scene's objects are left asleep for whoever asked for the load, while the instantiate calls wake
 * their tree themselves as a last step. Copying a live object also takes two passes: the tree
 * first, then the field values, with references inside the tree turned towards the copy. When a
 * file cannot be built, the error is logged and the objects made so far are destroyed.
 */
#include "platform/data/scene_file.h"

#include <deque>
#include <map>
#include <unordered_map>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/settings.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Takes a number from 0 to 31 or a layer's name; 32 or an unknown name throws DataError. The
// message carries no place in the file, which ApplyNodeKeys adds.
int ReadLayer(const Json& j) {
    if (j.is_number_integer()) {
        int l = j.get<int>();
        if (l < 0 || l > 31) throw DataError("layer " + std::to_string(l) + " is outside 0..31");
        return l;
    }
    if (j.is_string()) {
        int l = LayerMask::NameToLayer(j.get<std::string>());
        if (l < 0) throw DataError("no layer named \"" + j.get<std::string>() + "\"");
        return l;
    }
    ThrowFieldType("a layer number or name", j);
}

// Builds one file's objects. Objects are made asleep; fields are read once every object of the file
// exists, so references may point forward.
class Builder : public ReadContext {
public:
    Builder(std::string file, SceneData* scene) : file_(std::move(file)), scene_(scene) {}

    // For a file with a single root. The field queue is emptied before this returns, so the
    // caller's node is not needed afterwards.
    GameObject* Build(const Json& node, Transform* parent, const std::string& where) {
        GameObject* go = BuildNode(node, parent, where);
        ReadAllFields();
        return go;
    }

    // Scenes: every top-level node first (ids are shared across the file), then all fields.
    void BuildDeferred(const Json& node, const std::string& where) { BuildNode(node, nullptr, where); }
    // The JSON given to BuildDeferred must still be alive here, because the queue holds pointers
    // into it.
    void FinishDeferred() { ReadAllFields(); }

    // Field readers call this through ReadContext. It searches only the table in force, which
    // ReadAllFields sets for each component, so the same number can mean different objects in a
    // scene and in a template it places.
    GameObject* ResolveObject(const Json& value) override {
        if (value.is_null()) return nullptr;
        if (!value.is_number_integer()) ThrowFieldType("an object id (a whole number) or null", value);
        auto it = ids_->find(value.get<std::int64_t>());
        if (it == ids_->end()) throw DataError("no object with id " + std::to_string(value.get<std::int64_t>()) + " in this file");
        return it->second;
    }

    // Objects in creation order, a parent always ahead of its children. DestroyMade relies on that
    // order when a build fails.
    std::vector<GameObject*> made;

private:
    // One component's "fields" object, waiting for ReadAllFields. It points into the parsed JSON
    // and into an id table, so both must outlive the queue.
    struct PendingFields {
        Component* component;
        const ClassInfo* info;
        const Json* fields;
        std::string where;
        std::map<std::int64_t, GameObject*>* ids;
    };

    // Prefixes the file being built; BuildPlaced switches file_ so that a problem in a template's
    // node names the template's file.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw SceneFileError(file_ + ": " + where + ": " + problem);
    }

    // Counts the levels of objects being built, templates included, against kMaxObjectDepth.
    struct Level {
        // Counting in the constructor and destructor keeps the depth right on each way out of
        // BuildNode, early returns and exceptions included.
        explicit Level(int& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
        int& depth;
    };

    // Builds a node and, by recursion, all below it: object, parent, own keys, components,
    // children. Component fields are only queued.
    GameObject* BuildNode(const Json& node, Transform* parent, const std::string& where) {
        // A placed template costs two levels: at the top of a scene, the placing node is level 1
        // and the template's root is level 2.
        Level level(objectDepth_);
        if (objectDepth_ > kMaxObjectDepth) {
            // The path of a deep object is long; its start says where the deep branch is.
            std::string start = where.size() > 160 ? where.substr(0, 160) + " ..." : where;
            Fail(start, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        }
        if (!node.is_object()) Fail(where, "expected an object node, found " + JsonTypeName(node));
        // A placing node makes no object of its own; it yields the template's root, changed by the
        // node's other keys.
        if (node.contains("template")) return BuildPlaced(node, parent, where);
        std::string name = node.value("name", std::string("GameObject"));
        GameObject* go = World::Current().CreateObject(name, scene_, true);
        // Recorded before anything else can throw, so a failure in this very node still leaves the
        // object to DestroyMade.
        made.push_back(go);
        // Parented before the keys are applied, so position, rotation and scale are set as local
        // values under the final parent.
        if (parent) World::Current().SetParent(*go, parent, false);
        ApplyNodeKeys(*go, node, where);
        if (node.contains("components")) {
            const Json& comps = node["components"];
            if (!comps.is_array()) Fail(where + ".components", "expected a list");
            for (std::size_t i = 0; i < comps.size(); ++i)
                AddComponentNode(*go, comps[i], where + ".components[" + std::to_string(i) + "]", false);
        }
        BuildChildren(*go, node, where);
        return go;
    }

    // Also used by BuildPlaced, where the children are added to the template's root. The place
    // text grows with each level, for example objects[0] "Door".children[2] "Handle".
    void BuildChildren(GameObject& go, const Json& node, const std::string& where) {
        if (!node.contains("children")) return;
        const Json& kids = node["children"];
        if (!kids.is_array()) Fail(where + ".children", "expected a list");
        for (std::size_t i = 0; i < kids.size(); ++i) {
            std::string w = where + ".children[" + std::to_string(i) + "]";
            if (kids[i].is_object() && kids[i].contains("name")) w += " \"" + kids[i].value("name", "") + "\"";
            BuildNode(kids[i], go.transform(), w);
        }
    }

    // Touches only what the node mentions. That lets one function serve both new objects and
    // overrides: a key left out keeps the value the template gave. Unknown keys are refused, so a
    // misspelt "positon" stops the build instead of being ignored.
    void ApplyNodeKeys(GameObject& go, const Json& node, const std::string& where) {
        static const char* known[] = {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
                                      "components", "children", "template", "set", "path"};
        for (auto& [key, value] : node.items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) Fail(where, "unknown key \"" + key + "\"");
        }
        try {
            if (node.contains("id")) {
                if (!node["id"].is_number_integer()) Fail(where + ".id", "expected a whole number");
                auto id = node["id"].get<std::int64_t>();
                // Ids must be unique within one table, not across files. When this runs for an
                // override, ids_ is the placing file's table, so an object inside a template can
                // get an id there as well as the one in its own file.
                if (ids_->count(id)) Fail(where + ".id", "the id " + std::to_string(id) + " is used twice");
                (*ids_)[id] = &go;
            }
            if (node.contains("name")) {
                if (!node["name"].is_string()) Fail(where + ".name", "expected a text");
                go.SetName(node["name"].get<std::string>());
            }
            if (node.contains("tag")) {
                if (!node["tag"].is_string()) Fail(where + ".tag", "expected a text");
                std::string tag = node["tag"].get<std::string>();
                bool knownTag = false;
                for (const auto& t : ProjectSettings::Get().tags) knownTag = knownTag || t == tag;
                if (!knownTag) Fail(where + ".tag", "the tag \"" + tag + "\" is not in the project's tag list");
                go.SetTag(tag);
            }
            if (node.contains("layer")) go.SetLayer(ReadLayer(node["layer"]));
            if (node.contains("active")) {
                if (!node["active"].is_boolean()) Fail(where + ".active", "expected true or false");
                World::Current().SetActive(go, node["active"].get<bool>());
            }
            // Shared by the three reads below. ReadFloats gets the address of x and a count of 3,
            // so x, y and z must lie side by side in Vector3.
            Vector3 v;
            if (node.contains("position")) {
                ReadFloats(node["position"], &v.x, 3, "[x, y, z]");
                go.transform()->SetLocalPosition(v);
            }
            if (node.contains("rotation")) {
                ReadFloats(node["rotation"], &v.x, 3, "Euler degrees [x, y, z]");
                go.transform()->SetLocalRotation(Quat::Euler(v));
            }
            if (node.contains("scale")) {
                ReadFloats(node["scale"], &v.x, 3, "[x, y, z]");
                go.transform()->SetLocalScale(v);
            }
        } catch (const DataError& e) {
            // ReadLayer and similar readers know the problem but not the place; the node's path is
            // added here.
            Fail(where, e.what());
        }
    }

    // With mergeIntoExisting false, each entry makes a new component, so two entries of one type
    // give two. With true, as for overrides, an entry changes the first component of that type and
    // creates one only if there is none; two override entries of one type therefore both land on
    // the same component.
    void AddComponentNode(GameObject& go, const Json& c, const std::string& where, bool mergeIntoExisting) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(where, "a component needs a \"type\" text");
        for (auto& [key, value] : c.items())
            if (key != "type" && key != "enabled" && key != "fields")
                Fail(where, "unknown key \"" + key + "\" (component fields go in \"fields\")");
        std::string type = c["type"].get<std::string>();
        std::string w = where + " (" + type + ")";
        const ClassInfo* info = ClassRegistry::Find(type);
        if (!info) Fail(w, "unknown component type \"" + type + "\"");
        Component* comp = nullptr;
        // The object already has its Transform, so an entry for it always means that one, whether
        // merging or not.
        if (info->type == typeid(Transform)) {
            comp = go.transform();
        } else if (mergeIntoExisting) {
            for (auto& existing : go.components())
                if (existing->classInfo() == info) {
                    comp = existing.get();
                    break;
                }
        }
        if (!comp) {
            if (!info->create) Fail(w, "the type \"" + type + "\" cannot be created from a file");
            comp = World::Current().AddComponent(go, info->create(), info);
        }
        // Set while the object is still asleep, so the flag is already in place when the tree is
        // woken. Only a Behaviour has it; on other components the key is an error.
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) Fail(w + ".enabled", "expected true or false");
            if (auto* b = dynamic_cast<Behaviour*>(comp)) b->SetEnabled(c["enabled"].get<bool>());
            else Fail(w + ".enabled", "this component has no enabled flag");
        }
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) Fail(w + ".fields", "expected an object of field values");
            // Stores the table in force now, that of the file the values were written in. A
            // template's own fields are queued before the overrides of the node placing it, so the
            // override is read last and wins: with speed 3 in the template and 5 in the scene, 3
            // is read first, then 5.
            pending_.push_back({comp, info, &c["fields"], w, ids_});
        }
    }

    // Builds the template under `parent`, then lays the placing node over it in this order: root
    // keys, components, extra children, and the "set" entries for objects deeper inside.
    GameObject* BuildPlaced(const Json& node, Transform* parent, const std::string& where) {
        const Json& pathValue = node["template"];
        if (!pathValue.is_string()) Fail(where + ".template", "expected a resource path");
        std::string path = pathValue.get<std::string>();
        std::shared_ptr<Template> t;
        try {
            t = Resources::Load<Template>(path);
        } catch (const std::exception& e) {
            Fail(where + ".template", e.what());
        }
        if (!t) Fail(where + ".template", "no template \"" + path + "\" under the resources folder");
        // Sixteen templates may be open inside each other; the seventeenth is refused, so one that
        // places itself ends in an error rather than endless recursion. Templates side by side do
        // not add up, since the count drops once the root is built.
        if (++depth_ > 16) Fail(where, "templates nested too deep (a template that places itself?)");
        // The template's ids are its own.
        // Kept by the builder: the template's fields are read after this returns, against these ids.
        auto* outer = ids_;
        // A fresh table for each placing, so two placings of one template each resolve their ids
        // to their own objects. ids_ and the queue keep its address, which holds because a deque
        // does not move its elements when one is added at the end.
        templateIds_.emplace_back();
        ids_ = &templateIds_.back();
        std::string savedFile = file_;
        file_ = t->file;
        GameObject* go = BuildNode(t->root, parent, "template root");
        file_ = savedFile;
        // Must come before the overrides: their ids and references belong to the placing file.
        ids_ = outer;
        --depth_;
        // Overrides from the placing file.
        Json rootKeys = Json::object();
        // The keys left out here have their own handling in this method; the rest go through the
        // same checks as an ordinary node.
        for (auto& [key, value] : node.items())
            if (key != "template" && key != "components" && key != "children" && key != "set") rootKeys[key] = value;
        ApplyNodeKeys(*go, rootKeys, where);
        if (node.contains("components")) {
            const Json& comps = node["components"];
            if (!comps.is_array()) Fail(where + ".components", "expected a list");
            for (std::size_t i = 0; i < comps.size(); ++i)
                AddComponentNode(*go, comps[i], where + ".components[" + std::to_string(i) + "]", true);
        }
        BuildChildren(*go, node, where);
        // Comes last, when the tree is complete, with the children the placing node added.
        if (node.contains("set")) {
            const Json& sets = node["set"];
            if (!sets.is_array()) Fail(where + ".set", "expected a list");
            for (std::size_t i = 0; i < sets.size(); ++i) {
                std::string w = where + ".set[" + std::to_string(i) + "]";
                const Json& s = sets[i];
                if (!s.is_object() || !s.contains("path") || !s["path"].is_string()) Fail(w, "expected {\"path\": ...}");
                // The path is looked up from the template's root, not from the scene.
                Ref<Transform> target = go->transform()->Find(s["path"].get<std::string>());
                if (!target) Fail(w, "the template has no object at \"" + s["path"].get<std::string>() + "\"");
                Json keys = Json::object();
                for (auto& [key, value] : s.items())
                    if (key != "path" && key != "components" && key != "children") keys[key] = value;
                ApplyNodeKeys(*target->gameObject(), keys, w);
                if (s.contains("components"))
                    for (std::size_t k = 0; k < s["components"].size(); ++k)
                        AddComponentNode(*target->gameObject(), s["components"][k],
                                         w + ".components[" + std::to_string(k) + "]", true);
            }
        }
        return go;
    }

    // Runs when every object of the build exists, so a reference may name an object listed later.
    // Entries are read in the order they were queued, which overrides depend on.
    void ReadAllFields() {
        for (std::size_t p = 0; p < pending_.size(); ++p) {
            PendingFields& pf = pending_[p];
            // Each entry is read against the ids of the file that wrote it, whatever table the
            // previous entry used.
            ids_ = pf.ids;
            for (auto& [key, value] : pf.fields->items()) {
                const FieldInfo* f = pf.info->FindField(key);
                if (!f) Fail(pf.where + ".fields", "\"" + pf.info->name + "\" has no field \"" + key + "\"");
                try {
                    // The builder passes itself as the ReadContext, which is how a reader reaches
                    // ResolveObject.
                    f->read(*pf.component, value, *this);
                } catch (const DataError& e) {
                    // Adds component and field to the message, as in objects[0]
                    // "Door".components[1] (Light).fields.range. Errors thrown by the JSON library
                    // itself get the same treatment below.
                    Fail(pf.where + ".fields." + key, e.what());
                } catch (const Json::exception& e) {
                    Fail(pf.where + ".fields." + key, e.what());
                }
            }
        }
        pending_.clear();
    }

    std::string file_;
    SceneData* scene_;
    std::map<std::int64_t, GameObject*> rootIds_;
    // The id table in force. It starts out pointing into this very object, so a Builder must not
    // be copied or moved.
    std::map<std::int64_t, GameObject*>* ids_ = &rootIds_;
    std::deque<std::map<std::int64_t, GameObject*>> templateIds_;
    std::vector<PendingFields> pending_;
    // Templates open inside each other, while objectDepth_ counts nested nodes of both kinds.
    int depth_ = 0;
    int objectDepth_ = 0;
};

// Destroys only the roots; their children go with them. Walking backwards matters: children stand
// after their parent in the list, so each has been looked at before its root is destroyed.
void DestroyMade(const std::vector<GameObject*>& made) {
    // Nothing built was woken, so nothing runs: the objects just go.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if ((*it)->IsAlive() && !(*it)->transform()->parentPtr()) World::Current().DestroyImmediate(*it);
}

// Added on each copy, so a copy of "Door(Clone)" is named "Door(Clone)(Clone)".
std::string CloneName(const std::string& name) { return name + "(Clone)"; }

}  // namespace

// Falls back to the same default name that BuildNode gives a nameless node.
std::string Template::name() const { return root.is_object() ? root.value("name", std::string("GameObject")) : "GameObject"; }

namespace {

// The file's JSON, or SceneFileError with the reader's "file: line L, column C: problem".
Json ReadSceneJson(const std::string& file) {
    JsonRead read = ReadJsonFile(file);
    if (!read.ok()) throw SceneFileError(read.error->Text());
    // A plain return would copy the member, and with it the whole JSON tree.
    return std::move(read.value);
}

}  // namespace

// Fits World's SceneLoader: true with the objects built but asleep, or false after logging, with
// nothing built left behind.
bool BuildSceneFile(const std::string& file, SceneData& into) {
    // Declared outside the try so that its list of made objects can still be reached after a
    // failure.
    Builder b(file, &into);
    try {
        // Must live until FinishDeferred is done, since the queued fields point into it.
        Json doc = ReadSceneJson(file);
        if (!doc.is_object()) throw SceneFileError(file + ": expected a scene object {\"name\": ..., \"objects\": [...]}");
        if (doc.contains("name") && doc["name"].is_string()) into.name = doc["name"].get<std::string>();
        if (!doc.contains("objects") || !doc["objects"].is_array())
            throw SceneFileError(file + ": a scene needs an \"objects\" list");
        const Json& objects = doc["objects"];
        std::vector<const Json*> nodes;
        for (const auto& n : objects) nodes.push_back(&n);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            std::string where = "objects[" + std::to_string(i) + "]";
            if (nodes[i]->is_object() && nodes[i]->contains("name")) where += " \"" + nodes[i]->value("name", "") + "\"";
            b.BuildDeferred(*nodes[i], where);
        }
        b.FinishDeferred();
        return true;
    } catch (const SceneFileError& e) {
        // A SceneFileError already names its file; other exceptions get the name added in the next
        // handler.
        Debug::LogError(e.what());
    } catch (const std::exception& e) {
        Debug::LogError(file + ": " + e.what());
    }
    DestroyMade(b.made);
    return false;
}

// ---- instantiation ------------------------------------------------------------------------------------

namespace {

// A null template throws, but one that fails to build is logged and gives a Missing reference, so
// callers have to test the result before using it.
Ref<GameObject> InstantiateTemplate(const std::shared_ptr<Template>& t, Transform* parent) {
    if (!t) throw MissingReference("The template you want to instantiate is null.");
    World& w = World::Current();
    Builder b(t->file, &w.activeScene());
    GameObject* go = nullptr;
    try {
        go = b.Build(t->root, nullptr, "template root");
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        DestroyMade(b.made);
        return Ref<GameObject>::Missing("The template \"" + t->path + "\" could not be instantiated.");
    }
    // Name and parent are settled before WakeTree, so Awake and OnEnable already see both. The
    // parent is set without keeping the world position: the template's local placement then counts
    // from the parent.
    go->SetName(CloneName(go->name()));
    if (parent) w.SetParent(*go, parent, false);
    w.WakeTree(*go);
    return Ref<GameObject>(go);
}

// First pass of a live copy: makes the objects and components asleep and records source to copy in
// `map`. Field values wait for CopyLive, because a field may refer to an object this walk has not
// reached yet.
GameObject* CopyTree(const GameObject& src, Transform* parent, std::unordered_map<const Object*, Object*>& map,
                     std::vector<std::pair<const Component*, Component*>>& pairs) {
    World& w = World::Current();
    GameObject* go = w.CreateObject(src.name(), &w.activeScene(), true);
    map[&src] = go;
    map[src.transform()] = go->transform();
    if (parent) w.SetParent(*go, parent, false);
    go->SetTag(src.tag());
    go->SetLayer(src.layer());
    w.SetActive(*go, src.activeSelf());
    go->transform()->SetLocalPosition(src.transform()->localPosition());
    go->transform()->SetLocalRotation(src.transform()->localRotation());
    go->transform()->SetLocalScale(src.transform()->localScale());
    for (const auto& c : src.components()) {
        // The new object came with its own Transform, filled in above; destroyed components are
        // not carried over.
        if (c.get() == src.transform() || !c->IsAlive()) continue;
        const ClassInfo* info = ClassRegistry::Of(*c);
        if (!info || !info->create) {
            // The skipped component gets no entry in `map`, so copied fields that refer to it keep
            // pointing at the original.
            Debug::LogWarning("Instantiate: \"" + src.name() + "\" has a component of an undescribed type; the copy goes without it.");
            continue;
        }
        Component* copy = w.AddComponent(*go, info->create(), info);
        if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(copy)->SetEnabled(sb->enabled());
        map[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : src.transform()->children()) CopyTree(*child->gameObject(), go->transform(), map, pairs);
    return go;
}

}  // namespace

Ref<GameObject> Instantiate(const std::shared_ptr<Template>& original) { return InstantiateTemplate(original, nullptr); }

// The tree is already awake when the position is set, so Awake and OnEnable run with the
// template's own placement.
Ref<GameObject> Instantiate(const std::shared_ptr<Template>& original, const Vector3& position, const Quaternion& rotation) {
    Ref<GameObject> go = InstantiateTemplate(original, nullptr);
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

// To keep the world placement, the tree is first built at the scene root and only then moved under
// the parent.
Ref<GameObject> Instantiate(const std::shared_ptr<Template>& original, Transform* parent, bool worldPositionStays) {
    if (!worldPositionStays) return InstantiateTemplate(original, parent);
    Ref<GameObject> go = InstantiateTemplate(original, nullptr);
    if (go && parent) go->transform()->SetParent(parent, true);
    return go;
}

namespace {
// A null or destroyed original throws. Otherwise the order is: copy the tree, place it, copy the
// fields, attach the parent, wake.
Ref<GameObject> CopyLive(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->IsAlive()) throw MissingReference("The object you want to instantiate is null.");
    World& w = World::Current();
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* go = CopyTree(*original, nullptr, map, pairs);
    go->SetName(CloneName(original->name()));
    // The copy stands at the root, where local and world placement are the same. An original at
    // local x 2 under an unturned, unscaled parent at x 10 gives a copy at x 12.
    go->transform()->SetLocalPosition(original->transform()->position());
    go->transform()->SetLocalRotation(original->transform()->rotation());
    // References to something inside the copied tree turn to its copy; those to outside objects
    // stay as they are, and null is not in the map, so it stays null.
    RemapFn remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    // No null check on the class info is needed: CopyTree lists only components whose type is
    // described.
    for (auto& [src, dst] : pairs) {
        const ClassInfo* info = ClassRegistry::Of(*src);
        for (const FieldInfo& f : info->fields) f.copy(*src, *dst, remap);
    }
    if (parent) w.SetParent(*go, parent, worldPositionStays);
    w.WakeTree(*go);
    return Ref<GameObject>(go);
}
}  // namespace

Ref<GameObject> Instantiate(GameObject* original) { return CopyLive(original, nullptr, true); }

// Unlike the template form, this needs no test of the result, because CopyLive either throws or
// returns a new object.
Ref<GameObject> Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation) {
    Ref<GameObject> go = CopyLive(original, nullptr, true);
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    return go;
}

Ref<GameObject> Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    return CopyLive(original, parent, worldPositionStays);
}

// Only the JSON syntax and the outermost type are checked at load; a bad node, key or component
// type shows up when the template is built.
void RegisterTemplateLoader() {
    Resources::RegisterLoader(typeid(Template), {".json"}, [](const std::string& file, const std::string&) {
        auto t = std::make_shared<Template>();
        JsonRead read = ReadJsonFile(file);
        if (!read.ok()) throw ResourceLoadError(read.error->Text());
        t->root = std::move(read.value);
        if (!t->root.is_object()) throw ResourceLoadError(file + ": a template is one object node");
        // Kept for the error messages of later builds, which name this file.
        t->file = file;
        return std::static_pointer_cast<Resource>(t);
    });
}

}  // namespace platform
