/*
 * Runs m_Body for the active entities that pass the type filter, or for the active entities of the
 * players. Evaluate picks the walk: VisitPlayers goes through the player slots, VisitActive
 * through a snapshot of the active entities, optionally limited to the mouse drag box. Both pass
 * the entity to gcIterationFrame::Visit, stop when it returns false, and leave the result for
 * Evaluate to read from the frame. Without event data nothing runs and the result is 0.
 */
#include "gcKernel/action/gcDoEntityForEach.h"

#include "gcKernel/action/gcIterationFrame.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntityForEach, gcAction>;

const cEnum* cGetEnum(gcDoEntityForEach::gcType)
{
    static const cEnumTable s_table("Type", {
        {"Match Any Category", gcDoEntityForEach::kMatchAnyCategory},
        {"Match All Categories", gcDoEntityForEach::kMatchAllCategories},
        {"Entity Template", gcDoEntityForEach::kEntityTemplate},
        {"Active Players", gcDoEntityForEach::kActivePlayers},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoEntityForEach::gcSelection)
{
    static const cEnumTable s_table("Selection", {
        {"All", gcDoEntityForEach::kAll},
        {"InMouseRect", gcDoEntityForEach::kInMouseRect},
    });
    return &s_table;
}

const cFields& gcDoEntityForEach::Fields()
{
    using T = gcDoEntityForEach;
    static const cFieldTable<5> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Type>(cPropertyKind_Enum, "Type", "")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnTypeChanged>(); }),
        cField<&T::m_Selection>(cPropertyKind_Enum, "Selection", ""),
        cField<&T::m_EntityTemplate>(gcPropertyKind_DesiredEntityTemplate, "Entity Template",
            "Loop through active entities of this template type")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTemplate>(); }),
        cField<&T::m_Body>(),
        cField<&T::m_SearchCategories>(cPropertyDesc::List<&T::m_SearchCategories>(gcPropertyKind_EnumEntryList,
            "Search Categories", "Match categories that the active entity templates contain",
            gcEnumeration::kMaxListedEntries))
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsCategories>(); }),
    });
    return s_fields;
}

void gcDoEntityForEach::SetLoopType(gcType type)
{
    m_Type = type;
    OnTypeChanged();
}

void gcDoEntityForEach::OnTypeChanged()
{
    // The template is used for kEntityTemplate alone, so another type drops it and no unused
    // reference stays in the action.
    if (m_Type != kEntityTemplate) {
        m_EntityTemplate.Clear();
    }
    if (!gcEntityFilter::UsesCategories(m_Type)) {
        m_SearchCategories.Clear();
    }
}

bool gcDoEntityForEach::Passes(const gcEntity& entity, const gcEntityTemplate* entityTemplate) const
{
    return gcEntityFilter::Passes(entity, m_Type, m_SearchCategories, entityTemplate);
}

void gcDoEntityForEach::VisitPlayers(gcIterationFrame& frame) const
{
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        const gcPlayer* const player = gcPlayer::Get(slot);
        // An empty slot and a player without an entity both end up as null here and are skipped;
        // the loop goes on to the next slot.
        gcEntity* const entity = player != nullptr ? gcEntity::Cast(player->GetEntity().Get()) : nullptr;
        // The order of the tests matters: Visit runs the body, so it must be reached only for an
        // entity that exists and is active.
        if (entity != nullptr && entity->IsActive() && !frame.Visit(entity, m_Body)) {
            return;
        }
    }
}

namespace {

// An entity behind the camera does not project and is never in the box.
bool IsInDragBox(const gcEntity& entity, const eCamera& camera, const eRect& box)
{
    mVec3 screen;
    // Only the entity's origin is tested: a model that overlaps the box with its origin outside it
    // does not count.
    return camera.XformWorldToScreen(entity.GetLocalToWorld().origin, &screen, -1, -1) &&
           box.Contains(mVec2(screen.x, screen.y));
}

} // namespace

void gcDoEntityForEach::VisitActive(gcIterationFrame& frame, bool inMouseRect) const
{
    // Resolved once for the whole walk rather than per entity.
    const gcEntityTemplate* const entityTemplate = m_EntityTemplate.Get(false);
    eRect box(0.0f, 0.0f, 0.0f, 0.0f);
    // Also serves as the switch for the box test: it is null when no box was asked for, and the
    // lambda then goes straight to Passes.
    const gcViewport* const viewport = inMouseRect ? gcViewport::Get(0) : nullptr;
    if (inMouseRect) {
        if (viewport == nullptr) {
            return;
        }
        eInputMouse::GetDragRect(&box);
    }
    // Returning true moves on to the next entity, so one that is outside the box or fails the
    // filter does not end the loop; false comes just from Visit.
    gcEntity::ForEachActiveSnapshot([&](gcEntity* entity) {
        if (viewport != nullptr && !IsInDragBox(*entity, viewport->GetCamera().GetEngineCamera(), box)) {
            return true;
        }
        return !Passes(*entity, entityTemplate) || frame.Visit(entity, m_Body);
    });
}

float gcDoEntityForEach::Evaluate() const
{
    gcEventStackData* const data = gcEvent::GetCurStackData();
    if (data == nullptr) {
        return 0.0f;
    }
    // kActivePlayers ignores the selection, so it does not need a drag in progress.
    if (m_Type != kActivePlayers && m_Selection == kInMouseRect && !eInputMouse::IsDragging()) {
        return 0.0f;
    }
    gcIterationFrame frame(*data);
    if (m_Type == kActivePlayers) {
        VisitPlayers(frame);
    } else if (m_Selection == kAll || m_Selection == kInMouseRect) {
        VisitActive(frame, m_Selection == kInMouseRect);
    }
    return frame.GetResult();
}

void gcDoEntityForEach::GetText(gcText& out) const
{
    out.Append("ForEachActiveEntity");
    // The selection name is joined to the verb, as in ForEachActiveEntityInMouseRect; kAll adds
    // nothing.
    if (m_Selection != kAll) {
        out.AppendEnum(m_Selection);
    }
    out.Append("( ");
    if (gcEntityFilter::UsesCategories(m_Type)) {
        out.Append("categories = { ");
        gcEntityFilter::AppendCategories(out, m_SearchCategories, m_Type == kMatchAllCategories);
        out.Append("}");
    } else if (m_Type == kEntityTemplate) {
        out.Append("template = ");
        m_EntityTemplate.GetName(out);
    } else {
        out.Append("<").AppendEnum(m_Type).Append(">");
    }
    out.Append(" )");
}
