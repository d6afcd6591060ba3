/*
 * Runs fire on a flat patch of triangles as a set of nodes taken from one fixed pool that all
 * patches share. Heat goes to the nodes around the nearest point of the patch or spawns a new one
 * there; a node that reaches the ignition temperature burns, grows through flame levels and then
 * spawns neighbours in three directions. Water, cooling and volumes take nodes away again, and the
 * manager is told of each change. CreateNodePool has to succeed before a node can spawn, and
 * SetTriangles gives a patch its plane, frame, node index and registration. Several methods work
 * in static arrays, so patches must not be updated from two threads at once.
 */
#include "gcKernel/fire/gcFireContSurface.h"

#include "gcKernel/fire/gcFireContSurfaceMgr.h"
#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/editor/eTriangleHelper.h"
#include "mAlgebra/mTriangle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

template class cReflected<gcFireContSurface, gcFireCont>;

using gcFireNodeSurface = gcFireContSurface::gcFireNodeSurface;

namespace {

constexpr int kPoolSize = gcFireContSurface::kNodePoolSize;
constexpr float kThird = 0.33333334f;
constexpr float kBehindHeat = -0.00001f; // metres: a heat source this far behind the patch still reaches it
constexpr float kBehindPlane = -0.001f; // metres
// This and the next two limits are cosines between two patch normals: -0.99 is about 172 degrees,
// 0.99 about 8 and 0.95 about 18.
constexpr float kFacingApart = -0.99f;
constexpr float kSameFacing = 0.99f;
constexpr float kNearlyCoplanar = 0.95f;
// One centimetre, squared, because it is compared with squared distances.
constexpr float kCornerTouchSq = 0.0001f; // square metres
// Compared with the s and t weights, so it is a fraction of an edge's length and not a distance.
constexpr float kBorderParam = 0.0001f;
constexpr unsigned int kFlameNodeColour = 0xFFFF0000u;
constexpr unsigned int kHeatNodeColour = 0xFF7F0000u;
constexpr unsigned int kSpreadColour = 0xFF0000FFu;
constexpr float kRandomScale = 2.328306e-10f;

// Rows of three directions 120 degrees apart, as (cos, sin) in the patch frame.
const mVec3 kDirections[gcFireContSurface::kDirectionRows][3] = {
    {{0.707f, 0.707f, 0.0f}, {-0.966f, 0.259f, 0.0f}, {0.259f, -0.966f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {-0.866f, -0.5f, 0.0f}, {0.866f, -0.5f, 0.0f}},
    {{0.5f, 0.866f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.5f, -0.866f, 0.0f}},
    {{1.0f, 0.0f, 0.0f}, {-0.5f, 0.866f, 0.0f}, {-0.5f, -0.866f, 0.0f}},
    {{0.866f, 0.5f, 0.0f}, {-0.866f, 0.5f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {{0.259f, 0.966f, 0.0f}, {-0.966f, -0.259f, 0.0f}, {0.707f, -0.707f, 0.0f}},
    {{0.966f, 0.259f, 0.0f}, {-0.707f, 0.707f, 0.0f}, {-0.259f, -0.966f, 0.0f}},
    {{-0.259f, 0.966f, 0.0f}, {-0.707f, -0.707f, 0.0f}, {0.966f, -0.259f, 0.0f}},
};

// The nodes every surface container takes from, the free list (last freed first) and the
// list elements of the containers' node lists.
struct sNodePool {
    gcFireNodeSurface nodes[kPoolSize];
    gcFireContSurface::NodeList::cNodePool freeElements;
    gcFireContSurface::NodeList::cNodePool listElements;
    gcFireContSurface::NodeList freeList;
};

// Never destroyed: surface containers the fire manager still holds at exit give their nodes
// back after every function-local static is gone.
sNodePool& NodePool()
{
    static sNodePool& s_pool = *new sNodePool;
    return s_pool;
}

// A live node as it was when a walk started: a node freed and spawned again since is
// another node.
struct sNodeRef {
    gcFireNodeSurface* node;
    uint32_t spawn;
};

// If low exceeds high the result is low, so clamping a temperature to a negative maximum still
// gives 0. std::clamp would be undefined there.
float Clamp(float value, float low, float high) { return std::max(low, std::min(value, high)); }

// Squared distance from point to the box of the triangle's corners.
float BoxDistanceSq(const mVec3& point, const gcFireContSurface::STriangle& triangle)
{
    // The triangle lies within its box, so this can never exceed the squared distance to the
    // triangle itself, which is what lets ApplyHeat skip triangles by it. A point 2 beyond the box
    // on x and 1 beyond on z gives 4 + 1 = 5.
    float distSq = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = std::min({triangle.corner0[axis], triangle.corner1[axis], triangle.corner2[axis]});
        const float high = std::max({triangle.corner0[axis], triangle.corner1[axis], triangle.corner2[axis]});
        const float outside = point[axis] < low ? low - point[axis] : (point[axis] > high ? point[axis] - high : 0.0f);
        distSq += outside * outside;
    }
    return distSq;
}

mVec3 Centroid(const mVec3& c0, const mVec3& c1, const mVec3& c2)
{
    mVec3 sum;
    sum.Add(c0, c1);
    sum.Add(c2);
    sum.Scale(kThird);
    return sum;
}

// point moved by distance towards target; unchanged when the two coincide.
mVec3 Towards(const mVec3& point, const mVec3& target, float distance)
{
    // The move is not limited to the gap between the two points, so a distance longer than that
    // gap ends beyond the target.
    mVec3 direction;
    direction.Sub(target, point);
    direction.Normalize();
    mVec3 moved = point;
    moved.AddScaled(direction, distance);
    return moved;
}

} // namespace

// What one node of a depth-first spread still has to try.
struct gcFireContSurface::sSpreadFrame {
    gcFireNodeSurface* node;
    int nextDirection;
    bool newRow; // chosen when the node entered the spread
    int level; // of its new neighbours
    float distance; // metres from the node to a neighbour's centre
};

// ---- Nodes ----

void gcFireNodeSurface::Create(float maxTemp)
{
    // m_nSpawn is not among the fields cleared here. SpawnNode counts it up on each use of the
    // node, and sNodeRef relies on that count to tell one life of a node from the next.
    gcFireNode::Create(maxTemp);
    m_fSpreadCountdown = 0.0f;
    m_nDirectionRow = -1;
    m_pParent = nullptr;
    std::fill(std::begin(m_pNeighbours), std::end(m_pNeighbours), nullptr);
    m_nSpawnedCount = 0;
    m_nDirectionCount = 0;
    m_nNodeBand = 0;
    m_pContainer = nullptr;
    m_nLevel = 0;
    m_fSpreadRadius = 0.0f;
    m_pSurfaceFlameTemplate = nullptr;
    m_fCountedHeat = 0.0f;
}

void gcFireNodeSurface::SetFlameTemplate(const gcFlameSurfaceTemplate* flameTemplate)
{
    gcFireNode::SetFlameTemplate(flameTemplate);
    m_pSurfaceFlameTemplate = flameTemplate;
    // A radius of 0 means the node covers no point, so GetNodeNear cannot return a node without a
    // flame template.
    m_fSpreadRadius = flameTemplate != nullptr ? flameTemplate->GetSpreadRadius() : 0.0f;
}

bool gcFireContSurface::CreateNodePool(cMemPool* pool)
{
    sNodePool& nodes = NodePool();
    // On the first call the free list is empty too, so its count alone would look like a pool with
    // all its nodes in use; the capacity check tells the two cases apart.
    if (nodes.freeElements.GetCapacity() > 0 && nodes.freeList.GetCount() != kPoolSize) {
        cLogError_("gcFireContSurface: the node pool is not rebuilt while [%i] nodes are in use.",
                   kPoolSize - nodes.freeList.GetCount());
        return false;
    }
    // The list's elements live in freeElements, so the list is emptied before that pool is created
    // anew.
    nodes.freeList.RemoveAll();
    if (!nodes.freeElements.Create(kPoolSize, pool) || !nodes.listElements.Create(kPoolSize, pool)) {
        cLogError_("gcFireContSurface: no room for the node pool's [%i] list elements.", kPoolSize);
        // Releasing both, even if just one failed, leaves no half-built pool behind. The free list
        // is empty at this point, so SpawnNode returns null until a later call succeeds.
        nodes.freeElements.Release();
        nodes.listElements.Release();
        return false;
    }
    nodes.freeList.SetNodePool(&nodes.freeElements);
    for (gcFireNodeSurface& node : nodes.nodes) {
        nodes.freeList.AddTail(&node);
    }
    return true;
}

void gcFireContSurface::ReleaseNodePool()
{
    sNodePool& nodes = NodePool();
    // Does nothing while a node is still in use, since the lists of live patches hold elements
    // from listElements. A second call stops here as well, because the released free list counts
    // 0.
    if (nodes.freeList.GetCount() != kPoolSize) {
        return;
    }
    nodes.freeList.RemoveAll();
    nodes.freeElements.Release();
    nodes.listElements.Release();
}

int gcFireContSurface::GetFreeNodeCount() { return NodePool().freeList.GetCount(); }

const mVec3& gcFireContSurface::GetDirection(int row, int direction) { return kDirections[row][direction]; }

// ---- The container ----

gcFireContSurface::gcFireContSurface(cBase* owner) : cReflected(owner)
{
    SetType(kSurface);
    // NodePool() builds the pool object on first use, so this address is valid even for a patch
    // constructed before CreateNodePool has run.
    m_nodes.SetNodePool(&NodePool().listElements);
}

gcFireContSurface::~gcFireContSurface()
{
    // Nodes go first, while the patch is still registered, because StopBurning and FreeNode report
    // to the manager. They also take each node out of the grid, which therefore has to be freed
    // after them.
    FreeAllNodes();
    Unregister();
    m_grid.Free();
    FreeTriangles();
}

gcFireContSurface& gcFireContSurface::operator=(const gcFireContSurface& source)
{
    if (this == &source) {
        return *this;
    }
    // Nodes are not copied: this patch gives up its own and starts unlit, while the source keeps
    // its fire.
    FreeAllNodes();
    AssignKeepingRegistration(source);
    // Each patch owns its triangle block, so the copy gets a new one. The blockers below are bare
    // pointers, and both patches end up referring to the same neighbours.
    CopyTriangles(source.m_pTriangles, source.m_nTriangleCount);
    m_nDirectionCounter = source.m_nDirectionCounter;
    m_fPlaneDist = source.m_fPlaneDist;
    m_fCooldownRate = source.m_fCooldownRate;
    std::copy(std::begin(source.m_pBlockers), std::end(source.m_pBlockers), std::begin(m_pBlockers));
    m_nBlockerCount = source.m_nBlockerCount;
    m_pRoom = source.m_pRoom;
    m_bEnabled = source.m_bEnabled;
    m_fMaxSpreadRadius = source.m_fMaxSpreadRadius;
    // Comes last because it reads the triangles and m_fMaxSpreadRadius assigned above.
    BuildGrid();
    return *this;
}

void gcFireContSurface::CopyTriangles(const STriangle* triangles, int count)
{
    if (AllocateTriangles(count)) {
        std::copy(triangles, triangles + count, m_pTriangles);
    }
}

bool gcFireContSurface::AllocateTriangles(int count)
{
    // The old block is freed before anything can fail, so a count below 1 or a failed allocation
    // leaves the patch with no triangles rather than the old ones.
    FreeTriangles();
    if (count < 1) {
        return false;
    }
    // A patch that has no pool set allocates from the pool it lives in itself.
    cMemPool* const pool = GetPool() != nullptr ? GetPool() : cMemPool::GetPoolFromPtr(this);
    void* const block = pool->GetAllocator()->Malloc(unsigned(count) * sizeof(STriangle), alignof(STriangle),
                                                     __FILE__, __LINE__);
    if (block == nullptr) {
        cLogError_("gcFireContSurface: no room for [%i] triangles; the patch holds none.", count);
        return false;
    }
    m_pTriangles = static_cast<STriangle*>(block);
    // The count is set together with the block, so loops over m_nTriangleCount never touch a null
    // pointer. The entries are still unset here and the caller has to fill them.
    m_nTriangleCount = count;
    return true;
}

void gcFireContSurface::FreeTriangles()
{
    if (m_pTriangles != nullptr) {
        // The pool is found from the block's own address, so the block goes back to the right
        // allocator even if GetPool() has changed since.
        cMemPool::GetPoolFromPtr(m_pTriangles)->GetAllocator()->Free(m_pTriangles);
    }
    m_pTriangles = nullptr;
    m_nTriangleCount = 0;
}

// The template has to be set before this call, because the box margin, the spread radius and the
// grid's cell size come from its flame levels. The patch is taken to be flat: the first triangle
// alone decides the plane.
void gcFireContSurface::SetTriangles(const mTriangle* triangles, int count)
{
    AllocateTriangles(count);
    // The limits start inverted so that the first corner sets both of them.
    mVec3 low(FLT_MAX);
    mVec3 high(-FLT_MAX);
    for (int i = 0; i < m_nTriangleCount; ++i) {
        const mTriangle& triangle = triangles[i];
        m_pTriangles[i] = {triangle.v[0], triangle.v[1], triangle.v[2],
                           Centroid(triangle.v[0], triangle.v[1], triangle.v[2])};
        for (const mVec3& corner : triangle.v) {
            low.SetMin(corner);
            high.SetMax(corner);
        }
    }

    // The box is widened by the largest flame radius of all levels, so a flame at the rim stays
    // within it. Corners from 0 to 4 on an axis with a largest radius of 0.5 give a box from -0.5
    // to 4.5.
    float reach = 0.0f;
    m_fMaxSpreadRadius = 0.0f;
    const gcFireContSurfaceTemplate* const surfaceTemplate = GetSurfaceTemplate();
    for (int level = 0; surfaceTemplate != nullptr && level < surfaceTemplate->GetLevelCount(); ++level) {
        reach = std::max(reach, GetLevelRadius(level));
        m_fMaxSpreadRadius = std::max(m_fMaxSpreadRadius, GetLevelSpreadRadius(level));
    }
    mVec3 boxLow;
    mVec3 boxHigh;
    boxLow.Sub(low, mVec3(reach));
    boxHigh.Add(high, mVec3(reach));
    SetAABBox(mBox(boxLow, boxHigh));

    mOCS frame = mOCS::Identity();
    // The origin is the middle of the corners' own box, which is the same as the middle of the
    // widened one since the margin is equal on both sides.
    frame.origin.Add(low, high);
    frame.origin.Scale(0.5f);
    if (m_nTriangleCount > 0) {
        const STriangle& first = m_pTriangles[0];
        mVec3 edge1;
        mVec3 edge2;
        edge1.Sub(first.corner1, first.corner0);
        edge2.Sub(first.corner2, first.corner0);
        // The winding of the corners decides which side is the front. Corners (0,0,0), (1,0,0),
        // (0,1,0) give the normal (0,0,1), axis 1 as (-1,0,0), axis 0 as (0,1,0) and a plane
        // distance of 0.
        frame.basis[2].Cross(edge1, edge2);
        frame.basis[2].Normalize();
        frame.basis[1].Sub(first.corner0, first.corner1);
        frame.basis[1].Normalize();
        frame.basis[0].Cross(frame.basis[1], frame.basis[2]);
        m_fPlaneDist = frame.basis[2].Dot(first.corner0);
    }
    SetLocalToWorld(frame);
    // The grid is laid along the frame's axes, so the frame has to be set before it is built.
    BuildGrid();
    Register(kSurface);
}

// ---- The node index ----

void gcFireContSurface::BuildGrid()
{
    const mBasis& basis = GetLocalToWorld().basis;
    // Axes 0 and 1 lie in the patch, so the index is two-dimensional and ignores height above the
    // plane.
    m_grid.Start(basis[0], basis[1]);
    for (int i = 0; i < m_nTriangleCount; ++i) {
        const STriangle& triangle = m_pTriangles[i];
        for (const mVec3* corner : {&triangle.corner0, &triangle.corner1, &triangle.corner2}) {
            m_grid.Cover(*corner);
        }
    }
    cMemPool* const pool = GetPool() != nullptr ? GetPool() : cMemPool::GetPoolFromPtr(this);
    // The cell size asked for is half the widest spread radius, for example 0.5 for a radius of 1,
    // so m_fMaxSpreadRadius must be up to date here.
    m_grid.Build(0.5f * m_fMaxSpreadRadius, kMaxGridCells, pool);
}

template <class Visit>
void gcFireContSurface::ForEachNodeNear(const mVec3& point, float radius, Visit&& visit) const
{
    // Without a grid every node is visited, near or far, so the visitor has to test the distance
    // itself. It must not free the node it is given either, because this loop reads the next entry
    // from it afterwards.
    if (!m_grid.IsBuilt()) {
        for (NodeList::CIter entry = m_nodes.GetHead(); entry != nullptr; entry = entry->GetNext()) {
            visit(entry->GetValue());
        }
        return;
    }
    m_grid.ForEachNear<gcFireNodeSurface>(point, radius, visit);
}

int gcFireContSurface::GatherNear(const mVec3& point, float radius, gcFireNodeSurface** out) const
{
    // out needs room for kPoolSize nodes, the most one patch can hold. The sort by spawn order
    // makes the result independent of the order in which the grid visits its cells.
    int count = 0;
    const float radiusSq = radius * radius;
    ForEachNodeNear(point, radius, [&](gcFireNodeSurface* node) {
        if (node->GetPos().DistanceSquared(point) < radiusSq) {
            out[count++] = node;
        }
    });
    std::sort(out, out + count, [](const gcFireNodeSurface* a, const gcFireNodeSurface* b) {
        return a->m_nSpawnOrder < b->m_nSpawnOrder;
    });
    return count;
}

void gcFireContSurface::Reset(cMemPool* pool, bool full)
{
    gcFireCont::Reset(pool, full);
    FreeAllNodes();
    const gcFlammableMaterial* const material = GetMaterial();
    m_fCooldownRate = material != nullptr ? material->GetCooldownRate() : 0.0f;
    m_bEnabled = true;
    // The spread directions are laid out along this frame, so the patch cannot spread properly
    // until a real frame is set again, as SetTriangles does.
    SetLocalToWorld(mOCS::Identity());
}

// ---- Template values ----

const gcFireContSurfaceTemplate* gcFireContSurface::GetSurfaceTemplate() const
{
    return GetTemplateOf<gcFireContSurfaceTemplate>();
}

const gcFlammableMaterial* gcFireContSurface::GetMaterial() const
{
    return GetMaterialOf<gcFireContSurfaceTemplate>();
}

// A template without a material or without flame levels leaves its surfaces unlit.
bool gcFireContSurface::CanBurn() const
{
    // Callers that passed this check use GetMaterial() and GetSurfaceTemplate() without testing
    // for null, and it also guarantees that GetLastLevel() is at least 0.
    const gcFireContSurfaceTemplate* const surfaceTemplate = GetSurfaceTemplate();
    return surfaceTemplate != nullptr && surfaceTemplate->GetFlammableMaterial() != nullptr &&
        surfaceTemplate->GetLevelCount() > 0;
}

int gcFireContSurface::GetLastLevel() const
{
    const gcFireContSurfaceTemplate* const surfaceTemplate = GetSurfaceTemplate();
    // Gives -1 both without a template and with a template that has no levels.
    return surfaceTemplate != nullptr ? surfaceTemplate->GetLevelCount() - 1 : -1;
}

float gcFireContSurface::GetLevelRadius(int level) const
{
    const gcFireContSurfaceTemplate* const surfaceTemplate = GetSurfaceTemplate();
    const gcFlameSurfaceTemplate* const flame = surfaceTemplate != nullptr ? surfaceTemplate->GetFlameTemplate(level)
                                                                           : nullptr;
    return flame != nullptr ? flame->GetRadius() : 0.0f;
}

float gcFireContSurface::GetLevelSpreadRadius(int level) const
{
    const gcFireContSurfaceTemplate* const surfaceTemplate = GetSurfaceTemplate();
    const gcFlameSurfaceTemplate* const flame = surfaceTemplate != nullptr ? surfaceTemplate->GetFlameTemplate(level)
                                                                           : nullptr;
    return flame != nullptr ? flame->GetSpreadRadius() : 0.0f;
}

gcFireContSurfaceMgr* gcFireContSurface::GetSurfaceMgr() const
{
    // Null if there is no manager, so callers test the result. The cast relies on surface patches
    // having a gcFireContSurfaceMgr as their manager.
    return static_cast<gcFireContSurfaceMgr*>(GetFireContMgr());
}

// ---- Geometry ----

float gcFireContSurface::GetNearestPoint(const mVec3& point, const STriangle& triangle, mVec3* nearest,
                                         bool* onBorder)
{
    float s = 0.0f;
    float t = 0.0f;
    const float distSq = NearestOnTriangle(point, triangle, nearest, &s, &t);
    *onBorder = IsOnBorder(triangle, *nearest, s, t);
    return distSq;
}

bool gcFireContSurface::IsOnBorder(const STriangle& triangle, const mVec3& nearest, float s, float t)
{
    // An s near 0 is the edge from corner 0 to corner 2, and a t near 0 the edge from corner 0 to
    // corner 1. The third edge, where s + t is 1, is found by checking that the point lies in line
    // with corners 1 and 2.
    mVec3 alongEdge;
    alongEdge.Sub(nearest, triangle.corner1);
    mVec3 edge;
    edge.Sub(triangle.corner2, triangle.corner1);
    return std::fabs(s) < kBorderParam || std::fabs(t) < kBorderParam || alongEdge.IsColinear(edge);
}

// The closest point Corner0 + s (Corner1 - Corner0) + t (Corner2 - Corner0), by the region
// of the (s, t) plane the point projects into.
float gcFireContSurface::NearestOnTriangle(const mVec3& point, const STriangle& triangle, mVec3* nearest,
                                           float* outS, float* outT)
{
    const mVec3& a = triangle.corner0;
    mVec3 ab;
    mVec3 ac;
    mVec3 ap;
    ab.Sub(triangle.corner1, a);
    ac.Sub(triangle.corner2, a);
    ap.Sub(point, a);
    // d1 to d6 measure the point along the two edges from corner 0, as seen from each corner in
    // turn. Their products va, vb and vc are the weights of corners 0, 1 and 2, up to a common
    // factor, and a weight of 0 or less puts the point beyond the opposite edge.
    const float d1 = ab.Dot(ap);
    const float d2 = ac.Dot(ap);
    mVec3 bp;
    bp.Sub(point, triangle.corner1);
    const float d3 = ab.Dot(bp);
    const float d4 = ac.Dot(bp);
    mVec3 cp;
    cp.Sub(point, triangle.corner2);
    const float d5 = ab.Dot(cp);
    const float d6 = ac.Dot(cp);
    const float va = d3 * d6 - d5 * d4;
    const float vb = d5 * d2 - d1 * d6;
    const float vc = d1 * d4 - d3 * d2;
    float s = 0.0f;
    float t = 0.0f;
    if (d1 <= 0.0f && d2 <= 0.0f) {
        // corner 0
    } else if (d3 >= 0.0f && d4 <= d3) {
        s = 1.0f;
    } else if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // Nearest to the edge from corner 0 to corner 1. For corners (0,0,0), (4,0,0), (0,4,0) and
        // the point (1,-2,0), d1 is 4 and d3 is -12, so s = 4 / 16 = 0.25.
        s = d1 / (d1 - d3);
    } else if (d6 >= 0.0f && d5 <= d6) {
        t = 1.0f;
    } else if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        t = d2 / (d2 - d6);
    } else if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        // Nearest to the edge from corner 1 to corner 2, where s and t add up to 1; w is the share
        // of the way towards corner 2.
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        s = 1.0f - w;
        t = w;
    } else {
        // The point projects inside the triangle. With the same corners and the point (1,1,3), va
        // is 128 and vb and vc are 64, so s and t are both 0.25, the nearest point is (1,1,0) and
        // the squared distance 9.
        const float denominator = 1.0f / (va + vb + vc);
        s = vb * denominator;
        t = vc * denominator;
    }
    nearest->Set(a);
    nearest->AddScaled(ab, s);
    nearest->AddScaled(ac, t);
    *outS = s;
    *outT = t;
    return std::max(nearest->DistanceSquared(point), 0.0f);
}

