// MonoBehaviour: the base of every behaviour class the games write.
//
// The engine creates behaviours from scene files (or AddComponent) and calls, each inside the step
// guard: Awake once when first on an active object; OnEnable/OnDisable; Start once before the first
// Update, only while active and enabled (an object inactive at load starts at its first activation);
// FixedUpdate per physics step; Update and LateUpdate per frame; contact handlers after physics steps;
// OnApplicationFocus on every focus change; OnDestroy once. Behaviours also own routines and delayed
// calls by method name (the method must be registered in the class description).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace platform {

class Collider;
struct Collision;

class MonoBehaviour : public Behaviour {
public:
    // Starts a routine; its first step runs before this returns.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    // Stops this behaviour's routines only.
    void StopAllCoroutines();

    // Calls the registered method `method` after `delaySeconds` of game time. A delayed call survives
    // disabling and deactivation of its behaviour and is dropped when the behaviour is destroyed.
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    bool started() const { return started_; }

    // The per-frame steps. The empty defaults mark the behaviour as having no such step, and the frame
    // skips it from then on: an override never calls them.
    virtual void Start() {}
    virtual void Update() { lacks_ |= kLacksUpdate; }
    virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
    virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    ~MonoBehaviour() override;

private:
    friend class World;
    static constexpr unsigned char kLacksUpdate = 1, kLacksLateUpdate = 2, kLacksFixedUpdate = 4;
    unsigned char lacks_ = 0;  // the per-frame steps found to be the empty defaults
    bool started_ = false;
    bool pendingStart_ = false;
    std::size_t updateSlot_ = 0;  // index in the world's behaviour list
};

}  // namespace platform
