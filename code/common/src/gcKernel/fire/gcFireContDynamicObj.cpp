/*
 * Spreads fire over the nodes of a dynamic object's mesh and turns it into damage, a burnt look
 * and at last the owner's removal. Reset builds the node array from the mesh, parents before
 * leaves, and the later walks rely on that order. Outside heat enters at the leaves, climbs
 * through HeatParentNode, and a lit parent puts out what lies below it; water sends the fire back
 * down. Update burns or cools the nodes, and when the health is gone they are released and the
 * owner is reached through RunOwnerSteps. Nodes are given to the manager by address, so they are
 * handed back before their slots are reused.
 */
#include "gcKernel/fire/gcFireContDynamicObj.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContDynamicObjMgr.h"
#include "gcKernel/fire/gcFireContDynamicObjTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcFlameDynObjTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "cFoundation/system/cLog.h"
#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/view/eColor.h"
#include "eRuntime/world/eRoomLink.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

template class cReflected<gcFireContDynamicObj, gcFireCont>;

namespace {

constexpr unsigned int kParentColour = 0xFF0000FFu;
constexpr unsigned int kLeafColour = 0xFF00FF00u;
constexpr float kDebugNodeRadius = 0.1f; // metres
constexpr float kBoundsMargin = 0.01f; // metres
constexpr int kNameSuffixLength = 2; // the mesh node's two characters after the base name

// The upper limit is applied first, so 200 with a limit of 150 gives 150, and a negative limit
// still ends at 0.
float ClampTemp(float temp, float maxTemp) { return std::max(std::min(temp, maxTemp), 0.0f); }

float DistSq(const mVec3& a, const mVec3& b)
{
    mVec3 offset;
    offset.Sub(a, b);
    return offset.Dot(offset);
}

// The mesh node's name matches base when it is base followed by exactly two characters;
// a name shorter than two characters matches nothing.
bool HasBaseName(const cName& meshName, const cName& base)
{
    // With the base "leg", "leg01" matches (5 - 2 = 3), while "leg1" and "leg001" leave 2 and 4
    // and do not. The lengths are compared before the bytes, so memcmp stays inside both names.
    const int length = meshName.GetLength() - kNameSuffixLength;
    return length >= 0 && length == base.GetLength() && std::memcmp(meshName.Get(), base.Get(), size_t(length)) == 0;
}

} // namespace

gcFireContDynamicObj::gcFireContDynamicObj(cBase* owner) : cReflected(owner)
{
    // Every slot is put in a defined state, not just those a later Reset fills, because operator=
    // copies the whole array.
    for (gcFireNodeDynObj& node : m_nodes) {
        node.Create(0.0f);
        node.m_emitIter = nullptr;
        node.m_tNextEmitTime = cTimeValue();
    }
    Register(kDynamicObject);
}

gcFireContDynamicObj::~gcFireContDynamicObj()
{
    // The nodes leave the manager's lists before the container unregisters and its array goes
    // away.
    ReleaseNodes(false);
    Unregister();
}

gcFireContDynamicObj& gcFireContDynamicObj::operator=(const gcFireContDynamicObj& source)
{
    if (this == &source) {
        return *this;
    }
    // This object's own fires are put out and its nodes handed back first: the loop below
    // overwrites the fields that say which of them burn or are listed.
    ReleaseNodes(false);
    AssignKeepingRegistration(source);
    for (int i = 0; i < kMaxNodes; ++i) {
        gcFireNodeDynObj& node = m_nodes[i];
        node = source.m_nodes[i];
        // A copied parent pointer still points into the source's array, so it is moved to the same
        // slot here: a parent in the source's slot 2 becomes m_nodes + 2.
        node.m_pParent = node.m_pParent != nullptr ? m_nodes + (node.m_pParent - source.m_nodes) : nullptr;
        // The copy takes over the temperature but not the fire: flames and emit list entries
        // belong to the source's nodes, and a band of -1 marks a node that is in no list.
        node.m_bBurning = false;
        node.m_pFlame = nullptr;
        node.m_pFadingFlame = nullptr;
        node.m_emitIter = nullptr;
        node.m_nEmitBand = -1;
        node.m_nSweepAndPruneIdx = GetSweepAndPruneIdx();
    }
    m_fHealth = source.m_fHealth;
    m_nNodeCount = source.m_nNodeCount;
    m_nParentNodeCount = source.m_nParentNodeCount;
    m_bDamagedByFire = source.m_bDamagedByFire;
    m_fCooldownRate = source.m_fCooldownRate;
    m_fBodyRadius = source.m_fBodyRadius;
    return *this;
}

