/*
 * Wraps the segment of a move in the smallest sphere around it: from x = 0 to x = 10 the centre is
 * 5 and the radius 5.
 */
#include "eRuntime/collision/query/eVolumeQuery.h"

#include <cmath>

eVolumeQuery::eVolumeQuery(const mVec3& from, const mVec3& to, unsigned int flags, unsigned int typeMask,
                           const eVolume* specific)
    : m_from(from)
    , m_to(to)
    , m_nFlags(flags)
    , m_nTypeMask(typeMask)
    , m_pSpecific(specific)
{
    mVec3 centre;
    centre.AddScaled(from, 0.5f, to, 0.5f);
    mVec3 move;
    move.Sub(to, from);
    m_sphere.Set(centre, 0.5f * std::sqrt(move.Dot(move)));
}
