/*
 * Fills the records for a message: stack data from the evaluated slots, params from the current
 * event, then an optional override that can change both.
 */
#include "gcKernel/action/gcMessageAction.h"

#include "gcKernel/script/gcEvent.h"

gcMessageRecords::gcMessageRecords(const cBaseArrayT<gcExpression>& slots, const gcDesiredEventParams* override,
                                   bool senderAsParticipant)
{
    for (int i = 0; i < gcEventStackData::kNumParams && i < slots.GetSize(); ++i) {
        if (const gcExpression* const slot = slots.Get(i)) {
            data.params[i] = slot->Evaluate();
        }
    }
    if (const gcEventParams* const current = gcEvent::GetCurParams()) {
        params = *current;
    }
    // Must follow the copy above, which would otherwise overwrite the participant.
    if (senderAsParticipant) {
        params.participants[0] = params.initiator;
    }
    if (override != nullptr) {
        override->Get(&params, &data, m_text, kTextSize);
    }
}