bool gcFireContSurface::IsPointInsideTriangle(const mVec3& point, const STriangle& triangle) const
{
    // Height above the plane has no effect, because the point is measured along the two edges
    // alone. For corners (0,0,0), (4,0,0), (0,4,0) the point (1,1,3) gives u and v of 0.25 and
    // counts as inside.
    mVec3 v0;
    mVec3 v1;
    mVec3 v2;
    v0.Sub(triangle.corner2, triangle.corner0);
    v1.Sub(triangle.corner1, triangle.corner0);
    v2.Sub(point, triangle.corner0);
    const float dot00 = v0.Dot(v0);
    const float dot01 = v0.Dot(v1);
    const float dot02 = v0.Dot(v2);
    const float dot11 = v1.Dot(v1);
    const float dot12 = v1.Dot(v2);
    const float denominator = dot00 * dot11 - dot01 * dot01;
    // A triangle whose corners lie in one line has no area and contains nothing; this also keeps
    // the division below from failing.
    if (denominator == 0.0f) {
        return false;
    }
    const float inverse = 1.0f / denominator;
    const float u = (dot11 * dot02 - dot01 * dot12) * inverse;
    const float v = (dot00 * dot12 - dot01 * dot02) * inverse;
    // The comparisons are strict, so a point exactly on an edge or a corner counts as outside.
    return u > 0.0f && v > 0.0f && u + v < 1.0f;
}

