/*
 * Records how much heat reaches a container placed on an entity, split by direction and by time
 * slot. ApplyHeat and ApplyWater change the slots, Update clears the current slot and moves to the
 * next, and the getters read the current slot alone. Heat is either pushed in and spread over the
 * slots or, with active detection, asked for by Update and stored one slot ahead.
 */
#include "gcKernel/fire/gcFireContHuman.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContHumanTemplate.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireMgr.h"

#include "eRuntime/editor/eSphereHelper.h"

#include <algorithm>
#include <cmath>

template class cReflected<gcFireContHuman, gcFireCont>;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kDirectionDegrees = 45.0f; // degrees
constexpr unsigned int kSensorColour = 0xFF00FF00u;

} // namespace

gcFireContHuman::gcFireContHuman(cBase* owner) : cReflected(owner)
{
    Register(kHuman);
}

gcFireContHuman::~gcFireContHuman()
{
    Unregister();
}

gcFireContHuman& gcFireContHuman::operator=(const gcFireContHuman& source)
{
    if (this == &source) {
        return *this;
    }
    AssignKeepingRegistration(source);
    std::copy(&source.m_fReceivedHeat[0][0], &source.m_fReceivedHeat[0][0] + kSlotCount * kDirectionCount,
              &m_fReceivedHeat[0][0]);
    m_nCurSlot = source.m_nCurSlot;
    m_fDetectionRadius = source.m_fDetectionRadius;
    m_bActiveDetection = source.m_bActiveDetection;
    return *this;
}

void gcFireContHuman::Reset(cMemPool* /*pool*/, bool /*full*/)
{
    std::fill(&m_fReceivedHeat[0][0], &m_fReceivedHeat[0][0] + kSlotCount * kDirectionCount, 0.0f);
    if (const gcFireContHumanTemplate* const humanTemplate = GetHumanTemplate()) {
        m_fDetectionRadius = humanTemplate->GetDetectionRadius();
        m_bActiveDetection = humanTemplate->IsActiveDetection();
    }
    // The radius must be in place by now, since OnEntityMoved sizes the bounds from it. m_nCurSlot
    // can stay as it is because every slot is now zero.
    OnEntityMoved();
    g_FireMgr.OnObjectMoved(this);
}

const gcFireContHumanTemplate* gcFireContHuman::GetHumanTemplate() const
{
    return GetTemplateOf<gcFireContHumanTemplate>();
}

const mOCS& gcFireContHuman::GetOwnerFrame() const
{
    const gcEntity* const entity = GetEntity();
    return entity != nullptr ? entity->GetLocalToWorld() : GetLocalToWorld();
}

// Without a template the insulation is 0, so any positive heat counts. ApplyHeat subtracts the
// result after the falloff.
float gcFireContHuman::GetInsulation() const
{
    const gcFireContHumanTemplate* const humanTemplate = GetHumanTemplate();
    const float insulation = humanTemplate != nullptr ? humanTemplate->GetInsulation() : 0.0f;
    return m_bActiveDetection ? insulation / kActiveInsulationDivisor : insulation;
}

// ---- Sensing ----

// atan2 takes the components as they are: scaling them to unit length changes no angle.
// The angle runs counter-clockwise from the front, and each direction's 45 degrees are
// centred on its axis, hence the half step added before dividing.
gcFireContHuman::EDirection gcFireContHuman::GetHeatDirIndex(const mVec3& offset) const
{
    const mBasis& basis = GetOwnerFrame().basis;
    const float x = offset.Dot(basis[0]);
    const float y = offset.Dot(basis[1]);
    // An offset straight along negative x gives atan2(1, 0), 90 degrees; with the half step that
    // is 112.5, and 112.5 / 45 = 2.5 selects index 2. Straight along positive x gives -90, then
    // 270, 292.5 and index 6.
    float degrees = std::atan2(-x, y) * kDegreesPerRadian;
    if (degrees <= -180.0f) {
        degrees += 360.0f;
    }
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    degrees += kDirectionDegrees / 2.0f;
    // The front sector straddles zero: 350 degrees becomes 372.5, wraps to 12.5 and so selects
    // index 0.
    if (degrees >= 360.0f) {
        degrees -= 360.0f;
    }
    const float index = degrees / kDirectionDegrees;
    // A NaN offset has no direction: it counts as the front rather than indexing the ring.
    if (!(index >= 0.0f && index < float(kDirectionCount))) {
        return kFront;
    }
    return static_cast<EDirection>(static_cast<int>(index));
}

