#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

template class cReflected<eDynamicModelLookAtTemplate, cBase>;

namespace {

// The clamp switch and the five floats of a version 2 block.
constexpr unsigned int kStoredSettingsSize = 1 + 5 * sizeof(float);

} // namespace

eDynamicModelLookAtTemplate& eDynamicModelLookAtTemplate::operator=(const eDynamicModelLookAtTemplate& source)
{
    m_settings = source.m_settings;
    m_name = source.m_name;
    return *this;
}

const cPropertyGroup* eDynamicModelLookAtTemplate::Properties()
{
    using T = eDynamicModelLookAtTemplate;
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Accessors<&T::SetClampHeading, &T::IsClampHeading>(cPropertyKind_Bool, "Clamp Heading",
                                                                           nullptr),
        cPropertyDesc::Accessors<&T::SetMinHeading, &T::GetMinHeading>(cPropertyKind_Float, "Min Heading", nullptr)
            .Range(-180.0, 180.0, 2)
            .ApplicableIf<&T::IsClampHeading>(),
        cPropertyDesc::Accessors<&T::SetMaxHeading, &T::GetMaxHeading>(cPropertyKind_Float, "Max Heading", nullptr)
            .Range(-180.0, 180.0, 2)
            .ApplicableIf<&T::IsClampHeading>(),
        cPropertyDesc::Accessors<&T::SetMinPitch, &T::GetMinPitch>(cPropertyKind_Float, "Min Pitch", nullptr)
            .Range(-90.0, 90.0, 2),
        cPropertyDesc::Accessors<&T::SetMaxPitch, &T::GetMaxPitch>(cPropertyKind_Float, "Max Pitch", nullptr)
            .Range(-90.0, 90.0, 2),
        cPropertyDesc::Accessors<&T::SetDampening, &T::GetDampening>(cPropertyKind_Float, "Dampening", nullptr)
            .Range(0.0, 1.0, 2),
    });
    return &s_general;
}

void eDynamicModelLookAtTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_settings.clampHeading);
        block.Write(m_settings.minHeading);
        block.Write(m_settings.maxHeading);
        block.Write(m_settings.minPitch);
        block.Write(m_settings.maxPitch);
        block.Write(m_settings.dampening);
    });
}

bool eDynamicModelLookAtTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        if (block.GetBytesLeft() < kStoredSettingsSize) {
            cLogError_("eDynamicModelLookAtTemplate: [%u] bytes cannot hold the settings in [%s].",
                       block.GetBytesLeft(), file.GetFilename());
            return false;
        }
        block.Read(m_settings.clampHeading);
        block.Read(m_settings.minHeading);
        block.Read(m_settings.maxHeading);
        block.Read(m_settings.minPitch);
        block.Read(m_settings.maxPitch);
        block.Read(m_settings.dampening);
        return true;
    });
}

void eDynamicModelLookAtTemplate::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, m_name.Get(), cName::kTextSize);
    }
}
