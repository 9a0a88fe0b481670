// GameObject: a named thing in a scene with a tag, a layer, an active flag, a transform and components.
//
// The world owns every game object (see world.h); game code holds them through Ref<GameObject>.
// activeSelf is the object's own flag; activeInHierarchy also needs every parent active. Inactive
// objects get no per-frame step, no routines and no contacts, and lookups by name or tag skip them.
// Components are kept in the order they were added (the order a scene file lists them).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class ClassInfo;
struct SceneData;

class GameObject final : public Object {
public:
    // A new empty, active object at the origin, at the root of the active scene.
    static Ref<GameObject> Create(std::string name = "New Game Object");

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // From the start of its destruction (its handlers run after) until it is freed.
    bool destroying() const { return destroyed_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    SceneData* scene() const { return scene_; }

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    // On this object or a descendant (depth first); inactive ones only when asked.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // On this object or an ancestor.
    template <class T>
    Ref<T> GetComponentInParent() const;

    // Adds a component; its Awake (and OnEnable) run inside this call when the object is active.
    // The Ref tests false if the component destroyed itself or its object while waking.
    template <class T>
    Ref<T> AddComponent() {
        return Ref<T>(static_cast<T*>(AddComponentOwned(std::make_unique<T>(), typeid(T))));
    }
    Component* AddComponent(const ClassInfo& info);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // First active object with exactly this name (never the empty name), or a Missing Ref.
    static Ref<GameObject> Find(std::string_view name);
    static Ref<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    GameObject();
    Component* AddComponentOwned(std::unique_ptr<Component> component, const std::type_info& type);
    template <class T>
    static Ref<T> MissingComponent(const GameObject& on);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;      // kept across scene loads
    bool destroyQueued_ = false;
    bool destroyed_ = false;       // OnDestroy done, waiting to be freed
    bool loading_ = false;         // built by a loader, not yet woken
    SceneData* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- template definitions -------------------------------------------------------------------------

template <class T>
Ref<T> GameObject::MissingComponent(const GameObject& on) {
    return Ref<T>::Missing("There is no '" + FullTypeName<T>() + "' attached to the \"" + on.name_ +
                           "\" game object.");
}

template <class T>
Ref<T> GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return Ref<T>(t);
    return MissingComponent<T>(*this);
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.emplace_back(t);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return MissingComponent<T>(*this);
    if (auto r = GetComponent<T>()) return r;
    for (Transform* child : transform_->children())
        if (auto r = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return r;
    return MissingComponent<T>(*this);
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto& r : GetComponents<T>()) out.push_back(r);
    for (Transform* child : transform_->children())
        for (auto& r : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(r);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parentPtr())
        if (auto r = t->gameObject()->GetComponent<T>()) return r;
    return MissingComponent<T>(*this);
}

template <class T>
Ref<T> Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
std::vector<Ref<T>> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace platform
