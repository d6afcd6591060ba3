#include "eRuntime/geom/eDynamicGeomTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <algorithm>

template class cReflected<eDynamicGeomTemplate, eGeomTemplate>;

eDynamicGeomTemplate& eDynamicGeomTemplate::operator=(const eDynamicGeomTemplate& source)
{
    cObject::operator=(source);
    m_fFadeDistance = source.m_fFadeDistance;
    return *this;
}

const cPropertyGroup* eDynamicGeomTemplate::Properties()
{
    static const cPropertyTable s_lod("LOD", cNamed::Properties(), {
        cPropertyDesc::Field<&eDynamicGeomTemplate::m_fFadeDistance>(cPropertyKind_Float, "Fade Distance",
            "The distance from the camera at which the geom will fade out.")
            .Range(0.0, 5000.0),
    });
    return &s_lod;
}

void eDynamicGeomTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_fFadeDistance); });
}

bool eDynamicGeomTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_fFadeDistance);
        return true;
    });
}

float eDynamicGeomTemplate::GetFadeAmount(float fadeDistance, float distance, float radius)
{
    const float fadeStart = fadeDistance + radius;
    if (fadeStart >= distance) {
        return 1.0f;
    }
    return std::max(0.0f, 1.0f - (distance - fadeStart) / (2.0f * radius));
}