bool gcFireContSurface::IsPointInside(const mVec3& point) const
{
    for (int i = 0; i < m_nTriangleCount; ++i) {
        if (IsPointInsideTriangle(point, m_pTriangles[i])) {
            return true;
        }
    }
    return false;
}

// The first in spawn order among the indexed nodes around the point.
gcFireNodeSurface* gcFireContSurface::GetNodeNear(const mVec3& point, const gcFireNodeSurface* exclude) const
{
    gcFireNodeSurface* first = nullptr;
    // The search takes in the widest spread radius of any level, as the node covering the point
    // may be a large one whose centre is far away. Each node is then tested with its own radius.
    ForEachNodeNear(point, m_fMaxSpreadRadius, [&](gcFireNodeSurface* node) {
        if (node != exclude && node->m_fSpreadRadius * node->m_fSpreadRadius > node->GetPos().DistanceSquared(point) &&
            (first == nullptr || node->m_nSpawnOrder < first->m_nSpawnOrder)) {
            first = node;
        }
    });
    return first;
}

// ---- Node life ----

gcFireNodeSurface* gcFireContSurface::SpawnNode(const mVec3& position, gcFireNodeSurface* parent, bool checkExisting,
                                                int level)
{
    // Returns null if a node already covers the position or none is free, so callers have to
    // expect it. The link from parent to child is not made here: SpreadTo fills the parent's slot
    // after the call.
    sNodePool& pool = NodePool();
    if ((checkExisting && GetNodeNear(position, nullptr) != nullptr) || pool.freeList.GetCount() < 1) {
        return nullptr;
    }
    const NodeList::CIter freeEntry = pool.freeList.GetHead();
    gcFireNodeSurface* const node = freeEntry->GetValue();
    pool.freeList.Remove(freeEntry);
    const NodeList::CIter entry = m_nodes.AddTail(node);
    if (entry == nullptr) {
        // Without a list element the node goes back to the head of the free list, leaving the pool
        // as it was.
        pool.freeList.AddHead(node);
        return nullptr;
    }
    const gcFlammableMaterial* const material = GetMaterial();
    // Create clears the links, level and container, so it has to run before those fields are
    // filled in below.
    node->Create(material != nullptr ? material->GetMaxTemp() : 0.0f);
    node->m_nodeIter = entry;
    node->m_localToWorld = GetLocalToWorld();
    node->m_localToWorld.origin = position;
    const gcFireContSurfaceTemplate* const surfaceTemplate = GetSurfaceTemplate();
    node->SetFlameTemplate(surfaceTemplate != nullptr ? surfaceTemplate->GetFlameTemplate(level) : nullptr);
    node->m_nSweepAndPruneIdx = GetSweepAndPruneIdx();
    node->m_fSpreadCountdown = surfaceTemplate != nullptr ? surfaceTemplate->GetSpreadDelay() : 0.0f;
    node->m_pParent = parent;
    node->m_pContainer = this;
    node->m_nLevel = level;
    node->m_pRoom = m_pRoom;
    ++node->m_nSpawn;
    node->m_nSpawnOrder = m_nNextSpawnOrder++;
    // The grid files the node by position, so its origin must be set by now.
    m_grid.Insert(node, node->GetPos());
    // The amount added is remembered because m_fHeatRate may differ by the time the node is freed;
    // FreeNode then takes off exactly what was added here.
    node->m_fCountedHeat = node->m_fHeatRate;
    AddFlame(node->m_fCountedHeat);
    if (gcFireContSurfaceMgr* const manager = GetSurfaceMgr()) {
        manager->AddNode(node);
    }
    return node;
}

