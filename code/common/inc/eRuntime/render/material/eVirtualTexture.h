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

    static const cPropertyGroup* Properties();

    cHandleT<eRenderTarget> GetRenderTarget() const { return m_renderTarget; }
    void SetRenderTarget(cHandleT<eRenderTarget> target) { m_renderTarget = target; }

    void Write(cFile& file) const override;
    // Version 1 only; false, with the block skipped, for another or a failing texture part.
    bool Read(cFile& file, cMemPool* pool) override;
    // The base's visit, then the render target's.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;

protected:
    // The handle of this texture, as the render target's fill stamp records it.
    cHandleT<eTexture> GetSelfHandle() const;
    // Takes the render target's size when the handle resolves.
    void TakeRenderTargetSize();

private:
    cHandleT<eRenderTarget> m_renderTarget;
};

extern template class cReflected<eVirtualTexture, eTexture>;
