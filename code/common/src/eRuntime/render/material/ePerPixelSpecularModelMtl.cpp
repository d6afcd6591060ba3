#include "eRuntime/render/material/ePerPixelSpecularModelMtl.h"

#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<ePerPixelSpecularModelMtl, eMaterialXboxSettings>;

const cPropertyGroup* ePerPixelSpecularModelMtl::Properties()
{
    static const cPropertyTable s_general("Per Pixel Specular", eMaterialXboxSettings::Properties(), {
        cPropertyDesc::Accessors<&ePerPixelSpecularModelMtl::SetMaskAndBumpMap,
            &ePerPixelSpecularModelMtl::GetMaskAndBumpMap>(ePropertyKind_Texture, "Mask and Bump Map",
            "Bump and alpha Mask")
            .Accepts(eBumpOffsetMap::Type()),
        cPropertyDesc::Accessors<&ePerPixelSpecularModelMtl::SetSpecularRamp,
            &ePerPixelSpecularModelMtl::GetSpecularRamp>(ePropertyKind_Texture, "Specular Ramp", "Specular Ramp")
            .Accepts(eTexture::Type()),
    });
    return &s_general;
}

void ePerPixelSpecularModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_maskAndBumpMap.Write(block);
        m_specularRamp.Write(block);
    });
}

bool ePerPixelSpecularModelMtl::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_maskAndBumpMap.Read(block);
        m_specularRamp.Read(block);
        return true;
    });
}

// The settings only act for the console's programs, which this build does not carry.
void ePerPixelSpecularModelMtl::CreateData(eModelMtl* /*material*/) const {}

bool ePerPixelSpecularModelMtl::IsValid() const
{
    return m_maskAndBumpMap.Get() != nullptr && m_specularRamp.Get() != nullptr;
}
