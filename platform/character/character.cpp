/*
 * Runs a character from key presses to body velocity. Once per frame the brain turns devices into
 * actions, and the look component applies the pointer at once. In each fixed step the controller
 * has the actor read its body and the ground, settles at most one state change, and lets the
 * current state reshape the actor's velocity, which then goes back into the body. Press edges
 * bridge the two rhythms: they gather over frames and are cleared at the end of a step.
 */
#include <algorithm>
#include <cmath>

#include "platform/character/character_actor.h"
#include "platform/character/character_brain.h"
#include "platform/character/character_look.h"
#include "platform/character/character_state.h"
#include "platform/character/character_state_controller.h"
#include "platform/character/normal_movement.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace platform {

// ---- CharacterBrain ------------------------------------------------------------------------------------

void CharacterBrain::Update() {
    // Once SetActions has been called the devices are no longer read, or they would overwrite the
    // scripted input on the next frame.
    if (scripted_) return;
    CharacterActions& a = actions_;
    a.movement.value = {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    // Two keys held at once give (1, 1), squared length 2, which becomes about (0.71, 0.71), so
    // diagonals are no faster. Shorter input keeps its length.
    if (Vec3::SqrMagnitude({a.movement.value.x, a.movement.value.y, 0}) > 1.0f)
        a.movement.value = glm::normalize(a.movement.value);
    // Edges are set here but not cleared, so they survive frames without a fixed step. A tap
    // pressed and released between two steps arrives with started and canceled both true and value
    // false.
    auto edge = [](BoolAction& b, bool held) {
        if (held && !b.value) b.started = true;
        if (!held && b.value) b.canceled = true;
        b.value = held;
    };
    edge(a.jump, Input::GetKey(KeyCode::Space));
    edge(a.crouch, Input::GetKey(KeyCode::C));
    a.roll.value = (Input::GetKey(KeyCode::E) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::Q) ? 1.0f : 0.0f);
    a.pitch.value = (Input::GetKey(KeyCode::R) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::F) ? 1.0f : 0.0f);
    bool looking = !lookNeedsRightButton || Input::GetMouseButton(1);
    a.look = looking ? Vector2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")) * lookSensitivity : Vector2(0, 0);
}

// The held values stay: clearing them too would make the next Update take a key still down for a
// new press.
void CharacterBrain::ConsumeEdges() {
    actions_.jump.started = actions_.jump.canceled = false;
    actions_.crouch.started = actions_.crouch.canceled = false;
}

void CharacterBrain::Describe(ClassBuilder& c) {
    c.Field("lookSensitivity", &CharacterBrain::lookSensitivity);
    c.Field("lookNeedsRightButton", &CharacterBrain::lookNeedsRightButton);
}

// ---- CharacterActor ------------------------------------------------------------------------------------

void CharacterActor::Awake() {
    body_ = GetComponent<Rigidbody>();
    capsule_ = GetComponent<CapsuleCollider>();
}

void CharacterActor::OnEnable() {
    if (!body_) body_ = GetComponent<Rigidbody>();
    if (!capsule_) capsule_ = GetComponent<CapsuleCollider>();
    // The states own gravity and turning; the body only carries the character through the scene.
    if (Rigidbody* b = body_.TryGet()) {
        b->SetUseGravity(false);
        b->SetFreezeRotation(true);
    }
}

// Projects onto up(), which has to be of unit length: velocity (3, -2, 0) with up (0, 1, 0) gives
// (0, -2, 0).
Vector3 CharacterActor::verticalVelocity() const {
    Vector3 u = up();
    return u * Vec3::Dot(velocity_, u);
}

void CharacterActor::SetVerticalVelocity(const Vector3& v) { velocity_ = planarVelocity() + v; }

Vector3 CharacterActor::up() const { return transform()->up(); }
Vector3 CharacterActor::forward() const { return transform()->forward(); }

// Keeps the heading as far as possible by flattening the old forward onto the plane of the new up.
void CharacterActor::SetUp(const Vector3& upIn) {
    Vector3 u = Vec3::Normalized(upIn);
    if (Vec3::SqrMagnitude(u) == 0.0f) return;
    Vector3 f = Vec3::ProjectOnPlane(forward(), u);
    // A forward along the new up leaves no heading. For a character looking straight up, with
    // forward (0, 1, 0) and up (0, 0, -1), the negated old up gives (0, 0, 1).
    if (Vec3::SqrMagnitude(f) < 1e-8f) f = Vec3::ProjectOnPlane(transform()->up() * -1.0f, u);
    transform()->SetRotation(Quat::LookRotation(f, u));
}

