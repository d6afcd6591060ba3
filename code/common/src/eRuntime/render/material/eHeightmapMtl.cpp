/*
 * Gives heightmap materials a diffuse colour and a shared vertex grid. The colour's editor row is
 * built by DiffuseColorRecord, for derived kinds to place in their own tables.
 */
#include "eRuntime/render/material/eHeightmapMtl.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eHeightmapMtl, eGeomMtl>;

const cFields& eHeightmapMtl::Fields()
{
    static const cFieldTable<1> s_fields("General", eGeomMtl::Properties(), {
        cField<&eHeightmapMtl::m_diffuseColor>(),
    });
    return s_fields;
}

namespace {
constexpr uint8_t kColorSwitch = 1;
constexpr float kTexelInset = 1.0f / 256.0f; // half a texel of a 128-texel image
// The span is what remains after an inset at both ends: 1 - 2/256 = 254/256.
constexpr float kTexelSpan = 254.0f / 256.0f;
} // namespace

// Built once, on first use, and shared by all heightmap materials. Vertices lie row by row, with x
// and y from 0 to 1 and the texture coordinate in z and w. The inset keeps samples off the image's
// outer edge: x = 0 gives 1/256 and x = 1 gives 255/256. The vertical coordinate is flipped, so y
// = 0 gives 255/256.
const eHeightmapMtl::cGrid& eHeightmapMtl::GetGrid()
{
    static const cGrid s_grid = [] {
        cGrid grid {};
        // A side of kGridSide vertices has one step fewer, so the last vertex lands on 1.
        constexpr float kStep = 1.0f / (kGridSide - 1);
        for (int j = 0; j < kGridSide; ++j) {
            for (int i = 0; i < kGridSide; ++i) {
                const float x = i * kStep;
                const float y = j * kStep;
                grid[j * kGridSide + i] = mVec4(x, y, kTexelInset + kTexelSpan * x, kTexelInset + kTexelSpan * (1.0f - y));
            }
        }
        return grid;
    }();
    return s_grid;
}

eHeightmapMtl& eHeightmapMtl::operator=(const eHeightmapMtl& source)
{
    eGeomMtl::operator=(source);
    m_diffuseColor = source.m_diffuseColor;
    return *this;
}

cPropertyDesc eHeightmapMtl::DiffuseColorRecord()
{
    return cPropertyDesc::Accessors<&eHeightmapMtl::SetDiffuseColor, &eHeightmapMtl::GetDiffuseColor>(
        cPropertyKind_Color, "Diffuse Color", "Diffuse color of the material")
        .ColorSwitch(kColorSwitch)
        .OnChanged<&eMaterial::CreateData>();
}
