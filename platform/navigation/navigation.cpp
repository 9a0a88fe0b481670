// Navigation on Recast and Detour: the bake, the queries and the agents' movement.
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/engine_systems.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"

namespace platform {
namespace {

// The bake puts this flag on walkable polygons and the query filter asks for it; if the two
// differed, no search would find a polygon.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// How far from the mesh an agent may stand, and a destination may lie, to count as on it.
const float kAgentExtents[3] = {1.0f, 2.0f, 1.0f};
// Half sizes, as Detour takes them: a destination is looked for in a box 4 wide, 8 high and 4 deep
// around the point.
const float kDestinationExtents[3] = {2.0f, 4.0f, 2.0f};

// Triangle soup in world space, in the flat layout Recast reads: three floats a vertex, three
// indices a triangle and one area a triangle, so `areas` must grow in step with `tris`.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;

    int AddVertex(const Vector3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    void AddTriangle(int a, int b, int c, bool walkable, float cosSlope) {
        Vector3 pa(verts[a * 3], verts[a * 3 + 1], verts[a * 3 + 2]);
        Vector3 pb(verts[b * 3], verts[b * 3 + 1], verts[b * 3 + 2]);
        Vector3 pc(verts[c * 3], verts[c * 3 + 1], verts[c * 3 + 2]);
        // The normal has unit length, so |n.y| is the cosine of the face's slope. With a 45 degree
        // limit cosSlope is about 0.707: a 30 degree ramp (0.866) passes, a 60 degree one (0.5)
        // does not.
        Vector3 n = Vec3::Normalized(Vec3::Cross(pb - pa, pc - pa));
        tris.insert(tris.end(), {a, b, c});
        // Either winding: a face's underside lies inside its solid and never becomes a floor.
        areas.push_back(walkable && std::abs(n.y) >= cosSlope ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
    // A box given by its local centre and half size, placed by the transform (scale included).
    void AddBox(const Transform& t, const Vector3& center, const Vector3& half, bool walkable, float cosSlope) {
        // Taken before the corners are added, so the face table's 0 to 7 can be offset to this
        // box's own vertices.
        int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 (binary 101)
            // is +x, -y, +z. The face table relies on this numbering.
            Vector3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            AddVertex(t.TransformPoint(center + corner));
        }
        // Each row walks round the rim of one face, so cutting from its first to its third corner
        // gives two triangles that cover it; {2, 3, 7, 6} is the +y face.
        static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            AddTriangle(base + f[0], base + f[1], base + f[2], walkable, cosSlope);
            AddTriangle(base + f[0], base + f[2], base + f[3], walkable, cosSlope);
        }
    }
};

// Chooses the shape by the collider's dynamic type; a type not listed here adds nothing to the
// bake.
void AddCollider(Geometry& g, const Collider& col, bool walkable, float cosSlope) {
    const Transform& t = *col.transform();
    if (auto* box = dynamic_cast<const BoxCollider*>(&col)) {
        g.AddBox(t, box->center(), box->size() * 0.5f, walkable, cosSlope);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&col)) {
        g.AddBox(t, sphere->center(), Vector3(sphere->radius()), walkable, cosSlope);
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&col)) {
        Vector3 half(cap->radius());
        // The long axis gets half the height but never less than the radius. Radius 0.5, height 2,
        // direction 1 gives half sizes (0.5, 1, 0.5); with height 0.6 the box is a cube of half
        // size 0.5. The clamp keeps the index within the vector.
        half[std::clamp(cap->direction(), 0, 2)] = std::max(cap->height() * 0.5f, cap->radius());
        g.AddBox(t, cap->center(), half, walkable, cosSlope);
    } else if (auto* mc = dynamic_cast<const MeshCollider*>(&col)) {
        const Mesh* m = mc->sharedMesh().get();
        if (!m) return;
        const int base = static_cast<int>(g.verts.size() / 3);
        const int n = static_cast<int>(m->vertices.size());
        for (const Vector3& v : m->vertices) g.AddVertex(t.TransformPoint(v));
        // Indices left over after the last full triple are ignored: 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
            int a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
            // AddTriangle reads vertices without a range check, so a triangle with an index
            // outside this mesh is dropped here.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            g.AddTriangle(base + a, base + b, base + c, walkable, cosSlope);
        }
    }
}

