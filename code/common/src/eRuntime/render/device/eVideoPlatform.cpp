/*
 * Owns the window, the graphics device and everything bound to it, and carries out the state
 * changes that eVideo and the materials ask for. Startup settles a size, makes the window, then
 * the device, the registered resources and the views of the back buffer; Reinitialize takes the
 * size-dependent part down and builds it again after a resize or a loss. Render state is kept as
 * editable descriptions: a setter changes a field and binds a state object made from the whole
 * description. Records of what is bound save device calls, so code that changes the device behind
 * them has to update them too. Device work belongs between LockDevice(true) and LockDevice(false).
 */
#include "eRuntime/render/device/eVideoPlatform.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eResChangeHandler.h"
#include "eRuntime/render/device/eShaderConstantBlock.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/ePlatformTexture.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eColor.h"

#include "cFoundation/platform/cConfigBase.h"
#include "cFoundation/platform/cRegistryKey.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cAssert.h"
#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cThread.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/text/cString.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuSwapChain.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"
#include "osGpu/osGpuWindowWatch.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

SDL_Window* eVideoPlatform::s_pSDLWindow = nullptr;
eWindowHandle eVideoPlatform::s_hWnd = nullptr;
bool eVideoPlatform::s_bFullscreen = false;
// The buffer size when neither the saved settings nor the command line give one. It may differ
// from the window's size in full screen.
int eVideoPlatform::s_nBufferWidth = 1920;
int eVideoPlatform::s_nBufferHeight = 1080;
uint32_t eVideoPlatform::s_nCapFlags = kCapVertexShaders | kCapPixelShaders;
std::unique_ptr<osGpuDevice> eVideoPlatform::s_pD3DDevice;
// The context and the swap chain belong to the device and are only borrowed here, so both pointers
// must be cleared when the device goes.
osGpuContext* eVideoPlatform::s_pD3DDeviceContext = nullptr;
osGpuSwapChain* eVideoPlatform::s_pSwapChain = nullptr;
// Borrowed from the swap chain; the view made on it, below, is owned.
osGpuTexture* eVideoPlatform::s_pRenderTargetTex = nullptr;
std::unique_ptr<osGpuTarget> eVideoPlatform::s_pRenderTarget;
std::unique_ptr<osGpuTexture> eVideoPlatform::s_pDepthStencilTex;
std::unique_ptr<osGpuTarget> eVideoPlatform::s_pDepthStencil;
std::unique_ptr<osGpuTarget> eVideoPlatform::s_pDepthStencilReadOnly;
std::unique_ptr<osGpuTexture> eVideoPlatform::s_pFramebufferTexture;
std::unique_ptr<osGpuTexture> eVideoPlatform::s_pNullTextureResource;
// The descriptions are the working copies that setters edit; the state pointers beside them hold
// what the device returned for the last bind.
osGpuBlendDesc eVideoPlatform::s_pBlendDesc;
const osGpuBlendState* eVideoPlatform::s_pBlendState = nullptr;
osGpuRasterizerDesc eVideoPlatform::s_pRasterizerDesc;
const osGpuRasterizerState* eVideoPlatform::s_pRasterizerState = nullptr;
osGpuDepthStencilDesc eVideoPlatform::s_pDepthStencilDesc;
const osGpuDepthStencilState* eVideoPlatform::s_pDepthStencilState = nullptr;
osGpuSamplerDesc eVideoPlatform::s_pSamplerDesc[kSamplerSlots];
const osGpuSamplerState* eVideoPlatform::s_pSamplerState[kSamplerSlots] = {};
// The texture recorded for each stage. Null covers both the null texture and no texture at all;
// s_bNoTexture tells the latter apart.
const eTexture* eVideoPlatform::s_pCurTexture[kSamplerSlots] = {};
bool eVideoPlatform::s_bNoTexture[kSamplerSlots] = {};
bool eVideoPlatform::s_bAlphaBlendEnable = false;
bool eVideoPlatform::s_bAlphaWriteEnable = true;
bool eVideoPlatform::s_bWireframe = false;
bool eVideoPlatform::s_bFlipBFCMode = false;
bool eVideoPlatform::s_bVSyncEnabled = true;
bool eVideoPlatform::s_bProgressive = false;
float eVideoPlatform::s_fGamma = 0.5f;
eViewport eVideoPlatform::s_viewport;
eViewport eVideoPlatform::s_scissor;
cLock eVideoPlatform::s_deviceLock;
// Written while the lock is held, both when it is taken and just before it is given back.
volatile uint32_t eVideoPlatform::s_nLockedThreadId = kNoLockOwner;
int eVideoPlatform::s_nStencilWidth = 1920;
int eVideoPlatform::s_nStencilHeight = 1080;
std::unique_ptr<osGpuTexture> eVideoPlatform::s_pStencil;
std::unique_ptr<osGpuTarget> eVideoPlatform::s_pStencilView;
osGpuViewport eVideoPlatform::s_pStencilViewport {0, 0, 0, 0, 0, 1};
// Used as a flag: the code sets it to 0 or 1, and switches do not nest.
int eVideoPlatform::s_nStencilEnableCount = 0;
// Borrowed views that were bound before the stencil switch, kept so that switching off can bind
// them again.
osGpuTarget* eVideoPlatform::s_pSavedStencilTarget = nullptr;
osGpuTarget* eVideoPlatform::s_pSavedStencilDepth = nullptr;
osGpuViewport eVideoPlatform::s_savedStencilViewport {0, 0, 0, 0, 0, 1};
eResChangeHandler* eVideoPlatform::s_pResHandlers = nullptr;
mPlane eVideoPlatform::s_shadowNearPlane;
float eVideoPlatform::s_fShadowNearFade = 0.0f;
float eVideoPlatform::s_fShadowFarFade = 0.0f;

// Creation calls report failure by returning null, without a code. The logs print this constant in
// its place, so it has to keep the value of the device's own result.
static_assert(eVideoPlatform::kCreationFailed == static_cast<int>(osGpuResult_InvalidCall));

