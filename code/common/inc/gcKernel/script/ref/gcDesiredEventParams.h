#pragma once

// gcDesiredEventParams: how a call builds the event parameters of the event it calls from
// those of the calling frame: each of its four participant references, when present, gives
// the called event's initiator or participant; each of its two enumeration-entry references
// gives an enumeration parameter, and its string value the text. What it does not hold
// passes through as the caller copied it. Owned by the calling action; main thread only.

#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredObject.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cReflected.h"

class gcEventParams;
class gcEventStackData;
class gcStringValue;

class gcDesiredEventParams : public cReflected<gcDesiredEventParams, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredEventParams", .friendlyName = "Event Params", .id = 339};
    static constexpr unsigned int kVersion = 3;
    static constexpr unsigned int kOldestVersion = 1; // one enumeration entry, no string; 2 no second entry
    static constexpr int kNumParticipants = 4;
    static constexpr int kNumEnumerations = 2;

    explicit gcDesiredEventParams(cBase* owner);

    // Fills the called event's records, which the caller has made from its own: each present
    // participant reference's object (null when it finds none) replaces that participant;
    // each present enumeration entry's pair (read in the calling frame, still the current
    // one) replaces that enumeration parameter; with a buffer text of size characters, the
    // string value's text is written there and becomes the parameters' text.
    void Get(gcEventParams* params, gcEventStackData* data, char16_t* text, int size) const;
    // Appends the summary of what is overridden ("<Initiator>=...", "Enum=...", "String=...",
    // separated by ", "); with continued, the text holds items already and the first one is
    // separated too. True when something was appended or continued was given.
    bool GetText(gcText& out, bool continued) const;

    // Each takes its reference (owned from now on; null for none): participant number 0
    // (the initiator) to 3, enumeration parameter 0 or 1; other numbers take nothing.
    void SetParticipant(int number, gcDesiredObject* reference);
    void SetEnumeration(int number, gcDesiredEnumerationEntry* reference);
    void SetString(gcStringValue* value);

    // The arrays always hold 4 and 2 entries after reading; older blocks hold one
    // enumeration entry in place of the array.
    bool OnRead(unsigned int version);
    static const cFields& Fields();

private:
    // The editor's view of the arrays.
    gcDesiredObject* GetParticipant(int number) const;
    int GetNumParticipants() const { return kNumParticipants; }
    gcDesiredEnumerationEntry* GetEnumeration(int number) const;
    int GetNumEnumerations() const { return kNumEnumerations; }

    // The older blocks' one enumeration entry, in full, into entry 0.
    static bool ReadEnumerations(cBaseArrayT<gcDesiredEnumerationEntry>& enumerations, cReadBlock& block);

    cBaseArrayT<gcDesiredObject> m_Participants {this}; // "Participants"
    cBaseArrayT<gcDesiredEnumerationEntry> m_Enumerations {this}; // "Enumeration"
    cBasePtrT<gcStringValue> m_String {this}; // "String"
};

extern template class cReflected<gcDesiredEventParams, cBase>;
