#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <cstdio>

template class cReflected<gcEntityGeomConfig, cBase>;

void gcEntityGeomConfig::GetName(char* out) const
{
    if (out == nullptr) {
        return;
    }
    const char* const name = m_hGeomTemplate.GetName();
    if (m_bControllable) {
        std::sprintf(out, "%s [Controllable]", name);
    } else {
        std::sprintf(out, "%s", name);
    }
}

void gcEntityGeomConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_hGeomTemplate.Write(block);
        m_attachNode.Write(block);
        m_tStartDelay.Write(block);
        m_offset.Write(block);
        m_hpr.Write(block);
        block.Write(m_bControllable);
    });
}

bool gcEntityGeomConfig::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_hGeomTemplate.ReadHeldBy(block, this);
        m_attachNode.Read(block);
        m_tStartDelay.Read(block);
        m_offset.Read(block);
        m_hpr.Read(block);
        block.Read(m_bControllable);
        return true;
    });
}

void gcEntityGeomConfig::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                         unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_hGeomTemplate.Get(), mask, this, visit, context, flags);
}

cPropertyDesc gcEntityGeomConfig::GeomTemplateProperty(const cType* templateType)
{
    return cPropertyDesc::Field<&gcEntityGeomConfig::m_hGeomTemplate>(cPropertyKind_FirstReference,
        "Geom Template", "The dynamic geometry template used for this sub-geom.")
        .Accepts(templateType);
}

const cPropertyGroup* gcEntityGeomConfig::Properties()
{
    using C = gcEntityGeomConfig;
    static const cPropertyTable s_general("General", cBase::Properties(), {
        GeomTemplateProperty(eDynamicGeomTemplate::Type()),
        cPropertyDesc::Field<&C::m_bControllable>(cPropertyKind_Bool, "Controllable",
            "Set to allow run-time control of sub-geom.")
            .ApplicableIf<&C::HasControllerType>(),
        cPropertyDesc::Field<&C::m_attachNode>(cPropertyKind_Name, "Attach Node",
            "The node under the primary model to attach to (empty for its mesh-root)."),
        cPropertyDesc::Field<&C::m_tStartDelay>(cPropertyKind_Time, "Start Delay",
            "Delay in seconds before this geom's instance will start to fade in.")
            .Range(0.0, 60.0),
        cPropertyDesc::Field<&C::m_offset>(cPropertyKind_Vec3, "Offset", "XYZ offset from the attachment point.")
            .Range(-100.0, 100.0, 2),
        cPropertyDesc::Field<&C::m_hpr>(cPropertyKind_Vec3, "HPR", "HPR relative to attachment point.")
            .Range(-180.0, 180.0, 2),
    });
    return &s_general;
}
