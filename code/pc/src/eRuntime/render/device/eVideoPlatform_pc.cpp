/*
 * Copies the render target's image into another target by drawing it as a textured quad. The image
 * first goes into an intermediate texture, which the quad then samples, so the destination view
 * may differ from it in size. Only the render targets and the viewport are put back afterwards.
 * The programs, the render states and the texture on stage 0 stay changed, and
 * eFrameBufferTexture::Apply makes up for that after its call.
 */
#include "eRuntime/render/device/eVideoPlatform.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eShaderPrograms.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eMaterial.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuTypes.h"

#include "mAlgebra/mVec4.h"

namespace {

// Rows of the world-to-projection matrix of an orthographic camera over the unit square:
// x 0 to 1 across, z 0 to 1 upwards, depth y −1 to 1 into Direct3D's 0 to 1.
void SetUnitSquareProjection(eShaderConstantBlock& block)
{
    // Maps x 0 to −1 and x 1 to 2 − 1 = 1, so the unit square spans the whole viewport.
    block.SetRow(kScreenQuadLocalToProjectionRow + 0, 2.0f, 0.0f, 0.0f, -1.0f);
    block.SetRow(kScreenQuadLocalToProjectionRow + 1, 0.0f, 0.0f, 2.0f, -1.0f);
    // Depth y = −1 gives −0.5 + 0.5 = 0, and y = 1 gives 1.
    block.SetRow(kScreenQuadLocalToProjectionRow + 2, 0.0f, 0.5f, 0.0f, 0.5f);
    block.SetRow(kScreenQuadLocalToProjectionRow + 3, 0.0f, 0.0f, 0.0f, 1.0f);
}

void BindCopySampler(osGpuDevice& device, osGpuContext& context)
{
    osGpuSamplerDesc desc;
    desc.filter = osGpuFilter::MinMagMipLinear;
    desc.addressU = osGpuAddress::Wrap;
    desc.addressV = osGpuAddress::Wrap;
    desc.addressW = osGpuAddress::Wrap;
    desc.maxAnisotropy = 1;
    // Keeps sampling on the top mip level, whatever the size of the destination.
    desc.maxLOD = 0.0f;
    const osGpuSamplerState* const sampler = device.CreateSamplerState(&desc);
    context.PSSetSamplers(0, 1, &sampler);
}

} // namespace

void eVideoPlatform::CopyFramebufferTexture(osGpuTarget* view, const osGpuViewport* viewport)
{
    osGpuContext* const context = s_pD3DDeviceContext;
    if (context == nullptr || s_pFramebufferTexture == nullptr) {
        return;
    }
    osGpuTarget* savedColour = nullptr;
    osGpuTarget* savedDepth = nullptr;
    context->OMGetRenderTargets(1, &savedColour, &savedDepth);
    // Goes in as the room for one viewport and comes back as the number bound. At 0 savedViewport
    // was never filled, so the end of the function does not restore it.
    uint32_t viewportCount = 1;
    osGpuViewport savedViewport;
    context->RSGetViewports(&viewportCount, &savedViewport);

    context->OMSetRenderTargets(1, &view, nullptr);
    context->RSSetViewports(1, viewport);
    // CopyResource cannot scale, so any change of size is left to the quad and its linear sampler.
    context->CopyResource(s_pFramebufferTexture.get(), s_pRenderTargetTex);
    BindCopySampler(*s_pD3DDevice, *context);
    BindTextureResource(0, s_pFramebufferTexture.get());

    eVideo::ApplyVertexShader(nullptr, &g_ScreenQuadVS);
    g_SingleTexturePS.Apply();
    SetBFCMode(0);
    // One and Zero make the quad replace what the view held instead of blending with it.
    const eMaterialData opaque(false, false, false, osGpuComparison::Always, osGpuBlend::One, osGpuBlend::Zero,
        osGpuBlendOp::Add);
    eMaterial::ApplyMaterialData(opaque);
    // With alpha writes off, the view would keep its old alpha beside the new colours.
    if (!s_bAlphaWriteEnable) {
        SetAlphaWriteEnable(true, false);
    }

    g_ScreenQuadConstants.SetRow(kScreenQuadMaterialColorRow, 1.0f, 1.0f, 1.0f, 1.0f);
    SetUnitSquareProjection(g_ScreenQuadConstants);
    // Both the colour and the projection must be in the block by now, as the draw below uses what
    // is handed over here.
    g_ScreenQuadVS.SetConstants(g_ScreenQuadConstants);
    eVideo::DrawQuad(0.0f, 0.0f, 1.0f, 1.0f, mVec4(0.0f, 0.0f, 1.0f, 1.0f), 0xFFFFFFFF);

    context->OMSetRenderTargets(1, &savedColour, savedDepth);
    if (viewportCount > 0) {
        context->RSSetViewports(1, &savedViewport);
    }
}
