// The walk every world collision query shares: rooms, room sets, geometry, collider trees
// and heightmap tiles.

#include "eRuntime/collision/query/eCollisionQuery.h"

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/shape/eColliderTree.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/terrain/eHeightmap.h"
#include "eRuntime/terrain/eHeightmapTemplate.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mLine.h"

#include <cfloat>

namespace {

// A mesh shape's collider tree as the walk reads it (the shape checked every index when it
// was read).
class MeshTree final : public eColliderTree {
public:
    // Only a reference is kept, so the mesh must outlive this adapter; the callers build it as a
    // temporary for a single tree walk.
    explicit MeshTree(const eMeshShape& mesh) : m_mesh(mesh) {}

    int GetNumNodes() const override { return m_mesh.GetNodes().GetSize(); }
    uint16_t GetNodeCode(int node) const override { return m_mesh.GetNodes()[node].code; }
    uint16_t GetNodeBoxIndex(int node) const override { return m_mesh.GetNodes()[node].box; }
    int GetNumLeaves() const override { return m_mesh.GetLeaves().GetSize(); }
    uint8_t GetLeafCountByte(int leaf) const override { return m_mesh.GetLeaves()[leaf].count; }
    uint8_t GetLeafSurface(int leaf) const override { return m_mesh.GetLeaves()[leaf].surface; }
    uint16_t GetLeafBoxIndex(int leaf) const override { return m_mesh.GetLeaves()[leaf].box; }
    int GetNumBoxes() const override { return m_mesh.GetNodeBoxes().GetSize(); }
    const mBox& GetBox(int box) const override { return m_mesh.GetNodeBoxes()[box]; }

private:
    const eMeshShape& m_mesh;
};

// The shape when it is exactly a mesh shape, else null.
const eMeshShape* AsMesh(const eShape* shape)
{
    return shape != nullptr && shape->IsExactlyA(eMeshShape::Type()) ? static_cast<const eMeshShape*>(shape)
                                                                      : nullptr;
}

// The collision mesh of a static model's template; null without one.
const eMeshShape* CollisionMeshOf(const eStaticModel& model)
{
    // A missing template, mesh or shape, or a shape of another kind, ends in null, and the model
    // then yields no candidates.
    const eStaticModelTemplate* const modelTemplate = model.GetStaticModelTemplate();
    const eStaticMesh* const mesh = modelTemplate != nullptr ? modelTemplate->GetMesh().Get() : nullptr;
    return mesh != nullptr ? AsMesh(dynamic_cast<const eShape*>(mesh->GetCollisionShape())) : nullptr;
}

// Each geometry of a room's records from head on, walked as Walk, until visit says that
// the query is finished; whether it did.
template <class Walk, class Visit>
bool VisitRoomGeoms(eRoomGeomLink* head, const Visit& visit)
{
    Walk walk(head);
    while (const eRoomGeomLink* const link = walk.Step()) {
        if (visit(link->m_pItem)) {
            return true;
        }
    }
    return false;
}

} // namespace

eCollisionQuery::eCollisionQuery(const eWorld* world, const eRoom* hintRoom, unsigned int collisionMask,
                                 unsigned int flags, const char* statName)
    : m_pWorld(world)
    , m_pHintRoom(hintRoom)
    , m_collisionMask(collisionMask)
    , m_pStatName(statName)
{
    SetStateFlagsOnOff(flags, ~0u);
}