void gcFireContSurface::StopBurning(gcFireNodeSurface* node)
{
    // The test keeps the manager from hearing of the same node going out twice. The node stays in
    // the patch with its temperature and level; freeing it is up to the caller.
    if (node->m_bBurning) {
        node->m_bBurning = false;
        if (gcFireContSurfaceMgr* const manager = GetSurfaceMgr()) {
            manager->OnNodeExtinguished(node);
        }
    }
}

// Does not tell the manager that a flame went out, so a burning node has to go through StopBurning
// first.
void gcFireContSurface::FreeNode(gcFireNodeSurface* node)
{
    if (gcFireContSurfaceMgr* const manager = GetSurfaceMgr()) {
        manager->RemoveNode(node);
    }
    if (gcFireNodeSurface* const parent = node->m_pParent) {
        // Emptying the slot and lowering the count lets the parent spread that way again:
        // UpdateNode compares this count with m_nDirectionCount.
        for (gcFireNodeSurface*& neighbour : parent->m_pNeighbours) {
            if (neighbour == node) {
                neighbour = nullptr;
                --parent->m_nSpawnedCount;
            }
        }
    }
    for (gcFireNodeSurface* const neighbour : node->m_pNeighbours) {
        if (neighbour != nullptr) {
            // The children live on without a parent, and Grow then enlarges them on the spot
            // instead of moving them away from one.
            neighbour->m_pParent = nullptr;
        }
    }
    m_grid.Remove(node);
    m_nodes.Remove(node->m_nodeIter);
    node->m_nodeIter = nullptr;
    // A null container marks the node as free for walks that still hold an sNodeRef to it.
    node->m_pContainer = nullptr;
    node->m_bBurning = false;
    RemoveFlame(node->m_fCountedHeat);
    NodePool().freeList.AddHead(node);
}

