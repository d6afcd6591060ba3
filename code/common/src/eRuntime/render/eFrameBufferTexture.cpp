/*
 * Registers one boolean field on top of the virtual texture's properties, and ends each read,
 * whatever the block's version, by calling TakeRenderTargetSize and reporting success.
 */
#include "eRuntime/render/eFrameBufferTexture.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eFrameBufferTexture, eVirtualTexture>;

const cFields& eFrameBufferTexture::Fields()
{
    static const cFieldTable<1> s_fields("General", eVirtualTexture::Properties(), {
        cField<&eFrameBufferTexture::m_bClearAlphaChannel>(cPropertyKind_Bool, "Clear Alpha Channel",
            "Ignore Alpha Channel"),
    });
    return s_fields;
}

bool eFrameBufferTexture::OnRead(unsigned int /*version*/)
{
    TakeRenderTargetSize();
    return true;
}