void gcFireContHuman::ApplyHeat(float amount, const mVec3& centre, float radius, bool queried)
{
    // In active mode heat comes in through the query made by Update, so pushed heat is dropped
    // rather than added on top.
    if (!queried && m_bActiveDetection) {
        return;
    }
    mVec3 offset;
    offset.Sub(centre, GetOwnerFrame().origin);
    const float reach = m_fDetectionRadius + radius;
    const float reachSq = reach * reach;
    const float distanceSq = offset.Dot(offset);
    // The negated comparison also turns away a NaN. It keeps reachSq above zero for the division
    // below, since a sum of squares is not below 0.
    if (!(distanceSq < reachSq)) {
        return;
    }
    // With a reach of 10, a distance of 5 and an amount of 100, the falloff leaves 0.75 * 100 =
    // 75; an insulation of 20 then brings that to 55.
    const float heat = (1.0f - distanceSq / reachSq) * amount - GetInsulation();
    if (!(heat > 0.0f)) {
        return;
    }
    const int direction = GetHeatDirIndex(offset);
    if (queried) {
        // The getters see this heat only after the next Update has moved to that slot.
        m_fReceivedHeat[NextSlot(m_nCurSlot)][direction] += heat;
        return;
    }
    // Each slot gets an equal part, so one push is read in portions as Update moves on, while a
    // steady source builds up in the slots still to come.
    const float share = heat / float(kSlotCount);
    for (float(&slot)[kDirectionCount] : m_fReceivedHeat) {
        slot[direction] += share;
    }
}

// max with 0 first takes a NaN result to 0.
void gcFireContHuman::ApplyWater(float amount, const mVec3& centre, float /*radius*/)
{
    const gcFireContHumanTemplate* const humanTemplate = GetHumanTemplate();
    if (humanTemplate != nullptr && humanTemplate->IsIgnoringWater()) {
        return;
    }
    mVec3 offset;
    offset.Sub(centre, GetOwnerFrame().origin);
    const int direction = GetHeatDirIndex(offset);
    const float share = amount / float(kSlotCount);
    for (float(&slot)[kDirectionCount] : m_fReceivedHeat) {
        // Water cools only the direction it comes from, and no slot goes below zero, so surplus
        // water is not held against later heat.
        slot[direction] = std::max(0.0f, slot[direction] - share);
    }
}

void gcFireContHuman::Update(float period, float /*scaledPeriod*/)
{
    // The slot is emptied as it is left, so it is clean when its turn comes again. The query must
    // follow the move, because ApplyHeat picks its slot relative to m_nCurSlot.
    std::fill(std::begin(m_fReceivedHeat[m_nCurSlot]), std::end(m_fReceivedHeat[m_nCurSlot]), 0.0f);
    m_nCurSlot = NextSlot(m_nCurSlot);
    if (m_bActiveDetection) {
        QueryHeat(period);
    }
}

float gcFireContHuman::GetReceivedHeat() const
{
    const float(&slot)[kDirectionCount] = m_fReceivedHeat[m_nCurSlot];
    float total = 0.0f;
    for (const float heat : slot) {
        total += heat;
    }
    return total;
}

float gcFireContHuman::GetReceivedHeatDir(int direction) const
{
    return direction >= 0 && direction < kDirectionCount ? m_fReceivedHeat[m_nCurSlot][direction] : 0.0f;
}

// ---- Place and debug drawing ----

// A negative or NaN radius from a script or a file would turn the box inside out in the
// overlap finder: it shrinks to the container's place instead.
void gcFireContHuman::OnEntityMoved()
{
    const float reach = m_fDetectionRadius > 0.0f ? m_fDetectionRadius : 0.0f;
    mVec3 low;
    mVec3 high;
    low.Sub(GetPos(), mVec3(reach));
    high.Add(GetPos(), mVec3(reach));
    mBox bounds;
    bounds.Set(low, high);
    // The manager tests this box before it calls ApplyHeat or ApplyWater, so it has to be set
    // again whenever the place or the radius changes.
    SetAABBox(bounds);
}

void gcFireContHuman::DrawDebug(const eCamera& camera) const
{
    gcFireCont::DrawDebug(camera);
    const gcFireContMgr* const manager = GetFireContMgr();
    if (manager != nullptr && manager->IsDebugDrawEnabled()) {
        eSphereHelper(GetOwnerFrame().origin, m_fDetectionRadius, kSensorColour, 0).Cull(camera);
    }
}
