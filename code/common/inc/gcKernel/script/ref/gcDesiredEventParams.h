#pragma once

// gcDesiredEventParams: how a call builds the event parameters of the event it calls from
// those of the calling frame: each of its four participant references, when present, gives
// the called event's initiator or participant; the two enumeration-entry references and the
// string value give its enumeration parameters and its text. Owned by the calling action;
// main thread only. Only the participants so far; the enumeration parameters, the string and
// the editing records come with the enumeration-entry references and the string values (the
// stored form holds their entries already).

#include "gcKernel/script/gcScriptClass.h"
#include "gcKernel/script/ref/gcDesiredObject.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cBasePtr.h"

class gcEventParams;
class gcEventStackData;

class gcDesiredEventParams : public gcScriptClass<gcDesiredEventParams, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredEventParams", .friendlyName = "Event Params", .id = 339};
    static constexpr unsigned int kVersion = 3; // the one read so far
    static constexpr int kNumParticipants = 4;
    static constexpr int kNumEnumerations = 2;

    explicit gcDesiredEventParams(cBase* owner);

    // Fills the called event's records, which the caller has made from its own: each present
    // participant reference's object (null when it finds none) replaces that participant.
    // text (size characters) is the buffer the string value writes into.
    void Get(gcEventParams* params, gcEventStackData* data, char16_t* text, int size) const;
    // Appends the summary of what is overridden ("<Initiator>=...", separated by ", "); with
    // continued, the text holds items already and the first one is separated too. True when
    // something was appended or continued was given.
    bool GetText(gcText& out, bool continued) const;

    // The participant reference (owned from now on) for number 0 (the initiator) to 3.
    void SetParticipant(int number, gcDesiredObject* reference);

    // The arrays always hold 4 and 2 entries after reading.
    bool OnRead(unsigned int version);
    static const gcFields& Fields();

private:
    cBaseArrayT<gcDesiredObject> m_Participants {this};
    cBaseArrayT<cBase> m_Enumerations {this};
    cBasePtrT<cBase> m_String {this};
};

extern template class cReflected<gcDesiredEventParams, cBase>;
