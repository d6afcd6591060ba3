#pragma once

// eVideoPlatform: the static back end of the renderer. It opens the game window through
// SDL2, creates the device (osGpu) with its immediate context and swap chain, owns the
// back buffer's view, the main depth buffer, a sampleable copy of the back buffer and the
// null texture, and keeps the one set of render-state descriptions that the setters edit
// and bind. It rebuilds what depends on the back buffer when the size or mode changes or
// the device is lost. Main thread only, except that every device call the background
// loader can reach is made under the device lock (LockDevice), which also hands the
// device's GL context to the thread that holds it.

#include "eRuntime/view/eViewport.h"

#include "cFoundation/system/cLock.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mVec2.h"

#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <memory>

struct SDL_Window;
class eResChangeHandler;
class eTexture;
class osGpuContext;
class osGpuDevice;
class osGpuSamplerState;
class osGpuSwapChain;
class osGpuTarget;
class osGpuTexture;
struct osGpuBlendDesc;
struct osGpuDepthStencilDesc;
struct osGpuRasterizerDesc;
struct osGpuSamplerDesc;
struct osGpuViewport;
template <class Desc>
class osGpuState;
using osGpuBlendState = osGpuState<osGpuBlendDesc>;
using osGpuRasterizerState = osGpuState<osGpuRasterizerDesc>;
using osGpuDepthStencilState = osGpuState<osGpuDepthStencilDesc>;
enum class osGpuComparison : uint32_t;
enum class osGpuFill : uint32_t;
enum class osGpuTopology : uint32_t;

// Stand-ins for the handles of the start-up calls. The instance, the icon and the window
// procedure are accepted and never used: the SDL2 window keeps its own. The window handle
// is the SDL2 window itself, which is the swap chain's output.
using eInstanceHandle = void*;
using eIconHandle = void*;
using eWindowProc = void*;
using eWindowHandle = SDL_Window*;

// What a swap chain is made or resized for.
struct eSwapChainDesc {
    int width = 0; // pixels
    int height = 0;
    eWindowHandle window = nullptr;
};

class eVideoPlatform {
public:
    static constexpr int kSamplerSlots = 4;
    static constexpr uint32_t kNoLockOwner = 0xFFFFFFFF;
    static constexpr int kGammaRampSize = 256;
    // Capability bits: vertex programs, pixel programs.
    static constexpr uint32_t kCapVertexShaders = 1;
    static constexpr uint32_t kCapPixelShaders = 2;
    // The layer reports a failed creation as null; the messages keep their result code.
    static constexpr int kCreationFailed = static_cast<int>(0x887A0001); // osGpuResult_InvalidCall

    // Window and device.
    static SDL_Window* s_pSDLWindow;
    static eWindowHandle s_hWnd;
    static bool s_bFullscreen;
    static int s_nBufferWidth; // pixels of the back buffer and every full-screen view
    static int s_nBufferHeight;
    static uint32_t s_nCapFlags;
    static std::unique_ptr<osGpuDevice> s_pD3DDevice;
    static osGpuContext* s_pD3DDeviceContext; // the device's
    static osGpuSwapChain* s_pSwapChain; // the device's
    static osGpuTexture* s_pRenderTargetTex; // the swap chain's back buffer
    static std::unique_ptr<osGpuTarget> s_pRenderTarget;
    static std::unique_ptr<osGpuTexture> s_pDepthStencilTex;
    static std::unique_ptr<osGpuTarget> s_pDepthStencil;
    // The main depth buffer again, for draws that test it and must leave it as it is.
    static std::unique_ptr<osGpuTarget> s_pDepthStencilReadOnly;
    // A copy of the back buffer that effects sample; a texture is its own view.
    static std::unique_ptr<osGpuTexture> s_pFramebufferTexture;
    // 2×2 opaque black, bound wherever no texture is.
    static std::unique_ptr<osGpuTexture> s_pNullTextureResource;

