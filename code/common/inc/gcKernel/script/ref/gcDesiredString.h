#pragma once

// gcDesiredString: a reference to a string of a string table, for the texts scripts show and
// send: an explicit string of an explicit table, or an object of the running script that is a
// string or a whole table, or the table a relationship finds; an optional offset moves to a
// later (or earlier) string of the same table, so one reference can walk numbered lines.
// gcDesiredStringHelper is its rule. Embedded in its owner; main thread.

#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/script/ref/gcDesiredObjectHelper.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

// The rule of a string reference: where the string or its table comes from, and the explicit
// string. Stored in a block of its own.
class gcDesiredStringHelper {
public:
    using gcPrimary = gcDesiredObjectHelper::gcPrimary;
    static constexpr unsigned int kVersion = 1; // of the stored rule

    // The explicit rule with no string.
    gcDesiredStringHelper() = default;
    explicit gcDesiredStringHelper(const gcStringRef& string) : m_Table(string.handle), m_String(string.sub) {}
    explicit gcDesiredStringHelper(gcPrimary rule) : m_Rule(rule) {}

    gcPrimary GetRule() const { return m_Rule; }
    // The explicit table, or null.
    gcStringTable* Get() const { return m_Table.Get(); }
    operator gcStringRef() const { return gcStringRef(m_Table, m_String); }

    // The string the rule finds with offset in the current frame (null without one): the
    // explicit string moved by offset, a string of the frame as it is, or the string at offset
    // of a table of the frame.
    gcString* GetString(int offset, bool report) const;
    // The rule's name; for the explicit rule the table's name and, when the explicit string
    // exists, "." and its name ("???" when the string in its slot carries another sub-handle).
    void GetText(gcText& out) const;

    bool operator==(const gcDesiredStringHelper& other) const
    {
        return m_Rule == other.m_Rule && m_Table == other.m_Table && m_String == other.m_String;
    }
    bool operator!=(const gcDesiredStringHelper& other) const { return !(*this == other); }

    // A block of kVersion: the rule as a 32-bit word, the table's handle, the sub-handle.
    void Write(cWriteBlock& block) const;
    // kVersion only: another fails the read (logged).
    bool Read(cReadBlock& block);
    // An older owner's block holds the table and the sub-handle: the explicit rule with them.
    bool ReadExplicit(cReadBlock& block);
    // What its owner's field table visits: the explicit table.
    static constexpr auto ReferencedMember() { return &gcDesiredStringHelper::m_Table; }

private:
    // The explicit table's string at the explicit string's slot moved by offset, when the
    // explicit string is in its slot's range and present; null otherwise.
    gcString* GetExplicit(int offset) const;
    bool ReadPair(cReadBlock& block);

    gcPrimary m_Rule = gcDesiredObjectHelper::kExplicit;
    cHandleT<gcStringTable> m_Table;
    cSubHandleT<gcString> m_String;
};

class gcDesiredString : public cReflected<gcDesiredString, gcDesiredObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredString", .friendlyName = "Desired String", .id = 533};
    static constexpr unsigned int kVersion = 1;

    explicit gcDesiredString(cBase* owner) : cReflected(owner) {}

    // The string: with a relationship, the string at the offset of the table it finds; else
    // the rule's. The offset is the offset value truncated (0 without one).
    gcString* Get(bool report) const;
    cBase* GetObjectA(bool report) const override { return Get(report); }
    // The relationship's or the rule's text, then " + " and the offset when there is one.
    void GetText(gcText& out) const override;
    const cType* GetDesiredType() const override { return gcString::Type(); }

    const gcDesiredStringHelper& GetHelper() const { return m_Helper; }
    // As the editor sets it: the relationship goes.
    void SetHelper(const gcDesiredStringHelper& helper);
    gcDesiredValue& GetOffset() { return m_Offset; }
    // No relationship, the explicit rule with no string; the offset stays.
    void Clear();

    // Reads the reference from its owner's block: in full from version fullSince of that
    // block on; before it, the older form stored there: the table, the sub-handle, then a
    // block holding the offset.
    bool ReadHandle(cReadBlock& block, unsigned int fullSince);

    static const cFields& Fields();

private:
    void OnStringSet() { m_Relationship = nullptr; }
    void OnRelationshipSet() { m_Helper = gcDesiredStringHelper(gcDesiredObjectHelper::kNone); }

    gcDesiredStringHelper m_Helper;
    gcDesiredValue m_Offset {this};
};

extern template class cReflected<gcDesiredString, gcDesiredObject>;
