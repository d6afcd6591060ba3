#include "eRuntime/physics/eBroadphase.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/query/eCollisionCullBins.h"
#include "eRuntime/collision/query/eCollisionQuery.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/geom/eStaticGeom.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/system/eConfigBase.h"

namespace {

int ConfiguredTreeNodes()
{
    const eConfigBase* const config = eConfigBase::Get();
    return config != nullptr ? config->GetCollisionTreeNodes() : eBroadphase::kDefaultTreeNodes;
}

int ConfiguredPairs()
{
    const eConfigBase* const config = eConfigBase::Get();
    return config != nullptr ? config->GetCollisionPairs() : eBroadphase::kDefaultPairs;
}

// Steps along each body's ring that a pair lookup takes before it leaves the search to the
// pair set: about the comparisons of the set's search.
constexpr int kMaxRingSteps = 8;

// Equal keys: the same bodies, static geometry and primitive.
bool SameKey(const eCollisionPair& a, const eCollisionPair& b)
{
    return a.GetBodyA() == b.GetBodyA() && a.GetBodyB() == b.GetBodyB() && a.GetStaticGeom() == b.GetStaticGeom() &&
           a.GetPrimitive() == b.GetPrimitive();
}

// x, then y, then z.
int ComparePositions(const mVec3& a, const mVec3& b)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a[axis] != b[axis]) {
            return a[axis] < b[axis] ? -1 : 1;
        }
    }
    return 0;
}

const mVec3& PositionOf(const eRigidBodyState* body)
{
    static const mVec3 kNoBody(0.0f);
    return body != nullptr ? body->GetLocalToWorld().origin : kNoBody;
}

// By position; bodies at one position by their stable order.
bool BodyBefore(const eRigidBodyState& a, const eRigidBodyState& b)
{
    const int order = ComparePositions(PositionOf(&a), PositionOf(&b));
    return order != 0 ? order < 0 : eRigidBodyState::Precedes(&a, &b);
}

// By body A's position, body B's (none at the origin) and the primitive; pairs equal in
// these by their bodies' stable order.
bool PairBefore(const eCollisionPair& a, const eCollisionPair& b)
{
    int order = ComparePositions(PositionOf(a.GetBodyA()), PositionOf(b.GetBodyA()));
    if (order == 0) {
        order = ComparePositions(PositionOf(a.GetBodyB()), PositionOf(b.GetBodyB()));
    }
    if (order != 0) {
        return order < 0;
    }
    if (a.GetPrimitive() != b.GetPrimitive()) {
        return a.GetPrimitive() < b.GetPrimitive();
    }
    if (a.GetBodyA() != b.GetBodyA()) {
        return eRigidBodyState::Precedes(a.GetBodyA(), b.GetBodyA());
    }
    return eRigidBodyState::Precedes(a.GetBodyB(), b.GetBodyB());
}

} // namespace

eBroadphase::eBroadphase() : eBroadphase(ConfiguredTreeNodes(), ConfiguredPairs()) {}

eBroadphase::eBroadphase(int treeNodes, int pairs) : m_allocator(treeNodes), m_pairs(pairs)
{
    m_tree.SetAllocator(&m_allocator);
}

eBroadphase::~eBroadphase()
{
    m_tree.Flatten();
    const auto* const root = m_tree.GetRootNode();
    while (root != nullptr && root->objects != nullptr) {
        RemoveRigidBody(root->objects);
    }
    // Pairs of bodies that were never filed (a biped's contact pairs any two bodies).
    while (m_pAwakePairs != nullptr) {
        RemovePair(m_pAwakePairs);
    }
    while (m_pSleepingPairs != nullptr) {
        RemovePair(m_pSleepingPairs);
    }
}

// ---- Bodies ----

void eBroadphase::AddRigidBody(eRigidBodyState* body)
{
    if (body->IsInBroadphase()) {
        return;
    }
    m_tree.AddObject(body, true);
    if (!body->IsInBroadphase()) {
        return; // no tree node to file it in
    }
    ++m_nBodies;
    if ((body->GetFlags() & eRigidBodyState::kNotPlaced) == 0) {
        UpdatePairs(body);
    }
}