void gcFireContSurface::FreeAllNodes()
{
    // The head is read afresh on each pass, because FreeNode removes the entry just handled.
    while (m_nodes.GetHead() != nullptr) {
        gcFireNodeSurface* const node = m_nodes.GetHead()->GetValue();
        StopBurning(node);
        FreeNode(node);
    }
}

void gcFireContSurface::IgniteNode(gcFireNodeSurface* node, float surplus)
{
    const int last = GetLastLevel();
    node->m_bBurning = true;
    if (gcFireContSurfaceMgr* const manager = GetSurfaceMgr()) {
        manager->OnNodeIgnited(node);
    }
    const gcFlammableMaterial* const material = GetMaterial();
    const float maxTemp = material != nullptr ? material->GetMaxTemp() : 0.0f;
    // Each started "Max Temp" of surplus grows one level; a growth abandoned would be
    // abandoned again, so it ends the loop (a "Max Temp" of 0 would never use up the surplus).
    while (surplus > 0.0f) {
        // Without a volume, Spread raises the node by a single level per call. With a "Max Temp"
        // of 100, a surplus of 250 and enough levels and room, the surplus runs 250, 150, 50, -50
        // and the node grows three levels. At the last level the call spawns neighbours instead,
        // and the loop ends.
        const int level = node->m_nLevel;
        Spread(node, nullptr, -1);
        if (level >= last || node->m_nLevel == level) {
            break;
        }
        surplus -= maxTemp;
    }
}

// The level must be above 0 on entry. The manager is told that the node goes out at its old level
// and ignites at the new one.
void gcFireContSurface::ReduceFlameLevel(gcFireNodeSurface* node)
{
    gcFireContSurfaceMgr* const manager = GetSurfaceMgr();
    if (manager != nullptr) {
        manager->OnNodeExtinguished(node);
    }
    --node->m_nLevel;
    const gcFireContSurfaceTemplate* const surfaceTemplate = GetSurfaceTemplate();
    node->SetFlameTemplate(surfaceTemplate != nullptr ? surfaceTemplate->GetFlameTemplate(node->m_nLevel) : nullptr);
    // The smaller flame starts at full temperature again, so water has to cool each level
    // separately from the top.
    node->m_fTemp = std::max(node->m_fMaxTemp, 0.0f);
    if (manager != nullptr) {
        manager->OnNodeIgnited(node);
    }
}

// ---- Heat and water ----

void gcFireContSurface::ApplyHeat(float amount, const mVec3& centre, float radius, bool /*queried*/)
{
    // Height of the heat source above the patch's plane, negative behind it. Sources beyond the
    // radius or behind the patch are dropped before any triangle is looked at.
    const float height = GetNormal().Dot(centre) - m_fPlaneDist;
    if (!m_bEnabled || !CanBurn() || height > radius || height < kBehindHeat) {
        return;
    }
    for (int i = 0; i < m_nBlockerCount; ++i) {
        const gcFireContSurface& blocker = *m_pBlockers[i];
        // Heat gets through if its source lies at least a millimetre behind the plane of each
        // blocker; a source on or in front of one of them does not reach this patch.
        if (blocker.GetNormal().Dot(centre) - blocker.m_fPlaneDist > kBehindPlane) {
            return;
        }
    }
    const float radiusSq = radius * radius;
    int kept = -1;
    float keptDistSq = 0.0f;
    float keptS = 0.0f;
    float keptT = 0.0f;
    mVec3 point;
    for (int i = 0; i < m_nTriangleCount; ++i) {
        // A triangle whose box is no nearer than the best so far cannot be nearer itself.
        const float bound = kept < 0 ? radiusSq : keptDistSq;
        if (BoxDistanceSq(centre, m_pTriangles[i]) >= bound) {
            continue;
        }
        mVec3 nearest;
        float s = 0.0f;
        float t = 0.0f;
        const float distSq = NearestOnTriangle(centre, m_pTriangles[i], &nearest, &s, &t);
        if (distSq < bound) {
            kept = i;
            keptDistSq = distSq;
            keptS = s;
            keptT = t;
            point = nearest;
        }
    }
    if (kept < 0) {
        return;
    }
    if (IsOnBorder(m_pTriangles[kept], point, keptS, keptT)) {
        // A point on the rim is drawn inwards by twice the smallest level's flame radius, which
        // keeps a new flame from sitting right on the edge.
        point = Towards(point, m_pTriangles[kept].centroid, 2.0f * GetLevelRadius(0));
    }
    // Nodes that already stand near the point take the heat, and a new one is spawned if there are
    // none.
    if (HeatNodesNear(amount, point, radius)) {
        return;
    }
    gcFireNodeSurface* const node = GetFreeNodeCount() > 0 ? SpawnNode(point, nullptr, true, 0) : nullptr;
    if (node == nullptr) {
        return;
    }
    // Heat falls off with the squared distance between the source and the patch, measured before
    // the point was drawn inwards. A distance of 1 and a radius of 2 leave three quarters: an
    // amount of 200 gives 150, and with a maximum of 100 the other 50 go to IgniteNode as surplus.
    const float heat = (1.0f - keptDistSq / radiusSq) * amount;
    node->m_fTemp = Clamp(heat, 0.0f, node->m_fMaxTemp);
    if (node->m_fTemp >= GetMaterial()->GetIgnitionTemp()) {
        IgniteNode(node, std::max(heat - node->m_fMaxTemp, 0.0f));
    }
}

