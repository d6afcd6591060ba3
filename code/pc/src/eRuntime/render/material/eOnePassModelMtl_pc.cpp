/*
 * Sets up and draws the one-pass model material. CreateData picks the programs, Apply writes the
 * texture matrix for the material type, and ApplyDynamic adds the per-draw constants and uploads
 * the block. Since only ApplyDynamic uploads, Apply has to come before it for the matrix to reach
 * the programs.
 */
#include "eRuntime/render/material/eOnePassModelMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"

namespace {
constexpr uint32_t kOnePassTexMatrixRow = kOnePassVertexLayout.Row("texMatrix0");
constexpr uint32_t kOnePassModelMtlColorRow = kOnePassVertexLayout.Row("materialColor");
} // namespace

void eOnePassModelMtl::CreateData()
{
    CreateMaterialData();
    eTexCoordGen::Follow(m_pTexCoordGen, IsTextureMatrix(), this);
    // When this returns true the programs are already chosen, and going on would replace them with
    // the defaults below.
    if (SelectSettingsPrograms()) {
        return;
    }
    if (GetMaterialType() == kSpheremap) {
        SetPrograms(&g_OnePassSphereColorVS, &g_OnePassSphereLitVS, &g_OnePassPS);
    } else {
        SetPrograms(&g_OnePassColorVS, &g_OnePassLitVS, &g_OnePassPS);
    }
}

void eOnePassModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    switch (GetMaterialType()) {
    case kTextureMatrix:
        WriteTexMatrix(g_OnePassVertexConstants, kOnePassTexMatrixRow, eTexMatrix::Generator, m_pTexCoordGen.Get());
        break;
    case kSpheremap:
        WriteTexMatrix(g_OnePassVertexConstants, kOnePassTexMatrixRow, eTexMatrix::SphereMap);
        break;
    default:
        // The block is shared by all one-pass materials, so the identity must be written too, or
        // the matrix of the previous material would stay in force.
        WriteTexMatrix(g_OnePassVertexConstants, kOnePassTexMatrixRow, eTexMatrix::Identity);
        break;
    }
}

void eOnePassModelMtl::ApplyDynamic(const eDrawInfo& record, const mOCS& frame, float positionScale,
                                    unsigned int flags, eColor lightColor) const
{
    ApplyCommonDynamic(record, frame, positionScale, flags, lightColor);
    WriteColor(g_OnePassVertexConstants, kOnePassModelMtlColorRow, GetDiffuseColor(), record.opacity);
    UploadConstants(g_OnePassVertexConstants, &g_OnePassPixelConstants);
}
