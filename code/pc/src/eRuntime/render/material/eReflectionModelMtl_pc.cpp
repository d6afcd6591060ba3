/*
 * Describes the reflection family to the screen layer base class, which does the work.
 */
#include "eRuntime/render/material/eReflectionModelMtl.h"

ePlatformWriteTable<eReflectionModelMtl> eReflectionModelMtl::s_platformWrite(
    [](const eReflectionModelMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

const eScreenLayerModelMtl::Family& eReflectionModelMtl::GetFamily()
{
    // Built once, on the first call, and returned by reference; it names the blocks, rows and
    // pixel programs, so these must all belong to the reflection layouts.
    static const Family s_family {&g_ReflectionVertexConstants, &g_ReflectionPixelConstants,
        kReflectionVertexLayout.Row("texMatrix0"), kReflectionVertexLayout.Row("texMatrix1"),
        kReflectionVertexLayout.Row("materialColor"), kReflectionPixelLayout.Row("materialColor2"),
        &eMaterialPrograms::SelectReflection, &g_ReflectionAddPS, &g_ReflectionTransparentPS, &g_ReflectionSubtractPS};
    return s_family;
}

void eReflectionModelMtl::CreateData() { CreateLayerData(false); }
