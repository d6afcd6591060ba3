#pragma once

// gcValEntityHasTimeSince: whether the entity's template declares a time-since set of an
// entry's enumeration (the entry plays no part): 1.0 or 0.0. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/value/gcValue.h"

class gcValEntityHasTimeSince : public cReflected<gcValEntityHasTimeSince, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityHasTimeSince",
        .friendlyName = "Entity Has Time Since Set", .id = 274};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    explicit gcValEntityHasTimeSince(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text and ".HasTimeSince[%s]" with the entry's text ("<any>" unset).
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetTimeSince() { return m_TimeSince; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    gcDesiredEnumerationEntry m_TimeSince {this}; // "TimeSince"
};

extern template class cReflected<gcValEntityHasTimeSince, gcValue>;