void CharacterActor::SetForward(const Vector3& f) {
    if (Vec3::SqrMagnitude(f) < 1e-12f) return;
    transform()->SetRotation(Quat::LookRotation(f, up()));
}

// The order matters: the ground rays below rely on the fresh velocity and on the corrected up
// axis.
void CharacterActor::BeginStep() {
    if (Rigidbody* b = body_.TryGet()) {
        // What the last physics step made of the velocity (a wall stops it, a floor takes the fall).
        velocity_ = b->velocity();
    }
    if (constraintRotation && Vec3::Distance(up(), Vec3::Up) > 1e-4f) SetUp(Vec3::Up);
    // Ground that moved since the last step (a sliding plank) takes the character along with it.
    if (Collider* g = ground_.TryGet(); g && grounded_) {
        Vector3 moved = g->transform()->position() - groundAt_;
        if (Vec3::SqrMagnitude(moved) > 1e-12f) transform()->SetPosition(transform()->position() + moved);
    }
    ground_ = Ref<Collider>();
    grounded_ = false;
    if (alwaysNotGrounded) return;
    float half = 1.0f, radius = 0.5f;
    Vector3 center = transform()->position();
    if (CapsuleCollider* c = capsule_.TryGet()) {
        Vector3 s = transform()->lossyScale();
        // The collider's sizes are local, so the scale is applied: height 2 at y scale 1.5 gives
        // half 1.5. The absolute value keeps mirrored objects positive.
        half = c->height() * 0.5f * std::fabs(s.y);
        radius = c->radius() * std::max(std::fabs(s.x), std::fabs(s.z));
        center = transform()->TransformPoint(c->center());
    }
    // A few rays around the bottom so that a ledge under one side still counts.
    Vector3 down = up() * -1.0f;
    // With radius 0.5 the outer rays start 0.3 from the axis. They start at the height of the
    // capsule's centre, hence a reach of half plus groundCheckDistance, 1.1 for a height of 2.
    const Vector3 offsets[] = {{0, 0, 0}, {radius * 0.6f, 0, 0}, {-radius * 0.6f, 0, 0}, {0, 0, radius * 0.6f}, {0, 0, -radius * 0.6f}};
    for (const Vector3& o : offsets) {
        RaycastHit hit;
        if (Physics::Raycast(center + transform()->rotation() * o, down, hit, half + groundCheckDistance, groundLayers,
                             QueryTriggerInteraction::Ignore)) {
            // Rising faster than 0.5 does not count as standing. Without this, a jump at speed 5
            // could be grounded again in the next step while the floor is still within reach.
            if (hit.collider && hit.collider->gameObject() != gameObject() && Vec3::Dot(velocity_, up()) <= 0.5f) {
                grounded_ = true;
                ground_ = Ref<Collider>(hit.collider);
                groundAt_ = hit.collider->transform()->position();
                break;
            }
        }
    }
}

void CharacterActor::EndStep(float) {
    if (Rigidbody* b = body_.TryGet()) b->SetVelocity(velocity_);
}

void CharacterActor::Describe(ClassBuilder& c) {
    c.Field("groundCheckDistance", &CharacterActor::groundCheckDistance);
    c.Field("groundLayers", &CharacterActor::groundLayers);
    c.Field("useRootMotion", &CharacterActor::useRootMotion);
    c.Field("alwaysNotGrounded", &CharacterActor::alwaysNotGrounded);
    c.Field("constraintRotation", &CharacterActor::constraintRotation);
}

// ---- CharacterState ------------------------------------------------------------------------------------

void CharacterState::Awake() {
    actor_ = GetComponent<platform::CharacterActor>();
    controller_ = GetComponent<platform::CharacterStateController>();
    brain_ = GetComponent<CharacterBrain>();
}

