#pragma once

// eSphereHelper: a helper gizmo of a sphere, scaled per axis, drawn as a shaded geodesic
// sphere of 180 triangles. A value like every gizmo; main thread only.

#include "eRuntime/editor/eGeomHelper.h"
#include "mAlgebra/mSphere.h"

class eSphereHelper : public eGeomHelper {
public:
    // Radius -1 about the origin, scale (1, 1, 1), identity frame.
    eSphereHelper();
    eSphereHelper(const mSphere& sphere, const mVec3& scale, const mOCS& frame, unsigned int colour, unsigned int flags);
    // Scale (1, 1, 1), identity frame.
    eSphereHelper(const mVec3& centre, float radius, unsigned int colour, unsigned int flags);

    eGeomHelper* Clone() const override;
    void SetSphere(const mSphere& sphere) { m_sphere = sphere; }
    void SetScale(const mVec3& scale) { m_scale = scale; }
    const mSphere& GetSphere() const { return m_sphere; }
    const mVec3& GetScale() const { return m_scale; }

protected:
    void DrawHelper(const eCamera& camera) const override;

private:
    mSphere m_sphere;
    mVec3 m_scale;
};
