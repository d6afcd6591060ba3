#include "gcKernel/fire/gcFireContFireSpreaderTemplate.h"

#include "gcKernel/fire/gcFireContFireSpreader.h"
#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/system/eReadHandles.h"
#include "gcKernel/script/gcPropertyKind.h"

#include <algorithm>
#include <iterator>

template class cReflected<gcFireContFireSpreaderTemplate, gcFireContTemplate>;

namespace {

constexpr uint32_t kMaxEffectsOffered = 8; // entries an editor offers
constexpr double kMaxValue = 10000.0;

// A float property of two decimals within low to high.
template <auto M>
cPropertyDesc Value(const char* name, const char* description, double low = 0.0, double high = kMaxValue)
{
    return cPropertyDesc::Field<M>(cPropertyKind_Float, name, description).Range(low, high, 2);
}

} // namespace

using T = gcFireContFireSpreaderTemplate;

float T::* const T::kPathValues[kPathValueCount] = {&T::m_fDetectionRadius, &T::m_fBurnDuration,
    &T::m_fSpreadDelay, &T::m_fSpreadFrequency, &T::m_fMinHeat, &T::m_fMaxHeat, &T::m_fMinOdds, &T::m_fMaxOdds,
    &T::m_fMinLength, &T::m_fMaxLength, &T::m_fMinNodeDistance, &T::m_fMaxNodeDistance, &T::m_fNodeVariance};

const cPropertyGroup* gcFireContFireSpreaderTemplate::Properties()
{
    static const cPropertyTable s_general("General", gcFireContTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Accepts(gcFlammableMaterial::Type()),
        cPropertyDesc::Field<&T::m_flameTemplate>(gcPropertyKind_Handle, "Flame Template",
            "Flame template spawned on this object.")
            .Accepts(gcFlameFireSpreaderTemplate::Type()),
        Value<&T::m_fDetectionRadius>("Detection Radius",
            "Radius to detect heat within."),
        Value<&T::m_fBurnDuration>("Burn Duration",
            "Amount of time the fire burns before burning out. 0 for infinite"),
        Value<&T::m_fSpreadDelay>("Spread Delay",
            "Time delay before spreading to next node. 0 for single frame."),
        Value<&T::m_fSpreadFrequency>("Spread Frequency",
            "Time between attempts to spread."),
        Value<&T::m_fMinHeat>("Min Heat",
            "Amount of heat required for spreading.  Corresponds to a probability of Min Odds."),
        Value<&T::m_fMaxHeat>("Max Heat",
            "Amount of heat required for a spread probability of Max Odds."),
        Value<&T::m_fMinOdds>("Min Odds", "Probability of spreading at Min Heat."),
        Value<&T::m_fMaxOdds>("Max Odds",
            "Probability of spreading at Max Heat or greater."),
        Value<&T::m_fMinLength>("Min Length",
            "Minimum length for the spawned path."),
        Value<&T::m_fMaxLength>("Max Length",
            "Maximum length for the spawned path."),
        Value<&T::m_fMinNodeDistance>("Min Node Distance",
            "Minimum distance between fire nodes on the spawned path.", 0.1),
        Value<&T::m_fMaxNodeDistance>("Max Node Distance",
            "Maximum distance between fire nodes on the spawned path.", 0.1),
        Value<&T::m_fNodeVariance>("Node Variance",
            "Maximum distance a fire node cam be spawned away from the center of the spawned path."),
        cPropertyDesc::List<&T::m_effectsParticles>(gcPropertyKind_Handle, "Effects Particles",
            "Particle system for spawn effect.", kMaxEffectsOffered)
            .Accepts(eGeomTemplate::Type()),
        Value<&T::m_fShutoffDistance>("Shutoff Distance",
            "Distance from player at which this spreader will shut off.", 5.0, 50.0),
        Value<&T::m_fHeadingVariance>("Heading Variance",
            "Number of degrees the heading of this spreader will vary.", 0.0, 180.0),
        cPropertyDesc::Field<&T::m_bTargetPlayer>(cPropertyKind_Bool, "Target Player",
            "Whether or not this spreader targets the player."),
    });
    return &s_general;
}

const cType* gcFireContFireSpreaderTemplate::GetInstanceType() const { return gcFireContFireSpreader::Type(); }

void gcFireContFireSpreaderTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_flammableMaterial.Write(block);
        m_flameTemplate.Write(block);
        for (float T::* const field : kPathValues) {
            block.Write(this->*field);
        }
        m_effectsParticles.Write(block);
        block.Write(m_fShutoffDistance);
        block.Write(m_fHeadingVariance);
        block.Write(m_bTargetPlayer);
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool gcFireContFireSpreaderTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        if (version < kObjectListVersion) {
            return true;
        }
        cHandleT<gcFlammableMaterial> material;
        cHandleT<gcFlameFireSpreaderTemplate> flame;
        if (!material.ReadHeldBy(block, this) || !flame.ReadHeldBy(block, this)) {
            return false;
        }
        float values[kPathValueCount];
        for (float& value : values) {
            block.Read(value);
        }
        Effects effects = m_effectsParticles;
        if (version == kObjectListVersion) {
            cArray<cHandle> obsolete;
            if (!eReadHandles(block, this, "gcFireContFireSpreaderTemplate", &obsolete)) {
                return false;
            }
        } else if (!eReadHandles(block, this, "gcFireContFireSpreaderTemplate", &effects)) {
            return false;
        }
        float shutoff = 0.0f;
        float heading = 0.0f;
        bool targetPlayer = false;
        block.Read(shutoff);
        block.Read(heading);
        block.Read(targetPlayer);
        m_flammableMaterial = material;
        m_flameTemplate = flame;
        for (int i = 0; i < kPathValueCount; ++i) {
            this->*kPathValues[i] = values[i];
        }
        m_effectsParticles = effects;
        m_fShutoffDistance = shutoff;
        m_fHeadingVariance = heading;
        m_bTargetPlayer = targetPlayer;
        return true;
    });
}

void gcFireContFireSpreaderTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit,
                                                     void* context, unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_flammableMaterial.Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_flameTemplate.Get(), mask, this, visit, context, flags);
    for (int i = 0; i < m_effectsParticles.GetSize(); ++i) {
        cObject::VisitReferenced(m_effectsParticles[i].Get(), mask, this, visit, context, flags);
    }
}

const gcFlammableMaterial* gcFireContFireSpreaderTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}

const gcFlameFireSpreaderTemplate* gcFireContFireSpreaderTemplate::GetFlameTemplate() const
{
    return m_flameTemplate.Get();
}
