/*
 * Adds a diffuse texture, a coordinate mode and a coordinate generator to the sprite material.
 * CreateData is the common end of the paths that change these values: construction, assignment, a
 * finished read and an edit through the property rows each call it once the new values are in
 * place. The destructor drops the generator and then frees the platform side.
 */
#include "eRuntime/render/eStandardSpriteMtl.h"

#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eStandardSpriteMtl, eSpriteMtl>;

// The rows stand in the editor's order; the block holds the diffuse texture, the type, the
// generator and the platform chunk. The visit reaches the generator.
const cFields& eStandardSpriteMtl::Fields()
{
    using T = eStandardSpriteMtl;
    // Each editable row names CreateData as its change handler; a new row that affects drawing
    // needs the same, or an edit would not reach it.
    static const cFieldTable<9, 2> s_fields("General", eSpriteMtl::Properties(), {
        cProperty(cPropertyDesc::Accessors<&eMaterial::SetBlendMode, &eMaterial::GetBlendMode>(cPropertyKind_Enum,
            "Blend Mode", "Selects the operation to use for final blending.")
                      .OnChanged<&eMaterial::CreateData>()),
        cProperty(cPropertyDesc::Accessors<&eSpriteMtl::SetDiffuseColor, &eSpriteMtl::GetDiffuseColor>(
            cPropertyKind_Color, "Diffuse Color", "Diffuse color of the material")
                      .ColorSwitch(1)
                      .OnChanged<&eMaterial::CreateData>()),
        cProperty(cPropertyDesc::Accessors<&eSpriteMtl::SetSpriteFlag, &eSpriteMtl::GetSpriteFlag>(cPropertyKind_Bool,
            "Flags", "")
                      .Enum(cGetEnum(eSpriteMtl::eSpriteMtlFlags {}))
                      .OnChanged<&eMaterial::CreateData>()),
        cProperty(cPropertyDesc::Accessors<&eMaterial::SetTexture, &eMaterial::GetTexture>(ePropertyKind_Texture,
            "Textures", "Textures used by this material.")
                      .Enum(cGetEnum(eTextures {}))
                      .Accepts(eTexture::Type())
                      .OnChanged<&eMaterial::CreateData>()),
        cGroupStart("Texture coordinates"),
        cField<&T::m_type>(cPropertyDesc::Accessors<&T::SetMaterialType, &T::GetMaterialType>(cPropertyKind_Enum,
            "Type", "Selects the mode of applying texture coordinates")
                               .OnChanged<&eMaterial::CreateData>())
            .StoredAt(1),
        cField<&T::m_pTexCoordGen>(cPropertyKind_SubObject, "Texcoords", "Method of generating texture coordinates")
            .Shown([](cPropertyDesc& record) {
                // The generator is offered only while IsTextureMatrix holds, that is, depending on
                // the type chosen in the row above.
                record.ApplicableIf<&T::IsTextureMatrix>().OnChanged<&eMaterial::CreateData>();
            })
            .StoredAt(2),
        cTextureRow<kDiffuse>().StoredAt(0),
        ePlatformBlock<T>().StoredAt(3),
    });
    return s_fields;
}

bool eStandardSpriteMtl::OnRead(unsigned int /*version*/)
{
    // The constructor's call saw only default values, so it has to be repeated now that the stored
    // ones are in.
    CreateData();
    return true;
}

const cEnum* cGetEnum(eStandardSpriteMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Normal", "Texture is applied normally", eStandardSpriteMtl::kNormal},
        {"Texture Matrix", "Texture coordinates are modified by an animated texture matrix",
            eStandardSpriteMtl::kTextureMatrix},
    });
    return &s_table;
}

const cEnum* cGetEnum(eStandardSpriteMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture that is applied to the material", eStandardSpriteMtl::kDiffuse},
    });
    return &s_table;
}

// The writer ignores its material, so the chunk it writes does not depend on which one is saved.
ePlatformWriteTable<eStandardSpriteMtl> eStandardSpriteMtl::s_platformWrite(
    [](const eStandardSpriteMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

// Gives a material that is neither read nor assigned its data as well, built from the defaults.
eStandardSpriteMtl::eStandardSpriteMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eStandardSpriteMtl::~eStandardSpriteMtl()
{
    // Cleared by hand because members are destroyed only after this body, which would be later
    // than PlatformFree.
    m_pTexCoordGen = nullptr;
    PlatformFree();
}

eStandardSpriteMtl& eStandardSpriteMtl::operator=(const eStandardSpriteMtl& source)
{
    eSpriteMtl::operator=(source);
    m_type = source.m_type;
    m_pTexCoordGen = source.m_pTexCoordGen;
    // Comes last, as it must see the base values, the type and the generator already copied.
    CreateData();
    return *this;
}
