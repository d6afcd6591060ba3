/*
 * Exposes a sound's handle, attach node, start delay and flags as properties, and supplies the
 * accessors behind them. The flags property goes through SetFlags and TestFlags rather than
 * straight to the member, with its choices taken from the enum table.
 */
#include "gcKernel/entity/gcEntitySoundConfig.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cString.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcEntitySoundConfig, cBase>;

namespace {

constexpr double kMaxStartDelay = 60.0; // seconds

} // namespace

// The parameter is unnamed because only its type matters: it selects this overload, as the
// kReplicate argument in Fields() does.
const cEnum* cGetEnum(gcEntitySoundConfig::gcFlags)
{
    static const cEnumTable s_table("EntitySoundConfigFlags", {
        {"Replicate", "Enables replication of sound for memory card save and network play.",
         gcEntitySoundConfig::kReplicate},
    });
    return &s_table;
}

const cFields& gcEntitySoundConfig::Fields()
{
    using S = gcEntitySoundConfig;
    static const cFieldTable<4> s_fields("General", cBase::Properties(), {
        cField<&S::m_hSound>(gcPropertyKind_Handle, "Sound", "3D sound data used for playback.")
            .Shown([](cPropertyDesc& record) { record.Accepts(eSoundData::Type()); }),
        cField<&S::m_attachNode>(cPropertyKind_Name, "Attach Node",
            "Model node to use for positioning the 3D sound ( center if empty )."),
        cField<&S::m_tStartDelay>(cPropertyKind_Time, "Start Delay", "Delay in seconds before the sound will fade in.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, kMaxStartDelay); }),
        cField<&S::m_nFlags>(
            cPropertyDesc::Accessors<&S::SetFlags, &S::TestFlags>(cPropertyKind_Bool, "Flags", nullptr)
                .Enum(cGetEnum(kReplicate))),
    });
    return s_fields;
}

// A null buffer is ignored. Otherwise it needs room for cName::kTextSize, the limit given to the
// copy.
void gcEntitySoundConfig::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, m_hSound.GetName(), cName::kTextSize);
    }
}

void gcEntitySoundConfig::SetFlags(int bits, bool on)
{
    // Bits outside the mask keep their state: clearing 0x4 from 0x5 leaves 0x1. The arithmetic is
    // done in int, hence the cast back to 16 bits.
    m_nFlags = static_cast<uint16_t>(on ? (m_nFlags | bits) : (m_nFlags & ~bits));
}
