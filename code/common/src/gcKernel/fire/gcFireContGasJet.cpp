/*
 * Runs a gas jet as a small state machine: off, pilot only, gas flowing unlit, or burning. Reset
 * lays out the nodes and returns to the uninitialised state; the first update or switch then makes
 * the gas particles and applies the template's starting state. The main flame counts as one flame,
 * while its heat comes from a row of spheres along the jet that share its heat rate. Switches,
 * heat and fire volumes change the state through Ignite and Extinguish, and the gas particles emit
 * only while gas flows unlit.
 */
#include "gcKernel/fire/gcFireContGasJet.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContGasJetTemplate.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireSystemParticle.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"
#include "gcKernel/fire/gcFlameGasJetTemplate.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/editor/eBoxHelper.h"
#include "eRuntime/editor/eSphereHelper.h"

#include <algorithm>

template class cReflected<gcFireContGasJet, gcFireCont>;

namespace {

constexpr float kNoTemplateSpacing = 0.0001f; // metres
constexpr float kNoTemplateRadius = 0.0001f; // metres
constexpr float kStartHalfSize = 0.5f; // metres
constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr unsigned int kRed = 0xFFFF0000u;

const gcFlameGasJetTemplate* AsJetFlame(const gcFlameTemplate* flameTemplate)
{
    return flameTemplate != nullptr && flameTemplate->IsA(gcFlameGasJetTemplate::Type())
               ? static_cast<const gcFlameGasJetTemplate*>(flameTemplate)
               : nullptr;
}

mVec3 AlongY(const mOCS& frame, float distance)
{
    mVec3 point;
    point.AddScaled(frame.origin, frame.basis[1], distance);
    return point;
}

mBox Cube(const mVec3& centre, float halfSize)
{
    mVec3 low;
    mVec3 high;
    low.Sub(centre, mVec3(halfSize));
    high.Add(centre, mVec3(halfSize));
    return mBox(low, high);
}

} // namespace

gcFireContGasJet::gcFireContGasJet(cBase* owner) : cReflected(owner)
{
    m_mainNode.Create(0.0f);
    m_pilotNode.Create(0.0f);
    for (gcFireNode& node : m_jetNodes) {
        node.Create(0.0f);
    }
    SetAABBox(Cube(mVec3(0.0f), kStartHalfSize));
    Register(kGasJet);
}

gcFireContGasJet::~gcFireContGasJet()
{
    ExtinguishMain();
    ExtinguishPilot();
    DeleteGasParticles();
    Unregister();
}

gcFireContGasJet& gcFireContGasJet::operator=(const gcFireContGasJet& source)
{
    if (this == &source) {
        return *this;
    }
    ExtinguishMain();
    ExtinguishPilot();
    DeleteGasParticles();
    // Where this jet stands in the manager, the finder and the update lists belongs to it and not
    // to the source. These values are saved before the base assignment and put back after it.
    gcFireContMgr* const manager = GetFireContMgr();
    const int finderIndex = GetSweepAndPruneIdx();
    const auto updateEntry = GetUpdateListIter();
    const int updateList = GetUpdateList();
    const cTimeValue nextUpdate = GetNextUpdateTime();
    gcFireCont::operator=(source);
    SetFireContMgr(manager);
    SetSweepAndPruneIdx(finderIndex);
    SetUpdateListIter(updateEntry);
    SetUpdateList(updateList);
    SetNextUpdateTime(nextUpdate);
    // The count starts from nothing because the copied nodes are unlit; the Ignite calls below add
    // the flames again.
    ClearFlameCount();
    m_gasCentre = source.m_gasCentre;
    m_nState = source.m_nState;
    m_bHasPilotLight = source.m_bHasPilotLight;
    CopyNode(m_mainNode, source.m_mainNode);
    CopyNode(m_pilotNode, source.m_pilotNode);
    for (int i = 0; i < kMaxJetNodes; ++i) {
        CopyNode(m_jetNodes[i], source.m_jetNodes[i]);
    }
    m_nJetNodeCount = source.m_nJetNodeCount;
    m_fJetSpacing = source.m_fJetSpacing;
    if (source.m_pGasParticles != nullptr) {
        cMemPool* const pool = GetPool() != nullptr ? GetPool() : cMemPool::GetPoolFromPtr(this);
        m_pGasParticles = new (pool, __FILE__, __LINE__) gcFireSystemParticle(*source.m_pGasParticles);
    }
    // Lit last, as Ignite needs the copied heat rates and sphere count. Through it this jet's
    // nodes join its own manager.
    if (source.m_mainNode.m_bBurning) {
        Ignite(true);
    }
    if (source.m_pilotNode.m_bBurning) {
        Ignite(false);
    }
    UpdateFinderBox();
    return *this;
}