// ---- Template values ----

const gcFireContDynamicObjTemplate* gcFireContDynamicObj::GetDynamicObjTemplate() const
{
    return GetTemplateOf<gcFireContDynamicObjTemplate>();
}

const gcFlammableMaterial* gcFireContDynamicObj::GetMaterial() const
{
    return GetMaterialOf<gcFireContDynamicObjTemplate>();
}

float gcFireContDynamicObj::GetMaxHealth() const
{
    const gcFireContDynamicObjTemplate* const objTemplate = GetDynamicObjTemplate();
    return objTemplate != nullptr ? objTemplate->GetHealth() : 0.0f;
}

float gcFireContDynamicObj::GetIgnitionTemp() const
{
    const gcFlammableMaterial* const material = GetMaterial();
    // Without a material the threshold is out of reach, so heat lights nothing.
    return material != nullptr ? material->GetIgnitionTemp() : FLT_MAX;
}

const gcFlameDynObjTemplate* gcFireContDynamicObj::FlameTemplateOf(const gcFireNodeDynObj& node)
{
    // The type is tested before the cast; a node without a template, or with another kind of flame
    // template, gives null, and callers fall back on their own default.
    const gcFlameTemplate* const flameTemplate = node.m_pFlameTemplate;
    return flameTemplate != nullptr && flameTemplate->IsA(gcFlameDynObjTemplate::Type())
        ? static_cast<const gcFlameDynObjTemplate*>(flameTemplate)
        : nullptr;
}

// ---- The node build ----

void gcFireContDynamicObj::Reset(cMemPool* pool, bool full)
{
    gcFireCont::Reset(pool, full);
    // Must come before the count is zeroed, since ReleaseNodes walks m_nNodeCount slots and would
    // otherwise skip the nodes still listed.
    ReleaseNodes(false);
    m_nNodeCount = 0;
    m_nParentNodeCount = 0;
    const gcFireContDynamicObjTemplate* const objTemplate = GetDynamicObjTemplate();
    m_bDamagedByFire = objTemplate == nullptr || objTemplate->IsDamagedByFire();
    m_fHealth = GetMaxHealth();
    const gcFlammableMaterial* const material = GetMaterial();
    m_fCooldownRate = material != nullptr ? material->GetCooldownRate() : 0.0f;
    // A maximum of 0 holds the nodes of an object without a material at 0, and Warm then reports
    // no surplus for them.
    const float maxTemp = material != nullptr ? material->GetMaxTemp() : 0.0f;
    const gcEntity* const owner = GetEntity();
    const eDynamicMesh* const mesh = owner != nullptr ? owner->GetModel().GetMesh() : nullptr;
    // Without a mesh or a template the container stays at zero nodes. BuildNodes and SetBodyRadius
    // use the template and the owner without testing them, so this check must stay ahead of them.
    if (mesh == nullptr || objTemplate == nullptr) {
        return;
    }
    BuildNodes(*mesh, maxTemp);
    // Parents are linked before OnEntityMoved, because a linked node takes its frame from its
    // parent's.
    LinkParents(*mesh);
    SetBodyRadius(*mesh);
    OnEntityMoved();
    if (!g_FireMgr.IsInEditor()) {
        UpdateDamageTint();
    }
    // Comes last, since it passes on the box that OnEntityMoved has just set.
    MoveInFinder();
}

