#pragma once

// gcDesiredEnumerationEntry: a reference to one enumeration entry, the form scripts pass
// entries around in (a message to send, a category to test, an entry for a called event):
// an explicit entry, one of the running frame's two enumeration parameters, or an
// enumeration that is an object of the frame; narrowed to that enumeration's first or last
// entry when asked, then moved by an optional offset. Every way that finds nothing gives the
// empty pair, and so does every way while no script runs, the explicit entry too, as an
// explicit object reference does. gcDesiredEnumerationEntryHelper is its rule.
// Embedded in its owner; main thread.

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class gcText;

// The rule of an enumeration-entry reference: where the pair comes from, the first-or-last
// choice, and the explicit pair. Stored in a block of its own.
class gcDesiredEnumerationEntryHelper {
public:
    static constexpr unsigned int kVersion = 1; // of the stored rule

    // Where the pair comes from; the numbers are stored.
    enum gcPrimary : int8_t {
        kNone = 0,
        kExplicit = 1, // not in the "Primary" table
        kEnumParam1 = 2,
        kEnumParam2 = 3,
        kInitiator = 4, // this and the rest: an object of the frame that is an enumeration
        kParticipant1 = 5,
        kParticipant2 = 6,
        kParticipant3 = 7,
        kTempObject1 = 8,
        kTempObject2 = 9,
        kTempObject3 = 10,
        kTempObject4 = 11,
        kTempObject5 = 12,
    };
    static constexpr int kLastPrimary = kTempObject5;
    // The entry taken from the pair's enumeration; the numbers are stored.
    enum gcSecondary : int8_t {
        kAsFound = 0, // not in the "Secondary" table
        kFirst = 1,
        kLast = 2,
    };
    static constexpr int kLastSecondary = kLast;

    // The explicit rule with the empty pair.
    gcDesiredEnumerationEntryHelper() = default;
    explicit gcDesiredEnumerationEntryHelper(const gcEnumEntryRef& pair)
        : m_Enumeration(pair.handle), m_Entry(pair.sub)
    {
    }
    gcDesiredEnumerationEntryHelper(const gcEnumeration* enumeration, cSubHandleT<gcEnumerationEntry> entry)
        : m_Enumeration(enumeration), m_Entry(entry)
    {
    }
    // The empty pair.
    gcDesiredEnumerationEntryHelper(gcPrimary primary, gcSecondary secondary)
        : m_Primary(primary), m_Secondary(secondary)
    {
    }

    gcPrimary GetPrimary() const { return m_Primary; }
    gcSecondary GetSecondary() const { return m_Secondary; }
    gcEnumEntryRef GetExplicit() const { return gcEnumEntryRef(m_Enumeration, m_Entry); }
    // The explicit enumeration, or null.
    gcEnumeration* Get() const { return m_Enumeration.Get(); }

    // The pair the rule finds in the current frame (none without one), narrowed by the secondary choice when its
    // enumeration resolves; the empty pair when it finds none.
    void Get(gcEnumEntryRef* out) const;
    // The rule as scripts show it; any: entry 0 shows as "<any>", else as "<none>".
    void GetText(gcText& out, bool any) const;
    // An explicit entry without a first-or-last choice whose enumeration does not resolve or
    // does not hold it.
    bool IsMissingExplicit() const;

    bool operator==(const gcDesiredEnumerationEntryHelper& other) const
    {
        return m_Primary == other.m_Primary && m_Secondary == other.m_Secondary &&
               m_Enumeration == other.m_Enumeration && m_Entry == other.m_Entry;
    }
    bool operator!=(const gcDesiredEnumerationEntryHelper& other) const { return !(*this == other); }

    // A block of kVersion: the primary and the secondary a byte each, the handle, the entry.
    void Write(cWriteBlock& owner) const;
    // kVersion only, and codes of the tables above: others fail the read (logged).
    bool Read(cReadBlock& owner);
    // From version fullSince of the owner's block on, the rule's own block; before it, the
    // older form stored in the owner's block: a 32-bit primary, the handle, the entry.
    bool ReadHandle(cReadBlock& owner, unsigned int fullSince);
    // What its owner's field table visits: the explicit enumeration.
    static constexpr auto ReferencedMember() { return &gcDesiredEnumerationEntryHelper::m_Enumeration; }

private:
    // The pair before the secondary choice.
    gcEnumEntryRef Find() const;
    // The pair's text: the enumeration's name, then "." and the entry when it resolves.
    void AppendPair(gcText& out, bool any) const;
    // Takes primary and secondary when they are codes of the tables; false, logged, if not.
    bool TakeCodes(const cReadBlock& block, int primary, int secondary);
    bool ReadPair(cReadBlock& block);

    gcPrimary m_Primary = kExplicit;
    gcSecondary m_Secondary = kAsFound;
    cHandleT<gcEnumeration> m_Enumeration; // the explicit pair
    cSubHandleT<gcEnumerationEntry> m_Entry;
};

const cEnum* cGetEnum(gcDesiredEnumerationEntryHelper::gcPrimary);
const cEnum* cGetEnum(gcDesiredEnumerationEntryHelper::gcSecondary);

class gcDesiredEnumerationEntry : public cReflected<gcDesiredEnumerationEntry, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredEnumerationEntry",
        .friendlyName = "Desired Enumeration Entry", .id = 421};
    static constexpr unsigned int kVersion = 5;
    static constexpr unsigned int kOldestVersion = 3; // 3 and 4 hold the rule in its older form

    explicit gcDesiredEnumerationEntry(cBase* owner) : cReflected(owner) {}

    // The pair: the empty pair for the primary "<none>"; else the rule's, moved by the offset
    // (truncated) when there is an offset expression: the empty pair when the enumeration
    // does not resolve.
    void GetSubObject(gcEnumEntryRef* out) const;
    // The rule's text, then " + " and the offset when there is one.
    void GetText(gcText& out, bool any) const;
    // Nothing, and false, for the primary "<none>" or a missing explicit entry; otherwise
    // ", " (separator), "Enum=" (prefix) and the text, and true.
    bool GetTextEx(gcText& out, bool separator, bool prefix) const;

    const gcDesiredEnumerationEntryHelper& GetHelper() const { return m_Helper; }
    void SetHelper(const gcDesiredEnumerationEntryHelper& helper) { m_Helper = helper; }
    gcDesiredValue& GetOffset() { return m_Offset; }
    const gcDesiredValue& GetOffset() const { return m_Offset; }
    // The explicit rule with the empty pair and no offset; the secondary stays.
    void Empty();
    // The explicit rule with no enumeration and no offset expression.
    bool IsEmpty() const;

    static const cFields& Fields();

private:
    static bool ReadRule(gcDesiredEnumerationEntryHelper& helper, cReadBlock& block)
    {
        return helper.ReadHandle(block, kVersion);
    }

    gcDesiredEnumerationEntryHelper m_Helper; // "Enumeration"
    gcDesiredValue m_Offset {this}; // "Offset": entries to move from the found one
};

extern template class cReflected<gcDesiredEnumerationEntry, cBase>;
