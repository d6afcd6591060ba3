/*
 * Keeps the burning surfaces of a map: it cuts the collision meshes of static models into flat,
 * connected patches at map start, gives each patch a fire container, then updates their nodes
 * frame by frame. Mesh groups become world-space triangles, then planes, then touching pieces, and
 * each stage hands the next its result through scratch arrays held as members, so building is
 * strictly one patch at a time. Templates and the world must be set before the map starts, since
 * they decide which groups get a container. Nodes sit in distance bands, near ones visited more
 * often, and fire volumes reach the containers through a shared box test.
 */
#include "gcKernel/fire/gcFireContSurfaceMgr.h"

#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFireVolume.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cClock.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomLink.h"
#include "eRuntime/world/eWorld.h"

#include <algorithm>
#include <cmath>

namespace {

// Each row gives distance, period in seconds, capacity and the most per frame. Rows run from near
// to far, and the period grows with distance.
constexpr gcFireContMgr::sBandSpec kSurfaceEmitBands[] = {
    {10.0f, 0.5f, 1200, 20},
    {20.0f, 2.0f, 2000, 20},
    {30.0f, 10.0f, 3000, 10},
    {gcFireContMgr::kEveryDistance, 20.0f, 8000, 5},
};

// The order matters: InsertNodeBand takes the first band that fits, so a wider band placed earlier
// would swallow the near nodes. The last row reaches every distance, so distance alone never
// leaves a node without a band.
constexpr gcFireContMgr::sBandSpec kNodeBands[] = {
    {10.0f, 1.0f, 1200, 30},
    {20.0f, 2.0f, 2000, 20},
    {gcFireContMgr::kEveryDistance, 5.0f, 8000, 10},
};

constexpr unsigned int kSurfaceGeomFlag = 2; // a static model whose surfaces may burn

// An edge shorter than 0.3 or no area at all.
bool IsDegenerate(const mTriangle& triangle)
{
    for (int i = 0; i < 3; ++i) {
        if (triangle.v[i].DistanceSquared(triangle.v[(i + 1) % 3]) < gcFireContSurfaceMgr::kDegenerateEdgeSq) {
            return true;
        }
    }
    return false;
}

// The direction follows the winding: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Corners on
// one line have a zero cross product, which the caller has to check for.
mVec3 UnitNormal(const mTriangle& triangle)
{
    mVec3 edge1;
    mVec3 edge2;
    edge1.Sub(triangle.v[1], triangle.v[0]);
    edge2.Sub(triangle.v[2], triangle.v[0]);
    mVec3 normal;
    normal.Cross(edge1, edge2);
    normal.Normalize();
    return normal;
}

// Takes the plane through origin with a unit normal, so the dot product is a true distance. Its
// sign is dropped, so a triangle facing the other way still counts as in the plane.
bool InPlane(const mTriangle& triangle, const mVec3& normal, const mVec3& origin)
{
    for (const mVec3& corner : triangle.v) {
        mVec3 offset;
        offset.Sub(corner, origin);
        if (std::fabs(normal.Dot(offset)) > gcFireContSurfaceMgr::kCoplanarTolerance) {
            return false;
        }
    }
    return true;
}

// One pair of close corners is enough; a whole shared edge is not needed. A corner resting in the
// middle of the other triangle's edge does not count as touching.
bool SharesCorner(const mTriangle& a, const mTriangle& b)
{
    for (const mVec3& corner : a.v) {
        for (const mVec3& other : b.v) {
            if (corner.DistanceSquared(other) < gcFireContSurfaceMgr::kCornerTouchSq) {
                return true;
            }
        }
    }
    return false;
}

// The type must match exactly, so a class derived from eStaticModel is turned down even when it
// carries the flag.
bool IsSurfaceModel(const eGeom* geom)
{
    return (geom->GetGeomFlags() & kSurfaceGeomFlag) != 0 && geom->GetType() == eStaticModel::Type();
}

} // namespace

gcFireContSurfaceMgr::gcFireContSurfaceMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, false, pool, finder, gcFireCont::kSurface)
{
    CreateEmitLists(kSurfaceEmitBands);
    for (const sBandSpec& band : kNodeBands) {
        CreateNodeList(band.distance, band.periodSeconds, band.capacity, band.maxPerFrame);
    }
}