    // The one set of state descriptions, and the states last made from them and bound.
    static osGpuBlendDesc s_pBlendDesc;
    static const osGpuBlendState* s_pBlendState;
    static osGpuRasterizerDesc s_pRasterizerDesc;
    static const osGpuRasterizerState* s_pRasterizerState;
    static osGpuDepthStencilDesc s_pDepthStencilDesc;
    static const osGpuDepthStencilState* s_pDepthStencilState;
    static osGpuSamplerDesc s_pSamplerDesc[kSamplerSlots];
    static const osGpuSamplerState* s_pSamplerState[kSamplerSlots];
    // The texture bound to each pixel stage; null where the null texture is, or nothing
    // when s_bNoTexture says so.
    static const eTexture* s_pCurTexture[kSamplerSlots];
    // The stages left with no device texture at all (they read transparent black) by
    // SetNoTexture or ForgetTexture; any bind clears the mark.
    static bool s_bNoTexture[kSamplerSlots];

    static bool s_bAlphaBlendEnable;
    static bool s_bAlphaWriteEnable;
    static bool s_bWireframe;
    static bool s_bFlipBFCMode;
    static bool s_bVSyncEnabled;
    static bool s_bProgressive;
    static float s_fGamma; // 0 to 1
    static eViewport s_viewport;
    static eViewport s_scissor;

    // The device lock and the thread that took it last (kNoLockOwner: none).
    static cLock s_deviceLock;
    static volatile uint32_t s_nLockedThreadId;
    static int s_nStencilWidth;
    static int s_nStencilHeight;

    // The stencil texture, as large as the full-screen viewport: shadow volumes count into
    // it with colour blending and the shadow fill samples it (a texture is its own view).
    static std::unique_ptr<osGpuTexture> s_pStencil;
    static std::unique_ptr<osGpuTarget> s_pStencilView;
    static osGpuViewport s_pStencilViewport;
    // 1 while drawing goes into the stencil texture, else 0.
    static int s_nStencilEnableCount;
    // What was bound when the stencil texture was switched in; bound again when it goes.
    static osGpuTarget* s_pSavedStencilTarget;
    static osGpuTarget* s_pSavedStencilDepth;
    static osGpuViewport s_savedStencilViewport;

    static eResChangeHandler* s_pResHandlers;
    static mPlane s_shadowNearPlane;
    static float s_fShadowNearFade;
    static float s_fShadowFarFade;

    // Start-up: the saved size, then the options "width", "height", "fullscreen" and
    // "windowed" over the buffer size and the configuration, the window, then the device.
    // A window of no saved or given size fits the primary display's usable bounds
    // (FitWindow), and the back buffer takes its size. False when the window or the device
    // cannot be made.
    static bool Initialize(eInstanceHandle instance, eIconHandle icon, eWindowProc hook);
    // The SDL2 window, or null (logged).
    static eWindowHandle CreateWin(const char* title, int width, int height, bool fullscreen, eWindowProc hook,
        eIconHandle icon);
    // The device for the full-screen form of window.
    static bool Initialize(eWindowHandle window);
    // The device for window at width × height.
    static bool Initialize(eWindowHandle window, int width, int height);
    // Device, context, swap chain, null texture, default states, registered resources.
    static bool InitializeDevice(const eSwapChainDesc& desc);
    // The back buffer's view, the framebuffer copy and the main depth buffer.
    static void InitializeRTVandDSV(int width, int height);
    // Writes the default descriptions, makes and binds every state and the null texture.
    static void ResetStates();
    static void Uninitialize();

    static void SetGamma(float gamma);
    static float GetGamma() { return s_fGamma; }
    // The ramp for s_fGamma: the same 16-bit curve in red, green and blue.
    static void MakeGammaRamp(uint16_t (&outRamp)[3][kGammaRampSize]);
    // Values "Width", "Height" and "Gamma" of the settings key "Video"; what is missing
    // is left as it was. The size is true when both values were saved.
    static bool LoadWindowResolution(int* ioWidth, int* ioHeight);
    static void LoadWindowGamma(float* ioGamma);
    static void SaveWindowSettings();

