#include "eRuntime/render/material/eShadowVolumeModelMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eShadowVolumeModelMtl, eModelMtl>;

eShadowVolumeModelMtl::eShadowVolumeModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eShadowVolumeModelMtl& eShadowVolumeModelMtl::operator=(const eShadowVolumeModelMtl& source)
{
    eModelMtl::operator=(source);
    m_bDrawFrontFaces = source.m_bDrawFrontFaces;
    m_bDrawAsShadowVolume = source.m_bDrawAsShadowVolume;
    CreateData();
    return *this;
}

void eShadowVolumeModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eShadowVolumeModelMtl&>(*source);
    }
}

// The change callback is the virtual CreateData, so a derived kind rebuilds its own data
// (the extruded kind keeps its vertex program) and the layer follows the choice at once.
const cPropertyGroup* eShadowVolumeModelMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        cPropertyDesc::Field<&eShadowVolumeModelMtl::m_bDrawFrontFaces>(cPropertyKind_Bool, "Draw Front Faces", "")
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Field<&eShadowVolumeModelMtl::m_bDrawAsShadowVolume>(cPropertyKind_Bool,
            "Draw As Shadow Vlume", "If True, Shadow Volume, False Light Volume")
            .OnChanged<&eMaterial::CreateData>(),
        eModelMtl::BlendModeRecord(),
        eModelMtl::DiffuseColorRecord("Color"),
    });
    return &s_general;
}

void eShadowVolumeModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_bDrawFrontFaces);
        block.Write(m_bDrawAsShadowVolume);
        PlatformWrite(file);
    });
}

bool eShadowVolumeModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_bDrawFrontFaces);
        block.Read(m_bDrawAsShadowVolume);
        return eSkipPlatformChunk(file);
    });
    if (ok) {
        SetNoFadeTransition();
        CreateData();
    }
    return ok;
}
