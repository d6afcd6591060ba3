#pragma once

// eFrameBufferTexture: the frame drawn so far, as a texture: the first material to bind it
// in a frame copies the back buffer into its render target (referenced, not owned), with
// the alpha channel made opaque when asked, and every binding samples that copy. Read on
// the loader thread or the main thread; applied on the main thread inside a frame.

#include "eRuntime/render/material/eVirtualTexture.h"

class eFrameBufferTexture : public cReflected<eFrameBufferTexture, eVirtualTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFrameBufferTexture", .friendlyName = "FrameBuffer Texture", .id = 313};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    explicit eFrameBufferTexture(cBase* owner) : cReflected(owner) {}

    // "General": "Clear Alpha Channel".
    static const cFields& Fields();
    // Takes the render target's size once the block has read.
    bool OnRead(unsigned int version);

    bool ClearsAlphaChannel() const { return m_bClearAlphaChannel; }

    // Copies the back buffer into the render target unless it was already copied for this
    // texture in this frame, then binds the render target to stage. Nothing while the
    // target is missing, has no texture of its own or is being drawn into.
    void Apply(int stage, const eCamera* camera, const eWorld* world) const override;

private:
    // The copy's alpha made opaque, drawn into the selected target with alpha-only writes.
    void ClearAlpha(eRenderTarget& target, const eCamera* camera) const;

    bool m_bClearAlphaChannel = true;
};

extern template class cReflected<eFrameBufferTexture, eVirtualTexture>;
