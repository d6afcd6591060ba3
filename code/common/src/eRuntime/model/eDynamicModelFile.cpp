// eDynamicModel's stored form: the geometry part, the lighting id and the colour stream
// block of the target platform.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/model/eDynamicMesh.h"

void eDynamicModel::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_nLightingId);
        eStaticModelColorStream::WarnIfNotLit(GetMesh(), m_nLightingId);
        s_platformWrite.Write(*this, file);
    });
}

bool eDynamicModel::Read(cFile& file, cMemPool* pool)
{
    // The lighting id is kept aside until the colour stream, the block's last part, has read.
    uint32_t lightingId = m_nLightingId;
    const bool read = ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        if (block.GetVersion() >= kVersion) {
            block.Read(lightingId);
        }
        return PlatformRead(file, pool);
    });
    if (read) {
        m_nLightingId = lightingId;
    }
    return read;
}

bool eDynamicModel::SetPlatformWrite(int platform, PlatformWriter writer)
{
    return s_platformWrite.Set(platform, writer);
}