namespace {

constexpr uint32_t kSampleMaskAll = 0xFFFFFFFF;
constexpr int kMinBufferSide = 4; // pixels
constexpr int kMaxBufferSide = 16384; // pixels: the largest texture the device makes
constexpr const char* kVideoKey = "Video";
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// The option's value as a decimal number, when the command line has it; false when it has not.
bool ReadSizeOption(const char* name, int* ioValue)
{
    cStr value;
    if (!cGetCommandLineValue(name, &value)) {
        return false;
    }
    *ioValue = cAtoI(value.Get());
    return true;
}

// SDL's video, started once; false (logged) when it cannot start.
bool StartSdlVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // Without the hint SDL holds the screensaver off for as long as video runs; here
    // only full screen does (KeepDisplayAwake).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    osGpuWindowWatch::Install();
    // SDL returns 0 for success here. The hint above has to be set first, because SDL reads it
    // while video starts.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        cLogError_("eVideoPlatform: SDL video could not start: %s", SDL_GetError());
        return false;
    }
    return true;
}

// The size the video settings hold, when both sides are saved and usable; a size that is not
// is logged and left out.
bool LoadSavedSize(int* ioWidth, int* ioHeight)
{
    // Reads into copies, so that a size saved for one side only, or out of range, leaves the
    // caller's values whole.
    int width = *ioWidth;
    int height = *ioHeight;
    if (!eVideoPlatform::LoadWindowResolution(&width, &height)) {
        return false;
    }
    // Both limits are inclusive: 4 and 16384 pass, 3 and 16385 do not.
    const auto usable = [](int side) { return side >= kMinBufferSide && side <= kMaxBufferSide; };
    if (!usable(width) || !usable(height)) {
        cLogWarn_("eVideoPlatform: the saved window size %d x %d is not usable; it is left out.", width, height);
        return false;
    }
    *ioWidth = width;
    *ioHeight = height;
    return true;
}

// The part of the primary display that windows may take (without panels and docks); false
// when video cannot tell.
bool GetPrimaryUsableBounds(SDL_Rect* outBounds)
{
    return StartSdlVideo() && SDL_GetDisplayUsableBounds(0, outBounds) == 0 && outBounds->w > 0 && outBounds->h > 0;
}

// On failure the outputs keep what the caller put there, so callers fill them with the wanted
// window size first.
void GetPrimaryScreenSize(int* outWidth, int* outHeight)
{
    SDL_DisplayMode mode {};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        cLogError_("eVideoPlatform: no primary screen size: %s", SDL_GetError());
        return;
    }
    *outWidth = mode.w;
    *outHeight = mode.h;
}

// A state object that could not be made is logged, where its setter has a message.
void LogIfNotMade(const void* state, const char* failure)
{
    // A null message means that the caller wants silence. Otherwise the message serves as the
    // format and has to hold exactly one %d for the code.
    if (state == nullptr && failure != nullptr) {
        cLogError_(failure, eVideoPlatform::kCreationFailed);
    }
}

uint32_t FullscreenFlags(bool fullscreen)
{
    // The desktop variant covers the screen at the display's present mode, so no mode switch takes
    // place.
    return fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
}

} // namespace

// Settles the size in steps: the built-in one, then the saved one, then each side given on the
// command line. With 1280 x 720 saved and a width option of 1600, the result is 1600 x 720.
// Returns false when the window or the device could not be made.
bool eVideoPlatform::Initialize(eInstanceHandle /*instance*/, eIconHandle icon, eWindowProc hook)
{
    int width = s_nBufferWidth;
    int height = s_nBufferHeight;
    const bool saved = LoadSavedSize(&width, &height);
    const bool widthGiven = ReadSizeOption("width", &width);
    const bool heightGiven = ReadSizeOption("height", &height);
    const cConfigBase* const config = cConfigBase::Get();
    const cStr title("%s", config != nullptr ? config->GetTitleName() : cConfigBase::kDefaultTitle);
    eShaderConstantBlock::ZeroAll();
    const eConfigBase* const engineConfig = eConfigBase::Get();
    bool fullscreen = engineConfig != nullptr && engineConfig->IsFullscreen();
    // An option overrides the configuration, and "fullscreen" wins when both options are present.
    if (cGetCommandLineValue("fullscreen", nullptr)) {
        fullscreen = true;
    } else if (cGetCommandLineValue("windowed", nullptr)) {
        fullscreen = false;
    }
    // A first window, of no size saved or given, fits the display at the buffer's aspect.
    SDL_Rect usable {};
    // The query stands last because it starts SDL video and fills the bounds; it runs only when
    // the other conditions already hold.
    const bool fit = !fullscreen && !saved && !widthGiven && !heightGiven && GetPrimaryUsableBounds(&usable);
    if (fit) {
        const SDL_Rect placed = FitWindow(width, height, usable);
        width = placed.w;
        height = placed.h;
    }
    const eWindowHandle window = CreateWin(title.Get(), width, height, fullscreen, hook, icon);
    if (window == nullptr) {
        return false;
    }
    if (fit) {
        // The second pass of the fitting. The first could not count the window's borders, since
        // they are unknown until the window exists; it may shrink the size again, and the device
        // is then made at that size.
        PlaceWithinBounds(usable, &width, &height);
    }
    KeepTitleBarOnScreen();
    cSetAppWindow(window);
    // The full screen overload takes no size and uses the one that CreateWin stored.
    return fullscreen ? Initialize(window) : Initialize(window, width, height);
}

// Makes the window and records the buffer size, without touching the device. The returned handle
// is the SDL window itself; null means that video or the window failed.
eWindowHandle eVideoPlatform::CreateWin(const char* title, int width, int height, bool fullscreen,
    eWindowProc /*hook*/, eIconHandle /*icon*/)
{
    if (!StartSdlVideo()) {
        return nullptr;
    }
    int windowWidth = width;
    int windowHeight = height;
    // Full screen changes the window's size only: the buffer keeps the requested size, as stored
    // below.
    if (fullscreen) {
        GetPrimaryScreenSize(&windowWidth, &windowHeight);
    }
    // SDL reads its OpenGL attributes when it creates a window, so whatever this call prepares has
    // to be in place before the next one.
    osGpuDevice::PrepareWindow();
    SDL_Window* const window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
        windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | FullscreenFlags(fullscreen));
    if (window == nullptr) {
        cLogError_("eVideoPlatform: the window could not be made: %s", SDL_GetError());
        return nullptr;
    }
    s_pSDLWindow = window;
    KeepDisplayAwake(fullscreen);
    s_nBufferWidth = width;
    s_nBufferHeight = height;
    s_scissor = {0, 0, width, height};
    return window;
}

bool eVideoPlatform::Initialize(eWindowHandle window)
{
    s_hWnd = window;
    s_bFullscreen = true;
    return InitializeLocked();
}

bool eVideoPlatform::Initialize(eWindowHandle window, int width, int height)
{
    s_hWnd = window;
    s_nBufferWidth = width;
    s_nBufferHeight = height;
    s_scissor = {0, 0, width, height};
    s_bFullscreen = false;
    return InitializeLocked();
}

