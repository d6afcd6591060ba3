#include "eRuntime/render/material/eLightEmitModelMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eLightEmitModelMtl, eOnePassModelMtl>;

eLightEmitModelMtl::eLightEmitModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eLightEmitModelMtl& eLightEmitModelMtl::operator=(const eLightEmitModelMtl& source)
{
    eOnePassModelMtl::operator=(source);
    m_fIntensity = source.m_fIntensity;
    m_lightColor = source.m_lightColor;
    return *this;
}

void eLightEmitModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eLightEmitModelMtl&>(*source);
    }
}

const cPropertyGroup* eLightEmitModelMtl::Properties()
{
    constexpr uint8_t kColorSwitch = 1;
    static const cPropertyTable s_emitter("Emitter Properties", eOnePassModelMtl::Properties(), {
        cPropertyDesc::Field<&eLightEmitModelMtl::m_fIntensity>(cPropertyKind_Float, "Intensity",
            "Intensity of the light")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&eLightEmitModelMtl::m_lightColor>(cPropertyKind_Color, "Color", "Color of the light")
            .ColorSwitch(kColorSwitch),
    });
    return &s_emitter;
}

void eLightEmitModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fIntensity);
        block.Write(static_cast<uint32_t>(m_lightColor));
    });
}

bool eLightEmitModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        uint32_t color = 0;
        block.Read(m_fIntensity);
        block.Read(color);
        m_lightColor = eColor(color);
        return true;
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
