#include "eRuntime/collision/shape/ePolyhedronMass.h"

void ePolyhedronMass::Clear()
{
    *this = ePolyhedronMass();
}

void ePolyhedronMass::AddPolygon(const mVec3* /*points*/, int /*count*/)
{
}

void ePolyhedronMass::Finish()
{
}

bool ePolyhedronMass::ClipUnderPlane(const mVec3* /*vertices*/, int /*vertexCount*/, const uint8_t* /*faceIndices*/,
                                     const uint8_t* /*faceSizes*/, int /*faceCount*/, const mPlane& /*plane*/,
                                     eDragAreaUtil* /*drag*/)
{
    Clear();
    return false;
}

void ePolyhedronMass::AddFacesToDrag(const mVec3* /*vertices*/, const uint8_t* /*faceIndices*/,
                                     const uint8_t* /*faceSizes*/, int /*faceCount*/, eDragAreaUtil* /*drag*/)
{
}
