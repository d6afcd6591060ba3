#pragma once

// gcStringValue: the abstract base of the values that give a text rather than a number (the
// running event's string, a string of a string table, a table cell): the operands of the
// string actions and comparisons and the interface's texts. Not expressions: they are never
// evaluated for a number. Texts pass between string values in buffers of kTransferSize wide
// characters and are cut, never overflowed. Main thread.

#include "gcKernel/script/data/gcStringTable.h"

#include "cFoundation/object/cReflected.h"

class gcText;

class gcStringValue : public cReflected<gcStringValue, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStringValue", .friendlyName = "String Value", .id = 368,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kTransferSize = 4096; // wide characters, terminator included

    explicit gcStringValue(cBase* owner) : cReflected(owner) {}

    // The string of a string table behind the text, when there is one; the base, none.
    virtual void Get(gcStringRef& out) const;
    // The text, at most size characters with the terminator.
    virtual void Get(char16_t* out, int size) const = 0;
    // The text narrowed to its low bytes, at most size characters with the terminator.
    void Get(char* out, int size) const;
    // What the value shows in a script's text.
    virtual void GetName(gcText& out) const = 0;
    using cReflected::GetName;

    // value's name, "<none>" for no value.
    static void AppendName(gcText& out, const gcStringValue* value);
};

extern template class cReflected<gcStringValue, cBase>;
