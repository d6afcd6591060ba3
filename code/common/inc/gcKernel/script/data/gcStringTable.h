#pragma once

// gcStringTable: the texts of one language for the game to show, in numbered slots (a slot may
// be empty), each string named from outside by a string reference: the table's handle and the
// string's sub-handle, which is stored with the string and never renumbered, so a reference
// stays valid while its string stays in its slot. Language-specific: the file read is that of
// the text language current when it loads. Owns its strings. Read on the loader thread with
// the map or region that holds it (it touches nothing but its own strings and its pool), then
// main thread only.

#include "gcKernel/script/data/gcString.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"

class gcStringTable;

// A string of a string table: the table's handle and the string's sub-handle (0 names none).
using gcStringRef = cHandlePairT<gcStringTable, cSubHandleT<gcString>>;

class gcStringTable : public cReflected<gcStringTable, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStringTable", .friendlyName = "StringTable", .id = 284,
        .dataDirectory = "StringTables", .fileExtension = "stb", .flags = 5};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // no localize flag
    static constexpr int kMaxEditedStrings = 500; // the most an editor offers

    // No strings, localized, language-specific.
    explicit gcStringTable(cBase* owner);

    int GetNumStrings() const { return m_Strings.GetSize(); }
    bool IsLocalized() const { return m_bLocalize; }

    // The string in slot index; null outside the table or for an empty slot.
    gcString* Get(int index) const;
    // The string offset slots after the one sub names, without comparing sub with the
    // sub-handle stored there; null when that slot is empty or either slot lies outside.
    gcString* GetSubObject(cSubHandleT<gcString> sub, int offset) const;
    // sub names the string in its slot, and the slot offset after it holds one.
    bool IsValid(cSubHandleT<gcString> sub, int offset) const;
    // This table and the sub-handle of the string offset slots after the one sub names; the
    // sub-handle 0 when IsValid is not.
    gcStringRef GetSubObjectHandle(cSubHandleT<gcString> sub, int offset) const;
    // Appends string (owned from now on) in a new slot with a new sub-handle; out: its
    // reference.
    void AddNew(gcString* string, gcStringRef* out);
    // The string that ref names; null when its table does not resolve or ref names no string
    // of it.
    static const gcString* Find(const gcStringRef& ref);
    // A reference for every present string in slot order; out holds GetNumStrings(). The type
    // is not used. Returns how many were written.
    int BuildSubObjectList(gcStringRef* out, const cType* type) const;
    // The text of slot index (0 to GetNumStrings() - 1): a new string with a new sub-handle
    // for an empty slot; an empty or null text deletes the slot's string.
    void Set(int index, const char16_t* text);
    // count slots: the strings beyond them are deleted, new slots are empty.
    void SetNumStrings(int count) { m_Strings.SetSize(count); }

    static const cFields& Fields();

private:
    // The slot that sub names, when both it and the one offset after it lie in the table.
    bool SlotsInTable(cSubHandleT<gcString> sub, int offset, int* outSlot, int* outTarget) const;

    // The editor's operations (the properties).
    gcString* GetString(int index) const { return Get(index); }
    void SetString(int index, gcString* string);
    // Gives every present string without a sub-handle one for its slot.
    void OnStringChanged();

    cBaseArrayT<gcString> m_Strings {this};
    bool m_bLocalize = true; // marks the strings for export for translation
};

extern template class cReflected<gcStringTable, cObject>;