// Parents first, each part in mesh order: a parent is computed before its children, and a
// parent lit by IgniteNodes puts out its subtree before the walk reaches it. Matching nodes
// past the 64th are left without fire (logged).
void gcFireContDynamicObj::BuildNodes(const eDynamicMesh& mesh, float maxTemp)
{
    const gcFireContDynamicObjTemplate::FlameTemplates& flameTemplates = GetDynamicObjTemplate()->GetFlameTemplates();
    gcFireNodeDynObj scratch[kMaxNodes];
    int count = 0;
    int dropped = 0;
    for (int meshNode = 0; meshNode < mesh.GetNodeCount(); ++meshNode) {
        const cName& name = mesh.GetNode(meshNode).name;
        for (int entry = 0; entry < flameTemplates.GetSize(); ++entry) {
            const gcFlameDynObjTemplate* const flameTemplate = flameTemplates[entry].Get();
            // The first entry whose base name fits wins, so the order of the template list decides
            // when several would match.
            if (flameTemplate == nullptr || !HasBaseName(name, flameTemplate->GetNodeName())) {
                continue;
            }
            // The walk goes on past a full array only to count what is left out: 70 matching nodes
            // give a count of 64 and 6 dropped, and the warning reports 70 and 6.
            if (count == kMaxNodes) {
                ++dropped;
                break;
            }
            gcFireNodeDynObj& node = scratch[count++];
            node.Create(maxTemp);
            node.m_nSweepAndPruneIdx = GetSweepAndPruneIdx();
            node.SetFlameTemplate(flameTemplate);
            node.m_nMeshNodeIdx = meshNode;
            node.m_nFlameTemplateIdx = entry;
            break;
        }
    }
    if (dropped > 0) {
        cLogWarn_("gcFireContDynamicObj: the model has [%i] nodes that match a flame template, [%i] more than a "
                  "container holds; they carry no fire.",
                  count + dropped, dropped);
    }
    for (int i = 0; i < count; ++i) {
        // A node is a parent when a later matching node hangs directly below it in the mesh.
        // Looking only at later entries relies on the mesh listing parents before their children.
        // A mesh node without a flame template in between breaks the link.
        for (int later = i + 1; later < count && !scratch[i].m_bIsParent; ++later) {
            scratch[i].m_bIsParent = mesh.GetNode(scratch[later].m_nMeshNodeIdx).parent == scratch[i].m_nMeshNodeIdx;
        }
        m_nParentNodeCount += scratch[i].m_bIsParent ? 1 : 0;
    }
    // Parents fill slots from 0 and leaves from m_nParentNodeCount on, each group keeping its mesh
    // order: parent, leaf, parent, leaf go to slots 0, 2, 1 and 3.
    int parentSlot = 0;
    int leafSlot = m_nParentNodeCount;
    for (int i = 0; i < count; ++i) {
        gcFireNodeDynObj& slot = m_nodes[scratch[i].m_bIsParent ? parentSlot++ : leafSlot++];
        slot = scratch[i];
        slot.m_pParent = nullptr;
    }
    m_nNodeCount = count;
}

void gcFireContDynamicObj::LinkParents(const eDynamicMesh& mesh)
{
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        gcFireNodeDynObj& node = m_nodes[slot];
        const int meshParent = mesh.GetNode(node.m_nMeshNodeIdx).parent;
        // A parent sits in an earlier slot than its children, so searching the slots before this
        // one is enough. A mesh root has a negative parent index, matches no node and keeps a null
        // parent.
        for (int before = 0; before < slot; ++before) {
            if (m_nodes[before].m_nMeshNodeIdx == meshParent) {
                node.m_pParent = &m_nodes[before];
                break;
            }
        }
    }
}

// The reach of the farthest node from the model's origin sets the body's radius.
void gcFireContDynamicObj::SetBodyRadius(const eDynamicMesh& mesh)
{
    // With no nodes to measure, the model's own radius stands in, so the object can still take
    // damage from heat nearby.
    if (m_nNodeCount == 0) {
        m_fBodyRadius = GetEntity()->GetModel().GetRadius();
        return;
    }
    float best = kLeastBodyRadius;
    m_fBodyRadius = kLeastBodyRadius;
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        const gcFireNodeDynObj& node = m_nodes[slot];
        // The reference into the returned frame keeps that temporary alive until the end of the
        // loop's pass.
        const mVec3& position = MeshNodeToModel(mesh, node.m_nMeshNodeIdx).origin;
        const float distance = std::sqrt(position.Dot(position));
        // Nodes are ranked by distance plus their own radius, but the distance alone is kept. At
        // distance 2 with radius 1 a node reaches 3 and beats one at 2.5 with radius 0.2, which
        // reaches 2.7, so the body radius becomes 2.
        if (distance + node.m_fRadius > best) {
            best = distance + node.m_fRadius;
            m_fBodyRadius = distance;
        }
    }
}

