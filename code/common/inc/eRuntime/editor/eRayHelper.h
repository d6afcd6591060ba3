#pragma once

// eRayHelper: a helper gizmo of a ray: a shaft shaded from the gizmo colour to the end
// colour and an arrow head of four lines at its tip. A value like every gizmo; main
// thread only.

#include "eRuntime/editor/eGeomHelper.h"
#include "mAlgebra/mRay.h"

class eRayHelper : public eGeomHelper {
public:
    // From the origin along (0, 1, 0), length 1, end colour the gizmo colour.
    eRayHelper();
    eRayHelper(const mRay& ray, unsigned int endColour, const mOCS& frame, unsigned int colour, unsigned int flags);

    eGeomHelper* Clone() const override;
    void SetRay(const mRay& ray) { m_ray = ray; }
    void SetEndColor(unsigned int colour) { m_nEndColor = colour; }
    const mRay& GetRay() const { return m_ray; }
    unsigned int GetEndColor() const { return m_nEndColor; }

protected:
    void DrawHelper(const eCamera& camera) const override;

private:
    mRay m_ray;
    uint32_t m_nEndColor;
};
