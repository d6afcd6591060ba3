#pragma once

// gcMessageAction<T>: what the actions that send a script message to an entity's state
// machines share beside the call's four parameters and override (gcCallAction): the records
// a message carries (gcMessageRecords) and the listing between the message's own text and
// its parameters. T supplies the target, the message and the sending.

#include "gcKernel/action/gcCallAction.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"

// The event parameters and stack data of one message, made from the running frame: a fresh
// stack data whose parameter i is the value of parameter slot i (0 for an empty slot; the
// slots are evaluated in order), a copy of the frame's event parameters (empty ones outside
// an event), then what the override changes in both. Holds the buffer of the override's
// text, which params.text then points at, so it is neither copied nor moved.
class gcMessageRecords {
public:
    static constexpr int kTextSize = 256; // characters of the override's text

    // senderAsParticipant: <Participant1> becomes the frame's <Initiator> before the
    // override applies, so that the receiver sees the sender there.
    gcMessageRecords(const cBaseArrayT<gcExpression>& slots, const gcDesiredEventParams* override,
                     bool senderAsParticipant);
    gcMessageRecords(const gcMessageRecords&) = delete;
    gcMessageRecords& operator=(const gcMessageRecords&) = delete;

    gcEventParams params;
    gcEventStackData data;

private:
    char16_t m_text[kTextSize]; // written by the override's string only
};

template <class T>
class gcMessageAction : public gcCallAction<T> {
public:
    explicit gcMessageAction(cBase* owner) : gcCallAction<T>(owner) {}

    // The first parameter present goes without a separator, each later one after ", ".
    const char* GetTextSeparator(int index) const override
    {
        for (int i = 0; i < index; ++i) {
            if (this->m_Params.Get(i) != nullptr) {
                return ", ";
            }
        }
        return "";
    }

protected:
    // After the own text: the override's items, each after ", ", then ", " before a first
    // parameter or a blank without one; the parameters and the bracket follow.
    void AppendParamsLead(gcText& out) const
    {
        if (const gcDesiredEventParams* const override = this->m_OverrideParams.Get()) {
            override->GetText(out, true);
        }
        out.Append(this->m_Params.Get(0) != nullptr ? ", " : " ");
    }
    gcMessageRecords MakeRecords(bool senderAsParticipant) const
    {
        return gcMessageRecords(this->m_Params, this->m_OverrideParams.Get(), senderAsParticipant);
    }
};
