/*
 * Lets a render target stand in as a texture. The constructor marks the texture as virtual, and
 * TakeRenderTargetSize copies the target's size into it.
 */
#include "eRuntime/render/material/eVirtualTexture.h"

#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/system/eReadHandles.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eVirtualTexture, eTexture>;

// A render target that is not loaded leaves the handle empty and the texture readable.
const cFields& eVirtualTexture::Fields()
{
    // Builds on the cNamed properties and not on those of eTexture, so the format, modes and size
    // are not stored with it.
    static const cFieldTable<1> s_fields("General", cNamed::Properties(), {
        cField<&eVirtualTexture::m_renderTarget>(ePropertyKind_Texture, "Render target", "Render target to use for effect")
            .Shown([](cPropertyDesc& record) { record.Accepts(eRenderTarget::Type()); })
            .ReadBy<&eReadHandleOrEmpty<cHandleT<eRenderTarget>>>(),
    });
    return s_fields;
}

eVirtualTexture::eVirtualTexture(cBase* owner) : cReflected(owner) { SetStateFlag(kState_Virtual, true); }

cHandleT<eTexture> eVirtualTexture::GetSelfHandle() const { return cHandleT<eTexture>(this); }

void eVirtualTexture::TakeRenderTargetSize()
{
    // Without a render target the texture keeps the size it had.
    if (const eRenderTarget* const target = m_renderTarget.Get()) {
        SetSize(target->GetWidth(), target->GetHeight());
    }
}
