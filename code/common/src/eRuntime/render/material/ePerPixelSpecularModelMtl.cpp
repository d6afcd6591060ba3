#include "eRuntime/render/material/ePerPixelSpecularModelMtl.h"

#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<ePerPixelSpecularModelMtl, eMaterialXboxSettings>;

// The two handles are stored, mask-and-bump map first, and not visited: the settings name
// their textures without holding them as references.
const cFields& ePerPixelSpecularModelMtl::Fields()
{
    using T = ePerPixelSpecularModelMtl;
    static const cFieldTable<3> s_fields("Per Pixel Specular", eMaterialXboxSettings::Properties(), {
        cProperty(cPropertyDesc::Accessors<&T::SetMaskAndBumpMap, &T::GetMaskAndBumpMap>(ePropertyKind_Texture,
            "Mask and Bump Map", "Bump and alpha Mask")
                      .Accepts(eBumpOffsetMap::Type())),
        cProperty(cPropertyDesc::Accessors<&T::SetSpecularRamp, &T::GetSpecularRamp>(ePropertyKind_Texture,
            "Specular Ramp", "Specular Ramp")
                      .Accepts(eTexture::Type())),
        cStoredForm<&T::WriteTextures, &T::ReadTextures>(),
    });
    return s_fields;
}

void ePerPixelSpecularModelMtl::WriteTextures(cWriteBlock& block) const
{
    m_maskAndBumpMap.Write(block);
    m_specularRamp.Write(block);
}

// A texture that is not loaded leaves its handle empty and the settings readable.
bool ePerPixelSpecularModelMtl::ReadTextures(cReadBlock& block)
{
    static_cast<void>(m_maskAndBumpMap.Read(block));
    static_cast<void>(m_specularRamp.Read(block));
    return true;
}

// The settings only act for the console's programs, which this build does not carry.
void ePerPixelSpecularModelMtl::CreateData(eModelMtl* /*material*/) const {}

bool ePerPixelSpecularModelMtl::IsValid() const
{
    return m_maskAndBumpMap.Get() != nullptr && m_specularRamp.Get() != nullptr;
}
