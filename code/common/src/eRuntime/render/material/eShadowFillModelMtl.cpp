#include "eRuntime/render/material/eShadowFillModelMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eShadowFillModelMtl, eModelMtl>;

eShadowFillModelMtl::eShadowFillModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eShadowFillModelMtl& eShadowFillModelMtl::operator=(const eShadowFillModelMtl& source)
{
    eModelMtl::operator=(source);
    CreateData();
    return *this;
}

void eShadowFillModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eShadowFillModelMtl&>(*source);
    }
}

const cPropertyGroup* eShadowFillModelMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::BlendModeRecord(),
        eModelMtl::DiffuseColorRecord("Color"),
    });
    return &s_general;
}

void eShadowFillModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& /*block*/) { PlatformWrite(file); });
}

bool eShadowFillModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& /*block*/) {
        return eSkipPlatformChunk(file);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
