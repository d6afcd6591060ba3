/*
 * Applies script events when an entity enters, stays in or leaves a trigger's volume. Activate
 * places the volume in the current world, switches it on and sets the filter for what it responds
 * to. Query then sends a movement from one point to another through the world's volumes, and
 * RunQueryEvents turns the volumes reported back into their triggers and applies the matching
 * event to each. Search categories narrow this further, through a test function that the caller
 * supplies.
 */
#include "gcKernel/script/gcTrigger.h"

#include "gcKernel/entity/gcEntity.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cType.h"
#include "eRuntime/world/eVolumeQuery.h"
#include "eRuntime/world/eWorld.h"

template class cReflected<gcTrigger, cObject>;
template class cReflected<gcTriggerGroup, cGroup>;

const cEnum* cGetEnum(gcTrigger::gcQueryMask)
{
    static const cEnumTable s_table("Query Category", {
        {"Players", gcTrigger::kPlayers},
        {"Cameras", gcTrigger::kCameras},
        {"Entities", gcTrigger::kEntities},
    });
    return &s_table;
}

gcTrigger::gcTrigger(cBase* owner) : cReflected(owner) {}

const cFields& gcTrigger::Fields()
{
    // The 16 matches the rows, group starts included, and the 4 the groups. Type, Plane, Box and
    // Radius have no StoredAt number because they are only views of m_volume, whose own row has
    // number 4.
    static const cFieldTable<16, 4> s_fields("General", cNamed::Properties(), {
        cField<&gcTrigger::m_RespondsTo>(cPropertyKind_Enum, "Responds To", "What type of object sets off the trigger")
            .Shown([](cPropertyDesc& record) { record.OnChanged<&gcTrigger::OnRespondsToChanged>(); })
            .StoredAt(5),
        cField<&gcTrigger::m_entity>(gcPropertyKind_EntityHandle, "Entity", "Specific entity that sets off the trigger")
            .Shown([](cPropertyDesc& record) {
                record.Accepts(gcEntity::Type()).ApplicableIf<&gcTrigger::RespondsToEntities>();
            })
            .StoredAt(6),
        cField<&gcTrigger::m_bInitiallyActive>(cPropertyKind_Bool, "Initially Active", "").StoredAt(0),
        cGroupStart("Search Categories"),
        cField<&gcTrigger::m_SearchCategories>(cPropertyDesc::List<&gcTrigger::m_SearchCategories>(
                                                    gcPropertyKind_EnumEntryList, "Search Categories",
                                                    "Match based on search categories", 4))
            .StoredAt(7),
        cGroupStart("Volume"),
        cField<&gcTrigger::m_volume>().StoredAt(4),
        cProperty(cPropertyDesc::Accessors<&gcTrigger::SetVolumeType, &gcTrigger::GetVolumeType>(cPropertyKind_Enum,
                                                                                                   "Type", "Type of volume")),
        cProperty(cPropertyDesc::Accessors<&gcTrigger::SetVolumePlane, &gcTrigger::GetVolumePlane>(cPropertyKind_Vec2,
                                                                                                     "Plane", "Size of plane")
                       .Range(0.0, 1000.0, 2)
                       .ApplicableIf<&gcTrigger::IsPlane>()),
        cProperty(cPropertyDesc::Accessors<&gcTrigger::SetVolumeBox, &gcTrigger::GetVolumeBox>(cPropertyKind_Vec3,
                                                                                                 "Box", "Size of box")
                       .Range(0.0, 1000.0, 2)
                       .ApplicableIf<&gcTrigger::IsBox>()),
        cProperty(cPropertyDesc::Accessors<&gcTrigger::SetVolumeRadius, &gcTrigger::GetVolumeRadius>(
                       cPropertyKind_Float, "Radius", "Size of sphere")
                       .Range(0.0, 1000.0, 2)
                       .ApplicableIf<&gcTrigger::IsSphere>()),
        cField<&gcTrigger::m_Color>(cPropertyKind_Color, "Color", "Color of the trigger").Since(4).StoredAt(8),
        cGroupStart("Events"),
        cField<&gcTrigger::m_OnEnter>(gcPropertyKind_Event, "OnEnter", "Applied when a Trigger is entered").StoredAt(1),
        cField<&gcTrigger::m_OnInside>(gcPropertyKind_Event, "OnInside", "Applied when something is inside a trigger")
            .StoredAt(2),
        cField<&gcTrigger::m_OnExit>(gcPropertyKind_Event, "OnExit", "Applied when a Trigger is exited").StoredAt(3),
    });
    return s_fields;
}

cObject* gcTrigger::GetEntityObject() const
{
    return m_entity.Get();
}

void gcTrigger::OnRespondsToChanged()
{
    // A specific entity has meaning only while the trigger responds to entities, so another choice
    // drops it; choosing entities again does not bring it back.
    if (m_RespondsTo != kEntities) {
        m_entity.Empty();
    }
}

void gcTrigger::SetVolumeType(eVolume::eVolumeType type)
{
    // Radius and size are handed back unchanged, because SetShape takes all three values at once.
    m_volume.SetShape(type, m_volume.GetRadius(), m_volume.GetSize());
}

void gcTrigger::SetVolumeBox(mVec3 size)
{
    // The radius follows the box as half its diagonal: a size of (2, 3, 6) has length 7 and gives
    // 3.5.
    m_volume.SetShape(m_volume.GetVolumeType(), 0.5f * size.Length(), size);
}

