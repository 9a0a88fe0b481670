// The enemy's choice each frame between patrol, chase and attack, on a real nav mesh; and headLook.
#include <gtest/gtest.h>

#include <memory>

#include "adventure/enemy/enemy_ai_tutorial.h"
#include "adventure/enemy/head_look.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "support/probe.h"

using namespace platform;

namespace {

// Tests read the current state's name to see which branch the enemy took, so these names must
// match the ones it plays. Idle comes first and is what remains when no branch has played
// anything.
const char* kEnemyController = R"({
    "states": [{"name": "Idle"}, {"name": "walk", "loop": true}, {"name": "Attack", "loop": true}]})";

constexpr int kPlayerLayer = 8;
// The ground object is never given a layer, so this has to equal the default one.
constexpr int kGroundLayer = 0;

// Builds one enemy on a 40 by 40 floor, with the player too far away to notice. Each test then
// moves the player or changes a field and steps frames, so a test that moves nothing sees patrol.
class Enemy : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the patrol points the same in every run.
        Random::InitState(1234);
        ground = Make("Ground");
        // The box is 1 thick and centred at -0.5, which puts its top face at y = 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        ground->AddComponent<NavMeshWalkable>();

        player = Make("Player");
        player->SetLayer(kPlayerLayer);
        player->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        PlacePlayer({0, 1, 30});  // out of every range

        enemyObject = Make("Enemy");
        enemyObject->transform()->SetPosition({0, 1, 0});
        auto agent = enemyObject->AddComponent<NavMeshAgent>();
        agent->baseOffset = 1;  // the enemy's origin is the middle of its body
        enemyObject->AddComponent<Animator>()->SetController(
            AnimatorController::FromJson(Json::parse(kEnemyController), "enemy controller"));
        enemyObject->AddComponent<AudioSource>();
        scary = std::make_shared<AudioClip>();
        scary->path = "Sounds/Adventure/Enemy";

        // Activating the object at the end runs the creation step with all fields in place.
        enemyObject->SetActive(false);  // fields first, as a scene sets them, then created
        enemy = enemyObject->AddComponent<EnemyAiTutorial>().TryGet();
        enemy->player = Ref<Transform>(player->transform());
        enemy->whatIsGround = LayerMask(LayerBit(kGroundLayer));
        enemy->whatIsPlayer = LayerMask(LayerBit(kPlayerLayer));
        // Walk points stay within 5 of the enemy on each axis, well inside the floor, which
        // reaches 20 from the centre.
        enemy->walkPointRange = 5;
        enemy->timeBetweenAttacks = 0.5f;
        // Larger than attackRange, so a player close enough to attack is normally in sight too;
        // one test below reverses this.
        enemy->sightRange = 10;
        enemy->attackRange = 3;
        enemy->ScarySound = scary;
        enemyObject->SetActive(true);
    }

    void PlacePlayer(const Vector3& p) { player->transform()->SetPosition(p); }
    NavMeshAgent* Agent() const { return enemyObject->GetComponent<NavMeshAgent>().Get(); }
    std::string State() const {
        return enemyObject->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().name;
    }
    Vector3 EnemyAt() const { return enemyObject->transform()->position(); }
    // Ignores height, because destinations lie on the floor while the enemy and the player have
    // their origins about 1 above it.
    static float Flat(const Vector3& a, const Vector3& b) { return Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
    bool Faces(Transform* who, const Vector3& target) const {
        // Compares two unit vectors in full 3D, height included; 1e-3 allows an error of roughly
        // 0.06 degrees.
        return Vec3::Distance(who->forward(), Vec3::Normalized(target - who->position())) < 1e-3f;
    }
    // Used as the sign of a new attack, since an attack turns the player toward the enemy.
    bool PlayerFacesEnemy() const { return Faces(player->transform(), EnemyAt()); }

    GameObject* ground = nullptr;
    GameObject* player = nullptr;
    GameObject* enemyObject = nullptr;
    EnemyAiTutorial* enemy = nullptr;
    std::shared_ptr<AudioClip> scary;
};

TEST_F(Enemy, CreationFillsTheAgentFromItsOwnObject) {
    // SetUp never assigns the agent field, so a match means the enemy looked it up on its own
    // object.
    EXPECT_EQ(enemy->agent.TryGet(), Agent());
    const ClassInfo* info = ClassRegistry::Find("EnemyAiTutorial");
    ASSERT_NE(info, nullptr);
    for (const char* m : {"AttackHit", "ResetAttack", "TakeDamage"}) EXPECT_NE(info->FindMethod(m), nullptr) << m;
}

