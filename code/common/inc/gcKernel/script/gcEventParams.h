#pragma once

// gcEventParams: who and where of one script run: the initiator, up to three participants,
// an optional location and text (neither owned) and the event-handled flag of message
// dispatch. A plain record copied by value; its network form travels with replicated
// events and entity messages.

#include "cFoundation/object/cEnum.h"

#include <cstdint>

class cBase;
class cInStream;
class cOutStream;
class mOCS;

class gcEventParams {
public:
    // The script names of the four objects ("Participant").
    enum gcParticipant : int32_t {
        kInitiator = 0,
        kParticipant1 = 1,
        kParticipant2 = 2,
        kParticipant3 = 3,
    };
    static constexpr int kNumParticipants = 4;
    static constexpr int kTextSize = 128; // characters a network read stores, terminator included

    gcEventParams() = default;
    gcEventParams(cBase* initiatorObject, cBase* participant1, mOCS* where)
        : initiator(initiatorObject), participants {participant1, nullptr, nullptr}, location(where)
    {
    }

    // Participant number 0 (the initiator) to 3; null for another number.
    cBase* GetParticipant(int number) const;
    void SetParticipant(int number, cBase* object);

    // Handles of the four objects (the empty handle for one that is not a data object), the
    // location (quantised) when there is one, and the text.
    void Write(cOutStream& stream) const;
    // Mirrors Write. Objects whose handles no longer resolve arrive as null; a location
    // arriving for a record without a location object, or a text for one without a text
    // buffer, is read and dropped; the text is cut to kTextSize - 1 characters.
    void Read(cInStream& stream);

    cBase* initiator = nullptr; // "<Initiator>"
    cBase* participants[3] = {}; // "<Participant1>" to "<Participant3>"
    mOCS* location = nullptr; // not owned
    char16_t* text = nullptr; // a buffer of kTextSize characters, not owned
    uint8_t eventHandled = 1;
};

const cEnum* cGetEnum(gcEventParams::gcParticipant);