// A copied node starts unlit, without flames or a place in the emit lists. Those pointers belong
// to the source's node, and sharing them would let two nodes claim one flame.
void gcFireContGasJet::CopyNode(gcFireNode& node, const gcFireNode& source) const
{
    node = source;
    node.m_bBurning = false;
    node.m_pFlame = nullptr;
    node.m_pFadingFlame = nullptr;
    node.m_emitIter = nullptr;
    node.m_nEmitBand = -1;
    node.m_nSweepAndPruneIdx = GetSweepAndPruneIdx();
}

const gcFireContGasJetTemplate* gcFireContGasJet::GetGasJetTemplate() const
{
    return GetTemplateOf<gcFireContGasJetTemplate>();
}

const gcFlameGasJetTemplate* gcFireContGasJet::GetMainFlame() const
{
    return AsJetFlame(m_mainNode.m_pFlameTemplate);
}

// ---- Reset and layout ----

void gcFireContGasJet::Reset(cMemPool* pool, bool full)
{
    const gcFlameGasJetTemplate* const previous = GetMainFlame();
    gcFireCont::Reset(pool, full);
    // The flames go out before PrepareNode and LayOutJetNodes change the nodes, because
    // ExtinguishMain takes the old spheres off the manager by the old count.
    ExtinguishMain();
    ExtinguishPilot();
    DeleteGasParticles();
    m_nState = kUninitialised;
    const gcFireContGasJetTemplate* const jetTemplate = GetGasJetTemplate();
    const gcFlameGasJetTemplate* const mainFlame =
        jetTemplate != nullptr ? jetTemplate->GetMainFlameTemplate() : nullptr;
    PrepareNode(m_mainNode, mainFlame);
    // The row of spheres gives off the main flame's heat; if this node did so as well, it would
    // count twice.
    m_mainNode.m_bEmitsHeat = false;
    // Without a main flame there is nothing to light: the jet stays a flow of gas.
    m_mainNode.m_bFlammable = mainFlame != nullptr;
    PrepareNode(m_pilotNode, jetTemplate != nullptr ? jetTemplate->GetPilotFlameTemplate() : nullptr);
    LayOutJetNodes(previous);
    // From here on this holds the whole length of the jet, twice the flame's radius, which is why
    // other methods halve it. LayOutJetNodes has used the value before it is doubled, and
    // OnEntityMoved needs the doubled one.
    m_mainNode.m_fRadius = 2.0f * (mainFlame != nullptr ? mainFlame->GetRadius() : 0.0f);
    OnEntityMoved();
    UpdateFinderBox();
}

void gcFireContGasJet::PrepareNode(gcFireNode& node, const gcFlameTemplate* flameTemplate)
{
    node.Create(0.0f);
    node.SetFlameTemplate(flameTemplate);
    PlaceNode(node, GetLocalToWorld());
    node.m_nSweepAndPruneIdx = GetSweepAndPruneIdx();
}

// A count outside the template's range never reaches past the embedded spheres.
void gcFireContGasJet::LayOutJetNodes(const gcFlameGasJetTemplate* previous)
{
    m_fJetSpacing = kNoTemplateSpacing;
    m_nJetNodeCount = 0;
    if (previous != nullptr) {
        // Leaves room for half a sphere at either end: a radius of 1 with start and end radii of
        // 0.2 gives 2 - 0.4 = 1.6 between the first and the last centre.
        m_fJetSpacing = 2.0f * m_mainNode.m_fRadius - previous->GetStartRadius() - previous->GetEndRadius();
        const int wanted = previous->GetSphereCount();
        m_nJetNodeCount = std::clamp(wanted, 0, kMaxJetNodes);
        if (m_nJetNodeCount != wanted) {
            cLogWarn_("gcFireContGasJet: Sphere Count %d of a gas jet flame template, %d heat spheres used", wanted,
                      m_nJetNodeCount);
        }
    }
    const bool hasMainFlame = m_mainNode.m_pFlameTemplate != nullptr;
    for (int i = 0; i < m_nJetNodeCount; ++i) {
        gcFireNode& node = m_jetNodes[i];
        PrepareNode(node, nullptr);
        node.m_bHasFlame = false;
        // The heat is split evenly, so the spheres together give the main flame's rate: 100 over 4
        // spheres is 25 each. The count cannot be 0 inside this loop.
        node.m_fHeatRate = m_mainNode.m_fHeatRate / static_cast<float>(m_nJetNodeCount);
        // Here previous is not null, since the count is 0 without it. Radii from 0.2 to 1.0 over 4
        // spheres give 0.2, 0.4, 0.6 and 0.8.
        const float along = static_cast<float>(i) / static_cast<float>(m_nJetNodeCount);
        node.m_fRadius = hasMainFlame ? previous->GetStartRadius() +
                                            (previous->GetEndRadius() - previous->GetStartRadius()) * along
                                      : kNoTemplateRadius;
    }
}

