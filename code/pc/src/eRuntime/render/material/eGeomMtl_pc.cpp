/*
 * Keeps the render state record of geometry materials and applies it with culling, program and
 * textures. The record is allocated once, then refreshed from the blend mode and flags on every
 * CreateMaterialData call.
 */
#include "eRuntime/render/material/eGeomMtl.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "osGpu/osGpuTypes.h"

void eGeomMtl::CreateMaterialData()
{
    if (m_pMaterialData == nullptr) {
        m_pMaterialData = new (GetMaterialDataPool(), __FILE__, __LINE__) eMaterialData(true, true, false,
            osGpuComparison::LessEqual, osGpuBlend::SrcAlpha, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add);
        // Without a record, ApplyGeometryState skips the render state but still sets culling,
        // program and textures.
        if (m_pMaterialData == nullptr) {
            return;
        }
    }
    m_pMaterialData->SetBlendFromMode(GetBlendMode());
    m_pMaterialData->alphaTest = GetGeometryFlag(kAlphaTest);
    m_pMaterialData->depthWrite = !GetGeometryFlag(kNoZWrite);
    m_pMaterialData->depthTest = !GetGeometryFlag(kNoZTest);
    // Equal depth passes, so a further pass over the same surface is not rejected.
    m_pMaterialData->depthFunc = osGpuComparison::LessEqual;
}

void eGeomMtl::ApplyGeometryState(const eCamera* camera, const eWorld* world, int slots) const
{
    if (m_pMaterialData != nullptr) {
        ApplyMaterialData(*m_pMaterialData);
    }
    eVideoPlatform::SetBFCMode(GetCullMode() != kCullTwoSided ? 1 : 0);
    ApplyProgramAndTextures(camera, world, slots);
}