    // Device lock. The owner id is written on every acquire and cleared on every release,
    // nested ones too; it serves inspection only.
    static void LockDevice(bool lock);
    static bool IsDeviceLocked() { return s_nLockedThreadId != kNoLockOwner; }
    static void CheckLock() {}
    // Remakes everything that depends on the back buffer or the device at the new size
    // and mode; with the current size only when force. False when the rebuild failed.
    static bool Reinitialize(eWindowHandle window, int width, int height, bool fullscreen, bool force, bool unused);
    static void ResizeBuffer(const eSwapChainDesc& desc);
    // Presents the back buffer, rebuilding everything when the device was lost, then
    // gives the registrars their frame. The rectangles and the window are not used.
    static void Present(const eViewport* source, const eViewport* destination, eWindowHandle window);

    // Resolution-change handlers.
    static void AddResChangeHandler(eResChangeHandler* handler);
    static void RemoveResChangeHandler(eResChangeHandler* handler);
    static void OnResChange();
    static mVec2 GetResolution();
    static float GetResolutionMultiplier();
    // The stored form of a value the screen scales (live = authored x the resolution
    // multiplier): the authored value while the live one follows it, else the live one
    // (edited, or a new object's) brought back to a 720-line screen. What was read then
    // writes back unchanged on any screen.
    static float GetStoredScaled(float live, float authored);

    // Render states: each setter edits one field of a description, makes the state and
    // binds it.
    static void SetAlphaBlendEnable(bool enable);
    static void SetAlphaWriteEnable(bool enable, bool force);
    static void SetSoleAlphaWrite();
    // blendMode: eMaterial's blend mode (None 0, Transparent 1, Add 2, Subtract 3).
    static void SetBlendMode(int blendMode);
    static void UpdateBlendState();
    static void SetDepthFunc(osGpuComparison function);
    static void UpdateDepthState();
    static void SetFillMode(osGpuFill mode);
    static void SetScissor(bool enable);
    // 0: cull nothing; 1: cull clockwise triangles; 2: cull counter-clockwise ones; the
    // two swap while the flipped mode is on. Other modes change nothing.
    static void SetBFCMode(unsigned int mode);
    static osGpuBlendDesc& GetBlendState() { return s_pBlendDesc; }
    static osGpuDepthStencilDesc& GetDepthState() { return s_pDepthStencilDesc; }
    static void EnableWireframe(bool enable) { s_bWireframe = enable; }
    static bool IsWireframeEnabled() { return s_bWireframe; }
    static void ChangeVSync(bool enable) { s_bVSyncEnabled = enable; }
    static bool GetVSync() { return s_bVSyncEnabled; }
    static void SetFlippedBFCMode(bool flipped) { s_bFlipBFCMode = flipped; }
    static bool IsFlippedBFCMode() { return s_bFlipBFCMode; }
    static bool HasVertexShaders() { return (s_nCapFlags & kCapVertexShaders) != 0; }
    static bool HasPixelShaders() { return (s_nCapFlags & kCapPixelShaders) != 0; }

    // Stencil texture. Creation failures are logged and leave the views null, so that
    // drawing into it has no effect.
    static void InitializeStencil(int width, int height);
    // Releases the texture and its views. A switch into it that is still open is dropped.
    static void UninitializeStencil();
    // Switches drawing into the stencil texture (cleared to opaque black when clear) and
    // back. Switching in while in, or out while out, does nothing. The main depth stays
    // bound read-only inside, so volumes are depth-tested without writing depth, and
    // switching out binds again both the target and the depth view that were bound.
    static void EnableStencil(bool enable, bool clear);
    // The stencil texture on pixel stage slot.
    static void SetStencilTexture(int slot);
    static void GetStencilTexture(osGpuTexture** outTexture, short* outWidth, short* outHeight);
    // Clears target to colour (0xAARRGGBB), whatever viewport or scissor is set.
    static void ClearTarget(osGpuTarget* target, uint32_t colour);

