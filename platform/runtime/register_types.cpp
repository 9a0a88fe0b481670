#include "platform/runtime/register_types.h"

#include <memory>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/character/character_actor.h"
#include "platform/character/character_brain.h"
#include "platform/character/character_look.h"
#include "platform/character/character_state_controller.h"
#include "platform/character/character_state_zone.h"
#include "platform/character/normal_movement.h"
#include "platform/core/engine_systems.h"
#include "platform/core/random_seed.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/auto_rotate.h"
#include "platform/render/backend.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/back_key.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace platform {

void RegisterSystems() {
    // The subsystems, in the order they run within each phase of World::Frame:
    //   start of frame    behaviours' Start
    //   fixed steps       FixedUpdate, then physics (one step and its contacts)
    //   before update     audio (sources advance), interface (pointer and key dispatch); then Update
    //   after routines    routines and delayed calls, then navigation (agents) and animation
    //                     (animators); then LateUpdate
    //   render            render (the cameras' 3D pass), interface (canvases over it)
    //   end of frame      destructions, a requested scene load
    //   scene unloaded    navigation (rebake), interface (pointer state)
    EngineSystems::Add("physics", [] { return std::make_unique<PhysicsWorld>(); });
    EngineSystems::Add("navigation", MakeNavigationSystem);
    EngineSystems::Add("animation", [] { return std::make_unique<AnimationSystem>(); });
    EngineSystems::Add("audio", [] { return std::make_unique<AudioSystem>(); });
    EngineSystems::Add("render", render::MakeRenderSystem);
    EngineSystems::Add("ui", MakeUiSystem);

    // Resources read from the resources folder, by kind.
    RegisterTemplateLoader();
    RegisterTextureLoader();
    RegisterMaterialLoader();
    RegisterAudioClipLoader();
    RegisterAnimationClipLoader();
    RegisterAnimatorControllerLoader();

    // Classes scene files name.
    RegisterTransformClass();
    RegisterComponent<RandomSeed>();

    RegisterComponent<BoxCollider>();
    RegisterComponent<SphereCollider>();
    RegisterComponent<CapsuleCollider>();
    RegisterComponent<MeshCollider>();
    RegisterComponent<Rigidbody>();

    RegisterComponent<NavMeshWalkable>();
    RegisterComponent<NavMeshAgent>();

    RegisterComponent<Animator>();

    RegisterComponent<AudioSource>();

    RegisterComponent<Camera>();
    RegisterComponent<MeshFilter>();
    RegisterComponent<MeshRenderer>();
    RegisterComponent<SpriteRenderer>();
    RegisterComponent<Light>();
    RegisterComponent<RenderSettings>();
    RegisterComponent<TextMesh>();
    RegisterComponent<AutoRotate>();

    RegisterComponent<RectTransform>();
    RegisterComponent<Canvas>();
    RegisterComponent<CanvasGroup>();
    RegisterComponent<Image>();
    RegisterComponent<Text>();
    RegisterComponent<LocalizedText>();
    RegisterComponent<Selectable>();
    RegisterComponent<Button>();
    RegisterComponent<BackKey>();

    RegisterComponent<CharacterBrain>();
    RegisterComponent<CharacterActor>();
    RegisterComponent<CharacterStateController>();
    RegisterComponent<NormalMovement>();
    RegisterComponent<CharacterLook>();
    RegisterComponent<CharacterStateZone>();
}

}  // namespace platform
