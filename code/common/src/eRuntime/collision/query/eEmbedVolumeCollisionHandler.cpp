/*
 * Collects the contacts of one or several spheres embedded in the geometry held in the cull bins.
 * Run empties the collector's counts, processes the bins and reports the normal and surface lists;
 * CollideCandidate passes a collider's geom the spheres that SetFrame last moved into the local
 * frame, so SetFrame has to come first.
 */
#include "eRuntime/collision/query/eEmbedVolumeCollisionHandler.h"

#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/geom/eGeom.h"

#include <algorithm>

namespace {

// The radius is copied unchanged, so the frame must preserve lengths.
void ToLocal(const mSphere& world, const mOCS& frame, mSphere* outLocal)
{
    mVec3 centre;
    centre.XformInv(world.GetCenter(), frame);
    outLocal->Set(centre, world.GetRadius());
}

} // namespace

bool eEmbedVolumeCollisionHandler::Run()
{
    m_collector.ResetCounts();
    ProcessCullBins();
    // Only raises the result; a true value set before Run stays true.
    if (m_collector.GetCount(eContactCollector::eList_Normals) > 0) {
        m_bResult = true;
    }
    Report(eContactCollector::eList_Normals, true);
    Report(eContactCollector::eList_Surfaces, false);
    return m_bResult;
}

void eEmbedSphereCollisionHandler::CollideCandidate(const eCollisionInfo& info)
{
    info.geom->GetEmbedContacts(info, 1, &m_localSphere, &m_collector);
}

void eEmbedSphereCollisionHandler::SetFrame(const mOCS& frame)
{
    eEmbedVolumeCollisionHandler::SetFrame(frame);
    ToLocal(m_worldSphere, frame, &m_localSphere);
}

eEmbedMultiSphereCollisionHandler::eEmbedMultiSphereCollisionHandler(const eCollisionHandlerVolume& volume)
    : m_nSpheres(std::clamp(volume.sphereCount, 1, kMaxSpheres))
{
    for (int i = 0; i < m_nSpheres; ++i) {
        m_worldSpheres[i] = volume.spheres[i];
        m_localSpheres[i] = volume.spheres[i];
    }
}

void eEmbedMultiSphereCollisionHandler::CollideCandidate(const eCollisionInfo& info)
{
    info.geom->GetEmbedContacts(info, m_nSpheres, m_localSpheres, &m_collector);
}

void eEmbedMultiSphereCollisionHandler::SetFrame(const mOCS& frame)
{
    eEmbedVolumeCollisionHandler::SetFrame(frame);
    for (int i = 0; i < m_nSpheres; ++i) {
        ToLocal(m_worldSpheres[i], frame, &m_localSpheres[i]);
    }
}
