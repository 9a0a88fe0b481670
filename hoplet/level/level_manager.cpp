/*
 * Builds the level once, then steers it frame by frame and carries each run from restart to game
 * over. Update works from a few flags that the other methods set. Input goes to the player script,
 * whose finished jump comes back as Landed; landings count down to StartRun, and game over and
 * restart both halt the run through StopRun. Tweens, delayed calls by name and a coroutine carry
 * whatever lasts longer than a frame. RestartLevel fills the interface reference, so landings and
 * game over need a restart before them.
 */
#include "hoplet/level/level_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "hoplet/core/game_manager.h"
#include "hoplet/core/sound_loader_manager.h"
#include "hoplet/core/tween_manager.h"
#include "hoplet/level/corn.h"
#include "hoplet/level/cylinder.h"
#include "hoplet/level/level_builder.h"
#include "hoplet/level/level_obstacles.h"
#include "hoplet/level/level_resources.h"
#include "hoplet/level/player.h"
#include "hoplet/ui/assets_loader_manager.h"
#include "hoplet/ui/in_game_interface.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/services/rate_game.h"

namespace Hoplet {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {

void PlayEffect(const std::string& name) { GameManager::Instance()->SoundLoader()->AddFxSound(name, false); }

// The camera's height as the in-game interface shows it: truncated toward zero.
int HeightInMetres(float height) {
    // Out of the integer range the conversion has no meaning; no climb gets there.
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int>::max() / 2);
    // The negated test also catches NaN, for which < is false, and turns it into the positive
    // limit. As a float the limit is 1073741824, which an int can hold with either sign.
    if (!(std::fabs(height) < kLimit)) return height < 0 ? -static_cast<int>(kLimit) : static_cast<int>(kLimit);
    return static_cast<int>(std::trunc(height));
}

}  // namespace

// ---- start-up -----------------------------------------------------------------------------------

void LevelManager::Start() {
    // The order matters: BuildLevel hands this camera to the scenery and yields the corner
    // anchors, CreatePlayer and CreateObstacles hang objects on those anchors, and CreateCylinder
    // takes the player as its target.
    gameCamera = GameObject::Find("Main Camera")->GetComponent<platform::Camera>();
    BuildLevel();
    CreatePlayer();
    CreateCylinder();
    CreateCorn();
    CreateObstacles();
    idleRising = true;
    followPlayer = true;
}

void LevelManager::BuildLevel() {
    levelBuilder = gameObject()->AddComponent<LevelBuilder>();
    levelBuilder->ConstructLevel(gameCamera);
    bottomLeft = levelBuilder->GetBottomLeftPoz();
    bottomRight = levelBuilder->GetBottomRightPoz();
}

// Only the start point is placed here. The player keeps its template's placement and climbs from
// there, until RestartLevel moves it to the point.
void LevelManager::CreatePlayer() {
    // 1 unit in from the screen's left edge, 1.56 above its bottom edge, at the anchor's depth.
    playerStartPoint = GameObject::Create("PlayerStartPoz");
    playerStartPoint->transform()->SetParent(bottomLeft, true);
    playerStartPoint->transform()->SetLocalPosition(Vector3(1, 1.56f, 0));

    player = InstantiateLevelTemplate("Level/Player");
    playerScript = player->GetComponent<Player>();
    playerScript->SetVisible(false);
}

void LevelManager::CreateCylinder() {
    Ref<GameObject> roll = InstantiateLevelTemplate("Level/Roll");
    cylinder = roll->AddComponent<Cylinder>();
    cylinder->SetMoving(false);
    cylinder->SetTarget(Ref<Transform>(player->transform()));
    cylinder->ResetToStart();
}

void LevelManager::CreateCorn() { corn = InstantiateLevelTemplate("Level/Corn")->GetComponent<Corn>(); }

