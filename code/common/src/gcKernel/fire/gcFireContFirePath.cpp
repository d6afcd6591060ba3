/*
 * Runs a fire container that has a single burnable node, placed on a mesh node of its owner. Reset
 * loads the timers and limits from the template and material; after that, heat within reach lights
 * the node, and water, a spent burn time or a direct call puts it out. While the node burns it is
 * registered with the container manager, so lighting and putting out go through Ignite and
 * Extinguish, which keep the flag, the flame total and the manager in step. Destroy is final until
 * the next Reset: it shuts the container down and leaves the owner's removal to RunOwnerSteps.
 */
#include "gcKernel/fire/gcFireContFirePath.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContFirePathTemplate.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcFlameFirePathTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModel.h"

#include <algorithm>

template class cReflected<gcFireContFirePath, gcFireCont>;

namespace {

constexpr unsigned int kFirePathNodeColour = 0xFF00FF00u;

// The mesh node's rest frame in model space: its frame relative to its parent, carried up
// the parent chain to the root.
mOCS ModelSpaceFrame(const eDynamicMesh& mesh, int node)
{
    mOCS frame;
    mesh.GetNodeToParent(node, -1, &frame); // no ancestor -1: the chain runs to the root
    return frame;
}

} // namespace

gcFireContFirePath::gcFireContFirePath(cBase* owner) : cReflected(owner)
{
    m_node.Create(0.0f);
    Register(kFirePath);
}

gcFireContFirePath::~gcFireContFirePath()
{
    // The manager was handed the address of m_node, so a burning node must be taken back before
    // this object goes away.
    ReleaseNode();
    Unregister();
}

gcFireContFirePath& gcFireContFirePath::operator=(const gcFireContFirePath& source)
{
    if (this == &source) {
        return *this;
    }
    // This has to come before m_node is overwritten, since ReleaseNode acts only while this
    // object's own m_bBurning is still set.
    ReleaseNode();
    AssignKeepingRegistration(source);
    m_node = source.m_node;
    // The copy starts unlit. The flames and the emit-list position belong to the source's node,
    // and sharing them would leave two nodes driving the same flame.
    m_node.m_bBurning = false;
    m_node.m_pFlame = nullptr;
    m_node.m_pFadingFlame = nullptr;
    m_node.m_emitIter = nullptr;
    m_node.m_nEmitBand = -1;
    // The sweep-and-prune index stays this object's own, in line with the registration that the
    // base assignment keeps.
    m_node.m_nSweepAndPruneIdx = GetSweepAndPruneIdx();
    m_fSpreadTimer = source.m_fSpreadTimer;
    m_bActive = source.m_bActive;
    m_nMeshNodeIdx = source.m_nMeshNodeIdx;
    m_fCooldownRate = source.m_fCooldownRate;
    m_fBurnTimer = source.m_fBurnTimer;
    m_fWaterLeft = source.m_fWaterLeft;
    m_fReigniteTimer = source.m_fReigniteTimer;
    return *this;
}

// ---- Template, material, mesh ----

const gcFireContFirePathTemplate* gcFireContFirePath::GetPathTemplate() const
{
    return GetTemplateOf<gcFireContFirePathTemplate>();
}

const gcFlammableMaterial* gcFireContFirePath::GetMaterial() const
{
    return GetMaterialOf<gcFireContFirePathTemplate>();
}

const eDynamicMesh* gcFireContFirePath::GetOwnerMesh() const
{
    const gcEntity* const entity = GetEntity();
    return entity != nullptr ? entity->GetModel().GetMesh() : nullptr;
}

// ---- Reset and stored form ----

void gcFireContFirePath::Reset(cMemPool* pool, bool full)
{
    const eDynamicMesh* const mesh = GetOwnerMesh();
    const gcFlammableMaterial* const material = GetMaterial();
    const gcFireContFirePathTemplate* const pathTemplate = GetPathTemplate();
    gcFireCont::Reset(pool, full);
    // Must run before Create, while the node still shows whether it is burning. It also starts the
    // reignite delay, which is why m_fReigniteTimer is cleared further down.
    Extinguish();

    m_node.Create(material != nullptr ? material->GetMaxTemp() : 0.0f);
    m_node.SetFlameTemplate(pathTemplate != nullptr ? pathTemplate->GetFlameTemplate() : nullptr);
    m_node.m_nSweepAndPruneIdx = GetSweepAndPruneIdx();
    m_fBurnTimer = pathTemplate != nullptr ? pathTemplate->GetBurnDuration() : 0.0f;
    m_fWaterLeft = pathTemplate != nullptr ? pathTemplate->GetWaterToDestroy() : 0.0f;
    m_fSpreadTimer = pathTemplate != nullptr ? pathTemplate->GetSpreadDelay() : 0.0f;
    m_fCooldownRate = material != nullptr ? material->GetCooldownRate() : 0.0f;
    m_fReigniteTimer = 0.0f;
    m_bActive = true;
    if (mesh == nullptr) {
        return;
    }
    m_nMeshNodeIdx = mesh->GetNodeIndex(cName(kFlameNodeName), 0);
    UpdateNodePos();
}

