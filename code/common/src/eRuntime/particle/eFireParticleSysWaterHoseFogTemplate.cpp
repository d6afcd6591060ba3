/*
 * Stores and describes the settings of the fog spray, and answers how many quads a spray needs.
 * The settings sit in one structure, so reading can fill a copy, check it and take it over as a
 * whole. The written order and the version steps of the reader belong together and must be changed
 * together. Counting goes through Spray, whose walk also places the quads when the fog is drawn.
 */
#include "eRuntime/particle/eFireParticleSysWaterHoseFogTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFog.h"

template class cReflected<eFireParticleSysWaterHoseFogTemplate, eFireParticleSysTemplate>;

// Counts by walking the spray, so the result follows the real spacing between quads. A length of 0
// or less stands for the maximum length, and a quad exactly at the limit is counted.
int eFireParticleSysWaterHoseFogTemplate::Spray::Count(float minimumLength, float length) const
{
    const float within = length > 0.0f ? length : maximumLength;
    int count = 0;
    Walk(minimumLength, [&](float distance) { count += distance <= within ? 1 : 0; });
    return count;
}

const cFields& eFireParticleSysWaterHoseFogTemplate::Fields()
{
    using T = eFireParticleSysWaterHoseFogTemplate;
    // The needed particles have no setter: the value is worked out from the other settings. The
    // stored form at the end names the pair of methods that write and read the settings, so the
    // table's order does not decide the saved order.
    static const cFieldTable<14> s_fields("Genteral", eFireParticleSysTemplate::Properties(), {
        cProperty(cPropertyDesc::Accessors<nullptr, &T::GetMaxCount>(cPropertyKind_Int, "Needed Particles", "")
            .Range(0, 1000)),
        cProperty(cPropertyDesc::Accessors<&T::SetDensityStart, &T::GetDensityStart>(
            cPropertyKind_Float, "Density Start", "")
            .Range(0.1, 10.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetDensityEnd, &T::GetDensityEnd>(cPropertyKind_Float, "Density End", "")
            .Range(0.1, 10.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetSizeStart, &T::GetSizeStart>(cPropertyKind_Float, "Size Start", "")
            .Range(0.0, 10.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetSizeEnd, &T::GetSizeEnd>(cPropertyKind_Float, "Size End", "")
            .Range(0.0, 10.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetSizeTol, &T::GetSizeTol>(cPropertyKind_Float, "Size Tol %", "")
            .Range(0.0, 100.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetTurnSpeedScale, &T::GetTurnSpeedScale>(
            cPropertyKind_Float, "Turn Speed Scale", "")
            .Range(0.0, 10.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetTurnCurveScale, &T::GetTurnCurveScale>(
            cPropertyKind_Float, "Turn Curve Scale", "")
            .Range(0.0, 10.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetMaxLength, &T::GetMaxLength>(cPropertyKind_Float, "Max Length", "")
            .Range(0.0, 50.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetOpaqueLength, &T::GetOpaqueLength>(
            cPropertyKind_Float, "Opaque Length", "")
            .Range(0.0, 50.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetOpacityStart, &T::GetOpacityStart>(
            cPropertyKind_Float, "Opacity Start", "")
            .Range(0.0, 1.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetOpacityEnd, &T::GetOpacityEnd>(cPropertyKind_Float, "Opacity End", "")
            .Range(0.0, 1.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetUseRandomRotation, &T::GetUseRandomRotation>(cPropertyKind_Bool,
            "Use Random Rotation", "")),
        cStoredForm<&T::WriteSettings, &T::ReadSettings>(),
    });
    return s_fields;
}

// The order is the file format: ReadSettings reads the values back in exactly this sequence. It
// also follows the versions in which values were added, which is why both density values stand
// apart.
void eFireParticleSysWaterHoseFogTemplate::WriteSettings(cWriteBlock& block) const
{
    block.Write(m_fields.densityEnd);
    block.Write(m_fields.sizeEnd);
    block.Write(m_fields.sizeStart);
    block.Write(m_fields.sizeTol);
    block.Write(m_fields.turnSpeedScale);
    block.Write(m_fields.densityStart);
    block.Write(m_fields.maxLength);
    block.Write(m_fields.turnCurveScale);
    block.Write(m_fields.opaqueLength);
    block.Write(m_fields.opacityEnd);
    block.Write(m_fields.useRandomRotation);
    block.Write(m_fields.opacityStart);
}

bool eFireParticleSysWaterHoseFogTemplate::ReadSettings(cReadBlock& block)
{
    // Starts from the present settings, so a value absent from an older block keeps what the
    // template already holds. Work on a copy also leaves the template unchanged if the check below
    // fails.
    Settings fields = m_fields;
    const unsigned int version = block.GetVersion();
    block.Read(fields.densityEnd);
    block.Read(fields.sizeEnd);
    block.Read(fields.sizeStart);
    block.Read(fields.sizeTol);
    block.Read(fields.turnSpeedScale);
    // Each step adds values at the end of the older layout. A version 3 block thus supplies seven
    // values: the five above, the starting density and the maximum length.
    if (version >= 2) {
        block.Read(fields.densityStart);
    }
    if (version >= 3) {
        block.Read(fields.maxLength);
    }
    if (version >= 4) {
        block.Read(fields.turnCurveScale);
    }
    if (version >= 5) {
        block.Read(fields.opaqueLength);
        block.Read(fields.opacityEnd);
        block.Read(fields.useRandomRotation);
    }
    if (version >= 6) {
        block.Read(fields.opacityStart);
    }
    // The count follows from several settings together, so it can be checked only after all of
    // them are read.
    if (!IsCountInRange("needed particles", fields.GetMaxCount(), kMaxQuads)) {
        return false;
    }
    m_fields = fields;
    return true;
}

const cType* eFireParticleSysWaterHoseFogTemplate::GetInstanceType() const
{
    return eFireParticleSysWaterHoseFog::Type();
}

int eFireParticleSysWaterHoseFogTemplate::GetMaxCount() const
{
    return m_fields.GetMaxCount();
}

// The shorter the span between the two lengths, the fewer quads are counted; a length of 0 asks
// for the whole spray.
int eFireParticleSysWaterHoseFogTemplate::GetCount(float minimumLength, float length) const
{
    return GetSpray().Count(minimumLength, length);
}
