/*
 * Carries the character from wall to wall and turns its contacts into game events. The level
 * manager starts a jump with JumpAcross; the tween's end calls Landed, which reports back to the
 * manager, and the manager decides whether the character now slides. Contacts arrive in
 * OnTriggerEnter and go to the manager too, which answers a lethal one with Die: a tilt, then a
 * fall under gravity. ResetPlayer undoes the fall and the wall state before the next run.
 * onRightWall is shared by the animations, the jump's direction and the tilt.
 */
#include "hoplet/level/player.h"

#include <string>

#include "hoplet/core/game_manager.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/tween_manager.h"
#include "hoplet/level/level_manager.h"
#include "hoplet/level/level_resources.h"
#include "platform/animation/animator.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Hoplet {

using platform::Ref;
using platform::Vector3;

namespace {

void PlayEffect(const std::string& name) { GameManager::Instance()->SoundLoader()->AddFxSound(name, false); }

}  // namespace

void Player::Awake() { bubble->SetActive(false); }

void Player::Update() {
    // Slides down 1 unit per second whatever the frame rate.
    if (sliding) transform()->Translate(Vector3(0, -platform::Time::deltaTime(), 0));
}

void Player::SetVisible(bool visible) { gameObject()->SetActive(visible); }

// Reads the wall the character still clings to, so it has to be called before JumpAcross flips
// onRightWall.
void Player::PlayFlyAnimation() { playerAnimator->SetTrigger(onRightWall ? "FlyLeft" : "FlyRight"); }

// A hold of 0 leaves the full width and a hold of 1 narrows the face to 0.76; JumpAcross restores
// it at release.
void Player::SquashFace(float tapTime) { chickenFaceToScale->SetLocalScale(Vector3(1 - 0.24f * tapTime, 1, 1)); }

// The climb is 1 unit plus 5 per second held: 0 gives 1, 0.5 gives 3.5 and 1 gives 6. The
// character stops 1 unit in from the edge it flies to, just as the start point lies 1 unit in from
// the left edge.
void Player::JumpAcross(float tapTime, const Ref<platform::Transform>& bottomRight,
                        const Ref<platform::Transform>& bottomLeft) {
    // Otherwise Update would keep pulling the character down while the tween moves it.
    sliding = false;
    PlayEffect("Jump");
    // From here on the flag names the wall of arrival.
    onRightWall = !onRightWall;
    // The climb counts from the take-off point: whatever was slid since the last landing is lost.
    float targetHeight = transform()->position().y + 1 + 5 * tapTime;
    float targetX;
    if (onRightWall) {
        SetMirrorRight();
        playerAnimator->SetTrigger("PushRight");
        targetX = bottomRight->position().x - 1;
    } else {
        SetMirrorLeft();
        playerAnimator->SetTrigger("PushLeft");
        targetX = bottomLeft->position().x + 1;
    }
    Ref<Player> self(this);
    GameManager::Instance()->Tween()->MoveTo(Ref<platform::Transform>(transform()), targetX, targetHeight, 0, 0.4f,
                                             [self] {
                                                 if (self) self->Landed();
                                             });
    ResetFaceScale();
    // Called at take-off, so the feathers are put where the jump begins and do not follow the
    // flight.
    ShowFeathers(true);
}

// Runs only when the jump's tween completes. A jump cut short by StopAllTweens never gets here, so
// ResetPlayer hides the feathers as well.
void Player::Landed() {
    PlayEffect("Land");
    ShowFeathers(false);
    LevelManager::Instance()->Landed();
}

// The corn is known by "Corn" anywhere in the object's name, case included, so a renamed corn
// would kill and a hazard with that text in its name would count as a pickup.
void Player::OnTriggerEnter(platform::Collider* other) {
    // No tag, layer or component is looked at: every contact but the corn's is lethal.
    if (other->gameObject()->name().find("Corn") != std::string::npos) {
        LevelManager::Instance()->CornCollected();
        return;
    }
    // The upper bound is excluded, so r is 0 or 1 and the sound is "Death0" or "Death1".
    int r = platform::Random::Range(0, 2);
    PlayEffect("Death" + std::to_string(r));
    // Keeps a second hazard from triggering another death sound; LevelComplete guards only its own
    // work.
    SetColliderEnabled(false);
    LevelManager::Instance()->LevelComplete();
}