void gcFireContGasJet::PlaceNode(gcFireNode& node, const mOCS& frame) const
{
    node.m_localToWorld = frame;
    for (gcFlame* const flame : {node.m_pFlame, node.m_pFadingFlame}) {
        if (flame != nullptr) {
            flame->SetLocalToWorld(frame);
        }
    }
}

eRoom* gcFireContGasJet::GetOwnerRoom() const
{
    const gcEntity* const entity = GetEntity();
    const eRoomGeomLink* const link = entity != nullptr ? entity->GetModel().GetRoomList() : nullptr;
    return link != nullptr ? link->m_pRoom : nullptr;
}

void gcFireContGasJet::OnEntityMoved()
{
    const mOCS& frame = GetLocalToWorld();
    const float half = m_mainNode.m_fRadius * 0.5f;
    m_gasCentre = AlongY(frame, half);
    PlaceNode(m_mainNode, frame);
    PlaceNode(m_pilotNode, frame);
    eRoom* const room = GetOwnerRoom();
    m_mainNode.m_pRoom = room;
    m_pilotNode.m_pRoom = room;
    const gcFlameGasJetTemplate* const mainFlame = GetMainFlame();
    // One sphere stands at the outlet's end of the row: its divisor is never 0.
    const float gaps = static_cast<float>(std::max(m_nJetNodeCount - 1, 1));
    for (int i = 0; i < m_nJetNodeCount; ++i) {
        gcFireNode& node = m_jetNodes[i];
        node.m_pRoom = room;
        if (mainFlame != nullptr) {
            // The first centre stands one start radius from the outlet and the last a full spacing
            // further: a start radius of 0.2, a spacing of 1.6 and 5 spheres give 0.2, 0.6, 1.0,
            // 1.4 and 1.8.
            const float distance = static_cast<float>(i) * m_fJetSpacing / gaps + mainFlame->GetStartRadius();
            PlaceNode(node, mOCS(AlongY(frame, distance), frame.basis));
        } else {
            PlaceNode(node, mOCS::Identity());
        }
    }
    // The cube reaches from the pilot's radius behind the outlet to the far end of the jet. With a
    // length of 4 and a pilot radius of 1, the centre is at 1.5 and the half size is 2.5, so it
    // spans -1 to 4 along the jet.
    const float pilotHalf = m_pilotNode.m_fRadius * 0.5f;
    SetAABBox(Cube(AlongY(frame, half - pilotHalf), half + pilotHalf));
}

void gcFireContGasJet::UpdateFinderBox()
{
    const cAutoLock lock(g_FireMgr.GetLock());
    gcSweepAndPrune* const finder = g_FireMgr.GetSweepAndPrune();
    if (finder != nullptr && GetSweepAndPruneIdx() >= 0) {
        finder->UpdateObject(GetSweepAndPruneIdx(), GetAABBox());
    }
}

// ---- Gas particles and the first update ----

void gcFireContGasJet::InitialiseIfNeeded()
{
    if (m_nState != kUninitialised) {
        return;
    }
    CreateGasParticles();
    // Set before SetGasOn and SetBurning, which call this method again; the new state keeps them
    // from running these steps a second time.
    m_nState = kOff;
    StopGas();
    const gcFireContGasJetTemplate* const jetTemplate = GetGasJetTemplate();
    if (jetTemplate == nullptr) {
        return;
    }
    m_bHasPilotLight = jetTemplate->HasPilotLight();
    // Gas first, then fire: with both on, the jet goes from kOff to kGasOn to kBurning. With only
    // fire on, it ends at kPilotOnly, or stays off without a pilot light.
    SetGasOn(jetTemplate->IsGasOn());
    SetBurning(jetTemplate->IsBurning());
}

// A pool without room leaves the jet without gas particles (logged); it runs on without them.
void gcFireContGasJet::CreateGasParticles()
{
    const gcFireContGasJetTemplate* const jetTemplate = GetGasJetTemplate();
    if (jetTemplate == nullptr) {
        return;
    }
    cMemPool* const pool = GetPool() != nullptr ? GetPool() : cMemPool::GetPoolFromPtr(this);
    m_pGasParticles =
        new (pool, __FILE__, __LINE__) gcFireSystemParticle(jetTemplate->GetGasParticles(), GetLocalToWorld(), pool);
    if (m_pGasParticles == nullptr) {
        cLogWarn_("gcFireContGasJet: no room for the gas particles of a gas jet");
    }
}