// Runs the whole query: rooms first, then the world's own geometry ring. The world stays locked
// across both passes and is unlocked on the last line, so an early return added between them would
// leave it locked.
void eCollisionQuery::Traverse()
{
    eGeom::CleanNeedsUpdateList();
    m_pWorld->LockWorld(true);
    // One id serves the whole traversal. Rooms are stamped with it and models take it, so
    // something met through several rooms, or in a room and again in the world ring, is handled
    // once.
    const uint32_t cullId = eWorld::GetNextCullId();
    const mVec3 start = GetStartPosition();
    // With a known start room the walk spreads from it through portals. When the start lies in no
    // room, every room set is searched by box instead, until the query finishes.
    if (const eRoom* const startRoom = m_pWorld->GetRoomFromPos(m_pHintRoom, start)) {
        eWorld::VisitRoomsThroughPortals(this, startRoom, cullId, start, cHandleT<eRoom>());
    } else {
        const eRoomSet* const first = m_pWorld->GetFirstRoomSet();
        // The sets form a ring, so the walk ends on meeting the first set again rather than on a
        // null link alone.
        for (const eRoomSet* set = first; set != nullptr && !IsFinished();
             set = set->GetNextSet() == first ? nullptr : set->GetNextSet()) {
            TraverseRoomSet(*set, cullId);
        }
    }
    const bool staticOnly = FindsStaticOnly();
    const eGeom* const firstGeom = staticOnly ? m_pWorld->GetFirstStaticGeom() : m_pWorld->GetFirstGeom();
    // The step function must match the ring that firstGeom came from, or the comparison with
    // firstGeom might never end the loop below.
    eGeom* (eGeom::*const next)() const = staticOnly ? &eGeom::GetNextStatic : &eGeom::GetNext;
    for (const eGeom* geom = firstGeom; geom != nullptr && !IsFinished();
         geom = (geom->*next)() == firstGeom ? nullptr : (geom->*next)()) {
        VisitGeom(geom, cullId);
    }
    m_pWorld->LockWorld(false);
}

// Offers a room's geometry to VisitGeom and then the room's own static model. The stamp is written
// before anything is visited, so a second arrival under the same cull id returns at once.
void eCollisionQuery::VisitRoom(const eRoom& room, uint32_t cullId)
{
    if (room.GetVisitStamp() == cullId) {
        return;
    }
    room.SetVisitStamp(cullId);
    const auto visit = [this, cullId](const eGeom* geom) {
        VisitGeom(geom, cullId);
        return IsFinished();
    };
    // The two walks differ in type as well as in list head, so each head must stay paired with its
    // own walk.
    const bool finished = FindsStaticOnly()
        ? VisitRoomGeoms<eRoomStaticRingWalk<eRoomGeomLink>>(room.GetStaticGeomList(), visit)
        : VisitRoomGeoms<eRoomRingWalk<eRoomGeomLink>>(room.GetGeomList(), visit);
    if (finished) {
        return;
    }
    // The room's model is handled apart from the lists and goes past VisitGeom, so neither its
    // collidable flag nor its sphere is tested. It is passed as kOverlapping because nothing has
    // shown it to be contained, which makes the tree walk test its boxes.
    if (const eGeom* const model = room.GetStaticModel(); model != nullptr && model->IsExactlyA(eStaticModel::Type())) {
        VisitStaticModel(static_cast<const eStaticModel*>(model), cullId, kOverlapping);
    }
}

// Walks the set's room tree, pruning by node box. A room that is reached is tested again on its
// own box, and a handle that no longer resolves is passed over.
void eCollisionQuery::TraverseRoomSet(const eRoomSet& set, uint32_t cullId)
{
    set.GetRoomTree().Walk(
        [this](const eRoomTreeNode& node) {
            mBox box;
            node.GetBox(&box);
            return TestRoomBox(box) ? 1u : 0u;
        },
        [this, cullId](const cHandleT<eRoom>& handle, unsigned int /*result*/) {
            const eRoom* const room = handle.Get();
            if (room != nullptr && TestRoomBox(room->GetBox())) {
                VisitRoom(*room, cullId);
            }
            // True stops this walk, the opposite sense to the tile visitor in TraverseHeightmap.
            return IsFinished();
        });
}

// Skipping dynamic models leaves static models and heightmaps to be found, so the walk may
// keep to the static geometry of the world and its rooms: the rings of it hold it in the
// order of the full lists, and every other geometry would have been passed over.
bool eCollisionQuery::FindsStaticOnly() const
{
    return (GetFlags() & kQuerySkipDynamic) != 0;
}

