// LevelManager: the jumper's game loop.
//
// When it starts it builds the level: the scenery (LevelBuilder, on this object), the character, the
// roller and the corn (copies of "Level/Player", "Level/Roll" and "Level/Corn" at the scene root) and
// the wall hazards (LevelObstacles, on this object). Until the first restart it keeps the hidden
// character climbing at 1 unit per second with the camera following, so the scenery scrolls behind the
// title popup. RestartLevel starts a run from any state: four free landings count down, the fourth
// starts the run (the character slides between jumps, the roller climbs, hazards recycle upward, the
// corn is placed each time the spawn line passes the next doubling height), and the first lethal contact
// or the roller's catch ends it once, opening the level-complete popup one second of game time later.
// The corn makes the character immune to the wall hazards for 5 s (its bubble shows for 3.5 s and an
// alert sounds when it goes); the roller's catch is a height test and still ends the run.
//
// The camera follows the character upward only, and always at x = 0, z = −10. A restart puts it at
// (0, 3, −10) and moves it in 0.4 s to (0, 0, −100), where it waits until the character is higher.
//
// A restart cancels nothing that runs on time: a pending level-complete popup, the bubble's alert and a
// running immunity go on into the new run, and the next corn height keeps doubling from run to run.
//
// The character, the in-game interface and the popups reach it through Instance(). It reaches the tween
// manager, the sound loader and the asset loader through GameManager. Main thread only.
#pragma once

#include <cstdint>

#include "hoplet/core/single_reference.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace platform {
class Camera;
class ClassBuilder;
}  // namespace platform

namespace Hoplet {

class Corn;
class Cylinder;
class InGameInterface;
class LevelBuilder;
class LevelObstacles;
class Player;

class LevelManager : public SingleReference<LevelManager> {
public:
    // Starts a new run (the title popup's play, the pause and level-complete popups' restart).
    void RestartLevel();
    // The gameplay button's press, hold (seconds held, at most 1) and release.
    void PrepareJump();
    void UpdateJumpCharge(float tapTime);
    void Jump(float tapTime);
    // The character's jump move has arrived.
    void Landed();
    // The character touched the corn.
    void CornCollected();
    // Ends the run; only the first call after a restart acts.
    void LevelComplete();

    void Start() override;
    void Update() override;

    static void Describe(platform::ClassBuilder& c);

    // Read-outs of the loop's state (the dump and the tests look at them).
    std::int32_t Counter() const { return counter; }
    bool IsGameOver() const { return isGameOver; }
    bool IsRunning() const { return running; }
    bool IsFollowingPlayer() const { return followPlayer; }
    bool IsIdleRising() const { return idleRising; }
    float NextCornHeight() const { return nextCornHeight; }

private:
    // Delayed calls by name.
    void OpenLevelComplete();
    void BubbleAlert();

    void BuildLevel();
    void CreatePlayer();
    void CreateCylinder();
    void CreateCorn();
    void CreateObstacles();
    void IdleRise();
    void CameraFollowPlayer();
    void EnableCameraFollow();
    void PlaceCorn();
    void StartRun();
    void StopRun();
    platform::Routine InvulnerabilityRoutine();
    void EndInvulnerability();

    const std::int32_t startCounter = 4;
    float nextCornHeight = 25;
    platform::Ref<platform::Camera> gameCamera;
    platform::Ref<platform::GameObject> playerStartPoint;
    platform::Ref<platform::GameObject> player;
    platform::Ref<InGameInterface> inGameInterface;
    platform::Ref<Player> playerScript;
    platform::Ref<Corn> corn;
    platform::Ref<Cylinder> cylinder;
    platform::Ref<LevelBuilder> levelBuilder;
    platform::Ref<LevelObstacles> levelObstacles;
    std::int32_t counter = 0;
    bool idleRising = false;
    bool followPlayer = false;
    bool running = false;
    bool isGameOver = false;
    platform::Ref<platform::Transform> spawnPoint;
    platform::Ref<platform::Transform> bottomLeft;
    platform::Ref<platform::Transform> bottomRight;
};

}  // namespace Hoplet