// The tilt is +90° on the right wall and −90° on the left, and the fall begins when its 0.2 s are
// over.
void Player::Die() {
    ShowDeathFeathers(true);
    Ref<Player> self(this);
    GameManager::Instance()->Tween()->RotateBy(Ref<platform::Transform>(forDeath->transform()), 0, 0,
                                               onRightWall ? 90.0f : -90.0f, 0.2f, [self] {
                                                   if (self) self->StartFalling();
                                               });
}

void Player::StartFalling() {
    Ref<platform::Rigidbody> body = GetComponent<platform::Rigidbody>();
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
}

// Takes the body back from physics, so that the manager's placement and the jump tweens alone move
// it.
void Player::FreezeBody() {
    Ref<platform::Rigidbody> body = GetComponent<platform::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
}

// The cleared flag matches the start point at the left wall, so the first jump goes right. Sliding
// is not touched here; StopRun has already ended it.
void Player::ResetPlayer() {
    onRightWall = false;
    SetVisible(true);
    SetMirrorLeft();
    playerAnimator->SetTrigger("PushLeft");
    ShowDeathFeathers(false);
    ShowFeathers(false);
    FreezeBody();
    SetColliderEnabled(true);
}

void Player::SetColliderEnabled(bool enabled) { GetComponent<platform::BoxCollider>()->SetEnabled(enabled); }

void Player::SetSliding(bool slide) { sliding = slide; }

void Player::ShowBubble(bool show) { bubble->SetActive(show); }

void Player::SetMirrorRight() { playerToMirror->SetLocalScale(Vector3(1, 1, 1)); }

void Player::SetMirrorLeft() { playerToMirror->SetLocalScale(Vector3(-1, 1, 1)); }

void Player::ResetFaceScale() { chickenFaceToScale->SetLocalScale(Vector3(1, 1, 1)); }

void Player::ShowFeathers(bool show) {
    Ref<platform::GameObject> f = GetFeathers();
    f->SetActive(show);
    if (show) f->transform()->SetPosition(transform()->position());
}

// Hiding also sets forDeath upright again, which is how ResetPlayer undoes the tilt from Die.
void Player::ShowDeathFeathers(bool show) {
    Ref<platform::GameObject> f = GetDeathFeathers();
    f->SetActive(show);
    if (show) {
        f->transform()->SetPosition(transform()->position());
    } else {
        forDeath->transform()->SetRotation(platform::Quat::Euler(Vector3(0, 0, 0)));
    }
}

// The copy is made on first use and then reused. ResetPlayer already asks for it when hiding the
// feathers, so it exists before the first jump.
Ref<platform::GameObject> Player::GetFeathers() {
    if (!feathers) feathers = InstantiateLevelTemplate("Level/Feathers");
    return feathers;
}

Ref<platform::GameObject> Player::GetDeathFeathers() {
    if (!deathFeathers) deathFeathers = InstantiateLevelTemplate("Level/FeathersDeath");
    return deathFeathers;
}

// Nothing in this code assigns the first five references, yet Awake already uses bubble, so they
// must be filled before the object wakes.
void Player::Describe(platform::ClassBuilder& c) {
    c.Field("playerToMirror", &Player::playerToMirror);
    c.Field("playerAnimator", &Player::playerAnimator);
    c.Field("chickenFaceToScale", &Player::chickenFaceToScale);
    c.Field("bubble", &Player::bubble);
    c.Field("forDeath", &Player::forDeath);
    // Plain state, for the dump.
    c.Field("sliding", &Player::sliding);
    c.Field("onRightWall", &Player::onRightWall);
}

}  // namespace Hoplet

