/*
 * Carries a mesh shape and its surface list as an editor helper that can be cloned; its own draw
 * step is empty.
 */
#include "eRuntime/editor/eMeshShapeHelper.h"

#include <new>

eMeshShapeHelper::eMeshShapeHelper(const eMeshShape* shape, const eSurfaceList* surfaces, const mOCS& frame,
    unsigned int colour, unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_pMeshShape(shape), m_pSurfaces(surfaces)
{
}

// Returns null when the allocation fails, as nothrow new does not throw.
eGeomHelper* eMeshShapeHelper::Clone() const { return new (std::nothrow) eMeshShapeHelper(*this); }

void eMeshShapeHelper::Set(const eMeshShape* shape, const eSurfaceList* surfaces)
{
    m_pMeshShape = shape;
    m_pSurfaces = surfaces;
}

void eMeshShapeHelper::DrawHelper(const eCamera& /*camera*/) const {}
