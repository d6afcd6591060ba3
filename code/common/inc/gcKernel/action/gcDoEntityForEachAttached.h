#pragma once

// gcDoEntityForEachAttached: the script loop that runs its body once for each entity the
// attached search finds, the start entity included, with the entity as the frame's iterator.
// Main thread only.

#include "gcKernel/action/gcDoEntityFindAttachedBase.h"
#include "gcKernel/script/gcExpressionList.h"

class gcDoEntityForEachAttached : public cReflected<gcDoEntityForEachAttached, gcDoEntityFindAttachedBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityForEachAttached",
        .friendlyName = "Entity For Each Attached", .id = 346};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcDoEntityForEachAttached(cBase* owner) : cReflected(owner) {}

    // The body's last answer; 0 when nothing was visited or outside a running event.
    float Evaluate() const override;
    bool VisitMatch(gcIterationFrame& frame, gcEntity& entity, const gcEntity& start) const override;
    int GetMaxBranches() const override { return 1; }
    // Every index is the body.
    gcExpression* GetBranch(int /*index*/) const override { return m_Body.GetHead(); }
    void SetBranch(int /*index*/, gcExpression* first) override { m_Body.SetHead(first); }
    // "ForEachAttachedEntity( parent = <entity>, direction = Forward, activeFilter = ... )".
    void GetText(gcText& out) const override;

    gcExpressionList& GetBody() { return m_Body; }

    static const cFields& Fields();

private:
    gcExpressionList m_Body {this};
};

extern template class cReflected<gcDoEntityForEachAttached, gcDoEntityFindAttachedBase>;