// Owns one baked mesh and its query. The query points into the mesh, so it is freed first; copying
// is off because two owners would free the same pointers. Both may still be null when Bake gives
// up halfway.
struct NavData {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    NavData() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }
    ~NavData() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    NavData(const NavData&) = delete;
    NavData& operator=(const NavData&) = delete;
};

// Recast's intermediate results, freed together.
struct BakeScratch {
    // These are allocated as the members are initialised, so each early return in Bake frees them
    // through the destructor.
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~BakeScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Turns the triangles into a Detour mesh with a query, or returns null with the reason in
// `problem`. Recast's stages run in a fixed order, each reading what the one before left in the
// scratch.
std::unique_ptr<NavData> Bake(const Geometry& g, const NavMeshBuildSettings& s, std::string& problem) {
    // Must come before the bounds are computed, since rcCalcBounds reads the first vertex
    // unconditionally.
    if (g.tris.empty() || std::none_of(g.areas.begin(), g.areas.end(), [](unsigned char a) { return a == RC_WALKABLE_AREA; })) {
        problem = "no walkable geometry";
        return nullptr;
    }
    rcContext ctx(false);
    const int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
    // A scene 400 units across gets cells of 400 / 1024 = 0.39; up to about 170 units the default
    // 0.1667 holds. The 0.01 floor keeps the divisions below from dividing by zero.
    cfg.cs = std::max({s.cellSize, extent / 1024.0f, 0.01f});
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = s.maxSlope;
    // From here limits are counted in cells. Height and radius round up and climb rounds down, so
    // voxels never allow more than the settings do: by default 2.0 / 0.1 = 20 cells of headroom,
    // 0.4 / 0.1 = 4 of climb and 0.5 / 0.1667 = 3 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells: an isolated region below 64 cells (about 1.8 square units at the default
    // size) is discarded, and one below 400 is merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour stores at most 6 vertices a polygon and refuses mesh data with more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BakeScratch b;
    if (!rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), g.areas.data(), nt, *b.solid, cfg.walkableClimb)) {
        problem = "the geometry could not be rasterised";
        return nullptr;
    }
    // The filters edit the solid heightfield, so they must run before the compact one is built
    // from its walkable spans. This one makes a low step within the climb walkable; the next two
    // remove ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);
    // The || chain stops at the first stage that fails. Erosion has to come before the regions: it
    // pulls the walkable area back by the agent's radius, which lets later searches treat the
    // agent as a point.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf) || !rcBuildDistanceField(&ctx, *b.chf) ||
        !rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset) ||
        !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh)) {
        problem = "Recast could not build the polygons";
        return nullptr;
    }
    // Every stage can succeed and still leave nothing, for instance when erosion eats a narrow
    // strip whole.
    if (b.pmesh->npolys == 0) {
        problem = "the walkable areas are too small for an agent";
        return nullptr;
    }
    // Recast leaves the polygon flags at zero, which the filter rejects. They must be set before
    // dtCreateNavMeshData copies them.
    for (int i = 0; i < b.pmesh->npolys; ++i) b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = b.pmesh->verts;
    p.vertCount = b.pmesh->nverts;
    p.polys = b.pmesh->polys;
    p.polyAreas = b.pmesh->areas;
    p.polyFlags = b.pmesh->flags;
    p.polyCount = b.pmesh->npolys;
    p.nvp = b.pmesh->nvp;
    p.detailMeshes = b.dmesh->meshes;
    p.detailVerts = b.dmesh->verts;
    p.detailVertsCount = b.dmesh->nverts;
    p.detailTris = b.dmesh->tris;
    p.detailTriCount = b.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    // The polygon vertices are stored as cell offsets from the polygon mesh's own minimum corner,
    // so its bounds go with them.
    rcVcopy(p.bmin, b.pmesh->bmin);
    rcVcopy(p.bmax, b.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        problem = "Detour could not make the mesh data";
        return nullptr;
    }
    auto nav = std::make_unique<NavData>();
    nav->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the buffer to the mesh once init succeeds; only on failure is it
    // still ours to free.
    if (!nav->mesh || dtStatusFailed(nav->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        problem = "Detour could not load the mesh";
        return nullptr;
    }
    nav->query = dtAllocNavMeshQuery();
    // 2048 is the number of search nodes. A search that runs out of them ends with a partial path,
    // which Corners accepts.
    if (!nav->query || dtStatusFailed(nav->query->init(nav->mesh, 2048))) {
        problem = "Detour could not make its query";
        return nullptr;
    }
    return nav;
}

}  // namespace

