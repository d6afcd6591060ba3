/*
 * Spreads fire away from a container as a path of nodes. Update counts down to an attempt, which
 * gathers heat, turns it into odds and on a lucky draw lays a line of unlit nodes and lights the
 * first. From then on ProgressPath heats the burning nodes, lights the next one when a spread
 * timer ends and frees those that burn out. Nodes come from one pool shared by all containers of
 * this class, so CreateStaticPool must have run before a path can be laid. Water or an inactive
 * owner gives nodes back early.
 */
#include "gcKernel/fire/gcFireContFireSpreader.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireContFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/fire/gcSweepAndPrune.h"
#include "gcKernel/net/gcPlayer.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/editor/eBoxHelper.h"
#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "mAlgebra/mBasis.h"

#include <algorithm>

template class cReflected<gcFireContFireSpreader, gcFireCont>;

using gcFireNodeFireSpreader = gcFireContFireSpreader::gcFireNodeFireSpreader;

namespace {

constexpr int kPoolSize = gcFireContFireSpreader::kNodePoolSize;
constexpr float kNewBoxReach = 0.5f; // metres
constexpr float kNever = -1.0f; // odds no draw meets
constexpr unsigned int kBoxColour = 0xFFFFFFFFu;
constexpr unsigned int kDetectionColour = 0xFF00FF00u;
constexpr unsigned int kFlameNodeColour = 0xFFFF0000u;
constexpr unsigned int kSpreaderNodeColour = 0xFF7F0000u;

// The nodes every spreader takes from, the free list (last freed first) and the entries of
// the spreaders' paths.
struct sNodePool {
    gcFireNodeFireSpreader nodes[kPoolSize];
    gcFireContFireSpreader::NodeList::cNodePool freeEntries;
    gcFireContFireSpreader::NodeList::cNodePool pathEntries;
    gcFireContFireSpreader::NodeList freeList;
};

// Never destroyed: spreaders still held at exit give their nodes back after every
// function-local static is gone.
sNodePool& NodePool()
{
    static sNodePool& s_pool = *new sNodePool;
    return s_pool;
}

mBox CubeAbout(const mVec3& centre, float reach)
{
    mVec3 low;
    mVec3 high;
    low.Sub(centre, mVec3(reach));
    high.Add(centre, mVec3(reach));
    return mBox(low, high);
}

void PlaceFlames(const gcFireNode& node)
{
    for (gcFlame* const flame : {node.m_pFlame, node.m_pFadingFlame}) {
        if (flame != nullptr) {
            flame->SetLocalToWorld(node.m_localToWorld);
        }
    }
}

} // namespace

// ---- The node pool ----

bool gcFireContFireSpreader::CreateStaticPool(cMemPool* pool)
{
    sNodePool& nodes = NodePool();
    // The capacity is 0 until the entries are first created, so the count is compared only once
    // the pool has been built. Rebuilding with nodes out would put a node on the free list while a
    // path still holds it.
    if (nodes.freeEntries.GetCapacity() > 0 && nodes.freeList.GetCount() != kPoolSize) {
        cLogError_("gcFireContFireSpreader: the node pool is not rebuilt while [%i] nodes are in use.",
                   kPoolSize - nodes.freeList.GetCount());
        return false;
    }
    nodes.freeList.RemoveAll();
    if (!nodes.freeEntries.Create(kPoolSize, pool) || !nodes.pathEntries.Create(kPoolSize, pool)) {
        cLogError_("gcFireContFireSpreader: no room for the node pool's [%i] list entries.", kPoolSize);
        nodes.freeEntries.Release();
        nodes.pathEntries.Release();
        return false;
    }
    nodes.freeList.SetNodePool(&nodes.freeEntries);
    for (gcFireNodeFireSpreader& node : nodes.nodes) {
        node.Create(0.0f);
        nodes.freeList.AddTail(&node);
    }
    return true;
}

// Does nothing while a node is still out on a path, and nothing when the pool was never built, as
// the count is then 0. The list gives up its entries before their storage goes.
void gcFireContFireSpreader::ReleaseStaticPool()
{
    sNodePool& nodes = NodePool();
    if (nodes.freeList.GetCount() != kPoolSize) {
        return;
    }
    nodes.freeList.RemoveAll();
    nodes.freeEntries.Release();
    nodes.pathEntries.Release();
}

int gcFireContFireSpreader::GetFreeNodeCount() { return NodePool().freeList.GetCount(); }