// Looked up again while missing: the parts of a character may be added in any order.
CharacterActor& CharacterState::Actor() {
    if (!actor_) actor_ = GetComponent<platform::CharacterActor>();
    return *actor_;
}
CharacterStateController& CharacterState::Controller() {
    if (!controller_) controller_ = GetComponent<platform::CharacterStateController>();
    return *controller_;
}
// Without a brain the shared neutral actions are returned, so a state can read its input without
// checking for one.
const CharacterActions& CharacterState::Actions() {
    static const CharacterActions none;
    if (!brain_) brain_ = GetComponent<CharacterBrain>();
    return brain_ ? brain_->actions() : none;
}

// ---- CharacterStateController --------------------------------------------------------------------------

Transform* CharacterStateController::ExternalReference() const { return externalReference.TryGet(); }

// With no initial state set, the first one listed on the object starts. With no states at all
// current_ stays empty, and FixedUpdate returns before looking at the queue.
void CharacterStateController::Start() {
    CharacterState* first = initialState.TryGet();
    if (!first) {
        auto states = GetComponents<CharacterState>();
        if (!states.empty()) first = states.front().TryGet();
    }
    if (first) SwitchTo(first, 0);
}

// Accepts the full or the short type name and takes the first match. The change is only queued, in
// a single slot, so a later request before the next step replaces this one.
void CharacterStateController::SetState(std::string typeName) {
    for (auto& s : GetComponents<CharacterState>()) {
        const ClassInfo* info = ClassRegistry::Of(*s);
        if (info && (info->name == typeName || info->shortName == typeName)) {
            EnqueueTransition(s.Get());
            return;
        }
    }
    Debug::LogError("The character \"" + name() + "\" has no state \"" + typeName + "\".");
}

// The old state is still current while its exit hook runs, and the new one already is when its
// enter hook runs. Switching to the current state does nothing, so it is not restarted.
void CharacterStateController::SwitchTo(CharacterState* next, float dt) {
    CharacterState* from = current_.TryGet();
    if (next == from) return;
    if (from) from->ExitBehaviour(dt, next);
    current_ = Ref<CharacterState>(next);
    next->EnterBehaviour(dt, from);
}

void CharacterStateController::UpdateMovementReference() {
    Vector2 move{0, 0};
    if (auto brain = GetComponent<CharacterBrain>()) move = brain->actions().movement.value;
    Transform* ref = externalReference.TryGet();
    auto actor = GetComponent<CharacterActor>();
    Vector3 up = actor ? actor->up() : Vec3::Up;
    Vector3 right = ref ? ref->right() : transform()->right();
    Vector3 fwd = ref ? ref->forward() : transform()->forward();
    right = Vec3::Normalized(Vec3::ProjectOnPlane(right, up));
    // Normalizing after flattening keeps walking speed independent of camera pitch: forward (0,
    // -0.6, 0.8) flattens to (0, 0, 0.8) and becomes (0, 0, 1).
    fwd = Vec3::Normalized(Vec3::ProjectOnPlane(fwd, up));
    movementReference_ = Vec3::ClampMagnitude(right * move.x + fwd * move.y, 1.0f);
}

void CharacterStateController::FixedUpdate() {
    float dt = Time::deltaTime();
    auto actor = GetComponent<CharacterActor>();
    if (!actor || !current_) return;
    actor->BeginStep();
    UpdateMovementReference();
    // Transitions: a queued one first; else the current state may let another take over.
    if (CharacterState* q = queued_.TryGet()) {
        // Emptied before the switch, so that a transition requested by the exit or enter hook is
        // kept for the next step.
        queued_ = Ref<CharacterState>();
        SwitchTo(q, dt);
    } else {
        // This check returns nothing; its answer is whatever it leaves in queued_, which goes
        // ahead of the other states' claims.
        current_->CheckExitTransition();
        if (CharacterState* q2 = queued_.TryGet()) {
            queued_ = Ref<CharacterState>();
            SwitchTo(q2, dt);
        } else {
            // The states as GetComponents lists them, in a list kept between steps (a nested step of
            // another character, from a state's check, finds it taken and makes its own).
            static std::vector<Ref<CharacterState>> spare;
            std::vector<Ref<CharacterState>> states = std::move(spare);
            states.clear();
            for (const auto& c : gameObject()->components())
                if (auto* st = dynamic_cast<CharacterState*>(c.get()); st && c->IsAlive()) states.emplace_back(st);
            // The first enabled state that accepts wins, so the order of components on the object
            // decides between several willing ones.
            for (auto& s : states)
                if (s.TryGet() != current_.TryGet() && s->enabled() && s->CheckEnterTransition(current_.TryGet())) {
                    SwitchTo(s.Get(), dt);
                    break;
                }
            states.clear();
            spare = std::move(states);
        }
    }
    // Taken after the transitions, so a new state runs its full step at once. Requests made by the
    // hooks below wait for the next step.
    CharacterState& state = *current_;
    state.PreUpdateBehaviour(dt);
    state.UpdateBehaviour(dt);
    state.PostUpdateBehaviour(dt);
    state.PreCharacterSimulation(dt);
    actor->EndStep(dt);
    state.PostCharacterSimulation(dt);
    // Comes last so that every hook of this step sees the same press and release edges.
    if (auto brain = GetComponent<CharacterBrain>()) brain->ConsumeEdges();
}

