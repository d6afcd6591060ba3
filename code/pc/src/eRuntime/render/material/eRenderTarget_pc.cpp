// The device side of render targets: their textures and views, selection as the
// destination of drawing, binding as a texture, and the two walks of a device rebuild.

#include "eRuntime/render/material/eRenderTarget.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eRenderTargetData.h"

#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cLog.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

#include <memory>
#include <utility>

namespace {

constexpr int kCreationFailed = eVideoPlatform::kCreationFailed;

osGpuViewport WholeViewport(int width, int height)
{
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
}

// Sets the device's viewport and keeps the frame interface's note of it true, so that a
// later eVideo::SetViewport of the rectangle it last set still reaches the device.
void SetDeviceViewport(const osGpuViewport& viewport)
{
    // The count and the pointer describe a single viewport, so this replaces whatever was set
    // before.
    eVideoPlatform::GetDeviceContext()->RSSetViewports(1, &viewport);
    eVideoPlatform::s_viewport = {static_cast<int32_t>(viewport.topLeftX), static_cast<int32_t>(viewport.topLeftY),
                                  static_cast<int32_t>(viewport.width), static_cast<int32_t>(viewport.height)};
}

// Runs visit on every live object whose type is exactly eRenderTarget (not a derived
// class), with the object table held still.
template <class Visit>
void ForEachRenderTarget(Visit&& visit)
{
    // The lock is held for the whole walk, so visit runs inside it. The two device-rebuild walks
    // take the device lock from within, which makes the order object table first, device second.
    const cAutoLock hold(*cManager::GetLock());
    for (cObject* object = cManager::GetFirst(); object != nullptr; object = cManager::GetNext(object)) {
        if (object->GetType() == eRenderTarget::Type()) {
            visit(static_cast<eRenderTarget&>(*object));
        }
    }
}

} // namespace

// Serves both the first creation and a rebuild: an existing data record is kept and only its
// device objects are replaced. Before the video system is initialised it returns without touching
// the record or the state flag.
void eRenderTarget::CreateData()
{
    if (!eVideoPlatform::IsInitialized()) {
        return;
    }
    if (m_pData == nullptr) {
        m_pData = eRenderTargetData::Create(this);
        if (m_pData == nullptr) {
            return;
        }
    }
    // Render targets have one level: the filter's mip part stays point.
    m_pData->colour.SetSampler(GetWrapMode(), GetFilterMode(), false);
    // Releasing the old objects and making the new ones happen under one hold of the device lock,
    // so the half-built state in between stays inside it.
    eVideoPlatform::LockDevice(true);
    m_pData->ReleaseDeviceObjects();
    if (IsOwnTextureTarget()) {
        CreateOwnTextures();
    } else {
        TakeStencilSize();
    }
    eVideoPlatform::LockDevice(false);
    // The flag follows the target's own colour record. A target that draws into the shared stencil
    // texture adopts nothing into that record here.
    SetStateFlag(kState_PlatformTexture, m_pData->colour.GetTexture() != nullptr);
}

// Builds the colour texture, its view and, if wanted, the depth pair. A failure is logged and
// leaves that pointer null instead of stopping the caller: without a colour view GetDrawView
// returns null and Select does nothing, and without a depth view the target is drawn with no depth
// attached.
void eRenderTarget::CreateOwnTextures()
{
    // Must come before the casts below, since a negative side would turn into a huge unsigned one:
    // -1 becomes 4294967295.
    if (GetWidth() <= 0 || GetHeight() <= 0) {
        return;
    }
    osGpuDevice& device = *eVideoPlatform::GetDevice();
    const uint32_t width = static_cast<uint32_t>(GetWidth());
    const uint32_t height = static_cast<uint32_t>(GetHeight());
    // Every format is drawn as B8G8R8A8 here.
    std::unique_ptr<osGpuTexture> texture = device.CreateTexture2D(
        {width, height, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource | osGpuBind_RenderTarget}, nullptr);
    if (texture == nullptr) {
        cLogError_("Failed to create render target base texture. %d", kCreationFailed);
    } else {
        // The view is made while the local pointer still owns the texture; after the move into the
        // colour record that pointer is empty.
        m_pData->targetView = device.CreateRenderTargetView(texture.get());
        if (m_pData->targetView == nullptr) {
            cLogError_("Failed to create render target. %d", kCreationFailed);
        }
        // The texture is its own shader-resource view.
        m_pData->colour.Adopt(std::move(texture));
    }
    m_pData->viewport = WholeViewport(GetWidth(), GetHeight());
    // With no depth buffer depthView stays null, and Select then binds no depth and skips the
    // depth clear.
    if (!m_bDepthBuffer) {
        return;
    }
    m_pData->depthTexture =
        device.CreateTexture2D({width, height, osGpuFormat::D24_UNORM_S8_UINT, osGpuBind_DepthStencil}, nullptr);
    if (m_pData->depthTexture == nullptr) {
        cLogError_("Failed to create depth stencil texture for render target. %d", kCreationFailed);
        return;
    }
    m_pData->depthView = device.CreateDepthStencilView(m_pData->depthTexture.get());
    if (m_pData->depthView == nullptr) {
        cLogError_("Failed to create depth stencil view for render target. %d", kCreationFailed);
    }
}

