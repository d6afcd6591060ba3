/*
 * Describes, loads, copies and releases a model material that draws one diffuse texture, either as
 * it is, through a texture matrix or as a sphere map. The field table ties each member to its
 * editor row and its place in the stored block. Construction, loading, assignment and edits of the
 * type or generator all end in CreateData, so what it builds follows the members. The settings
 * chunk is written by s_platformWrite and read back by the ReadSettingsRow reader named in the
 * table.
 */
#include "eRuntime/render/material/eOnePassModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eOnePassModelMtl, eModelMtl>;

// The rows stand in the editor's order; the block holds the diffuse texture, the type, the
// generator and the platform chunk with the settings. The visit reaches the generator, then
// the settings.
const cFields& eOnePassModelMtl::Fields()
{
    using T = eOnePassModelMtl;
    // The 14 counts all rows below, group starts included; the two cGroupStart rows and the
    // opening General group make the 3. StoredAt separates file order from editor order: the
    // texture row stands near the end here but is stored at 0. Changing a StoredAt number changes
    // the file layout.
    static const cFieldTable<14, 3> s_fields("General", eGeomMtl::Properties(), {
        cProperty(FlagsRecord()),
        cProperty(CullFlagsRecord()),
        cProperty(BlendModeRecord()),
        cProperty(DiffuseColorRecord("Diffuse Color")),
        cProperty(EmissiveColorRecord()),
        cProperty(TexturesRecord(cGetEnum(eTextures {}))),
        cGroupStart("Texture coordinates"),
        cField<&T::m_type>(cPropertyDesc::Accessors<&T::SetMaterialType, &T::GetMaterialType>(cPropertyKind_Enum,
            "Type", "Selects the mode of applying texture coordinates")
                               .OnChanged<&eMaterial::CreateData>())
            .StoredAt(1),
        cField<&T::m_pTexCoordGen>(cPropertyDesc::Accessors<&T::SetTexCoordGen, &T::GetTexCoordGen>(
            cPropertyKind_SubObject, "Texcoords", "Method of generating texture coordinates")
                                       .Accepts(eTexCoordGen::Type())
                                       .ApplicableIf<&T::IsTextureMatrix>()
                                       .OnChanged<&eMaterial::CreateData>())
            .StoredAt(2),
        cGroupStart("Xbox Only Settings"),
        cProperty(XboxSettingsRecord()),
        cTextureRow<kDiffuse>().StoredAt(0),
        ePlatformBlock<T, &eModelMtl::ReadSettingsRow<T>>().StoredAt(3),
        cSettingsVisitRow(),
    });
    return s_fields;
}

// The type and generator must already be read, since both are used here. An identity generator
// only leads to a warning and does not fail the load.
bool eOnePassModelMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    if (IsTextureMatrix()) {
        WarnOfIdentity("OnePassModelMtl", m_pTexCoordGen.Get());
    }
    return true;
}

const cEnum* cGetEnum(eOnePassModelMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Normal", "Texture is applied normally", eOnePassModelMtl::kNormal},
        {"Texture Matrix", "Texture coordinates are modified by an animated texture matrix",
            eOnePassModelMtl::kTextureMatrix},
        {"Spheremap", "Texture is applied as a sphere map", eOnePassModelMtl::kSpheremap},
    });
    return &s_table;
}

const cEnum* cGetEnum(eOnePassModelMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture that is applied to the material", eOnePassModelMtl::kDiffuse},
    });
    return &s_table;
}

// Writes the settings rather than an empty chunk, to match the reader in the table's platform row.
ePlatformWriteTable<eOnePassModelMtl> eOnePassModelMtl::s_platformWrite(
    [](const eOnePassModelMtl* material, cFile& file) { material->WriteSettingsChunk(file); });

eOnePassModelMtl::eOnePassModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eOnePassModelMtl::~eOnePassModelMtl()
{
    // The references to the generator and the settings are let go first, while the platform data
    // still exists.
    m_pTexCoordGen = nullptr;
    FreeSettings();
    PlatformFree();
}

eOnePassModelMtl& eOnePassModelMtl::operator=(const eOnePassModelMtl& source)
{
    eModelMtl::operator=(source);
    m_type = source.m_type;
    m_pTexCoordGen = source.m_pTexCoordGen;
    // Comes last so that it sees the copied type and generator, not the old ones.
    CreateData();
    return *this;
}