void gcFireContGasJet::DeleteGasParticles()
{
    delete m_pGasParticles;
    m_pGasParticles = nullptr;
}

void gcFireContGasJet::Update(float period, float /*scaledPeriod*/)
{
    InitialiseIfNeeded();
    if (m_pGasParticles != nullptr) {
        m_pGasParticles->Update(period);
    }
}

void gcFireContGasJet::StartGas()
{
    if (m_pGasParticles != nullptr) {
        m_pGasParticles->EnableEmitting(true);
    }
}

void gcFireContGasJet::StopGas()
{
    if (m_pGasParticles != nullptr) {
        m_pGasParticles->EnableEmitting(false);
    }
}

// ---- The state machine ----

void gcFireContGasJet::SetGasOn(bool on)
{
    // A switch may come before the first update, so the starting state is applied first and the
    // change is made from there. Pairs of state and switch not listed here do nothing.
    InitialiseIfNeeded();
    if (on && m_nState == kOff) {
        StartGas();
        m_nState = kGasOn;
    } else if (on && m_nState == kPilotOnly) {
        // With the pilot burning, the gas lights at once, so the state where it flows unlit is
        // skipped and the particles are not started.
        Ignite(true);
        Extinguish(false);
        m_nState = kBurning;
    } else if (!on && m_nState == kGasOn) {
        StopGas();
        m_nState = kOff;
    } else if (!on && m_nState == kBurning) {
        // The main flame must be out before the pilot is lit, since Ignite refuses the pilot while
        // the main flame burns.
        Extinguish(true);
        if (m_bHasPilotLight) {
            Ignite(false);
        }
        m_nState = m_bHasPilotLight ? kPilotOnly : kOff;
    }
}

void gcFireContGasJet::SetBurning(bool burning)
{
    InitialiseIfNeeded();
    if (burning && m_nState == kOff && m_bHasPilotLight) {
        Ignite(false);
        m_nState = kPilotOnly;
    } else if (burning && m_nState == kGasOn) {
        StopGas();
        Ignite(true);
        m_nState = kBurning;
    } else if (!burning && m_nState == kBurning) {
        Extinguish(true);
        StartGas();
        m_nState = kGasOn;
    } else if (!burning && m_nState == kPilotOnly) {
        Extinguish(false);
        m_nState = kOff;
    }
}

// Taking the pilot light away puts it out only in the state where it burns alone. Adding one
// lights nothing yet: that waits for SetBurning, or for the gas to be shut off under a burning
// jet.
void gcFireContGasJet::SetHasPilotLight(bool hasPilotLight)
{
    InitialiseIfNeeded();
    m_bHasPilotLight = hasPilotLight;
    if (!hasPilotLight && m_nState == kPilotOnly) {
        Extinguish(false);
        m_nState = kOff;
    }
}

void gcFireContGasJet::AddNode(gcFireNode& node)
{
    if (gcFireContMgr* const manager = GetFireContMgr()) {
        manager->AddNode(&node);
        manager->OnNodeIgnited(&node);
    }
}

void gcFireContGasJet::RemoveNode(gcFireNode& node)
{
    if (gcFireContMgr* const manager = GetFireContMgr()) {
        manager->OnNodeExtinguished(&node);
        manager->RemoveNode(&node);
    }
}

void gcFireContGasJet::Ignite(bool main)
{
    if (main) {
        if (!m_mainNode.m_bFlammable || m_mainNode.m_bBurning) {
            return;
        }
        m_mainNode.m_bBurning = true;
        // The flag goes on every embedded sphere, but only those laid out join the manager;
        // EmitHeatTo stops at the same count.
        for (gcFireNode& node : m_jetNodes) {
            node.m_bBurning = true;
        }
        // One flame is counted for the whole jet, however many spheres it has. ExtinguishMain
        // takes off the same rate, so the main node's heat rate must not change in between.
        AddFlame(m_mainNode.m_fHeatRate);
        AddNode(m_mainNode);
        for (int i = 0; i < m_nJetNodeCount; ++i) {
            AddNode(m_jetNodes[i]);
        }
        return;
    }
    if (!m_pilotNode.m_bFlammable || m_mainNode.m_bBurning) {
        return;
    }
    m_pilotNode.m_bBurning = true;
    AddFlame(m_pilotNode.m_fHeatRate);
    AddNode(m_pilotNode);
}