// Inside a destructor the call resolves to this class's OnMapEnded, so containers still alive are
// deleted while the node bands they may use still exist.
gcFireContSurfaceMgr::~gcFireContSurfaceMgr() { OnMapEnded(); }

// The order of calls becomes the search order in InsertNodeBand. The count grows only when Create
// succeeds, so the bands in use stay contiguous and a failed slot is tried again by the next call.
void gcFireContSurfaceMgr::CreateNodeList(float distance, float periodSeconds, int capacity, int maxPerFrame)
{
    if (m_nNodeBandCount >= kMaxBands) {
        cLogWarn_("gcFireContSurfaceMgr: node band refused: all [%i] are in use.", kMaxBands);
        return;
    }
    if (m_nodeBands[m_nNodeBandCount].Create(distance, periodSeconds, capacity, maxPerFrame, GetPool())) {
        ++m_nNodeBandCount;
    }
}

// ---- Templates ----

void gcFireContSurfaceMgr::RegisterSurfaces(const cArray<cHandleT<gcFireContSurfaceTemplate>>& templates)
{
    const int count = std::min(templates.GetSize(), kMaxSurfaceTemplates);
    if (count < templates.GetSize()) {
        cLogWarn_("gcFireContSurfaceMgr: [%i] surface templates registered, [%i] beyond the table's [%i] refused.",
                  count, templates.GetSize() - count, kMaxSurfaceTemplates);
    }
    for (int i = 0; i < count; ++i) {
        m_surfaceTemplates[i] = templates[i];
    }
    m_nSurfaceTemplateCount = count;
}

// The first match wins when two templates name the same surface. Null means the surface does not
// burn, and CreateFireContsForModel then skips the group.
gcFireContSurfaceTemplate* gcFireContSurfaceMgr::GetTemplate(const cHandleT<eSurface>& surface) const
{
    for (int i = 0; i < m_nSurfaceTemplateCount; ++i) {
        gcFireContSurfaceTemplate* const surfaceTemplate = m_surfaceTemplates[i].Get();
        if (surfaceTemplate != nullptr && surfaceTemplate->GetSurfaceType() == surface) {
            return surfaceTemplate;
        }
    }
    return nullptr;
}

// ---- Nodes and their bands ----

void gcFireContSurfaceMgr::AddNode(gcFireNode* node)
{
    gcFireContMgr::AddNode(node);
    InsertNodeBand(static_cast<gcFireNodeSurface*>(node));
}

void gcFireContSurfaceMgr::RemoveNode(gcFireNode* node)
{
    gcFireContMgr::RemoveNode(node);
    EraseNodeBand(static_cast<gcFireNodeSurface*>(node));
}

void gcFireContSurfaceMgr::InsertNodeBand(gcFireNodeSurface* node)
{
    // A full band passes the node on to the next one that reaches it. With room everywhere, a node
    // 15 away misses the band of 10 and lands in the band of 20, due 2 seconds from now.
    const float distSq = GetViewPos().DistanceSquared(node->GetPos());
    for (int i = 0; i < m_nNodeBandCount; ++i) {
        gcFireBand<gcFireNodeSurface>& band = m_nodeBands[i];
        if (band.Reaches(distSq) && band.HasRoom()) {
            node->m_nodeBandIter = band.Append(node);
            node->m_nNodeBand = i;
            node->m_tNextNodeUpdateTime = GetNow() + band.GetPeriod();
            return;
        }
    }
}

void gcFireContSurfaceMgr::EraseNodeBand(gcFireNodeSurface* node)
{
    // A null iterator marks a node that is in no band, and m_nNodeBand means something only while
    // it is set. Clearing it makes a second erase harmless.
    if (node->m_nodeBandIter != nullptr) {
        m_nodeBands[node->m_nNodeBand].Erase(node->m_nodeBandIter);
        node->m_nodeBandIter = nullptr;
    }
}