// ---- the navigation system ---------------------------------------------------------------------------

class NavigationSystem final : public EngineSystem {
public:
    // Ties the system to the world current at construction, which is how Current finds it later.
    NavigationSystem() : world_(World::CurrentOrNull()) { Systems().push_back(this); }
    ~NavigationSystem() override { std::erase(Systems(), this); }

    static NavigationSystem* Current() {
        World* w = World::CurrentOrNull();
        // Newest first, so the latest system wins if several belong to the same world.
        for (auto it = Systems().rbegin(); it != Systems().rend(); ++it)
            if ((*it)->world_ == w) return *it;
        return nullptr;
    }

    void AfterRoutines() override {
        const float dt = Time::deltaTime();
        if (agents_.empty()) return;
        // Agents enabled or disabled by others during the loop are seen next frame.
        std::vector<NavMeshAgent*> agents = agents_;
        // A step may lead to another agent being destroyed. The tokens are held apart from the
        // agents, so `alive` can be read before the raw pointer is touched; an agent disabled
        // meanwhile is skipped too.
        std::vector<std::shared_ptr<LifeToken>> lives;
        lives.reserve(agents.size());
        for (NavMeshAgent* a : agents) lives.push_back(a->Life());
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (lives[i]->alive && agents[i]->isActiveAndEnabled()) agents[i]->Step(dt);
    }
    void SceneUnloaded() override { dirty_ = true; }

    void MarkDirty() { dirty_ = true; }
    // Bakes if the mesh is due, so even a plain query can be slow. The result may be null and is
    // good only until the next Rebuild, which frees it.
    NavData* Data() {
        if (dirty_) Rebuild();
        return data_.get();
    }
    std::uint64_t version() const { return version_; }

    bool Rebuild() {
        // Cleared before the work, so a failed bake is not tried again on each use but waits for
        // the next MarkDirty or scene unload.
        dirty_ = false;
        // Raised even when the bake fails: polygon references belong to one mesh, and agents
        // compare this number to know that theirs are stale.
        ++version_;
        data_.reset();
        const NavMeshBuildSettings& s = NavMesh::buildSettings();
        const float cosSlope = std::cos(s.maxSlope * Mathf::Deg2Rad);
        Geometry g;
        // Tells a scene without enabled walkables, which returns quietly, from one whose walkables
        // gave no usable mesh, which gets a warning.
        bool any = false;
        for (GameObject* go : World::Current().objects()) {
            if (!go || !go->IsAlive() || !go->activeInHierarchy()) continue;
            for (const Ref<NavMeshWalkable>& w : go->GetComponents<NavMeshWalkable>()) {
                if (!w->enabled()) continue;
                any = true;
                std::vector<Ref<Collider>> cols =
                    w->includeChildren ? go->GetComponentsInChildren<Collider>() : go->GetComponents<Collider>();
                for (const Ref<Collider>& c : cols)
                    if (c->enabled() && !c->isTrigger()) AddCollider(g, *c, !w->obstacle, cosSlope);
            }
        }
        if (!any) return false;  // a scene without navigation: nothing to say
        std::string problem;
        data_ = Bake(g, s, problem);
        if (!data_) Debug::LogWarning("Navigation: no nav mesh was baked (" + problem + "); agents stay where they are.");
        return data_ != nullptr;
    }

    void Add(NavMeshAgent* a) {
        // Listed once at most, or the agent would be stepped twice a frame.
        if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
    }
    void Remove(NavMeshAgent* a) { std::erase(agents_, a); }

private:
    static std::vector<NavigationSystem*>& Systems() {
        static std::vector<NavigationSystem*> s;
        return s;
    }
    World* world_;
    // Not owned; an agent takes itself out in OnDisable.
    std::vector<NavMeshAgent*> agents_;
    std::unique_ptr<NavData> data_;
    bool dirty_ = true;
    std::uint64_t version_ = 0;
};