void LevelManager::CreateObstacles() {
    levelObstacles = gameObject()->AddComponent<LevelObstacles>();
    levelObstacles->LoadObstacles(bottomLeft, bottomRight, gameCamera);
    spawnPoint = levelObstacles->GetYPozObstacle();
}

// ---- per frame ----------------------------------------------------------------------------------

void LevelManager::Update() {
    // Rising comes before following, so the camera works with this frame's height.
    if (idleRising) IdleRise();
    if (followPlayer) CameraFollowPlayer();
    if (running) {
        // At most one corn per frame; each placement moves the single corn to the spawn line.
        if (spawnPoint->position().y > nextCornHeight) {
            // The threshold goes from 25 to 50, then 100. The spawn line sits 7.32 above the
            // camera, so the first corn comes once the camera is above 17.68. With the line
            // already at 120 and the threshold at 25, three frames in a row would place the corn
            // and leave the threshold at 200.
            nextCornHeight *= 2;
            PlaceCorn();
        }
        levelObstacles->UpdateObstacles();
        // LevelComplete clears running, which closes this whole branch from the next frame on, so
        // a catch sounds once.
        if (cylinder->HasCaughtTarget()) {
            PlayEffect("Death(cylinder)");
            LevelComplete();
        }
    }
}

void LevelManager::IdleRise() { player->transform()->Translate(Vector3(0, platform::Time::deltaTime(), 0)); }

// The scenery is recycled against the camera's height from before this frame's move. A camera
// level with or above the player stays put, for instance while the character slides down.
void LevelManager::CameraFollowPlayer() {
    levelBuilder->FollowPlayer();
    Transform* cam = gameCamera->transform();
    float playerHeight = player->transform()->position().y;
    // Up only; whenever it moves here it is brought back to x = 0, z = −10.
    if (cam->position().y < playerHeight) cam->SetPosition(Vector3(0, playerHeight, -10));
}

void LevelManager::EnableCameraFollow() { followPlayer = true; }

void LevelManager::PlaceCorn() { corn->PlaceCorn(spawnPoint->position().y); }

// ---- restart and the run ------------------------------------------------------------------------

void LevelManager::RestartLevel() {
    platform::RateGame::ShowRatePopup();
    // Old tweens must end before anything is placed: a jump still in flight would pull the player
    // off the start point and count its landing in the new countdown. The call also has to precede
    // the camera's MoveTo below, which it would cancel.
    StopRun();
    isGameOver = false;
    idleRising = false;
    // While the camera makes its 0.4 s move, following would work against the tween by setting z
    // to −10 whenever the player was higher.
    followPlayer = false;
    counter = startCounter;
    playerScript->ResetPlayer();
    player->transform()->SetPosition(playerStartPoint->transform()->position());
    corn->ResetToStart();

    Transform* cam = gameCamera->transform();
    cam->SetPosition(Vector3(0, 3, -10));
    // Down 3 and back 90, to z = −100 (not −10): the camera waits there until the character is higher.
    Ref<LevelManager> self(this);
    // A second restart within the 0.4 s stops this move through StopRun and begins a new one.
    GameManager::Instance()->Tween()->MoveTo(Ref<Transform>(cam), 0, 0, -100, 0.4f, [self] {
        if (self) self->EnableCameraFollow();
    });

    cylinder->ResetToStart();
    levelBuilder->ResetBG();
    levelObstacles->ResetObstacles();
    // Looked up on each restart, since the current interface may have changed; Landed, StartRun
    // and OpenLevelComplete all use this reference.
    inGameInterface = GameManager::Instance()->AssetsLoader()->GetCurrentInterface()->GetComponent<InGameInterface>();
    inGameInterface->RestartLevel();
}

void LevelManager::PrepareJump() { playerScript->PlayFlyAnimation(); }

void LevelManager::UpdateJumpCharge(float tapTime) { playerScript->SquashFace(tapTime); }

void LevelManager::Jump(float tapTime) { playerScript->JumpAcross(tapTime, bottomRight, bottomLeft); }