// Each band is worked from its head, in due order: a visited node goes back at the end of a
// band due one period later, and nodes freed on the way have left their bands already.
void gcFireContSurfaceMgr::UpdateNodes(float seconds, float scaledSeconds)
{
    // Also keeps the division below from meeting a zero frame time.
    if (seconds <= 0.0f || scaledSeconds <= 0.0f) {
        return;
    }
    for (int i = 0; i < m_nNodeBandCount; ++i) {
        gcFireBand<gcFireNodeSurface>& band = m_nodeBands[i];
        // The step is one period in scaled time, not the time since the last visit. With a period
        // of 2 seconds, a frame of 0.02 and a scaled frame of 0.01, a node advances by 1 second.
        const float step = band.GetPeriod().GetSeconds() * scaledSeconds / seconds;
        const int visits = band.GetVisitsPerFrame(scaledSeconds);
        for (int visit = 0; visit < visits && band.GetHead() != nullptr; ++visit) {
            gcFireNodeSurface* const node = band.GetHead()->GetValue();
            // Appended nodes share the band's period, so those behind the head are due no earlier
            // and the band is finished for this frame. Due nodes beyond the visit limit wait at
            // the head for the next one.
            if (node->m_tNextNodeUpdateTime > GetNow()) {
                break;
            }
            // The node leaves its band before the update because the update may free it, and the
            // list must not be left holding it.
            EraseNodeBand(node);
            gcFireContSurface* const container = node->m_pContainer;
            container->UpdateNode(node, step);
            // Only a node still owned by the same container goes back. The band is chosen afresh
            // from the current view position, so this is also how nodes move between bands as the
            // view moves.
            if (node->m_pContainer == container) {
                InsertNodeBand(node);
            }
        }
    }
}

// ---- The frame and the volumes ----

void gcFireContSurfaceMgr::Update(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum)
{
    const uint64_t start = cGetTimeTicks();
    gcFireContMgr::Update(seconds, scaledSeconds, camera, frustum);
    const uint64_t nodesStart = cGetTimeTicks();
    UpdateNodes(seconds, scaledSeconds);
    m_fNodeTime = static_cast<float>(cTicksToSeconds(cGetTimeTicks() - nodesStart));
    // Set last, so the total covers both the base update and the node pass.
    SetTotalTime(static_cast<float>(cTicksToSeconds(cGetTimeTicks() - start)));
}

template <class Visit>
void gcFireContSurfaceMgr::ForEachInVolume(const gcFireVolume* volume, Visit&& visit) const
{
    // A coarse test on the whole box; the finer choice within a surface is left to the visited
    // container. The type check is what makes the cast valid.
    for (int i = 0; i < GetContainerCount(); ++i) {
        gcFireCont* const container = GetContainer(i);
        if (container->IsA(gcFireContSurface::Type()) &&
            CubeMeets(container->GetAABBox(), volume->GetPos(), volume->GetRadius())) {
            visit(static_cast<gcFireContSurface*>(container));
        }
    }
}

void gcFireContSurfaceMgr::Ignite(const gcFireVolume* volume, int maxLevel, int /*b*/, int /*c*/, int /*d*/)
{
    // Callers count levels from one and the surfaces from zero: 3 is passed on as 2, 1 as 0, and 0
    // or less lights nothing.
    if (maxLevel > 0) {
        ForEachInVolume(volume, [&](gcFireContSurface* surface) { surface->IgniteInVolume(volume, maxLevel - 1); });
    }
}

void gcFireContSurfaceMgr::Extinguish(const gcFireVolume* volume)
{
    ForEachInVolume(volume, [&](gcFireContSurface* surface) { surface->ExtinguishInVolume(volume); });
}

void gcFireContSurfaceMgr::EnableSurfaces(const gcFireVolume* volume, bool enable)
{
    ForEachInVolume(volume, [&](gcFireContSurface* surface) { surface->Enable(volume, enable); });
}

void gcFireContSurfaceMgr::LogStats() const
{
    gcFireContMgr::LogStats();
    for (int i = 0; i < m_nNodeBandCount; ++i) {
        const gcFireBand<gcFireNodeSurface>& band = m_nodeBands[i];
        cLogInfo_("Node update dist: %f, Count: %d/%d", band.GetDistance(), band.GetPeak(), band.GetCapacity());
    }
}

// ---- Map start and end ----

void gcFireContSurfaceMgr::SetWorld(const eWorld* world) { m_pWorld = world; }

void gcFireContSurfaceMgr::OnMapStarted()
{
    if (m_pWorld != nullptr) {
        CreateFireContsForWorld(*m_pWorld);
    }
}

