#pragma once

// eFilteredTexture: a texture made by a chain of texture filters: the first material to
// bind it in a frame runs the chain, the last filter drawing into the render target
// (referenced, not owned), and every binding samples that target. It owns its filters.
// Read on the loader thread or the main thread; applied on the main thread inside a frame.

#include "eRuntime/render/material/eTextureFilter.h"
#include "eRuntime/render/material/eVirtualTexture.h"

#include "cFoundation/container/cBaseArray.h"

class eFilteredTexture : public cReflected<eFilteredTexture, eVirtualTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFilteredTexture", .friendlyName = "Filtered Texture", .id = 316};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr uint32_t kMaxEditedFilters = 32; // offered by an editor, not a stored limit

    explicit eFilteredTexture(cBase* owner) : cReflected(owner), m_filters(this) {}

    // "General": the owned filters, which the visit reaches by rising index. A list that
    // does not read leaves none.
    static const cFields& Fields();
    // Takes the render target's size once the block has read.
    bool OnRead(unsigned int version);

    const cBaseArrayT<eTextureFilter>& GetFilters() const { return m_filters; }
    cBaseArrayT<eTextureFilter>& GetFilters() { return m_filters; }

    // The render target's, when it resolves.
    void GetFullTexCoords(mVec4* out) const override;

    // Runs the filters unless the target was already filled for this texture in this
    // frame, then binds the render target to stage. Nothing while the target is missing or
    // being drawn into.
    void Apply(int stage, const eCamera* camera, const eWorld* world) const override;

private:
    // Each filter by rising index; only the one in the last slot draws into the target.
    void RunFilters(eRenderTarget& target, const eCamera* camera, const eWorld* world) const;
    const cBase* GetFilterElement(int index) const { return m_filters.Get(index); }
    int GetNumFilters() const { return m_filters.GetSize(); }
    static bool ReadFilters(cBaseArrayT<eTextureFilter>& filters, cReadBlock& block);

    cBaseArrayT<eTextureFilter> m_filters;
};

extern template class cReflected<eFilteredTexture, eVirtualTexture>;
