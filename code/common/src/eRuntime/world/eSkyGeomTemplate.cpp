#include "eRuntime/world/eSkyGeomTemplate.h"

#include "eRuntime/geom/eStaticGeomTemplate.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eSkyGeomTemplate, cBase>;

const cPropertyGroup* eSkyGeomTemplate::Properties()
{
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Field<&eSkyGeomTemplate::m_geomTemplate>(cPropertyKind_FirstReference, "Geom Template",
                                                                "Geom Template")
            .Accepts(eStaticGeomTemplate::Type()),
        cPropertyDesc::Field<&eSkyGeomTemplate::m_fScale>(cPropertyKind_Float, "Scale", "Scale applied to the geoms. ")
            .Range(0.0, 100.0, 2),
        cPropertyDesc::Field<&eSkyGeomTemplate::m_bWorldRelative>(cPropertyKind_Bool, "World Relative",
            "If checked, geometry will be placed at a location rather than being camera relative"),
        cPropertyDesc::Accessors<&eSkyGeomTemplate::SetPosition, &eSkyGeomTemplate::GetPosition>(
            cPropertyKind_Vec3, "Position", "Position of the geometry")
            .Range(-2000.0, 2000.0, 2)
            .ApplicableIf<&eSkyGeomTemplate::IsWorldRelative>(),
        cPropertyDesc::Field<&eSkyGeomTemplate::m_fHeading>(cPropertyKind_Float, "Heading", "Heading of the geometry")
            .Range(-180.0, 180.0, 2)
            .ApplicableIf<&eSkyGeomTemplate::IsWorldRelative>(),
        cPropertyDesc::Field<&eSkyGeomTemplate::m_fPitch>(cPropertyKind_Float, "Pitch", "Pitch of the geometry")
            .Range(-90.0, 90.0, 2)
            .ApplicableIf<&eSkyGeomTemplate::IsWorldRelative>(),
    });
    return &s_general;
}

void eSkyGeomTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_geomTemplate.Write(block);
        block.Write(m_bWorldRelative);
        m_position.Write(block);
        block.Write(m_fHeading);
        block.Write(m_fPitch);
        block.Write(m_fScale);
    });
}

bool eSkyGeomTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_geomTemplate.Read(block);
        block.Read(m_bWorldRelative);
        m_position.Read(block);
        block.Read(m_fHeading);
        block.Read(m_fPitch);
        block.Read(m_fScale);
        return true;
    });
}

void eSkyGeomTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                       unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_geomTemplate.Get(), mask, this, visit, context, flags);
}