mOCS gcFireContDynamicObj::MeshNodeToModel(const eDynamicMesh& mesh, int meshNode)
{
    const eDynamicMeshNode& node = mesh.GetNode(meshNode);
    mOCS frame(node.restPos, node.restBasis);
    // Climbs from the node to the mesh root, applying each ancestor's rest frame after the ones
    // below it; a negative parent index ends the chain. The rest pose is used, not an animated
    // one.
    for (int parent = node.parent; parent >= 0; parent = mesh.GetNode(parent).parent) {
        const eDynamicMeshNode& above = mesh.GetNode(parent);
        frame.Xform(frame, mOCS(above.restPos, above.restBasis));
    }
    return frame;
}

void gcFireContDynamicObj::MoveInFinder()
{
    const cAutoLock lock(g_FireMgr.GetLock());
    // A negative index means the container has no entry in the finder. The lock is held over both
    // the lookup and the update.
    if (gcSweepAndPrune* const finder = g_FireMgr.GetSweepAndPrune(); finder != nullptr && GetSweepAndPruneIdx() >= 0) {
        finder->UpdateObject(GetSweepAndPruneIdx(), GetAABBox());
    }
}

// ---- Movement ----

void gcFireContDynamicObj::OnEntityMoved()
{
    // Without nodes the box is left as it was.
    if (m_nNodeCount == 0) {
        return;
    }
    // The box starts as a small cube around the container's position, so it holds that point
    // wherever the nodes are. At x = 0, with a node at x = 1 of radius 0.5, it runs from -0.01 to
    // 1.5 along x.
    const mVec3 margin(kBoundsMargin);
    mVec3 low;
    mVec3 high;
    low.Sub(GetPos(), margin);
    high.Add(GetPos(), margin);
    // The frames must be current before the loop reads the node positions.
    UpdateNodeFrames();
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        const gcFireNodeDynObj& node = m_nodes[slot];
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], node.GetPos()[axis] - node.m_fRadius);
            high[axis] = std::max(high[axis], node.GetPos()[axis] + node.m_fRadius);
        }
    }
    SetAABBox(mBox(low, high));
}

// A node with a parent node sits on its mesh node's frame in the parent's; one without is
// placed through every mesh ancestor in the model's world frame, so that it stands exactly
// where its mesh node does.
void gcFireContDynamicObj::UpdateNodeFrames()
{
    const gcEntity* const owner = GetEntity();
    const eDynamicMesh* const mesh = owner != nullptr ? owner->GetModel().GetMesh() : nullptr;
    if (mesh == nullptr) {
        return;
    }
    const eDynamicModel& model = owner->GetModel();
    const mOCS& modelToWorld = model.GetLocalToWorld();
    const eRoomGeomLink* const rooms = model.GetRoomList();
    // The nodes share the first room in the model's list, or none when the list is empty.
    eRoom* const room = rooms != nullptr ? rooms->m_pRoom : nullptr;
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        gcFireNodeDynObj& node = m_nodes[slot];
        // The indices date from the last Reset; one that does not fit the present mesh is skipped
        // and that node keeps its old frame.
        if (node.m_nMeshNodeIdx < 0 || node.m_nMeshNodeIdx >= mesh->GetNodeCount()) {
            continue;
        }
        if (node.m_pParent != nullptr) {
            const eDynamicMeshNode& meshNode = mesh->GetNode(node.m_nMeshNodeIdx);
            // Reads the parent's world frame from this same pass, which works because parents hold
            // the lower slots.
            node.m_localToWorld.Xform(mOCS(meshNode.restPos, meshNode.restBasis), node.m_pParent->m_localToWorld);
        } else {
            node.m_localToWorld.Xform(MeshNodeToModel(*mesh, node.m_nMeshNodeIdx), modelToWorld);
        }
        // A flame that is fading out still follows the object, along with the current one.
        for (gcFlame* const flame : {node.m_pFlame, node.m_pFadingFlame}) {
            if (flame != nullptr) {
                flame->SetLocalToWorld(node.m_localToWorld);
            }
        }
        node.m_pRoom = room;
    }
}

// ---- Heat ----

