/*
 * Combines the cull flags of a set's materials with OR, so a bit is set when at least one of them,
 * or one of their multipass materials, has it.
 */
#include "eRuntime/render/material/eGeomMtlSet.h"

#include "eRuntime/render/material/eGeomMtl.h"

template class cReflected<eGeomMtlSet, eMaterialSet>;

uint8_t eGeomMtlSet::GetGCFlags() const
{
    uint8_t flags = 0;
    const cMaterialArray& materials = GetMaterials();
    for (int i = 0; i < materials.GetSize(); ++i) {
        const eGeomMtl* const material = cHandleT<eGeomMtl>(materials[i]).Get();
        if (material == nullptr) {
            continue;
        }
        flags |= material->GetGeometryCullFlags();
        // Goes one level deep: the multipass lists of the extra materials are not followed, and
        // overrides are not counted.
        const eGeomMtl::cGeomMtlArray& multipass = material->GetMultipassMaterials();
        for (int pass = 0; pass < multipass.GetSize(); ++pass) {
            if (const eGeomMtl* const extra = multipass[pass].Get()) {
                flags |= extra->GetGeometryCullFlags();
            }
        }
    }
    return flags;
}
