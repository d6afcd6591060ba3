/*
 * Describes, loads and copies the silhouette material and works out how far vertices are pushed
 * out at a given depth. Two pairs of distance and offset define the curve: the offset is constant
 * before the near and beyond the far distance, and linear in between. The pairs are stored fields,
 * copied through SetDistances and read by GetSilhouetteOffset. Construction, loading, assignment
 * and edits of these values all run CreateData.
 */
#include "eRuntime/render/material/eSilhouetteModelMtl.h"

#include "eRuntime/render/material/eDrawInfo.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <algorithm>

template class cReflected<eSilhouetteModelMtl, eModelMtl>;

// The rows stand in the editor's order; the block holds the diffuse texture first and the
// platform chunk last.
const cFields& eSilhouetteModelMtl::Fields()
{
    using T = eSilhouetteModelMtl;
    constexpr const char* kOffsetText = "How much to offset the verts for the silhouette";
    // Offsets are offered from 0 to 10 and distances from 0 to 100. In the file each offset comes
    // before its distance, at 1 and 2 for near and 3 and 4 for far.
    static const cFieldTable<12> s_fields("General", eGeomMtl::Properties(), {
        cProperty(eModelMtl::FlagsRecord()),
        cProperty(eModelMtl::CullFlagsRecord()),
        cProperty(eModelMtl::BlendModeRecord()),
        cProperty(eModelMtl::DiffuseColorRecord("Diffuse Color")),
        cProperty(eModelMtl::EmissiveColorRecord()),
        cField<&T::m_fNearOffset>(cPropertyKind_Float, "Near Offset", kOffsetText)
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10.0, 3).OnChanged<&eMaterial::CreateData>(); })
            .StoredAt(1),
        cField<&T::m_fNearDistance>(cPropertyKind_Float, "Near Distance", kOffsetText)
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0, 3).OnChanged<&eMaterial::CreateData>(); })
            .StoredAt(2),
        cField<&T::m_fFarOffset>(cPropertyKind_Float, "Far Offset", kOffsetText)
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10.0, 3).OnChanged<&eMaterial::CreateData>(); })
            .StoredAt(3),
        cField<&T::m_fFarDistance>(cPropertyKind_Float, "Far Distance", kOffsetText)
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0, 3).OnChanged<&eMaterial::CreateData>(); })
            .StoredAt(4),
        cProperty(eModelMtl::TexturesRecord(cGetEnum(kDiffuse))),
        cTextureRow<kDiffuse>().StoredAt(0),
        ePlatformBlock<T, &T::PlatformRead>().StoredAt(5),
    });
    return s_fields;
}

bool eSilhouetteModelMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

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

// Takes each distance before its offset, the reverse of the stored order; the four floats are easy
// to swap unnoticed. Values are not checked against the editor's ranges, and CreateData is left to
// the caller, as the assignment does.
void eSilhouetteModelMtl::SetDistances(float nearDistance, float nearOffset, float farDistance, float farOffset)
{
    m_fNearDistance = nearDistance;
    m_fNearOffset = nearOffset;
    m_fFarDistance = farDistance;
    m_fFarOffset = farOffset;
}

// Equal distances leave no range to blend over: every depth is treated as near.
float eSilhouetteModelMtl::GetSilhouetteOffset(const eDrawInfo& draw) const
{
    const float range = m_fFarDistance - m_fNearDistance;
    if (range == 0.0f) {
        return m_fNearOffset;
    }
    const float k = 1.0f / range;
    // t is 1 at the near distance and 0 at the far one. With distances 10 and 50 and a depth of
    // 20, k is 0.025 and t is 1.25 - 0.5 = 0.75. If near is greater than far, range and k are
    // negative, and t still runs from 1 at near to 0 at far.
    float t = m_fFarDistance * k - draw.depth * k;
    // Keeps depths outside the two distances from extrapolating the offset.
    t = t <= 0.0f ? 0.0f : std::min(1.0f, t);
    // With offsets 0.2 near and 1.0 far, t = 0.75 gives -0.8 * 0.75 + 1.0 = 0.4.
    return (m_fNearOffset - m_fFarOffset) * t + m_fFarOffset;
}
