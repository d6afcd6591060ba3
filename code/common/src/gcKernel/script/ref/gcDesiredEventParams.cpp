#include "gcKernel/script/ref/gcDesiredEventParams.h"

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcText.h"

template class cReflected<gcDesiredEventParams, cBase>;

gcDesiredEventParams::gcDesiredEventParams(cBase* owner) : gcScriptClass(owner)
{
    OnRead(kVersion);
}

const gcFields& gcDesiredEventParams::Fields()
{
    static const gcFieldTable<3> s_fields("General", cBase::Properties(), {
        gcField<&gcDesiredEventParams::m_Participants>(),
        gcField<&gcDesiredEventParams::m_Enumerations>(),
        gcField<&gcDesiredEventParams::m_String>(),
    });
    return s_fields;
}

bool gcDesiredEventParams::OnRead(unsigned int /*version*/)
{
    m_Participants.SetSize(kNumParticipants);
    m_Enumerations.SetSize(kNumEnumerations);
    return true;
}

void gcDesiredEventParams::SetParticipant(int number, gcDesiredObject* reference)
{
    if (number >= 0 && number < kNumParticipants) {
        m_Participants.Set(number, reference);
    }
}

void gcDesiredEventParams::Get(gcEventParams* params, gcEventStackData* /*data*/, char16_t* /*text*/,
                               int /*size*/) const
{
    for (int i = 0; i < kNumParticipants; ++i) {
        if (const gcDesiredObject* const reference = m_Participants.Get(i)) {
            params->SetParticipant(i, reference->GetObjectA(false));
        }
    }
}

bool gcDesiredEventParams::GetText(gcText& out, bool continued) const
{
    int items = continued ? 1 : 0;
    const cEnum* const names = cGetEnum(gcEventParams::kInitiator);
    for (int i = 0; i < kNumParticipants; ++i) {
        if (const gcDesiredObject* const reference = m_Participants.Get(i)) {
            out.Append(items++ > 0 ? ", " : "").Append(names->GetEntryName(i)).Append("=");
            reference->GetText(out);
        }
    }
    return items > 0;
}