void gcFireContDynamicObj::ApplyHeat(float amount, const mVec3& centre, float radius, bool /*queried*/)
{
    const gcEntity* const owner = GetEntity();
    if (IsDestroyed() || owner == nullptr || !owner->IsActive()) {
        return;
    }
    const float radiusSq = radius * radius;
    // Starts at the first leaf: parents are not warmed by outside heat directly, only through the
    // nodes below them.
    for (int slot = m_nParentNodeCount; slot < m_nNodeCount; ++slot) {
        gcFireNodeDynObj& node = m_nodes[slot];
        // Tested anew for each slot, since lighting one leaf can light its parent and take the
        // remaining siblings out of play in the middle of this loop.
        if (!node.m_bFlammable || node.m_bBurning) {
            continue;
        }
        const float distSq = DistSq(centre, node.GetPos());
        if (distSq > kCentreDistSq && distSq < radiusSq) {
            // The heat falls off with the square of the distance: at distance 1 in a radius of 2
            // the node gets 1 - 1/4 = 0.75 of the amount.
            HeatNode((1.0f - distSq / radiusSq) * amount, &node);
        }
    }
    // The body is damaged apart from the nodes, over the sum of both radii: with a body radius of
    // 3, a heat radius of 1 and a distance of 2, it takes 1 - 4/16 = 0.75 of the amount. A reach
    // of 0 fails the test, so nothing is divided by it.
    const float reach = m_fBodyRadius + radius;
    const float distSq = DistSq(centre, GetPos());
    if (distSq < reach * reach) {
        TakeDamage((1.0f - distSq / (reach * reach)) * amount);
    }
}

// Returns the heat above the maximum as a share of that maximum: at 90 of 100, an amount of 30
// leaves the node at 100 and returns 0.2. The heated flag keeps the node from cooling in its next
// update.
float gcFireContDynamicObj::Warm(gcFireNodeDynObj& node, float amount)
{
    node.m_bHeated = true;
    const float temp = node.m_fTemp + amount;
    const float surplus = std::max(temp - node.m_fMaxTemp, 0.0f);
    node.m_fTemp = std::min(temp, node.m_fMaxTemp);
    return node.m_fMaxTemp > 0.0f ? surplus / node.m_fMaxTemp : 0.0f;
}

// The parent is warmed only by what this node cannot hold, and only once the node has reached the
// ignition temperature.
void gcFireContDynamicObj::HeatNode(float amount, gcFireNodeDynObj* node)
{
    const float ignitionTemp = GetIgnitionTemp();
    const float surplus = Warm(*node, amount);
    if (node->m_fTemp < ignitionTemp) {
        return;
    }
    if (!node->m_bBurning) {
        Ignite(node);
    }
    if (surplus > 0.0f && node->m_pParent != nullptr) {
        HeatParentNode(surplus, node->m_pParent);
    }
}

// An "Ignite Delay" of 0 lights the parent at once. A node already burning is not lit
// twice (its flame would count twice).
void gcFireContDynamicObj::HeatParentNode(float fraction, gcFireNodeDynObj* node)
{
    if (GetMaterial() == nullptr) {
        return;
    }
    const float ignitionTemp = GetIgnitionTemp();
    // Climbs while each ancestor reaches ignition and has surplus left; that surplus is the next
    // one's fraction.
    for (gcFireNodeDynObj* target = node; target != nullptr; target = target->m_pParent) {
        const gcFlameDynObjTemplate* const flameTemplate = FlameTemplateOf(*target);
        const float delay = flameTemplate != nullptr ? flameTemplate->GetIgniteDelay() : 0.0f;
        // The fraction is a surplus share when it comes from HeatNode and a time in seconds when
        // it comes from Update. With ignition at 200, a delay of 4 and updates of 0.1 s, one
        // burning child adds 5 each time and lights the parent after 4 s; two children need half
        // as long.
        const float rise = delay > 0.0f ? ignitionTemp * fraction / delay : ignitionTemp;
        fraction = Warm(*target, rise);
        if (target->m_fTemp < ignitionTemp) {
            return;
        }
        if (!target->m_bBurning) {
            Ignite(target);
        }
        if (fraction <= 0.0f) {
            return;
        }
    }
}

// The node's flame counts before the flames below it go out, so that a fire climbing the
// chain never tells the owner it went out.
void gcFireContDynamicObj::Ignite(gcFireNodeDynObj* node)
{
    node->m_bBurning = true;
    AddFlame(node->m_fHeatRate);
    // Only the direct children are looked up here; DisableSubtree finds the rest.
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        if (m_nodes[slot].m_pParent == node) {
            DisableSubtree(&m_nodes[slot]);
        }
    }
    if (gcFireContMgr* const manager = GetFireContMgr()) {
        // A node relit before Update took it off its emit list still has its entry and must not be
        // added again.
        if (node->m_nEmitBand < 0) {
            manager->AddNode(node);
        }
        manager->OnNodeIgnited(node);
    }
}