// The nodes within the heat's reach at the start are heated in spawn order; one that a
// growing neighbour swallowed meanwhile is passed over.
bool gcFireContSurface::HeatNodesNear(float amount, const mVec3& point, float radius)
{
    // The list is taken up front because igniting a node can free others through Grow. Grow
    // gathers into an array of its own, so this one stays intact, but the method must not be
    // entered again while it runs.
    static gcFireNodeSurface* s_near[kPoolSize];
    static sNodeRef s_touched[kPoolSize];
    const int count = GatherNear(point, radius, s_near);
    for (int i = 0; i < count; ++i) {
        s_touched[i] = {s_near[i], s_near[i]->m_nSpawn};
    }
    const float radiusSq = radius * radius;
    const float ignitionTemp = GetMaterial()->GetIgnitionTemp();
    for (int i = 0; i < count; ++i) {
        gcFireNodeSurface* const node = s_touched[i].node;
        if (node->m_pContainer != this || node->m_nSpawn != s_touched[i].spawn || node->m_bBurning) {
            continue;
        }
        // Keeps UpdateNode from cooling the node in its next step.
        node->m_bHeated = true;
        const float heat = (1.0f - node->GetPos().DistanceSquared(point) / radiusSq) * amount;
        // The part of the heat that does not fit below the maximum. At 80 of 100 degrees a heat of
        // 50 fills the missing 20 and leaves a surplus of 30.
        const float surplus = std::max(heat - (node->m_fMaxTemp - node->m_fTemp), 0.0f);
        node->m_fTemp = std::min(node->m_fTemp + heat, node->m_fMaxTemp);
        if (node->m_fTemp >= ignitionTemp) {
            IgniteNode(node, surplus);
        }
    }
    // Burning nodes take no heat but still count, so heat near an existing flame does not make
    // ApplyHeat spawn another node.
    return count > 0;
}

void gcFireContSurface::EmitHeatTo(gcFireCont* target, float seconds)
{
    // The target should be another patch: heating this one could free the node being walked, and
    // the next entry is read from it afterwards.
    for (NodeList::CIter entry = m_nodes.GetHead(); entry != nullptr; entry = entry->GetNext()) {
        const gcFireNodeSurface& node = *entry->GetValue();
        if (node.m_bBurning) {
            target->ApplyHeat(node.m_fHeatRate * seconds, node.GetPos(), node.m_fRadius, true);
        }
    }
}

void gcFireContSurface::ApplyWater(float amount, const mVec3& centre, float radius)
{
    if (!m_bEnabled || !CanBurn()) {
        return;
    }
    const float ignitionTemp = GetMaterial()->GetIgnitionTemp();
    const float spreadDelay = GetSurfaceTemplate()->GetSpreadDelay();
    NodeList::CIter next = nullptr;
    for (NodeList::CIter entry = m_nodes.GetHead(); entry != nullptr; entry = next) {
        // Fetched early, because FreeNode may remove the current entry.
        next = entry->GetNext();
        gcFireNodeSurface* const node = entry->GetValue();
        const float reach = node->m_fRadius + radius;
        if (node->GetPos().DistanceSquared(centre) >= reach * reach) {
            continue;
        }
        node->m_fTemp = std::max(node->m_fTemp - amount, 0.0f);
        if (node->m_pFlame != nullptr) {
            node->m_pFlame->SpawnSteam();
        }
        // Water in reach restarts the wait before the next spread, even if the node stays hot
        // enough to burn on.
        node->m_fSpreadCountdown = spreadDelay;
        if (node->m_fTemp >= ignitionTemp) {
            continue;
        }
        // With a maximum of 100, an ignition temperature of 60 and 50 per hit, a burning level 2
        // node at 100 drops to level 1, then to level 0, each time back at 100. The third hit
        // leaves it at 50 and puts it out, and the fourth brings it to 0 and frees it.
        if (node->m_nLevel > 0) {
            ReduceFlameLevel(node);
            continue;
        }
        if (node->m_bBurning) {
            StopBurning(node);
            g_FireMgr.AddExtinguished();
        }
        // A node that is out but still warm stays in the patch, where heat can light it again or
        // UpdateNode cools it down.
        if (node->m_fTemp <= 0.0f) {
            FreeNode(node);
        }
    }
}

// ---- Spreading ----

bool gcFireContSurface::Grow(gcFireNodeSurface* node, const gcFireVolume* volume)
{
    // Expects a patch that can burn and a node below the last level. Returns false if the larger
    // flame has no room, and the node then keeps its level and place.
    const gcFireContSurfaceTemplate& surfaceTemplate = *GetSurfaceTemplate();
    const gcFlameSurfaceTemplate* const next = surfaceTemplate.GetFlameTemplate(node->m_nLevel + 1);
    const float spreadRadius = next != nullptr ? next->GetSpreadRadius() : 0.0f;
    mVec3 place = node->GetPos();
    if (const gcFireNodeSurface* const parent = node->m_pParent) {
        mVec3 away;
        away.Sub(node->GetPos(), parent->GetPos());
        const float length = away.Length();
        if (length > 0.0f) {
            place = parent->GetPos();
            // The node moves outwards along the line from its parent until the two spread circles
            // just touch. With radii of 1 and 1.5 and a node 2 away, the factor is 2.5 / 2 = 1.25,
            // which puts it 2.5 away.
            place.AddScaled(away, (parent->m_fSpreadRadius + spreadRadius) / length);
        }
        if (!IsPointInside(place) || (volume != nullptr && !volume->IsPosInside(place))) {
            return false;
        }
    }
    static gcFireNodeSurface* s_near[kPoolSize];
    // Searches as far as the widest radius of any level, so that a larger node whose circle covers
    // the new place is not missed.
    const int count = GatherNear(place, std::max(spreadRadius, m_fMaxSpreadRadius), s_near);
    for (int i = 0; i < count; ++i) {
        gcFireNodeSurface* const other = s_near[i];
        if (other == node) {
            continue;
        }
        const float distSq = place.DistanceSquared(other->GetPos());
        // Smaller nodes whose centres fall within the new circle are swallowed, while an equal or
        // larger node that covers the new place stops the growth. Freeing one leaves the other
        // gathered pointers valid.
        if (spreadRadius > other->m_fSpreadRadius) {
            if (distSq < spreadRadius * spreadRadius) {
                other->m_fTemp = 0.0f;
                StopBurning(other);
                FreeNode(other);
            }
        } else if (distSq < other->m_fSpreadRadius * other->m_fSpreadRadius) {
            return false;
        }
    }
    gcFireContSurfaceMgr* const manager = GetSurfaceMgr();
    if (manager != nullptr) {
        manager->OnNodeExtinguished(node);
    }
    // The grid files nodes by position, so the node is taken out before it moves and put back
    // afterwards.
    m_grid.Remove(node);
    node->m_localToWorld.origin = place;
    m_grid.Insert(node, node->GetPos());
    ++node->m_nLevel;
    node->SetFlameTemplate(next);
    if (manager != nullptr) {
        manager->OnNodeIgnited(node);
    }
    return true;
}

bool gcFireContSurface::ChooseRow(gcFireNodeSurface* node)
{
    // A node keeps its row as long as it has a living neighbour, because its slots belong to that
    // row's directions. The counter belongs to the patch, so nodes entering one after another get
    // different rows and the fire does not spread in a regular pattern.
    if (node->m_nDirectionRow >= 0 && node->m_nSpawnedCount != 0) {
        return false;
    }
    m_nDirectionCounter = (m_nDirectionCounter + 1) % kDirectionRows;
    node->m_nDirectionRow = m_nDirectionCounter;
    return true;
}

