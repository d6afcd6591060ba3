// eDynamicModel's stored form: the geometry part, the lighting id and the colour stream
// block of the target platform.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/model/eDynamicMesh.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"

// Adds a single entry to the properties of eDynamicGeom: a pair of callbacks, so that storing goes
// through WriteColours and loading through ReadColours. Both must keep the same order, lighting id
// first and platform block second.
const cFields& eDynamicModel::Fields()
{
    using T = eDynamicModel;
    static const cFieldTable<1> s_fields("General", eDynamicGeom::Properties(), {
        cStoredForm<&T::WriteColours, &T::ReadColours>(),
    });
    return s_fields;
}

void eDynamicModel::WriteColours(cWriteBlock& block) const
{
    block.Write(m_nLightingId);
    eStaticModelColorStream::WarnIfNotLit(GetMesh(), m_nLightingId);
    s_platformWrite.Write(*this, block.GetFile());
}

bool eDynamicModel::ReadColours(cReadBlock& block)
{
    uint32_t lightingId = m_nLightingId;
    // Blocks below version 3 hold no id, so the model's current one stands.
    if (block.GetVersion() >= 3) {
        block.Read(lightingId);
    }
    if (!PlatformRead(block.GetFile(), cMemPool::GetPoolFromPtr(this))) {
        return false;
    }
    // Committed last, so a failed platform read leaves the old id.
    m_nLightingId = lightingId;
    return true;
}

bool eDynamicModel::SetPlatformWrite(int platform, PlatformWriter writer)
{
    return s_platformWrite.Set(platform, writer);
}
