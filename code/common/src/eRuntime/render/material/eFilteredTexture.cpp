#include "eRuntime/render/material/eFilteredTexture.h"

#include "eRuntime/render/material/eRenderTarget.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eFilteredTexture, eVirtualTexture>;

const cPropertyGroup* eFilteredTexture::Properties()
{
    static const cPropertyTable s_general("General", eVirtualTexture::Properties(), {
        cPropertyDesc::ListAccessors<nullptr, &eFilteredTexture::GetFilterElement, &eFilteredTexture::GetNumFilters>(
            cPropertyKind_SubObject, "Filters", "Filters to apply to the texture", kMaxEditedFilters)
            .Accepts(eTextureFilter::Type()),
    });
    return &s_general;
}

void eFilteredTexture::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { m_filters.Write(block); });
}

bool eFilteredTexture::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        if (!m_filters.Read(block)) {
            m_filters.RemoveAll();
            return false;
        }
        TakeRenderTargetSize();
        return true;
    });
}

void eFilteredTexture::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                       unsigned int flags)
{
    eVirtualTexture::VisitReferences(mask, referrer, visit, context, flags);
    for (int i = 0; i < m_filters.GetSize(); ++i) {
        cObject::VisitReferenced(m_filters.Get(i), mask, this, visit, context, flags);
    }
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
    if (target == nullptr || target->IsInUse()) {
        return;
    }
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
            filter->Apply(i == last ? cHandleT<eTexture>(&target) : cHandleT<eTexture>(), camera, world);
        }
    }
    target.ForceClean(GetSelfHandle());
}