// Takes a node and all its descendants out of the fire. They stay unable to burn until Extinguish
// relights them from above or Reset rebuilds them.
void gcFireContDynamicObj::DisableSubtree(gcFireNodeDynObj* node)
{
    if (node->m_bBurning) {
        node->m_fTemp = 0.0f;
        // Goes through Extinguish so that the flame count and the manager follow, and without
        // relighting, as the children are about to be disabled too.
        Extinguish(node, false);
    }
    node->m_bBurning = false;
    node->m_bFlammable = false;
    // Goes on below a node that was not burning, since the fire may sit deeper. The recursion ends
    // because a child's slot lies after its parent's.
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        if (m_nodes[slot].m_pParent == node) {
            DisableSubtree(&m_nodes[slot]);
        }
    }
}

// Callers make sure the node burns: each RemoveFlame has to undo one AddFlame with the same heat
// rate.
void gcFireContDynamicObj::PutOut(gcFireNodeDynObj& node)
{
    if (gcFireContMgr* const manager = GetFireContMgr()) {
        manager->OnNodeExtinguished(&node);
    }
    node.m_bBurning = false;
    RemoveFlame(node.m_fHeatRate);
}

// The nodes below light before this one goes out, so that the owner is not told the fire
// went out while it passes down.
void gcFireContDynamicObj::Extinguish(gcFireNodeDynObj* node, bool reigniteChildren)
{
    if (reigniteChildren) {
        const float halfIgnition = 0.5f * GetIgnitionTemp();
        for (int slot = 0; slot < m_nNodeCount; ++slot) {
            gcFireNodeDynObj& child = m_nodes[slot];
            if (child.m_pParent == node) {
                // Lighting the parent had cleared this flag, so it is set again before the child
                // takes over the fire.
                child.m_bFlammable = true;
                Ignite(&child);
                // Set after lighting: the child burns from half the ignition temperature, 100 for
                // an ignition of 200, and Update heats it up from there.
                child.m_fTemp = ClampTemp(halfIgnition, child.m_fMaxTemp);
            }
        }
    }
    PutOut(*node);
}

// Puts out the whole object at once; nothing is relit lower down.
void gcFireContDynamicObj::Extinguish()
{
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        gcFireNodeDynObj& node = m_nodes[slot];
        if (node.m_bBurning) {
            PutOut(node);
            node.m_fTemp = 0.0f;
        }
    }
}

// Puts out the burning nodes and takes the listed ones off the manager's lists. The temperatures
// survive unless cool is set. It works without a manager, and a second call finds nothing more to
// put out.
void gcFireContDynamicObj::ReleaseNodes(bool cool)
{
    gcFireContMgr* const manager = GetFireContMgr();
    for (int slot = m_nNodeCount - 1; slot >= 0; --slot) {
        gcFireNodeDynObj& node = m_nodes[slot];
        if (node.m_bBurning) {
            if (cool) {
                node.m_fTemp = 0.0f;
            }
            PutOut(node);
        }
        if (node.m_nEmitBand >= 0 && manager != nullptr) {
            manager->RemoveNode(&node);
        }
    }
}

// Each burning node acts as its own heat source at its own position and radius, so a target near
// one end of the object is warmed by the nodes there.
void gcFireContDynamicObj::EmitHeatTo(gcFireCont* target, float seconds)
{
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        const gcFireNodeDynObj& node = m_nodes[slot];
        if (node.m_bBurning) {
            target->ApplyHeat(node.m_fHeatRate * seconds, node.GetPos(), node.m_fRadius, true);
        }
    }
}

void gcFireContDynamicObj::IgniteNodes(int& a, int& b, int& c, int& d)
{
    const gcFlammableMaterial* const material = GetMaterial();
    if (material == nullptr || m_nNodeCount == 0) {
        return;
    }
    // Indexed by the node's position in the template list, so only the first four templates can be
    // lit this way.
    int* const counts[] = {&a, &b, &c, &d};
    for (int slot = 0; slot < m_nNodeCount && (a != 0 || b != 0 || c != 0 || d != 0); ++slot) {
        gcFireNodeDynObj& node = m_nodes[slot];
        const int entry = node.m_nFlameTemplateIdx;
        // Nodes below a parent that was just lit fail the flammable test, so they use up none of
        // the counts.
        if (!node.m_bFlammable || node.m_bBurning || entry < 0 || entry > 3 || *counts[entry] < 1) {
            continue;
        }
        node.m_fTemp = ClampTemp(material->GetIgnitionTemp(), node.m_fMaxTemp);
        Ignite(&node);
        // The counts are the caller's variables: what remains in them is what this object could
        // not light, and the manager hands that to others.
        --*counts[entry];
    }
}

