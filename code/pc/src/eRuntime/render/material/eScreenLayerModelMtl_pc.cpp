/*
 * Sets up a family of two-colour model materials whose second texture matrix is projected from the
 * camera. CreateLayerData turns the blend choice into a frame blend and a set of programs, Apply
 * writes the two texture matrices, and ApplyDynamic adds the colours of each draw and uploads. The
 * constant blocks belong to the family, so what Apply writes waits there until ApplyDynamic sends
 * it.
 */
#include "eRuntime/render/material/eScreenLayerModelMtl.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mMatrix4.h"

namespace {

const ePixelShader* SelectPixelProgram(int32_t choice, const ePixelShader* add, const ePixelShader* transparent,
                                       const ePixelShader* subtract)
{
    switch (choice) {
    case eScreenLayerModelMtl::kNormalAdd:
    // Shares the program of kNormalAdd; the two differ only in the frame blend that
    // CreateLayerData sets.
    case eScreenLayerModelMtl::kAddAdd:
        return add;
    case eScreenLayerModelMtl::kNormalTransparent:
        return transparent;
    case eScreenLayerModelMtl::kNormalSubtract:
        return subtract;
    default:
        return nullptr;
    }
}

// All four columns are written: the programs divide by w, which the first two alone lack.
void WriteScreenProjection(const eCamera& camera, eShaderConstantBlock& block, uint32_t row)
{
    mMatrix4 texture;
    mMatrix4 projection;
    const mOCS& frame = camera.GetCameraToWorld();
    // The call fills both matrices, but only the texture matrix is used.
    eCamera::MakeTextureProjectionMatrix(&texture, &projection, frame, frame, camera.GetFrustum(),
        camera.GetFrustum().IsOrtho());
    // Each row of the block takes one matrix column: column 3 goes to row + 3 as texture[0][3] to
    // texture[3][3].
    for (int column = 0; column < 4; ++column) {
        block.SetRow(row + static_cast<uint32_t>(column), texture[0][column], texture[1][column], texture[2][column],
            texture[3][column]);
    }
}

} // namespace

void eScreenLayerModelMtl::CreateLayerData(bool settingsFirst)
{
    SetBlendMode(m_blendMode == kAddAdd ? kBlendAdd : kBlendNone);
    CreateMaterialData();
    // Programs found through the settings win, and the family's own are then not looked up.
    if (settingsFirst && SelectSettingsPrograms()) {
        return;
    }
    const eMaterialPrograms::VertexPair vertex = m_family.selectVertex(static_cast<uint32_t>(m_type));
    SetPrograms(vertex.colour, vertex.lit,
        SelectPixelProgram(m_blendMode, m_family.add, m_family.transparent, m_family.subtract));
}

void eScreenLayerModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
    if (camera != nullptr && eVideoPlatform::HasVertexShaders()) {
        WriteTexMatrix(*m_family.vertexBlock, m_family.texMatrix0Row, eTexMatrix::Generator, &m_texCoordGen);
        WriteScreenProjection(*camera, *m_family.vertexBlock, m_family.texMatrix1Row);
    }
}

void eScreenLayerModelMtl::ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale,
                                        unsigned int flags, eColor lightColor) const
{
    ApplyCommonDynamic(draw, localToWorld, positionScale, flags, lightColor);
    WriteColor(*m_family.vertexBlock, m_family.materialColorRow, GetDiffuseColor(), draw.opacity);
    // The second colour is written with opacity 1, so the draw's opacity goes only into the first.
    WriteColor(*m_family.pixelBlock, m_family.materialColor2Row, m_diffuseColor2, 1.0f);
    UploadConstants(*m_family.vertexBlock, m_family.pixelBlock);
}
