/*
 * Sets up model materials that combine two texture layers in one draw. CreateData derives the
 * frame blend and the programs from the material type and the two-pass blend mode, Apply writes
 * one texture matrix per layer, and ApplyDynamic writes the two colours and uploads. The constant
 * blocks are shared by all materials of this kind, so Apply and ApplyDynamic must run for one
 * material before the next begins.
 */
#include "eRuntime/render/material/eTwoPassModelMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"

#include "cFoundation/system/cLog.h"

namespace {
constexpr uint32_t kTexMatrix0Row = kTwoPassVertexLayout.Row("texMatrix0");
constexpr uint32_t kTexMatrix1Row = kTwoPassVertexLayout.Row("texMatrix1");
constexpr uint32_t kTwoPassModelMtlColorRow = kTwoPassVertexLayout.Row("materialColor");
constexpr uint32_t kMaterialColor2Row = kTwoPassPixelLayout.Row("materialColor2");

const ePixelShader* SelectPixelProgram(eTwoPassModelMtl::eTwoPassBlendMode mode)
{
    switch (mode) {
    case eTwoPassModelMtl::kNormalTransparent:
        return &g_TwoPassTransparentPS;
    case eTwoPassModelMtl::kNormalSubtract:
        return &g_TwoPassSubtractPS;
    case eTwoPassModelMtl::kNormalAlphaModulate:
        // Falls back to the add program and logs a warning each time such a material is created.
        cLogWarn_("AlphaModulate not yet supported for TwoPass");
        return &g_TwoPassAddPS;
    // Covers both add modes, which differ only in the frame blend set by CreateData.
    default:
        return &g_TwoPassAddPS;
    }
}
} // namespace

// The first layer is written normally, or added to the frame for "Add / Add".
void eTwoPassModelMtl::CreateData()
{
    SetBlendMode(GetTwoPassBlendMode() == kAddAdd ? kBlendAdd : kBlendNone);
    CreateMaterialData();
    // Programs chosen through the settings take precedence over those for the type and blend mode.
    if (SelectSettingsPrograms()) {
        return;
    }
    const eMaterialPrograms::VertexPair vertex = eMaterialPrograms::SelectTwoPass(static_cast<uint32_t>(m_type));
    SetPrograms(vertex.colour, vertex.lit, SelectPixelProgram(GetTwoPassBlendMode()));
}

void eTwoPassModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    if (GetMaterialType() == kNormalSpheremap) {
        // The sphere map is the second layer's, read through the first matrix.
        WriteTexMatrix(g_TwoPassVertexConstants, kTexMatrix0Row, eTexMatrix::SphereMap);
        // The second matrix is not written for this type, so its rows keep their earlier values.
        return;
    }
    WriteTexMatrix(g_TwoPassVertexConstants, kTexMatrix0Row,
        UsesTexCoordGen1() ? eTexMatrix::Generator : eTexMatrix::Identity, &m_texCoordGen1);
    // By now the sphere map is ruled out; of the remaining types only kTextureMatrixNormal takes
    // the second layer's coordinates unchanged.
    WriteTexMatrix(g_TwoPassVertexConstants, kTexMatrix1Row,
        GetMaterialType() == kTextureMatrixNormal ? eTexMatrix::Identity : eTexMatrix::Generator, &m_texCoordGen2);
}

void eTwoPassModelMtl::ApplyDynamic(const eDrawInfo& record, const mOCS& frame, float positionScale,
                                    unsigned int flags, eColor lightColor) const
{
    ApplyCommonDynamic(record, frame, positionScale, flags, lightColor);
    WriteColor(g_TwoPassVertexConstants, kTwoPassModelMtlColorRow, GetDiffuseColor(), record.opacity);
    // The second colour has an opacity of its own, so the layers can fade separately.
    WriteColor(g_TwoPassPixelConstants, kMaterialColor2Row, m_diffuseColor2, record.GetOpacity2());
    UploadConstants(g_TwoPassVertexConstants, &g_TwoPassPixelConstants);
}
