#include "eRuntime/render/material/eSilhouetteModelMtl.h"

#include "eRuntime/render/material/eDrawInfo.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <algorithm>

template class cReflected<eSilhouetteModelMtl, eModelMtl>;

const cEnum* cGetEnum(eSilhouetteModelMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture that is applied to the material", eSilhouetteModelMtl::kDiffuse},
    });
    return &s_table;
}

eSilhouetteModelMtl::eSilhouetteModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eSilhouetteModelMtl& eSilhouetteModelMtl::operator=(const eSilhouetteModelMtl& source)
{
    eModelMtl::operator=(source);
    SetDistances(source.m_fNearDistance, source.m_fNearOffset, source.m_fFarDistance, source.m_fFarOffset);
    CreateData();
    return *this;
}

void eSilhouetteModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eSilhouetteModelMtl&>(*source);
    }
}

void eSilhouetteModelMtl::SetDistances(float nearDistance, float nearOffset, float farDistance, float farOffset)
{
    m_fNearDistance = nearDistance;
    m_fNearOffset = nearOffset;
    m_fFarDistance = farDistance;
    m_fFarOffset = farOffset;
}

const cPropertyGroup* eSilhouetteModelMtl::Properties()
{
    constexpr const char* kOffsetText = "How much to offset the verts for the silhouette";
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::BlendModeRecord(),
        eModelMtl::DiffuseColorRecord("Diffuse Color"),
        eModelMtl::EmissiveColorRecord(),
        cPropertyDesc::Field<&eSilhouetteModelMtl::m_fNearOffset>(cPropertyKind_Float, "Near Offset", kOffsetText)
            .Range(0.0, 10.0, 3)
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Field<&eSilhouetteModelMtl::m_fNearDistance>(cPropertyKind_Float, "Near Distance", kOffsetText)
            .Range(0.0, 100.0, 3)
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Field<&eSilhouetteModelMtl::m_fFarOffset>(cPropertyKind_Float, "Far Offset", kOffsetText)
            .Range(0.0, 10.0, 3)
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Field<&eSilhouetteModelMtl::m_fFarDistance>(cPropertyKind_Float, "Far Distance", kOffsetText)
            .Range(0.0, 100.0, 3)
            .OnChanged<&eMaterial::CreateData>(),
        eModelMtl::TexturesRecord(cGetEnum(kDiffuse)),
    });
    return &s_general;
}

// Equal distances leave no range to blend over: every depth is treated as near.
float eSilhouetteModelMtl::GetSilhouetteOffset(const eDrawInfo& draw) const
{
    const float range = m_fFarDistance - m_fNearDistance;
    if (range == 0.0f) {
        return m_fNearOffset;
    }
    const float k = 1.0f / range;
    float t = m_fFarDistance * k - draw.depth * k;
    t = t <= 0.0f ? 0.0f : std::min(1.0f, t);
    return (m_fNearOffset - m_fFarOffset) * t + m_fFarOffset;
}

void eSilhouetteModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kDiffuse).Write(block);
        block.Write(m_fNearOffset);
        block.Write(m_fNearDistance);
        block.Write(m_fFarOffset);
        block.Write(m_fFarDistance);
        PlatformWrite(file);
    });
}

// A texture that is not loaded leaves the slot empty and the read goes on.
bool eSilhouetteModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        GetTextureSlot(kDiffuse).Read(block);
        block.Read(m_fNearOffset);
        block.Read(m_fNearDistance);
        block.Read(m_fFarOffset);
        block.Read(m_fFarDistance);
        return PlatformRead(file);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