void gcTrigger::SetVolumePlane(mVec2 size)
{
    // A plane is a box without depth: (3, 4) becomes the size (3, 4, 0) with radius 2.5.
    m_volume.SetShape(m_volume.GetVolumeType(), 0.5f * size.Length(), mVec3(size.x, size.y, 0.0f));
}

void gcTrigger::SetVolumeRadius(float radius)
{
    m_volume.SetShape(m_volume.GetVolumeType(), radius, m_volume.GetSize());
}

void gcTrigger::Activate(bool activate)
{
    // Repeating the present state does nothing, so the activation handler hears only of changes.
    if (IsActive() == activate) {
        return;
    }
    if (activate) {
        // Deactivating leaves the volume in its world, so it is added again only if the current
        // world is a different one.
        if (m_volume.GetWorld() != s_pCurrentWorld) {
            m_volume.AddToWorld(s_pCurrentWorld);
        }
        m_volume.SetVolumeFlagsOnOff(eVolume::kVolumeActive, 0);
        // The filter is set on each activation, from the values of that moment. Only entities pass
        // an object, which narrows the filter to the one named; cameras and players pass null.
        if (m_RespondsTo == kEntities) {
            m_volume.SetFilter(kEntities, GetEntityObject());
        } else if (m_RespondsTo == kCameras || m_RespondsTo == kPlayers) {
            m_volume.SetFilter(static_cast<unsigned int>(m_RespondsTo), nullptr);
        }
    } else {
        m_volume.SetVolumeFlagsOnOff(0, eVolume::kVolumeActive);
    }
    // Called last, so the handler finds the volume's flags and filter already changed.
    if (s_pActivationHandler != nullptr) {
        s_pActivationHandler(*this, activate);
    }
}

bool gcTrigger::AnswersCategories(const cBase& entity, gcCategoryTest hasAnyCategory) const
{
    const int count = m_SearchCategories.GetSize();
    // An empty list accepts every entity. That test must come first, as there is no element 0
    // whose address could be passed on.
    return count == 0 || hasAnyCategory(entity, count, &m_SearchCategories[0]);
}

// Decides how a volume that holds both ends of the movement is reported: as entered on arrival, as
// exited on leaving. Other modes set no flag.
unsigned int gcTrigger::QueryFlags(gcQueryMode mode)
{
    switch (mode) {
    case kQueryArrive:
        return eVolumeQuery::kReportStayAsEntered;
    case kQueryLeave:
        return eVolumeQuery::kReportStayAsExited;
    default:
        return 0;
    }
}

// A non-null only limits the query to that trigger's volume. The results live in the local query
// object, so the events are applied before it goes out of scope.
void gcTrigger::Query(const eWorld& world, const mVec3& from, const mVec3& to, gcQueryMode mode, unsigned int mask,
                      const gcTrigger* only, cBase& entity, gcCategoryTest hasAnyCategory)
{
    eVolumeQuery query(from, to, QueryFlags(mode), mask, only != nullptr ? &only->m_volume : nullptr);
    world.QueryVolumes(&query, &entity);
    RunQueryEvents(query, entity, hasAnyCategory);
}

void gcTrigger::RunQueryEvents(const eVolumeQuery& query, cBase& entity, gcCategoryTest hasAnyCategory)
{
    using VolumeAt = const eVolume* (eVolumeQuery::*)(int) const;
    // The active state is read just before each event, so a trigger that an earlier handler
    // switched off gets no OnEnter or OnInside. The categories are tested for exits too.
    const auto runEach = [&](int count, VolumeAt volumeAt, gcEvent gcTrigger::*event, bool activeOnly) {
        for (int i = 0; i < count; ++i) {
            gcTrigger* const trigger = OwnerOf((query.*volumeAt)(i));
            if (trigger != nullptr && (!activeOnly || trigger->IsActive()) &&
                trigger->AnswersCategories(entity, hasAnyCategory)) {
                trigger->Apply(trigger->*event, entity);
            }
        }
    };
    // Exits come first: an entity going from one trigger into the next has left the old one before
    // OnEnter runs for the new. They skip the active test, so a trigger switched off with an
    // entity inside can still apply OnExit.
    runEach(query.GetExitedCount(), &eVolumeQuery::GetExitedObject, &gcTrigger::m_OnExit, false);
    runEach(query.GetEnteredCount(), &eVolumeQuery::GetEnteredObject, &gcTrigger::m_OnEnter, true);
    runEach(query.GetInsideCount(), &eVolumeQuery::GetInsideObject, &gcTrigger::m_OnInside, true);
}

// Volumes may have no owner or one of another type. Those give null and are passed over by the
// caller; the type test is what makes the cast valid.
gcTrigger* gcTrigger::OwnerOf(const eVolume* volume)
{
    cBase* const owner = volume != nullptr ? volume->GetOwner() : nullptr;
    return owner != nullptr && owner->IsA(Type()) ? static_cast<gcTrigger*>(owner) : nullptr;
}

void gcTrigger::Apply(gcEvent& event, cBase& entity)
{
    // The entity is the first object of the event and the trigger the second, so handlers act on
    // what set the trigger off.
    gcEventParams params(&entity, this, nullptr);
    gcEventStackData data;
    event.Apply(params, data);
}