// ---- Water ----

void gcFireContDynamicObj::ApplyWater(float amount, const mVec3& centre, float radius)
{
    if (IsDestroyed() || m_nNodeCount == 0) {
        return;
    }
    const float ignitionTemp = GetIgnitionTemp();
    // Parents come first, so fire passed down to a child is met again by the same call. If the
    // splash reaches a whole chain, each relit child starts below ignition and goes out in turn.
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        gcFireNodeDynObj& node = m_nodes[slot];
        const float reach = node.m_fRadius + radius;
        if (!node.m_bFlammable || DistSq(centre, node.GetPos()) >= reach * reach) {
            continue;
        }
        // Within reach the full amount counts, with no falloff by distance.
        node.m_fTemp = std::max(node.m_fTemp - amount, 0.0f);
        if (node.m_pFlame != nullptr) {
            node.m_pFlame->SpawnSteam();
        }
        // Reaching the ignition temperature is enough to go out: at 250 with ignition at 200, an
        // amount of 60 leaves 190 and ends the fire.
        if (node.m_bBurning && ignitionTemp >= node.m_fTemp) {
            Extinguish(&node, true);
            g_FireMgr.AddExtinguished();
        }
    }
}

// ---- The update ----

void gcFireContDynamicObj::Update(float period, float /*scaledPeriod*/)
{
    if (IsDestroyed()) {
        return;
    }
    gcFireContMgr* const manager = GetFireContMgr();
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        gcFireNodeDynObj& node = m_nodes[slot];
        if (node.m_bBurning) {
            const float heat = node.m_fHeatRate * period;
            node.m_fTemp = std::min(node.m_fTemp + heat, node.m_fMaxTemp);
            ApplyHeat(heat, node.GetPos(), node.m_fRadius, false);
            // The heat a node gives off also damages its own object. If that ends it, Destroy has
            // already released the nodes and the walk must stop.
            if (IsDestroyed()) {
                return;
            }
            // If the parent lights here, this node is put out with the rest of the subtree, yet
            // its damage for the period still counts below.
            if (node.m_pParent != nullptr) {
                HeatParentNode(period, node.m_pParent);
            }
            const gcFlameDynObjTemplate* const flameTemplate = FlameTemplateOf(node);
            TakeDamage(flameTemplate != nullptr ? flameTemplate->GetObjDamage() * period : 0.0f);
            if (IsDestroyed()) {
                return;
            }
            continue;
        }
        if (node.m_bFlammable) {
            // Cools only if nothing warmed the node since its last update; the flag is then
            // cleared, so heat has to arrive again to hold the temperature.
            if (!node.m_bHeated) {
                node.m_fTemp = std::max(node.m_fTemp - m_fCooldownRate * period, 0.0f);
                if (node.m_pFlame != nullptr) {
                    node.m_pFlame->SpawnSteam();
                }
            }
            node.m_bHeated = false;
        }
        // A node that went out stays on its emit list while it still has a flame, and leaves once
        // the flame is gone.
        if (node.m_nEmitBand >= 0 && node.m_pFlame == nullptr && manager != nullptr) {
            manager->RemoveNode(&node);
        }
    }
}

// ---- Damage ----

void gcFireContDynamicObj::TakeDamage(float amount) { LowerHealth(m_fHealth - amount); }

// The common way down for fire damage and SetHealth: the look is refreshed before the object is
// destroyed.
void gcFireContDynamicObj::LowerHealth(float health)
{
    m_fHealth = std::max(health, 0.0f);
    UpdateDamageTint();
    if (IsDestroyed()) {
        Destroy();
    }
}

void gcFireContDynamicObj::SetHealth(float value)
{
    // Health that has reached 0 cannot be raised again, and an object that fire does not damage
    // ignores the call.
    if (m_fHealth <= 0.0f || !m_bDamagedByFire) {
        return;
    }
    const float health = value <= 0.0f ? 0.0f : std::min(value, GetMaxHealth());
    if (health > m_fHealth) {
        m_fHealth = health;
        return;
    }
    LowerHealth(health);
}