TEST_F(Enemy, InSightItWalksTowardThePlayerEachFrameWithItsScarySound) {
    // At distance 6 the player is inside the sight range of 10 but outside the attack range of 3.
    PlacePlayer({0, 1, 6});
    runner->Step(1);
    EXPECT_TRUE(enemy->playerInSightRange);
    EXPECT_FALSE(enemy->playerInAttackRange);
    EXPECT_LT(Flat(Agent()->destination(), {0, 0, 6}), 0.2f);
    EXPECT_EQ(State(), "walk");
    auto source = enemyObject->GetComponent<AudioSource>();
    EXPECT_EQ(source->clip(), scary);
    EXPECT_FALSE(source->isPlaying()) << "the chase does not start the sound";

    PlacePlayer({4, 1, 7});
    runner->Step(1);
    EXPECT_LT(Flat(Agent()->destination(), {4, 0, 7}), 0.2f) << "the player's current position";
    float before = Flat(EnemyAt(), {4, 0, 7});
    runner->Step(20);
    EXPECT_LT(Flat(EnemyAt(), {4, 0, 7}), before - 0.5f);
}

TEST_F(Enemy, WithinBothRangesItStandsFacesThePlayerAndAttacksOncePerPause) {
    // About 2.2 away on the floor, so inside both ranges.
    PlacePlayer({1, 1, 2});
    runner->Step(1);
    EXPECT_TRUE(enemy->playerInAttackRange);
    EXPECT_TRUE(enemy->playerInSightRange);
    EXPECT_LT(Flat(Agent()->destination(), EnemyAt()), 0.2f) << "stops where it is";
    EXPECT_TRUE(Faces(enemyObject->transform(), player->transform()->position()));
    EXPECT_TRUE(PlayerFacesEnemy());
    EXPECT_EQ(State(), "Attack");
    EXPECT_TRUE(enemy->IsInvoking("AttackHit"));
    EXPECT_TRUE(enemy->IsInvoking("ResetAttack"));

    // Turn the player away every frame: only a new attack turns it back, and those start on the first
    // frame after each timeBetweenAttacks (0.5 s, 30 frames).
    std::vector<int> turned;
    // The first attack came in the step above, so the next ones fall near frames 30 and 60; a
    // third would need about 90, beyond this loop.
    for (int frame = 1; frame <= 70; ++frame) {
        player->transform()->SetRotation(Quat::Euler(0, 90, 0));
        runner->Step(1);
        // Holds in every frame, including those spent waiting for the next attack.
        EXPECT_TRUE(Faces(enemyObject->transform(), player->transform()->position()));
        if (PlayerFacesEnemy()) turned.push_back(frame);
    }
    // Must stop the test on a mismatch, because the lines below index both entries.
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_NEAR(turned[0], 30, 1);
    EXPECT_NEAR(turned[1] - turned[0], 30, 1);
    EXPECT_EQ(State(), "Attack");
}

TEST_F(Enemy, LeavingAttackRangeDuringThePauseChasesAtOnceAndThePauseStillEnds) {
    PlacePlayer({0, 1, 2});
    runner->Step(1);
    ASSERT_EQ(State(), "Attack");
    PlacePlayer({0, 1, 7});
    runner->Step(1);
    EXPECT_LT(Flat(Agent()->destination(), {0, 0, 7}), 0.2f);
    EXPECT_EQ(State(), "walk");
    EXPECT_TRUE(enemy->IsInvoking("ResetAttack")) << "leaving the range cancels nothing";
    // With the step above, 31 frames have passed since the attack, just over the 30 of the pause.
    runner->Step(30);
    EXPECT_FALSE(enemy->IsInvoking("ResetAttack"));
    // Back in range: a fresh attack turns the player at once.
    PlacePlayer(EnemyAt() + Vector3(0, 0, 2));
    // Turned away first, so that facing the enemy again can only come from a new attack. The
    // player is placed relative to the enemy because the chase has moved it.
    player->transform()->SetRotation(Quat::Euler(0, 90, 0));
    runner->Step(1);
    EXPECT_TRUE(PlayerFacesEnemy());
}

TEST_F(Enemy, WhilePausedTheChecksRunButNothingMovesAndTheDelayedCallsWait) {
    Time::SetTimeScale(0);
    PlacePlayer({0, 1, 6});
    Vector3 at = EnemyAt();
    runner->Step(30);
    EXPECT_TRUE(enemy->playerInSightRange);
    EXPECT_LT(Flat(Agent()->destination(), {0, 0, 6}), 0.2f) << "destinations are still asked for";
    EXPECT_LT(Vec3::Distance(EnemyAt(), at), 1e-4f);

    PlacePlayer({0, 1, 2});
    // Two seconds' worth of frames, four times the pause, yet both calls stay pending because they
    // count scaled time.
    runner->Step(120);
    EXPECT_TRUE(enemy->IsInvoking("AttackHit"));
    EXPECT_TRUE(enemy->IsInvoking("ResetAttack"));
    Time::SetTimeScale(1);
    PlacePlayer({0, 1, 30});  // gone, so that no new attack starts
    runner->Step(65);
    EXPECT_FALSE(enemy->IsInvoking("AttackHit"));
    EXPECT_FALSE(enemy->IsInvoking("ResetAttack"));
}

