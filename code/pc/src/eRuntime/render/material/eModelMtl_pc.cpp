/*
 * Computes the per-draw constants that model materials share and stores them in the constant
 * blocks of the shader families. The tables pair each block with the row its layout gives a
 * constant, so ApplyCommonDynamic computes a value once and copies it to each family listed for
 * it. The blocks are globals that keep their contents between draws, which is what lets the flags
 * skip the transforms or the lighting. Nothing here reaches the device: a derived material adds
 * its own rows and then calls UploadConstants.
 */
#include "eRuntime/render/material/eModelMtl.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eTexCoordGen.h"
#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec4.h"

#include <algorithm>
#include <cstring>

namespace {

// Where one constant goes in one family's block.
struct eConstantSlot {
    eShaderConstantBlock* block;
    uint32_t row;
};

// Every model family's copy of each shared constant, so that switching between model
// materials never recomputes a transform.
constexpr eConstantSlot kLocalToProjection[] = {
    {&g_ShadowVolumeVertexConstants, kShadowVolumeVertexLayout.Row("localToProjection")},
    {&g_ShadowFillVertexConstants, kShadowFillVertexLayout.Row("localToProjection")},
    {&g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToProjection")},
    {&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToProjection")},
    {&g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("localToProjection")},
    {&g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("localToProjection")},
    {&g_ProjectedVertexConstants, kProjectedVertexLayout.Row("localToProjection")},
    {&g_ReflectionVertexConstants, kReflectionVertexLayout.Row("localToProjection")},
    {&g_RefractionVertexConstants, kRefractionVertexLayout.Row("localToProjection")},
};
// The shadow volume, shadow fill and silhouette families take only the projection matrix, so they
// are absent here.
constexpr eConstantSlot kLocalToCamera[] = {
    {&g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToCamera")},
    {&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToCamera")},
    {&g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("localToCamera")},
    {&g_ProjectedVertexConstants, kProjectedVertexLayout.Row("localToCamera")},
    {&g_ReflectionVertexConstants, kReflectionVertexLayout.Row("localToCamera")},
    {&g_RefractionVertexConstants, kRefractionVertexLayout.Row("localToCamera")},
};
// The layouts name this constant differently, and each string must match the name in its own
// layout.
constexpr eConstantSlot kLocalToCameraUnscaled[] = {
    {&g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToCameraNS")},
    {&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToCameraNS")},
    {&g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("localToCameraNoS")},
    {&g_RefractionVertexConstants, kRefractionVertexLayout.Row("localToCameraUnscaled")},
};

// The three lighting rows of one lit family.
struct eLightingSlots {
    eShaderConstantBlock* block;
    uint32_t lightDir;
    uint32_t materialAmbient;
    uint32_t lightColor;
};

// The dynamic light and projected families are not listed, so ApplyCommonDynamic leaves their
// lighting rows, if any, untouched.
constexpr eLightingSlots kLighting[] = {
    {&g_OnePassVertexConstants, kOnePassVertexLayout.Row("lightDir"), kOnePassVertexLayout.Row("materialAmbient"),
        kOnePassVertexLayout.Row("lightColor")},
    {&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("lightDir"), kTwoPassVertexLayout.Row("materialAmbient"),
        kTwoPassVertexLayout.Row("lightColor")},
    {&g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("lightDir"),
        kSilhouetteVertexLayout.Row("materialAmbient"), kSilhouetteVertexLayout.Row("lightColor")},
    {&g_ReflectionVertexConstants, kReflectionVertexLayout.Row("lightDir"),
        kReflectionVertexLayout.Row("materialAmbient"), kReflectionVertexLayout.Row("lightColor")},
    {&g_RefractionVertexConstants, kRefractionVertexLayout.Row("lightDir"),
        kRefractionVertexLayout.Row("materialAmbient"), kRefractionVertexLayout.Row("lightColor")},
};

// The one light direction of the world, brought into each geometry's local space.
constexpr mVec3 kWorldLightDir {-0.57735f, 0.57735f, -0.57735f};
// The two shares add up to 1: a light channel of 255 gives 0.4 directional and 0.6 ambient.
constexpr float kDirectionalShare = 0.4f; // of the light colour; the rest is ambient
constexpr float kAmbientShare = 0.6f;
constexpr float kToUnit = 1.0f / 255.0f;

// Copies four consecutive rows starting at the slot's row, so the matrix must be stored as sixteen
// packed floats and the layout must reserve all four rows.
template <size_t N>
void WriteMatrix(const eConstantSlot (&slots)[N], const mMatrix4& rows)
{
    for (const eConstantSlot& slot : slots) {
        std::memcpy(slot.block->GetRow(slot.row), &rows[0], 4 * eShaderConstantBlock::kRowBytes);
    }
}

void WriteRow(eShaderConstantBlock& block, uint32_t row, const float (&values)[4])
{
    std::memcpy(block.GetRow(row), values, eShaderConstantBlock::kRowBytes);
}

// The geometry's scale counts only on flagged axes, while positionScale counts on all of them.
// With geomScale 2 and positionScale 0.5, a flagged axis gets 1.0 and an unflagged one 0.5.
float AxisScale(uint8_t geomFlags, uint8_t axisFlag, float geomScale, float positionScale)
{
    return ((geomFlags & axisFlag) != 0 ? geomScale : 1.0f) * positionScale;
}

} // namespace

// The programs take row i of a constant matrix as column i of the product, so every
// product is stored transposed.
void eModelMtl::ApplyCommonDynamic(const eDrawInfo& record, const mOCS& frame, float positionScale, unsigned int flags,
                                   eColor lightColor) const
{
    const eCamera& camera = *record.camera;
    // Without this flag the blocks keep the matrices of the previous call, so a caller may leave
    // it out only when geometry, frame, scale and camera are unchanged.
    if ((flags & kDynamic_Transforms) != 0) {
        const uint8_t geomFlags = record.geom->GetGeomFlags();
        const float geomScale = record.geom->GetScale();
        const float sx = AxisScale(geomFlags, eGeom::kGeomScaleX, geomScale, positionScale);
        const float sy = AxisScale(geomFlags, eGeom::kGeomScaleY, geomScale, positionScale);
        const float sz = AxisScale(geomFlags, eGeom::kGeomScaleZ, geomScale, positionScale);
        const mMatrix4 localToWorld(frame);
        mMatrix4 product;
        if ((geomFlags & eGeom::kGeomSky) != 0) {
            // The sky stays centred on the viewer.
            const mMatrix4 onViewer(frame.basis, camera.GetCameraToWorld().origin);
            product.ScaleXformTranspose(sx, sy, sz, onViewer, camera.GetWorldToProjection());
        } else {
            product.ScaleXformTranspose(sx, sy, sz, localToWorld, camera.GetWorldToProjection());
        }
        WriteMatrix(kLocalToProjection, product);
        product.ScaleXformTranspose(sx, sy, sz, localToWorld, camera.GetWorldToCamera());
        WriteMatrix(kLocalToCamera, product);
        // Neither scale enters this product, so directions taken through it are not stretched as
        // positions are.
        product.XformTranspose(localToWorld, camera.GetWorldToCamera());
        WriteMatrix(kLocalToCameraUnscaled, product);
    }
    // Independent of the transform flag: a call may refresh the matrices, the lighting, both or
    // neither. When set, the lighting rows stay as the last call left them.
    if ((flags & kDynamic_KeepLighting) != 0) {
        return;
    }
    const float light[3] = {lightColor.GetRed() * kToUnit, lightColor.GetGreen() * kToUnit,
        lightColor.GetBlue() * kToUnit};
    const float emissive[3] = {m_emissiveColor.GetRed() * kToUnit, m_emissiveColor.GetGreen() * kToUnit,
        m_emissiveColor.GetBlue() * kToUnit};
    const float tint[3] = {record.color.GetRed() * kToUnit, record.color.GetGreen() * kToUnit,
        record.color.GetBlue() * kToUnit};
    const mVec3& cameraAmbient = camera.GetAmbient();
    const float ambientIn[3] = {cameraAmbient.x, cameraAmbient.y, cameraAmbient.z};
    float ambient[4] = {0.0f, 0.0f, 0.0f, record.color.GetAlpha() * kToUnit};
    float directional[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int c = 0; c < 3; ++c) {
        // The sum is clamped before the tint, so a bright light cannot cancel a dark tint. Camera
        // ambient 0.3, emissive 0.2 and a full light channel give 0.3 + 0.2 + 0.6 = 1.1, clamped
        // to 1.0; a tint of 0.5 then leaves 0.5.
        ambient[c] = std::clamp(ambientIn[c] + emissive[c] + kAmbientShare * light[c], 0.0f, 1.0f) * tint[c];
        directional[c] = kDirectionalShare * light[c];
    }
    // Dotting the world direction with each basis vector gives its components along the local
    // axes, which undoes the frame's rotation without building an inverse. This relies on the
    // basis vectors being orthonormal.
    const float lightDir[4] = {frame.basis[0].Dot(kWorldLightDir), frame.basis[1].Dot(kWorldLightDir),
        frame.basis[2].Dot(kWorldLightDir), 1.0f};
    for (const eLightingSlots& slots : kLighting) {
        WriteRow(*slots.block, slots.lightDir, lightDir);
        WriteRow(*slots.block, slots.materialAmbient, ambient);
        WriteRow(*slots.block, slots.lightColor, directional);
    }
}

// Writes two rows, one for u and one for v, at row and row + 1. The identity is the starting
// value, so it also serves when a generator is asked for but none is set.
void eModelMtl::WriteTexMatrix(eShaderConstantBlock& block, uint32_t row, eTexMatrix kind,
                               const eTexCoordGen* generator)
{
    mVec4 rows[2] = {mVec4(1.0f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, 1.0f, 0.0f, 0.0f)};
    if (kind == eTexMatrix::SphereMap) {
        // Maps -1..1 to 0..1 with v flipped: x = -1 gives u = 0 and x = 1 gives u = 1, while y = 1
        // gives v = 0 and y = -1 gives v = 1.
        rows[0] = mVec4(0.5f, 0.0f, 0.0f, 0.5f);
        rows[1] = mVec4(0.0f, -0.5f, 0.0f, 0.5f);
    } else if (kind == eTexMatrix::Generator && generator != nullptr) {
        generator->GetTextureRows(eVideo::GetEngineTime(), rows);
    }
    for (uint32_t i = 0; i < 2; ++i) {
        block.SetRow(row + i, rows[i].x, rows[i].y, rows[i].z, rows[i].w);
    }
}

void eModelMtl::WriteColor(eShaderConstantBlock& block, uint32_t row, eColor color, float opacity)
{
    block.SetRow(row, color.GetRed() * kToUnit, color.GetGreen() * kToUnit, color.GetBlue() * kToUnit,
        color.GetAlpha() * kToUnit * opacity);
}
