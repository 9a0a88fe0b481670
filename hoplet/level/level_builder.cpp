/*
 * Stacks template tiles into two side walls and a background, then reuses them by moving a tile
 * that drops below the screen to the top of its stack. ConstructLevel stores the camera, places
 * the corner anchors and fills the queues, in that order, because each step reads what the one
 * before it set. FollowPlayer moves at most one tile per column per call, and ResetBG restores the
 * built heights. Each column is a ring ordered from lowest to highest; the right wall and
 * background hold their lowest tile in a separate field, the left wall at its queue's head.
 */
#include "hoplet/level/level_builder.h"

#include <algorithm>
#include <string>

#include "hoplet/level/alignment.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/data/scene_file.h"
#include "platform/render/camera.h"

namespace Hoplet {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {

using Column = std::deque<Ref<GameObject>>;

// The column must not be empty, since front() and pop_front() on an empty deque are undefined.
// Callers either test for that first or push a tile just before.
Ref<GameObject> TakeHead(Column& column) {
    Ref<GameObject> head = column.front();
    column.pop_front();
    return head;
}

// Heights are local because tiles sit at multiples of one step above their parent, so the spacing
// does not depend on where the corner anchor ended up.
void SetLocalHeight(GameObject& tile, float height) {
    Vector3 p = tile.transform()->localPosition();
    tile.transform()->SetLocalPosition(Vector3(p.x, height, p.z));
}

void RaiseLocalHeight(GameObject& tile, float by) {
    SetLocalHeight(tile, tile.transform()->localPosition().y + by);
}

// The template at `path`, or none after one error line saying what the level goes without.
std::shared_ptr<platform::Template> LoadTemplate(const std::string& path, const char* leftOut) {
    std::shared_ptr<platform::Template> t = platform::Resources::Load<platform::Template>(path);
    if (!t)
        platform::Debug::LogError("LevelBuilder: the object template \"" + path +
                                  "\" is missing from the resources; " + leftOut + " left out");
    return t;
}

}  // namespace

// How much wider the screen is than 9:16, and never below 1, so narrower screens do not shrink the
// tiles. 1536 by 2048 gives 24576 / 18432, about 1.33; 1080 by 1920 gives exactly 1.
float LevelBuilder::AspectFactor() {
    float w = static_cast<float>(platform::Screen::width());
    float h = static_cast<float>(platform::Screen::height());
    if (h <= 0) return 1;
    return std::max(1.0f, w * 16.0f / (h * 9.0f));
}

void LevelBuilder::ConstructLevel(const Ref<platform::Camera>& camera) {
    gameCamera = camera;
    CreateCornerAnchors();

    std::shared_ptr<platform::Template> wallTile = LoadTemplate("Level/SideGears", "the walls are");
    std::shared_ptr<platform::Template> backgroundTile = LoadTemplate("Level/Background", "the background is");

    // The walls hang at their anchors' origins, unrotated; the right one is mirrored left to right.
    Ref<GameObject> leftWall = GameObject::Create("LeftWall");
    leftWall->transform()->SetParent(bottomLeft, false);
    Ref<GameObject> rightWall = GameObject::Create("RightWall");
    rightWall->transform()->SetParent(bottomRight, false);
    rightWall->transform()->SetLocalScale(Vector3(-1, 1, 1));

    if (wallTile) {
        for (auto& t : BuildTileColumn(*leftWall->transform(), wallTile, wallTileHeight, false))
            leftWallTiles.push_back(t);
        for (auto& t : BuildTileColumn(*rightWall->transform(), wallTile, wallTileHeight, false))
            rightWallTiles.push_back(t);
    }
    if (backgroundTile) {
        for (auto& t : BuildTileColumn(*transform(), backgroundTile, backgroundTileHeight, true))
            backgroundTiles.push_back(t);
    }

    // The right wall and the background hold their lowest tile out of the queue; the left wall does not.
    if (!rightWallTiles.empty()) lowestRightWallTile = TakeHead(rightWallTiles);
    if (!backgroundTiles.empty()) lowestBackgroundTile = TakeHead(backgroundTiles);
    if (wallTile && (leftWallTiles.empty() || !lowestRightWallTile))
        platform::Debug::LogWarning("LevelBuilder: the screen's top edge lies below the walls' first tile; "
                                    "the walls have no tiles and are not recycled");
    if (backgroundTile && !lowestBackgroundTile)
        platform::Debug::LogWarning("LevelBuilder: the screen's top edge lies below the background's first "
                                    "tile; the background has no tiles and is not recycled");

    if (std::shared_ptr<platform::Template> chickens = LoadTemplate("Level/BGChickens", "the decoration is")) {
        decoration = platform::Instantiate(chickens);
        decoration->transform()->SetParent(transform(), true);
        decoration->transform()->SetPosition(Vector3(0, decorationStartY, 0));
    }
}

// The camera must be set already, since Align receives it by reference. Each table row points at
// the member it fills, so a new anchor needs only a new row.
void LevelBuilder::CreateCornerAnchors() {
    struct Anchor {
        const char* name;
        Ref<Transform>* field;
        ScreenCorner corner;
    };
    const Anchor anchors[] = {{"BottomLeft", &bottomLeft, ScreenCorner::BottomLeft},
                              {"BottomRight", &bottomRight, ScreenCorner::BottomRight},
                              {"TopLeft", &topLeft, ScreenCorner::TopLeft},
                              {"TopRight", &topRight, ScreenCorner::TopRight}};
    for (const Anchor& a : anchors) {
        Ref<GameObject> anchor = GameObject::Create(a.name);
        *a.field = Ref<Transform>(anchor->transform());
        anchor->transform()->SetParent(transform(), true);
        Alignment::Align(*anchor->transform(), a.corner, *gameCamera);
    }
}

// Stacks copies upwards from the parent's origin until one stands at least a tile height above the
// screen's top, and returns them lowest first, the order the rings rely on. With the top edge at
// 5, a tile height of 4 and a parent at -5, the limit is 9 and the tiles stand at -5, -1, 3, 7 and
// 11.
std::vector<Ref<GameObject>> LevelBuilder::BuildTileColumn(Transform& parent,
                                                           const std::shared_ptr<platform::Template>& tile,
                                                           float tileHeight, bool fitToAspect) {
    std::vector<Ref<GameObject>> made;
    float reached = 0;
    const float top = topRight->position().y + tileHeight;
    for (int i = 0; reached < top; ++i) {
        // A column that does not rise (a screen without height, a tile height of 0, a far-off camera)
        // would never reach the top: stop it at a size no screen needs.
        if (i == kMaxTilesPerColumn) {
            platform::Debug::LogWarning("LevelBuilder: the column under \"" + parent.name() + "\" stopped at " +
                                        std::to_string(kMaxTilesPerColumn) + " tiles before reaching the screen's top");
            break;
        }
        float c = fitToAspect ? AspectFactor() : 1.0f;
        Ref<GameObject> copy = platform::Instantiate(tile);
        copy->transform()->SetParent(&parent, true);
        copy->transform()->SetLocalPosition(Vector3(0, static_cast<float>(i) * tileHeight * c, 0));
        // Position and scale are written after parenting, so they are final relative to the parent
        // and the right wall's tiles take on its mirroring. The x scale also serves as the record
        // of the stretch: recycling and restacking read it back to find the background's step.
        copy->transform()->SetLocalScale(Vector3(c, c, copy->transform()->localScale().z));
        made.push_back(copy);
        reached = copy->transform()->position().y;
    }
    return made;
}

// Converted afresh at each call, so it follows a camera that has moved since the anchors were
// placed.
float LevelBuilder::ScreenBottom() const {
    float w = static_cast<float>(platform::Screen::width());
    float depth = -gameCamera->transform()->position().z;
    return gameCamera->ScreenToWorldPoint(Vector3(w, 0, depth)).y;
}

void LevelBuilder::FollowPlayer() {
    // Only the right wall is tested; the left one is moved along with it. With a tile height of 4
    // and the screen's bottom at -5, the tile moves once it is below -7.
    if (lowestRightWallTile && lowestRightWallTile->transform()->position().y < ScreenBottom() - 0.5f * wallTileHeight)
        RecycleWallTiles();
    if (lowestBackgroundTile) {
        Transform* t = lowestBackgroundTile->transform();
        if (t->position().y < ScreenBottom() - 0.5f * backgroundTileHeight * t->localScale().x)
            RecycleBackgroundTile();
    }
    if (decoration && decoration->transform()->position().y < ScreenBottom() - 1) MoveDecorationUp();
}

void LevelBuilder::RecycleWallTiles() {
    // n + 1 is the column's tile count: the lowest tile lands one step above the top one.
    RaiseLocalHeight(*lowestRightWallTile, wallTileHeight * static_cast<float>(rightWallTiles.size() + 1));
    rightWallTiles.push_back(lowestRightWallTile);
    lowestRightWallTile = TakeHead(rightWallTiles);

    // The left wall's lowest tile is counted in its queue until taken here, so the size is read
    // after the removal. With five tiles, four remain and + 1 again gives a rise of five tile
    // heights.
    Ref<GameObject> left = TakeHead(leftWallTiles);
    RaiseLocalHeight(*left, wallTileHeight * static_cast<float>(leftWallTiles.size() + 1));
    leftWallTiles.push_back(left);
}

void LevelBuilder::RecycleBackgroundTile() {
    // A stretched tile is taller, so the step includes its scale: height 10 at scale 1.5 rises 15
    // per tile in the column.
    float step = backgroundTileHeight * lowestBackgroundTile->transform()->localScale().x;
    RaiseLocalHeight(*lowestBackgroundTile, step * static_cast<float>(backgroundTiles.size() + 1));
    backgroundTiles.push_back(lowestBackgroundTile);
    lowestBackgroundTile = TakeHead(backgroundTiles);
}

// The x scale changes sign at each move, so the decoration alternates between its two mirror
// images.
void LevelBuilder::MoveDecorationUp() {
    Transform* t = decoration->transform();
    Vector3 p = t->position();
    t->SetPosition(Vector3(p.x, p.y + 20, p.z));
    t->SetLocalScale(Vector3(-t->localScale().x, 1, 1));
}

// The decoration gets only its position back; its current mirroring stays.
void LevelBuilder::ResetBG() {
    if (decoration) decoration->transform()->SetPosition(Vector3(0, decorationStartY, 0));
    RestackWalls();
    RestackBackground();
}

void LevelBuilder::RestackWalls() {
    if (!lowestRightWallTile || leftWallTiles.empty()) return;
    // Once round each ring: every tile gets its built height back, in ring order.
    const std::size_t count = rightWallTiles.size();
    // The bound is inclusive to cover the held tile as well as the queued ones: with four queued,
    // i runs from 0 to 4. After that full turn the same tile is lowest again, now at height 0. The
    // right wall's count drives both rings, so the walls must have equally many tiles.
    for (std::size_t i = 0; i <= count; ++i) {
        float height = wallTileHeight * static_cast<float>(i);
        SetLocalHeight(*lowestRightWallTile, height);
        rightWallTiles.push_back(lowestRightWallTile);
        lowestRightWallTile = TakeHead(rightWallTiles);

        Ref<GameObject> left = TakeHead(leftWallTiles);
        SetLocalHeight(*left, height);
        leftWallTiles.push_back(left);
    }
}

void LevelBuilder::RestackBackground() {
    if (!lowestBackgroundTile) return;
    const std::size_t count = backgroundTiles.size();
    for (std::size_t i = 0; i <= count; ++i) {
        // Read before the tile is queued, because the field names the next tile afterwards.
        float step = backgroundTileHeight * lowestBackgroundTile->transform()->localScale().x;
        SetLocalHeight(*lowestBackgroundTile, step * static_cast<float>(i));
        backgroundTiles.push_back(lowestBackgroundTile);
        lowestBackgroundTile = TakeHead(backgroundTiles);
    }
}

std::vector<Ref<GameObject>> LevelBuilder::LeftWallColumn() const {
    return {leftWallTiles.begin(), leftWallTiles.end()};
}

// The held tile goes first, so the result is the whole column from lowest to highest, as for the
// left wall. It is empty when no tiles were built, and changing the returned vector does not alter
// the ring.
std::vector<Ref<GameObject>> LevelBuilder::RightWallColumn() const {
    std::vector<Ref<GameObject>> column;
    if (lowestRightWallTile) column.push_back(lowestRightWallTile);
    column.insert(column.end(), rightWallTiles.begin(), rightWallTiles.end());
    return column;
}

std::vector<Ref<GameObject>> LevelBuilder::BackgroundColumn() const {
    std::vector<Ref<GameObject>> column;
    if (lowestBackgroundTile) column.push_back(lowestBackgroundTile);
    column.insert(column.end(), backgroundTiles.begin(), backgroundTiles.end());
    return column;
}

void LevelBuilder::Describe(platform::ClassBuilder& c) {
    c.Field("decorationStartY", &LevelBuilder::decorationStartY);
    c.Field("wallTileHeight", &LevelBuilder::wallTileHeight);
    c.Field("backgroundTileHeight", &LevelBuilder::backgroundTileHeight);
}

}  // namespace Hoplet

