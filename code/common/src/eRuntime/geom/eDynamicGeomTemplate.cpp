/*
 * Adds a fade distance to the geometry template and turns it into an opacity factor for a given
 * camera distance.
 */
#include "eRuntime/geom/eDynamicGeomTemplate.h"

#include "cFoundation/object/cFieldTable.h"

#include <algorithm>

template class cReflected<eDynamicGeomTemplate, eGeomTemplate>;

eDynamicGeomTemplate& eDynamicGeomTemplate::operator=(const eDynamicGeomTemplate& source)
{
    cObject::operator=(source);
    m_fFadeDistance = source.m_fFadeDistance;
    return *this;
}

const cFields& eDynamicGeomTemplate::Fields()
{
    static const cFieldTable<1> s_fields("LOD", cNamed::Properties(), {
        cField<&eDynamicGeomTemplate::m_fFadeDistance>(cPropertyKind_Float, "Fade Distance",
            "The distance from the camera at which the geom will fade out.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 5000.0); }),
    });
    return s_fields;
}

// With a fade distance of 100 and a radius of 10 the result is 1 up to distance 110, 0.5 at 120
// and 0 from 130 on. A radius of zero gives a hard cut instead of a ramp.
float eDynamicGeomTemplate::GetFadeAmount(float fadeDistance, float distance, float radius)
{
    const float fadeStart = fadeDistance + radius;
    if (fadeStart >= distance) {
        return 1.0f;
    }
    return std::max(0.0f, 1.0f - (distance - fadeStart) / (2.0f * radius));
}
