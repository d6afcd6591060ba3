/*
 * Common ground for model materials: colours, Xbox settings, shader selection and the editor
 * records that derived kinds put in their own tables. The settings travel in a versioned platform
 * chunk, written by WriteSettingsChunk and read by ReadSettingsChunk. SelectSettingsPrograms then
 * lets them choose the shaders. Small helpers find a model material in an array, pick a camera's
 * variant, and read or check texture coordinate generators.
 */
#include "eRuntime/render/material/eModelMtl.h"

#include "eRuntime/render/material/eTexCoordGen.h"
#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"

template class cReflected<eModelMtl, eGeomMtl>;

// The colours; the settings are stored in the platform chunk of the kinds that carry them.
const cFields& eModelMtl::Fields()
{
    static const cFieldTable<2> s_fields("General", eGeomMtl::Properties(), {
        cField<&eModelMtl::m_diffuseColor>(),
        cField<&eModelMtl::m_emissiveColor>(),
    });
    return s_fields;
}

namespace {
constexpr unsigned int kSettingsChunkVersion = 2; // the oldest read and the one written
constexpr uint8_t kColorSwitch = 1;
constexpr uint8_t kSettingsReferenceFlags = 1;
} // namespace

// Uses the override list as a list of variants by index and never returns null. With two variants,
// an index of -1 or 2, or an empty entry, gives this material itself.
const eModelMtl* eModelMtl::GetCameraVariant(int variant) const
{
    const cGeomMtlArray& variants = GetOverrides();
    if (variant >= 0 && variant < variants.GetSize()) {
        if (const eModelMtl* const replacement = cHandleT<eModelMtl>(variants[variant]).Get()) {
            return replacement;
        }
    }
    return this;
}

// Skips handles that give no eModelMtl and returns the first that does, or null if there is none.
// A null array or a count of zero is allowed and also gives null.
const eModelMtl* eModelMtl::FindFirst(int count, const cHandleT<eMaterial>* materials)
{
    for (int i = 0; i < count && materials != nullptr; ++i) {
        if (const eModelMtl* const material = cHandleT<eModelMtl>(materials[i]).Get()) {
            return material;
        }
    }
    return nullptr;
}

// Does not call CreateData; a derived kind such as eDynamicLightModelMtl does so after this
// returns.
eModelMtl& eModelMtl::operator=(const eModelMtl& source)
{
    eGeomMtl::operator=(source);
    m_diffuseColor = source.m_diffuseColor;
    m_emissiveColor = source.m_emissiveColor;
    m_pVertexShaderNoColor = source.m_pVertexShaderNoColor;
    m_pXboxSettings = source.m_pXboxSettings;
    return *this;
}

// One record covers all the flags: the enum supplies the entries, and the accessors read or set
// one flag at a time as a bool.
cPropertyDesc eModelMtl::FlagsRecord()
{
    return cPropertyDesc::Accessors<&eGeomMtl::SetGeometryFlag, &eGeomMtl::GetGeometryFlag>(cPropertyKind_Bool,
        "Flags", nullptr)
        .Enum(cGetEnum(eGeomMtl::eGeomMtlFlags {}))
        .OnChanged<&eMaterial::CreateData>();
}

cPropertyDesc eModelMtl::CullFlagsRecord()
{
    return cPropertyDesc::Accessors<&eGeomMtl::SetGeometryCullFlag, &eGeomMtl::GetGeometryCullFlag>(
        cPropertyKind_Bool, "Cull Flags", nullptr)
        .Enum(cGetEnum(eGeomMtl::eGeomCullFlags {}))
        .OnChanged<&eMaterial::CreateData>();
}

cPropertyDesc eModelMtl::BlendModeRecord()
{
    return cPropertyDesc::Accessors<&eMaterial::SetBlendMode, &eMaterial::GetBlendMode>(cPropertyKind_Enum,
        "Blend Mode", "Selects the operation to use for final blending.")
        .OnChanged<&eMaterial::CreateData>();
}

// The caller chooses the label, so a kind can show the same colour under another name.
cPropertyDesc eModelMtl::DiffuseColorRecord(const char* name)
{
    return cPropertyDesc::Accessors<&eModelMtl::SetDiffuseColor, &eModelMtl::GetDiffuseColor>(cPropertyKind_Color,
        name, "Diffuse color of the material")
        .ColorSwitch(kColorSwitch)
        .OnChanged<&eMaterial::CreateData>();
}