namespace {

NavData* CurrentData() {
    NavigationSystem* s = NavigationSystem::Current();
    return s ? s->Data() : nullptr;
}

bool Nearest(NavData& nav, const Vector3& p, const float* extents, dtPolyRef& ref, Vector3& onMesh) {
    float pos[3] = {p.x, p.y, p.z}, out[3];
    // findNearestPoly reports success even when the box holds no polygon and then leaves the
    // reference at zero, so both the status and `ref` are tested.
    ref = 0;
    if (dtStatusFailed(nav.query->findNearestPoly(pos, extents, &nav.filter, &ref, out)) || !ref) return false;
    onMesh = Vector3(out[0], out[1], out[2]);
    return true;
}

// Corners of the walk between two points on the mesh.
bool Corners(NavData& nav, dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, Vector3 end,
             std::vector<Vector3>& corners) {
    corners.clear();
    dtPolyRef path[kMaxPathPolys];
    int npath = 0;
    float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    if (dtStatusFailed(nav.query->findPath(startRef, endRef, s, e, &nav.filter, path, &npath, kMaxPathPolys)) || npath == 0)
        return false;
    // The path also stops short when the search nodes or the 512 polygon slots run out; it is
    // handled in the same way.
    if (path[npath - 1] != endRef) {
        // Only part of the way exists: walk to the reachable point nearest the destination.
        float closest[3];
        if (dtStatusFailed(nav.query->closestPointOnPoly(path[npath - 1], e, closest, nullptr))) return false;
        // Replaces the end point, so the straight path finishes inside the last polygon reached.
        rcVcopy(e, closest);
    }
    float straight[kMaxCorners * 3];
    int ncorners = 0;
    // Pulls the polygon corridor tight into its turning points. With more than 256 of them the
    // list is cut and the walk ends at the last one kept.
    if (dtStatusFailed(nav.query->findStraightPath(s, e, path, npath, straight, nullptr, nullptr, &ncorners, kMaxCorners)))
        return false;
    for (int i = 0; i < ncorners; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return !corners.empty();
}

}  // namespace

// ---- NavMesh -----------------------------------------------------------------------------------------

NavMeshBuildSettings& NavMesh::buildSettings() {
    // One set of settings for all worlds. Changing a value does not mark the mesh dirty; it counts
    // from the next bake.
    static NavMeshBuildSettings s;
    return s;
}

// Bakes at once, whether or not the mesh is due; also false when the current world has no
// navigation system.
bool NavMesh::Rebuild() {
    NavigationSystem* s = NavigationSystem::Current();
    return s && s->Rebuild();
}

void NavMesh::MarkDirty() {
    if (NavigationSystem* s = NavigationSystem::Current()) s->MarkDirty();
}

bool NavMesh::IsBaked() { return CurrentData() != nullptr; }

// ---- NavMeshWalkable ---------------------------------------------------------------------------------

void NavMeshWalkable::OnEnable() { NavMesh::MarkDirty(); }
void NavMeshWalkable::OnDisable() { NavMesh::MarkDirty(); }

void NavMeshWalkable::Describe(ClassBuilder& c) {
    c.Field("obstacle", &NavMeshWalkable::obstacle);
    c.Field("includeChildren", &NavMeshWalkable::includeChildren);
}

// ---- NavMeshAgent ------------------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
    // Forces a new lookup at the next use, as the object may have been moved while disabled.
    placed_ = false;
    if (NavigationSystem* s = NavigationSystem::Current()) s->Add(this);
}

// The path flag and destination are kept, so an agent enabled again plans a new way to the same
// place when it is next put on the mesh.
void NavMeshAgent::OnDisable() {
    if (NavigationSystem* s = NavigationSystem::Current()) s->Remove(this);
    placed_ = false;
    velocity_ = Vector3(0);
    currentSpeed_ = 0;
}