// ---- Lighting and putting out ----

bool gcFireContFirePath::IsWithin(const mVec3& centre, float radius) const
{
    mVec3 offset;
    offset.Sub(m_node.GetPos(), centre);
    // Comparing squares avoids a square root. The edge is outside: an offset of (3, 4, 0) gives
    // 25, which is not below 25 for a radius of 5.
    return offset.Dot(offset) < radius * radius;
}

void gcFireContFirePath::Ignite()
{
    const gcFlammableMaterial* const material = GetMaterial();
    if (material == nullptr || !m_node.m_bFlammable || m_node.m_bBurning) {
        return;
    }
    m_node.m_bBurning = true;
    // The node starts at its ignition temperature, held between 0 and its maximum: ignition at 300
    // with a maximum of 200 starts at 200.
    m_node.m_fTemp = std::max(std::min(material->GetIgnitionTemp(), m_node.m_fMaxTemp), 0.0f);
    m_fSpreadTimer = GetPathTemplate()->GetSpreadDelay();
    AddFlame(m_node.m_fHeatRate);
    if (gcFireContMgr* const manager = GetFireContMgr()) {
        manager->AddNode(&m_node);
        manager->OnNodeIgnited(&m_node);
    }
}

// Undoes the manager calls of Ignite in reverse order. It leaves m_bBurning set, so a caller that
// keeps the node must clear the flag itself.
void gcFireContFirePath::ReleaseNode()
{
    if (!m_node.m_bBurning) {
        return;
    }
    if (gcFireContMgr* const manager = GetFireContMgr()) {
        manager->OnNodeExtinguished(&m_node);
        manager->RemoveNode(&m_node);
    }
}

void gcFireContFirePath::Extinguish()
{
    if (!m_node.m_bBurning) {
        return;
    }
    // Comes before the flag is cleared, because ReleaseNode returns at once for a node that is not
    // burning.
    ReleaseNode();
    m_node.m_bBurning = false;
    // Balances the AddFlame in Ignite; the early return above keeps a second call from subtracting
    // the heat rate twice.
    RemoveFlame(m_node.m_fHeatRate);
    m_node.m_fTemp = 0.0f;
    const gcFireContFirePathTemplate* const pathTemplate = GetPathTemplate();
    m_fReigniteTimer = pathTemplate != nullptr ? pathTemplate->GetReigniteDelay() : 0.0f;
}

void gcFireContFirePath::Destroy()
{
    m_bActive = false;
    Extinguish();
    // With the node no longer flammable, Ignite refuses it even when called directly, which the
    // m_bActive test in ApplyHeat alone would not ensure.
    m_node.m_bFlammable = false;
    PostToOwner(gcStateMessages::kFcOnDestroy);
    RequestOwnerSteps();
}

void gcFireContFirePath::RunOwnerSteps()
{
    if (gcEntity* const owner = GetEntity()) {
        owner->Destroy(kOwnerFade);
    }
}

// ---- Heat and water ----

void gcFireContFirePath::ApplyHeat(float /*amount*/, const mVec3& centre, float radius, bool /*queried*/)
{
    // The amount plays no part: heat that reaches the node lights it at once, provided the
    // reignite delay has run out.
    if (m_bActive && m_node.m_bFlammable && !m_node.m_bBurning && IsWithin(centre, radius) &&
        m_fReigniteTimer <= 0.0f) {
        Ignite();
    }
}

void gcFireContFirePath::EmitHeatTo(gcFireCont* target, float seconds)
{
    if (m_node.m_bBurning) {
        target->ApplyHeat(m_node.m_fHeatRate * seconds, m_node.GetPos(), m_node.m_fRadius, true);
    }
}

void gcFireContFirePath::ApplyWater(float amount, const mVec3& centre, float radius)
{
    if (!m_bActive || !IsWithin(centre, radius)) {
        return;
    }
    // Water lowers the temperature one for one. At 30 degrees, an amount of 40 stops at 0 and puts
    // the fire out, and only this route adds to the extinguished tally.
    m_node.m_fTemp = std::max(m_node.m_fTemp - amount, 0.0f);
    SpawnSteam();
    if (m_node.m_fTemp <= 0.0f && m_node.m_bBurning) {
        Extinguish();
        g_FireMgr.AddExtinguished();
    }
    // The water budget shrinks even when the node is not burning. From 100, three hits of 40 leave
    // 60, 20 and -20, and the third destroys the container. A budget that starts at 0 never enters
    // this block, so water cannot destroy it.
    if (m_fWaterLeft > 0.0f) {
        m_fWaterLeft -= amount;
        if (m_fWaterLeft <= 0.0f) {
            Destroy();
        }
    }
}