void gcFireContSurfaceMgr::OnMapEnded()
{
    gcFireContMgr::OnMapEnded();
    // Runs from the last index down, so the indices still to come stay valid if a deleted
    // container drops out of the list.
    for (int i = GetContainerCount() - 1; i >= 0; --i) {
        delete GetContainer(i);
    }
}

void gcFireContSurfaceMgr::CreateFireContsForWorld(const eWorld& world)
{
    const eRoom* const firstRoom = world.GetFirstRoom();
    // The lists may be circular or end in null, so each walk stops at either; testing for null
    // alone would loop forever on a circular one.
    for (const eRoom* room = firstRoom; room != nullptr;
         room = room->GetNextRoom() == firstRoom ? nullptr : room->GetNextRoom()) {
        eRoom* const placed = const_cast<eRoom*>(room);
        const eRoomGeomLink* const firstLink = room->GetGeomList();
        for (const eRoomGeomLink* link = firstLink; link != nullptr;
             link = link->m_pRoomNext == firstLink ? nullptr : link->m_pRoomNext) {
            if (link->m_pItem != nullptr && IsSurfaceModel(link->m_pItem)) {
                CreateFireContsForModel(static_cast<eStaticModel*>(link->m_pItem), placed);
            }
        }
        // The room's own model needs no surface flag, unlike the linked items and the world's
        // geoms, and derived types are accepted here.
        eGeom* const own = room->GetStaticModel();
        if (own != nullptr && own->IsA(eStaticModel::Type())) {
            CreateFireContsForModel(static_cast<eStaticModel*>(own), placed);
        }
    }
    eGeom* const firstGeom = world.GetFirstGeom();
    for (eGeom* geom = firstGeom; geom != nullptr; geom = geom->GetNext() == firstGeom ? nullptr : geom->GetNext()) {
        if (IsSurfaceModel(geom)) {
            // These geoms are reached through the world rather than a room, so their containers
            // get a null room.
            CreateFireContsForModel(static_cast<eStaticModel*>(geom), nullptr);
        }
    }
}

void gcFireContSurfaceMgr::CreateFireContsForModel(eStaticModel* model, eRoom* room)
{
    const eStaticModelTemplate* const modelTemplate = model->GetStaticModelTemplate();
    const eStaticMesh* const mesh = modelTemplate != nullptr ? modelTemplate->GetMesh().Get() : nullptr;
    cBase* const shapeBase = mesh != nullptr ? mesh->GetCollisionShape() : nullptr;
    if (shapeBase == nullptr || !shapeBase->IsA(eMeshShape::Type())) {
        return;
    }
    const eMeshShape& shape = *static_cast<const eMeshShape*>(shapeBase);
    const cArray<mVec3>& vertices = shape.GetVertices();
    const cArray<eMeshTri>& triangles = shape.GetTriangles();
    const mOCS& frame = model->GetLocalToWorld();
    const cArray<eMeshLeaf>& groups = shape.GetLeaves();
    // Each group has one surface and is cut up on its own, so a patch never spans two groups even
    // where they are flush.
    for (int g = 0; g < groups.GetSize(); ++g) {
        const eMeshLeaf& group = groups[g];
        const gcFireContSurfaceTemplate* const surfaceTemplate = GetTemplate(model->GetSurface(group.surface));
        if (surfaceTemplate == nullptr) {
            continue;
        }
        // Sized for the largest count a leaf can give; the loop below relies on GetTriCount
        // staying within kCountMask.
        mTriangle world[eMeshLeaf::kCountMask];
        int count = 0;
        for (int t = group.firstTri; t < group.firstTri + group.GetTriCount() && t < triangles.GetSize(); ++t) {
            const eMeshTri& record = triangles[t];
            bool valid = true;
            for (int corner = 0; corner < 3; ++corner) {
                // Once one index is out of range, the remaining corners are not read either.
                valid = valid && record.vertices[corner] < vertices.GetSize();
                if (valid) {
                    world[count].v[corner].Xform(vertices[record.vertices[corner]], frame);
                }
            }
            // A bad triangle does not advance the count, so the next one overwrites its slot. If
            // the second of three is bad, the third lands in slot 1 and the count is 2.
            count += valid ? 1 : 0;
        }
        CreateFireCont(world, count, surfaceTemplate, room);
    }
}

