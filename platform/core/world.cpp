/*
 * Runs a tree of game objects frame by frame: it owns the objects and their components and calls
 * their handlers in a fixed order on one game clock. The Component, MonoBehaviour and GameObject
 * methods here mostly forward to the current World, so one must exist before they are used. Adding
 * a behaviour lists it for Start and for the update passes that Frame runs. Destruction marks
 * objects dead and empties their list slots, while their memory stays until Compact. Loops that
 * call handlers hold life tokens, because a handler may destroy what is being walked.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace platform {
namespace {

// The world that static calls such as GameObject::Create act on. Worlds nest: the constructor
// remembers the previous one and the destructor puts it back, so they must end in reverse order of
// creation.
World* gCurrent = nullptr;

// Timed waits compare float seconds against a double clock built from float frame steps; a hair of
// slack keeps "0.5 s at 1/60 s per frame" from resuming a frame late.
constexpr double kClockSlack = 1e-5;

// Appends root and its descendants depth first, a parent before its children and siblings in
// order. WakeTree depends on this: it works out a child's active flag from its parent's, which
// must be settled already.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform()->children()) CollectTree(*child->gameObject(), out);
}

}  // namespace

// ---- Object / Component / Behaviour basics ---------------------------------------------------------

namespace {
}

// The token is shared, so it can outlive the object. Code that keeps a raw pointer across a
// handler call keeps a copy of Life() beside it and reads alive before touching the pointer.
Object::Object() : life_(std::make_shared<LifeToken>()) {}
Object::~Object() { life_->alive = false; }

Component::~Component() = default;
MonoBehaviour::~MonoBehaviour() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag() == t; }
// activeInHierarchy already takes the parents into account, so an enabled component under a
// switched-off parent gives false.
bool Component::isActiveAndEnabled() const { return gameObject_->activeInHierarchy() && enabled(); }

void Component::Destroy(Object* object, float delaySeconds) { World::Current().Destroy(object, delaySeconds); }
void Component::Destroy(const Ref<GameObject>& object, float delaySeconds) {
    World::Current().Destroy(object.Get(), delaySeconds);
}
void Component::DestroyImmediate(Object* object) { World::Current().DestroyImmediate(object); }
void Component::DontDestroyOnLoad(GameObject* object) { World::Current().MakePersistent(*object); }

// The flag is stored before the world is told, because NotifyEnabledChanged reads enabled() to
// choose between OnEnable and OnDisable. Setting the same value again calls no handler, and
// without a world only the flag changes.
void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (World* w = World::CurrentOrNull()) w->NotifyEnabledChanged(*this);
}

RoutineId MonoBehaviour::StartCoroutine(Routine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }
void MonoBehaviour::StopCoroutine(RoutineId id) { World::Current().StopRoutine(id); }
void MonoBehaviour::StopAllCoroutines() { World::Current().StopRoutinesOf(*this); }
void MonoBehaviour::Invoke(std::string_view method, float delaySeconds) {
    World::Current().Invoke(*this, method, delaySeconds);
}
void MonoBehaviour::CancelInvoke() { World::Current().CancelInvokes(*this); }
void MonoBehaviour::CancelInvoke(std::string_view method) { World::Current().CancelInvokes(*this, method); }
bool MonoBehaviour::IsInvoking(std::string_view method) const { return World::Current().IsInvoking(*this, method); }

// ---- GameObject --------------------------------------------------------------------------------------

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

Ref<GameObject> GameObject::Create(std::string name) { return Ref<GameObject>(World::Current().CreateObject(std::move(name))); }

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer <= 31 && "a layer number is 0..31; a mask is not a layer");
    // With asserts compiled out the value is still forced into range: 40 is stored as 31 and -1 as
    // 0.
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetActive(bool active) { World::Current().SetActive(*this, active); }

// Gives null for a class registered without a create function.
Component* GameObject::AddComponent(const ClassInfo& info) {
    if (!info.create) return nullptr;
    return World::Current().AddComponent(*this, info.create(), &info);
}

// The class info found here is what Invoke later uses to look a method up by name; a component
// without it cannot be called that way.
Component* GameObject::AddComponentOwned(std::unique_ptr<Component> component, const std::type_info& type) {
    return World::Current().AddComponent(*this, std::move(component), ClassRegistry::Find(std::type_index(type)));
}

Ref<GameObject> GameObject::Find(std::string_view name) {
    if (GameObject* go = World::Current().FindByName(name)) return Ref<GameObject>(go);
    return Ref<GameObject>::Missing("No active game object named \"" + std::string(name) + "\" was found.");
}

// The first match in the world's list wins. Objects that are switched off, directly or through a
// parent, and objects already being destroyed are passed over.
Ref<GameObject> GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : World::Current().objects())
        if (go && !go->destroyed_ && go->activeInHierarchy_ && go->tag_ == tag) return Ref<GameObject>(go);
    return Ref<GameObject>::Missing("No active game object tagged \"" + std::string(tag) + "\" was found.");
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<Ref<GameObject>> out;
    for (GameObject* go : World::Current().objects())
        if (go && !go->destroyed_ && go->activeInHierarchy_ && go->tag_ == tag) out.emplace_back(go);
    return out;
}

// ---- World ---------------------------------------------------------------------------------------------

World::World() {
    previous_ = gCurrent;
    gCurrent = this;
    // An empty scene exists from the start, so objects created before the first load have an
    // active scene to go into.
    scenes_.push_back(std::make_unique<SceneData>());
    activeScene_ = scenes_.back().get();
    persistentScene_.name = "DontDestroyOnLoad";
    time_.fixedDeltaTime = ProjectSettings::Get().fixedDeltaTime;
}

World::~World() {
    // This world must still be current here, because OnDisable and OnDestroy handlers may call
    // back through World::Current().
    Clear();
    gCurrent = previous_;
}

World& World::Current() {
    assert(gCurrent && "no engine world exists: create a runner (or a World in a test) first");
    return *gCurrent;
}
World* World::CurrentOrNull() { return gCurrent; }

// Drops the pointer without deleting the system. It must not run inside a system callback made by
// Frame, whose loops walk systems_ directly and would lose their place.
void World::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

// ---- the frame -------------------------------------------------------------------------------------------

// `step` on every started, active and enabled behaviour that has one, in creation order; behaviours
// added meanwhile wait for the next pass.
template <class Step>
void World::RunStarted(unsigned char lacks, const char* name, Step step) {
    // Walks by index, because a handler that adds a behaviour can make the vector reallocate. The
    // size is read once, which keeps newcomers out of this pass.
    for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        MonoBehaviour* b = behaviours_[i];
        // A slot is null when its behaviour was destroyed and Compact has not closed the gap yet.
        // A bit shared by lacks_ and lacks skips the behaviour without calling an empty handler.
        if (!b || !b->started_ || (b->lacks_ & lacks) || !b->isActiveAndEnabled()) continue;
        RunGuarded(b, name, [b, &step] { step(*b); });
    }
}

// The order is what game code relies on. Starts come before the fixed steps and Update, so a
// behaviour added in Update first starts in the next frame. Objects queued by Destroy are still
// drawn in this frame and go after Render. A requested scene load follows them, when no update
// pass is walking the lists, and Compact frees the memory last.
void World::Frame(float realDeltaSeconds) {
    if (onFrameStart) onFrameStart();  // input: the runner takes the frame's snapshot
    AdvanceTime(realDeltaSeconds);
    RunPendingStarts();
    RunFixedSteps();                                      // physics, each step delivering its contacts
    for (EngineSystem* s : systems_) s->BeforeUpdate();   // interface dispatch
    RunStarted(MonoBehaviour::kLacksUpdate, "Update", [](MonoBehaviour& b) { b.Update(); });
    ResumeRoutines();
    RunDelayedCalls();
    for (EngineSystem* s : systems_) s->AfterRoutines();  // navigation and animators
    RunStarted(MonoBehaviour::kLacksLateUpdate, "LateUpdate", [](MonoBehaviour& b) { b.LateUpdate(); });
    for (EngineSystem* s : systems_) s->Render();         // windowed and offscreen runners
    DestroyDue();
    RunPendingLoad();
    for (EngineSystem* s : systems_) s->EndOfFrame();
    Compact();
}

// The real step is limited to 0..maximumDeltaTime before use, so after a long stall both clocks
// advance by the limit at most. The time scale affects game time only: a real step of 0.02 at
// scale 0.5 adds 0.02 to unscaledTime and 0.01 to time.
void World::AdvanceTime(float realDeltaSeconds) {
    time_.frameCount += 1;
    time_.unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.time += time_.deltaTime;
}

// Fixed steps on game time, none while the time scale is 0: the behaviours' FixedUpdate, then the
// systems' step.
void World::RunFixedSteps() {
    if (!(time_.timeScale > 0)) {
        // Keeps the fixed clock level with game time, so no backlog of steps waits for the moment
        // the scale rises again.
        time_.fixedTime = time_.time;
        return;
    }
    int steps = 0;
    // Runs the whole steps that fit and leaves the rest for later frames. With a fixed step of
    // 0.02 and game time going from 0 to 0.05, it steps to 0.02 and 0.04; the next would end at
    // 0.06, so 0.01 carries over.
    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + kClockSlack) {
        // Once the frame's limit of steps has run, the remaining time is dropped. Otherwise slow
        // steps would make the next frame longer, which would ask for still more steps.
        if (++steps > kMaxFixedStepsPerFrame) {
            time_.fixedTime = time_.time;
            break;
        }
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunStarted(MonoBehaviour::kLacksFixedUpdate, "FixedUpdate", [](MonoBehaviour& b) { b.FixedUpdate(); });
        time_.inFixedStep = false;
        for (EngineSystem* s : systems_) s->FixedStep(time_.fixedDeltaTime);
    }
}

// The end of the frame's destructions: the timed ones that are due, then everything queued.
void World::DestroyDue() {
    // The index moves on only when the entry stays, since an erase brings the next entry to the
    // same place.
    for (std::size_t i = 0; i < timedDestroys_.size();) {
        TimedDestroy& d = timedDestroys_[i];
        if (!d.life->alive) {
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (time_.time + kClockSlack >= d.due) {
            // Both pushes must come before the erase, because d refers to the entry being removed.
            // The object may already be in the queue from a plain Destroy; ApplyDestroys skips the
            // second copy by its life token.
            destroyQueue_.push_back(d.object);
            destroyQueueLife_.push_back(d.life);
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    ApplyDestroys();
}

void World::RunPendingLoad() {
    if (!pendingLoad_) return;
    // The request is taken out before it runs, so a load requested by a handler during this one is
    // kept for the next frame and not overwritten.
    SceneLoader loader = std::move(pendingLoad_);
    pendingLoad_ = nullptr;
    LoadSceneNow(loader);
}

void World::RunPendingStarts() {
    // Starts added while starting (a component added in a Start) are started in the same pass. Those
    // that cannot start yet (inactive or disabled) stay in the list, compacted in place.
    std::size_t kept = 0;
    // The size is read on each turn so that starts added meanwhile are reached. kept never passes
    // i, so writing the kept entries back cannot overwrite one that is still unread.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        MonoBehaviour* b = pendingStarts_[i];
        if (!b || !b->IsAlive() || b->started_) continue;
        if (b->awoken_ && b->isActiveAndEnabled()) {
            // Set before the call, so the behaviour counts as started while its own Start runs and
            // is not started a second time.
            b->started_ = true;
            b->pendingStart_ = false;
            RunGuarded(b, "Start", [b] { b->Start(); });
        } else {
            pendingStarts_[kept++] = b;
        }
    }
    pendingStarts_.resize(kept);
}

// ---- objects ---------------------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, SceneData* scene, bool deferWake) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name_ = std::move(name);
    go->scene_ = scene ? scene : activeScene_;
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go;
    t->classInfo_ = ClassRegistry::Find(std::type_index(typeid(Transform)));
    // The Transform is attached here and not through AddComponent, so it is marked as awoken by
    // hand and gets no Awake call.
    t->awoken_ = true;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    go->scene_->roots.push_back(go->transform_);
    owned_.push_back(std::move(owned));
    objectOrder_.push_back(go);
    // An object made by a loader waits for WakeTree; one made by game code is active at once.
    go->loading_ = deferWake;
    go->activeInHierarchy_ = !go->loading_;
    Transform::Touch();
    return go;
}

// Attaches the component and, on an active object, runs Awake and OnEnable before returning. On an
// inactive or loading object both wait for ActivateComponents. Start comes later, from
// RunPendingStarts. The returned pointer may belong to a component that its own Awake has
// destroyed.
Component* World::AddComponent(GameObject& object, std::unique_ptr<Component> component, const ClassInfo* info) {
    assert(!dynamic_cast<Transform*>(component.get()) && "a game object has exactly one Transform");
    Component* c = component.get();
    c->gameObject_ = &object;
    c->classInfo_ = info;
    object.components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<MonoBehaviour*>(c)) RegisterBehaviour(*b);
    if (object.activeInHierarchy_ && !object.loading_) {
        auto life = c->Life();
        CallAwake(*c);
        // Awake may have destroyed the component, switched the object off, or caused OnEnable
        // already by toggling enabled, so each of these is checked again.
        if (life->alive && object.activeInHierarchy_ && c->enabled() && !c->enabledNotified_) CallEnable(*c);
    }
    return c;
}

// updateSlot_ is the behaviour's index in behaviours_. Destruction uses it to empty the slot
// without a search, so whatever moves entries must renumber them, as Compact does.
void World::RegisterBehaviour(MonoBehaviour& b) {
    b.updateSlot_ = behaviours_.size();
    behaviours_.push_back(&b);
    b.pendingStart_ = true;
    pendingStarts_.push_back(&b);
}

void World::CallAwake(Component& c) {
    // Set before the handler, so that SetEnabled called inside Awake gets past the check in
    // NotifyEnabledChanged.
    c.awoken_ = true;
    RunGuarded(&c, "Awake", [&c] { c.Awake(); });
}
void World::CallEnable(Component& c) {
    // enabledNotified_ tells whether the last of the two calls was OnEnable. Callers test it
    // first, which keeps OnEnable and OnDisable in pairs when a handler changes the state again.
    c.enabledNotified_ = true;
    RunGuarded(&c, "OnEnable", [&c] { c.OnEnable(); });
}
void World::CallDisable(Component& c) {
    c.enabledNotified_ = false;
    RunGuarded(&c, "OnDisable", [&c] { c.OnDisable(); });
}

// Does nothing while the object is loading, inactive or the component not yet awoken;
// ActivateComponents then reads the enabled flag when its time comes. Disabling a single behaviour
// leaves its routines running, unlike switching off its object.
void World::NotifyEnabledChanged(Component& c) {
    GameObject* go = c.gameObject_;
    if (!go || go->loading_ || !go->activeInHierarchy_ || !c.awoken_ || !c.IsAlive()) return;
    if (c.enabled() && !c.enabledNotified_) CallEnable(c);
    else if (!c.enabled() && c.enabledNotified_) CallDisable(c);
}

void World::ActivateComponents(GameObject& object) {
    auto life = object.Life();
    // Awake may add components, so the loop uses an index and a fresh size. Those added to the
    // active object were already woken by AddComponent and are passed over by the flags.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!life->alive || !object.activeInHierarchy_) return;
        Component& c = *object.components_[i];
        if (!c.IsAlive()) continue;
        auto clife = c.Life();
        if (!c.awoken_) CallAwake(c);
        if (!life->alive || !object.activeInHierarchy_ || !clife->alive) continue;
        if (c.enabled() && !c.enabledNotified_) CallEnable(c);
    }
}

// Stops the object's routines before any OnDisable runs. Delayed calls made with Invoke are not
// cancelled and still run when due.
void World::DeactivateComponents(GameObject& object) {
    auto life = object.Life();
    StopRoutinesOfObject(object);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!life->alive) return;
        Component& c = *object.components_[i];
        if (c.IsAlive() && c.enabledNotified_) CallDisable(c);
    }
}

namespace {

// The lists an activation change works in, kept between calls so that switching an object on or off
// (an animation does it every few frames) allocates nothing. A handler may switch other objects
// while one change runs: each nesting level has lists of its own.
struct ActivationLists {
    // Objects whose active state flipped, parents before children; the callbacks follow this
    // order.
    std::vector<GameObject*> changed;
    // Objects still to visit, each with the active state of its parent.
    std::vector<std::pair<GameObject*, bool>> stack;
    // Runs parallel to changed: lives[i] belongs to changed[i].
    std::vector<std::shared_ptr<LifeToken>> lives;
};
// Held by pointer, so that adding a deeper level does not move the lists an outer level is still
// using.
std::vector<std::unique_ptr<ActivationLists>> gActivationLists;
// Number of levels in use, which is also the index of the next free one.
std::size_t gActivationDepth = 0;

// Borrows one set of lists for the length of a scope. Levels must end in the reverse order of
// their start, which local variables ensure.
struct ActivationLevel {
    ActivationLevel() {
        if (gActivationLists.size() <= gActivationDepth) gActivationLists.push_back(std::make_unique<ActivationLists>());
        lists = gActivationLists[gActivationDepth++].get();
        lists->changed.clear();
        lists->stack.clear();
        lists->lives.clear();
    }
    ~ActivationLevel() {
        // Releases the tokens now; the emptied vector keeps its capacity for the next change.
        lists->lives.clear();
        --gActivationDepth;
    }
    ActivationLevel(const ActivationLevel&) = delete;
    ActivationLevel& operator=(const ActivationLevel&) = delete;
    ActivationLists* lists;
};

}  // namespace

void World::UpdateActiveInHierarchy(GameObject& root, bool parentActive) {
    // First settle the flags of the whole subtree, then run the callbacks in tree order, so that a
    // handler sees the final state of its children.
    ActivationLevel level;
    std::vector<GameObject*>& changed = level.lists->changed;
    std::vector<std::pair<GameObject*, bool>>& stack = level.lists->stack;
    std::vector<std::shared_ptr<LifeToken>>& lives = level.lists->lives;
    stack.push_back({&root, parentActive});
    while (!stack.empty()) {
        auto [go, pActive] = stack.back();
        stack.pop_back();
        bool now = go->activeSelf_ && pActive;
        if (now == go->activeInHierarchy_) continue;  // its subtree keeps its state too
        go->activeInHierarchy_ = now;
        // A loading object has its flag settled but gets no callbacks; WakeTree runs them later.
        if (!go->loading_) changed.push_back(go);
        const auto& kids = go->transform_->children_;
        // Pushed in reverse because the stack hands back the last entry first: children A, B, C go
        // in as C, B, A and are visited as A, B, C.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({(*it)->gameObject_, now});
    }
    for (GameObject* go : changed) lives.push_back(go->Life());
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (!lives[i]->alive) continue;
        GameObject* go = changed[i];
        // Reads the flag as it is now, since an earlier handler may have switched the object back.
        if (go->activeInHierarchy_) ActivateComponents(*go);
        else DeactivateComponents(*go);
    }
    Transform::Touch();
}

void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    object.activeSelf_ = active;
    Transform* p = object.transform_->parent_;
    bool parentActive = p ? p->gameObject_->activeInHierarchy_ : true;
    // While loading only activeSelf_ is recorded; WakeTree combines it with the parent's state.
    if (object.loading_) {
        object.activeInHierarchy_ = false;
        return;
    }
    UpdateActiveInHierarchy(object, parentActive);
}

// Uses the current parent_ and scene_ to choose the list, so it must run before either is changed.
void World::RemoveFromParentList(GameObject& object) {
    Transform* t = object.transform_;
    if (t->parent_) std::erase(t->parent_->children_, t);
    else if (object.scene_) std::erase(object.scene_->roots, t);
}

// Moves the child to the end of the new parent's children, or of the scene's roots when parent is
// null. The whole subtree takes over the parent's scene. Setting the same parent again returns
// early and keeps the sibling order.
void World::SetParent(GameObject& child, Transform* parent, bool worldPositionStays) {
    Transform* t = child.transform_;
    if (parent == t->parent_) return;
    // Walks up from the new parent; meeting the child there would close a loop, and walks through
    // parents or children would not end.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == t) {
            Debug::LogError("Cannot make \"" + child.name() + "\" a child of its own descendant \"" +
                            parent->gameObject()->name() + "\".");
            return;
        }
    }
    // World values are worked out through the old parents, so they must be read before the link
    // changes.
    Vector3 worldPos = t->position();
    Quaternion worldRot = t->rotation();
    Vector3 worldScale = t->lossyScale();
    RemoveFromParentList(child);
    t->parent_ = parent;
    SceneData* scene = parent ? parent->gameObject_->scene_ : (child.scene_ ? child.scene_ : activeScene_);
    std::vector<GameObject*> tree;
    CollectTree(child, tree);
    for (GameObject* go : tree) go->scene_ = scene;
    if (parent) parent->children_.push_back(t);
    else scene->roots.push_back(t);
    if (worldPositionStays) {
        if (parent) {
            t->localPosition_ = parent->InverseTransformPoint(worldPos);
            t->localRotation_ = Quat::Normalize(Quat::Inverse(parent->rotation()) * worldRot);
            Vector3 ps = parent->lossyScale();
            // Scale is divided per axis: world scale 3 under a parent of scale 2 becomes local
            // 1.5. A parent scale of 0 gives 0 instead of a division by zero.
            auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            t->localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            t->localPosition_ = worldPos;
            t->localRotation_ = worldRot;
            t->localScale_ = worldScale;
        }
    }
    Transform::Touch();
    // The new parent may be in another active state than the old one, so OnEnable or OnDisable can
    // run inside this call.
    if (!child.loading_) UpdateActiveInHierarchy(child, parent ? parent->gameObject_->activeInHierarchy_ : true);
}

void World::MakePersistent(GameObject& object) {
    Transform* t = object.transform_;
    if (t->parent_) {
        // Only whole trees are kept: keep the root this object hangs under.
        MakePersistent(*t->root()->gameObject_);
        return;
    }
    // A tree already kept is left alone. Others move out of their scene's root list, which is the
    // list LoadSceneNow destroys.
    if (object.scene_ == &persistentScene_) return;
    RemoveFromParentList(object);
    persistentScene_.roots.push_back(t);
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* go : tree) {
        go->scene_ = &persistentScene_;
        go->persistent_ = true;
    }
}

// Ends the loading state of a tree built with deferWake. The flags of the whole tree are settled
// first and the handlers run afterwards, so an Awake that looks at other objects of the tree finds
// them active.
void World::WakeTree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<std::shared_ptr<LifeToken>> lives;
    for (GameObject* go : tree) {
        go->loading_ = false;
        Transform* p = go->transform_->parent_;
        go->activeInHierarchy_ = go->activeSelf_ && (p ? p->gameObject_->activeInHierarchy_ : true);
        lives.push_back(go->Life());
    }
    for (std::size_t i = 0; i < tree.size(); ++i) {
        // An earlier handler may have destroyed this object or switched it off.
        if (!lives[i]->alive || !tree[i]->activeInHierarchy_) continue;
        ActivateComponents(*tree[i]);
    }
    Transform::Touch();
}

// Scans in creation order and returns the first active match. An empty name matches nothing, even
// if unnamed objects exist.
GameObject* World::FindByName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (GameObject* go : objectOrder_)
        if (go && !go->destroyed_ && go->activeInHierarchy_ && go->name_ == name) return go;
    return nullptr;
}

// ---- destruction -------------------------------------------------------------------------------------------

void World::Destroy(Object* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroying the Transform of \"" + object->name() + "\" is not allowed; destroy the game object.");
        return;
    }
    if (delaySeconds > 0) {
        // Due on game time, so the wait stands still while the time scale is 0. destroyQueued_ is
        // not set, so a plain Destroy can still take the object earlier.
        timedDestroys_.push_back({object, object->Life(), time_.time + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
    }
    destroyQueue_.push_back(object);
    destroyQueueLife_.push_back(object->Life());
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) DestroyObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponentNow(*c);
}

// Handlers may queue further objects while these are destroyed. Each round takes the queue away
// and starts an empty one, and the rounds go on until nothing is added, so those objects go in the
// same call.
void World::ApplyDestroys() {
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        auto lives = std::move(destroyQueueLife_);
        destroyQueue_.clear();
        destroyQueueLife_.clear();
        for (std::size_t i = 0; i < queue.size(); ++i) {
            if (!lives[i]->alive) continue;
            if (auto* go = dynamic_cast<GameObject*>(queue[i])) DestroyObjectNow(*go);
            else if (auto* c = dynamic_cast<Component*>(queue[i])) DestroyComponentNow(*c);
        }
    }
}

// Destroys the object with its subtree: OnDisable throughout the tree, then OnDestroy, and only
// then are the objects unlinked and marked dead. Handlers therefore still find the tree in place.
// The memory stays until Compact, which lets loops further up finish over their raw pointers.
void World::DestroyObjectNow(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // Marked before any handler runs, so that destroying an object of this tree again from a
    // handler returns at once and searches no longer find it.
    for (GameObject* go : tree) go->destroyed_ = true;
    // Disable, then destroy handlers, for every component that was woken.
    for (GameObject* go : tree) {
        StopRoutinesOfObject(*go);
        for (auto& c : go->components_)
            if (c->IsAlive() && c->enabledNotified_) CallDisable(*c);
    }
    for (GameObject* go : tree)
        for (auto& c : go->components_)
            if (c->IsAlive() && c->awoken_) RunGuarded(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
    RemoveFromParentList(object);
    object.transform_->parent_ = nullptr;
    for (GameObject* go : tree) {
        for (auto& c : go->components_) {
            if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) {
                StopRoutinesOf(*b);
                CancelInvokes(*b);
                // The slot is emptied, not erased, because RunStarted may be walking this list by
                // index.
                if (b->updateSlot_ < behaviours_.size() && behaviours_[b->updateSlot_] == b)
                    behaviours_[b->updateSlot_] = nullptr;
            }
            c->MarkDestroyed();
        }
        go->activeInHierarchy_ = false;
        go->MarkDestroyed();
    }
    needsCompact_ = true;
    Transform::Touch();
}

// Destroys one component and leaves its object alive. The order matches DestroyObjectNow:
// OnDisable if it was enabled, OnDestroy if it was awoken, then its routines and delayed calls
// end.
void World::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    GameObject* go = c.gameObject_;
    if (c.enabledNotified_) CallDisable(c);
    if (c.awoken_) RunGuarded(&c, "OnDestroy", [&c] { c.OnDestroy(); });
    if (auto* b = dynamic_cast<MonoBehaviour*>(&c)) {
        StopRoutinesOf(*b);
        CancelInvokes(*b);
        if (b->updateSlot_ < behaviours_.size() && behaviours_[b->updateSlot_] == b) behaviours_[b->updateSlot_] = nullptr;
    }
    c.MarkDestroyed();
    (void)go;
    needsCompact_ = true;
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Lists first (their entries may point at things about to be freed), then the memory.
    std::erase_if(pendingStarts_, [](MonoBehaviour* b) { return !b || !b->IsAlive(); });
    std::erase(behaviours_, nullptr);
    // Closing the gaps moved the entries. With an old slot number, destruction would not find its
    // behaviour there and would leave a dead pointer in the list.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->updateSlot_ = i;
    std::erase_if(objectOrder_, [](GameObject* go) { return !go->IsAlive(); });
    for (auto& owned : owned_) {
        if (!owned->IsAlive()) continue;
        std::erase_if(owned->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
    std::erase_if(owned_, [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); });
}

// Collects the roots from objectOrder_ and not from the scenes, so objects kept across loads go
// too. The pending load is dropped first.
void World::Clear() {
    pendingLoad_ = nullptr;
    std::vector<GameObject*> roots;
    for (GameObject* go : objectOrder_)
        if (go && go->IsAlive() && !go->transform_->parent_) roots.push_back(go);
    std::vector<std::shared_ptr<LifeToken>> lives;
    for (GameObject* go : roots) lives.push_back(go->Life());
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (lives[i]->alive) DestroyObjectNow(*roots[i]);
    ApplyDestroys();
    // A coroutine that is executing cannot be destroyed, so a running one is passed over.
    for (auto& r : routines_)
        if (r.handle && !r.running) {
            r.handle.destroy();
            r.handle = {};
        }
    routines_.clear();
    delayed_.clear();
    timedDestroys_.clear();
    // Forces the pass even if no object was destroyed above.
    needsCompact_ = true;
    Compact();
}

// ---- routines ------------------------------------------------------------------------------------------

RoutineId World::StartRoutine(MonoBehaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    // The handle was released from the Routine, so this function must destroy it when it refuses
    // to start.
    if (!owner.IsAlive() || !owner.gameObject_->activeInHierarchy_) {
        h.destroy();
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive!");
        return 0;
    }
    RoutineId id = nextRoutineId_++;
    routines_.push_back({h, &owner, owner.Life(), id});
    std::size_t index = routines_.size() - 1;
    // The first part runs inside this call, up to the first wait. The routine may therefore be
    // finished when its id is returned; stopping that id later has no effect.
    StepRoutine(index);
    return id;
}

// Resumes one routine until its next wait and returns whether it goes on. While running is set,
// FinishRoutine only marks the entry as stopped, so a routine may stop itself or destroy its
// owner; its frame is destroyed here once control is back.
bool World::StepRoutine(std::size_t index) {
    routines_[index].running = true;
    // A copy of the handle is used, since the entry may move while the routine runs.
    Routine::Handle h = routines_[index].handle;
    h.resume();
    RoutineEntry& e = routines_[index];  // the list may have grown during the step
    e.running = false;
    if (h.done()) {
        // The error lives in the coroutine's promise, so it must be reported before FinishRoutine
        // destroys the frame.
        if (h.promise().error) ReportStepFailure(e.ownerLife->alive ? e.owner : nullptr, "routine", h.promise().error);
        FinishRoutine(e);
        return false;
    }
    if (e.stopped) {
        FinishRoutine(e);
        return false;
    }
    return true;
}

void World::FinishRoutine(RoutineEntry& e) {
    e.stopped = true;
    if (e.handle && !e.running) {
        e.handle.destroy();
        e.handle = {};
    }
}

void World::StopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e.id == id && !e.stopped) FinishRoutine(e);
}

void World::StopRoutinesOf(const MonoBehaviour& owner) {
    for (auto& e : routines_)
        if (e.owner == &owner && !e.stopped) FinishRoutine(e);
}

void World::StopRoutinesOfObject(const GameObject& object) {
    // The life check comes first because the owner is dereferenced; StopRoutinesOf only compares
    // addresses and needs none.
    for (auto& e : routines_)
        if (!e.stopped && e.ownerLife->alive && e.owner->gameObject_ == &object) FinishRoutine(e);
}

std::size_t World::routineCount() const {
    std::size_t n = 0;
    // Stopped entries stay in the list until ResumeRoutines removes them, so they are not counted.
    for (const auto& e : routines_) n += e.stopped ? 0 : 1;
    return n;
}

void World::ResumeRoutines() {
    const std::int64_t frame = time_.frameCount;
    // Routines started by the ones resumed here are appended past n; they have already had their
    // first step. Entries are removed after the loop so that the indexes hold.
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.stopped || !e.handle) continue;
        auto& p = e.handle.promise();
        // Without this, a routine started in Update that waits for a frame would go on in the same
        // frame.
        if (p.waitFrame >= frame) continue;  // began waiting this frame
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::Frame: ready = true; break;
            case WaitKind::GameTime: ready = time_.time + kClockSlack >= p.until; break;
            case WaitKind::RealTime: ready = time_.unscaledTime + kClockSlack >= p.until; break;
        }
        if (ready) StepRoutine(i);
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.stopped && !e.handle; });
}

// ---- delayed calls ----------------------------------------------------------------------------------------

void World::Invoke(MonoBehaviour& owner, std::string_view method, float delaySeconds) {
    const ClassInfo* info = owner.classInfo_;
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    // Only methods without parameters can be called by name. A failed lookup is logged at once,
    // not when the call is due.
    if (!m || m->arity != 0) {
        Debug::LogError("Trying to Invoke method: " + (info ? info->name : FullTypeName<MonoBehaviour>()) + "." +
                        std::string(method) + " couldn't be called.");
        return;
    }
    // Repeated calls for the same method queue separate entries. A negative delay counts as 0.
    // With delay 0, a call made in Update runs in the same frame, and one made in LateUpdate waits
    // for the next.
    delayed_.push_back({&owner, owner.Life(), m, std::string(method), time_.time + std::max(0.0f, delaySeconds)});
}

// An empty method name cancels all of the owner's calls. Entries are only marked, because a call
// made by RunDelayedCalls may come here while the list is being walked.
void World::CancelInvokes(const MonoBehaviour& owner, std::string_view method) {
    for (auto& d : delayed_)
        if (d.owner == &owner && (method.empty() || d.methodName == method)) d.cancelled = true;
}

bool World::IsInvoking(const MonoBehaviour& owner, std::string_view method) const {
    for (const auto& d : delayed_)
        if (!d.cancelled && d.owner == &owner && d.ownerLife->alive && (method.empty() || d.methodName == method))
            return true;
    return false;
}

void World::RunDelayedCalls() {
    // Calls queued by the methods run here lie past n and wait for the next frame, even with no
    // delay.
    for (std::size_t i = 0, n = delayed_.size(); i < n; ++i) {
        DelayedCall& d = delayed_[i];
        if (d.cancelled || !d.ownerLife->alive) {
            d.cancelled = true;
            continue;
        }
        if (time_.time + kClockSlack < d.due) continue;
        // Marked before the call, so that IsInvoking does not count the call that is running.
        // Owner and method are copied out because an Invoke inside it may move the entries and
        // leave d dangling.
        d.cancelled = true;
        MonoBehaviour* owner = d.owner;
        const MethodInfo* m = d.method;
        RunGuarded(owner, m->name.c_str(), [owner, m] { m->invoke(*owner, MethodArg{}); });
    }
    std::erase_if(delayed_, [](const DelayedCall& d) { return d.cancelled; });
}

// ---- scenes ------------------------------------------------------------------------------------------------

void World::RequestSceneLoad(SceneLoader loader) { pendingLoad_ = std::move(loader); }

// Builds the new scene beside the old one and swaps them only when the loader succeeds, so after a
// failed load the old scene stays active. On success the old roots are destroyed first and the new
// trees woken afterwards.
bool World::LoadSceneNow(const SceneLoader& loader) {
    SceneData* old = activeScene_;
    auto next = std::make_unique<SceneData>();
    SceneData* nextPtr = next.get();
    bool ok = false;
    try {
        ok = loader(*nextPtr);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Scene load failed: ") + e.what());
        ok = false;
    }
    if (!ok) {
        // Nothing of the new scene was woken, so it goes without callbacks.
        auto roots = nextPtr->roots;
        // Walks a copy, because DestroyObjectNow takes each root out of the scene's own list.
        for (Transform* t : roots)
            if (t->IsAlive()) DestroyObjectNow(*t->gameObject_);
        // Frees the failed objects now, since their scene_ points at the scene that ends with this
        // function.
        Compact();
        return false;
    }
    // The old scene goes, with its destroy handlers; objects kept across loads stay.
    auto oldRoots = old->roots;
    std::vector<std::shared_ptr<LifeToken>> lives;
    for (Transform* t : oldRoots) lives.push_back(t->Life());
    // A destroy handler may already have destroyed another of these roots.
    for (std::size_t i = 0; i < oldRoots.size(); ++i)
        if (lives[i]->alive) DestroyObjectNow(*oldRoots[i]->gameObject_);
    // Comes after the old scene's destroy handlers and before the new objects wake.
    for (EngineSystem* s : systems_) s->SceneUnloaded();
    scenes_.push_back(std::move(next));
    // Switched before the trees wake, so that objects created in an Awake go into the new scene.
    activeScene_ = nextPtr;
    std::erase_if(scenes_, [old](const std::unique_ptr<SceneData>& s) { return s.get() == old; });
    auto newRoots = nextPtr->roots;
    // Walks a copy, since an Awake may change the root list by reparenting, creating or keeping
    // objects. A root destroyed meanwhile can still be asked IsAlive, as its memory stays until
    // Compact.
    for (Transform* t : newRoots)
        if (t->IsAlive()) WakeTree(*t->gameObject_);
    needsCompact_ = true;
    return true;
}

// Unlike the update passes, this also reaches behaviours whose Start has not run yet.
void World::SendFocus(bool hasFocus) {
    for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        MonoBehaviour* b = behaviours_[i];
        if (!b || !b->isActiveAndEnabled()) continue;
        RunGuarded(b, "OnApplicationFocus", [b, hasFocus] { b->OnApplicationFocus(hasFocus); });
    }
}

}  // namespace platform
