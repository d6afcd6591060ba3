/*
 * Script action that plays or stops a 2D sound, stops all sounds, or answers a question about a
 * sound. Evaluate deals with StopAllSounds first, as it needs no sound, then resolves the sound
 * reference and branches on the action. Its result depends on the action: a length in seconds for
 * a play, 1 or 0 for a question, and 0 for the stops. The table also carries a spare field, kept
 * so that blocks of one earlier format can still be read.
 */
#include "gcKernel/action/gcDoPlay2dSound.h"

#include "gcKernel/script/gcText.h"

#include "eRuntime/sound/eLumoSoundMgr.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoPlay2dSound, gcAction>;

namespace {

// The sound reference as the editor knows it in this statement.
constexpr cPropertyKind kSoundReferenceKind = cPropertyKind(159);

// The opening bracket and blank are part of the returned text. Null stands for StopAllSounds and
// for numbers outside the enum, and GetText relies on it to know that no sound is to be written.
const char* CallName(gcDoPlay2dSound::gcPlayAction action)
{
    switch (action) {
    case gcDoPlay2dSound::kPlaySound:
        return "PlaySound( ";
    case gcDoPlay2dSound::kStopSound:
        return "StopSound( ";
    case gcDoPlay2dSound::kIsSoundPlaying:
        return "IsSoundPlaying( ";
    case gcDoPlay2dSound::kHasStarted:
        return "HasStarted( ";
    case gcDoPlay2dSound::kHasBeenCanceled:
        return "HasBeenCanceled( ";
    case gcDoPlay2dSound::kStopAllSounds:
        break;
    }
    return nullptr;
}

float Answer(bool yes) { return yes ? 1.0f : 0.0f; }

} // namespace

const cEnum* cGetEnum(gcDoPlay2dSound::gcPlayAction)
{
    static const cEnumTable s_table("PlayActions", {
        {"PlaySound", gcDoPlay2dSound::kPlaySound},
        {"StopSound", gcDoPlay2dSound::kStopSound},
        {"IsSoundPlaying", gcDoPlay2dSound::kIsSoundPlaying},
        {"HasStarted", gcDoPlay2dSound::kHasStarted},
        {"StopAllSounds", gcDoPlay2dSound::kStopAllSounds},
        {"HasBeenCanceled", gcDoPlay2dSound::kHasBeenCanceled},
    });
    return &s_table;
}

const cFields& gcDoPlay2dSound::Fields()
{
    using T = gcDoPlay2dSound;
    static const cFieldTable<4> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Action>(cPropertyKind_Enum, "Action", "").Shown([](cPropertyDesc& d) {
            d.OnChanged<&T::OnActionChanged>();
        }),
        cField<&T::m_Sound>(kSoundReferenceKind, "Sound", "").Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::ShowsSound>();
        }),
        cField<&T::m_FadeTime>(cPropertyKind_OwnedValue, "Fade In/Out time", "").Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::ShowsSound>();
        }),
        cField<&T::m_Spare>().Since(kSpareVersion).ReadBy<&T::ReadSpare>().WriteBy<&T::WriteNoSpare>(),
    });
    return s_fields;
}

bool gcDoPlay2dSound::ReadSpare(gcDesiredValue& spare, cReadBlock& block)
{
    // Just one version holds the extra data. For others nothing may be consumed, and returning
    // true lets the read carry on.
    if (block.GetVersion() != kSpareVersion) {
        return true;
    }
    int32_t dropped = 0; // a number versions 8 and 9 stored after the fade
    // The number is not used, but it has to be read to get to the spare value stored behind it.
    block.Read(dropped);
    return spare.Read(block);
}

// Writes nothing on purpose, so the spare value drops out when the action is saved again.
void gcDoPlay2dSound::WriteNoSpare(const gcDesiredValue& /*spare*/, cWriteBlock& /*block*/) {}

void gcDoPlay2dSound::SetAction(gcPlayAction action)
{
    m_Action = action;
    OnActionChanged();
}

void gcDoPlay2dSound::OnActionChanged()
{
    // StopAllSounds applies to no particular sound, so the reference is let go.
    if (m_Action == kStopAllSounds) {
        m_Sound.Clear();
    }
}

float gcDoPlay2dSound::Evaluate() const
{
    if (m_Action == kStopAllSounds) {
        if (g_LumoSoundMgr.IsCreated()) {
            g_LumoSoundMgr.AddCmd(eLumoSoundMgr::kCmd_StopAll);
        }
        return 0.0f;
    }
    const eSoundData* const sound = m_Sound.Get(true);
    // An unresolved sound gives 0 for the remaining actions, which a question reads as "no".
    if (sound == nullptr) {
        return 0.0f;
    }
    switch (m_Action) {
    case kPlaySound:
        g_LumoSoundMgr.PlaySound(sound, m_FadeTime.Evaluate(), nullptr, 0);
        // Returns the sound's length, not a success flag, so a script can use it as a duration.
        return sound->GetLengthInSeconds(1.0f);
    case kStopSound:
        g_LumoSoundMgr.StopSound(sound, m_FadeTime.Evaluate());
        return 0.0f;
    case kIsSoundPlaying:
        return Answer(g_LumoSoundMgr.HasActiveInstance(*sound));
    case kHasStarted:
        // Counts the sound's instances, whereas IsSoundPlaying asks the manager for an active one;
        // the two answers can differ.
        return Answer(sound->GetInstanceCount() > 0);
    case kHasBeenCanceled:
        return Answer(sound->WasDropped());
    // Already handled above; the case is listed so that the switch names each enumerator.
    case kStopAllSounds:
        break;
    }
    return 0.0f; // a number the table lacks
}

void gcDoPlay2dSound::GetText(gcText& out) const
{
    if (const char* const call = CallName(m_Action)) {
        out.Append(call);
        m_Sound.GetText(out);
    } else {
        out.Append(m_Action == kStopAllSounds ? "StopAllSounds(" : "( ");
    }
    if (m_FadeTime.Get() != nullptr) {
        out.Append(", over ");
        m_FadeTime.GetText(out);
        out.Append(" seconds");
    }
    out.Append(" )");
}
