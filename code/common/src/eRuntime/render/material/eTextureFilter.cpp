#include "eRuntime/render/material/eTextureFilter.h"

#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eTextureFilter, cBase>;

const cPropertyGroup* eTextureFilter::Properties()
{
    static const cPropertyTable s_inputs("Inputs", cBase::Properties(), {
        cPropertyDesc::Field<&eTextureFilter::m_inputTexture>(ePropertyKind_Texture, "Input Texture",
                                                              "Texture to use as input")
            .Accepts(eTexture::Type()),
    });
    static const cPropertyTable s_outputs("Outputs", &s_inputs, {
        cPropertyDesc::Field<&eTextureFilter::m_outputRenderTarget>(ePropertyKind_Texture, "Output Render target",
                                                                    "Render target to use as output")
            .Accepts(eRenderTarget::Type()),
    });
    return &s_outputs;
}

void eTextureFilter::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_inputTexture.Write(block);
        m_outputRenderTarget.Write(block);
    });
}

bool eTextureFilter::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_inputTexture.Read(block);
        m_outputRenderTarget.Read(block);
        return true;
    });
}

void eTextureFilter::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                     unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_inputTexture.cHandle::Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_outputRenderTarget.Get(), mask, this, visit, context, flags);
}
