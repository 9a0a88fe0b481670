#include "hoplet/level/level_obstacles.h"

#include <string>

#include "hoplet/level/level_resources.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/data/scene_file.h"
#include "platform/render/camera.h"

namespace Hoplet {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

void LevelObstacles::LoadObstacles(const Ref<Transform>& bottomLeft, const Ref<Transform>& bottomRight,
                                   const Ref<platform::Camera>& gameCamera) {
    // The spawn line rides with the camera.
    Ref<GameObject> line = GameObject::Create("YPozObstacle");
    line->transform()->SetParent(gameCamera->transform(), true);
    line->transform()->SetLocalPosition(Vector3(0, 7.32f, 0));
    spawnPoint = Ref<Transform>(line->transform());

    // Parked hazards wait 2.5 below the bottom edge of the screen as it was when the level was built.
    Ref<GameObject> left = GameObject::Create("LeftSideObstacles");
    left->transform()->SetParent(bottomLeft, true);
    left->transform()->SetLocalPosition(Vector3(0.52f, -2.5f, 0));
    leftObstacles = Ref<Transform>(left->transform());

    for (std::int32_t i = 0; i < obstaclesPerSide; ++i) {
        Ref<GameObject> hazard = InstantiateLevelTemplate("Level/Electricity");
        hazard->transform()->SetParent(leftObstacles, true);
        hazard->transform()->SetLocalPosition(Vector3(0, 0, 0));
    }

    // The right wall's container is a copy of the left one, hazards and their order included, turned to
    // face the other way.
    Ref<GameObject> right = platform::Instantiate(leftObstacles->gameObject());
    rightObstacles = Ref<Transform>(right->transform());
    rightObstacles->SetParent(bottomRight, true);
    rightObstacles->SetLocalPosition(Vector3(-0.52f, -2.5f, 0));
    rightObstacles->SetLocalRotation(platform::Quat::Euler(0, 180, 0));
}

void LevelObstacles::AddObstacles() {
    InstantiateObstacleRight();
    // The integer range 1 up to 3, 3 excluded: the first left hazard sits 1 or 2 above the right one.
    InstantiateObstacleLeft(static_cast<float>(platform::Random::Range(1, 3)));
}

void LevelObstacles::UpdateObstacles() {
    float line = spawnPoint->position().y;
    if (line > 50) minGap = 3;
    if (line - rightObstacle->transform()->position().y > rightGap) InstantiateObstacleRight();
    if (leftObstacle && line - leftObstacle->transform()->position().y > leftGap)
        InstantiateObstacleLeft(0);
}

void LevelObstacles::InstantiateObstacleRight() {
    rightIndex = rightIndex + 1 < obstaclesPerSide ? rightIndex + 1 : 0;
    rightObstacle = Ref<GameObject>(rightObstacles->GetChild(rightIndex)->gameObject());
    Transform* t = rightObstacle->transform();
    Vector3 p = t->position();
    t->SetPosition(Vector3(p.x, spawnPoint->position().y, p.z));
    rightGap = platform::Random::Range(minGap, maxGap);
}

void LevelObstacles::InstantiateObstacleLeft(float offset) {
    leftIndex = leftIndex + 1 < obstaclesPerSide ? leftIndex + 1 : 0;
    leftObstacle = Ref<GameObject>(leftObstacles->GetChild(leftIndex)->gameObject());
    Transform* t = leftObstacle->transform();
    Vector3 p = t->position();
    t->SetPosition(Vector3(p.x, spawnPoint->position().y + offset, p.z));
    leftGap = platform::Random::Range(minGap, maxGap);
}

void LevelObstacles::ResetObstacles() {
    leftObstacle = nullptr;
    rightObstacle = nullptr;
    minGap = 4;
    for (Transform* container : {rightObstacles.Get(), leftObstacles.Get()}) {
        for (int i = 0; i < container->childCount(); ++i) {
            Ref<Transform> hazard = container->GetChild(i);
            hazard->gameObject()->SetName(std::to_string(i));
            hazard->SetLocalPosition(Vector3(0, 0, 0));
        }
    }
}

void LevelObstacles::Describe(platform::ClassBuilder& c) {
    // Plain state, for the dump; nothing of it is set in a scene.
    c.Field("rightGap", &LevelObstacles::rightGap);
    c.Field("leftGap", &LevelObstacles::leftGap);
    c.Field("leftIndex", &LevelObstacles::leftIndex);
    c.Field("rightIndex", &LevelObstacles::rightIndex);
    c.Field("minGap", &LevelObstacles::minGap);
    c.Field("maxGap", &LevelObstacles::maxGap);
    c.Field("obstaclesPerSide", &LevelObstacles::obstaclesPerSide);
}

}  // namespace Hoplet