// Filters by the collidable flag and bounding sphere before dispatching on the exact type;
// geometry of any other type, derived ones included, is passed over. The sphere's classification
// travels on, so a fully contained geometry can skip its box tests later.
void eCollisionQuery::VisitGeom(const eGeom* geom, uint32_t cullId)
{
    if ((geom->GetGeomFlags() & eGeom::kGeomCollidable) == 0) {
        return;
    }
    const int classification = TestGeomSphere(geom->GetLocalToWorld().origin, geom->GetRadius());
    if (classification == kDisjoint) {
        return;
    }
    if (geom->IsExactlyA(eStaticModel::Type())) {
        VisitStaticModel(static_cast<const eStaticModel*>(geom), cullId, classification);
    } else if (geom->IsExactlyA(eDynamicModel::Type())) {
        VisitDynamicModel(static_cast<const eDynamicModel*>(geom), cullId, classification);
    } else if (geom->IsExactlyA(eHeightmap::Type())) {
        VisitHeightmap(static_cast<const eHeightmap*>(geom), cullId, classification);
    }
}

void eCollisionQuery::VisitStaticModel(const eStaticModel* model, uint32_t cullId, int classification)
{
    // The flag is checked first, so a model that the query skips does not take the cull id.
    if ((GetFlags() & kQuerySkipStatic) != 0 || !model->TakeCullId(cullId)) {
        return;
    }
    if (const eMeshShape* const mesh = CollisionMeshOf(*model)) {
        // A static model has a single collision mesh, so its candidates carry collider index 0.
        TraverseColliderTree(model, mesh, MeshTree(*mesh), model->GetLocalToWorld(), classification, 0, true);
    }
}

// Goes through the model's colliders one by one: mesh colliders are walked as trees, while any
// other shape becomes a single candidate. The classification comes from the sphere around the
// whole model, so kContained is taken to hold for each collider too.
void eCollisionQuery::VisitDynamicModel(const eDynamicModel* model, uint32_t cullId, int classification)
{
    if ((GetFlags() & kQuerySkipDynamic) != 0 || !model->TakeCullId(cullId)) {
        return;
    }
    int ignoredCollider = -1;
    // True drops the whole model. Otherwise ignoredCollider may name one collider for the loop to
    // skip, and -1 matches no index.
    if (m_ignore.IsIgnored(model, &ignoredCollider)) {
        return;
    }
    const cArray<eRigidBodyState>& colliders = *model->GetColliderState();
    for (int i = 0; i < colliders.GetSize() && !IsFinished(); ++i) {
        const eShape* const shape = colliders[i].GetShape();
        if (i == ignoredCollider || shape == nullptr) {
            continue;
        }
        mOCS frame;
        model->GetColliderToWorld(i, &frame);
        const uint16_t collider = static_cast<uint16_t>(i);
        if (const eMeshShape* const mesh = AsMesh(shape)) {
            TraverseColliderTree(model, shape, MeshTree(*mesh), frame, classification, collider, false);
            continue;
        }
        // A shape that is not a mesh has one surface for its whole extent, so the surface is
        // checked once, before the collider frame is set.
        const int surface = static_cast<int>(shape->GetSurfaceIndex());
        if (!AcceptsSurface(model, surface)) {
            continue;
        }
        SetColliderFrame(frame);
        AddCandidate(eCollisionInfo {model, shape, 0, collider, static_cast<uint16_t>(surface)}, false);
    }
}

void eCollisionQuery::VisitHeightmap(const eHeightmap* heightmap, uint32_t cullId, int classification)
{
    // Heightmaps count as static geometry here, so kQuerySkipStatic leaves them out along with
    // static models.
    if ((GetFlags() & kQuerySkipStatic) != 0 || !heightmap->TakeCullId(cullId)) {
        return;
    }
    const eHeightmapTemplate* const heightmapTemplate = heightmap->GetHeightmapTemplate();
    if (const eHeightmapShape* const shape =
            heightmapTemplate != nullptr ? heightmapTemplate->GetCollisionShape() : nullptr) {
        TraverseHeightmap(heightmap, *shape, heightmap->GetLocalToWorld(), classification);
    }
}

