#pragma once

// gcEnumerationEntry: one named entry of an enumeration, with its id (a random odd tag above
// the index it was given at) and its "Net Replicate" flag, which tells entities whether the
// variables and relationships named by it travel in network play. Owned by its enumeration's
// list; main thread.

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class gcEnumeration;

class gcEnumerationEntry : public cReflected<gcEnumerationEntry, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEnumerationEntry", .friendlyName = "Enumeration Entry", .id = 170};
    static constexpr unsigned int kVersion = 2;

    enum gcEnumerationEntryFlags : int32_t { kNetReplicate = 1 };

    explicit gcEnumerationEntry(cBase* owner) : cReflected(owner) {}

    // The id; empty until the enumeration gives it one.
    cSubHandleT<gcEnumerationEntry> GetHandle() const { return m_Id; }
    // The index the id was given at: its low 16 bits.
    int GetValue() const { return m_Id.GetIndex(); }

    // bits: values of gcEnumerationEntryFlags; true when any is set.
    bool GetFlag(int bits) const { return (m_Flags & bits) != 0; }
    void SetFlag(int bits, bool on);

    static const cFields& Fields();

private:
    friend class gcEnumeration; // gives the ids

    uint8_t m_Flags = kNetReplicate;
    cSubHandleT<gcEnumerationEntry> m_Id;
};

const cEnum* cGetEnum(gcEnumerationEntry::gcEnumerationEntryFlags);

extern template class cReflected<gcEnumerationEntry, cNamed>;