    // Textures and targets.
    // Every stage holding texture gets the null texture and forgets it.
    static void ClearSetTexture(const eTexture* texture);
    // Every stage holding texture forgets it, binding nothing: for a texture whose device
    // texture goes (the device unbinds a deleted texture itself).
    static void ForgetTexture(const eTexture* texture);
    // The null texture on every stage, and no stage's record left.
    static void ClearTextures();
    // The null texture on stage; the stage's record stays.
    static void SetNullTexture(int stage) { BindTextureResource(stage, s_pNullTextureResource.get()); }
    // No device texture on stage, so that it reads transparent black, and no record;
    // nothing when the stage holds none already.
    static void SetNoTexture(int stage);
    // Binds a device texture to a pixel stage; textures apply themselves through it.
    static void BindTextureResource(int stage, osGpuTexture* texture);
    static void SetDefaultRenderTarget();
    // Inside a frame: copies the back buffer into s_pFramebufferTexture and draws the copy
    // over viewport of view, opaque, then binds again what was bound before. The programs,
    // constants, sampler and texture of the copy stay bound.
    static void CopyFramebufferTexture(osGpuTarget* view, const osGpuViewport* viewport);
    static void DrawIndexedPrimitive(osGpuTopology topology, int baseVertex, unsigned int indexCount,
        unsigned int startIndex, unsigned int primitiveCount, bool isStatic);
    static osGpuDevice* GetDevice() { return s_pD3DDevice.get(); }
    static osGpuContext* GetDeviceContext() { return s_pD3DDeviceContext; }
    static osGpuSwapChain* GetSwapChain() { return s_pSwapChain; }
    static eWindowHandle GetHWnd() { return s_hWnd; }
    static bool IsInitialized() { return s_pD3DDevice != nullptr; }

    // Shadows.
    static void SetShadowInfo(const mPlane& nearPlane, float nearFade, float farFade);
    static const mPlane& GetShadowNearPlane() { return s_shadowNearPlane; }
    static float GetShadowNearFade() { return s_fShadowNearFade; }
    static float GetShadowFarFade() { return s_fShadowFarFade; }

    // Window.
    // The first window within bounds: width × height when it fits, else made smaller at
    // its aspect (no side under 4) until it does; centred in bounds either way.
    static SDL_Rect FitWindow(int width, int height, const SDL_Rect& bounds);
    static SDL_Rect GetSDLWindowRect();
    static void SetSDLWindowSize(int width, int height);
    // Either kind of SDL full screen.
    static bool ISSDLFullscreen();
    static bool IsFullscreen() { return s_bFullscreen; }
    static bool WindowHasFocus();
    static void ToggleFullscreen();
    static void WindowMaximized();

private:
    // Under the device lock: the device for s_hWnd at the buffer size, then its views.
    static bool InitializeLocked();
    // Makes the blend, rasterizer or depth-stencil state of the description and binds
    // it; logs failure with the message.
    static void BindBlendState(const char* failure);
    static void BindRasterizerState(const char* failure);
    static void BindDepthStencilState(const char* failure);
    static bool CreateNullTexture();
    static void ReleaseBackBufferViews();
    static void ApplyGammaRamp();
    static void LogAdapter();
    // The screensaver and display sleep are allowed in a window, held off in full screen.
    static void KeepDisplayAwake(bool awake);
    // A window whose top edge lies above its top border moves down to show its title bar.
    static void KeepTitleBarOnScreen();
    // The window made at ioWidth × ioHeight fitted again within usable less its borders,
    // where they are known, and moved there; the size it has comes back.
    static void PlaceWithinBounds(const SDL_Rect& usable, int* ioWidth, int* ioHeight);
};
