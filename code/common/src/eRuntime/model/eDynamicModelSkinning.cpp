// eDynamicModel's skinning: the skinned vertices of each drawn material blended into the
// dynamic vertex cache, once per frame for all cameras.

#include "eRuntime/model/eDynamicModel.h"

bool eDynamicModel::NeedsSkinning(const eDynamicMesh* /*mesh*/, int /*count*/, const int* /*materials*/) const
{
    return false;
}

void eDynamicModel::FillDynamicVertices(const eDynamicMesh* /*mesh*/, const void* /*bones*/, int /*material*/) const {}
