// World: the running engine's state — every loaded object, the frame clock, the scenes, the routines
// and delayed calls, the queues of destructions and of a scene load.
//
// One world is current at a time (World::Current()); the headless runner, the windowed runner and
// each test make their own. Nothing changes the object tree while it is walked: destructions are
// queued and applied at the end of the frame, then a requested scene load. Objects are kept in
// creation order, which is the order a scene file lists them; per-frame steps and lookups by type
// follow it, so every answer is deterministic.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/routine.h"

namespace platform {

struct MethodInfo;

// A loaded scene. The persistent scene holds the objects kept across loads.
struct SceneData {
    std::string name;
    std::string path;
    int buildIndex = -1;
    std::vector<Transform*> roots;  // root objects in order
};

struct TimeState {
    double time = 0;            // game time since start, seconds (frozen at time scale 0)
    double unscaledTime = 0;    // real time since start
    float deltaTime = 0;        // this frame's game step
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall does not become one huge step
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Phases the engine layer's subsystems join (physics, animation, sound, interface, rendering).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeforeUpdate() {}            // after starts, before per-frame steps (input dispatch)
    virtual void FixedStep(float dt) {}       // one physics step and its contacts
    virtual void AfterRoutines() {}           // navigation, animators
    virtual void Render() {}
    virtual void EndOfFrame() {}
    virtual void SceneUnloaded() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // ---- the frame -----------------------------------------------------------------------------
    // Runs one frame of `realDeltaSeconds` real time, all phases in order.
    void Frame(float realDeltaSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    void AddSystem(EngineSystem* system) { systems_.push_back(system); }
    void RemoveSystem(EngineSystem* system);
    // Hook run at the very start of each frame (the runner feeds input there).
    std::function<void()> onFrameStart;
    // Runs the pending starts now (the runner calls it once after the first scene is loaded, so that
    // every creation handler and start step precede the first frame).
    void RunPendingStarts();

    // ---- objects -------------------------------------------------------------------------------
    // A new object at the root of `scene` (the active scene by default). With deferWake it stays
    // asleep (no callbacks, not found by lookups) until WakeTree: loaders build whole trees that way.
    GameObject* CreateObject(std::string name, SceneData* scene = nullptr, bool deferWake = false);
    const std::vector<GameObject*>& objects() const { return objectOrder_; }
    void SetParent(GameObject& child, Transform* parent, bool worldPositionStays);
    void SetActive(GameObject& object, bool active);
    void MakePersistent(GameObject& object);
    // Destroy at the end of the frame (or after delaySeconds of game time).
    void Destroy(Object* object, float delaySeconds = 0);
    void DestroyImmediate(Object* object);
    Component* AddComponent(GameObject& object, std::unique_ptr<Component> component, const ClassInfo* info);
    // Calls Awake/OnEnable on every active, not yet woken component of the tree (loaders, instantiate).
    void WakeTree(GameObject& root);
    void NotifyEnabledChanged(Component& component);
    SceneData& activeScene() { return *activeScene_; }
    SceneData& persistentScene() { return persistentScene_; }

    GameObject* FindByName(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* go : objectOrder_) {
            if (!go || go->destroyed_ || !go->activeInHierarchy_) continue;
            for (const auto& c : go->components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        }
        return nullptr;
    }

    // ---- routines and delayed calls ------------------------------------------------------------
    RoutineId StartRoutine(MonoBehaviour& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const MonoBehaviour& owner);
    void StopRoutinesOfObject(const GameObject& object);
    std::size_t routineCount() const;
    void Invoke(MonoBehaviour& owner, std::string_view method, float delaySeconds);
    void CancelInvokes(const MonoBehaviour& owner, std::string_view method = {});
    bool IsInvoking(const MonoBehaviour& owner, std::string_view method) const;

    // ---- scenes --------------------------------------------------------------------------------
    // A load asked for during a frame happens at that frame's end. `loader` builds the new scene's
    // objects (not yet woken) into the given scene and returns false on failure, after logging why;
    // the old scene then stays.
    using SceneLoader = std::function<bool(SceneData& into)>;
    void RequestSceneLoad(SceneLoader loader);
    bool LoadSceneNow(const SceneLoader& loader);
    bool sceneLoadPending() const { return static_cast<bool>(pendingLoad_); }

    // Application focus: delivered to every active, enabled behaviour.
    void SendFocus(bool hasFocus);

    // Behaviours in creation order (null slots are destroyed ones, compacted at the end of a frame).
    const std::vector<MonoBehaviour*>& behaviours() const { return behaviours_; }

    // Destroys every object (tests, shut-down), with their destroy handlers.
    void Clear();

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class MonoBehaviour;

    struct RoutineEntry {
        Routine::Handle handle;
        MonoBehaviour* owner;
        std::shared_ptr<LifeToken> ownerLife;
        RoutineId id;
        bool running = false;
        bool stopped = false;
    };
    struct DelayedCall {
        MonoBehaviour* owner;
        std::shared_ptr<LifeToken> ownerLife;
        const MethodInfo* method;
        std::string methodName;
        double due;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Object* object;
        std::shared_ptr<LifeToken> life;
        double due;
    };

    // The frame's phases (Frame runs them in order).
    void AdvanceTime(float realDeltaSeconds);
    void RunFixedSteps();
    template <class Step>
    void RunStarted(unsigned char lacks, const char* name, Step step);
    void DestroyDue();
    void RunPendingLoad();
    void ResumeRoutines();
    void RunDelayedCalls();
    bool StepRoutine(std::size_t index);
    void FinishRoutine(RoutineEntry& entry);
    void ApplyDestroys();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void UpdateActiveInHierarchy(GameObject& object, bool parentActive);
    void ActivateComponents(GameObject& object);
    void DeactivateComponents(GameObject& object);
    void CallAwake(Component& c);
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    void RegisterBehaviour(MonoBehaviour& b);
    void Compact();
    void RemoveFromParentList(GameObject& object);

    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objectOrder_;
    std::vector<MonoBehaviour*> behaviours_;
    std::vector<MonoBehaviour*> pendingStarts_;
    std::vector<RoutineEntry> routines_;
    std::vector<DelayedCall> delayed_;
    std::vector<Object*> destroyQueue_;
    std::vector<std::shared_ptr<LifeToken>> destroyQueueLife_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<SceneData>> scenes_;
    SceneData persistentScene_;
    SceneData* activeScene_ = nullptr;
    SceneLoader pendingLoad_;
    RoutineId nextRoutineId_ = 1;
    bool needsCompact_ = false;
    World* previous_ = nullptr;
};

}  // namespace platform
