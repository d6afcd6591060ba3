#pragma once

// gcDoSetEventObject: the script statement that stores the object a reference resolves to
// into one of the running event's five temporary objects (<TempObject1> to <TempObject5>).
// Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/ref/gcDesiredObject.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoSetEventObject : public cReflected<gcDoSetEventObject, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoSetEventObject", .friendlyName = "Set Event Object", .id = 246};
    static constexpr unsigned int kVersion = 4; // written, and the only one read

    explicit gcDoSetEventObject(cBase* owner) : cReflected(owner) {}

    // Stores the object (null without a reference or when it does not resolve) into the
    // slot and gives 1; outside a running event 0, and nothing is stored.
    float Evaluate() const override;
    // "<slot> = <type>( <reference> )", or "<slot> = <empty>" without a reference.
    void GetText(gcText& out) const override;

    // object is owned from now on; null for none.
    void SetObject(gcDesiredObject* object);
    void SetDestination(gcEventStackData::gcTempObject slot) { m_Destination = slot; }

    // A slot outside the stack data's temporary objects fails the read (logged).
    bool OnRead(unsigned int version);
    // The slot goes back to <TempObject1>.
    void OnReadFailed() { m_Destination = gcEventStackData::kTempObject1; }

    static const cFields& Fields();

    // The object text both object actions list: "<type>( <reference> )", "<empty>" for none.
    static void AppendObjectText(const gcDesiredObject* object, gcText& out);
    // Whether slot is one of the stack data's temporary objects; logs for the reader when not.
    static bool IsTempObjectSlot(int slot, const char* reader);

private:
    gcEventStackData::gcTempObject m_Destination = gcEventStackData::kTempObject1;
    cBasePtrT<gcDesiredObject> m_Object {this};
};

extern template class cReflected<gcDoSetEventObject, gcAction>;
