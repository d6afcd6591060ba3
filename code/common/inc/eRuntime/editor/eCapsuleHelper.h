#pragma once

// eCapsuleHelper: a helper gizmo of a capsule: a 16-sided body and two hemispherical caps,
// shaded. A value like every gizmo; main thread only.

#include "eRuntime/editor/eGeomHelper.h"
#include "mAlgebra/mCapsule.h"

class eCapsuleHelper : public eGeomHelper {
public:
    // Radius -1, identity frame.
    eCapsuleHelper();
    eCapsuleHelper(const mCapsule& capsule, const mOCS& frame, unsigned int colour, unsigned int flags);

    eGeomHelper* Clone() const override;
    void SetCapsule(const mCapsule& capsule) { m_capsule = capsule; }
    const mCapsule& GetCapsule() const { return m_capsule; }

protected:
    void DrawHelper(const eCamera& camera) const override;

private:
    mCapsule m_capsule;
};
