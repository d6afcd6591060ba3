#include "eRuntime/render/material/eHeightmapMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"

#include <cstring>

namespace {

// Where one constant goes in one family's block.
struct eConstantSlot {
    eShaderConstantBlock* block;
    uint32_t row;
};

constexpr eConstantSlot kLocalToProjection[] = {
    {&g_HeightmapVertexConstants, kHeightmapVertexLayout.Row("localToProjection")},
    {&g_DynamicLightHeightmapVertexConstants, kDynamicLightHeightmapVertexLayout.Row("localToProjection")},
    {&g_ProjectedHeightmapVertexConstants, kProjectedHeightmapVertexLayout.Row("localToProjection")},
};
// The dynamic-light programs turn the normals by localToCameraNoS; the heightmap frame
// carries no scale, so it is localToCamera again (without it the light would read a zero
// normal and add nothing).
constexpr eConstantSlot kLocalToCamera[] = {
    {&g_DynamicLightHeightmapVertexConstants, kDynamicLightHeightmapVertexLayout.Row("localToCamera")},
    {&g_DynamicLightHeightmapVertexConstants, kDynamicLightHeightmapVertexLayout.Row("localToCameraNoS")},
    {&g_ProjectedHeightmapVertexConstants, kProjectedHeightmapVertexLayout.Row("localToCamera")},
};
constexpr eConstantSlot kOffsetSpacingScale[] = {
    {&g_HeightmapVertexConstants, kHeightmapVertexLayout.Row("offsetSpacingScale")},
    {&g_DynamicLightHeightmapVertexConstants, kDynamicLightHeightmapVertexLayout.Row("offsetSpacingScale")},
    {&g_ProjectedHeightmapVertexConstants, kProjectedHeightmapVertexLayout.Row("offsetSpacingScale")},
};

template <size_t N>
void WriteMatrix(const eConstantSlot (&slots)[N], const mMatrix4& rows)
{
    for (const eConstantSlot& slot : slots) {
        std::memcpy(slot.block->GetRow(slot.row), &rows[0], 4 * eShaderConstantBlock::kRowBytes);
    }
}

} // namespace

// The programs take row i of a constant matrix as column i of the product, so every
// product is stored transposed. The tile is placed by offsetSpacingScale, not the frame.
void eHeightmapMtl::ApplyCommonDynamic(const eCamera& camera, const mOCS& frame, float scale, float /*opacity*/,
                                       const mVec3& tileOffset, float tileSize, int /*level*/,
                                       unsigned int flags) const
{
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    if ((flags & kDynamic_Transforms) != 0) {
        const mMatrix4 localToWorld(frame);
        mMatrix4 product;
        product.XformTranspose(localToWorld, camera.GetWorldToProjection());
        WriteMatrix(kLocalToProjection, product);
        product.XformTranspose(localToWorld, camera.GetWorldToCamera());
        WriteMatrix(kLocalToCamera, product);
    }
    for (const eConstantSlot& slot : kOffsetSpacingScale) {
        slot.block->SetRow(slot.row, tileOffset.x, tileOffset.y, tileSize, scale);
    }
    const mVec3& ambient = camera.GetAmbient();
    g_HeightmapVertexConstants.SetRow(kHeightmapVertexLayout.Row("materialAmbient"), ambient.x, ambient.y, ambient.z,
        0.0f);
}

void eHeightmapMtl::WriteGrid(eShaderConstantBlock& block, uint32_t row)
{
    const cGrid& grid = GetGrid();
    for (uint32_t k = 0; k < grid.size(); ++k) {
        block.SetRow(row + k, grid[k].x, grid[k].y, grid[k].z, grid[k].w);
    }
}
