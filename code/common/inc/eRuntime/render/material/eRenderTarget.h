#pragma once

// eRenderTarget: a texture the engine draws into (reflections, filtered copies, shadows),
// with an optional depth buffer, or drawing into the video platform's stencil texture. It
// owns its device record (eRenderTargetData), never shared, made again after every read,
// copy, setting change and device rebuild, and remembers which texture it was last filled
// for in which frame. Read on the loader thread or the main thread (device work under the
// device lock); Select, Unselect, Apply and Flip on the main thread inside a frame.

#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/system/ePlatformWriteTable.h"

#include "cFoundation/object/cHandle.h"

#include <cstdint>

class eRenderTargetData;
class osGpuTarget;
class osGpuTexture;
struct eViewport;

class eRenderTarget : public cReflected<eRenderTarget, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eRenderTarget", .friendlyName = "Render Target", .id = 13};
    static constexpr unsigned int kVersion = 3; // of the stored block
    static constexpr unsigned int kOldestVersion = 1; // no stencil or alpha-write byte

    // "General": the image settings and the three buffer choices; then the platform chunk.
    static const cFields& Fields();
    // Makes the device target once the block has read.
    bool OnRead(unsigned int version);

    explicit eRenderTarget(cBase* owner);
    // Frees the device record.
    ~eRenderTarget() override;
    // Copies the settings and size, never the device record or the fill stamp, then makes
    // a device record of its own.
    eRenderTarget& operator=(const eRenderTarget& source);

    bool HasDepthBuffer() const { return m_bDepthBuffer; }
    bool UsesStencilBuffer() const { return m_bUseStencilBuffer; }
    bool HasAlphaWrites() const { return m_bEnableAlphaWrites; }
    // Each rebuilds the device record.
    void SetDepthBuffer(bool on);
    void SetUseStencilBuffer(bool on);
    void SetEnableAlphaWrites(bool on);
    bool IsInUse() const { return m_bInUse != 0; }
    const eRenderTargetData* GetPlatformData() const { return m_pData; }

    // The fill stamp: a target filled for texture in this frame is not filled again.
    static void Flip() { ++s_nMagicNum; }
    static uint32_t GetMagicNum() { return s_nMagicNum; }
    void ForceClean(cHandleT<eTexture> texture);
    // True unless the target was filled for texture in this frame.
    bool IsRenderTargetStale(cHandleT<eTexture> texture) const;

    // Device side. CreateData (re)builds the record's textures and views when the device
    // exists; a size of 0 either way, or a failed creation (logged), leaves none.
    void CreateData();
    void PlatformFree();
    // Makes the target the destination of drawing for texture (it counts as filled for it
    // this frame), cleared as asked to colour (0xAARRGGBB) and depth 1, with viewport set
    // when given. Nothing without a texture.
    void Select(cHandleT<eTexture> texture, bool clearColour, bool clearDepth, uint32_t colour,
                const eViewport* viewport);
    // Binds again what was bound when Select ran.
    void Unselect();
    void Apply(int stage, const eCamera* camera, const eWorld* world) const override;

    // The registrar's slots: nothing is made per device, and each presented frame
    // advances the fill stamp.
    static bool Initialize() { return true; }
    static void Uninitialize() {}

    // The rebuild's two walks over the targets of exactly this class: the release pass
    // drops the textures and views of every target that draws into a texture of its own
    // (the records stay); the re-create pass runs CreateData on every one. Each takes the
    // object table's lock.
    static void ReleaseAllPlatformData();
    static void CreateAllPlatformData();

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eRenderTarget> s_platformWrite;

private:
    // The settings of a target that draws into a texture of its own.
    bool IsOwnTextureTarget() const { return !m_bUseStencilBuffer; }
    // Own target: a new colour texture, its view and the depth buffer when asked.
    void CreateOwnTextures();
    // A stencil target takes the stencil texture's size, which it draws at.
    void TakeStencilSize();
    // The view drawing goes into and the texture sampling reads; null when there is none.
    osGpuTarget* GetDrawView() const;
    osGpuTexture* GetColourTexture() const;

    static uint32_t s_nMagicNum; // frames presented, from 1

    bool m_bDepthBuffer = false;
    bool m_bUseStencilBuffer = false;
    bool m_bEnableAlphaWrites = false;
    uint8_t m_bInUse = 0; // 1 between Select and Unselect
    eRenderTargetData* m_pData = nullptr; // owned, in the pool that holds the target
    uint32_t m_nCleanFrame = 0; // s_nMagicNum when last filled
    cHandleT<eTexture> m_cleanTexture; // the texture last filled for
};

extern template class cReflected<eRenderTarget, eTexture>;