void gcFireContSurfaceMgr::CreateFireCont(const mTriangle* triangles, int count,
                                          const gcFireContSurfaceTemplate* surfaceTemplate, eRoom* room)
{
    if (count > kMaxPatchTriangles) {
        cLogWarn_("gcFireContSurfaceMgr: a group of [%i] triangles; the first [%i] are taken.", count,
                  kMaxPatchTriangles);
        count = kMaxPatchTriangles;
    }
    if (count < 1) {
        return;
    }
    std::fill(m_planeTaken, m_planeTaken + count, false);
    for (int i = 0; i < count; ++i) {
        const mTriangle& seed = triangles[i];
        if (m_planeTaken[i] || IsDegenerate(seed)) {
            continue;
        }
        const mVec3 normal = UnitNormal(seed);
        // Catches what the edge test lets through: corners at 0, 1 and 2 along a line have long
        // edges but no area, and so no plane to gather others by.
        if (normal.LengthSquared() == 0.0f) {
            continue;
        }
        m_planeTaken[i] = true;
        m_planeTriangles[0] = seed;
        int planeCount = 1;
        // Earlier triangles are already settled, so the search starts after the seed. Distances
        // are measured from the seed's plane, not the last triangle added, so a gently curved
        // surface cannot drift into one patch.
        for (int j = i + 1; j < count; ++j) {
            if (m_planeTaken[j]) {
                continue;
            }
            if (IsDegenerate(triangles[j])) {
                m_planeTaken[j] = true;
            } else if (InPlane(triangles[j], normal, seed.v[0])) {
                m_planeTriangles[planeCount++] = triangles[j];
                m_planeTaken[j] = true;
            }
        }
        // Must finish before the next seed, which overwrites m_planeTriangles.
        CreatePieces(planeCount, surfaceTemplate, room);
    }
}

// One forward pass: a triangle joins the piece when it touches a triangle already in it.
void gcFireContSurfaceMgr::CreatePieces(int planeCount, const gcFireContSurfaceTemplate* surfaceTemplate,
                                        eRoom* room)
{
    std::fill(m_pieceTaken, m_pieceTaken + planeCount, false);
    for (int k = 0; k < planeCount; ++k) {
        if (m_pieceTaken[k]) {
            continue;
        }
        m_pieceTaken[k] = true;
        m_pieceTriangles[0] = m_planeTriangles[k];
        int pieceCount = 1;
        // Because pieceCount grows during the pass, a triangle can join through one added just
        // before it. The order still counts: if A and B both touch only C and come as A, B, C,
        // then A takes C and B becomes a piece of its own.
        for (int m = k + 1; m < planeCount; ++m) {
            if (m_pieceTaken[m]) {
                continue;
            }
            for (int p = 0; p < pieceCount; ++p) {
                if (SharesCorner(m_planeTriangles[m], m_pieceTriangles[p])) {
                    m_pieceTriangles[pieceCount++] = m_planeTriangles[m];
                    m_pieceTaken[m] = true;
                    // Stops at the first touch, so a triangle with several neighbours in the piece
                    // is added once.
                    break;
                }
            }
        }
        CreateContainer(pieceCount, surfaceTemplate, room);
    }
}

void gcFireContSurfaceMgr::CreateContainer(int count, const gcFireContSurfaceTemplate* surfaceTemplate, eRoom* room)
{
    // Checked before anything is created, so a refused patch takes nothing from the pool.
    if (GetContainerCount() >= GetContainerCapacity()) {
        cLogWarn_("gcFireContSurfaceMgr: a patch of [%i] triangles refused: all [%i] surfaces are made.", count,
                  GetContainerCapacity());
        return;
    }
    gcFireCont* made = nullptr;
    gcFireContTemplate::CreateAndResetInstance(GetPool(), nullptr, surfaceTemplate, &made);
    if (made == nullptr) {
        return;
    }
    if (!made->IsA(gcFireContSurface::Type())) {
        delete made;
        return;
    }
    gcFireContSurface* const surface = static_cast<gcFireContSurface*>(made);
    // The next piece overwrites m_pieceTriangles, so its contents stand for this patch only during
    // this call.
    surface->SetTriangles(m_pieceTriangles, count);
    surface->SetRoom(room);
}