void gcFireContGasJet::Extinguish(bool main)
{
    if (main) {
        ExtinguishMain();
    } else {
        ExtinguishPilot();
    }
}

// Returns false when there was nothing to put out, so the destructor, Reset and the assignment can
// call it in any state.
bool gcFireContGasJet::ExtinguishMain()
{
    if (!m_mainNode.m_bBurning) {
        return false;
    }
    RemoveNode(m_mainNode);
    for (int i = 0; i < m_nJetNodeCount; ++i) {
        RemoveNode(m_jetNodes[i]);
    }
    m_mainNode.m_bBurning = false;
    for (gcFireNode& node : m_jetNodes) {
        node.m_bBurning = false;
    }
    RemoveFlame(m_mainNode.m_fHeatRate);
    return true;
}

bool gcFireContGasJet::ExtinguishPilot()
{
    if (!m_pilotNode.m_bBurning) {
        return false;
    }
    RemoveNode(m_pilotNode);
    m_pilotNode.m_bBurning = false;
    RemoveFlame(m_pilotNode.m_fHeatRate);
    return true;
}

// ---- Heat and the fire volumes ----

void gcFireContGasJet::ApplyHeat(float /*amount*/, const mVec3& centre, float radius, bool /*queried*/)
{
    if (m_nState != kGasOn) {
        return;
    }
    mVec3 offset;
    offset.Sub(centre, m_gasCentre);
    // Gas lights when the heat's sphere overlaps the gas sphere, whatever the amount of heat: a
    // jet length of 4 and a heat radius of 1 reach 3, so the squared distance is tested against 9.
    const float reach = m_mainNode.m_fRadius * 0.5f + radius;
    if (offset.Dot(offset) < reach * reach) {
        StopGas();
        Ignite(true);
        m_nState = kBurning;
    }
}

void gcFireContGasJet::EmitHeatTo(gcFireCont* target, float seconds)
{
    for (int i = 0; i < m_nJetNodeCount; ++i) {
        const gcFireNode& node = m_jetNodes[i];
        if (node.m_bBurning) {
            target->ApplyHeat(node.m_fHeatRate * seconds, node.GetPos(), node.m_fRadius, true);
        }
    }
}

// Leaves the same state as SetBurning(false), with gas flowing that can be lit again. A pilot
// flame burning alone is not touched, and the jet's own position decides, not the reach of its
// flame.
void gcFireContGasJet::ExtinguishInVolume(const gcFireVolume& volume)
{
    if (m_nState == kBurning && volume.IsPosInside(GetPos())) {
        Extinguish(true);
        StartGas();
        m_nState = kGasOn;
    }
}

// An owner that is missing or inactive keeps the gas from being lit this way, a test that
// ApplyHeat does not make.
bool gcFireContGasJet::IgniteInVolume(const gcFireVolume& volume)
{
    const gcEntity* const entity = GetEntity();
    if (m_nState != kGasOn || entity == nullptr || !entity->IsActive() || !volume.IsPosInside(GetPos())) {
        return false;
    }
    StopGas();
    Ignite(true);
    m_nState = kBurning;
    return true;
}

// ---- Debug drawing ----

void gcFireContGasJet::DrawDebug(const eCamera& camera) const
{
    gcFireCont::DrawDebug(camera);
    const gcFireContMgr* const manager = GetFireContMgr();
    const bool kindDrawn = manager != nullptr && manager->IsDebugDrawEnabled();
    const bool heatDrawn = g_FireMgr.IsDebugDrawHeat();
    if (kindDrawn) {
        const float half = m_mainNode.m_fRadius * 0.5f;
        eSphereHelper(AlongY(m_mainNode.m_localToWorld, half), half, kWhite, 0).Cull(camera);
        if (m_bHasPilotLight) {
            // While the pilot burns alone and heat is drawn, its sphere is red in place of white,
            // so it is not drawn twice.
            const bool pilotHeat = heatDrawn && m_nState == kPilotOnly;
            if (!pilotHeat) {
                eSphereHelper(m_pilotNode.GetPos(), m_pilotNode.m_fRadius, kWhite, 0).Cull(camera);
            } else if (m_pilotNode.m_bBurning) {
                eSphereHelper(m_pilotNode.GetPos(), m_pilotNode.m_fRadius, kRed, 0).Cull(camera);
            }
        }
    }
    if (heatDrawn && m_nState == kBurning) {
        for (int i = 0; i < m_nJetNodeCount; ++i) {
            if (m_jetNodes[i].m_bBurning) {
                eSphereHelper(m_jetNodes[i].GetPos(), m_jetNodes[i].m_fRadius, kRed, 0).Cull(camera);
            }
        }
    }
}
