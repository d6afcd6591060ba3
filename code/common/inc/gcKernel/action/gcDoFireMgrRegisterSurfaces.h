#pragma once

// gcDoFireMgrRegisterSurfaces: the script statement that gives the surface container
// manager its list of surface fire templates, in place of the one it had
// (gcFireMgr::RegisterSurfaces, under the fire lock). The list holds at most 32 templates;
// a stored list of more is refused. Main thread only.

#include "gcKernel/action/gcAction.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"

class gcFireContSurfaceTemplate;

class gcDoFireMgrRegisterSurfaces : public cReflected<gcDoFireMgrRegisterSurfaces, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoFireMgrRegisterSurfaces",
        .friendlyName = "FireMgr Register Surfaces", .id = 644, .flags = 128};
    static constexpr unsigned int kVersion = 1; // written, and the only one read
    static constexpr int kMaxTemplates = 32; // the surface container manager's room

    using Templates = cArray<cHandleT<gcFireContSurfaceTemplate>>;

    explicit gcDoFireMgrRegisterSurfaces(cBase* owner) : cReflected(owner) {}

    // 1; an empty list empties the manager's.
    float Evaluate() const override;
    // "FireMgr.RegisterSurfaces()", whatever the list.
    void GetText(gcText& out) const override;

    Templates& GetTemplates() { return m_SurfaceTemplates; }

    static const cFields& Fields();

private:
    // The count (refused above kMaxTemplates, logged, with the list emptied), then the handles.
    static bool ReadTemplates(Templates& templates, cReadBlock& block);

    Templates m_SurfaceTemplates;
};

extern template class cReflected<gcDoFireMgrRegisterSurfaces, gcAction>;
