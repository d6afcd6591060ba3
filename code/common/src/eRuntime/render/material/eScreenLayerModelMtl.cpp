/*
 * Holds what the two-layer reflection and refraction materials have in common: type, blend choice,
 * generator, second colour and the property records for the last two. Neither the constructor nor
 * the assignment calls CreateData; the derived class does so once its own members are set.
 */
#include "eRuntime/render/material/eScreenLayerModelMtl.h"

#include "eRuntime/render/material/eTwoPassModelMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

// The slots of every two-layer material.
const cEnum* cGetEnum(eScreenLayerModelMtl::eTextures)
{
    // The two-pass material's table returns its own enum values, so the slot numbers must agree; a
    // mismatch stops the build.
    static_assert(int(eScreenLayerModelMtl::kPass2) == int(eTwoPassModelMtl::kPass2));
    return cGetEnum(eTwoPassModelMtl::eTextures {});
}

eScreenLayerModelMtl::eScreenLayerModelMtl(cBase* owner, const Family& family, int32_t type)
    : eModelMtl(owner)
    , m_type(type)
    , m_family(family)
{
}

// The family is not copied: the derived constructor sets it.
eScreenLayerModelMtl& eScreenLayerModelMtl::operator=(const eScreenLayerModelMtl& source)
{
    eModelMtl::operator=(source);
    m_type = source.m_type;
    m_blendMode = source.m_blendMode;
    m_texCoordGen = source.m_texCoordGen;
    m_diffuseColor2 = source.m_diffuseColor2;
    return *this;
}

cPropertyDesc eScreenLayerModelMtl::DiffuseColor2Record()
{
    constexpr uint8_t kColorSwitch = 1;
    return cPropertyDesc::Accessors<&eScreenLayerModelMtl::SetDiffuseColor2, &eScreenLayerModelMtl::GetDiffuseColor2>(
        cPropertyKind_Color, "Diffuse Color 2", "Diffuse color of the second pass")
        .ColorSwitch(kColorSwitch)
        .OnChanged<&eMaterial::CreateData>();
}

// There is no setter: the property hands out the generator object for editing but cannot replace
// it.
cPropertyDesc eScreenLayerModelMtl::TexCoordsRecord()
{
    return cPropertyDesc::Accessors<nullptr, &eScreenLayerModelMtl::GetTexCoordGenObject>(ePropertyKind_TexCoordGen,
        "Texcoords", "Method of generating texture coordiates")
        .OnChanged<&eMaterial::CreateData>();
}
