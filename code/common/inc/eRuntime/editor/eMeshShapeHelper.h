#pragma once

// eMeshShapeHelper: a helper gizmo of a collision mesh shape, its triangle groups coloured
// by their surfaces. It keeps pointers only: the shape and the surface list must outlive
// the frame it is drawn in. A value like every gizmo; main thread only.

#include "eRuntime/editor/eGeomHelper.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"

class eMeshShape;
class eSurface;

class eMeshShapeHelper : public eGeomHelper {
public:
    using eSurfaceList = cArray<cHandleT<eSurface>>;

    // No shape, no surfaces, identity frame.
    eMeshShapeHelper() = default;
    eMeshShapeHelper(const eMeshShape* shape, const eSurfaceList* surfaces, const mOCS& frame, unsigned int colour,
        unsigned int flags);

    eGeomHelper* Clone() const override;
    void Set(const eMeshShape* shape, const eSurfaceList* surfaces);
    const eMeshShape* GetMeshShape() const { return m_pMeshShape; }
    const eSurfaceList* GetSurfaces() const { return m_pSurfaces; }

protected:
    // Nothing for now: the mesh shape's triangle groups are not part of the engine yet.
    void DrawHelper(const eCamera& camera) const override;

private:
    const eMeshShape* m_pMeshShape = nullptr; // not owned
    const eSurfaceList* m_pSurfaces = nullptr; // not owned
};
