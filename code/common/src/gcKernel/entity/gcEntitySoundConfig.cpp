#include "gcKernel/entity/gcEntitySoundConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/text/cString.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcEntitySoundConfig, cBase>;

namespace {

constexpr double kMaxStartDelay = 60.0; // seconds

} // namespace

const cEnum* cGetEnum(gcEntitySoundConfig::gcFlags)
{
    static const cEnumTable s_table("EntitySoundConfigFlags", {
        {"Replicate", "Enables replication of sound for memory card save and network play.",
         gcEntitySoundConfig::kReplicate},
    });
    return &s_table;
}

const cPropertyGroup* gcEntitySoundConfig::Properties()
{
    using S = gcEntitySoundConfig;
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Field<&S::m_hSound>(gcPropertyKind_Handle, "Sound", "3D sound data used for playback.")
            .Accepts(eSoundData::Type()),
        cPropertyDesc::Field<&S::m_attachNode>(cPropertyKind_Name, "Attach Node",
            "Model node to use for positioning the 3D sound ( center if empty )."),
        cPropertyDesc::Field<&S::m_tStartDelay>(cPropertyKind_Time, "Start Delay",
            "Delay in seconds before the sound will fade in.")
            .Range(0.0, kMaxStartDelay),
        cPropertyDesc::Accessors<&S::SetFlags, &S::TestFlags>(cPropertyKind_Bool, "Flags", nullptr)
            .Enum(cGetEnum(kReplicate)),
    });
    return &s_general;
}

void gcEntitySoundConfig::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, m_hSound.GetName(), cName::kTextSize);
    }
}

void gcEntitySoundConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_hSound.Write(block);
        m_attachNode.Write(block);
        m_tStartDelay.Write(block);
        block.Write(m_nFlags);
    });
}

bool gcEntitySoundConfig::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_hSound.Read(block);
        m_attachNode.Read(block);
        m_tStartDelay.Read(block);
        block.Read(m_nFlags);
        return true;
    });
}

void gcEntitySoundConfig::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                          unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_hSound.Get(), mask, this, visit, context, flags);
}

void gcEntitySoundConfig::SetFlags(int bits, bool on)
{
    m_nFlags = static_cast<uint16_t>(on ? (m_nFlags | bits) : (m_nFlags & ~bits));
}