gcFireNodeSurface* gcFireContSurface::SpreadTo(sSpreadFrame& frame, int direction, const gcFireVolume* volume)
{
    gcFireNodeSurface* const node = frame.node;
    if (node->m_pNeighbours[direction] != nullptr) {
        return nullptr;
    }
    const mVec3& step = kDirections[node->m_nDirectionRow][direction];
    const mBasis& basis = GetLocalToWorld().basis;
    mVec3 place = node->GetPos();
    // The directions are laid out along the patch's two in-plane axes. With a distance of 2 the
    // step (0.5, 0.866) moves 1 along axis 0 and 1.732 along axis 1.
    place.AddScaled(basis[0], frame.distance * step.x);
    place.AddScaled(basis[1], frame.distance * step.y);
    if (!IsPointInside(place) || (volume != nullptr && !volume->IsPosInside(place))) {
        return nullptr;
    }
    if (frame.newRow) {
        // Counts the directions that land on the patch, even if no node can be spawned there now.
        // UpdateNode sees the shortfall and tries again later.
        ++node->m_nDirectionCount;
    }
    gcFireNodeSurface* const neighbour = SpawnNode(place, node, true, frame.level);
    if (neighbour == nullptr) {
        return nullptr;
    }
    neighbour->m_fTemp = Clamp(GetMaterial()->GetIgnitionTemp(), 0.0f, neighbour->m_fMaxTemp);
    // A surplus of 0 keeps IgniteNode from calling Spread, which would overwrite the static stack
    // of the spread now running.
    IgniteNode(neighbour, 0.0f);
    node->m_pNeighbours[direction] = neighbour;
    ++node->m_nSpawnedCount;
    return neighbour;
}

// Depth first without recursion: each new neighbour spreads before its parent tries its next
// direction, the pending parents kept on a stack as deep as the pool has nodes. Neighbours
// start at the level they spread at and never grow here, so no node on the stack is freed.
void gcFireContSurface::Spread(gcFireNodeSurface* node, const gcFireVolume* volume, int maxLevel)
{
    if (!CanBurn()) {
        return;
    }
    const int last = GetLastLevel();
    if (maxLevel < 0 || maxLevel > last) {
        maxLevel = last;
    }
    // Growing comes before spreading. Without a volume one call makes one attempt to grow and ends
    // there; with a volume the node climbs to maxLevel first and spreads in the same call.
    while (node->m_nLevel < maxLevel) {
        if (!Grow(node, volume) || volume == nullptr) {
            return;
        }
    }
    static sSpreadFrame s_stack[kPoolSize];
    // An ordinary spread starts its neighbours at the lowest level, whereas one within a volume
    // starts them at the level asked for.
    const int level = volume != nullptr ? maxLevel : 0;
    const float levelSpreadRadius = GetLevelSpreadRadius(level);
    auto enter = [&](gcFireNodeSurface* spreading) {
        const bool newRow = ChooseRow(spreading);
        // The two spread radii added together place the neighbour so that its circle touches this
        // node's.
        return sSpreadFrame {spreading, 0, newRow, level, spreading->m_fSpreadRadius + levelSpreadRadius};
    };
    int depth = 0;
    s_stack[depth++] = enter(node);
    while (depth > 0) {
        sSpreadFrame& frame = s_stack[depth - 1];
        if (frame.nextDirection == 3) {
            --depth;
            continue;
        }
        if (GetFreeNodeCount() < 1) {
            return;
        }
        // The direction is counted on before the neighbour is pushed, so the frame carries on with
        // the next one when the spread returns to it.
        gcFireNodeSurface* const neighbour = SpreadTo(frame, frame.nextDirection++, volume);
        // Without a volume the neighbours are not entered, so the call adds at most one ring of
        // three around the node.
        if (neighbour != nullptr && volume != nullptr && depth < kPoolSize) {
            s_stack[depth++] = enter(neighbour);
        }
    }
}

// May free the node itself when it has cooled, or others when it grows over them, so a caller
// walking the nodes must not rely on its pointers afterwards.
void gcFireContSurface::UpdateNode(gcFireNodeSurface* node, float step)
{
    if (node->m_bBurning) {
        node->m_fTemp = std::min(node->m_fTemp + node->m_fHeatRate * step, node->m_fMaxTemp);
        node->m_fSpreadCountdown -= step;
        if (node->m_fSpreadCountdown <= 0.0f) {
            // The row stays negative while the node is still growing, so each time the countdown
            // ends it tries for one more level, and at the last level it spawns its first
            // neighbours. After that it spreads again when a usable direction has no neighbour.
            if (node->m_nDirectionRow < 0 || node->m_nSpawnedCount < node->m_nDirectionCount) {
                Spread(node, nullptr, -1);
            }
            const gcFireContSurfaceTemplate* const surfaceTemplate = GetSurfaceTemplate();
            node->m_fSpreadCountdown = surfaceTemplate != nullptr ? surfaceTemplate->GetSpreadDelay() : 0.0f;
        }
        return;
    }
    if (!node->m_bHeated) {
        node->m_fTemp = std::max(node->m_fTemp - m_fCooldownRate * step, 0.0f);
        if (node->m_pFlame != nullptr) {
            node->m_pFlame->SpawnSteam();
        }
        if (node->m_fTemp <= 0.0f) {
            FreeNode(node);
            return;
        }
    }
    // The protection from cooling lasts one step; a node has to be heated again to keep its
    // temperature.
    node->m_bHeated = false;
}

// ---- Volumes ----

void gcFireContSurface::IgniteInVolume(const gcFireVolume* volume, int maxLevel)
{
    if (!m_bEnabled || GetFreeNodeCount() < 1 || !CanBurn()) {
        return;
    }
    // std::clamp needs its upper limit to be no lower than 0, which the CanBurn test above
    // ensures.
    const int top = std::clamp(maxLevel, 0, GetLastLevel());
    static sNodeRef s_inside[kPoolSize];
    int count = 0;
    for (NodeList::CIter entry = m_nodes.GetHead(); entry != nullptr; entry = entry->GetNext()) {
        gcFireNodeSurface* const node = entry->GetValue();
        if (node->m_bBurning && volume->IsPosInside(node->GetPos())) {
            // The burning nodes are collected first, because Spread adds to the list and can free
            // nodes that have not had their turn.
            s_inside[count++] = {node, node->m_nSpawn};
        }
    }
    for (int i = 0; i < count; ++i) {
        gcFireNodeSurface* const node = s_inside[i].node;
        if (node->m_pContainer == this && node->m_nSpawn == s_inside[i].spawn) {
            Spread(node, volume, top);
        }
    }
    if (count > 0) {
        return;
    }
    int found = -1;
    mVec3 point;
    bool onBorder = false;
    // Takes the first triangle whose nearest point to the volume's centre lies in the volume,
    // which need not be the closest triangle.
    for (int i = 0; i < m_nTriangleCount && found < 0; ++i) {
        GetNearestPoint(volume->GetPos(), m_pTriangles[i], &point, &onBorder);
        if (volume->IsPosInside(point)) {
            found = i;
        }
    }
    if (found < 0) {
        return;
    }
    if (onBorder) {
        const mVec3 inward = Towards(point, m_pTriangles[found].centroid, GetLevelRadius(top));
        // The inward move can overshoot on a small patch, so it is dropped if it leaves the
        // triangles.
        if (IsPointInside(inward)) {
            point = inward;
        }
    }
    gcFireNodeSurface* const node = SpawnNode(point, nullptr, true, top);
    if (node == nullptr) {
        return;
    }
    node->m_fTemp = Clamp(GetMaterial()->GetIgnitionTemp(), 0.0f, node->m_fMaxTemp);
    IgniteNode(node, 0.0f);
    // The node was spawned at the top level, so nothing has to grow and the spread begins to fill
    // the volume at once.
    Spread(node, volume, top);
}