// ---- The container ----

gcFireContFireSpreader::gcFireContFireSpreader(cBase* owner) : cReflected(owner)
{
    m_pathNodes.SetNodePool(&NodePool().pathEntries);
    m_prevLocalToWorld = GetLocalToWorld();
    SetAABBox(CubeAbout(GetPos(), kNewBoxReach));
    Register(kFireSpreader);
}

// FreeNode tells the manager about each node, so the nodes go while the container is still
// registered.
gcFireContFireSpreader::~gcFireContFireSpreader()
{
    FreeAllNodes();
    DeleteEffects();
    Unregister();
}

// Nodes and effects belong to one container and are not copied. This one gives back its own and
// starts without a path, even when the source is burning; it gets as many effect slots, all empty.
gcFireContFireSpreader& gcFireContFireSpreader::operator=(const gcFireContFireSpreader& source)
{
    if (this == &source) {
        return *this;
    }
    FreeAllNodes();
    DeleteEffects();
    AssignKeepingRegistration(source);
    m_fQueriedHeat = source.m_fQueriedHeat;
    m_fDetectionRadius = source.m_fDetectionRadius;
    m_fAttemptTimer = source.m_fAttemptTimer;
    m_effects.SetSize(source.m_effects.GetSize(), nullptr);
    m_prevLocalToWorld = source.m_prevLocalToWorld;
    UpdateBounds();
    return *this;
}

// The detection radius is read before UpdateBounds, which builds the box from it, and the nodes
// are freed before it, so that the box shrinks back to that radius alone.
void gcFireContFireSpreader::Reset(cMemPool* pool, bool full)
{
    gcFireCont::Reset(pool, full);
    const gcFireContFireSpreaderTemplate* const spreader = GetSpreaderTemplate();
    m_fDetectionRadius = spreader != nullptr ? spreader->GetDetectionRadius() : 0.0f;
    // A random share of the interval, so that spreaders reset together do not all try in the same
    // frame: with 4 seconds between attempts, the first comes somewhere within the first 4.
    m_fAttemptTimer = spreader != nullptr ? spreader->GetSpreadFrequency() * cRandUnit() : 0.0f;
    DeleteEffects();
    m_effects.SetSize(spreader != nullptr ? spreader->GetEffectsParticles().GetSize() : 0, nullptr);
    FreeAllNodes();
    UpdateBounds();
    MoveFinderEntry();
}

const gcFireContFireSpreaderTemplate* gcFireContFireSpreader::GetSpreaderTemplate() const
{
    return GetTemplateOf<gcFireContFireSpreaderTemplate>();
}

const gcFlammableMaterial* gcFireContFireSpreader::GetMaterial() const
{
    return GetMaterialOf<gcFireContFireSpreaderTemplate>();
}

// A template without a material or a flame lays no path: lighting reads the one, the box
// the other.
bool gcFireContFireSpreader::CanSpread() const
{
    const gcFireContFireSpreaderTemplate* const spreader = GetSpreaderTemplate();
    return spreader != nullptr && spreader->GetFlammableMaterial() != nullptr &&
        spreader->GetFlameTemplate() != nullptr;
}

// ---- The update ----

void gcFireContFireSpreader::Update(float period, float /*scaledPeriod*/)
{
    const gcEntity* const owner = GetEntity();
    if (owner == nullptr || !owner->IsActive()) {
        FreeAllNodes();
        DeleteEffects();
        return;
    }
    m_fAttemptTimer -= period;
    if (m_fAttemptTimer <= 0.0f && !Attempt(period)) {
        return;
    }
    // False means that no node was burning, so the fire can no longer reach any unlit nodes that
    // remain. They go back to the pool and the box shrinks. This also runs on updates without a
    // path.
    if (!ProgressPath(period)) {
        FreeAllNodes();
        UpdateBounds();
        MoveFinderEntry();
    }
    // Queried heat counts for this update only; if kept, it would add up and raise the odds of the
    // next attempt.
    m_fQueriedHeat = 0.0f;
}