void eBroadphase::RemoveRigidBody(eRigidBodyState* body)
{
    body->SetFlagsOnOff(0, eRigidBodyState::kInWorld);
    if (body->IsInBroadphase()) {
        m_tree.RemoveObject(body, true);
        --m_nBodies;
    }
    RemovePairs(body);
    body->InvalidatePairs();
}

void eBroadphase::UpdateRigidBody(eRigidBodyState* body)
{
    m_tree.UpdateObject(body);
    UpdatePairs(body);
}

// ---- Pair search ----

void eBroadphase::UpdatePairs(eRigidBodyState* body)
{
    if ((body->GetFlags() & eRigidBodyState::kInWorld) == 0) {
        return;
    }
    MarkPairsUnvisited(body);
    mBox box;
    body->GetAABB(&box);

    class tDynamicPairs final : public eDynamicAABBTree<eRigidBodyState>::eVisitor {
    public:
        tDynamicPairs(eBroadphase* broadphase, eRigidBodyState* body) : m_pBroadphase(broadphase), m_pBody(body) {}
        void Visit(eRigidBodyState* other) override { m_pBroadphase->AddDynamicPair(m_pBody, other); }

    private:
        eBroadphase* m_pBroadphase;
        eRigidBodyState* m_pBody;
    };
    tDynamicPairs dynamicPairs(this, body);
    m_tree.Query(m_tree.BalancedRoot(), box, body, dynamicPairs);

    AddStaticPairs(body, box);
    RemoveUnvisitedPairs(body);
}

// The bins are large (about 13 KiB) but live on the stack for the search only: a geometry's
// update inside the query may search another body's pairs.
void eBroadphase::AddStaticPairs(eRigidBodyState* body, const mBox& box)
{
    const eGeom* const geom = body->GetGeom();
    const eWorld* const world = geom != nullptr ? geom->GetWorld() : nullptr;
    if (world == nullptr) {
        return;
    }
    const eRoom* const room = geom->GetPrimaryRoom(); // brings a stale frame up to date first
    eCollisionCullBins bins;
    eCullBoxQuery query(world, room, body->GetCollisionMask(), eCollisionQuery::kQuerySkipDynamic, &bins, box);
    // Every body update counts under the one name: looked up once.
    static const eCollisionViewStat& s_cullBoxes = eCollision::FindOrAddStat(query.GetStatName());
    eCollision::IncrementStat(s_cullBoxes);
    query.Traverse();
    for (int i = 0; i < bins.staticCount; ++i) {
        const eCollisionInfo& entry = bins.staticEntries[i];
        AddStaticPair(body, entry.geom, entry.shape, entry.primitive);
    }
}

eCollisionPair* eBroadphase::AddDynamicPair(eRigidBodyState* a, eRigidBodyState* b)
{
    if (a == b) {
        return nullptr; // a pair of one body would sit in its ring twice
    }
    eRigidBodyState* const bodyA = eRigidBodyState::Precedes(a, b) ? a : b;
    eRigidBodyState* const bodyB = bodyA == a ? b : a;
    const unsigned int flags = bodyA->GetFlags() | bodyB->GetFlags();
    if ((flags & eRigidBodyState::kSimulated) != 0 && (flags & eRigidBodyState::kMeshShape) != 0) {
        AddMeshShapePairs(bodyA, bodyB);
        return nullptr;
    }
    eCollisionPair candidate(bodyA, bodyB);
    return FindOrAddPair(candidate);
}

void eBroadphase::AddStaticPair(eRigidBodyState* body, const eGeom* geom, const eShape* shape, unsigned short primitive)
{
    eCollisionPair candidate(body, geom, shape, primitive);
    FindOrAddPair(candidate);
}

