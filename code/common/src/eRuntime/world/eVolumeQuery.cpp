/*
 * Prepares a movement between two points for volume tests, as a ray and as the sphere centred
 * halfway along it, and collects volumes in a list of fixed size.
 */
#include "eRuntime/world/eVolumeQuery.h"

eVolumeQuery::eVolumeQuery(const mVec3& from, const mVec3& to, unsigned int flags, unsigned int typeMask,
                           const eVolume* specific)
    : m_from(from)
    , m_to(to)
    , m_nFlags(flags)
    , m_nTypeMask(typeMask)
    , m_ray(from, to)
    , m_pSpecific(specific)
{
    mVec3 centre;
    centre.AddScaled(from, 0.5f, to, 0.5f);
    m_sphere.Set(centre, 0.5f * m_ray.length);
}

void eVolumeQuery::cVolumeList::Add(const eVolume* volume)
{
    // A full list ignores further volumes.
    if (count < kMaxVolumes) {
        volumes[count++] = volume;
    }
}

const eVolume* eVolumeQuery::cVolumeList::At(int index) const
{
    return index >= 0 && index < count ? volumes[index] : nullptr;
}
