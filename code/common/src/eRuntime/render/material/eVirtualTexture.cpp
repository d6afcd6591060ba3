#include "eRuntime/render/material/eVirtualTexture.h"

#include "eRuntime/render/material/eRenderTarget.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eVirtualTexture, eTexture>;

eVirtualTexture::eVirtualTexture(cBase* owner) : cReflected(owner) { SetStateFlag(kState_Virtual, true); }

const cPropertyGroup* eVirtualTexture::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Field<&eVirtualTexture::m_renderTarget>(ePropertyKind_Texture, "Render target",
                                                               "Render target to use for effect")
            .Accepts(eRenderTarget::Type()),
    });
    return &s_general;
}

void eVirtualTexture::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { m_renderTarget.Write(block); });
}

bool eVirtualTexture::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_renderTarget.Read(block);
        return true;
    });
}

void eVirtualTexture::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                      unsigned int flags)
{
    eTexture::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_renderTarget.cHandle::Get(), mask, this, visit, context, flags);
}

cHandleT<eTexture> eVirtualTexture::GetSelfHandle() const { return cHandleT<eTexture>(this); }

void eVirtualTexture::TakeRenderTargetSize()
{
    if (const eRenderTarget* const target = m_renderTarget.Get()) {
        SetSize(target->GetWidth(), target->GetHeight());
    }
}
