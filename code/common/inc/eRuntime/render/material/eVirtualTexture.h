#pragma once

// eVirtualTexture: the abstract base of the textures produced at draw time: each kind fills
// the render target it names (when stale for this frame) and binds it. The render target
// is referenced, not owned. Read on the loader thread or the main thread; applied on the
// main thread inside a frame.

#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cHandle.h"

class eRenderTarget;

class eVirtualTexture : public cReflected<eVirtualTexture, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eVirtualTexture", .friendlyName = "Virtual Texture", .id = 309, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit eVirtualTexture(cBase* owner);

    // "General": the render target, which the visit reaches.
    static const cFields& Fields();

    cHandleT<eRenderTarget> GetRenderTarget() const { return m_renderTarget; }
    void SetRenderTarget(cHandleT<eRenderTarget> target) { m_renderTarget = target; }

protected:
    // The handle of this texture, as the render target's fill stamp records it.
    cHandleT<eTexture> GetSelfHandle() const;
    // Takes the render target's size when the handle resolves.
    void TakeRenderTargetSize();

private:
    cHandleT<eRenderTarget> m_renderTarget;
};

extern template class cReflected<eVirtualTexture, eTexture>;
