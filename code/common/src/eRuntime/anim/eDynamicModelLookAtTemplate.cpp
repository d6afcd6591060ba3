/*
 * Holds the angle limits and dampening of a look-at, with a name, and offers them both as stored
 * data and as editable properties. The settings are written as a bare run of values that Read
 * accepts only if enough bytes are left. The property table reaches the same values through the
 * accessors.
 */
#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

template class cReflected<eDynamicModelLookAtTemplate, cBase>;

namespace {

// The clamp switch and the five floats of a version 2 block.
constexpr unsigned int kStoredSettingsSize = 1 + 5 * sizeof(float);

} // namespace

// Copies the settings and the name only; the cBase part of the target is not assigned.
eDynamicModelLookAtTemplate& eDynamicModelLookAtTemplate::operator=(const eDynamicModelLookAtTemplate& source)
{
    m_settings = source.m_settings;
    m_name = source.m_name;
    return *this;
}

void eDynamicModelLookAtTemplate::eSettings::Write(cWriteBlock& block) const
{
    block.Write(clampHeading);
    block.Write(minHeading);
    block.Write(maxHeading);
    block.Write(minPitch);
    block.Write(maxPitch);
    block.Write(dampening);
}

bool eDynamicModelLookAtTemplate::eSettings::Read(cReadBlock& block)
{
    // Checked before the first read, so a short block leaves the settings untouched: with 4-byte
    // floats 21 bytes are needed, and 20 give false.
    if (block.GetBytesLeft() < kStoredSettingsSize) {
        cLogError_("eDynamicModelLookAtTemplate: [%u] bytes cannot hold the settings in [%s].", block.GetBytesLeft(),
                   block.GetFile().GetFilename());
        return false;
    }
    // Same order as in Write; the values are not told apart in any other way.
    block.Read(clampHeading);
    block.Read(minHeading);
    block.Read(maxHeading);
    block.Read(minPitch);
    block.Read(maxPitch);
    block.Read(dampening);
    return true;
}

const cFields& eDynamicModelLookAtTemplate::Fields()
{
    using T = eDynamicModelLookAtTemplate;
    // Built on the first call and then shared, with the fields of cBase as its parent. The size of
    // 7 covers six properties plus m_settings. Only the heading limits depend on the clamp switch,
    // because eModelLookAtController limits the pitch whatever the switch says.
    static const cFieldTable<7> s_fields("General", cBase::Properties(), {
        cProperty(cPropertyDesc::Accessors<&T::SetClampHeading, &T::IsClampHeading>(cPropertyKind_Bool,
            "Clamp Heading", nullptr)),
        cProperty(cPropertyDesc::Accessors<&T::SetMinHeading, &T::GetMinHeading>(cPropertyKind_Float, "Min Heading",
            nullptr)
                      .Range(-180.0, 180.0, 2)
                      .ApplicableIf<&T::IsClampHeading>()),
        cProperty(cPropertyDesc::Accessors<&T::SetMaxHeading, &T::GetMaxHeading>(cPropertyKind_Float, "Max Heading",
            nullptr)
                      .Range(-180.0, 180.0, 2)
                      .ApplicableIf<&T::IsClampHeading>()),
        cProperty(cPropertyDesc::Accessors<&T::SetMinPitch, &T::GetMinPitch>(cPropertyKind_Float, "Min Pitch", nullptr)
                      .Range(-90.0, 90.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetMaxPitch, &T::GetMaxPitch>(cPropertyKind_Float, "Max Pitch", nullptr)
                      .Range(-90.0, 90.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetDampening, &T::GetDampening>(cPropertyKind_Float, "Dampening",
            nullptr)
                      .Range(0.0, 1.0, 2)),
        cField<&T::m_settings>(),
    });
    return s_fields;
}

void eDynamicModelLookAtTemplate::GetName(char* out) const
{
    // A null buffer is ignored; any other must have room for cName::kTextSize characters.
    if (out != nullptr) {
        cStrCopy(out, m_name.Get(), cName::kTextSize);
    }
}
