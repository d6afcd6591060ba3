/*
 * Describes, loads and copies a two-layer material that combines a reflection with a
 * texture-matrix layer, in either order. The type, blend choice, generator and second colour live
 * in eScreenLayerModelMtl; this class supplies their names, their accessors and their places in
 * the file. The base assignment does not call CreateData itself, so the constructor, OnRead and
 * assignment here do so once the members are set.
 */
#include "eRuntime/render/material/eReflectionModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eReflectionModelMtl, eScreenLayerModelMtl>;

// These entries have only a name and a value, with no help text between them as in the one-pass
// material's table.
const cEnum* cGetEnum(eReflectionModelMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Reflection / Texture Matrix", eReflectionModelMtl::kReflectionTextureMatrix},
        {"Texture Matrix / Reflection", eReflectionModelMtl::kTextureMatrixReflection},
    });
    return &s_table;
}

const cEnum* cGetEnum(eReflectionModelMtl::eReflectionBlendMode)
{
    static const cEnumTable s_table("Blend Mode", {
        {"Normal / Add", eReflectionModelMtl::kNormalAdd},
        {"Normal / Transparent", eReflectionModelMtl::kNormalTransparent},
        {"Normal / Subtract", eReflectionModelMtl::kNormalSubtract},
        {"Add / Add", eReflectionModelMtl::kAddAdd},
    });
    return &s_table;
}

// The base arguments are evaluated before any part of the object exists, so GetFamily() cannot
// depend on its state. A new material starts with the texture matrix first and the reflection
// second.
eReflectionModelMtl::eReflectionModelMtl(cBase* owner) : cReflected(owner, GetFamily(), kTextureMatrixReflection)
{
    CreateData();
}

eReflectionModelMtl& eReflectionModelMtl::operator=(const eReflectionModelMtl& source)
{
    eScreenLayerModelMtl::operator=(source);
    CreateData();
    return *this;
}

// The IsA test guards the cast; a null or foreign source leaves the material as it was.
void eReflectionModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eReflectionModelMtl&>(*source);
    }
}

// The rows stand in the editor's order; the block holds both texture slots, the generator
// in place, the type, the blend choice, the second colour and the empty platform chunk. The
// visit reaches the generator.
const cFields& eReflectionModelMtl::Fields()
{
    using T = eReflectionModelMtl;
    // The 13 counts all rows, and the 2 matches the General group plus the one cGroupStart. The
    // places in the file run from 0 to 6 without gaps: the blend choice is shown above the type
    // but stored after it, at 4 against 3. A new stored row needs a free number, and renumbering
    // the others would change how existing files are read. The general blend mode record is left
    // out, as the row for pass 1 takes its place.
    static const cFieldTable<13, 2> s_fields("General", eGeomMtl::Properties(), {
        cProperty(FlagsRecord()),
        cProperty(CullFlagsRecord()),
        cProperty(TexturesRecord(cGetEnum(kPass1))),
        cField<&T::m_blendMode>(cPropertyDesc::Accessors<&T::SetReflectionBlendMode, &T::GetReflectionBlendMode>(
            cPropertyKind_Enum, "Blend Mode Pass 1", "Selects the blendmode for the first pass.")
                                    .OnChanged<&eMaterial::CreateData>())
            .StoredAt(4),
        cProperty(DiffuseColorRecord("Diffuse Color 1")),
        cField<&T::m_diffuseColor2>(DiffuseColor2Record()).StoredAt(5),
        cProperty(EmissiveColorRecord()),
        cGroupStart("Texture coordinates"),
        cField<&T::m_type>(cPropertyDesc::Accessors<&T::SetMaterialType, &T::GetMaterialType>(cPropertyKind_Enum,
            "Type", "Selects the mode of applying texture coordinates")
                               .OnChanged<&eMaterial::CreateData>())
            .StoredAt(3),
        cField<&T::m_texCoordGen>(TexCoordsRecord()).ReadBy<&ReadGeneratorInPlace>().StoredAt(2),
        cTextureRow<kPass1>().StoredAt(0),
        cTextureRow<kPass2>().StoredAt(1),
        ePlatformBlock<T>().StoredAt(6),
    });
    return s_fields;
}

bool eReflectionModelMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}
