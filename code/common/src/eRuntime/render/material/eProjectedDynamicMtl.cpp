#include "eRuntime/render/material/eProjectedDynamicMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/render/material/eModelMtl.h"

template class cReflected<eProjectedDynamicMtl, eGeomMtl>;

namespace {

constexpr uint8_t kColorSwitch = 1; // the material classes' colours

} // namespace

const cEnum* cGetEnum(eProjectedDynamicMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture that is applied to the material", eProjectedDynamicMtl::kDiffuse},
    });
    return &s_table;
}

eProjectedDynamicMtl::eProjectedDynamicMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eProjectedDynamicMtl& eProjectedDynamicMtl::operator=(const eProjectedDynamicMtl& source)
{
    eGeomMtl::operator=(source);
    m_color = source.m_color;
    CreateData();
    return *this;
}

void eProjectedDynamicMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eProjectedDynamicMtl&>(*source);
    }
}

// The flag, blend and texture records are the model materials' own, on the same base fields.
const cPropertyGroup* eProjectedDynamicMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::BlendModeRecord(),
        cPropertyDesc::Accessors<&eProjectedDynamicMtl::SetColor, &eProjectedDynamicMtl::GetColor>(
            cPropertyKind_Color, "Color", "Diffuse color of the material")
            .ColorSwitch(kColorSwitch)
            .OnChanged<&eMaterial::CreateData>(),
        eModelMtl::TexturesRecord(cGetEnum(kDiffuse)),
    });
    return &s_general;
}

void eProjectedDynamicMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kDiffuse).Write(block);
        m_color.Write(block);
        PlatformWrite(file);
    });
}

// A texture that is not loaded leaves its slot empty and the read goes on.
bool eProjectedDynamicMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        GetTextureSlot(kDiffuse).Read(block);
        if (block.GetVersion() >= 2) {
            m_color.Read(block);
        }
        return eSkipPlatformChunk(file);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