// A template "Health" of 0 leaves no scale for the damage: the look stays that of an intact
// object.
void gcFireContDynamicObj::UpdateDamageTint()
{
    gcEntity* const owner = GetEntity();
    const eDynamicModelTemplate* const modelTemplate =
        owner != nullptr ? owner->GetModel().GetDynamicModelTemplate() : nullptr;
    if (modelTemplate == nullptr) {
        return;
    }
    const float maxHealth = GetMaxHealth();
    const float health = maxHealth > 0.0f ? std::clamp(m_fHealth / maxHealth, 0.0f, 1.0f) : 1.0f;
    // The fifth power makes the burnt look appear early: at half health 0.5^5 is 0.03125, so burn
    // is already about 0.97.
    const float burn = 1.0f - std::pow(health, 5.0f);
    eDynamicModel& model = owner->GetModel();
    if (modelTemplate->IsIncreaseSecondPassAlpha()) {
        model.SetSecondPassOpacity(burn);
    } else if (modelTemplate->IsDecreaseSecondPassAlpha()) {
        model.SetSecondPassOpacity(1.0f - burn);
    }
    if (modelTemplate->IsBlacken()) {
        const float intensity = modelTemplate->GetBlackenIntensity();
        // Works out to 1 - (1 - intensity) * burn, so the intensity is the brightness left at the
        // end. With 0.25 the grey goes from 255 when intact to 63 when burnt out.
        const float level = (1.0f - intensity - (1.0f - intensity) * burn + intensity) * 255.0f;
        // Clamped before the cast, because converting a float outside the range of uint8_t is
        // undefined.
        const uint8_t grey = static_cast<uint8_t>(std::clamp(level, 0.0f, 255.0f));
        model.SetObjColor(eColor(0xFF, grey, grey, grey));
    }
}

// Update still reads this container after the damage that leads here, so the owner's scripts are
// not called directly but asked for as owner steps.
void gcFireContDynamicObj::Destroy()
{
    ReleaseNodes(true);
    RequestOwnerSteps();
}

// The call may delete this container, so nothing may follow it that touches a member.
void gcFireContDynamicObj::RunOwnerSteps()
{
    if (gcEntity* const owner = GetEntity()) {
        DestroyOwner(*owner);
    }
}

// Sending runs the owner's scripts, which may delete the owner (and this container with
// it): the destroy follows only while the owner's handle still finds it. An owner the object
// table does not hold cannot be followed and is destroyed after the message.
void gcFireContDynamicObj::DestroyOwner(gcEntity& owner)
{
    const cHandleT<gcEntity> handle(&owner);
    // Noted before the message goes out: afterwards a null handle could mean either a deleted
    // owner or one the table never held.
    const bool followed = handle.Get() == &owner;
    gcEventParams params;
    owner.Send(true, gcEntity::kLowHighLevel, gcStateMessages::kFcOnDestroy, params, gcEventStackData());
    gcEntity* const alive = followed ? handle.Get() : &owner;
    if (alive != nullptr) {
        alive->Destroy(cTimeValue(kDestroyFadeTicks));
    }
}

// ---- Debug drawing ----

void gcFireContDynamicObj::DrawDebug(const eCamera& camera) const
{
    gcFireCont::DrawDebug(camera);
    const gcFireContMgr* const manager = GetFireContMgr();
    const bool kindDrawn = manager != nullptr && manager->IsDebugDrawEnabled();
    for (int slot = 0; slot < m_nNodeCount; ++slot) {
        const gcFireNodeDynObj& node = m_nodes[slot];
        if (kindDrawn) {
            // The slot alone tells the two kinds apart, as parents fill the first
            // m_nParentNodeCount slots.
            const unsigned int colour = slot < m_nParentNodeCount ? kParentColour : kLeafColour;
            eSphereHelper(node.GetPos(), kDebugNodeRadius, colour, 0).Cull(camera);
        }
        if (g_FireMgr.IsDebugDrawHeat() && node.m_bBurning) {
            eSphereHelper(node.GetPos(), node.m_fRadius, gcFireCont::kHeatColour, 0).Cull(camera);
        }
    }
}