void CharacterStateController::Describe(ClassBuilder& c) {
    c.Field("initialState", &CharacterStateController::initialState);
    c.Field("externalReference", &CharacterStateController::externalReference);
    c.Method("SetState", &CharacterStateController::SetState);
}

// ---- NormalMovement ------------------------------------------------------------------------------------

void NormalMovement::EnterBehaviour(float, CharacterState*) {
    CharacterActor& a = Actor();
    a.useRootMotion = false;
    a.alwaysNotGrounded = false;
    a.constraintRotation = true;
}

void NormalMovement::UpdateBehaviour(float dt) {
    CharacterActor& a = Actor();
    const CharacterActions& in = Actions();
    bool grounded = a.IsGrounded();
    Vector3 target = Controller().InputMovementReference() * walkSpeed;
    float rate = in.movement.Detected() ? acceleration : deceleration;
    // In the air 30 becomes 12 with the default airControl, so a step of 0.02 s changes planar
    // velocity by at most 0.24 instead of 0.6.
    if (!grounded) rate *= airControl;
    a.SetPlanarVelocity(Vec3::MoveTowards(a.planarVelocity(), target, rate * dt));
    Vector3 vertical = a.verticalVelocity();
    if (grounded) {
        if (Vec3::Dot(vertical, a.up()) < 0) vertical = Vec3::Zero;
        // The jump replaces the vertical velocity instead of adding to it. It needs a fresh press:
        // holding the key does not repeat it, and a press made in the air is used up by that step.
        if (in.jump.started) vertical = a.up() * jumpSpeed;
    } else {
        vertical -= a.up() * (gravity * dt);
    }
    a.SetVerticalVelocity(vertical);
}

void NormalMovement::Describe(ClassBuilder& c) {
    c.Field("walkSpeed", &NormalMovement::walkSpeed);
    c.Field("acceleration", &NormalMovement::acceleration);
    c.Field("deceleration", &NormalMovement::deceleration);
    c.Field("airControl", &NormalMovement::airControl);
    c.Field("jumpSpeed", &NormalMovement::jumpSpeed);
    c.Field("gravity", &NormalMovement::gravity);
}

// ---- CharacterLook -------------------------------------------------------------------------------------

void CharacterLook::Update() {
    auto brain = GetComponent<CharacterBrain>();
    if (!brain) return;
    Vector2 look = brain->actions().look;
    if (look.x != 0.0f) transform()->Rotate({0, look.x, 0}, Space::Self);
    if (look.y != 0.0f) {
        // Pointer up lowers the angle: from 0, a look.y of 5 gives -5, and 100 stops at -80 by
        // default. The angle is kept here, so a rotation given to the pivot elsewhere is
        // overwritten at the next vertical look.
        pitch_ = Mathf::Clamp(pitch_ - look.y, minPitch, maxPitch);
        if (Transform* cam = cameraPivot.TryGet()) cam->SetLocalRotation(Quat::Euler(pitch_, 0, 0));
    }
}

void CharacterLook::Describe(ClassBuilder& c) {
    c.Field("cameraPivot", &CharacterLook::cameraPivot);
    c.Field("minPitch", &CharacterLook::minPitch);
    c.Field("maxPitch", &CharacterLook::maxPitch);
}

}  // namespace platform
