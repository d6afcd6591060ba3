#include "eRuntime/render/eFrameBufferTexture.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eFrameBufferTexture, eVirtualTexture>;

const cPropertyGroup* eFrameBufferTexture::Properties()
{
    static const cPropertyTable s_general("General", eVirtualTexture::Properties(), {
        cPropertyDesc::Field<&eFrameBufferTexture::m_bClearAlphaChannel>(cPropertyKind_Bool, "Clear Alpha Channel",
                                                                         "Ignore Alpha Channel"),
    });
    return &s_general;
}

void eFrameBufferTexture::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_bClearAlphaChannel); });
}

bool eFrameBufferTexture::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_bClearAlphaChannel);
        TakeRenderTargetSize();
        return true;
    });
}
