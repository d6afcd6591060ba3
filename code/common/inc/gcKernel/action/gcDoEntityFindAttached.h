#pragma once

// gcDoEntityFindAttached: the script statement that stores the first entity the attached
// search finds into one of the running event's temporary objects; from a specific sibling
// it passes over that sibling itself. Answers 0 when it stored an entity and 1 when not, as
// scripts test it. Main thread only.

#include "gcKernel/action/gcDoEntityFindAttachedBase.h"
#include "gcKernel/script/gcEventStackData.h"

class gcDoEntityFindAttached : public cReflected<gcDoEntityFindAttached, gcDoEntityFindAttachedBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityFindAttached", .friendlyName = "Entity Find Attached",
        .id = 345};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcDoEntityFindAttached(cBase* owner) : cReflected(owner) {}

    // 0 with an entity stored in "Assign To", 1 with the slot left empty (also for a slot
    // outside the five); 0 outside a running event, where nothing is touched.
    float Evaluate() const override;
    bool VisitMatch(gcIterationFrame& frame, gcEntity& entity, const gcEntity& start) const override;
    // "<slot> = FindAttachedEntity( parent = <entity>, activeFilter = ... )".
    void GetText(gcText& out) const override;

    void SetAssignTo(gcEventStackData::gcTempObject slot) { m_AssignTo = slot; }

    static const cFields& Fields();

private:
    bool HasSlot() const { return m_AssignTo >= 0 && m_AssignTo < gcEventStackData::kNumTempObjects; }

    gcEventStackData::gcTempObject m_AssignTo = gcEventStackData::kTempObject1;
};

extern template class cReflected<gcDoEntityFindAttached, gcDoEntityFindAttachedBase>;
