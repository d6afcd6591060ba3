#pragma once

// gcValEntityTimeSince: one of the entity's time-since timers (seconds), the entry of a
// time-since set its template declares; assigned only on the machine that controls the
// entity. An entry the template has no place for reads 0 and takes nothing. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/value/gcLValue.h"

class gcValEntityTimeSince : public cReflected<gcValEntityTimeSince, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityTimeSince", .friendlyName = "Entity TimeSince", .id = 272};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    explicit gcValEntityTimeSince(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    void Set(float seconds) override;
    // The entity's text and ".TimeSince[%s]" with the entry's text ("<none>" unset).
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetTimeSince() { return m_TimeSince; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    gcDesiredEnumerationEntry m_TimeSince {this}; // "TimeSince"
};

extern template class cReflected<gcValEntityTimeSince, gcLValue>;
