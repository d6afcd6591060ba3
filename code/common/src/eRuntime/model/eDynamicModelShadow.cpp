// eDynamicModel's shadow volume: the shadow copy of the surface placed by the node and bone
// frames and extruded away from the fixed light, once per frame.

#include "eRuntime/model/eDynamicModel.h"

void eDynamicModel::ExtrudeShadowVolume(const mOCS* /*bones*/, const eDynamicMesh* /*mesh*/) const {}