cPropertyDesc eModelMtl::EmissiveColorRecord()
{
    return cPropertyDesc::Accessors<&eModelMtl::SetEmissiveColor, &eModelMtl::GetEmissiveColor>(cPropertyKind_Color,
        "Emissive Color", "Emissive color of the material")
        .ColorSwitch(kColorSwitch)
        .OnChanged<&eMaterial::CreateData>();
}

// The slots enum names the texture slots, so each kind can label the stages it uses. Only eTexture
// objects are accepted.
cPropertyDesc eModelMtl::TexturesRecord(const cEnum* slots)
{
    return cPropertyDesc::Accessors<&eMaterial::SetTexture, &eMaterial::GetTexture>(ePropertyKind_Texture,
        "Textures", "Textures used by this material.")
        .Accepts(eTexture::Type())
        .Enum(slots)
        .OnChanged<&eMaterial::CreateData>();
}

cPropertyDesc eModelMtl::XboxSettingsRecord()
{
    return cPropertyDesc::Accessors<&eModelMtl::SetXboxSettings, &eModelMtl::GetXboxSettings>(
        cPropertyKind_SubObject, "Xbox Settings", "Xbox Settings")
        .Accepts(eMaterialXboxSettings::Type(), kSettingsReferenceFlags)
        .OnChanged<&eMaterial::CreateData>();
}

// The block opens with the version that ReadSettingsChunk asks for, so the two must change
// together.
void eModelMtl::WriteSettingsChunk(cFile& file) const
{
    cWriteBlock block(file, kSettingsChunkVersion);
    m_pXboxSettings.Write(block);
}

// The settings are made outside the loading block allocation: they are edited and replaced
// after the load, so they must be freeable one by one.
bool eModelMtl::ReadSettingsChunk(cFile& file, cMemPool* pool)
{
    // Without a pool from the caller, the one this object was allocated from is suspended.
    cMemPool* const suspended = pool != nullptr ? pool : cMemPool::GetPoolFromPtr(this);
    return cReadPlatformBlock(file, suspended, kSettingsChunkVersion, [&](cReadBlock& block) {
        if (!m_pXboxSettings.Read(block)) {
            return false;
        }
        if (const eMaterialXboxSettings* const settings = m_pXboxSettings.Get()) {
            // The result is dropped on purpose: settings that report themselves invalid are still
            // kept, and the read succeeds.
            static_cast<void>(settings->IsValid());
        }
        return true;
    });
}

// Returns true only when the settings supply all three programs: the vertex shader, its variant
// without colour, and the pixel shader. Otherwise all three are left null, so a caller that gets
// false can choose its own without finding a partial set.
bool eModelMtl::SelectSettingsPrograms()
{
    // Clears earlier choices first; a leftover program would otherwise pass the test below.
    SetPrograms(nullptr, nullptr, nullptr);
    const eMaterialXboxSettings* const settings = m_pXboxSettings.Get();
    if (settings == nullptr) {
        return false;
    }
    // The settings put their programs into this material, which is why the members are tested
    // afterwards.
    settings->CreateData(this);
    if (m_pVertexShader != nullptr && m_pVertexShaderNoColor != nullptr && m_pPixelShader != nullptr) {
        return true;
    }
    SetPrograms(nullptr, nullptr, nullptr);
    return false;
}

bool eModelMtl::ReadGeneratorInPlace(eTexCoordGen& generator, cReadBlock& block)
{
    // Reads with the pool that the generator itself came from. The result is ignored and true is
    // returned, so a generator that fails to read does not fail the whole material.
    static_cast<void>(generator.Read(block.GetFile(), cMemPool::GetPoolFromPtr(&generator)));
    return true;
}

// Only logs, naming the kind and the material; the generator stays in use. A null generator costs
// nothing and is passed over.
void eModelMtl::WarnOfIdentity(const char* kind, const eTexCoordGen* generator) const
{
    if (generator != nullptr && generator->IsIdentity()) {
        cLogWarn_("Performance warning: %s [%s] uses texcoord gen that is identity!", kind, GetName());
    }
}
