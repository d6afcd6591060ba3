/*
 * Holds the settings of a curve sub-geom that can test for collisions and process an event on a
 * hit. The collide-events switch decides whether most of the other collision properties apply in
 * the editor, and gcGeomCurveController reads the same switch before it casts or runs events.
 * Copying, the reset after a failed read and the field table each cover the same eight members, so
 * a new member has to be added to all three.
 */
#include "gcKernel/entity/controller/gcGeomCurveConfig.h"

#include "gcKernel/entity/controller/gcGeomCurveController.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "eRuntime/geom/eGeomCurveTemplate.h"

#include "cFoundation/object/cFieldTable.h"


template class cReflected<gcGeomCurveConfig, gcEntityGeomConfig>;

namespace {

// A nested object's form read for its bytes: what its own read says does not count.
template <class V>
bool ReadWithoutItsResult(V& member, cReadBlock& block)
{
    cFieldDetail::ReadOne(member, block);
    return true;
}

} // namespace

gcGeomCurveConfig::gcGeomCurveConfig(cBase* owner) : cReflected(owner) { SetControllable(true); }

gcGeomCurveConfig& gcGeomCurveConfig::operator=(const gcGeomCurveConfig& source)
{
    if (this == &source) {
        return *this;
    }
    // The base part is copied first, then the members of this class.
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
    // Apply is called on a non-const gcEvent, while controllers hold the config as const; the cast
    // bridges the two. The result is passed through unchanged.
    return const_cast<gcEvent&>(m_onCollide).Apply(params, data);
}

// Puts this class's own members back to a plain state and leaves the base's members as they are.
// With collide events off the controller turns the curve's ray cast off, so a half-read config
// starts no collision work.
void gcGeomCurveConfig::OnReadFailed()
{
    m_bCollideEvents = false;
    m_nSegments = kMinSegments;
    m_onCollide.GetExpressions().DeleteExpressions();
    m_pOverrideParams = nullptr;
    // All 32 bits are set, so the mask excludes no surface bit.
    m_surfaceMask = cBitmask(0xFFFFFFFFu);
    m_bGenerateSurfaceTouch = false;
    m_surfaceParameter.Empty();
    m_ignoreEntities.Clear();
}

const cFields& gcGeomCurveConfig::Fields()
{
    using C = gcGeomCurveConfig;
    // Rows stand in the editor's order, while StoredAt runs from 0 to 7 over this class's own
    // members. The surface mask, for instance, is shown before OnCollide but stored at 4, after
    // OnCollide at 2 and the override parameters at 3. The geom template row has no stored place
    // here, because the member belongs to the base config, whose own table stores it.
    static const cFieldTable<9> s_fields("General", gcEntityGeomConfig::Properties(), {
        cProperty(GeomTemplateProperty(eGeomCurveTemplate::Type())),
        cField<&C::m_bCollideEvents>(cPropertyKind_Bool, "Generate collide events", nullptr).StoredAt(0),
        cField<&C::m_nSegments>(cPropertyKind_Int, "Number of segements", nullptr)
            .Shown([](cPropertyDesc& record) {
                record.Range(kMinSegments, kMaxSegments).ApplicableIf<&C::AreCollideEventsOn>();
            })
            .StoredAt(1),
        cField<&C::m_surfaceMask>(cPropertyKind_Bitmask, "Surface Mask To Hit", "Collision Mask")
            .Shown([](cPropertyDesc& record) { record.ApplicableIf<&C::AreCollideEventsOn>(); })
            .StoredAt(4),
        cField<&C::m_onCollide>(gcPropertyKind_Event, "OnCollide", "Event to process if collision occurs")
            .Shown([](cPropertyDesc& record) { record.ApplicableIf<&C::AreCollideEventsOn>(); })
            .ReadBy<&ReadWithoutItsResult<gcEvent>>()
            .StoredAt(2),
        cField<&C::m_pOverrideParams>(cPropertyKind_ObjectRelationship, "Override Parameters",
            "Allows you to specify advanced parameters")
            .Shown([](cPropertyDesc& record) { record.ApplicableIf<&C::AreCollideEventsOn>(); })
            .ReadBy<&ReadWithoutItsResult<cBasePtrT<gcDesiredEventParams>>>()
            .StoredAt(3),
        cField<&C::m_bGenerateSurfaceTouch>(cPropertyKind_Bool, "Generate Surface Touch",
            "If checked, generate a surface Touch event")
            .Shown([](cPropertyDesc& record) { record.ApplicableIf<&C::AreCollideEventsOn>(); })
            .StoredAt(5),
        cField<&C::m_surfaceParameter>(gcPropertyKind_EnumEntryRef, "Surface Parameter", nullptr)
            .Shown([](cPropertyDesc& record) {
                // This row depends on the surface touch test, not on the collide-events test used
                // by the other conditional rows.
                record.Accepts(gcEnumeration::Type()).ApplicableIf<&C::IsSurfaceTouchOn>();
            })
            .ReadBy<&ReadWithoutItsResult<gcEnumEntryRef>>()
            .StoredAt(6),
        cField<&C::m_ignoreEntities>(cPropertyDesc::List<&C::m_ignoreEntities>(gcPropertyKind_DesiredEntity,
            "Ignore Entities", "Entities to ignore", kMaxIgnoredEntities)
                                          .ApplicableIf<&C::AreCollideEventsOn>())
            .ReadBy<&gcDesiredEntityHelper::ReadArray>()
            .WriteBy<&gcDesiredEntityHelper::WriteArray>()
            .StoredAt(7),
    });
    return s_fields;
}
