/*
 * A texture whose image comes from a chain of filters drawn into a render target. The filters run
 * lazily: Apply checks whether the target is stale for this texture, runs them if so, and then
 * applies the target in this texture's place. Texture coordinates also come from the target while
 * there is one.
 */
#include "eRuntime/render/material/eFilteredTexture.h"

#include "eRuntime/render/material/eRenderTarget.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eFilteredTexture, eVirtualTexture>;

const cFields& eFilteredTexture::Fields()
{
    using T = eFilteredTexture;
    static const cFieldTable<1> s_fields("General", eVirtualTexture::Properties(), {
        cField<&T::m_filters>(cPropertyDesc::ListAccessors<nullptr, &T::GetFilterElement, &T::GetNumFilters>(
            cPropertyKind_SubObject, "Filters", "Filters to apply to the texture", kMaxEditedFilters)
                                  .Accepts(eTextureFilter::Type()))
            .ReadBy<&T::ReadFilters>(),
    });
    return s_fields;
}

bool eFilteredTexture::ReadFilters(cBaseArrayT<eTextureFilter>& filters, cReadBlock& block)
{
    if (!filters.Read(block)) {
        // Drops whatever was read before the failure, so no partial filter list remains.
        filters.RemoveAll();
        return false;
    }
    return true;
}

bool eFilteredTexture::OnRead(unsigned int /*version*/)
{
    TakeRenderTargetSize();
    return true;
}

void eFilteredTexture::GetFullTexCoords(mVec4* out) const
{
    if (const eRenderTarget* const target = GetRenderTarget().Get()) {
        target->GetFullTexCoords(out);
    } else {
        eTexture::GetFullTexCoords(out);
    }
}

void eFilteredTexture::Apply(int stage, const eCamera* camera, const eWorld* world) const
{
    eRenderTarget* const target = GetRenderTarget().Get();
    // With no target, or with one that is in use, the call leaves the stage as it was and runs no
    // filter.
    if (target == nullptr || target->IsInUse()) {
        return;
    }
    // Staleness is asked for this texture's own handle, the same one RunFilters passes to
    // ForceClean.
    if (target->IsRenderTargetStale(GetSelfHandle())) {
        RunFilters(*target, camera, world);
    }
    target->Apply(stage, camera, world);
}

void eFilteredTexture::RunFilters(eRenderTarget& target, const eCamera* camera, const eWorld* world) const
{
    const int last = m_filters.GetSize() - 1;
    for (int i = 0; i <= last; ++i) {
        if (const eTextureFilter* const filter = m_filters.Get(i)) {
            // Only the last filter is given the target; with three filters, 0 and 1 get an empty
            // handle and 2 gets the target.
            filter->Apply(i == last ? cHandleT<eTexture>(&target) : cHandleT<eTexture>(), camera, world);
        }
    }
    // Reached for an empty list too: last is then -1 and the loop does not run.
    target.ForceClean(GetSelfHandle());
}