// Shared end of both overloads: builds device, views and stencil texture under one lock. The views
// need a swap chain and are skipped after a failure; InitializeStencil checks for the device
// itself.
bool eVideoPlatform::InitializeLocked()
{
    LockDevice(true);
    const bool created = InitializeDevice({s_nBufferWidth, s_nBufferHeight, s_hWnd});
    if (created) {
        InitializeRTVandDSV(s_nBufferWidth, s_nBufferHeight);
    }
    InitializeStencil(s_nStencilWidth, s_nStencilHeight);
    LockDevice(false);
    return created;
}

// Creates the device and what depends on it, in order of need. False can also mean that a
// registered subsystem failed after the device was made, in which case the device stays until
// Uninitialize.
bool eVideoPlatform::InitializeDevice(const eSwapChainDesc& desc)
{
    if (desc.width <= 0 || desc.height <= 0) {
        cLogError_("Failed to initialize D3D device.");
        return false;
    }
    // The device comes with its context current on this thread, which stands for the
    // acquire that the caller's LockDevice(true) could not make without a device.
    s_pD3DDevice = osGpuDevice::Create(desc.window, static_cast<uint32_t>(desc.width),
        static_cast<uint32_t>(desc.height));
    if (s_pD3DDevice == nullptr) {
        cLogError_("Failed to initialize D3D device.");
        return false;
    }
    s_pD3DDeviceContext = &s_pD3DDevice->GetImmediateContext();
    s_pSwapChain = &s_pD3DDevice->GetSwapChain();
    LogAdapter();
    s_nCapFlags |= kCapVertexShaders | kCapPixelShaders;
    // Has to come before ResetStates, which puts the null texture on every stage.
    CreateNullTexture();
    ResetStates();
    ApplyGammaRamp();
    // Registrars run last so that they find a device with its context, swap chain and default
    // states in place.
    if (!eVideo::InitializeRegistered()) {
        cAssertDisplayFatal("Unable to initialize rendering system!");
        return false;
    }
    return true;
}

void eVideoPlatform::LogAdapter()
{
    // GL offers the one adapter its context runs on, and names no vendor or device ids.
    // A software rasteriser is taken like any other: it is all that some machines have.
    cLogInfo_("  Adapter (%u): VID:%04X, PID:%04X - %s\t[SELECTED]", 0u, 0u, 0u,
        s_pD3DDevice->GetAdapterLine().c_str());
    if (s_pD3DDevice->IsSoftware()) {
        cLogInfo_("eVideoPlatform: drawing with the software adapter [%s].", s_pD3DDevice->GetAdapterLine().c_str());
    }
}

bool eVideoPlatform::CreateNullTexture()
{
    static const uint32_t kPixels[4] = {kOpaqueBlack, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack};
    const osGpuTextureDesc desc {2, 2, osGpuFormat::R8G8B8A8_UNORM, osGpuBind_ShaderResource};
    // The row pitch is 8 bytes: two pixels of 4 bytes each.
    const osGpuSubresourceData data {kPixels, 8};
    s_pNullTextureResource = s_pD3DDevice->CreateTexture2D(desc, &data);
    return s_pNullTextureResource != nullptr;
}