// The shape's walk spans the tiles' real extent and gives an odd grid's last row and
// column their own spans. A span of one tile was classified on its own box already, so the
// tile is not tested again.
void eCollisionQuery::TraverseHeightmap(const eGeom* geom, const eHeightmapShape& shape, const mOCS& frame,
                                        int classification)
{
    SetColliderFrame(frame);
    shape.VisitTiles(
        classification, [this](const mBox& box) { return ClassifyLocalBox(box); },
        [this, geom, &shape](int tile, int /*classification*/) {
            // The tile number doubles as the surface index, which is why the same value fills both
            // the part and the surface of the candidate.
            if (AcceptsSurface(geom, tile)) {
                const uint16_t index = static_cast<uint16_t>(tile);
                AddCandidate(eCollisionInfo {geom, &shape, index, 0, index}, true);
            }
            // True means carry on here, the reverse of the room tree's callback.
            return !IsFinished();
        });
}

// The tree comes from a file: children, leaves and boxes outside their arrays are
// dropped, a node is popped at most as often as the tree has nodes (so a cycle ends),
// and children that would overflow the fixed stack are dropped.
void eCollisionQuery::TraverseColliderTree(const eGeom* geom, const eShape* shape, const eColliderTree& tree,
                                           const mOCS& frame, int classification, uint16_t collider, bool isStatic)
{
    SetColliderFrame(frame);
    // When the geometry is wholly inside the query volume no box can reject anything, so the nodes
    // are not walked and the leaf array is taken directly.
    if (classification == kContained) {
        TakeEveryLeaf(geom, shape, tree, collider, isStatic);
        return;
    }
    struct Pending {
        int node;
        int classification;
    };
    Pending pending[kColliderStackSize];
    int count = 0;
    // The root is node 0 and starts with the classification of the whole geometry.
    pending[count++] = Pending {0, classification};
    const int numNodes = tree.GetNumNodes();
    for (int pops = 0; count > 0 && pops < numNodes; ++pops) {
        const Pending entry = pending[--count];
        if (entry.node >= numNodes) {
            continue;
        }
        int result = entry.classification;
        // Whatever lies under a contained node is contained too, so its box test is skipped and
        // the result is handed down to its children.
        if (result != kContained) {
            const int box = tree.GetNodeBoxIndex(entry.node);
            // A box index outside the array counts as disjoint, which drops the node with
            // everything below it.
            result = box < tree.GetNumBoxes() ? ClassifyLocalBox(tree.GetBox(box)) : kDisjoint;
            if (result == kDisjoint) {
                continue;
            }
        }
        const uint16_t code = tree.GetNodeCode(entry.node);
        // Codes up to the limit are terminal and their index part names the first leaf of a run.
        // Larger codes are inner nodes, whose index part names the first child.
        if (code <= eColliderTree::kTerminalLimit) {
            TakeLeaves(geom, shape, tree, code & eColliderTree::kIndexMask, result != kContained, collider,
                       isStatic);
            if (IsFinished()) {
                return;
            }
            continue;
        }
        // Children are stored next to each other and only those present use up an index. With
        // index part 10 and bits 0x8000 and 0x2000 set, the children are nodes 10 and 11, not 10
        // and 12. The stack is last in, first out, so node 11 is visited first.
        int child = code & eColliderTree::kIndexMask;
        for (const uint16_t bit : {uint16_t(0x8000), uint16_t(0x4000), uint16_t(0x2000)}) {
            if ((code & bit) != 0 && count < kColliderStackSize) {
                pending[count++] = Pending {child++, result};
            }
        }
    }
}

