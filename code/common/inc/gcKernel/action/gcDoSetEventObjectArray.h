#pragma once

// gcDoSetEventObjectArray: the script statement that stores into one of the running event's
// temporary objects the object that the reference chosen by index from a list resolves to.
// Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/container/cBaseArray.h"

class gcDoSetEventObjectArray : public cReflected<gcDoSetEventObjectArray, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoSetEventObjectArray",
        .friendlyName = "Set Event Object Array", .id = 509};
    static constexpr unsigned int kVersion = 1; // written, and the only one read
    static constexpr uint32_t kMaxObjects = 100; // the most an editor offers

    explicit gcDoSetEventObjectArray(cBase* owner) : cReflected(owner) {}

    // The index (truncated) chooses the reference, whose object (null for an empty entry or
    // when it does not resolve) goes into the slot: 1. An index outside the list, or no
    // running event, gives 0 and leaves the slot as it was.
    float Evaluate() const override;
    // "<slot> = ObjectArray[<index>]".
    void GetText(gcText& out) const override;

    void SetDestination(gcEventStackData::gcTempObject slot) { m_Destination = slot; }
    cBaseArrayT<gcDesiredObject>& GetObjects() { return m_Objects; }
    gcDesiredValue& GetIndex() { return m_Index; }

    // A slot outside the stack data's temporary objects fails the read (logged).
    bool OnRead(unsigned int version);
    // The slot goes back to <TempObject1>.
    void OnReadFailed() { m_Destination = gcEventStackData::kTempObject1; }

    static const cFields& Fields();

private:
    gcEventStackData::gcTempObject m_Destination = gcEventStackData::kTempObject1;
    cBaseArrayT<gcDesiredObject> m_Objects {this}; // entries may be empty
    gcDesiredValue m_Index {this};
};

extern template class cReflected<gcDoSetEventObjectArray, gcAction>;
