#include "gcKernel/entity/controller/gcGeomCurveConfig.h"

#include "gcKernel/entity/controller/gcGeomCurveController.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "eRuntime/geom/eGeomCurveTemplate.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcGeomCurveConfig, gcEntityGeomConfig>;

gcGeomCurveConfig::gcGeomCurveConfig(cBase* owner) : cReflected(owner) { SetControllable(true); }

gcGeomCurveConfig& gcGeomCurveConfig::operator=(const gcGeomCurveConfig& source)
{
    if (this == &source) {
        return *this;
    }
    gcEntityGeomConfig::operator=(source);
    m_bCollideEvents = source.m_bCollideEvents;
    m_nSegments = source.m_nSegments;
    m_onCollide = source.m_onCollide;
    m_pOverrideParams = source.m_pOverrideParams;
    m_surfaceMask = source.m_surfaceMask;
    m_bGenerateSurfaceTouch = source.m_bGenerateSurfaceTouch;
    m_surfaceParameter = source.m_surfaceParameter;
    m_ignoreEntities = source.m_ignoreEntities;
    return *this;
}

const cType* gcGeomCurveConfig::GetControllerType() const { return gcGeomCurveController::Type(); }

float gcGeomCurveConfig::ApplyOnCollide(gcEventParams& params, gcEventStackData& data) const
{
    return const_cast<gcEvent&>(m_onCollide).Apply(params, data);
}

void gcGeomCurveConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_bCollideEvents);
        block.Write(m_nSegments);
        m_onCollide.Write(file);
        m_pOverrideParams.Write(block);
        m_surfaceMask.Write(block);
        block.Write(m_bGenerateSurfaceTouch);
        m_surfaceParameter.handle.Write(block);
        block.Write(m_surfaceParameter.sub.GetValue());
        gcDesiredEntityHelper::WriteArray(m_ignoreEntities, block);
    });
}

bool gcGeomCurveConfig::Read(cFile& file, cMemPool* pool)
{
    const bool read = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_bCollideEvents);
        block.Read(m_nSegments);
        m_onCollide.Read(file, pool);
        m_pOverrideParams.Read(block);
        m_surfaceMask.Read(block);
        block.Read(m_bGenerateSurfaceTouch);
        m_surfaceParameter.handle.Read(block);
        uint32_t entry = 0;
        block.Read(entry);
        m_surfaceParameter.sub = cSubHandleT<gcEnumerationEntry>(entry);
        return gcDesiredEntityHelper::ReadArray(m_ignoreEntities, block);
    });
    if (!read) {
        ClearCurveFields();
    }
    return read;
}

void gcGeomCurveConfig::ClearCurveFields()
{
    m_bCollideEvents = false;
    m_nSegments = kMinSegments;
    m_onCollide.GetExpressions().DeleteExpressions();
    m_pOverrideParams = nullptr;
    m_surfaceMask = cBitmask(0xFFFFFFFFu);
    m_bGenerateSurfaceTouch = false;
    m_surfaceParameter.Empty();
    m_ignoreEntities.Clear();
}

void gcGeomCurveConfig::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                        unsigned int flags)
{
    gcEntityGeomConfig::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(&m_onCollide, mask, this, visit, context, flags);
    cObject::VisitReferenced(m_pOverrideParams.Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_surfaceParameter.handle.Get(), mask, this, visit, context, flags);
    for (int i = 0; i < m_ignoreEntities.GetSize(); ++i) {
        m_ignoreEntities[i].VisitReferences(mask, this, visit, context, flags);
    }
}

const cPropertyGroup* gcGeomCurveConfig::Properties()
{
    using C = gcGeomCurveConfig;
    static const cPropertyTable s_general("General", gcEntityGeomConfig::Properties(), {
        GeomTemplateProperty(eGeomCurveTemplate::Type()),
        cPropertyDesc::Field<&C::m_bCollideEvents>(cPropertyKind_Bool, "Generate collide events", nullptr),
        cPropertyDesc::Field<&C::m_nSegments>(cPropertyKind_Int, "Number of segements", nullptr)
            .Range(kMinSegments, kMaxSegments)
            .ApplicableIf<&C::AreCollideEventsOn>(),
        cPropertyDesc::Field<&C::m_surfaceMask>(cPropertyKind_Bitmask, "Surface Mask To Hit", "Collision Mask")
            .ApplicableIf<&C::AreCollideEventsOn>(),
        cPropertyDesc::Embedded<&C::m_onCollide>(gcPropertyKind_Event, "OnCollide",
            "Event to process if collision occurs")
            .ApplicableIf<&C::AreCollideEventsOn>(),
        cPropertyDesc::SubObject<&C::m_pOverrideParams>(cPropertyKind_ObjectRelationship, "Override Parameters",
            "Allows you to specify advanced parameters")
            .ApplicableIf<&C::AreCollideEventsOn>(),
        cPropertyDesc::Field<&C::m_bGenerateSurfaceTouch>(cPropertyKind_Bool, "Generate Surface Touch",
            "If checked, generate a surface Touch event")
            .ApplicableIf<&C::AreCollideEventsOn>(),
        cPropertyDesc::Field<&C::m_surfaceParameter>(gcPropertyKind_EnumEntryRef, "Surface Parameter", nullptr)
            .Accepts(gcEnumeration::Type())
            .ApplicableIf<&C::IsSurfaceTouchOn>(),
        cPropertyDesc::List<&C::m_ignoreEntities>(gcPropertyKind_DesiredEntity, "Ignore Entities",
            "Entities to ignore", kMaxIgnoredEntities)
            .ApplicableIf<&C::AreCollideEventsOn>(),
    });
    return &s_general;
}
