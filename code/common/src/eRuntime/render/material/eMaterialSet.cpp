#include "eRuntime/render/material/eMaterialSet.h"

#include "eRuntime/render/material/eMaterial.h"

template class cReflected<eMaterialSet, cObject>;

void eMaterialSet::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { m_materials.Write(block); });
}

bool eMaterialSet::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) { return m_materials.Read(block); });
}

void eMaterialSet::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                   unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    for (int i = 0; i < m_materials.GetSize(); ++i) {
        VisitReferenced(m_materials[i].cHandle::Get(), mask, this, visit, context, flags);
    }
}