// Brings poly_ and position_ up to date with the object and the current bake; the other methods
// rely on them only after this returned true. Without a mesh the path is kept for a later bake,
// but an agent too far from an existing mesh loses it.
bool NavMeshAgent::PlaceOnMesh() {
    NavigationSystem* sys = NavigationSystem::Current();
    NavData* nav = sys ? sys->Data() : nullptr;
    if (!nav) {
        placed_ = false;
        return false;
    }
    // Compared exactly with lastWritten_, so any outside move counts, however small. With
    // updatePosition off the object's position is not compared, and the agent's own position runs
    // on independently.
    const Vector3 here = transform()->position();
    // Placed, the mesh the same, and nobody moved the object: nothing to do.
    if (placed_ && meshVersion_ == sys->version() && (!updatePosition || here == lastWritten_)) return true;
    dtPolyRef ref;
    Vector3 onMesh;
    // The offset is taken off first: with baseOffset 1, an object at height 1 is looked up at
    // height 0.
    placed_ = Nearest(*nav, here - Vector3(0, baseOffset, 0), kAgentExtents, ref, onMesh);
    if (!placed_) {
        ResetPath();
        return false;
    }
    poly_ = ref;
    position_ = onMesh;
    // Records the position as seen although the agent did not write it; otherwise each call before
    // the next write would search again.
    lastWritten_ = here;
    meshVersion_ = sys->version();
    // Moved from outside (or a new mesh): the walk to the destination starts again from here.
    if (hasPath_) {
        dtPolyRef endRef;
        Vector3 end;
        std::vector<Vector3> corners;
        if (Nearest(*nav, destination_, kDestinationExtents, endRef, end) &&
            Corners(*nav, static_cast<dtPolyRef>(poly_), position_, endRef, end, corners))
            UsePath(std::move(corners));
        else
            ResetPath();
    }
    return true;
}

// Expects corners planned from the current position_. The usual list {here, A, B} starts at index
// 1; a single corner stays at index 0, which leaves no distance to go and so counts as arrived.
void NavMeshAgent::UsePath(std::vector<Vector3> corners) {
    corners_ = std::move(corners);
    // The first corner is where the agent stands.
    cornerIndex_ = corners_.size() > 1 && Vec3::Distance(corners_.front(), position_) < 1e-4f ? 1 : 0;
    hasPath_ = true;
}

// More than a query: it may bake the mesh, move the agent's place on it and replan or drop the
// path.
bool NavMeshAgent::isOnNavMesh() { return PlaceOnMesh(); }

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!PlaceOnMesh()) return false;
    // PlaceOnMesh has just succeeded, so the data exists and is not due for a bake.
    NavData& nav = *CurrentData();
    dtPolyRef endRef;
    Vector3 end;
    if (!Nearest(nav, target, kDestinationExtents, endRef, end)) return false;
    // Asked every frame for a target that has not moved: keep the path being walked.
    if (hasPath_ && end == destination_) return true;
    // Planned into a local list, so a failure leaves the path being walked untouched.
    std::vector<Vector3> corners;
    if (!Corners(nav, static_cast<dtPolyRef>(poly_), position_, endRef, end, corners)) return false;
    // Stores the point on the mesh rather than the raw target, which is what makes the comparison
    // above work on repeated calls. If only part of the way exists, this is still the point asked
    // for, not where the walk ends.
    destination_ = end;
    UsePath(std::move(corners));
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    corners_.clear();
    cornerIndex_ = 0;
}

// The path stays, so releasing the stop carries on along it, speeding up from zero.
void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) {
        velocity_ = Vector3(0);
        currentSpeed_ = 0;
    }
}

// Sums the legs still ahead, not the straight line: 3 along x and then 4 along z gives 7, not 5.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    float d = 0;
    Vector3 from = position_;
    for (std::size_t i = cornerIndex_; i < corners_.size(); ++i) {
        d += Vec3::Distance(from, corners_[i]);
        from = corners_[i];
    }
    return d;
}

