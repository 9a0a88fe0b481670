// LevelBuilder: the jumper's endless scenery.
//
// ConstructLevel makes four empty anchors on the screen's corners (as the screen is at that moment), a
// column of wall tiles ("Level/SideGears") on the left edge and a mirrored one on the right edge, a
// column of background tiles ("Level/Background", scaled by the aspect factor), and one decoration
// ("Level/BGChickens"). Each column is a fixed ring of tiles reaching one tile above the screen's top.
// FollowPlayer, once per frame, moves the lowest tile of a column to one step above its top once it is
// more than half a tile below the screen's bottom, and moves the decoration up by 20 (mirroring it) once
// it is more than 1 below; at most one step of each kind per call, and nothing moves down. ResetBG lays
// every column out again from its base, in ring order, and puts the decoration back at (0, 12, 0).
//
// Aspect factor c = W × 16 / (H × 9), at least 1. The background step is 12.8 × c, the wall step 1.4.
// The game loop adds it to its own object and builds it once; nothing is made after building.
//
// Guards: a column gets at most kMaxTilesPerColumn tiles (a tile template whose scale does not raise the
// column, or a camera far above the builder, would otherwise never end it), and a column that got no
// tile is skipped by the recycling and the reset; each is reported once, as a warning, when the level
// is built. A missing template ("Level/SideGears", "Level/Background", "Level/BGChickens") is reported
// with one error line and its part of the scenery is left out; the anchors are always made. Main thread
// only.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
class Camera;
class ClassBuilder;
class Template;
}  // namespace platform

namespace Hoplet {

class LevelBuilder : public platform::MonoBehaviour {
public:
    static constexpr int kMaxTilesPerColumn = 256;

    void ConstructLevel(const platform::Ref<platform::Camera>& camera);
    void FollowPlayer();
    void ResetBG();
    platform::Ref<platform::Transform> GetBottomLeftPoz() const { return bottomLeft; }
    platform::Ref<platform::Transform> GetBottomRightPoz() const { return bottomRight; }

    // The aspect factor of the screen as it is now: W × 16 / (H × 9), raised to 1.
    static float AspectFactor();

    // Read-outs for the tests and the dump: the columns from the lowest tile up, in ring order.
    std::vector<platform::Ref<platform::GameObject>> LeftWallColumn() const;
    std::vector<platform::Ref<platform::GameObject>> RightWallColumn() const;
    std::vector<platform::Ref<platform::GameObject>> BackgroundColumn() const;
    platform::Ref<platform::GameObject> Decoration() const { return decoration; }
    platform::Ref<platform::Transform> GetTopLeftPoz() const { return topLeft; }
    platform::Ref<platform::Transform> GetTopRightPoz() const { return topRight; }

    static void Describe(platform::ClassBuilder& c);

private:
    void CreateCornerAnchors();
    std::vector<platform::Ref<platform::GameObject>> BuildTileColumn(
        platform::Transform& parent, const std::shared_ptr<platform::Template>& tile, float tileHeight,
        bool fitToAspect);
    void RecycleWallTiles();
    void RecycleBackgroundTile();
    void MoveDecorationUp();
    void RestackWalls();
    void RestackBackground();
    // The world height of the screen's bottom edge as the camera stands now.
    float ScreenBottom() const;

    float decorationStartY = 12;
    float wallTileHeight = 1.4f;
    float backgroundTileHeight = 12.8f;
    platform::Ref<platform::GameObject> lowestRightWallTile;
    platform::Ref<platform::GameObject> lowestBackgroundTile;
    platform::Ref<platform::GameObject> decoration;
    platform::Ref<platform::Transform> bottomLeft;
    platform::Ref<platform::Transform> bottomRight;
    platform::Ref<platform::Transform> topLeft;
    platform::Ref<platform::Transform> topRight;
    std::deque<platform::Ref<platform::GameObject>> rightWallTiles;
    std::deque<platform::Ref<platform::GameObject>> leftWallTiles;
    std::deque<platform::Ref<platform::GameObject>> backgroundTiles;
    platform::Ref<platform::Camera> gameCamera;
};

}  // namespace Hoplet
