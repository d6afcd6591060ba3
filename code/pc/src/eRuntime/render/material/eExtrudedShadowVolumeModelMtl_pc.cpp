/*
 * Reuses the shadow volume set-up, which must run first, and replaces both vertex programs.
 */
#include "eRuntime/render/material/eExtrudedShadowVolumeModelMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"

void eExtrudedShadowVolumeModelMtl::CreateData()
{
    eShadowVolumeModelMtl::CreateData();
    SetPrograms(&g_ExtrudedShadowVolumeVS, &g_ExtrudedShadowVolumeVS, GetPixelShader());
}
