#include "eRuntime/effect/eLensFlare.h"

template class cReflected<eLensFlare, cObject>;

void eLensFlare::Draw(const eWorld* /*world*/, const eCamera& /*camera*/, const eCamera& /*screenCamera*/,
                      const mVec3& /*lightPosition*/, const mVec3& /*lightDirection*/) const
{
}
