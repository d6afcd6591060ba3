/*
 * Describes, loads and copies a two-layer material that combines a refraction with a
 * texture-matrix layer, in either order. It shares its members and copy logic with the reflection
 * material through eScreenLayerModelMtl, and adds an index of refraction and the settings chunk.
 * Construction, loading and assignment end in CreateData, as do edits of the blend choice, the
 * index and the type.
 */
#include "eRuntime/render/material/eRefractionModelMtl.h"

#include "eRuntime/render/material/eReflectionModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eRefractionModelMtl, eScreenLayerModelMtl>;

const cEnum* cGetEnum(eRefractionModelMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Refraction / Texture Matrix", eRefractionModelMtl::kRefractionTextureMatrix},
        {"Texture Matrix / Refraction", eRefractionModelMtl::kTextureMatrixRefraction},
    });
    return &s_table;
}

// The same choices, with the same values, as the reflection material's.
const cEnum* cGetEnum(eRefractionModelMtl::eRefractionBlendMode)
{
    // The empty value only selects the overload. A mode added to the reflection material's table
    // shows up here too, so both enums must keep the same numbers.
    return cGetEnum(eReflectionModelMtl::eReflectionBlendMode {});
}

// A new material starts with the texture matrix first and the refraction second, the counterpart
// of the reflection material's default.
eRefractionModelMtl::eRefractionModelMtl(cBase* owner) : cReflected(owner, GetFamily(), kTextureMatrixRefraction)
{
    CreateData();
}

eRefractionModelMtl& eRefractionModelMtl::operator=(const eRefractionModelMtl& source)
{
    eScreenLayerModelMtl::operator=(source);
    // The base copies only what both two-layer materials share, so the index is copied here,
    // before CreateData uses the members. The value is taken as it is, without applying the
    // editor's range.
    m_fIndexOfRefraction = source.m_fIndexOfRefraction;
    CreateData();
    return *this;
}

// A null source or one of another type is ignored, which keeps the cast below valid.
void eRefractionModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eRefractionModelMtl&>(*source);
    }
}

// The rows stand in the editor's order; the block holds both texture slots, the generator
// in place, the type, the blend choice, the index of refraction, the second colour and the
// platform chunk with the settings. The visit reaches the generator, then the settings.
const cFields& eRefractionModelMtl::Fields()
{
    using T = eRefractionModelMtl;
    // The 17 counts all rows, and the 3 matches the General group plus two cGroupStart rows. The
    // file order is close to the reflection material's, but not the same: the index of refraction
    // takes place 5, which moves the second colour from 5 to 6 and the platform chunk from 6 to 7.
    // The two layouts therefore cannot be swapped. The index is offered in the range 0 to 16, and
    // the platform row names a reader because the chunk carries settings.
    static const cFieldTable<17, 3> s_fields("General", eGeomMtl::Properties(), {
        cProperty(FlagsRecord()),
        cProperty(CullFlagsRecord()),
        cProperty(TexturesRecord(cGetEnum(kPass1))),
        cField<&T::m_blendMode>(cPropertyDesc::Accessors<&T::SetRefractionBlendMode, &T::GetRefractionBlendMode>(
            cPropertyKind_Enum, "Blend Mode Pass 1", "Selects the blendmode for the first pass.")
                                    .OnChanged<&eMaterial::CreateData>())
            .StoredAt(4),
        cProperty(DiffuseColorRecord("Diffuse Color 1")),
        cField<&T::m_diffuseColor2>(DiffuseColor2Record()).StoredAt(6),
        cProperty(EmissiveColorRecord()),
        cField<&T::m_fIndexOfRefraction>(cPropertyDesc::Field<&T::m_fIndexOfRefraction>(cPropertyKind_Float,
            "Index of Refraction", "Index of Refraction")
                                             .Range(0.0, 16.0, 2)
                                             .OnChanged<&eMaterial::CreateData>())
            .StoredAt(5),
        cGroupStart("Texture coordinates"),
        cField<&T::m_type>(cPropertyDesc::Accessors<&T::SetMaterialType, &T::GetMaterialType>(cPropertyKind_Enum,
            "Type", "Selects the mode of applying texture coordinates")
                               .OnChanged<&eMaterial::CreateData>())
            .StoredAt(3),
        cField<&T::m_texCoordGen>(TexCoordsRecord()).ReadBy<&ReadGeneratorInPlace>().StoredAt(2),
        cGroupStart("Xbox Only Settings"),
        cProperty(XboxSettingsRecord()),
        cTextureRow<kPass1>().StoredAt(0),
        cTextureRow<kPass2>().StoredAt(1),
        ePlatformBlock<T, &eModelMtl::ReadSettingsRow<T>>().StoredAt(7),
        cSettingsVisitRow(),
    });
    return s_fields;
}

bool eRefractionModelMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}
