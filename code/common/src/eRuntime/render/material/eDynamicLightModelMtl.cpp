#include "eRuntime/render/material/eDynamicLightModelMtl.h"

#include "eRuntime/render/material/eShadowFillModelMtl.h"

template class cReflected<eDynamicLightModelMtl, eModelMtl>;

// A new light pass adds to what was drawn and leaves the depth of the lit geometry alone.
eDynamicLightModelMtl::eDynamicLightModelMtl(cBase* owner) : cReflected(owner)
{
    SetGeometryFlag(kNoZWrite, true);
    SetBlendMode(kBlendAdd);
    CreateData();
}

eDynamicLightModelMtl& eDynamicLightModelMtl::operator=(const eDynamicLightModelMtl& source)
{
    eModelMtl::operator=(source);
    CreateData();
    return *this;
}

void eDynamicLightModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eDynamicLightModelMtl&>(*source);
    }
}

// The fill material's records: the same four, on the same base fields.
const cPropertyGroup* eDynamicLightModelMtl::Properties() { return eShadowFillModelMtl::Properties(); }

void eDynamicLightModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& /*block*/) { PlatformWrite(file); });
}

bool eDynamicLightModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& /*block*/) {
        return eSkipPlatformChunk(file);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
