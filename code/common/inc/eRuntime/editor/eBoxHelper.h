#pragma once

// eBoxHelper: a helper gizmo of an axis-aligned box in its frame: six shaded quads, or its
// twelve edges when wireframe. A value like every gizmo; main thread only.

#include "eRuntime/editor/eGeomHelper.h"
#include "mAlgebra/mBox.h"

class eBoxHelper : public eGeomHelper {
public:
    // An empty box (minimum +FLT_MAX, maximum -FLT_MAX), identity frame.
    eBoxHelper();
    eBoxHelper(const mBox& box, const mOCS& frame, unsigned int colour, unsigned int flags);
    eBoxHelper(const mBox& box, unsigned int colour, unsigned int flags);

    eGeomHelper* Clone() const override;
    void SetBox(const mBox& box) { m_box = box; }
    const mBox& GetBox() const { return m_box; }

protected:
    void DrawHelper(const eCamera& camera) const override;

private:
    void DrawSolid() const;
    void DrawWireframe() const;

    mBox m_box;
};