TEST_F(Enemy, PatrolDrawsZThenXAroundItselfAndWalksThere) {
    Vector3 at = EnemyAt();
    Random::InitState(99);
    // The order of these two draws matters: the enemy takes z from the first number and x from the
    // second. Reseeding afterwards lets it draw the same pair.
    float dz = Random::Range(-5.0f, 5.0f);
    float dx = Random::Range(-5.0f, 5.0f);
    Random::InitState(99);
    runner->Step(1);
    EXPECT_FALSE(enemy->playerInSightRange);
    EXPECT_NEAR(enemy->walkPoint.x, at.x + dx, 1e-4);
    EXPECT_NEAR(enemy->walkPoint.y, at.y, 1e-4);
    EXPECT_NEAR(enemy->walkPoint.z, at.z + dz, 1e-4);
    EXPECT_LT(Flat(Agent()->destination(), enemy->walkPoint), 0.2f);
    EXPECT_EQ(State(), "walk");
    Vector3 target = enemy->walkPoint;
    // Relies on the target not being reached within these frames, since reaching it would bring a
    // new walk point.
    runner->Step(30);
    EXPECT_EQ(enemy->walkPoint, target) << "kept until reached";
    EXPECT_LT(Flat(EnemyAt(), target), Flat(at, target));
}

TEST_F(Enemy, WithNoRangeEveryWalkPointIsWhereItStands) {
    enemy->walkPointRange = 0;
    Vector3 at = EnemyAt();
    runner->Step(40);
    EXPECT_LT(Vec3::Distance(enemy->walkPoint, EnemyAt()), 1e-3f);
    EXPECT_LT(Vec3::Distance(EnemyAt(), at), 1e-3f) << "reached at once; it stands";
    EXPECT_EQ(State(), "walk");
}

TEST_F(Enemy, AWalkPointWithoutGroundBelowIsDrawnAgainNextFrame) {
    enemy->whatIsGround = LayerMask(LayerBit(4));  // no collider on it: every point is over empty space
    // Kept to show later that rejected points never reach the agent, although walkPoint itself is
    // overwritten on each try.
    Vector3 destination = Agent()->destination();
    runner->Step(1);
    Vector3 first = enemy->walkPoint;
    runner->Step(1);
    EXPECT_NE(enemy->walkPoint, first);
    EXPECT_EQ(Agent()->destination(), destination) << "no destination set";
    EXPECT_FALSE(Agent()->hasPath());
    EXPECT_EQ(State(), "Idle");
}

TEST_F(Enemy, InAttackRangeButOutOfSightItDoesNothing) {
    // Ranges reversed: at 3.5 the player is within attack range 5 but beyond sight range 1, a
    // combination that matches no branch.
    enemy->sightRange = 1;
    enemy->attackRange = 5;
    PlacePlayer({0, 1, 3.5f});
    runner->Step(5);
    EXPECT_TRUE(enemy->playerInAttackRange);
    EXPECT_FALSE(enemy->playerInSightRange);
    EXPECT_FALSE(Agent()->hasPath());
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(enemy->IsInvoking("ResetAttack"));
    EXPECT_FALSE(PlayerFacesEnemy());
}

TEST_F(Enemy, AnUnsetPlayerStopsEachChaseStepAndTheNextFrameRuns) {
    PlacePlayer({0, 1, 6});
    enemy->player = nullptr;
    runner->Step(3);
    // One error per frame: the exception ends that frame's update only. The range flags are still
    // set because they come from the layer mask, not from the player reference.
    EXPECT_EQ(Log::Count(LogLevel::Error, "EnemyAiTutorial"), 3u);
    EXPECT_TRUE(enemy->playerInSightRange) << "the checks before the failure stay done";
}

// ---- headLook --------------------------------------------------------------------------------------

TEST_F(Enemy, TheHeadFacesThePlayerEveryFrame) {
    GameObject* head = Make("Head");
    head->transform()->SetPosition({2, 1.8f, 0});
    auto look = head->AddComponent<headLook>();
    look->player = Ref<Transform>(player->transform());
    runner->Step(1);
    EXPECT_TRUE(Faces(head->transform(), player->transform()->position()));
    // A level right axis means the head turns and tilts without rolling.
    EXPECT_NEAR(head->transform()->right().y, 0, 1e-4) << "the world's up as up";
    PlacePlayer({-5, 0, 4});
    runner->Step(1);
    EXPECT_TRUE(Faces(head->transform(), player->transform()->position()));
    look->player = nullptr;
    runner->Step(1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "headLook"), 1u);
}

}  // namespace
