/*
 * Sweeps a volume of one or several spheres along a line, collects what it meets and moves it up
 * to the first contact. SetSweep comes first; Run then makes a single pass, or several that turn
 * the remaining movement along the surfaces hit. Each pass fills the swept list of m_collector,
 * reports it and lets Step change m_sweep for the next. The sphere classes supply the candidate
 * test, Translate and the local copies that SetFrame prepares.
 */
#include "eRuntime/collision/query/eSweptVolumeCollisionHandler.h"

#include "eRuntime/collision/query/eCollisionQuery.h"
#include "eRuntime/collision/query/eContactPlaneSolver.h"
#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/geom/eGeom.h"

#include <algorithm>
#include <cmath>

void eSweptVolumeCollisionHandler::SetSweep(const mCollideInfo& sweep)
{
    m_sweep = sweep;
    // Kept apart because Step turns m_sweep.direction, and RunSliding goes back to the first
    // direction at a corner.
    m_savedDirection = sweep.direction;
}

bool eSweptVolumeCollisionHandler::Run()
{
    m_collector.ResetCounts();
    if ((GetHandlerFlags() & kHandlerSlide) == 0) {
        RunOnce();
    } else {
        RunSliding();
    }
    // Pruning compares with the swept contacts of the last pass, so it comes after the sweep and
    // before the soft contacts are reported.
    PruneSoftContacts();
    Report(eContactCollector::eList_Surfaces, false);
    return m_bResult;
}

void eSweptVolumeCollisionHandler::RunOnce()
{
    m_collector.SetSweep(m_sweep.direction, m_sweep.length);
    ProcessCullBins();
    Report(eContactCollector::eList_Swept, true);
    Step(false);
}

// While the volume stands still against one contact, the contacts of the pass before
// join the current ones, so a corner of two walls holds it instead of turning it from
// one wall to the other and back.
void eSweptVolumeCollisionHandler::RunSliding()
{
    constexpr int swept = eContactCollector::eList_Swept;
    constexpr int previous = eContactCollector::eList_Plain;
    int blocked = 0;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        m_collector.Truncate(swept, 0);
        m_collector.SetSweep(m_sweep.direction, m_sweep.length);
        ProcessCullBins();
        if (std::fabs(DistanceToBlock()) > kBlockedDistance) {
            m_collector.Truncate(previous, 0);
        } else if (m_collector.GetCount(previous) > 0) {
            // The planes of both passes are applied to the first direction, not to one already
            // turned by a single wall. The previous list is emptied after the append so that the
            // line below the branches stores the joined set once.
            m_sweep.direction = m_savedDirection;
            m_collector.AppendRecords(swept, m_collector.GetContacts(previous), m_collector.GetCount(previous));
            m_collector.Truncate(previous, 0);
        }
        m_collector.AppendRecords(previous, m_collector.GetContacts(swept), m_collector.GetCount(swept));
        Report(swept, true);
        // A move clears the count, so kMaxBlockedSteps turns in a row without a move end the loop,
        // as does a used-up length.
        blocked = Step(true) ? 0 : blocked + 1;
        if (blocked >= kMaxBlockedSteps || m_sweep.length <= kUsedUpLength) {
            break;
        }
    }
}

float eSweptVolumeCollisionHandler::DistanceToBlock() const
{
    // Contact 0 is taken as the nearest, and its time is a distance along the sweep: length 10
    // with a first time of 4 gives 4, with a time of 12 gives 10.
    const int count = m_collector.GetCount(eContactCollector::eList_Swept);
    return count > 0 ? std::min(m_sweep.length, m_collector.GetContacts(eContactCollector::eList_Swept)[0].time)
                     : m_sweep.length;
}

bool eSweptVolumeCollisionHandler::Step(bool slide)
{
    const int count = m_collector.GetCount(eContactCollector::eList_Swept);
    if (count > 0) {
        m_bResult = true;
    }
    const float t = DistanceToBlock();
    // Against a contact the remaining movement is bent along the planes and nothing is translated;
    // the next pass sweeps the new direction.
    if (std::fabs(t) <= kBlockedDistance && slide) {
        mVec3 displacement;
        displacement.Scale(m_sweep.direction, m_sweep.length);
        eContactPlaneSolver::Project(&displacement, m_collector.GetContacts(eContactCollector::eList_Swept), count);
        mVec3 direction = displacement;
        const float length = direction.Normalize();
        m_sweep.length = length;
        // A displacement projected to nothing has no direction, so the old one stays while the
        // length becomes 0.
        if (length > 0.0f) {
            m_sweep.direction = direction;
        }
        m_sweep.end.AddScaled(m_sweep.start, m_sweep.direction, m_sweep.length);
        return false;
    }
    // With length 10 and a contact at 4, volume and start advance by 4 and 6 remain, so the end
    // stays where it was.
    mVec3 move;
    move.Scale(m_sweep.direction, t);
    Translate(move);
    m_sweep.start.Add(move);
    m_sweep.length -= t;
    m_sweep.end.AddScaled(m_sweep.start, m_sweep.direction, m_sweep.length);
    return true;
}

