// LevelObstacles: the electric hazards of the two walls, a fixed pool of ten per wall.
//
// LoadObstacles builds the spawn line "YPozObstacle" (a child of the camera, 7.32 above its centre), the
// left container "LeftSideObstacles" under the bottom-left anchor with ten copies of
// "Level/Electricity", and a copy of that container, turned 180° about y, under the bottom-right anchor.
// Hazards wait parked at their container's origin. While a run is on, each wall takes the next hazard of
// its ring and moves it to the spawn line's height whenever the spawn line has climbed more than a
// random gap (4 to 6, from height 50 on 3 to 6) above the hazard that wall placed last. ResetObstacles
// parks them all again, names them "0" to "9" by ring position, and leaves the rings where they were.
//
// The game loop adds it to its own object and calls UpdateObstacles only while a run is on, that is
// after AddObstacles. Main thread only; nothing is made or destroyed after building.
#pragma once

#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
class Camera;
class ClassBuilder;
}  // namespace platform

namespace Hoplet {

class LevelObstacles : public platform::MonoBehaviour {
public:
    void LoadObstacles(const platform::Ref<platform::Transform>& bottomLeft,
                       const platform::Ref<platform::Transform>& bottomRight,
                       const platform::Ref<platform::Camera>& gameCamera);
    platform::Ref<platform::Transform> GetYPozObstacle() const { return spawnPoint; }
    // The run's first hazard on each wall; the left one 1 or 2 units above the right one.
    void AddObstacles();
    void UpdateObstacles();
    void ResetObstacles();
    void InstantiateObstacleRight();
    void InstantiateObstacleLeft(float offset);

    // Read-outs for the tests and the dump.
    platform::Ref<platform::Transform> LeftContainer() const { return leftObstacles; }
    platform::Ref<platform::Transform> RightContainer() const { return rightObstacles; }
    platform::Ref<platform::GameObject> LastLeft() const { return leftObstacle; }
    platform::Ref<platform::GameObject> LastRight() const { return rightObstacle; }
    float LeftGap() const { return leftGap; }
    float RightGap() const { return rightGap; }
    float MinGap() const { return minGap; }
    std::int32_t LeftIndex() const { return leftIndex; }
    std::int32_t RightIndex() const { return rightIndex; }

    static void Describe(platform::ClassBuilder& c);

private:
    platform::Ref<platform::GameObject> rightObstacle;
    platform::Ref<platform::GameObject> leftObstacle;
    platform::Ref<platform::Transform> leftObstacles;
    platform::Ref<platform::Transform> rightObstacles;
    platform::Ref<platform::Transform> spawnPoint;
    float rightGap = 0;
    float leftGap = 0;
    std::int32_t leftIndex = 0;
    std::int32_t rightIndex = 0;
    float minGap = 4;
    float maxGap = 6;
    std::int32_t obstaclesPerSide = 10;
};

}  // namespace Hoplet