void eBroadphase::AddMeshShapePairs(eRigidBodyState* a, eRigidBodyState* b)
{
    eRigidBodyState* const meshBody = (a->GetFlags() & eRigidBodyState::kMeshShape) != 0 ? a : b;
    eRigidBodyState* const other = meshBody == a ? b : a;
    const eShape* const shape = meshBody->GetShape();
    if (shape == nullptr || !shape->IsExactlyA(eMeshShape::Type())) {
        return;
    }
    const int leaves = static_cast<const eMeshShape*>(shape)->GetLeaves().GetSize();
    for (int leaf = 0; leaf < leaves; ++leaf) {
        eCollisionPair candidate(other, meshBody, static_cast<uint16_t>(leaf));
        FindOrAddPair(candidate);
    }
}

eCollisionPair* eBroadphase::FindOrAddPair(eCollisionPair& candidate)
{
    if (!candidate.CanCollide()) {
        return nullptr;
    }
    if (eCollisionPair* const found = FindPair(candidate)) {
        found->SetFlagsOnOff(0, eCollisionPair::kUnvisited);
        return found;
    }
    eCollisionPair* const pair = m_pairs.Insert(candidate);
    if (pair == nullptr) {
        return nullptr;
    }
    pair->GetBodyA()->AddToPair(pair);
    if (pair->GetBodyB() != nullptr) {
        pair->GetBodyB()->AddToPair(pair);
    }
    LinkPair(pair);
    return pair;
}

// A stored pair is in the rings of both its bodies, which are short while the bodies are
// apart from static geometry. Walking the two rings in step ends at the pair or, as soon as
// the shorter ring ends, with the proof that there is none; bodies that both have many pairs
// leave the search to the set.
eCollisionPair* eBroadphase::FindPair(const eCollisionPair& candidate) const
{
    eRigidBodyState* const bodies[2] = {candidate.GetBodyA(), candidate.GetBodyB()};
    if (bodies[1] == nullptr) {
        return m_pairs.Find(candidate);
    }
    eCollisionPair* next[2] = {bodies[0]->GetFirstPair(), bodies[1]->GetFirstPair()};
    for (int step = 0; step < kMaxRingSteps; ++step) {
        for (int side = 0; side < 2; ++side) {
            eCollisionPair* const pair = next[side];
            if (pair == nullptr) {
                return nullptr;
            }
            if (SameKey(*pair, candidate)) {
                return pair;
            }
            eCollisionPair* const following = bodies[side]->NextPair(pair);
            next[side] = following != bodies[side]->GetFirstPair() ? following : nullptr;
        }
    }
    return m_pairs.Find(candidate);
}

// ---- Rings of pairs ----

void eBroadphase::LinkPair(eCollisionPair* pair)
{
    if (pair->GetRingNext() != nullptr) {
        return;
    }
    const bool sleeping = pair->BodiesSleeping();
    eCollisionPair::Ring::Append(sleeping ? m_pSleepingPairs : m_pAwakePairs, pair);
    const unsigned int flag = eCollisionPair::kInSleepingRing;
    pair->SetFlagsOnOff(sleeping ? flag : 0u, sleeping ? 0u : flag);
}

void eBroadphase::UnlinkPair(eCollisionPair* pair)
{
    if (pair->GetRingNext() == nullptr) {
        return;
    }
    const bool sleeping = (pair->GetFlags() & eCollisionPair::kInSleepingRing) != 0;
    eCollisionPair::Ring::Remove(sleeping ? m_pSleepingPairs : m_pAwakePairs, pair);
}

void eBroadphase::UpdatePair(eCollisionPair* pair)
{
    const bool inSleepingRing = (pair->GetFlags() & eCollisionPair::kInSleepingRing) != 0;
    if (pair->GetRingNext() != nullptr && inSleepingRing != pair->BodiesSleeping()) {
        UnlinkPair(pair);
        LinkPair(pair);
    }
}

// ---- Pair removal ----

void eBroadphase::MarkPairsUnvisited(eRigidBodyState* body)
{
    body->ForEachPair([](eCollisionPair* pair) { pair->SetFlagsOnOff(eCollisionPair::kUnvisited, 0); });
}

