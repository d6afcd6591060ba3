#include "eRuntime/render/eSpriteMtlSet.h"

#include "eRuntime/render/eSpriteMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eSpriteMtlSet, eMaterialSet>;

const cPropertyGroup* eSpriteMtlSet::Properties()
{
    constexpr uint32_t kListLimit = 500;
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::List<&eSpriteMtlSet::m_materials>(cPropertyKind_Material, "Materials",
            "List of model materials for this set.", kListLimit)
            .Accepts(eSpriteMtl::Type()),
    });
    return &s_general;
}
