/*
 * Holds the settings of a heat-sensing container and reads them from stored blocks of several
 * versions. The field table gives each field a place in the block that differs from the listed
 * order, and two custom readers step over floats that older blocks still carry.
 */
#include "gcKernel/fire/gcFireContHumanTemplate.h"

#include "gcKernel/fire/gcFireContHuman.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcFireContHumanTemplate, gcFireContTemplate>;

namespace {

constexpr unsigned int kLastDroppedFloatsVersion = 3; // versions 1 to 3 hold two floats since dropped
constexpr unsigned int kFirstIgnoreWaterVersion = 5;
constexpr unsigned int kFirstActiveDetectionVersion = 6;

// The bytes a block of version stores after its base part.
unsigned int StoredBytes(unsigned int version)
{
    // Version 3 gives 4 floats and no flags, 16 bytes with 4-byte floats; version 5 gives 8 + 1 =
    // 9, and version 6 gives 8 + 2 = 10.
    const unsigned int floats = version <= kLastDroppedFloatsVersion ? 4u : 2u;
    const unsigned int flags = (version >= kFirstIgnoreWaterVersion ? 1u : 0u) +
        (version >= kFirstActiveDetectionVersion ? 1u : 0u);
    return floats * unsigned(sizeof(float)) + flags;
}

// The first stored field: the block is checked to hold every field its version stores, then
// the dropped float of versions 1 to 3 and the radius are read.
bool ReadDetectionRadius(float& radius, cReadBlock& block)
{
    const unsigned int version = block.GetVersion();
    // Checked before anything is consumed and for all the fields at once, because ReadInsulation
    // makes no length check of its own. On failure radius keeps its value.
    if (block.GetBytesLeft() < StoredBytes(version)) {
        cLogWarn_("gcFireContHumanTemplate: a block of version %u holds %u bytes of the %u its fields take.", version,
                  block.GetBytesLeft(), StoredBytes(version));
        return false;
    }
    float dropped = 0.0f;
    if (version <= kLastDroppedFloatsVersion) {
        // The value is thrown away; the read only moves the block on to the radius.
        block.Read(dropped);
    }
    block.Read(radius);
    return true;
}

// The insulation, then the dropped float of versions 1 to 3.
bool ReadInsulation(float& insulation, cReadBlock& block)
{
    block.Read(insulation);
    float dropped = 0.0f;
    if (block.GetVersion() <= kLastDroppedFloatsVersion) {
        block.Read(dropped);
    }
    return true;
}

} // namespace

const cType* gcFireContHumanTemplate::GetInstanceType() const { return gcFireContHuman::Type(); }

const cFields& gcFireContHumanTemplate::Fields()
{
    using T = gcFireContHumanTemplate;
    // StoredAt has to agree with the readers: the radius comes first because its reader checks the
    // length and takes the leading dropped float. A version 2 block is thus read as dropped float,
    // radius, insulation, dropped float.
    static const cFieldTable<4> s_fields("General", gcFireContTemplate::Properties(), {
        cField<&T::m_fInsulation>(cPropertyKind_Float, "Insulation", "Heat below this level is ignored.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .ReadBy<&ReadInsulation>()
            .StoredAt(1),
        cField<&T::m_fDetectionRadius>(cPropertyKind_Float, "Detection Radius",
            "Distance at which heat affects the entity.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .ReadBy<&ReadDetectionRadius>()
            .StoredAt(0),
        cField<&T::m_bIgnoreWater>(cPropertyKind_Bool, "Ignore water",
            "Water doesn't cancel heat detection if this is set to true.")
            .Since(kFirstIgnoreWaterVersion)
            .StoredAt(2),
        cField<&T::m_bActiveDetection>(cPropertyKind_Bool, "Active Detection",
            "Detector will actively query surrounding area for heat.")
            .Since(kFirstActiveDetectionVersion)
            .StoredAt(3),
    });
    return s_fields;
}
