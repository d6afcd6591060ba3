#include "eRuntime/render/material/eRenderTarget.h"

#include "eRuntime/render/device/eStaticVideoRegisterInit.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eRenderTarget, eTexture>;

// The rows stand in the editor's order; the block holds the three buffer choices (the
// stencil from version 2, the alpha writes from version 3) and the platform chunk, which a
// file may lack. The visit reaches the texture last filled for.
const cFields& eRenderTarget::Fields()
{
    using T = eRenderTarget;
    static const cFieldTable<10> s_fields("General", cNamed::Properties(), {
        cProperty(FormatRecord<T>().ApplicableIf<&T::IsOwnTextureTarget>()),
        cProperty(WrapModeRecord<T>()),
        cProperty(FilterModeRecord<T>()),
        cProperty(WidthRecord<T>().ApplicableIf<&T::IsOwnTextureTarget>()),
        cProperty(HeightRecord<T>().ApplicableIf<&T::IsOwnTextureTarget>()),
        cField<&T::m_bDepthBuffer>(cPropertyKind_Bool, "Depth Buffer", "Create an equal-sized Z-buffer?")
            .Shown([](cPropertyDesc& record) {
                record.ApplicableIf<&T::IsOwnTextureTarget>().OnChanged<&T::CreateData>();
            }),
        cField<&T::m_bUseStencilBuffer>(cPropertyKind_Bool, "Use Stencil Buffer", "Use the stencil buffer render target")
            .Shown([](cPropertyDesc& record) { record.OnChanged<&T::CreateData>(); })
            .Since(2),
        cField<&T::m_bEnableAlphaWrites>(cPropertyKind_Bool, "Enable Alpha Writes",
            "Enable alpha writes for render target")
            .Shown([](cPropertyDesc& record) { record.OnChanged<&T::CreateData>(); })
            .Since(3),
        ePlatformBlock<T, &eStepOverPlatformChunkOf<T>>(),
        cField<&T::m_cleanTexture>().NotStored(),
    });
    return s_fields;
}

bool eRenderTarget::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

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

void eRenderTarget::ForceClean(cHandleT<eTexture> texture)
{
    m_cleanTexture = texture;
    m_nCleanFrame = s_nMagicNum;
}

bool eRenderTarget::IsRenderTargetStale(cHandleT<eTexture> texture) const
{
    return texture != m_cleanTexture || m_nCleanFrame != s_nMagicNum;
}