void LevelManager::Landed() {
    // With startCounter 4 the landings leave 3, 2, 1 and 0, and the fourth calls StartRun. From
    // the fifth on the counter is negative, and sliding has to be switched on again because
    // JumpAcross turned it off at take-off.
    counter -= 1;
    if (counter < 0) {
        playerScript->SetSliding(true);
    } else {
        if (counter == 0) StartRun();
        inGameInterface->SetCounterText(std::to_string(counter));
    }
    inGameInterface->EnableGameplayButton();
    inGameInterface->UpdateDistance(HeightInMetres(gameCamera->transform()->position().y));
}

void LevelManager::StartRun() {
    cylinder->SetMoving(true);
    // This has to happen before running is set: UpdateObstacles reads the right wall's last hazard
    // without a null test, and ResetObstacles clears that reference at every restart.
    levelObstacles->AddObstacles();
    playerScript->SetSliding(true);
    inGameInterface->ShowCounter(false);
    running = true;
}

// Stops every tween, the camera's included, so callers may start new ones only afterwards.
void LevelManager::StopRun() {
    // Also ends a jump in flight, without its landing.
    GameManager::Instance()->Tween()->StopAllTweens();
    playerScript->SetSliding(false);
    cylinder->SetMoving(false);
    running = false;
}

// ---- the corn -----------------------------------------------------------------------------------

void LevelManager::CornCollected() {
    corn->Hide();
    PlayEffect("Collect");
    playerScript->ShowBubble(true);
    // Immunity has no flag of its own: it is the disabled collider, so whatever enables the
    // collider, such as ResetPlayer, ends it.
    playerScript->SetColliderEnabled(false);
    player->GetComponent<platform::Collider>()->SetEnabled(false);
    StartCoroutine(InvulnerabilityRoutine());
}

platform::Routine LevelManager::InvulnerabilityRoutine() {
    Invoke("BubbleAlert", 3.5f);
    float timeToEnd = 5;
    // The pickup frame's step counts; a pause subtracts nothing.
    do {
        timeToEnd -= platform::Time::deltaTime();
        co_await platform::NextFrame{};
    } while (timeToEnd > 0);
    EndInvulnerability();
}

void LevelManager::EndInvulnerability() { playerScript->SetColliderEnabled(true); }

void LevelManager::BubbleAlert() {
    PlayEffect("CollectableAlert");
    playerScript->ShowBubble(false);
}

// ---- game over ----------------------------------------------------------------------------------

void LevelManager::LevelComplete() {
    if (isGameOver) return;
    // Must precede Die, whose tilt is itself a tween and would be cancelled. isGameOver stays set
    // until RestartLevel, so a lethal contact and a roller's catch in the same frame schedule one
    // popup.
    StopRun();
    isGameOver = true;
    playerScript->Die();
    Invoke("OpenLevelComplete", 1);
}

void LevelManager::OpenLevelComplete() { inGameInterface->ShowLevelComplete(); }

// The strings passed to Invoke have to match the method names registered here, so renaming
// BubbleAlert or OpenLevelComplete means changing both places.
void LevelManager::Describe(platform::ClassBuilder& c) {
    // Plain state, for the dump; nothing of it is set in a scene.
    c.Field("nextCornHeight", &LevelManager::nextCornHeight);
    c.Field("counter", &LevelManager::counter);
    c.Field("idleRising", &LevelManager::idleRising);
    c.Field("followPlayer", &LevelManager::followPlayer);
    c.Field("running", &LevelManager::running);
    c.Field("isGameOver", &LevelManager::isGameOver);
    // Called by name, after a delay.
    c.Method("OpenLevelComplete", &LevelManager::OpenLevelComplete);
    c.Method("BubbleAlert", &LevelManager::BubbleAlert);
    c.Method("RestartLevel", &LevelManager::RestartLevel);
}

}  // namespace Hoplet

