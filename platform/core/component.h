// Component: a part of a game object (its transform, a collider, a behaviour...).
// Behaviour: a component with an enabled flag.
//
// A component belongs to exactly one game object, which owns it; it lives until it or its object is
// destroyed. The engine calls the hooks below at fixed moments: Awake when the component first exists
// on an active object, OnEnable/OnDisable whenever it becomes (in)active-and-enabled, OnDestroy once
// before it goes. The engine layer's own components use the same hooks to join and leave their
// subsystem (a collider enters the physics world in OnEnable).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class GameObject;
class Transform;
class ClassInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

    // Whether the component takes part in the frame: enabled (when it has the flag) on an active object.
    virtual bool enabled() const { return true; }
    bool isActiveAndEnabled() const;

    // The registered description of the component's class (fields, methods), or nullptr.
    const ClassInfo* classInfo() const { return classInfo_; }
    bool awoken() const { return awoken_; }

    // The engine's shorthands, usable unqualified from any component.
    static void Destroy(Object* object, float delaySeconds = 0);
    static void Destroy(const Ref<GameObject>& object, float delaySeconds = 0);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(GameObject* object);

protected:
    friend class World;
    friend class GameObject;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    GameObject* gameObject_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    bool awoken_ = false;
    bool enabledNotified_ = false;  // OnEnable was called and OnDisable not yet
    bool destroyQueued_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const override { return enabled_; }
    void SetEnabled(bool enabled);

private:
    bool enabled_ = true;
};

}  // namespace platform
