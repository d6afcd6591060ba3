#include "gcKernel/fire/gcFireContHumanTemplate.h"

#include "gcKernel/fire/gcFireContHuman.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcFireContHumanTemplate, gcFireContTemplate>;

namespace {

constexpr unsigned int kLastDroppedFloatsVersion = 3; // versions 1 to 3 hold two floats since dropped
constexpr unsigned int kFirstIgnoreWaterVersion = 5;
constexpr unsigned int kFirstActiveDetectionVersion = 6;

// The bytes a block of version stores after its base part.
unsigned int StoredBytes(unsigned int version)
{
    const unsigned int floats = version <= kLastDroppedFloatsVersion ? 4u : 2u;
    const unsigned int flags = (version >= kFirstIgnoreWaterVersion ? 1u : 0u) +
        (version >= kFirstActiveDetectionVersion ? 1u : 0u);
    return floats * unsigned(sizeof(float)) + flags;
}

} // namespace

const cPropertyGroup* gcFireContHumanTemplate::Properties()
{
    using T = gcFireContHumanTemplate;
    static const cPropertyTable s_general("General", gcFireContTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_fInsulation>(cPropertyKind_Float, "Insulation",
            "Heat below this level is ignored.")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_fDetectionRadius>(cPropertyKind_Float, "Detection Radius",
            "Distance at which heat affects the entity.")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_bIgnoreWater>(cPropertyKind_Bool, "Ignore water",
            "Water doesn't cancel heat detection if this is set to true."),
        cPropertyDesc::Field<&T::m_bActiveDetection>(cPropertyKind_Bool, "Active Detection",
            "Detector will actively query surrounding area for heat."),
    });
    return &s_general;
}

const cType* gcFireContHumanTemplate::GetInstanceType() const { return gcFireContHuman::Type(); }

void gcFireContHumanTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fDetectionRadius);
        block.Write(m_fInsulation);
        block.Write(m_bIgnoreWater);
        block.Write(m_bActiveDetection);
    });
}

// The size is checked before any field is taken, so a refused block leaves them as they were.
bool gcFireContHumanTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        if (block.GetBytesLeft() < StoredBytes(version)) {
            cLogWarn_("gcFireContHumanTemplate: a block of version %u holds %u bytes of the %u its fields take.",
                      version, block.GetBytesLeft(), StoredBytes(version));
            return false;
        }
        const bool dropsFloats = version <= kLastDroppedFloatsVersion;
        float dropped = 0.0f;
        if (dropsFloats) {
            block.Read(dropped);
        }
        block.Read(m_fDetectionRadius);
        block.Read(m_fInsulation);
        if (dropsFloats) {
            block.Read(dropped);
        }
        if (version >= kFirstIgnoreWaterVersion) {
            block.Read(m_bIgnoreWater);
        }
        if (version >= kFirstActiveDetectionVersion) {
            block.Read(m_bActiveDetection);
        }
        return true;
    });
}
