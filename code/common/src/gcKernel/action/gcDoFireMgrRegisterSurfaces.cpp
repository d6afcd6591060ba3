/*
 * Hands a list of surface fire templates to the global fire manager when evaluated. The list is
 * loaded by a custom reader instead of the plain field path, and a refused count or a failed
 * resize leaves it empty, so evaluation then registers an empty list.
 */
#include "gcKernel/action/gcDoFireMgrRegisterSurfaces.h"

#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoFireMgrRegisterSurfaces, gcAction>;

const cFields& gcDoFireMgrRegisterSurfaces::Fields()
{
    using T = gcDoFireMgrRegisterSurfaces;
    static const cFieldTable<1> s_fields("General", gcAction::Properties(), {
        cField<&T::m_SurfaceTemplates>(cPropertyDesc::List<&T::m_SurfaceTemplates>(cPropertyKind_FirstReference,
            "Surface Fire Templates", "List of fire controllers used on surfaces.", kMaxTemplates)
            .Accepts(gcFireContSurfaceTemplate::Type())
            .Capped())
            .ReadBy<&T::ReadTemplates>(),
    });
    return s_fields;
}

bool gcDoFireMgrRegisterSurfaces::ReadTemplates(Templates& templates, cReadBlock& block)
{
    int count = 0;
    // The count is held to kMaxTemplates before the array is sized from it.
    if (!block.ReadCount(cHandle::kStoredSize, kMaxTemplates, kTypeInfo.name, "surface templates", &count)) {
        templates.Clear();
        return false;
    }
    templates.SetSize(count, {});
    // The loop below indexes up to count, so a list that did not reach that size must be refused
    // here.
    if (templates.GetSize() != count) {
        templates.Clear();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        templates[i].Read(block);
    }
    return true;
}

float gcDoFireMgrRegisterSurfaces::Evaluate() const
{
    g_FireMgr.RegisterSurfaces(m_SurfaceTemplates);
    return 1.0f;
}

void gcDoFireMgrRegisterSurfaces::GetText(gcText& out) const
{
    out.Append("FireMgr.RegisterSurfaces()");
}
