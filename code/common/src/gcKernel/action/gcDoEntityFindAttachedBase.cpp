/*
 * Walks the entities attached to a parent, or the siblings of a given entity, and hands those that
 * pass the filters to a subclass. Search is the path: FindStart resolves the first entity, Collect
 * gathers the matches into an array, and VisitMatch is called on them until it returns false.
 * Collecting comes first because a visit can change the sibling links the walk depends on. Setting
 * the filter type also clears the operands that the new type does not use.
 */
#include "gcKernel/action/gcDoEntityFindAttachedBase.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/gcTrigger.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntityFindAttachedBase, gcAction>;

using tBase = gcDoEntityFindAttachedBase;

const cEnum* cGetEnum(tBase::gcStartFrom)
{
    static const cEnumTable s_table("Start From", {
        {"First Attached", tBase::kFirstAttached},
        {"Specific Sibling", tBase::kSpecificSibling},
    });
    return &s_table;
}

const cEnum* cGetEnum(tBase::gcFilterType)
{
    static const cEnumTable s_table("Filter", {
        {"Match Any Category", tBase::kMatchAnyCategory},
        {"Match All Categories", tBase::kMatchAllCategories},
        {"Entity Template", tBase::kEntityTemplate},
        {"All", tBase::kAll},
    });
    return &s_table;
}

const cEnum* cGetEnum(tBase::gcActiveFilter)
{
    static const cEnumTable s_table("Active Filter", {
        {"Only Active", tBase::kOnlyActive},
        {"Only Inactive", tBase::kOnlyInactive},
        {"Active & Inactive", tBase::kActiveAndInactive},
    });
    return &s_table;
}

const cEnum* cGetEnum(tBase::gcLoopDirection)
{
    static const cEnumTable s_table("Direction", {
        {"Forward", tBase::kForward},
        {"Backward", tBase::kBackward},
    });
    return &s_table;
}

// Shown as start, entity, direction, then under "Filtering" active filter, filter, template,
// categories; stored as entity, start, filter, active filter, direction, template,
// categories.
const cFields& tBase::Fields()
{
    using T = tBase;
    // The 8 rows are seven fields and one group heading. A StoredAt number is a place in the
    // stored order, so rows can be rearranged for display without changing it.
    static const cFieldTable<8, 2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_StartFrom>(cPropertyKind_Enum, "Start From",
            "Search from either the entity's first child or from the specified entity.")
            .StoredAt(1),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity",
            "Specifies either the parent entity or the first sibling to start the search from.")
            .StoredAt(0),
        cField<&T::m_Direction>(cPropertyKind_Enum, "Direction",
            "Iterate forward or backward over the set of attached entities.")
            .StoredAt(4),
        cGroupStart("Filtering"),
        cField<&T::m_ActiveFilter>(cPropertyKind_Enum, "Active Filter",
            "Iterate over active/inactive/all attached entities.")
            .StoredAt(3),
        cField<&T::m_FilterBy>(cPropertyKind_Enum, "Filter By", "")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnFilterChanged>(); }),
        cField<&T::m_EntityTemplate>(gcPropertyKind_DesiredEntityTemplate, "Entity Template",
            "Loop through active entities of this template filterType")
            .StoredAt(5)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTemplate>(); }),
        cField<&T::m_SearchCategories>(cPropertyDesc::List<&T::m_SearchCategories>(gcPropertyKind_EnumEntryList,
            "Search Categories", "Match categories that the active entity templates contain",
            gcEnumeration::kMaxListedEntries))
            .StoredAt(6)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsCategories>(); }),
    });
    return s_fields;
}

void tBase::SetFilterBy(gcFilterType filter)
{
    // OnFilterChanged reads m_FilterBy, so the new value has to be in place before the call.
    m_FilterBy = filter;
    OnFilterChanged();
}