// The return value says whether Update may go on, not whether a path was laid. The timer is set
// first, so every way out leaves a fresh wait behind it.
bool gcFireContFireSpreader::Attempt(float period)
{
    const gcFireContFireSpreaderTemplate* const spreader = GetSpreaderTemplate();
    m_fAttemptTimer = spreader != nullptr ? spreader->GetSpreadFrequency() : 0.0f;
    // One path at a time: while nodes are left, the attempt is put off by kRetryDelay and the
    // effects of the current path stay.
    if (m_pathNodes.GetCount() > 0) {
        m_fAttemptTimer = kRetryDelay;
        return true;
    }
    DeleteEffects();
    const gcPlayer* const slot = gcPlayer::Get(0);
    const gcEntity* const player = slot != nullptr ? gcEntity::Cast(slot->GetEntity().Get()) : nullptr;
    if (player == nullptr) {
        return false;
    }
    if (!CanSpread()) {
        return true;
    }
    const float shutoff = spreader->GetShutoffDistance();
    if (player->GetLocalToWorld().origin.DistanceSquared(GetPos()) > shutoff * shutoff) {
        return true;
    }
    QueryHeat(period);
    const float odds = SpreadOdds(*spreader);
    if (odds < 0.0f || cRandUnit() > odds) {
        return true;
    }
    LayPath(*spreader, PathDirection(*spreader, *player));
    return true;
}

// Equal heats divide by nothing: at that heat, and above it while the odds rise, the odds
// are "Max Odds"; above it with falling odds there are none.
float gcFireContFireSpreader::SpreadOdds(const gcFireContFireSpreaderTemplate& spreader) const
{
    const float minHeat = spreader.GetMinHeat();
    const float maxHeat = spreader.GetMaxHeat();
    const float minOdds = spreader.GetMinOdds();
    const float maxOdds = spreader.GetMaxOdds();
    if (!(m_fQueriedHeat >= minHeat)) {
        return kNever;
    }
    if (maxHeat == minHeat) {
        return m_fQueriedHeat == minHeat || maxOdds >= minOdds ? maxOdds : kNever;
    }
    // Between the two heats the odds follow a straight line: heats 10 to 20 with odds 0.2 to 0.8
    // give 0.5 at heat 15. Above the upper heat the line would go on rising, to 2.0 at heat 40, so
    // it is cut at the upper odds, here 0.8.
    return std::min((m_fQueriedHeat - minHeat) / (maxHeat - minHeat) * (maxOdds - minOdds) + minOdds, maxOdds);
}

mVec3 gcFireContFireSpreader::PathDirection(const gcFireContFireSpreaderTemplate& spreader,
                                            const gcEntity& player) const
{
    const mBasis& frame = GetLocalToWorld().basis;
    const mVec3& up = frame[2];
    mVec3 direction = frame[1];
    if (spreader.GetTargetPlayer()) {
        mVec3 toPlayer;
        GetEntity()->GetVecToEntity(&player, &toPlayer);
        // Takes away the part of the vector that runs along up, so the path stays level with the
        // container however high the player stands: (4, 0, 3) with up on z becomes (4, 0, 0), then
        // (1, 0, 0). A player straight above leaves a zero vector, which is not normalised.
        direction.AddScaled(toPlayer, up, -up.Dot(toPlayer));
        if (direction.Dot(direction) != 0.0f) {
            direction.Normalize();
        }
    }
    if (spreader.GetHeadingVariance() != 0.0f) {
        mBasis turn;
        // A draw from 0 to 1 becomes a factor from 1 to -1, so the turn is at most the variance to
        // either side: with a variance of 30, a draw of 0.25 turns by 15.
        turn.SetAxisAngle(up, (1.0f - 2.0f * cRandUnit()) * spreader.GetHeadingVariance());
        const mVec3 heading = direction;
        direction.Xform(heading, turn);
    }
    return direction;
}

// The spacing is at least kLeastNodeDistance, so that a path ends whatever its data; an
// empty pool ends it early.
void gcFireContFireSpreader::LayPath(const gcFireContFireSpreaderTemplate& spreader, const mVec3& direction)
{
    const float length =
        spreader.GetMinLength() + (spreader.GetMaxLength() - spreader.GetMinLength()) * cRandUnit();
    mVec3 side;
    side.Cross(direction, GetLocalToWorld().basis[2]);
    gcFireNodeFireSpreader* first = nullptr;
    float along = 0.0f;
    float offset = 0.0f;
    // The first node stands on the container itself, at distance 0. With a length of 5 and a
    // spacing of 2, nodes stand at 0, 2 and 4, and the loop ends at 6.
    while (length >= along) {
        mVec3 point;
        point.AddScaled(GetPos(), 1.0f, direction, along, side, offset);
        gcFireNodeFireSpreader* const node = SpawnNode(point);
        if (node == nullptr) {
            break;
        }
        if (first == nullptr) {
            first = node;
            CreateEffects(spreader);
        }
        const float spacing = spreader.GetMinNodeDistance() +
            (spreader.GetMaxNodeDistance() - spreader.GetMinNodeDistance()) * cRandUnit();
        along += std::max(spacing, kLeastNodeDistance);
        // The offset adds up from node to node, so the path wanders: with a variance of 1 the
        // third node can be up to 2 off the straight line.
        offset += (1.0f - 2.0f * cRandUnit()) * spreader.GetNodeVariance();
    }
    if (first != nullptr) {
        LightNode(first);
    }
    UpdateBounds();
    MoveFinderEntry();
}

