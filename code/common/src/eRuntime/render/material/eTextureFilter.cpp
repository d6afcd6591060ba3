/*
 * Describes a filter's two ends, the texture it reads and the render target it writes, as
 * properties that can be edited and stored.
 */
#include "eRuntime/render/material/eTextureFilter.h"

#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/system/eReadHandles.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eTextureFilter, cBase>;

// Handles that are not loaded stay empty and leave the filter readable.
const cFields& eTextureFilter::Fields()
{
    using T = eTextureFilter;
    // Both rows share the texture property kind, so Accepts is what tells them apart: the input
    // takes an eTexture, while the output is narrowed to an eRenderTarget, matching the handle
    // type that each reader fills.
    static const cFieldTable<3, 2> s_fields("Inputs", cBase::Properties(), {
        cField<&T::m_inputTexture>(ePropertyKind_Texture, "Input Texture", "Texture to use as input")
            .Shown([](cPropertyDesc& record) { record.Accepts(eTexture::Type()); })
            .ReadBy<&eReadHandleOrEmpty<cHandleT<eTexture>>>(),
        cGroupStart("Outputs"),
        cField<&T::m_outputRenderTarget>(ePropertyKind_Texture, "Output Render target", "Render target to use as output")
            .Shown([](cPropertyDesc& record) { record.Accepts(eRenderTarget::Type()); })
            .ReadBy<&eReadHandleOrEmpty<cHandleT<eRenderTarget>>>(),
    });
    return s_fields;
}