void tBase::OnFilterChanged()
{
    // A template is kept for kEntityTemplate alone; a change from it to another filter drops the
    // reference.
    if (m_FilterBy != kEntityTemplate) {
        m_EntityTemplate.Clear();
    }
    if (!gcEntityFilter::UsesCategories(m_FilterBy)) {
        m_SearchCategories.Clear();
    }
}

gcEntity* tBase::FindStart() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return nullptr;
    }
    switch (m_StartFrom) {
    // A null first child is a valid result: Collect then returns 0 and Search visits nothing.
    case kFirstAttached: return entity->GetFirstChild();
    case kSpecificSibling: return entity;
    default: return nullptr;
    }
}

bool tBase::Passes(const gcEntity& entity, const gcEntityTemplate* entityTemplate) const
{
    // An entity marked for destruction is rejected whatever the active filter says,
    // kActiveAndInactive included.
    if ((m_ActiveFilter == kOnlyActive && !entity.IsActive()) ||
        (m_ActiveFilter == kOnlyInactive && entity.IsActive()) || entity.IsMarkedForDestroy()) {
        return false;
    }
    return gcEntityFilter::Passes(entity, m_FilterBy, m_SearchCategories, entityTemplate);
}

// The walk ends back at the start, at an entity attached to nothing (no sibling link) or
// with kMaxCollected entities collected.
int tBase::Collect(gcEntity* start, gcEntity** out) const
{
    const gcEntityTemplate* const entityTemplate = m_EntityTemplate.Get(false);
    int count = 0;
    // The limit counts collected entities, not steps, so rejected ones use no room in out, which
    // must hold kMaxCollected pointers.
    for (gcEntity* entity = start; entity != nullptr && count < kMaxCollected;) {
        if (Passes(*entity, entityTemplate)) {
            out[count++] = entity;
        }
        // With siblings A, B and C linked in a ring and B as the start, forward collects B, C, A
        // and backward B, A, C, if all three pass.
        entity = m_Direction == kBackward ? entity->GetPrevSibling() : entity->GetNextSibling();
        // Tested after the step, since at the top of the loop it would end the walk before the
        // first entity.
        if (entity == start) {
            break;
        }
    }
    return count;
}

// A step may detach, destroy or delete entities: each collected one is visited only while
// its handle still names it.
void tBase::Search(gcIterationFrame& frame) const
{
    gcEntity* collected[kMaxCollected];
    cHandle handles[kMaxCollected];
    gcEntity* const start = FindStart();
    const int count = Collect(start, collected);
    // Handles are taken before the first visit, while the collected pointers still name existing
    // entities.
    for (int i = 0; i < count; ++i) {
        handles[i] = collected[i]->GetHandle();
    }
    for (int i = 0; i < count; ++i) {
        const bool exists = handles[i] == cHandle() || handles[i].Get() == collected[i];
        // The filters are not tested again here: an entity that an earlier visit made inactive is
        // still visited if it exists.
        if (exists && !VisitMatch(frame, *collected[i], *start)) {
            return;
        }
    }
}

void tBase::AppendSearchText(gcText& out, const char* verb, bool showDirection) const
{
    // For kSpecificSibling the entity is written as the start, otherwise as the parent, matching
    // how FindStart uses it.
    out.AppendF("%s( ", verb).Append(m_StartFrom == kSpecificSibling ? "start = " : "parent = ");
    m_Entity.GetText(out);
    out.Append(", ");
    if (showDirection) {
        out.Append("direction = ").AppendEnum(m_Direction).Append(", ");
    }
    out.Append("activeFilter = ").AppendEnum(m_ActiveFilter);
    if (gcEntityFilter::UsesCategories(m_FilterBy)) {
        out.Append(", categories = { ");
        gcEntityFilter::AppendCategories(out, m_SearchCategories, m_FilterBy == kMatchAllCategories);
        out.Append("} ");
    } else if (m_FilterBy == kEntityTemplate) {
        out.Append(", template = ");
        m_EntityTemplate.GetName(out);
    }
    out.Append(" )");
}
