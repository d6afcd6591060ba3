#pragma once

// eCylinderHelper: a helper gizmo of a capped cylinder of 16 sides, shaded. A value like
// every gizmo; main thread only.

#include "eRuntime/editor/eGeomHelper.h"
#include "mAlgebra/mCylinder.h"

class eCylinderHelper : public eGeomHelper {
public:
    // Radius -1, identity frame.
    eCylinderHelper();
    eCylinderHelper(const mCylinder& cylinder, const mOCS& frame, unsigned int colour, unsigned int flags);

    eGeomHelper* Clone() const override;
    void SetCylinder(const mCylinder& cylinder) { m_cylinder = cylinder; }
    const mCylinder& GetCylinder() const { return m_cylinder; }

protected:
    void DrawHelper(const eCamera& camera) const override;

private:
    mCylinder m_cylinder;
};