// Takes one terminal node's run of leaves, from firstLeaf to the leaf that carries the last-leaf
// bit. The end of the array also ends the run, so a bad start index or a missing end bit cannot
// read past it.
void eCollisionQuery::TakeLeaves(const eGeom* geom, const eShape* shape, const eColliderTree& tree, int firstLeaf,
                                 bool testBoxes, uint16_t collider, bool isStatic)
{
    const int numLeaves = tree.GetNumLeaves();
    for (int leaf = firstLeaf; leaf < numLeaves; ++leaf) {
        const int surface = tree.GetLeafSurface(leaf);
        const int box = tree.GetLeafBoxIndex(leaf);
        // A contained node needs no leaf boxes. Otherwise a box index out of range rejects the
        // leaf, as it rejects a node.
        const bool boxPasses = !testBoxes || (box < tree.GetNumBoxes() && ClassifyLocalBox(tree.GetBox(box)) != 0);
        if (boxPasses && AcceptsSurface(geom, surface)) {
            AddCandidate(eCollisionInfo {geom, shape, static_cast<uint16_t>(leaf), collider,
                                         static_cast<uint16_t>(surface)},
                         isStatic);
            if (IsFinished()) {
                return;
            }
        }
        // Checked for rejected leaves as well; if only accepted leaves were checked, the loop
        // would run on into the next node's leaves.
        if ((tree.GetLeafCountByte(leaf) & eColliderTree::kLastLeafBit) != 0) {
            return;
        }
    }
}

// Offers the leaves in array order without reading nodes or boxes, so only the surface filter can
// turn one away.
void eCollisionQuery::TakeEveryLeaf(const eGeom* geom, const eShape* shape, const eColliderTree& tree,
                                    uint16_t collider, bool isStatic)
{
    for (int leaf = 0; leaf < tree.GetNumLeaves(); ++leaf) {
        const int surface = tree.GetLeafSurface(leaf);
        if (AcceptsSurface(geom, surface)) {
            AddCandidate(eCollisionInfo {geom, shape, static_cast<uint16_t>(leaf), collider,
                                         static_cast<uint16_t>(surface)},
                         isStatic);
        }
    }
}

// Whether the sphere of radius reach around centre touches the segment. From (0,0,0) to (10,0,0)
// with centre (12,0,0) and reach 2, the closest point is (10,0,0) and 4 <= 4 passes, so touching
// counts.
bool eCollisionQuery::SegmentReaches(const mVec3& start, const mVec3& end, const mVec3& centre, float reach)
{
    // A negative reach means no limit. It has to be caught here because squaring loses the sign:
    // -1 would otherwise act as a reach of 1.
    if (reach < 0.0f) {
        return true;
    }
    mVec3 closest;
    mLine::FindClosestPointOnSegment(start, end, centre, &closest);
    return closest.DistanceSquared(centre) <= reach * reach;
}

// The shape's bounds in its own space, widened by radius, so that a sphere of that radius can be
// tested as a point against the box.
mBox eCollisionQuery::LocalReachOf(const eShape& shape, float radius)
{
    // Starts as wide as floats allow, so if GetAABB leaves the box untouched, the result excludes
    // nothing instead of everything.
    mBox box(mVec3(-FLT_MAX), mVec3(FLT_MAX));
    shape.GetAABB(&box, mOCS::Identity());
    box.Grow(mVec3(radius));
    return box;
}

// GetSurface only looks the surface up; it is not const for the kinds' own reasons.
const eSurface* eCollisionQuery::SurfaceOf(const eGeom* geom, int index)
{
    return const_cast<eGeom*>(geom)->GetSurface(index).Get();
}

// The filter shared by leaves, tiles and simple shapes. One common mask bit is enough: a query
// mask of 6 accepts a surface mask of 4 but not 1. An index without a surface is rejected, and
// soft surfaces are refused only under kQuerySkipSoft.
bool eCollisionQuery::AcceptsSurface(const eGeom* geom, int index) const
{
    const eSurface* const surface = SurfaceOf(geom, index);
    return surface != nullptr && (m_collisionMask & surface->GetCollisionMask()) != 0 &&
           !((GetFlags() & kQuerySkipSoft) != 0 && surface->IsSoft());
}

// Records that something was hit. The kQueryHitFound state is raised only for queries that asked
// to stop at the first hit; for others just the result changes.
void eCollisionQuery::MarkHit()
{
    m_bResult = true;
    if ((GetFlags() & kQueryStopAtFirstHit) != 0) {
        SetStateFlagsOnOff(kQueryHitFound, 0);
    }
}
