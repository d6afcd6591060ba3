#pragma once

// gcValEnumerationEntry: the index in its enumeration of the entry a reference finds, as a
// number; -1 when it finds none or its enumeration does not hold it.

#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/value/gcValue.h"

class gcValEnumerationEntry : public cReflected<gcValEnumerationEntry, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEnumerationEntry", .friendlyName = "Enumeration Entry",
        .id = 341};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcValEnumerationEntry(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The reference's text, with " + " and its offset when it has one.
    void GetText(gcText& out) const override;

    gcDesiredEnumerationEntry& GetEntry() { return m_Entry; }

    static const cFields& Fields();

private:
    gcDesiredEnumerationEntry m_Entry {this};
};

extern template class cReflected<gcValEnumerationEntry, gcValue>;