// The order matters: place the agent, measure what is left, choose the speed, move, then write the
// transform that the next PlaceOnMesh compares.
void NavMeshAgent::Step(float dt) {
    if (!(dt > 0)) return;  // game time stands still
    if (!PlaceOnMesh()) return;
    if (!hasPath_ || isStopped_) {
        velocity_ = Vector3(0);
        currentSpeed_ = 0;
        return;
    }
    const float remaining = remainingDistance();
    if (remaining <= std::max(stoppingDistance, 1e-4f)) {
        // Arrived (a destination at its own place stops the agent at once).
        hasPath_ = false;
        velocity_ = Vector3(0);
        currentSpeed_ = 0;
        return;
    }
    float want = std::max(speed, 0.0f);
    // The highest speed from which the agent can still stop in the distance left, v = sqrt(2ad).
    // At acceleration 8 with 0.25 to go that is sqrt(4) = 2; with 1 to go it is 4, so the default
    // speed of 3.5 is the limit.
    if (autoBraking) want = std::min(want, std::sqrt(2 * std::max(acceleration, 0.01f) * std::max(0.0f, remaining - stoppingDistance)));
    currentSpeed_ = Mathf::MoveTowards(currentSpeed_, want, std::max(acceleration, 0.0f) * dt);
    // Keeps the step from passing the stopping point, also when autoBraking is off and the speed
    // has not dropped.
    float travel = std::min(currentSpeed_ * dt, remaining - stoppingDistance);

    NavData& nav = *CurrentData();
    Vector3 heading(0);
    // One step may turn several corners: with 0.5 to travel and a corner 0.2 away, the remaining
    // 0.3 goes into the next leg.
    while (travel > 0 && cornerIndex_ < corners_.size()) {
        const Vector3 corner = corners_[cornerIndex_];
        const float d = Vec3::Distance(position_, corner);
        Vector3 target = corner;
        if (d > travel) target = position_ + (corner - position_) * (travel / d);
        // A corner at practically zero distance gives no direction, so the heading of the previous
        // leg is kept.
        if (d > 1e-6f) heading = (corner - position_) / d;
        // Along the mesh surface, so the agent never leaves it.
        float s[3] = {position_.x, position_.y, position_.z}, e[3] = {target.x, target.y, target.z}, out[3];
        dtPolyRef visited[16];
        int nvisited = 0;
        if (dtStatusSucceed(nav.query->moveAlongSurface(static_cast<dtPolyRef>(poly_), s, e, &nav.filter, out, visited,
                                                        &nvisited, 16)) && nvisited > 0) {
            // The last polygon visited is the one that holds the new point; poly_ must follow
            // position_, since the next move starts from both.
            poly_ = visited[nvisited - 1];
            float h = out[1];
            // moveAlongSurface does not fit the height to the detailed surface, so it is looked up
            // separately; if that fails, the height it returned stays.
            if (dtStatusSucceed(nav.query->getPolyHeight(static_cast<dtPolyRef>(poly_), out, &h))) out[1] = h;
            position_ = Vector3(out[0], out[1], out[2]);
        } else {
            position_ = target;
        }
        if (d <= travel) {
            travel -= d;
            ++cornerIndex_;
        } else {
            travel = 0;
        }
    }
    // Direction of the last leg at the current speed, not the displacement actually made.
    velocity_ = heading * currentSpeed_;
    if (cornerIndex_ >= corners_.size() && remainingDistance() <= std::max(stoppingDistance, 1e-4f)) {
        hasPath_ = false;
        velocity_ = Vector3(0);
        currentSpeed_ = 0;
    }
    Transform* t = transform();
    if (updatePosition) {
        t->SetPosition(position_ + Vector3(0, baseOffset, 0));
        // Read back instead of reusing the value passed in, so rounding inside the transform is
        // not mistaken for a move from outside.
        lastWritten_ = t->position();
    }
    // Height is dropped so the agent stays upright on slopes; a heading with no horizontal part
    // leaves the rotation alone.
    Vector3 flat(heading.x, 0, heading.z);
    if (updateRotation && Vec3::SqrMagnitude(flat) > 1e-8f) {
        Quaternion wantRotation = Quat::LookRotation(flat, Vec3::Up);
        t->SetRotation(Quat::RotateTowards(t->rotation(), wantRotation, std::max(angularSpeed, 0.0f) * dt));
    }
}

void NavMeshAgent::Describe(ClassBuilder& c) {
    c.Field("speed", &NavMeshAgent::speed);
    c.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    c.Field("acceleration", &NavMeshAgent::acceleration);
    c.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    c.Field("autoBraking", &NavMeshAgent::autoBraking);
    c.Field("updatePosition", &NavMeshAgent::updatePosition);
    c.Field("updateRotation", &NavMeshAgent::updateRotation);
    c.Field("baseOffset", &NavMeshAgent::baseOffset);
    c.Field("radius", &NavMeshAgent::radius);
    c.Field("height", &NavMeshAgent::height);
    // Goes through the setter, so that setting it also clears the velocity.
    c.Property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::SetIsStopped);
}

// Call it while the world it should serve is current.
std::unique_ptr<EngineSystem> MakeNavigationSystem() { return std::make_unique<NavigationSystem>(); }

}  // namespace platform
