/*
 * Orders an entity's controller to follow a path, or to drop the one it follows, when a script
 * runs the action. Evaluate resolves the entity, its controller and the path in that order, and
 * returns 1 once the order is given or 0 when one of them is missing. The flag word m_Flags steers
 * the whole class: it picks between cancelling and following, supplies the options passed on, and
 * through OnFlagsChanged decides whether a start point is kept. Fields describes the same members
 * for editing, storage and visiting.
 */
#include "gcKernel/action/gcDoEntityAssignPath.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/nav/ePath.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

// An explicit instantiation may appear only once in a program for the same arguments, so no other
// source file may repeat it.
template class cReflected<gcDoEntityAssignPath, gcAction>;

const cEnum* cGetEnum(gcDoEntityAssignPath::gcFlags)
{
    using T = gcDoEntityAssignPath;
    static const cEnumTable s_table("Transitions", {
        {"Snap", "Snap the entity to the starting point", T::kSnap},
        {"Start Closest on Path", "Finds the closest point from the entity to the path", T::kStartClosestOnPath},
        {"Offset Height", "Offsets the entity's height on the path", T::kOffsetHeight},
        {"Cancel Current Path", "Deactivates current path (if any)", T::kCancelCurrentPath},
        {"Use NavMesh to Start Point", "Use the current entity's NavMesh to move to the starting point on the path",
            T::kUseNavMeshToStartPoint},
        {"No Complete", "Path does not complete, relying on script to cancel path instead", T::kNoComplete},
    });
    return &s_table;
}

// Shown as "General" (entity, path, event) and "Settings" (start, destination, flags);
// stored as flags, entity, path, start, destination, event; visited as stored.
const cFields& gcDoEntityAssignPath::Fields()
{
    using T = gcDoEntityAssignPath;
    // The row count 8 is seven field rows plus one group start, and must grow with the list.
    // m_OnCompleted has two rows because it is shown in the first group but visited last: the
    // first is NotVisited and the second NotStored, so each job is done once. The argument of
    // cGetEnum only selects the overload.
    static const cFieldTable<8, 2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(1),
        cField<&T::m_Path>(gcPropertyKind_DesiredPath, "Path", "")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsPath>(); }),
        cField<&T::m_OnCompleted>(gcPropertyKind_Event, "OnCompleted", "")
            .StoredAt(5)
            .NotVisited()
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsPath>(); }),
        cGroupStart("Settings"),
        cField<&T::m_StartOnPath>(cPropertyKind_OwnedValue, "Start on Path", "Starting point on path ( 0.0 - 1.0f )")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsStart>(); }),
        cField<&T::m_DestinationOnPath>(cPropertyKind_OwnedValue, "Destination on Path",
            "Destination point on path ( 0.0 - 1.0f )")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsPath>(); }),
        cField<&T::m_Flags>(cPropertyDesc::Accessors<&T::SetFlag, &T::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
                .Enum(cGetEnum(kSnap))
                .OnChanged<&T::OnFlagsChanged>())
            .StoredAt(0),
        cField<&T::m_OnCompleted>().NotStored(),
    });
    return s_fields;
}

void gcDoEntityAssignPath::SetFlag(int mask, bool on)
{
    // With m_Flags at 5, setting mask 2 gives 7 and clearing mask 4 gives 1; bits outside the mask
    // keep their state.
    if (on) {
        m_Flags |= static_cast<uint32_t>(mask);
    } else {
        m_Flags &= ~static_cast<uint32_t>(mask);
    }
    OnFlagsChanged();
}

void gcDoEntityAssignPath::OnFlagsChanged()
{
    // With either flag a chosen start point has no purpose, so the value is dropped and not kept
    // out of sight.
    if (GetFlag(kStartClosestOnPath | kCancelCurrentPath)) {
        m_StartOnPath.Clear();
    }
}

float gcDoEntityAssignPath::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcEntityController* const controller = entity->GetPrimaryController<gcEntityController>();
    if (controller == nullptr) {
        return 0.0f;
    }
    // Cancelling is handled before the path lookup because it needs no path.
    if (GetFlag(kCancelCurrentPath)) {
        controller->CancelFollowPath();
        return 1.0f;
    }
    const ePath* const path = m_Path.Get(true);
    if (path == nullptr) {
        return 0.0f;
    }
    // The test is whether a value is set, not what it is: an unset destination means 1, the end of
    // the path, while an explicit 0 stays 0.
    const float destination = m_DestinationOnPath.Get() != nullptr ? m_DestinationOnPath.Evaluate() : 1.0f;
    const float start = m_StartOnPath.Evaluate();
    controller->FollowPath(path, start, destination, GetFlag(kStartClosestOnPath), GetFlag(kSnap),
        GetFlag(kOffsetHeight), GetFlag(kUseNavMeshToStartPoint), GetFlag(kNoComplete), &m_OnCompleted);
    return 1.0f;
}

void gcDoEntityAssignPath::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    if (GetFlag(kCancelCurrentPath)) {
        out.Append(".CancelActivePath");
        return;
    }
    out.Append(".AssignPath( ");
    m_Path.GetText(out);
    out.Append(" )");
}
