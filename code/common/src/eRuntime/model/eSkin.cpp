#include "eRuntime/model/eSkin.h"

#include "eRuntime/render/material/eModelMtlSet.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eSkin, cObject>;

namespace {

// Reference kinds of the two set classes.
constexpr cPropertyKind kKindMaterialSet = cPropertyKind(59);
constexpr cPropertyKind kKindSurfaceSet = cPropertyKind(62);
// The surface-set class belongs to physics, which registers it under this id; until it
// does, the record accepts no type.
constexpr unsigned int kSurfaceSetTypeId = 59;


template <class T>
void VisitEach(const cArray<cHandleT<T>>& handles, unsigned int mask, cBase* referrer, cBase::cVisitFunc visit,
    void* context, unsigned int flags)
{
    for (int i = 0; i < handles.GetSize(); ++i) {
        cObject::VisitReferenced(handles[i].cHandle::Get(), mask, referrer, visit, context, flags);
    }
}

} // namespace

const cPropertyGroup* eSkin::Properties()
{
    constexpr uint32_t kMaterialSetLimit = 32;
    constexpr uint32_t kSurfaceSetLimit = 8;
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::List<&eSkin::m_materialSets>(kKindMaterialSet, "Material Sets",
            "List of MaterialSets for this skin.", kMaterialSetLimit)
            .Accepts(eModelMtlSet::Type()),
        cPropertyDesc::List<&eSkin::m_surfaceSets>(kKindSurfaceSet, "Surface Sets",
            "List of SurfaceSets for this skin.", kSurfaceSetLimit)
            .Accepts(cType::GetTypeFromId(kSurfaceSetTypeId)),
    });
    return &s_general;
}

void eSkin::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_materialSets.Write(block);
        m_surfaceSets.Write(block);
    });
}

bool eSkin::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        if (m_materialSets.Read(block) && m_surfaceSets.Read(block)) {
            return true;
        }
        m_materialSets.Clear();
        m_surfaceSets.Clear();
        return false;
    });
}

void eSkin::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context, unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    VisitEach(m_materialSets, mask, this, visit, context, flags);
    VisitEach(m_surfaceSets, mask, this, visit, context, flags);
}
