#include "eRuntime/render/material/eReflectionModelMtl.h"

#include "eRuntime/render/material/eTwoPassModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eReflectionModelMtl, eModelMtl>;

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

// The slots of every two-layer material.
const cEnum* cGetEnum(eReflectionModelMtl::eTextures)
{
    static_assert(int(eReflectionModelMtl::kPass2) == int(eTwoPassModelMtl::kPass2));
    return cGetEnum(eTwoPassModelMtl::eTextures {});
}

eReflectionModelMtl::eReflectionModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eReflectionModelMtl& eReflectionModelMtl::operator=(const eReflectionModelMtl& source)
{
    eModelMtl::operator=(source);
    m_type = source.m_type;
    m_blendMode = source.m_blendMode;
    m_texCoordGen = source.m_texCoordGen;
    m_diffuseColor2 = source.m_diffuseColor2;
    CreateData();
    return *this;
}

void eReflectionModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eReflectionModelMtl&>(*source);
    }
}

const cPropertyGroup* eReflectionModelMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::TexturesRecord(cGetEnum(kPass1)),
        cPropertyDesc::Accessors<&eReflectionModelMtl::SetReflectionBlendMode,
            &eReflectionModelMtl::GetReflectionBlendMode>(cPropertyKind_Enum, "Blend Mode Pass 1",
            "Selects the blendmode for the first pass.")
            .OnChanged<&eMaterial::CreateData>(),
        eModelMtl::DiffuseColorRecord("Diffuse Color 1"),
        cPropertyDesc::Field<&eReflectionModelMtl::m_diffuseColor2>(cPropertyKind_Color, "Diffuse Color 2",
            "Diffuse color of the second pass")
            .ColorSwitch(1)
            .OnChanged<&eMaterial::CreateData>(),
        eModelMtl::EmissiveColorRecord(),
    });
    static const cPropertyTable s_texcoords("Texture coordinates", &s_general, {
        cPropertyDesc::Accessors<&eReflectionModelMtl::SetMaterialType, &eReflectionModelMtl::GetMaterialType>(
            cPropertyKind_Enum, "Type", "Selects the mode of applying texture coordinates")
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Accessors<nullptr, &eReflectionModelMtl::GetTexCoordGenObject>(ePropertyKind_TexCoordGen,
            "Texcoords",
            "Method of generating texture coordiates")
            .OnChanged<&eMaterial::CreateData>(),
    });
    return &s_texcoords;
}

void eReflectionModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kPass1).Write(block);
        GetTexture(kPass2).Write(block);
        m_texCoordGen.Write(file);
        block.Write(m_type);
        block.Write(m_blendMode);
        block.Write(static_cast<uint32_t>(m_diffuseColor2));
        PlatformWrite(file);
    });
}

// Textures that are not loaded leave their slots empty, and a generator that does not read
// keeps its settings: the read goes on either way.
bool eReflectionModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        GetTextureSlot(kPass1).Read(block);
        GetTextureSlot(kPass2).Read(block);
        m_texCoordGen.Read(file, pool);
        uint32_t color2 = 0;
        block.Read(m_type);
        block.Read(m_blendMode);
        block.Read(color2);
        m_diffuseColor2 = eColor(color2);
        return eSkipPlatformChunk(file);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}

void eReflectionModelMtl::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                          unsigned int flags)
{
    eModelMtl::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(&m_texCoordGen, mask, this, visit, context, flags);
}
