/*
 * Describes the data that sets up a fire spreader: its material, flame and effects, and the
 * numbers that gcFireContFireSpreader reads for heat, odds, path and timing. Fields ties each
 * member to a property with a name, a help text and the version it first appears in. The effects
 * list has its own reader because version 2 stored something else in its place.
 */
#include "gcKernel/fire/gcFireContFireSpreaderTemplate.h"

#include "gcKernel/fire/gcFireContFireSpreader.h"
#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/system/eReadHandles.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcFireContFireSpreaderTemplate, gcFireContTemplate>;

namespace {

constexpr uint32_t kMaxEffectsOffered = 8; // entries an editor offers
constexpr double kMaxValue = 10000.0;

// A stored float of version 2 on, shown with two decimals within low to high.
template <auto M>
cField<M> Value(const char* name, const char* description, double low = 0.0, double high = kMaxValue)
{
    // The range goes only into the property's description. Code that uses a value keeps its own
    // limits, as gcFireContFireSpreader::LayPath does for the node spacing.
    return cField<M>(cPropertyKind_Float, name, description)
        .Shown([low, high](cPropertyDesc& record) { record.Range(low, high, 2); })
        .Since(gcFireContFireSpreaderTemplate::kObjectListVersion);
}

// Version 2 stores an object list where the effects stand, read and dropped.
bool ReadEffects(gcFireContFireSpreaderTemplate::Effects& effects, cReadBlock& block)
{
    // The old list still has to be read in full, or whatever is stored after it would be read from
    // the wrong place. It lands in a local array that is thrown away, so effects keeps what it
    // held.
    if (block.GetVersion() == gcFireContFireSpreaderTemplate::kObjectListVersion) {
        cArray<cHandle> obsolete;
        return eReadHandles(block, &effects, "gcFireContFireSpreaderTemplate", &obsolete);
    }
    return eReadHandles(block, &effects, "gcFireContFireSpreaderTemplate", &effects);
}

} // namespace

// Links the template to the container class that it sets up.
const cType* gcFireContFireSpreaderTemplate::GetInstanceType() const { return gcFireContFireSpreader::Type(); }

// Null when the handle leads to no material; the spreader then lays no path, as its CanSpread
// tests for this.
const gcFlammableMaterial* gcFireContFireSpreaderTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}

// Null in the same way: CanSpread then refuses a path, and UpdateBounds counts a flame radius of
// 0.
const gcFlameFireSpreaderTemplate* gcFireContFireSpreaderTemplate::GetFlameTemplate() const
{
    return m_flameTemplate.Get();
}

const cFields& gcFireContFireSpreaderTemplate::Fields()
{
    using T = gcFireContFireSpreaderTemplate;
    constexpr unsigned int kSince = kObjectListVersion;
    // Built on the first call and kept for the rest of the run, with the base template's
    // properties passed in ahead of its own. The 19 is the number of entries below and has to
    // change with them.
    static const cFieldTable<19> s_fields("General", gcFireContTemplate::Properties(), {
        cField<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlammableMaterial::Type()); })
            .Since(kSince),
        cField<&T::m_flameTemplate>(gcPropertyKind_Handle, "Flame Template", "Flame template spawned on this object.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlameFireSpreaderTemplate::Type()); })
            .Since(kSince),
        Value<&T::m_fDetectionRadius>("Detection Radius", "Radius to detect heat within."),
        Value<&T::m_fBurnDuration>("Burn Duration", "Amount of time the fire burns before burning out. 0 for infinite"),
        Value<&T::m_fSpreadDelay>("Spread Delay", "Time delay before spreading to next node. 0 for single frame."),
        Value<&T::m_fSpreadFrequency>("Spread Frequency", "Time between attempts to spread."),
        Value<&T::m_fMinHeat>("Min Heat",
            "Amount of heat required for spreading.  Corresponds to a probability of Min Odds."),
        Value<&T::m_fMaxHeat>("Max Heat", "Amount of heat required for a spread probability of Max Odds."),
        Value<&T::m_fMinOdds>("Min Odds", "Probability of spreading at Min Heat."),
        Value<&T::m_fMaxOdds>("Max Odds", "Probability of spreading at Max Heat or greater."),
        Value<&T::m_fMinLength>("Min Length", "Minimum length for the spawned path."),
        Value<&T::m_fMaxLength>("Max Length", "Maximum length for the spawned path."),
        Value<&T::m_fMinNodeDistance>("Min Node Distance", "Minimum distance between fire nodes on the spawned path.",
            0.1),
        Value<&T::m_fMaxNodeDistance>("Max Node Distance", "Maximum distance between fire nodes on the spawned path.",
            0.1),
        Value<&T::m_fNodeVariance>("Node Variance",
            "Maximum distance a fire node cam be spawned away from the center of the spawned path."),
        cField<&T::m_effectsParticles>(cPropertyDesc::List<&T::m_effectsParticles>(gcPropertyKind_Handle,
            "Effects Particles", "Particle system for spawn effect.", kMaxEffectsOffered)
                                           .Accepts(eGeomTemplate::Type()))
            .ReadBy<&ReadEffects>()
            .Since(kSince),
        Value<&T::m_fShutoffDistance>("Shutoff Distance", "Distance from player at which this spreader will shut off.",
            5.0, 50.0),
        Value<&T::m_fHeadingVariance>("Heading Variance", "Number of degrees the heading of this spreader will vary.",
            0.0, 180.0),
        cField<&T::m_bTargetPlayer>(cPropertyKind_Bool, "Target Player", "Whether or not this spreader targets the player.")
            .Since(kSince),
    });
    return s_fields;
}
