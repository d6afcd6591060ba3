#pragma once

// gcDoEntityForEach: the script loop that runs its body once for each active entity of a
// category list or of one template (or every active one), for those of them under the open
// mouse drag box, or for the players' active entities, with the entity as the frame's
// iterator. It walks a copy of the active list and checks each entity is still listed before
// its turn, so a body that spawns, activates, removes or destroys entities neither meets the
// new ones nor skips any. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/action/gcEntityFilter.h"
#include "gcKernel/script/gcExpressionList.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"

#include "cFoundation/container/cArray.h"

#include <cstdint>

class gcEntity;
class gcIterationFrame;

class gcDoEntityForEach : public cReflected<gcDoEntityForEach, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityForEach", .friendlyName = "Entity For Each Active",
        .id = 310};
    static constexpr unsigned int kVersion = 4; // written, and the only one read

    // "Type": which entities pass; the first three as gcEntityFilter's kinds.
    enum gcType : int32_t {
        kMatchAnyCategory = gcEntityFilter::kMatchAnyCategory,
        kMatchAllCategories = gcEntityFilter::kMatchAllCategories,
        kEntityTemplate = gcEntityFilter::kEntityTemplate,
        kActivePlayers = 4, // the players' active entities, slot by slot; there is no 3
    };
    // "Selection": where the active entities are taken from.
    enum gcSelection : int32_t {
        kAll = 0,
        kInMouseRect = 1, // those the first viewport's camera shows inside the drag box
    };

    explicit gcDoEntityForEach(cBase* owner) : cReflected(owner) {}

    // The body's last answer; 0 when nothing was visited or outside a running event.
    float Evaluate() const override;
    int GetMaxBranches() const override { return 1; }
    // Every index is the body.
    gcExpression* GetBranch(int /*index*/) const override { return m_Body.GetHead(); }
    void SetBranch(int /*index*/, gcExpression* first) override { m_Body.SetHead(first); }
    // "ForEachActiveEntity[InMouseRect]( categories = { a or b } )" and the like.
    void GetText(gcText& out) const override;

    gcType GetLoopType() const { return m_Type; }
    // As the editor sets "Type": what the new type does not use is emptied.
    void SetLoopType(gcType type);
    void SetSelection(gcSelection selection) { m_Selection = selection; }
    gcDesiredEntityTemplate& GetEntityTemplate() { return m_EntityTemplate; }
    cArray<gcEnumEntryRef>& GetSearchCategories() { return m_SearchCategories; }
    gcExpressionList& GetBody() { return m_Body; }

    static const cFields& Fields();

private:
    // After "Type" changed: the template goes unless Type is Entity Template, the categories
    // unless it is a category match.
    void OnTypeChanged();
    bool ShowsTemplate() const { return m_Type == kEntityTemplate; }
    bool ShowsCategories() const { return gcEntityFilter::UsesCategories(m_Type); }

    void VisitPlayers(gcIterationFrame& frame) const;
    // The active entities that pass the filter and, with inMouseRect, lie in the drag box.
    void VisitActive(gcIterationFrame& frame, bool inMouseRect) const;
    bool Passes(const gcEntity& entity, const gcEntityTemplate* entityTemplate) const;

    gcType m_Type = kMatchAnyCategory;
    gcSelection m_Selection = kAll;
    gcDesiredEntityTemplate m_EntityTemplate {this};
    gcExpressionList m_Body {this};
    cArray<gcEnumEntryRef> m_SearchCategories;
};

// The tables "Type" and "Selection".
const cEnum* cGetEnum(gcDoEntityForEach::gcType);
const cEnum* cGetEnum(gcDoEntityForEach::gcSelection);

extern template class cReflected<gcDoEntityForEach, gcAction>;
