/*
 * Places a spherical region in a world and answers the queries that overlap it. Changes of frame,
 * world or active flag ask the world to update its location, and leaving goes through the room
 * that holds it or else through the world. QueryVolume runs the filters and the overlap test, then
 * leaves the answer itself to QueryVolumeType.
 */
#include "eRuntime/collision/query/eVolume.h"

#include "eRuntime/collision/query/eVolumeQuery.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eWorld.h"

template class cReflected<eVolume, cBase>;

eVolume::eVolume(cBase* owner)
    : cReflected(owner)
    , m_localToWorld(mOCS::Identity())
{
}

eVolume& eVolume::operator=(const eVolume& source)
{
    cBase::operator=(source);
    // World, room and query stamp are not copied: they belong to where this volume is placed.
    m_fRadius = source.m_fRadius;
    m_localToWorld = source.m_localToWorld;
    m_pFilterObject = source.m_pFilterObject;
    m_volumeFlags = source.m_volumeFlags;
    m_category = source.m_category;
    return *this;
}

eVolume::~eVolume()
{
    LeavePlacement();
}

void eVolume::LeavePlacement()
{
    if (m_pPrimaryRoom != nullptr) {
        m_pPrimaryRoom->RemoveVolume(this);
    } else if (m_pWorld != nullptr) {
        m_pWorld->RemoveVolume(this);
    }
}

void eVolume::AddToWorld(eWorld* world)
{
    if (world == m_pWorld) {
        return;
    }
    m_pWorld = world;
    if (world != nullptr) {
        world->UpdateVolumeLocation(this);
    }
}

void eVolume::SetLocalToWorld(const mOCS& frame)
{
    m_localToWorld = frame;
    if (m_pWorld != nullptr) {
        m_pWorld->UpdateVolumeLocation(this);
    }
}

void eVolume::SetVolumeFlagsOnOff(unsigned int on, unsigned int off)
{
    const uint8_t old = m_volumeFlags;
    // A bit in both masks ends up off: old 0 with on 3 and off 1 gives 2.
    m_volumeFlags = static_cast<uint8_t>((old & ~off) | (on & ~off));
    const bool wasActive = (old & kVolumeActive) != 0;
    const bool isActive = (m_volumeFlags & kVolumeActive) != 0;
    if (!wasActive && isActive && m_pWorld != nullptr) {
        m_pWorld->UpdateVolumeLocation(this);
    } else if (wasActive && !isActive) {
        LeavePlacement();
    }
}

void eVolume::SetFilter(unsigned int category, const cBase* object)
{
    m_category = static_cast<uint8_t>(category);
    m_pFilterObject = object;
}

void eVolume::QueryVolume(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const
{
    // A second call with the same stamp returns at once. The stamp is set before the filters, so a
    // rejected volume is not tested again either.
    if (m_nQueryStamp == stamp) {
        return;
    }
    m_nQueryStamp = stamp;
    if ((query->GetTypeMask() & m_category) == 0) {
        return;
    }
    if (m_pFilterObject != nullptr && m_pFilterObject != owner) {
        return;
    }
    if (!(m_fRadius > 0.0f)) {
        return;
    }
    const mSphere& sphere = query->GetWorldVolume();
    mVec3 offset;
    offset.Sub(sphere.GetCenter(), m_localToWorld.origin);
    const float reach = sphere.GetRadius() + m_fRadius;
    // Squared lengths spare the root, and spheres that just touch still pass.
    if (offset.Dot(offset) > reach * reach) {
        return;
    }
    QueryVolumeType(query);
}
