/*
 * Builds the two programs that draw a textured quad from shader text compiled into the binary,
 * together with the constant block that callers fill for the vertex program.
 */
#include "eRuntime/render/device/eShaderPrograms.h"

#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVertexShader.h"

#include "osGpu/osGpuShader.h"

namespace {

// The sources precede the objects that name them, which static initialisation relies on.
const osGpuShaderSource kScreenQuadVertexSource {"ScreenQuadVS", osGpuStage::Vertex, "",
#include "ScreenQuad.vert.glsl.inc"
    , {}};

const osGpuShaderSource kSingleTexturePixelSource {"SingleTexturePS", osGpuStage::Pixel, "",
#include "SingleTexture.frag.glsl.inc"
    , {{"texture0", 0, 0}}};

} // namespace

eShaderConstants<kScreenQuadConstantSize> g_ScreenQuadConstants;
eVertexShader g_ScreenQuadVS(kScreenQuadVertexSource, kScreenQuadConstantSize, eVertexShader::s_immediateElements);
// The size is 0 because this program is given no constants, only texture0.
ePixelShader g_SingleTexturePS(kSingleTexturePixelSource, 0);