// Walks the path once from its start, so list order is the order in which the fire travels. The
// result tells whether a node was burning when the walk reached it; one that burns out in this
// very pass still counts, and the path is given up on a later update.
bool gcFireContFireSpreader::ProgressPath(float period)
{
    bool igniteNext = false;
    bool anyBurning = false;
    NodeList::CIter next = nullptr;
    for (NodeList::CIter entry = m_pathNodes.GetHead(); entry != nullptr; entry = next) {
        // Fetched first, since FreeNode below takes the current entry off the list.
        next = entry->GetNext();
        gcFireNodeFireSpreader* const node = entry->GetValue();
        if (!node->m_bBurning) {
            // A timer that ended earlier in this walk lights the first unlit node after it. That
            // node starts to heat up and count down at the next update, as the walk moves on here.
            if (igniteNext) {
                LightNode(node);
                igniteNext = false;
            }
            continue;
        }
        anyBurning = true;
        node->m_fTemp = std::min(node->m_fTemp + node->m_fHeatRate * period, node->m_fMaxTemp);
        // The timer is counted only while it is above 0, so it ends once and each node passes the
        // fire on at most once. If no unlit node follows, nothing is lit.
        if (node->m_fSpreadTimer > 0.0f) {
            node->m_fSpreadTimer -= period;
            igniteNext = igniteNext || node->m_fSpreadTimer <= 0.0f;
        }
        // A burn timer that starts at 0 never runs, which is how a burn duration of 0 burns
        // without end.
        if (node->m_fBurnTimer > 0.0f) {
            node->m_fBurnTimer -= period;
            if (node->m_fBurnTimer <= 0.0f) {
                FreeNode(node);
            }
        }
    }
    return anyBurning;
}

// ---- Effects ----

void gcFireContFireSpreader::CreateEffects(const gcFireContFireSpreaderTemplate& spreader)
{
    const gcFireContFireSpreaderTemplate::Effects& templates = spreader.GetEffectsParticles();
    cMemPool* const pool = GetPool() != nullptr ? GetPool() : cMemPool::GetPoolFromPtr(this);
    const int count = std::min(templates.GetSize(), m_effects.GetSize());
    for (int i = 0; i < count; ++i) {
        eGeomTemplate::CreateAndResetInstance(pool, this, templates[i].Get(), &m_effects[i]);
    }
    UpdateEffectsPos();
}

void gcFireContFireSpreader::DeleteEffects()
{
    for (int i = 0; i < m_effects.GetSize(); ++i) {
        delete m_effects[i];
        m_effects[i] = nullptr;
    }
}

void gcFireContFireSpreader::UpdateEffectsPos()
{
    for (int i = 0; i < m_effects.GetSize(); ++i) {
        if (m_effects[i] != nullptr) {
            m_effects[i]->SetLocalToWorld(GetLocalToWorld());
        }
    }
}

// ---- Nodes ----

