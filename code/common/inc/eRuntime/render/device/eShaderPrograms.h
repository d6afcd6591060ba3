#pragma once

// The renderer's program objects and the CPU constant blocks they read, defined with
// their GLSL sources in the platform part of the engine. Static objects for the whole
// run; main thread only.

#include "eRuntime/render/device/eShaderConstantBlock.h"

#include <cstdint>

class ePixelShader;
class eVertexShader;

// The screen quad of the framebuffer copy: the immediate vertex through rows 0 to 2 of
// "localToProjection" with clip w 1, its colour times "materialColor".
extern eVertexShader g_ScreenQuadVS;
// Texture 0 at the texture coordinate times the colour; no constants.
extern ePixelShader g_SingleTexturePS;

// The constants of g_ScreenQuadVS, in rows: "localToProjection" (four), "materialColor".
constexpr uint32_t kScreenQuadLocalToProjectionRow = 0;
constexpr uint32_t kScreenQuadMaterialColorRow = 4;
constexpr uint32_t kScreenQuadConstantSize = 80; // bytes
extern eShaderConstants<kScreenQuadConstantSize> g_ScreenQuadConstants;
