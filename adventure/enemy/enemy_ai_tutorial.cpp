/*
 * Drives an enemy that patrols, chases or attacks, chosen afresh each frame from two range checks.
 * Awake fetches the components the three actions use. Only walkPointSet and alreadyAttacked carry
 * decisions from one frame to the next: the first holds a patrol target until it is reached, the
 * second blocks new attacks until the delayed ResetAttack clears it.
 */
#include "adventure/enemy/enemy_ai_tutorial.h"

#include "platform/core/random.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {
constexpr float kGroundProbe = 2.0f;     // how far below a walk point the ground may be
constexpr float kWalkPointReached = 1.0f;
constexpr float kAttackHitDelay = 1.0f;
}  // namespace

void EnemyAiTutorial::Awake() {
    agent = GetComponent<NavMeshAgent>();
    animator = GetComponent<Animator>();
    audioSource = GetComponent<AudioSource>();
}

void EnemyAiTutorial::Update() {
    Vector3 here = transform()->position();
    playerInSightRange = Physics::CheckSphere(here, sightRange, whatIsPlayer);
    playerInAttackRange = Physics::CheckSphere(here, attackRange, whatIsPlayer);

    // Both flags are set once above and not changed by the actions, so at most one of these three
    // conditions holds in a frame.
    if (!playerInSightRange && !playerInAttackRange) Patrol();
    if (playerInSightRange && !playerInAttackRange) ChasePlayer();
    if (playerInAttackRange && playerInSightRange) AttackPlayer();
}

void EnemyAiTutorial::Patrol() {
    if (!walkPointSet) SearchWalkPoint();
    if (walkPointSet) {
        agent->SetDestination(walkPoint);  // a refusal (off the mesh) is ignored
        animator->Play("walk");
    }
    // The distance includes height, and walkPoint keeps the height the enemy had when the point
    // was drawn.
    if (Vec3::Distance(transform()->position(), walkPoint) < kWalkPointReached) walkPointSet = false;
}

void EnemyAiTutorial::SearchWalkPoint() {
    // z first, then x: the draw order is part of the behaviour.
    float randomZ = Random::Range(-walkPointRange, walkPointRange);
    // With walkPointRange 10 and the enemy at x 3, z 5, the point falls between -7 and 13 in x and
    // between -5 and 15 in z.
    float randomX = Random::Range(-walkPointRange, walkPointRange);
    Vector3 here = transform()->position();
    walkPoint = Vector3(here.x + randomX, here.y, here.z + randomZ);
    // A miss leaves walkPointSet false, so Patrol sets no destination this frame and draws again
    // on its next call.
    if (Physics::Raycast(walkPoint, -transform()->up(), kGroundProbe, whatIsGround)) walkPointSet = true;
}

void EnemyAiTutorial::ChasePlayer() {
    agent->SetDestination(player->position());
    animator->Play("walk");
    audioSource->SetClip(ScarySound);
}

void EnemyAiTutorial::AttackPlayer() {
    // Replaces the destination left by a patrol or chase, which the agent would otherwise keep
    // walking to.
    agent->SetDestination(transform()->position());  // stand where it is
    transform()->LookAt(*player);
    // The lines above run every frame in range, so the enemy keeps facing the player between
    // attacks; those below run only when an attack starts.
    if (alreadyAttacked) return;
    player->LookAt(*transform());
    animator->Play("Attack");
    // Invoke finds the method by its name in a string, so a rename has to change this text and the
    // one in Describe as well.
    Invoke("AttackHit", kAttackHitDelay);
    alreadyAttacked = true;
    // With timeBetweenAttacks 3, an attack started at second 10 blocks the next until about second
    // 13.
    Invoke("ResetAttack", timeBetweenAttacks);
}

void EnemyAiTutorial::AttackHit() {}

void EnemyAiTutorial::ResetAttack() { alreadyAttacked = false; }

void EnemyAiTutorial::TakeDamage(int) {}

void EnemyAiTutorial::Describe(ClassBuilder& c) {
    c.Field("agent", &EnemyAiTutorial::agent);
    c.Field("player", &EnemyAiTutorial::player);
    c.Field("whatIsGround", &EnemyAiTutorial::whatIsGround);
    c.Field("whatIsPlayer", &EnemyAiTutorial::whatIsPlayer);
    c.Field("walkPoint", &EnemyAiTutorial::walkPoint);
    c.Field("walkPointRange", &EnemyAiTutorial::walkPointRange);
    c.Field("timeBetweenAttacks", &EnemyAiTutorial::timeBetweenAttacks);
    c.Field("sightRange", &EnemyAiTutorial::sightRange);
    c.Field("attackRange", &EnemyAiTutorial::attackRange);
    c.Field("playerInSightRange", &EnemyAiTutorial::playerInSightRange);
    c.Field("playerInAttackRange", &EnemyAiTutorial::playerInAttackRange);
    c.Field("ScarySound", &EnemyAiTutorial::ScarySound);
    c.Method("TakeDamage", &EnemyAiTutorial::TakeDamage);
    c.Method("AttackHit", &EnemyAiTutorial::AttackHit);
    c.Method("ResetAttack", &EnemyAiTutorial::ResetAttack);
}