gcFireNodeFireSpreader* gcFireContFireSpreader::SpawnNode(const mVec3& point)
{
    sNodePool& pool = NodePool();
    const NodeList::CIter freeEntry = pool.freeList.GetHead();
    if (freeEntry == nullptr) {
        cLogWarn_("gcFireContFireSpreader: all [%i] path nodes are in use; the path ends at [%i] nodes.", kPoolSize,
                     m_pathNodes.GetCount());
        return nullptr;
    }
    gcFireNodeFireSpreader* const node = freeEntry->GetValue();
    pool.freeList.Remove(freeEntry);
    const NodeList::CIter entry = m_pathNodes.AddTail(node);
    if (entry == nullptr) {
        // The node has already left the free list, so without this step it would be lost to the
        // pool.
        pool.freeList.AddHead(node);
        cLogWarn_("gcFireContFireSpreader: no path entry is free; the path ends at [%i] nodes.",
                     m_pathNodes.GetCount());
        return nullptr;
    }
    const gcFlammableMaterial* const material = GetMaterial();
    node->Create(material != nullptr ? material->GetMaxTemp() : 0.0f);
    node->m_listEntry = entry;
    node->m_localToWorld = GetLocalToWorld();
    PlaceFlames(*node);
    node->m_localToWorld.origin = point;
    const gcFireContFireSpreaderTemplate* const spreader = GetSpreaderTemplate();
    node->SetFlameTemplate(spreader != nullptr ? spreader->GetFlameTemplate() : nullptr);
    node->m_nSweepAndPruneIdx = GetSweepAndPruneIdx();
    node->m_fSpreadTimer = spreader != nullptr ? spreader->GetSpreadDelay() : 0.0f;
    node->m_fBurnTimer = spreader != nullptr ? spreader->GetBurnDuration() : 0.0f;
    if (gcFireContMgr* const manager = GetFireContMgr()) {
        manager->AddNode(node);
    }
    return node;
}

void gcFireContFireSpreader::LightNode(gcFireNodeFireSpreader* node)
{
    const gcFlammableMaterial* const material = GetMaterial();
    const float ignition = material != nullptr ? material->GetIgnitionTemp() : 0.0f;
    node->m_bBurning = true;
    // A node starts at the ignition temperature, kept between 0 and its own limit: ignition at 300
    // with a limit of 200 starts at 200.
    node->m_fTemp = std::max(std::min(ignition, node->m_fMaxTemp), 0.0f);
    if (gcFireContMgr* const manager = GetFireContMgr()) {
        manager->OnNodeIgnited(node);
    }
    // FreeNode takes the same heat rate off again, so it must not change while the node burns, or
    // the totals would drift.
    AddFlame(node->m_fHeatRate);
}

// The one way back to the pool for a node on a path. The node joins the free list last, once the
// path and the manager have let go of it, because the next SpawnNode may hand it out again.
void gcFireContFireSpreader::FreeNode(gcFireNodeFireSpreader* node)
{
    gcFireContMgr* const manager = GetFireContMgr();
    if (node->m_bBurning) {
        node->m_bBurning = false;
        if (manager != nullptr) {
            manager->OnNodeExtinguished(node);
        }
        RemoveFlame(node->m_fHeatRate);
    }
    m_pathNodes.Remove(node->m_listEntry);
    node->m_listEntry = nullptr;
    if (manager != nullptr) {
        manager->RemoveNode(node);
    }
    NodePool().freeList.AddHead(node);
}

void gcFireContFireSpreader::FreeAllNodes()
{
    while (m_pathNodes.GetHead() != nullptr) {
        FreeNode(m_pathNodes.GetHead()->GetValue());
    }
}

void gcFireContFireSpreader::UpdateBounds()
{
    mBox bounds = CubeAbout(GetPos(), m_fDetectionRadius);
    const gcFireContFireSpreaderTemplate* const spreader = GetSpreaderTemplate();
    const gcFlameFireSpreaderTemplate* const flame = spreader != nullptr ? spreader->GetFlameTemplate() : nullptr;
    const float reach = flame != nullptr ? flame->GetRadius() : 0.0f;
    for (NodeList::CIter entry = m_pathNodes.GetHead(); entry != nullptr; entry = entry->GetNext()) {
        bounds.Extend(CubeAbout(entry->GetValue()->GetPos(), reach));
    }
    SetAABBox(bounds);
}

void gcFireContFireSpreader::MoveFinderEntry() const
{
    // The finder is reached through the global fire manager, so it is changed under that manager's
    // lock. An index below 0 means that this container has no entry to move.
    const cAutoLock lock(g_FireMgr.GetLock());
    gcSweepAndPrune* const finder = g_FireMgr.GetSweepAndPrune();
    if (finder != nullptr && GetSweepAndPruneIdx() >= 0) {
        finder->UpdateObject(GetSweepAndPruneIdx(), GetAABBox());
    }
}

// ---- Movement ----

// The nodes first, so that the box holds them where they now stand.
void gcFireContFireSpreader::OnEntityMoved()
{
    UpdateNodePos();
    UpdateBounds();
    UpdateEffectsPos();
}