// The shared stencil texture decides the size of a target without its own textures. Select calls
// this again each time, so a change of the shared size reaches the target's size and viewport
// before drawing.
void eRenderTarget::TakeStencilSize()
{
    SetSize(static_cast<int16_t>(eVideoPlatform::s_nStencilWidth), static_cast<int16_t>(eVideoPlatform::s_nStencilHeight));
    if (m_pData != nullptr) {
        m_pData->viewport = WholeViewport(GetWidth(), GetHeight());
    }
}

// The returned view is borrowed: it belongs to this target's data or to the shared stencil. Null
// means there is nothing to draw into.
osGpuTarget* eRenderTarget::GetDrawView() const
{
    if (m_pData == nullptr) {
        return nullptr;
    }
    return IsOwnTextureTarget() ? m_pData->targetView.get() : eVideoPlatform::s_pStencilView.get();
}

osGpuTexture* eRenderTarget::GetColourTexture() const
{
    if (m_pData == nullptr) {
        return nullptr;
    }
    return IsOwnTextureTarget() ? m_pData->colour.GetTexture() : eVideoPlatform::s_pStencil.get();
}

void eRenderTarget::PlatformFree() { eRenderTargetData::Free(m_pData); }

// Makes the target the destination of drawing and remembers the previous one for Unselect. There
// is one set of saved values per target, so the same target must be unselected before it is
// selected again; different targets can be nested if they are unselected in reverse order.
void eRenderTarget::Select(cHandleT<eTexture> texture, bool clearColour, bool clearDepth, uint32_t colour,
                           const eViewport* viewport)
{
    if (!IsOwnTextureTarget()) {
        TakeStencilSize();
    }
    osGpuTarget* const target = GetDrawView();
    if (target == nullptr) {
        return;
    }
    m_bInUse = 1;
    // Never read while it is written.
    eVideoPlatform::ClearSetTexture(texture.Get());
    ForceClean(texture);

    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    // The current views and viewport have to be saved before the next calls replace them, or
    // Unselect would go back to this target itself.
    context.OMGetRenderTargets(1, &m_pData->savedTargetView, &m_pData->savedDepthView);
    uint32_t viewports = 1;
    context.RSGetViewports(&viewports, &m_pData->savedViewport);
    osGpuTarget* const depth = m_pData->depthView.get();
    context.OMSetRenderTargets(1, &target, depth);
    SetDeviceViewport(m_pData->viewport);
    if (clearColour) {
        eVideoPlatform::ClearTarget(target, colour);
    }
    // Depth is cleared to 1, the far end of the viewport's range. Only the depth flag is passed,
    // so the stencil values stay and the 0 is not used.
    if (clearDepth && depth != nullptr) {
        context.ClearDepthStencilView(depth, osGpuClear_Depth, 1.0f, 0);
    }
    // Comes last because it replaces the whole-target viewport set above; with null the whole
    // target stays in use.
    if (viewport != nullptr) {
        eVideo::SetViewport(viewport);
    }
}

void eRenderTarget::Unselect()
{
    // A target that was not selected saved nothing to go back to.
    if (m_pData == nullptr || m_bInUse == 0) {
        return;
    }
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    context.OMSetRenderTargets(1, &m_pData->savedTargetView, m_pData->savedDepthView);
    // Going through SetDeviceViewport also puts the frame interface's note back to the restored
    // rectangle.
    SetDeviceViewport(m_pData->savedViewport);
    // The saved views are borrowed pointers, dropped here so that none outlasts the selection.
    m_pData->savedTargetView = nullptr;
    m_pData->savedDepthView = nullptr;
    m_bInUse = 0;
}

// The sampler settings come from this target's colour record even when the texture bound is the
// shared stencil one.
void eRenderTarget::Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const
{
    if (m_pData == nullptr) {
        eVideoPlatform::SetNullTexture(stage);
        return;
    }
    m_pData->colour.BindWith(stage, GetColourTexture());
}

// First walk of a rebuild. Targets on the shared stencil are passed over since they own no
// textures, and the data records stay for CreateData to fill again.
void eRenderTarget::ReleaseAllPlatformData()
{
    ForEachRenderTarget([](eRenderTarget& target) {
        if (target.m_pData == nullptr || !target.IsOwnTextureTarget()) {
            return;
        }
        eVideoPlatform::LockDevice(true);
        target.m_pData->ReleaseDeviceObjects();
        eVideoPlatform::LockDevice(false);
        target.SetStateFlag(kState_PlatformTexture, false);
    });
}

// Second walk of a rebuild. It also covers targets on the shared stencil, which copy its size in
// CreateData, so the shared stencil should have its new size by then.
void eRenderTarget::CreateAllPlatformData()
{
    ForEachRenderTarget([](eRenderTarget& target) { target.CreateData(); });
}
