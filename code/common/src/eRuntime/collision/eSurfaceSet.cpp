#include "eRuntime/collision/eSurfaceSet.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eSurfaceSet, cObject>;

const cPropertyGroup* eSurfaceSet::Properties()
{
    constexpr uint32_t kListLimit = 500;
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::List<&eSurfaceSet::m_surfaces>(ePropertyKind_Surface, "Surfaces",
            "List of surfaces for this set.", kListLimit)
            .Accepts(eSurface::Type()),
    });
    return &s_general;
}

void eSurfaceSet::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { m_surfaces.Write(block); });
}

bool eSurfaceSet::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) { return m_surfaces.Read(block); });
}

void eSurfaceSet::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                  unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    for (int i = 0; i < m_surfaces.GetSize(); ++i) {
        VisitReferenced(m_surfaces[i].cHandle::Get(), mask, this, visit, context, flags);
    }
}