void gcFireContFireSpreader::UpdateNodePos()
{
    const mOCS& frame = GetLocalToWorld();
    for (NodeList::CIter entry = m_pathNodes.GetHead(); entry != nullptr; entry = entry->GetNext()) {
        gcFireNodeFireSpreader& node = *entry->GetValue();
        mOCS local;
        // Each node keeps its place relative to the container: its frame is expressed in the old
        // container frame, then carried into the new one. A container going from x = 10 to 15
        // takes a node at 12 to 17.
        local.XformInv(node.m_localToWorld, m_prevLocalToWorld);
        node.m_localToWorld.Xform(local, frame);
        PlaceFlames(node);
    }
    // Set after the loop, as every node must be measured against the same old frame.
    m_prevLocalToWorld = frame;
}

// ---- Heat and water ----

void gcFireContFireSpreader::ApplyHeat(float amount, const mVec3& centre, float radius, bool queried)
{
    if (!queried) {
        return;
    }
    const gcEntity* const owner = GetEntity();
    const mVec3& position = owner != nullptr ? owner->GetLocalToWorld().origin : GetPos();
    const float reach = m_fDetectionRadius + radius;
    const float reachSq = reach * reach;
    const float distSq = position.DistanceSquared(centre);
    if (reachSq > distSq) {
        // Heat falls off with the square of the distance. A detection radius of 3 and a source
        // radius of 1 reach 4; at distance 2 a quarter is lost, so 20 gives 15. A reach of 0 fails
        // the test above, so nothing is divided by 0.
        const float heat = (1.0f - distSq / reachSq) * amount;
        if (heat > 0.0f) {
            m_fQueriedHeat += heat;
        }
    }
}

void gcFireContFireSpreader::EmitHeatTo(gcFireCont* target, float seconds)
{
    for (NodeList::CIter entry = m_pathNodes.GetHead(); entry != nullptr; entry = entry->GetNext()) {
        const gcFireNodeFireSpreader& node = *entry->GetValue();
        if (node.m_bBurning) {
            target->ApplyHeat(node.m_fHeatRate * seconds, node.GetPos(), node.m_fRadius, true);
        }
    }
}

// The path goes once no node burns, whatever the heat total has gathered in rounding.
void gcFireContFireSpreader::ApplyWater(float amount, const mVec3& centre, float radius)
{
    const gcFlammableMaterial* const material = GetMaterial();
    const float ignition = material != nullptr ? material->GetIgnitionTemp() : 0.0f;
    NodeList::CIter next = nullptr;
    for (NodeList::CIter entry = m_pathNodes.GetHead(); entry != nullptr; entry = next) {
        next = entry->GetNext();
        gcFireNodeFireSpreader* const node = entry->GetValue();
        const float reach = node->m_fRadius + radius;
        if (node->GetPos().DistanceSquared(centre) >= reach * reach) {
            continue;
        }
        // Unlit nodes are cooled as well, but only a burning one at or below the ignition
        // temperature is freed and counted as extinguished.
        node->m_fTemp = std::max(node->m_fTemp - amount, 0.0f);
        if (node->m_pFlame != nullptr) {
            node->m_pFlame->SpawnSteam();
        }
        if (ignition >= node->m_fTemp && node->m_bBurning) {
            FreeNode(node);
            g_FireMgr.AddExtinguished();
        }
    }
    if (GetHeatTotal() == 0.0f || GetFlameCount() == 0) {
        FreeAllNodes();
    }
}

// ---- Debug drawing ----

void gcFireContFireSpreader::DrawDebug(const eCamera& camera) const
{
    const gcFireContMgr* const manager = GetFireContMgr();
    const bool kindDrawn = manager != nullptr && manager->IsDebugDrawEnabled();
    if (kindDrawn || g_FireMgr.IsDebugDrawObjects()) {
        eBoxHelper(GetAABBox(), kBoxColour, 0).Cull(camera);
    }
    if (kindDrawn) {
        eSphereHelper(GetPos(), m_fDetectionRadius, kDetectionColour, 0).Cull(camera);
    }
    for (NodeList::CIter entry = m_pathNodes.GetHead(); entry != nullptr; entry = entry->GetNext()) {
        const gcFireNodeFireSpreader& node = *entry->GetValue();
        // Bright red marks a node with a flame, dark red one without.
        eSphereHelper(node.GetPos(), node.m_fRadius, node.m_pFlame != nullptr ? kFlameNodeColour : kSpreaderNodeColour, 0)
            .Cull(camera);
    }
}