// Builds the views that depend on the buffer size. A part that fails is logged and left null, and
// the others are still tried until the depth texture itself is missing; Reinitialize looks at the
// results afterwards.
void eVideoPlatform::InitializeRTVandDSV(int width, int height)
{
    s_pRenderTargetTex = s_pSwapChain->GetBuffer(0);
    if (s_pRenderTargetTex == nullptr) {
        cLogError_("SwapChain GetBuffer failed. %d", kCreationFailed);
    } else {
        s_pRenderTarget = s_pD3DDevice->CreateRenderTargetView(s_pRenderTargetTex);
        if (s_pRenderTarget == nullptr) {
            cLogError_("SwapChain CreateRenderTargetView failed. %d", kCreationFailed);
        }
    }
    const uint32_t w = static_cast<uint32_t>(width);
    const uint32_t h = static_cast<uint32_t>(height);
    // Has the same format as the swap chain's buffers, as ResizeBuffer sets it.
    s_pFramebufferTexture = s_pD3DDevice->CreateTexture2D(
        {w, h, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, nullptr);
    if (s_pFramebufferTexture == nullptr) {
        cLogError_("Failed to create framebuffer texture. %d", kCreationFailed);
    }
    // Typeless because the same memory is bound both as a depth target and as a shader input,
    // which read it through different formats.
    s_pDepthStencilTex = s_pD3DDevice->CreateTexture2D(
        {w, h, osGpuFormat::R24G8_TYPELESS, osGpuBind_DepthStencil | osGpuBind_ShaderResource}, nullptr);
    if (s_pDepthStencilTex == nullptr) {
        cLogError_("Failed to create depth stencil texture. %d", kCreationFailed);
        return;
    }
    s_pDepthStencil = s_pD3DDevice->CreateDepthStencilView(s_pDepthStencilTex.get());
    // A second view of the same depth. EnableStencil binds it, so that drawing there can test
    // against the scene's depth without changing it.
    s_pDepthStencilReadOnly = s_pD3DDevice->CreateDepthStencilView(s_pDepthStencilTex.get(), osGpuDsv_ReadOnlyDepth);
    if (s_pDepthStencil == nullptr || s_pDepthStencilReadOnly == nullptr) {
        cLogError_("Failed to create depth stencil. %d", kCreationFailed);
    }
}

// Needs a live context. The targets are unbound first so that the context does not point at views
// freed on the next lines. The size-dependent textures go too, since all are rebuilt together.
void eVideoPlatform::ReleaseBackBufferViews()
{
    s_pD3DDeviceContext->OMSetRenderTargets(0, nullptr, nullptr);
    s_pRenderTarget.reset();
    s_pRenderTargetTex = nullptr;
    s_pFramebufferTexture.reset();
    s_pDepthStencil.reset();
    s_pDepthStencilReadOnly.reset();
    s_pDepthStencilTex.reset();
}

// Brings descriptions, bound states and records back to the defaults together, so that they agree
// again after a rebuild. Does nothing without a device.
void eVideoPlatform::ResetStates()
{
    if (s_pD3DDevice == nullptr) {
        return;
    }
    s_pBlendDesc = osGpuBlendDesc {};
    // Fields not named keep the defaults of the type; only depth clipping is turned off.
    s_pRasterizerDesc = osGpuRasterizerDesc {.depthClipEnable = false};
    s_pDepthStencilDesc = osGpuDepthStencilDesc {.depthFunc = osGpuComparison::LessEqual};
    BindBlendState("Failed to create blend state when resetting states. %d");
    BindRasterizerState("Failed to create rasterizer state when resetting states. %d");
    BindDepthStencilState("Failed to create depth stencil state when resetting states. %d");
    for (int slot = 0; slot < kSamplerSlots; ++slot) {
        // A largest level of 0 keeps sampling on the full-size image of a texture.
        s_pSamplerDesc[slot] = osGpuSamplerDesc {
            .addressU = osGpuAddress::Wrap,
            .addressV = osGpuAddress::Wrap,
            .addressW = osGpuAddress::Wrap,
            .maxLOD = 0.0f,
        };
        s_pSamplerState[slot] = s_pD3DDevice->CreateSamplerState(&s_pSamplerDesc[slot]);
        if (s_pSamplerState[slot] == nullptr) {
            cLogError_("Failed to create sampler for slot %d. %d", slot, kCreationFailed);
        }
    }
    s_pD3DDeviceContext->PSSetSamplers(0, kSamplerSlots, s_pSamplerState);
    ClearTextures();
    // The blend description was replaced as a whole above, past its setters, so the flags they
    // compare against are reset by hand.
    s_bAlphaBlendEnable = false;
    s_bAlphaWriteEnable = true;
}

// Takes things down in reverse order of need: registered resources and views while the device
// lives, then the borrowed pointers, the device and last its window. It also works after a failed
// start, since steps that need a device or a window check for one.
void eVideoPlatform::Uninitialize()
{
    LockDevice(true);
    UninitializeStencil();
    eVideo::UninitializeRegistered();
    ResetStates();
    if (s_pD3DDevice != nullptr) {
        ReleaseBackBufferViews();
        s_pNullTextureResource.reset();
        // Texture maps may outlive the device; theirs go with it.
        ePlatformTexture::ReleaseAllTextures();
    }
    // The state objects came from the device, so the pointers are dropped before it is destroyed.
    s_pBlendState = nullptr;
    s_pRasterizerState = nullptr;
    s_pDepthStencilState = nullptr;
    std::fill(std::begin(s_pSamplerState), std::end(s_pSamplerState), nullptr);
    s_pD3DDeviceContext = nullptr;
    s_pSwapChain = nullptr;
    s_pD3DDevice.reset();
    if (s_pSDLWindow != nullptr) {
        SDL_DestroyWindow(s_pSDLWindow);
        s_pSDLWindow = nullptr;
    }
    s_hWnd = nullptr;
    cSetAppWindow(nullptr);
    SDL_Quit();
    // The device is already null here, so this gives back the lock without a call on the device.
    LockDevice(false);
}

void eVideoPlatform::SetGamma(float gamma)
{
    // Keeps the value from 0 to 1. The comparison is written so that a NaN fails it and becomes 0.
    s_fGamma = gamma > 0.0f ? std::min(gamma, 1.0f) : 0.0f;
    LockDevice(true);
    ApplyGammaRamp();
    LockDevice(false);
}

// Turns the setting into a power curve, the same for red, green and blue. The exponent is 1.8 at
// gamma 0, 1 at 0.5 and 0.2 at 1, so 0.5 leaves the picture unchanged and higher settings brighten
// it.
void eVideoPlatform::MakeGammaRamp(uint16_t (&outRamp)[3][kGammaRampSize])
{
    const double exponent = 2.0 - 2.0 * (0.8 * s_fGamma + 0.1);
    for (int i = 0; i < kGammaRampSize; ++i) {
        // The table index is scaled to the range 0 to 1 by 255; the clamp keeps the product below
        // within 16 bits.
        const double v = std::clamp(std::pow(i / 255.0, exponent), 0.0, 1.0);
        const uint16_t value = static_cast<uint16_t>(v * 65535.0);
        outRamp[0][i] = value;
        outRamp[1][i] = value;
        outRamp[2][i] = value;
    }
}

void eVideoPlatform::ApplyGammaRamp()
{
    // The ramp is applied by the swap chain's present pass to this window alone, which
    // works in a window and under any video driver, where a display ramp would not.
    if (s_pSwapChain == nullptr) {
        return;
    }
    uint16_t ramp[3][kGammaRampSize];
    // Built afresh from s_fGamma each time, so the same call serves a change of the setting and a
    // new device.
    MakeGammaRamp(ramp);
    s_pSwapChain->SetGammaRamp(ramp);
}

bool eVideoPlatform::LoadWindowResolution(int* ioWidth, int* ioHeight)
{
    cRegistryKey key(kVideoKey);
    const bool width = key.Read("Width", *ioWidth);
    const bool height = key.Read("Height", *ioHeight);
    // Both reads have run by now, so one side may have been filled in even when the result is
    // false.
    return width && height;
}

void eVideoPlatform::LoadWindowGamma(float* ioGamma)
{
    cRegistryKey key(kVideoKey);
    key.Read("Gamma", *ioGamma);
}

// Saves the buffer's size, not the window's, which in full screen is that of the desktop. The
// value names must match those that the two load functions read.
void eVideoPlatform::SaveWindowSettings()
{
    cRegistryKey key(kVideoKey);
    key.Write("Width", s_nBufferWidth);
    key.Write("Height", s_nBufferHeight);
    key.Write("Gamma", s_fGamma);
}

// Pairs a lock with making the device current on the calling thread, since a GL context can be
// current on one thread at a time. Releasing goes in the opposite order, so the context is let go
// before another thread can get the lock.
void eVideoPlatform::LockDevice(bool lock)
{
    if (lock) {
        s_deviceLock.Lock();
        // Before the device exists only the lock is taken, which lets startup and shutdown use the
        // same calls.
        if (s_pD3DDevice != nullptr) {
            s_pD3DDevice->Acquire();
        }
        s_nLockedThreadId = cThread::GetCurrentThreadId();
    } else {
        s_nLockedThreadId = kNoLockOwner;
        if (s_pD3DDevice != nullptr) {
            s_pD3DDevice->Release();
        }
        s_deviceLock.Unlock();
    }
}

// Rebuilds whatever depends on the buffer size or was lost with the device. Must be called without
// holding the lock, because parts of it take the lock on their own. It goes on after a failed step
// and reports at the end whether the needed resources exist.
bool eVideoPlatform::Reinitialize(eWindowHandle window, int width, int height, bool fullscreen, bool force,
    bool /*unused*/)
{
    // Having no device, or the same size without force, counts as success. A change of the full
    // screen flag alone is therefore not acted on.
    if (s_pD3DDevice == nullptr || (width == s_nBufferWidth && height == s_nBufferHeight && !force)) {
        return true;
    }
    int windowWidth = width;
    int windowHeight = height;
    if (fullscreen) {
        GetPrimaryScreenSize(&windowWidth, &windowHeight);
    }
    SDL_SetWindowSize(s_pSDLWindow, windowWidth, windowHeight);
    SDL_SetWindowFullscreen(s_pSDLWindow, FullscreenFlags(fullscreen));
    KeepTitleBarOnScreen();
    // A window shrunk to nothing still gets a buffer of 4 x 4, as a side of 0 could not be made
    // into textures.
    s_nBufferWidth = std::max(kMinBufferSide, width);
    s_nBufferHeight = std::max(kMinBufferSide, height);
    s_hWnd = window;
    s_bFullscreen = fullscreen;
    // The stencil texture follows the buffer; both sizes are set before InitializeStencil reads
    // them below.
    s_nStencilWidth = s_nBufferWidth;
    s_nStencilHeight = s_nBufferHeight;
    s_scissor = {0, 0, s_nBufferWidth, s_nBufferHeight};

    // The render targets' textures go before the device's objects are remade; each target
    // takes the device lock itself.
    eRenderTarget::ReleaseAllPlatformData();
    // Every GL call needs the context, so the views go under the lock too.
    LockDevice(true);
    ReleaseBackBufferViews();
    UninitializeStencil();
    // Lets each subsystem release its device objects before the buffers change, and drops the
    // record of the current vertex shader before ResizeBuffer clears the context.
    eVideo::UninitializeRegistered();
    ResizeBuffer({s_nBufferWidth, s_nBufferHeight, s_hWnd});
    // After a loss nothing made before it draws any more: the null texture is made again
    // with the views, the registered resources and the states.
    const bool nullTexture =
        (s_pNullTextureResource != nullptr && s_pNullTextureResource->IsCurrent()) || CreateNullTexture();
    InitializeRTVandDSV(s_nBufferWidth, s_nBufferHeight);
    // Made again before anything that views it is made again, so that no view of the
    // released texture survives the rebuild.
    InitializeStencil(s_nStencilWidth, s_nStencilHeight);
    const bool registered = eVideo::InitializeRegistered();
    // ResizeBuffer cleared the context, so states, samplers and null textures are bound again
    // here, once the null texture exists for certain or has at least been tried.
    ResetStates();
    LockDevice(false);
    // After the stencil texture, whose size the stencil targets take.
    eRenderTarget::CreateAllPlatformData();

    // Called last and outside the lock, so handlers see the new size and the rebuilt resources.
    OnResChange();
    const bool rebuilt = nullTexture && registered && s_pRenderTarget != nullptr && s_pDepthStencil != nullptr;
    if (!rebuilt) {
        cLogError_("eVideoPlatform: the rebuild at %d x %d left the renderer without its resources.",
            s_nBufferWidth, s_nBufferHeight);
    }
    return rebuilt;
}

// The views of the old buffers must be released before this call. Clearing the state and flushing
// first leaves the context with no binding or queued work that refers to them.
void eVideoPlatform::ResizeBuffer(const eSwapChainDesc& desc)
{
    s_pD3DDeviceContext->ClearState();
    // The device's viewport went with its state: the next SetViewport must reach it even
    // for the rectangle that was set before.
    s_viewport = {};
    s_pD3DDeviceContext->Flush();
    const osGpuResult result = s_pSwapChain->ResizeBuffers(2, static_cast<uint32_t>(desc.width),
        static_cast<uint32_t>(desc.height), osGpuFormat::B8G8R8A8_UNORM, 0);
    // A failure is only logged; Reinitialize goes on to build the views and judges the outcome by
    // them.
    if (result != osGpuResult_Ok) {
        cLogError_("Error resizing swap chain buffers. %d", static_cast<int>(result));
    }
}

// Presents without the pacing that eVideo::Flip does, and still flips the registered subsystems,
// so a frame should go through one of the two and not both.
void eVideoPlatform::Present(const eViewport* /*source*/, const eViewport* /*destination*/,
    eWindowHandle /*window*/)
{
    if (s_pSwapChain == nullptr) {
        return;
    }
    const uint32_t syncInterval = s_bFullscreen ? 1 : 0;
    LockDevice(true);
    // A test present shows nothing and reports the state of the device; the real one follows only
    // when that is good.
    const osGpuResult test = s_pSwapChain->Present(syncInterval, osGpuPresent_Test);
    if (test == osGpuResult_Ok) {
        s_pSwapChain->Present(syncInterval, 0);
    }
    LockDevice(false);
    if (test == osGpuResult_DeviceRemoved || test == osGpuResult_DeviceReset) {
        Reinitialize(s_hWnd, s_nBufferWidth, s_nBufferHeight, s_bFullscreen, true, false);
    }
    eVideo::FlipRegistered(cTimeValue::FromSeconds(static_cast<float>(eConfigBase::GetMaxFrameTime())));
}

// Puts the handler at the front, so the newest is called first. It must not be in the list
// already: linking the front one again would make it point to itself and the walk would never end.
void eVideoPlatform::AddResChangeHandler(eResChangeHandler* handler)
{
    handler->m_pPrev = nullptr;
    handler->m_pNext = s_pResHandlers;
    if (s_pResHandlers != nullptr) {
        s_pResHandlers->m_pPrev = handler;
    }
    s_pResHandlers = handler;
}

void eVideoPlatform::RemoveResChangeHandler(eResChangeHandler* handler)
{
    for (eResChangeHandler* listed = s_pResHandlers; listed != nullptr; listed = listed->m_pNext) {
        // The list is searched first, so removing a handler that is not in it changes nothing and
        // its links are not followed.
        if (listed != handler) {
            continue;
        }
        if (handler->m_pPrev != nullptr) {
            handler->m_pPrev->m_pNext = handler->m_pNext;
        } else {
            // No previous handler means that this one is the front, so the list head itself moves
            // on.
            s_pResHandlers = handler->m_pNext;
        }
        if (handler->m_pNext != nullptr) {
            handler->m_pNext->m_pPrev = handler->m_pPrev;
        }
        return;
    }
}

void eVideoPlatform::OnResChange()
{
    const float factor = GetResolutionMultiplier();
    for (eResChangeHandler* handler = s_pResHandlers; handler != nullptr;) {
        // This covers a handler that removes itself. One that destroys its successor would leave
        // this pointer dangling.
        eResChangeHandler* const next = handler->m_pNext; // a handler may remove itself
        handler->OnResChange(factor);
        handler = next;
    }
}

mVec2 eVideoPlatform::GetResolution()
{
    return mVec2(static_cast<float>(s_nBufferWidth), static_cast<float>(s_nBufferHeight));
}

float eVideoPlatform::GetResolutionMultiplier()
{
    // Heights are measured against 720 lines: 720 gives 1, 1080 gives 1.5. The width plays no
    // part.
    return static_cast<float>(s_nBufferHeight) / 720.0f;
}

// Turns a scaled value back into its unscaled form. At 1080 lines a live 30 with an authored 20 is
// the untouched value and returns 20 exactly, so repeated saving adds no rounding error; a live 45
// returns 30.
float eVideoPlatform::GetStoredScaled(float live, float authored)
{
    const float factor = GetResolutionMultiplier();
    return factor <= 0.0f || live == authored * factor ? authored : live / factor;
}

// Makes a state object from the whole description and binds it, so earlier changes to other fields
// carry over. Without a device the edited description is kept and nothing is bound.
void eVideoPlatform::BindBlendState(const char* failure)
{
    if (s_pD3DDevice == nullptr) {
        return;
    }
    s_pBlendState = s_pD3DDevice->CreateBlendState(&s_pBlendDesc);
    LogIfNotMade(s_pBlendState, failure);
    s_pD3DDeviceContext->OMSetBlendState(s_pBlendState, nullptr, kSampleMaskAll);
}

void eVideoPlatform::BindRasterizerState(const char* failure)
{
    if (s_pD3DDevice == nullptr) {
        return;
    }
    s_pRasterizerState = s_pD3DDevice->CreateRasterizerState(&s_pRasterizerDesc);
    LogIfNotMade(s_pRasterizerState, failure);
    s_pD3DDeviceContext->RSSetState(s_pRasterizerState);
}

void eVideoPlatform::BindDepthStencilState(const char* failure)
{
    if (s_pD3DDevice == nullptr) {
        return;
    }
    s_pDepthStencilState = s_pD3DDevice->CreateDepthStencilState(&s_pDepthStencilDesc);
    LogIfNotMade(s_pDepthStencilState, failure);
    s_pD3DDeviceContext->OMSetDepthStencilState(s_pDepthStencilState, 0);
}

void eVideoPlatform::SetAlphaBlendEnable(bool enable)
{
    if (enable == s_bAlphaBlendEnable) {
        return;
    }
    s_bAlphaBlendEnable = enable;
    s_pBlendDesc.blendEnable = enable;
    BindBlendState("Failed to create blend state during alpha blend. %d");
}

// Switches the alpha channel of the write mask and leaves colour writing on. The force argument is
// for the case where the mask was changed past the record, as SetSoleAlphaWrite does; an equal
// flag would otherwise return early.
void eVideoPlatform::SetAlphaWriteEnable(bool enable, bool force)
{
    if (enable == s_bAlphaWriteEnable && !force) {
        return;
    }
    s_bAlphaWriteEnable = enable;
    s_pBlendDesc.renderTargetWriteMask = enable ? osGpuColorWrite_All
                                                : osGpuColorWrite_Red | osGpuColorWrite_Green | osGpuColorWrite_Blue;
    BindBlendState("Failed to create blend state during alpha write. %d");
}

void eVideoPlatform::SetSoleAlphaWrite()
{
    // The flag s_bAlphaWriteEnable is left alone, so going back to the mask it describes takes
    // SetAlphaWriteEnable with force.
    s_pBlendDesc.renderTargetWriteMask = osGpuColorWrite_Alpha;
    BindBlendState("Failed to create blend state during sole alpha write. %d");
}

void eVideoPlatform::SetBlendMode(int blendMode)
{
    // Fills the factors and the operation only. Whether blending is on stays with
    // SetAlphaBlendEnable.
    eMaterialData::GetBlendOfMode(blendMode, &s_pBlendDesc.srcBlend, &s_pBlendDesc.destBlend, &s_pBlendDesc.blendOp);
    BindBlendState("Failed to create blend state during blend mode. %d");
}

void eVideoPlatform::UpdateBlendState()
{
    // Binds the description as it stands, for changes made to its fields directly.
    BindBlendState("FAiled to create blend state. %d");
}

void eVideoPlatform::SetDepthFunc(osGpuComparison function)
{
    s_pDepthStencilDesc.depthFunc = function;
    BindDepthStencilState("Failed to create depth stencil state during depth func. %d");
}

void eVideoPlatform::UpdateDepthState()
{
    BindDepthStencilState("Failed to create depth stencil state. %d");
}

void eVideoPlatform::SetFillMode(osGpuFill mode)
{
    s_pRasterizerDesc.fillMode = mode;
    BindRasterizerState("Failed to create rasterizer state during fill mode. %d");
}

// Turns the test on or off; the rectangle is set separately by the eVideo function of the same
// name.
void eVideoPlatform::SetScissor(bool enable)
{
    s_pRasterizerDesc.scissorEnable = enable;
    BindRasterizerState("Failed to create rasterizer state during scissor. %d");
}

// Mode 0 draws both sides. Modes 1 and 2 both cull back faces and differ in which winding counts
// as the front, and the flip flag swaps them: mode 1 flipped gives the same state as mode 2
// unflipped. Other values leave the culling as it was.
void eVideoPlatform::SetBFCMode(unsigned int mode)
{
    // Every material's Apply sets its culling: an unchanged mode binds nothing.
    const osGpuRasterizerDesc last = s_pRasterizerDesc;
    switch (mode) {
    case 0:
        s_pRasterizerDesc.cullMode = osGpuCull::None;
        break;
    case 1:
        s_pRasterizerDesc.cullMode = osGpuCull::Back;
        s_pRasterizerDesc.frontCounterClockwise = !s_bFlipBFCMode;
        break;
    case 2:
        s_pRasterizerDesc.cullMode = osGpuCull::Back;
        s_pRasterizerDesc.frontCounterClockwise = s_bFlipBFCMode;
        break;
    default:
        break;
    }
    // A missing state object forces a bind even when the description is unchanged, as nothing
    // usable is bound then.
    if (s_pRasterizerDesc != last || s_pRasterizerState == nullptr) {
        // No message is passed, because a failure here could otherwise be logged for each material
        // drawn.
        BindRasterizerState(nullptr);
    }
}

// The stencil is an ordinary colour texture that can be drawn to and then sampled, not the stencil
// bits of the depth buffer.
void eVideoPlatform::InitializeStencil(int width, int height)
{
    if (s_pD3DDevice == nullptr) {
        return;
    }
    s_pStencil = s_pD3DDevice->CreateTexture2D({static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                   osGpuFormat::R8G8B8A8_UNORM,
                                                   osGpuBind_RenderTarget | osGpuBind_ShaderResource},
        nullptr);
    if (s_pStencil == nullptr) {
        cLogError_("mpDevice->CreateTexture2D failed! %d", kCreationFailed);
    } else {
        s_pStencilView = s_pD3DDevice->CreateRenderTargetView(s_pStencil.get());
        if (s_pStencilView == nullptr) {
            cLogError_("mpDevice->CreateDepthStencilView failed! %d", kCreationFailed);
        }
    }
    // Recorded even when creation failed. EnableStencil compares against this size, so it does not
    // try again on each switch.
    s_nStencilWidth = width;
    s_nStencilHeight = height;
    s_pStencilViewport = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
}

void eVideoPlatform::UninitializeStencil()
{
    // The targets saved by an open switch may go with the rest of the rebuild; binding
    // them again afterwards would bind freed views.
    s_nStencilEnableCount = 0;
    s_pSavedStencilTarget = nullptr;
    s_pSavedStencilDepth = nullptr;
    // The view goes before the texture it was made on.
    s_pStencilView.reset();
    s_pStencil.reset();
}

// Switches drawing to the stencil texture and back, saving the targets and the viewport in
// between. Asking for the state that already holds does nothing, so a second enable cannot
// overwrite the saved targets with the stencil's own.
void eVideoPlatform::EnableStencil(bool enable, bool clear)
{
    if (s_pD3DDeviceContext == nullptr || enable == (s_nStencilEnableCount != 0)) {
        return;
    }
    osGpuContext& context = *s_pD3DDeviceContext;
    if (!enable) {
        context.OMSetRenderTargets(1, &s_pSavedStencilTarget, s_pSavedStencilDepth);
        context.RSSetViewports(1, &s_savedStencilViewport);
        // Cleared so that no borrowed view is remembered once the switch is closed.
        s_pSavedStencilTarget = nullptr;
        s_pSavedStencilDepth = nullptr;
        s_nStencilEnableCount = 0;
        return;
    }
    const eViewport& fullscreen = *eVideo::GetFullscreenViewport();
    // Has to happen before the targets are saved, because UninitializeStencil wipes the saved
    // ones.
    if (fullscreen.width != s_nStencilWidth || fullscreen.height != s_nStencilHeight) {
        UninitializeStencil();
        InitializeStencil(fullscreen.width, fullscreen.height);
    }
    context.OMGetRenderTargets(1, &s_pSavedStencilTarget, &s_pSavedStencilDepth);
    uint32_t viewports = 1;
    context.RSGetViewports(&viewports, &s_savedStencilViewport);
    osGpuTarget* const stencil = s_pStencilView.get();
    context.OMSetRenderTargets(1, &stencil, s_pDepthStencilReadOnly.get());
    // The texture's own viewport applies just for the clear; the saved one returns below, so
    // drawing keeps the rectangle that was set before the switch.
    context.RSSetViewports(1, &s_pStencilViewport);
    if (clear) {
        ClearTarget(stencil, kOpaqueBlack);
    }
    context.RSSetViewports(1, &s_savedStencilViewport);
    s_nStencilEnableCount = 1;
}

void eVideoPlatform::SetStencilTexture(int slot)
{
    BindTextureResource(slot, s_pStencil.get());
}

void eVideoPlatform::GetStencilTexture(osGpuTexture** outTexture, short* outWidth, short* outHeight)
{
    *outTexture = s_pStencil.get();
    *outWidth = static_cast<short>(s_nStencilWidth);
    *outHeight = static_cast<short>(s_nStencilHeight);
}

void eVideoPlatform::ClearTarget(osGpuTarget* target, uint32_t colour)
{
    float rgba[4];
    // Unpacks the 32-bit colour into the four floats that the device call takes.
    eColor(colour).GetRGBA(rgba);
    s_pD3DDeviceContext->ClearRenderTargetView(target, rgba);
}

// Takes a texture off every stage that shows it and puts the null texture there, so that the
// device no longer refers to it. A null argument is ignored, as it would match every stage without
// a record.
void eVideoPlatform::ClearSetTexture(const eTexture* texture)
{
    if (texture == nullptr) {
        return;
    }
    for (int stage = 0; stage < kSamplerSlots; ++stage) {
        if (s_pCurTexture[stage] == texture) {
            SetNullTexture(stage);
            s_pCurTexture[stage] = nullptr;
        }
    }
}

// Changes the records alone and makes no device call, unlike ClearSetTexture. The stage is marked
// as having no texture, so a following SetNoTexture finds nothing to do.
void eVideoPlatform::ForgetTexture(const eTexture* texture)
{
    for (int stage = 0; stage < kSamplerSlots; ++stage) {
        if (s_pCurTexture[stage] == texture) {
            s_pCurTexture[stage] = nullptr;
            s_bNoTexture[stage] = true;
        }
    }
}

void eVideoPlatform::ClearTextures()
{
    // Every stage now shows the null texture, so no stage keeps a record of another; a
    // record left behind would make the next SetTexture of that texture bind nothing.
    for (int stage = 0; stage < kSamplerSlots; ++stage) {
        SetNullTexture(stage);
        s_pCurTexture[stage] = nullptr;
    }
}

// The common path for putting a texture on a stage. Stages out of range are ignored, which
// protects the arrays. It does not know which eTexture is behind the resource, so the caller looks
// after s_pCurTexture.
void eVideoPlatform::BindTextureResource(int stage, osGpuTexture* texture)
{
    if (s_pD3DDeviceContext == nullptr || stage < 0 || stage >= kSamplerSlots) {
        return;
    }
    s_pD3DDeviceContext->PSSetShaderResources(static_cast<uint32_t>(stage), 1, &texture);
    s_bNoTexture[stage] = false;
}

void eVideoPlatform::SetNoTexture(int stage)
{
    // An empty stage is skipped only when both records agree: a null entry alone could also mean
    // that the null texture is bound.
    if (stage < 0 || stage >= kSamplerSlots || (s_pCurTexture[stage] == nullptr && s_bNoTexture[stage])) {
        return;
    }
    BindTextureResource(stage, nullptr);
    s_pCurTexture[stage] = nullptr;
    // Must follow the bind, which sets this flag to false.
    s_bNoTexture[stage] = true;
}

// Needs a context; eVideo::BeginFrame checks for one before it calls this.
void eVideoPlatform::SetDefaultRenderTarget()
{
    osGpuTarget* const colour[] = {s_pRenderTarget.get()};
    s_pD3DDeviceContext->OMSetRenderTargets(1, colour, s_pDepthStencil.get());
}

// The primitive count serves the statistics alone; the device draws by the index count. The totals
// are cleared by eVideo::FlipRegistered once a frame.
void eVideoPlatform::DrawIndexedPrimitive(osGpuTopology topology, int baseVertex, unsigned int indexCount,
    unsigned int startIndex, unsigned int primitiveCount, bool isStatic)
{
    s_pD3DDeviceContext->IASetPrimitiveTopology(topology);
    s_pD3DDeviceContext->DrawIndexed(indexCount, startIndex, baseVertex);
    (isStatic ? eVideo::s_nRenderedStaticTris : eVideo::s_nRenderedDynamicTris) += static_cast<int>(primitiveCount);
    ++eVideo::s_nDrawCalls;
}

void eVideoPlatform::SetShadowInfo(const mPlane& nearPlane, float nearFade, float farFade)
{
    s_shadowNearPlane = nearPlane;
    s_fShadowNearFade = nearFade;
    s_fShadowFarFade = farFade;
}

SDL_Rect eVideoPlatform::GetSDLWindowRect()
{
    SDL_Rect rect {};
    SDL_GetWindowPosition(s_pSDLWindow, &rect.x, &rect.y);
    SDL_GetWindowSize(s_pSDLWindow, &rect.w, &rect.h);
    return rect;
}

void eVideoPlatform::SetSDLWindowSize(int width, int height)
{
    SDL_SetWindowSize(s_pSDLWindow, width, height);
}

bool eVideoPlatform::ISSDLFullscreen()
{
    // The flag of desktop full screen contains this bit, so the test holds for both kinds of full
    // screen.
    return (SDL_GetWindowFlags(s_pSDLWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool eVideoPlatform::WindowHasFocus()
{
    // Tests the mouse focus, so it tells whether the pointer is in the window; keyboard focus is
    // not asked for.
    return (SDL_GetWindowFlags(s_pSDLWindow) & SDL_WINDOW_MOUSE_FOCUS) != 0;
}

// Changes the window only. The buffer keeps its size, so nothing is rebuilt here.
void eVideoPlatform::ToggleFullscreen()
{
    s_bFullscreen = !s_bFullscreen;
    SDL_SetWindowFullscreen(s_pSDLWindow, FullscreenFlags(s_bFullscreen));
    KeepDisplayAwake(s_bFullscreen);
    if (!s_bFullscreen) {
        // A window coming back from full screen may land with its title bar above the screen, out
        // of reach of the mouse.
        KeepTitleBarOnScreen();
    }
}

void eVideoPlatform::WindowMaximized()
{
    // Undoes the maximising first, so that leaving full screen later leads back to a window of
    // normal size.
    SDL_RestoreWindow(s_pSDLWindow);
    SDL_SetWindowFullscreen(s_pSDLWindow, FullscreenFlags(true));
    KeepDisplayAwake(true);
    s_bFullscreen = true;
}

void eVideoPlatform::KeepDisplayAwake(bool awake)
{
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

// Shrinks a size to fit the bounds at its own aspect and centres it; a size that already fits is
// not enlarged. For 1920 x 1080 in 1366 x 728 the height is the limit: the width becomes 1920 *
// 728 / 1080 = 1294, and x is 36 from the left bound. Width and height must be positive.
SDL_Rect eVideoPlatform::FitWindow(int width, int height, const SDL_Rect& bounds)
{
    SDL_Rect fit {0, 0, width, height};
    if (width > bounds.w || height > bounds.h) {
        // Compared without division: width / height against bounds.w / bounds.h.
        if (int64_t {width} * bounds.h >= int64_t {height} * bounds.w) {
            fit.w = bounds.w;
            fit.h = static_cast<int>(int64_t {height} * bounds.w / width);
        } else {
            fit.w = static_cast<int>(int64_t {width} * bounds.h / height);
            fit.h = bounds.h;
        }
        // A very long and thin size could round down to 0; this keeps each side at 4 or more.
        fit.w = std::max(kMinBufferSide, fit.w);
        fit.h = std::max(kMinBufferSide, fit.h);
    }
    fit.x = bounds.x + (bounds.w - fit.w) / 2;
    fit.y = bounds.y + (bounds.h - fit.h) / 2;
    return fit;
}

void eVideoPlatform::PlaceWithinBounds(const SDL_Rect& usable, int* ioWidth, int* ioHeight)
{
    // The borders are known once the window manager has framed the window, if it has one.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    SDL_Rect inside = usable;
    // SDL returns 0 when it knows the borders. Otherwise the whole usable area is taken, as if the
    // window had none.
    if (SDL_GetWindowBordersSize(s_pSDLWindow, &top, &left, &bottom, &right) == 0) {
        inside = {usable.x + left, usable.y + top, usable.w - left - right, usable.h - top - bottom};
    }
    // Size and position refer to the area inside the borders, which is why the bounds were
    // narrowed by them. With a top border of 30 the highest position is 30 below the usable edge.
    const SDL_Rect placed = FitWindow(*ioWidth, *ioHeight, inside);
    if (placed.w != *ioWidth || placed.h != *ioHeight) {
        SDL_SetWindowSize(s_pSDLWindow, placed.w, placed.h);
    }
    SDL_SetWindowPosition(s_pSDLWindow, placed.x, placed.y);
    *ioWidth = placed.w;
    *ioHeight = placed.h;
}

// Moves the window down when its top border would lie above coordinate 0. With a border of 30 and
// y at 10, y becomes 30 and the title bar starts at 0; x stays as it is.
void eVideoPlatform::KeepTitleBarOnScreen()
{
    int top = 0;
    if (SDL_GetWindowBordersSize(s_pSDLWindow, &top, nullptr, nullptr, nullptr) != 0) {
        return; // no borders known, as under the offscreen driver
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(s_pSDLWindow, &x, &y);
    if (y < top) {
        SDL_SetWindowPosition(s_pSDLWindow, x, top);
    }
}
