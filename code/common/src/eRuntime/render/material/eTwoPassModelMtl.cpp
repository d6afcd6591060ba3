/*
 * Describes a model material drawn in two passes, each with its own texture, diffuse colour and
 * optional texture coordinate generator. The material type decides which passes use their
 * generator, and the UsesTexCoordGen methods turn it into the answer that both the editor rows and
 * OnRead rely on. Construction, assignment, loading and edits to the rows marked OnChanged end in
 * CreateData, which has to run after the fields have their new values. The platform settings
 * travel as the last chunk of the block, written through s_platformWrite and read back by the
 * matching row in Fields.
 */
#include "eRuntime/render/material/eTwoPassModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eTwoPassModelMtl, eModelMtl>;

// Each entry names pass 1 before the slash and pass 2 after it.
const cEnum* cGetEnum(eTwoPassModelMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Normal / Texture Matrix", eTwoPassModelMtl::kNormalTextureMatrix},
        {"Texture Matrix / Normal", eTwoPassModelMtl::kTextureMatrixNormal},
        {"Texture Matrix / Texture Matrix", eTwoPassModelMtl::kTextureMatrixTextureMatrix},
        {"Normal / Spheremap", eTwoPassModelMtl::kNormalSpheremap},
    });
    return &s_table;
}

const cEnum* cGetEnum(eTwoPassModelMtl::eTwoPassBlendMode)
{
    static const cEnumTable s_table("Blend Mode", {
        {"Normal / Add", eTwoPassModelMtl::kNormalAdd},
        {"Normal / Transparent", eTwoPassModelMtl::kNormalTransparent},
        {"Normal / Subtract", eTwoPassModelMtl::kNormalSubtract},
        {"Normal / AlphaModulate", eTwoPassModelMtl::kNormalAlphaModulate},
        {"Add / Add", eTwoPassModelMtl::kAddAdd},
    });
    return &s_table;
}

const cEnum* cGetEnum(eTwoPassModelMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Pass 1", "Texture that is applied to the first pass of the material", eTwoPassModelMtl::kPass1},
        {"Pass 2", "Texture that is applied to the second pass of the material", eTwoPassModelMtl::kPass2},
    });
    return &s_table;
}

// The counterpart of the ReadSettingsRow entry in Fields: what WriteSettingsChunk writes, that row
// reads back, so the two must change together.
ePlatformWriteTable<eTwoPassModelMtl> eTwoPassModelMtl::s_platformWrite(
    [](const eTwoPassModelMtl* material, cFile& file) { material->WriteSettingsChunk(file); });

// Gives a new material its data from the default fields. A call made in a constructor does not
// reach an override in a derived class.
eTwoPassModelMtl::eTwoPassModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eTwoPassModelMtl::~eTwoPassModelMtl()
{
    FreeSettings();
    PlatformFree();
}

eTwoPassModelMtl& eTwoPassModelMtl::operator=(const eTwoPassModelMtl& source)
{
    eModelMtl::operator=(source);
    // The generators are assigned member to member, so each material goes on using its own.
    // CreateData comes last because it must see the copied type, blend mode and colours.
    m_type = source.m_type;
    m_blendMode = source.m_blendMode;
    m_texCoordGen1 = source.m_texCoordGen1;
    m_texCoordGen2 = source.m_texCoordGen2;
    m_diffuseColor2 = source.m_diffuseColor2;
    CreateData();
    return *this;
}

bool eTwoPassModelMtl::UsesTexCoordGen1() const
{
    // Pass 1 is the first half of the type's name, so kNormalTextureMatrix does not count here:
    // its matrix belongs to pass 2.
    return m_type == kTextureMatrixNormal || m_type == kTextureMatrixTextureMatrix;
}

bool eTwoPassModelMtl::UsesTexCoordGen2() const
{
    // kNormalSpheremap is left out, so neither pass of that type uses a generator.
    return m_type == kNormalTextureMatrix || m_type == kTextureMatrixTextureMatrix;
}

