#pragma once

// gcDoSetEventEnumParam: the script statement that stores an enumeration entry into one of
// the running event's two enumeration parameters (<EnumParam1>, <EnumParam2>), which later
// actions and values of the event read. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

class gcDoSetEventEnumParam : public cReflected<gcDoSetEventEnumParam, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoSetEventEnumParam", .friendlyName = "Set Event Enum Param",
        .id = 340};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // no slot: <EnumParam1>
    static constexpr unsigned int kParamSince = 2;

    explicit gcDoSetEventEnumParam(cBase* owner) : cReflected(owner) {}

    // Stores the entry (the empty pair when it does not resolve) into the slot of the running
    // frame's stack data; nothing without one. 1 either way.
    float Evaluate() const override;
    // "<slot> = " and the entry's text with its offset.
    void GetText(gcText& out) const override;

    gcDesiredEnumerationEntry& GetEntry() { return m_Entry; }
    void SetParam(gcEventStackData::gcEnumParam param) { m_Param = param; }

    // A slot outside the stack data's enumeration parameters fails the read (logged).
    bool OnRead(unsigned int version);
    // The slot goes back to <EnumParam1>.
    void OnReadFailed() { m_Param = gcEventStackData::kEnumParam1; }

    static const cFields& Fields();

private:
    gcDesiredEnumerationEntry m_Entry {this};
    gcEventStackData::gcEnumParam m_Param = gcEventStackData::kEnumParam1;
};

extern template class cReflected<gcDoSetEventEnumParam, gcAction>;
