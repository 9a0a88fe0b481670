#include "adventure/movement/zero_gravity.h"

#include "platform/character/character_actor.h"
#include "platform/character/character_state_controller.h"
#include "platform/core/transform.h"

using namespace platform;

void ZeroGravity::Awake() { CharacterState::Awake(); }

void ZeroGravity::EnterBehaviour(float, CharacterState*) {
    CharacterActor& actor = Actor();
    actor.useRootMotion = false;
    actor.alwaysNotGrounded = true;
    actor.constraintRotation = false;
    targetUp = actor.up();
    targetVerticalVelocity = actor.verticalVelocity();
}

void ZeroGravity::UpdateBehaviour(float dt) {
    CharacterActor& actor = Actor();
    CharacterStateController& controller = Controller();
    const CharacterActions& actions = Actions();

    // Planar velocity toward the movement direction. Only the part at right angles to the actor's up
    // eases here: the vertical part belongs to the jump/crouch push below, which it would otherwise
    // cancel step by step.
    Vector3 target = controller.InputMovementReference() * baseSpeed;
    float rate = actions.movement.Detected() ? acceleration : deceleration;
    actor.SetPlanarVelocity(Vec3::MoveTowards(actor.planarVelocity(), target, rate * dt));

    // Pitch about the reference's right axis, roll about the actor's forward axis: 180 degrees per second
    // at full input, the two with opposite default signs.
    Transform* reference = controller.ExternalReference();
    Vector3 referenceRight = reference ? reference->right() : actor.transform()->right();
    Vector3 referenceForward = reference ? reference->forward() : actor.transform()->forward();
    float pitchSign = invertPitch ? -1.0f : 1.0f;
    targetUp = Quat::AngleAxis(pitchSign * actions.pitch.value * 180.0f * dt, referenceRight) * targetUp;
    float rollSign = invertRoll ? 1.0f : -1.0f;
    targetUp = Quat::AngleAxis(rollSign * actions.roll.value * 180.0f * dt, actor.forward()) * targetUp;

    float t = Mathf::Clamp01(5.0f * dt);
    Vector3 up = actor.up();
    actor.SetUp(up + (targetUp - up) * t);

    Vector3 newUp = actor.up();
    Vector3 projected = Vec3::SqrMagnitude(newUp) < Mathf::Epsilon ? referenceForward
                                                                   : Vec3::ProjectOnPlane(referenceForward, newUp);
    Vector3 forward = actor.forward();
    actor.SetForward(forward + (projected - forward) * t);

    if (actions.jump.value) {
        targetVerticalVelocity = actor.up() * baseSpeed;
    } else if (actions.crouch.value) {
        targetVerticalVelocity = -(actor.up() * baseSpeed);
    } else {
        return;
    }
    actor.SetVerticalVelocity(Vec3::MoveTowards(actor.verticalVelocity(), targetVerticalVelocity, acceleration * dt));
}

void ZeroGravity::Describe(ClassBuilder& c) {
    c.Field("baseSpeed", &ZeroGravity::baseSpeed);
    c.Field("acceleration", &ZeroGravity::acceleration);
    c.Field("deceleration", &ZeroGravity::deceleration);
    c.Field("invertRoll", &ZeroGravity::invertRoll);
    c.Field("invertPitch", &ZeroGravity::invertPitch);
}