// The puff belongs to the particle manager, which deletes it when it has run its course.
void gcFireContFirePath::SpawnSteam() const
{
    if (m_node.m_pFlame != nullptr) {
        m_node.m_pFlame->SpawnSteam();
    }
}

void gcFireContFirePath::EmitBurst()
{
    const gcFireContMgr* const manager = GetFireContMgr();
    gcSweepAndPrune* const finder = manager != nullptr ? manager->GetSweepAndPrune() : nullptr;
    if (finder != nullptr) {
        finder->EmitHeat(&m_node, kBurstSeconds);
    }
}

// ---- The frame ----

void gcFireContFirePath::Update(float period, float /*scaledPeriod*/)
{
    if (!m_bActive) {
        return;
    }
    if (m_node.m_bBurning) {
        m_node.m_fTemp = std::min(m_node.m_fTemp + m_node.m_fHeatRate * period, m_node.m_fMaxTemp);
        // The burst goes out once per lighting, on the frame where the timer crosses zero; Ignite
        // loads the timer again.
        if (m_fSpreadTimer > 0.0f) {
            m_fSpreadTimer -= period;
            if (m_fSpreadTimer <= 0.0f) {
                EmitBurst();
            }
        }
        // Ignite does not reload this timer, so burning time adds up over relightings: with a
        // duration of 10, a fire put out after 4 seconds has 6 left when relit. A timer that
        // starts at 0 is never counted down, and the fire burns on.
        if (m_fBurnTimer > 0.0f) {
            m_fBurnTimer -= period;
            if (m_fBurnTimer <= 0.0f) {
                Destroy();
            }
        }
        return;
    }
    if (!m_node.m_bFlammable) {
        return;
    }
    // The heated flag spares the node one update of cooling; it is cleared below, after this test.
    if (!m_node.m_bHeated) {
        m_node.m_fTemp = std::max(m_node.m_fTemp - m_fCooldownRate * period, 0.0f);
        SpawnSteam();
    }
    m_fReigniteTimer = std::max(m_fReigniteTimer - period, 0.0f);
    m_node.m_bHeated = false;
}

// ---- Placement ----

void gcFireContFirePath::OnEntityMoved()
{
    SetBoundsAroundOwner();
    UpdateNodePos();
}

void gcFireContFirePath::UpdateNodePos()
{
    const gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    const eDynamicModel& model = entity->GetModel();
    const eDynamicMesh* const mesh = model.GetMesh();
    const mOCS& modelFrame = model.GetLocalToWorld();
    if (mesh != nullptr && m_nMeshNodeIdx >= 0 && m_nMeshNodeIdx < mesh->GetNodeCount()) {
        // Takes the mesh node's frame from model space into world space. The range test above
        // covers a missing node or an index that does not fit the current mesh, and then the
        // model's own frame is used.
        m_node.m_localToWorld.Xform(ModelSpaceFrame(*mesh, m_nMeshNodeIdx), modelFrame);
    } else {
        m_node.m_localToWorld = modelFrame;
    }
    // A fading flame is moved too, or it would stay behind when the owner moves.
    for (gcFlame* const flame : {m_node.m_pFlame, m_node.m_pFadingFlame}) {
        if (flame != nullptr) {
            flame->SetLocalToWorld(m_node.m_localToWorld);
        }
    }
    const eRoomGeomLink* const rooms = model.GetRoomList();
    m_node.m_pRoom = rooms != nullptr ? rooms->m_pRoom : nullptr;
}

// ---- Debug drawing ----

void gcFireContFirePath::DrawDebug(const eCamera& camera) const
{
    gcFireCont::DrawDebug(camera);
    const gcFireContMgr* const manager = GetFireContMgr();
    if (manager != nullptr && manager->IsDebugDrawEnabled()) {
        eSphereHelper(m_node.GetPos(), m_node.m_fRadius, kFirePathNodeColour, 0).Cull(camera);
    }
    // The two spheres have separate switches, and this one also needs a burning node.
    if (g_FireMgr.IsDebugDrawHeat() && m_node.m_bBurning) {
        eSphereHelper(m_node.GetPos(), m_node.m_fRadius, gcFireCont::kHeatColour, 0).Cull(camera);
    }
}
