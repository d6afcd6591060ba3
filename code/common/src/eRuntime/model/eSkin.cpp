/*
 * Stores a skin as two lists of references, material sets and surface sets, and shows them to the
 * editor. The field table supplies the editor's rows, while WriteSets and ReadSets carry both
 * lists in the block, material sets first.
 */
#include "eRuntime/model/eSkin.h"

#include "eRuntime/render/material/eModelMtlSet.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eSkin, cObject>;

namespace {

// Reference kinds of the two set classes.
constexpr cPropertyKind kKindMaterialSet = cPropertyKind(59);
constexpr cPropertyKind kKindSurfaceSet = cPropertyKind(62);
// The surface-set class belongs to physics, which registers it under this id; until it
// does, the record accepts no type.
constexpr unsigned int kSurfaceSetTypeId = 59;

} // namespace

const cFields& eSkin::Fields()
{
    using T = eSkin;
    // These two limits go to the editor's rows.
    constexpr uint32_t kMaterialSetLimit = 32;
    constexpr uint32_t kSurfaceSetLimit = 8;
    static const cFieldTable<3> s_fields("General", cNamed::Properties(), {
        cField<&T::m_materialSets>(cPropertyDesc::List<&T::m_materialSets>(kKindMaterialSet, "Material Sets",
            "List of MaterialSets for this skin.", kMaterialSetLimit)
                                       .Accepts(eModelMtlSet::Type()))
            .NotStored(),
        cField<&T::m_surfaceSets>(cPropertyDesc::List<&T::m_surfaceSets>(kKindSurfaceSet, "Surface Sets",
            "List of SurfaceSets for this skin.", kSurfaceSetLimit)
                                      .Accepts(cType::GetTypeFromId(kSurfaceSetTypeId)))
            .NotStored(),
        cStoredForm<&T::WriteSets, &T::ReadSets>(),
    });
    return s_fields;
}

void eSkin::WriteSets(cWriteBlock& block) const
{
    m_materialSets.Write(block);
    m_surfaceSets.Write(block);
}

// Reads in WriteSets' order. The surface sets are not attempted once the material sets fail, and a
// failure in either empties both, so a skin never keeps one list from a broken block and the other
// from before.
bool eSkin::ReadSets(cReadBlock& block)
{
    if (m_materialSets.Read(block) && m_surfaceSets.Read(block)) {
        return true;
    }
    m_materialSets.Clear();
    m_surfaceSets.Clear();
    return false;
}