// The rows stand in the editor's order; the block holds both texture slots, both
// generators in place, the type, the blend choice, the second colour and the platform chunk
// with the settings. The visit reaches the generators, then the settings.
const cFields& eTwoPassModelMtl::Fields()
{
    using T = eTwoPassModelMtl;
    constexpr uint8_t kColorSwitch = 1;
    // Places in the block differ from the order of the rows. Both generators, at 2 and 3, come
    // before the type at 4, so reading them cannot depend on whether the type uses them. Their
    // accessors have no setter: the editor gets the generator itself and changes it in place. The
    // first template number is the count of rows, group headings included.
    static const cFieldTable<17, 3> s_fields("General", eGeomMtl::Properties(), {
        cProperty(FlagsRecord()),
        cProperty(CullFlagsRecord()),
        cProperty(TexturesRecord(cGetEnum(eTextures {}))),
        cField<&T::m_blendMode>(cPropertyDesc::Accessors<&T::SetTwoPassBlendMode, &T::GetTwoPassBlendMode>(
            cPropertyKind_Enum, "Blend Mode Pass 1", "Selects the blendmode for the first pass.")
                                    .OnChanged<&eMaterial::CreateData>())
            .StoredAt(5),
        cProperty(DiffuseColorRecord("Diffuse Color 1")),
        cField<&T::m_diffuseColor2>(cPropertyDesc::Accessors<&T::SetDiffuseColor2, &T::GetDiffuseColor2>(
            cPropertyKind_Color, "Diffuse Color 2", "Diffuse color of the second pass")
                                        .ColorSwitch(kColorSwitch)
                                        .OnChanged<&eMaterial::CreateData>())
            .StoredAt(6),
        cProperty(EmissiveColorRecord()),
        cGroupStart("Texture coordinates"),
        cField<&T::m_type>(cPropertyDesc::Accessors<&T::SetMaterialType, &T::GetMaterialType>(cPropertyKind_Enum,
            "Type", "Selects the mode of applying texture coordinates")
                               .OnChanged<&eMaterial::CreateData>())
            .StoredAt(4),
        cField<&T::m_texCoordGen1>(cPropertyDesc::Accessors<nullptr, &T::GetTexCoordGen1>(ePropertyKind_TexCoordGen,
            "Texcoords Pass 1", "Method of generating texture coordiates for pass 1")
                                       .ApplicableIf<&T::UsesTexCoordGen1>()
                                       .OnChanged<&eMaterial::CreateData>())
            .ReadBy<&ReadGeneratorInPlace>()
            .StoredAt(2),
        cField<&T::m_texCoordGen2>(cPropertyDesc::Accessors<nullptr, &T::GetTexCoordGen2>(ePropertyKind_TexCoordGen,
            "Texcoords Pass 2", "Method of generating texture coordiates for pass 2")
                                       .ApplicableIf<&T::UsesTexCoordGen2>()
                                       .OnChanged<&eMaterial::CreateData>())
            .ReadBy<&ReadGeneratorInPlace>()
            .StoredAt(3),
        cGroupStart("Xbox Only Settings"),
        cProperty(XboxSettingsRecord()),
        cTextureRow<kPass1>().StoredAt(0),
        cTextureRow<kPass2>().StoredAt(1),
        ePlatformBlock<T, &eModelMtl::ReadSettingsRow<T>>().StoredAt(7),
        cSettingsVisitRow(),
    });
    return s_fields;
}

bool eTwoPassModelMtl::OnRead(unsigned int /*version*/)
{
    // The fields have all been read by now, so the data is built from the stored type and colours.
    // Only generators that the type uses are passed on for the identity warning; an idle one may
    // well be at its defaults.
    CreateData();
    if (UsesTexCoordGen1()) {
        WarnOfIdentity("TwoPassModelMtl", &m_texCoordGen1);
    }
    if (UsesTexCoordGen2()) {
        WarnOfIdentity("TwoPassModelMtl", &m_texCoordGen2);
    }
    return true;
}