void gcFireContSurface::ExtinguishInVolume(const gcFireVolume* volume)
{
    if (!m_bEnabled) {
        return;
    }
    NodeList::CIter next = nullptr;
    for (NodeList::CIter entry = m_nodes.GetHead(); entry != nullptr; entry = next) {
        next = entry->GetNext();
        gcFireNodeSurface* const node = entry->GetValue();
        // Nodes that are warm but not burning are left alone. Unlike in ApplyWater, the flames put
        // out here are not added to the fire manager's count.
        if (node->m_bBurning && volume->IsPosInside(node->GetPos())) {
            StopBurning(node);
            FreeNode(node);
        }
    }
}

void gcFireContSurface::Enable(const gcFireVolume* volume, bool enable)
{
    for (int i = 0; i < m_nTriangleCount; ++i) {
        const STriangle& triangle = m_pTriangles[i];
        // A single corner outside the volume leaves the whole patch as it was, so a volume that
        // covers it in part has no effect.
        if (!volume->IsPosInside(triangle.corner0) || !volume->IsPosInside(triangle.corner1) ||
            !volume->IsPosInside(triangle.corner2)) {
            return;
        }
    }
    m_bEnabled = enable;
    if (!enable) {
        // A disabled patch takes no heat or water and ignores volumes, so its nodes are removed at
        // once.
        FreeAllNodes();
    }
}

// ---- The pair test ----

bool gcFireContSurface::IsConnected(gcFireObject* other)
{
    cBase* const base = other->GetFireBase();
    // The type is checked before the cast, and an object of another type counts as connected.
    return !base->IsA(Type()) || IsConnected(static_cast<gcFireContSurface*>(base));
}

// Beyond its 51 entries a blocker is refused (logged): the patch then takes that
// neighbour's heat from the front.
void gcFireContSurface::AddBlocker(gcFireContSurface* blocker)
{
    if (m_nBlockerCount >= kMaxBlockers) {
        cLogWarn_("gcFireContSurface: a patch holds its [%i] blockers; one more is refused.", kMaxBlockers);
        return;
    }
    // The pointer is not owned, so the blocker has to stay alive while ApplyHeat can run on this
    // patch. Repeats are not looked for: testing the same pair twice would use up two entries.
    m_pBlockers[m_nBlockerCount++] = blocker;
}

// Every corner of this patch lies at least 0.001 behind other's plane.
bool gcFireContSurface::IsBehindPlane(const gcFireContSurface& other) const
{
    const mVec3& normal = other.GetNormal();
    for (int i = 0; i < m_nTriangleCount; ++i) {
        const STriangle& triangle = m_pTriangles[i];
        for (const mVec3* corner : {&triangle.corner0, &triangle.corner1, &triangle.corner2}) {
            // One corner in front of this limit is enough to say no. A patch without triangles
            // counts as behind.
            if (normal.Dot(*corner) - other.m_fPlaneDist > kBehindPlane) {
                return false;
            }
        }
    }
    return true;
}

bool gcFireContSurface::SharesCorner(const gcFireContSurface& other) const
{
    for (int i = 0; i < m_nTriangleCount; ++i) {
        const STriangle& mine = m_pTriangles[i];
        for (const mVec3* corner : {&mine.corner0, &mine.corner1, &mine.corner2}) {
            for (int j = 0; j < other.m_nTriangleCount; ++j) {
                const STriangle& theirs = other.m_pTriangles[j];
                if (corner->DistanceSquared(theirs.corner0) < kCornerTouchSq ||
                    corner->DistanceSquared(theirs.corner1) < kCornerTouchSq ||
                    corner->DistanceSquared(theirs.corner2) < kCornerTouchSq) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Besides answering, this records blockers on the patches, which ApplyHeat reads later.
bool gcFireContSurface::IsConnected(gcFireContSurface* other)
{
    const float facing = GetNormal().Dot(other->GetNormal());
    // The patches face opposite ways and the other lies behind this one, like the two sides of a
    // wall, so each shields the other. Two walls that face each other across a room fail the
    // second test and go on to the plane tests below.
    if (facing < kFacingApart && GetNormal().Dot(other->GetPos()) - m_fPlaneDist <= kBehindPlane) {
        AddBlocker(other);
        other->AddBlocker(this);
        return false;
    }
    if (facing > kSameFacing) {
        // Patches facing the same way may lie far apart or on different levels, so they have to
        // touch at a corner to count as connected.
        return SharesCorner(*other);
    }
    if (facing > kNearlyCoplanar) {
        return true;
    }
    // Two sides of a box that share an edge have corners at height 0 over each other's plane,
    // which is above -0.001, so neither is behind and they are connected. Both tests run before a
    // blocker is added, since one patch can be behind without the other being so.
    const bool thisBehind = IsBehindPlane(*other);
    const bool otherBehind = other->IsBehindPlane(*this);
    if (thisBehind) {
        AddBlocker(other);
    }
    if (otherBehind) {
        other->AddBlocker(this);
    }
    return !thisBehind && !otherBehind;
}

// ---- Debug drawing ----

void gcFireContSurface::DrawDebug(const eCamera& camera) const
{
    if (g_FireMgr.IsDebugDrawHeat()) {
        for (NodeList::CIter entry = m_nodes.GetHead(); entry != nullptr; entry = entry->GetNext()) {
            const gcFireNodeSurface& node = *entry->GetValue();
            const unsigned int colour = node.m_pFlame != nullptr ? kFlameNodeColour : kHeatNodeColour;
            eSphereHelper(node.GetPos(), node.m_fRadius, colour, 0).Cull(camera);
        }
    }
    const gcFireContSurfaceMgr* const manager = GetSurfaceMgr();
    if (manager == nullptr || !manager->IsDebugDrawEnabled()) {
        return;
    }
    for (NodeList::CIter entry = m_nodes.GetHead(); entry != nullptr; entry = entry->GetNext()) {
        const gcFireNodeSurface& node = *entry->GetValue();
        eSphereHelper(node.GetPos(), node.m_fSpreadRadius, kSpreadColour, 0).Cull(camera);
    }
    // The scale is about 1 / 2^32, which brings a 32-bit random value to between 0 and 1 before it
    // is stretched to a colour channel. The colour is drawn anew on each call, so a patch changes
    // colour from one drawing to the next.
    const auto channel = [] { return static_cast<unsigned int>(static_cast<float>(cRand()) * kRandomScale * 255.0f); };
    const unsigned int red = channel();
    const unsigned int green = channel();
    const unsigned int blue = channel();
    const unsigned int colour = 0xFF000000u | (red << 16) | (green << 8) | blue;
    for (int i = 0; i < m_nTriangleCount; ++i) {
        mTriangle triangle;
        triangle.v[0] = m_pTriangles[i].corner0;
        triangle.v[1] = m_pTriangles[i].corner1;
        triangle.v[2] = m_pTriangles[i].corner2;
        eTriangleHelper(triangle, colour, 0).Cull(camera);
    }
}
