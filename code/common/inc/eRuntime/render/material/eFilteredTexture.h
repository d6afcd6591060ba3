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

    static const cPropertyGroup* Properties();

    const cBaseArrayT<eTextureFilter>& GetFilters() const { return m_filters; }
    cBaseArrayT<eTextureFilter>& GetFilters() { return m_filters; }

    void Write(cFile& file) const override;
    // Version 1 only; false, with the block skipped, for another or a failing base part.
    // Every stored filter must be a texture filter; when one cannot be read, none is kept.
    // Takes the render target's size when the handle resolves.
    bool Read(cFile& file, cMemPool* pool) override;
    // The base's visit, then each filter's own.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;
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

    cBaseArrayT<eTextureFilter> m_filters;
};

extern template class cReflected<eFilteredTexture, eVirtualTexture>;
