/*
 * Stateless steps for materials that lay a screen-projected layer over another. The blend mode and
 * the pixel program are both derived from one choice number, so a caller has to pass the same
 * number to both, while the projection depends on the camera alone.
 */
#include "eRuntime/render/material/eScreenLayerSteps.h"

#include "eRuntime/render/device/eShaderConstantBlock.h"
#include "eRuntime/world/eCamera.h"

#include "mAlgebra/mMatrix4.h"

namespace {
constexpr int32_t kNormalAdd = 0;
constexpr int32_t kNormalTransparent = 1;
constexpr int32_t kNormalSubtract = 2;
constexpr int32_t kAddAdd = 3;
} // namespace

// Only choice 3 adds to the frame; any other number, even an unknown one, gives kBlendNone.
eMaterial::eBlendMode eScreenLayerSteps::GetBlendMode(int32_t choice)
{
    return choice == kAddAdd ? eMaterial::kBlendAdd : eMaterial::kBlendNone;
}

// Choices 0 and 3 share the add program. A number outside 0 to 3 gives null, which the caller must
// expect.
const ePixelShader* eScreenLayerSteps::GetPixelProgram(int32_t choice, const PixelPrograms& programs)
{
    switch (choice) {
    case kNormalAdd:
    case kAddAdd:
        return programs.add;
    case kNormalTransparent:
        return programs.transparent;
    case kNormalSubtract:
        return programs.subtract;
    default:
        return nullptr;
    }
}

// All four columns are written: the programs divide by w, which the first two alone lack.
void eScreenLayerSteps::WriteScreenProjection(const eCamera& camera, eShaderConstantBlock& block, uint32_t row)
{
    mMatrix4 texture;
    mMatrix4 projection;
    const mOCS& frame = camera.GetCameraToWorld();
    eCamera::MakeTextureProjectionMatrix(&texture, &projection, frame, frame, camera.GetFrustum(),
        camera.GetFrustum().IsOrtho());
    // Writes the matrix transposed: column 1 lands in row + 1.
    for (int column = 0; column < 4; ++column) {
        block.SetRow(row + static_cast<uint32_t>(column), texture[0][column], texture[1][column], texture[2][column],
            texture[3][column]);
    }
}