void eSweptVolumeCollisionHandler::PruneSoftContacts()
{
    constexpr int soft = eContactCollector::eList_Surfaces;
    if (m_collector.GetCount(eContactCollector::eList_Swept) == 0) {
        return;
    }
    const float first = m_collector.GetContacts(eContactCollector::eList_Swept)[0].time;
    eContact* const contacts = m_collector.GetContacts(soft);
    int kept = 0;
    for (int i = 0; i < m_collector.GetCount(soft); ++i) {
        // Soft contacts beyond the first swept one are dropped, while one at the same time stays.
        // Kept entries move down in place, in their old order.
        if (!(contacts[i].time > first)) {
            contacts[kept++] = contacts[i];
        }
    }
    m_collector.Truncate(soft, kept);
}

void eSweptVolumeCollisionHandler::SetFrame(const mOCS& frame)
{
    m_localSweep.start.XformInv(m_sweep.start, frame);
    m_localSweep.end.XformInv(m_sweep.end, frame);
    m_localSweep.direction.XformVecInv(m_sweep.direction, frame);
    m_localSweep.length = m_sweep.length;
    eCollisionHandler::SetFrame(frame);
}

// ---- One sphere ----

// A collider whose box the sphere's path does not reach gives no contact.
void eSweptSphereCollisionHandler::CollideCandidate(const eCollisionInfo& info)
{
    const mCollideInfo& sweep = GetLocalSweep();
    const mRay path(m_localSphere.GetCenter(), sweep.direction, sweep.length);
    if (path.Intersect(eCollisionQuery::LocalReachOf(*info.shape, m_localSphere.GetRadius()))) {
        info.geom->GetSweptContacts(info, 1, &m_localSphere, &sweep, &m_collector);
    }
}

bool eSweptSphereCollisionHandler::MayReach(const mVec3& centre, float radius) const
{
    const mCollideInfo& sweep = GetSweep();
    // The sphere's own radius is added to the target so that its path can be tested as a bare
    // segment: radii 3 and 1 give 4. A negative radius goes through unchanged, as adding to it
    // could hide its sign.
    return eCollisionQuery::SegmentReaches(sweep.start, sweep.end, centre,
                                           radius < 0.0f ? radius : radius + m_worldSphere.GetRadius());
}

void eSweptSphereCollisionHandler::SetFrame(const mOCS& frame)
{
    mVec3 centre;
    centre.XformInv(m_worldSphere.GetCenter(), frame);
    m_localSphere.Set(centre, m_worldSphere.GetRadius());
    eSweptVolumeCollisionHandler::SetFrame(frame);
}

void eSweptSphereCollisionHandler::Translate(const mVec3& move)
{
    mVec3 centre = m_worldSphere.GetCenter();
    centre.Add(move);
    m_worldSphere.SetCenter(centre);
}

// ---- A row of spheres ----

eSweptMultiSphereCollisionHandler::eSweptMultiSphereCollisionHandler(const eCollisionHandlerVolume& volume)
    : m_nSpheres(std::clamp(volume.sphereCount, 1, kMaxSpheres))
    , m_segmentStart(volume.segment.a)
    , m_segmentEnd(volume.segment.b)
    , m_fSegmentRadius(volume.segment.radius)
{
    for (int i = 0; i < m_nSpheres; ++i) {
        m_worldSpheres[i] = volume.spheres[i];
        m_localSpheres[i] = volume.spheres[i];
    }
}

void eSweptMultiSphereCollisionHandler::CollideCandidate(const eCollisionInfo& info)
{
    info.geom->GetSweptContacts(info, m_nSpheres, m_localSpheres, m_localSweeps, &m_collector);
}

void eSweptMultiSphereCollisionHandler::SetFrame(const mOCS& frame)
{
    // The base call goes first here because the loop copies direction and length from the local
    // sweep it computes.
    eSweptVolumeCollisionHandler::SetFrame(frame);
    const mCollideInfo& local = GetLocalSweep();
    for (int i = 0; i < m_nSpheres; ++i) {
        mVec3 centre;
        centre.XformInv(m_worldSpheres[i].GetCenter(), frame);
        m_localSpheres[i].Set(centre, m_worldSpheres[i].GetRadius());
        mCollideInfo& sweep = m_localSweeps[i];
        sweep.start = centre;
        sweep.end.AddScaled(centre, local.direction, local.length);
        sweep.direction = local.direction;
        sweep.length = local.length;
    }
}

void eSweptMultiSphereCollisionHandler::Translate(const mVec3& move)
{
    // The local spheres stay as they are; SetFrame derives them anew from the world spheres.
    m_segmentStart.Add(move);
    m_segmentEnd.Add(move);
    for (int i = 0; i < m_nSpheres; ++i) {
        mVec3 centre = m_worldSpheres[i].GetCenter();
        centre.Add(move);
        m_worldSpheres[i].SetCenter(centre);
    }
}
