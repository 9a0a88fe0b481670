// EnemyAiTutorial: an enemy that walks on the navigation mesh. Each frame two sphere checks around it
// (radius sightRange, then attackRange, on the layers whatIsPlayer) choose, in this order:
//   neither in range    patrol: walk to a random point near where it stands, drawing a new one when
//                       within 1 unit of the old (a point counts only over ground: a 2-unit ray down,
//                       on whatIsGround, must hit);
//   sight, not attack   chase: walk toward the player's position, the audio source given ScarySound;
//   attack and sight    attack: stop, face the player, and at most once per timeBetweenAttacks turn
//                       the player to face it and play "Attack".
// In attack range but out of sight (attackRange > sightRange) it does nothing that frame.
// It hurts nothing by itself: the scene gives it a trigger tagged "Enemy", which ends the game when the
// player touches it. The two delayed calls (AttackHit after 1 s, ResetAttack after timeBetweenAttacks)
// run on game time, so they wait while the game is paused; leaving the ranges does not cancel them.
#pragma once

#include <memory>

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/core/settings.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"

class EnemyAiTutorial : public platform::MonoBehaviour {
public:
    platform::Ref<platform::NavMeshAgent> agent;  // its own agent, filled when created
    platform::Ref<platform::Transform> player;    // set in the scene
    platform::LayerMask whatIsGround;
    platform::LayerMask whatIsPlayer;

    platform::Vector3 walkPoint{0, 0, 0};  // the current patrol target
    float walkPointRange = 0;              // half-width of the square walk points are drawn in

    float timeBetweenAttacks = 0;  // seconds from one attack's start until the next may start

    float sightRange = 0;
    float attackRange = 0;
    bool playerInSightRange = false;
    bool playerInAttackRange = false;

    std::shared_ptr<platform::AudioClip> ScarySound;  // given to the audio source while chasing

    void Update() override;
    void TakeDamage(int damage);

    static void Describe(platform::ClassBuilder& c);

protected:
    void Awake() override;

private:
    void Patrol();
    void SearchWalkPoint();
    void ChasePlayer();
    void AttackPlayer();
    void AttackHit();
    void ResetAttack();

    platform::Ref<platform::Animator> animator;
    bool walkPointSet = false;    // walkPoint is valid and not yet reached
    bool alreadyAttacked = false;  // set when an attack starts, cleared by ResetAttack
    platform::Ref<platform::AudioSource> audioSource;
};
