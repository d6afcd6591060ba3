#include "eRuntime/render/material/eRenderTarget.h"

#include "eRuntime/render/device/eStaticVideoRegisterInit.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eRenderTarget, eTexture>;

uint32_t eRenderTarget::s_nMagicNum = 1;

ePlatformWriteTable<eRenderTarget> eRenderTarget::s_platformWrite(
    [](const eRenderTarget* /*target*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

namespace {
eStaticVideoRegisterInit<&eRenderTarget::Initialize, &eRenderTarget::Uninitialize, &eRenderTarget::Flip>
    s_registerInit("eRenderTargetInit");
} // namespace

eRenderTarget::eRenderTarget(cBase* owner) : cReflected(owner) {}

eRenderTarget::~eRenderTarget() { PlatformFree(); }

eRenderTarget& eRenderTarget::operator=(const eRenderTarget& source)
{
    eTexture::operator=(source);
    m_bDepthBuffer = source.m_bDepthBuffer;
    m_bUseStencilBuffer = source.m_bUseStencilBuffer;
    m_bEnableAlphaWrites = source.m_bEnableAlphaWrites;
    // The copy's device texture is new and holds nothing yet: it is neither selected nor
    // filled for any texture, whatever the source is.
    SetStateFlag(kState_PlatformTexture, false);
    CreateData();
    return *this;
}

const cPropertyGroup* eRenderTarget::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        FormatRecord<eRenderTarget>().ApplicableIf<&eRenderTarget::IsOwnTextureTarget>(),
        WrapModeRecord<eRenderTarget>(),
        FilterModeRecord<eRenderTarget>(),
        WidthRecord<eRenderTarget>().ApplicableIf<&eRenderTarget::IsOwnTextureTarget>(),
        HeightRecord<eRenderTarget>().ApplicableIf<&eRenderTarget::IsOwnTextureTarget>(),
        cPropertyDesc::Field<&eRenderTarget::m_bDepthBuffer>(cPropertyKind_Bool, "Depth Buffer",
                                                             "Create an equal-sized Z-buffer?")
            .ApplicableIf<&eRenderTarget::IsOwnTextureTarget>()
            .OnChanged<&eRenderTarget::CreateData>(),
        cPropertyDesc::Field<&eRenderTarget::m_bUseStencilBuffer>(cPropertyKind_Bool, "Use Stencil Buffer",
                                                                  "Use the stencil buffer render target")
            .OnChanged<&eRenderTarget::CreateData>(),
        cPropertyDesc::Field<&eRenderTarget::m_bEnableAlphaWrites>(cPropertyKind_Bool, "Enable Alpha Writes",
                                                                   "Enable alpha writes for render target")
            .OnChanged<&eRenderTarget::CreateData>(),
    });
    return &s_general;
}

void eRenderTarget::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_bDepthBuffer);
        block.Write(m_bUseStencilBuffer);
        block.Write(m_bEnableAlphaWrites);
        s_platformWrite.Write(*this, file);
    });
}

bool eRenderTarget::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_bDepthBuffer);
        if (block.GetVersion() >= 2) { // version 1 has no stencil byte
            block.Read(m_bUseStencilBuffer);
        }
        if (block.GetVersion() >= 3) { // nor, up to 2, an alpha-write byte
            block.Read(m_bEnableAlphaWrites);
        }
        eSkipPlatformChunk(file);
        CreateData();
        return true;
    });
}

void eRenderTarget::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                    unsigned int flags)
{
    eTexture::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_cleanTexture.Get(), mask, this, visit, context, flags);
}

void eRenderTarget::ForceClean(cHandleT<eTexture> texture)
{
    m_cleanTexture = texture;
    m_nCleanFrame = s_nMagicNum;
}

bool eRenderTarget::IsRenderTargetStale(cHandleT<eTexture> texture) const
{
    return texture != m_cleanTexture || m_nCleanFrame != s_nMagicNum;
}
