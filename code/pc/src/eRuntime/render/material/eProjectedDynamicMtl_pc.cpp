/*
 * Applies the shared geometry state for a projected dynamic material and writes an empty platform
 * chunk for it. It uploads no constants of its own.
 */
#include "eRuntime/render/material/eProjectedDynamicMtl.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"

ePlatformWriteTable<eProjectedDynamicMtl> eProjectedDynamicMtl::s_platformWrite(
    [](const eProjectedDynamicMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

void eProjectedDynamicMtl::CreateData() { CreateMaterialData(); }

void eProjectedDynamicMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    ApplyGeometryState(camera, world);
}

void eProjectedDynamicMtl::ApplyDynamic(const eCamera& camera, const mOCS& /*frame*/, float /*scale*/,
                                        float /*opacity*/) const
{
    // The camera's projection matrix is refreshed only when marked stale, so repeated draws with
    // one camera do not recompute it.
    if (eVideoPlatform::HasVertexShaders() && (camera.GetFlags() & eCamera::kCameraFlag_MatricesStale) != 0) {
        camera.UpdateWorldToProj();
    }
}
