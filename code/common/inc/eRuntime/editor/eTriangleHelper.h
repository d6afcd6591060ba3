#pragma once

// eTriangleHelper: a helper gizmo of one shaded triangle. A value like every gizmo; main
// thread only.

#include "eRuntime/editor/eGeomHelper.h"
#include "mAlgebra/mTriangle.h"

class eTriangleHelper : public eGeomHelper {
public:
    // All corners at the origin, identity frame.
    eTriangleHelper();
    eTriangleHelper(const mTriangle& triangle, const mOCS& frame, unsigned int colour, unsigned int flags);
    eTriangleHelper(const mTriangle& triangle, unsigned int colour, unsigned int flags);

    eGeomHelper* Clone() const override;
    void SetTriangle(const mTriangle& triangle) { m_triangle = triangle; }
    const mTriangle& GetTriangle() const { return m_triangle; }

protected:
    void DrawHelper(const eCamera& camera) const override;

private:
    mTriangle m_triangle;
};