template <class Gather>
void eBroadphase::RemoveGathered(Gather&& gather)
{
    eCollisionPair* batch[kGatherBatch];
    for (;;) {
        const int count = gather(batch);
        for (int i = 0; i < count; ++i) {
            RemovePair(batch[i]);
        }
        if (count < kGatherBatch) {
            return;
        }
    }
}

void eBroadphase::RemoveUnvisitedPairs(eRigidBodyState* body)
{
    RemoveGathered([body](eCollisionPair** batch) {
        int count = 0;
        body->ForEachPair([&](eCollisionPair* pair) {
            if (count < kGatherBatch && (pair->GetFlags() & eCollisionPair::kUnvisited) != 0) {
                batch[count++] = pair;
            }
        });
        return count;
    });
}

void eBroadphase::RemovePairs(eRigidBodyState* body)
{
    while (eCollisionPair* const pair = body->GetFirstPair()) {
        RemovePair(pair);
    }
}

// A sleeping pair is gathered as well as an awake one: once the geometry is gone, a body
// that wakes must not collide with it.
void eBroadphase::RemoveGeomPairs(const eGeom* geom)
{
    if (geom == nullptr || !geom->IsA(eStaticGeom::Type())) {
        return;
    }
    RemoveGathered([this, geom](eCollisionPair** batch) {
        int count = 0;
        const auto gather = [&](eCollisionPair* pair) {
            if (pair->GetStaticGeom() == geom) {
                batch[count++] = pair;
            }
            return count < kGatherBatch;
        };
        eCollisionPair::Ring::ForEach(m_pAwakePairs, gather);
        if (count < kGatherBatch) {
            eCollisionPair::Ring::ForEach(m_pSleepingPairs, gather);
        }
        return count;
    });
}

void eBroadphase::RemovePair(eCollisionPair* pair)
{
    pair->GetBodyA()->RemoveFromPair(pair);
    if (pair->GetBodyB() != nullptr) {
        pair->GetBodyB()->RemoveFromPair(pair);
    }
    pair->RemoveContacts();
    UnlinkPair(pair);
    m_pairs.Remove(pair);
}

// ---- Whole-world passes ----

void eBroadphase::InvalidateAllPairs()
{
    class tInvalidate final : public eDynamicAABBTree<eRigidBodyState>::eNodeVisitor {
    public:
        explicit tInvalidate(std::vector<eRigidBodyState*>* list) : m_pList(list) {}
        void VisitNode(eDynamicAABBTreeNode<eRigidBodyState>* node, int /*depth*/) override
        {
            eRigidBodyState* body = node->objects;
            for (int i = 0; i < node->count; ++i, body = body->GetTreeNext()) {
                body->InvalidatePairs();
                m_pList->push_back(body);
            }
        }

    private:
        std::vector<eRigidBodyState*>* m_pList;
    };
    // A body a split moves into a child is listed again there; its later updates find
    // nothing to do.
    m_invalidated.clear();
    tInvalidate invalidate(&m_invalidated);
    m_tree.Walk(m_tree.BalancedRoot(), invalidate);
    for (size_t i = 0; i < m_invalidated.size(); ++i) {
        m_invalidated[i]->Update();
    }
}

void eBroadphase::MakeDeterministic()
{
    m_tree.Flatten();
    if (auto* const root = m_tree.GetRootNode()) {
        root->objects = eRigidBodyState::TreeRing::Sort(root->objects, BodyBefore);
    }
    InvalidateAllPairs();
    m_pAwakePairs = eCollisionPair::Ring::Sort(m_pAwakePairs, PairBefore);
    m_pSleepingPairs = eCollisionPair::Ring::Sort(m_pSleepingPairs, PairBefore);
    ClearAccumulatedImpulses(m_pAwakePairs);
    ClearAccumulatedImpulses(m_pSleepingPairs);
}

void eBroadphase::ClearAccumulatedImpulses(eCollisionPair* head)
{
    eCollisionPair::Ring::ForEach(head, [](eCollisionPair* pair) {
        pair->ClearAccumulators();
        pair->RemoveContacts();
        pair->SetFlagsOnOff(0, eCollisionPair::kAxisCached);
    });
}
