#include "eRuntime/render/device/eVideo.h"

#include "eRuntime/render/device/eIVideoRegisterInit.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVertexBuffer.h"
#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/container/cRing.h"
#include "cFoundation/object/cEnum.h"
#include "mAlgebra/mVec4.h"

#include <climits>

eIVideoRegisterInit* eVideo::s_pRegisterInit = nullptr;
int eVideo::s_nCurFrame = 1;
cTimeValue eVideo::s_engineTime;
int eVideo::s_nRenderedStaticTris = 0;
int eVideo::s_nRenderedDynamicTris = 0;
int eVideo::s_nDrawCalls = 0;
int eVideo::s_nDrawInfos = 0;
int eVideo::s_nDrawnLights = 0;
int eVideo::s_nRenderedLines = 0;
int eVideo::s_nRenderedVerts = 0;
int eVideo::s_nVertexShaderSwitch = 0;
eViewport eVideo::s_fullscreenViewport;
eVideo::eVideoMode eVideo::s_videoMode = eVideo::kNTSC;

template <class Visit>
bool eVideo::WalkRegistered(Visit visit)
{
    eIVideoRegisterInit* registrar = s_pRegisterInit;
    if (registrar == nullptr) {
        return true;
    }
    do {
        if (!visit(*registrar)) {
            return false;
        }
        registrar = registrar->m_pNext;
    } while (registrar != s_pRegisterInit);
    return true;
}

void eVideo::RegisterInit(eIVideoRegisterInit* registrar)
{
    cRing<eIVideoRegisterInit, &eIVideoRegisterInit::m_pNext, &eIVideoRegisterInit::m_pPrev>::Append(s_pRegisterInit,
                                                                                                   registrar);
}

void eVideo::UnregisterInit(eIVideoRegisterInit* registrar)
{
    cRing<eIVideoRegisterInit, &eIVideoRegisterInit::m_pNext, &eIVideoRegisterInit::m_pPrev>::Remove(s_pRegisterInit,
                                                                                                   registrar);
}

bool eVideo::InitializeRegistered()
{
    return WalkRegistered([](eIVideoRegisterInit& registrar) { return registrar.Initialize(); });
}

void eVideo::UninitializeRegistered()
{
    WalkRegistered([](eIVideoRegisterInit& registrar) {
        registrar.Uninitialize();
        return true;
    });
}

void eVideo::FlipRegistered(cTimeValue elapsed)
{
    if (s_pRegisterInit == nullptr) {
        return;
    }
    WalkRegistered([](eIVideoRegisterInit& registrar) {
        registrar.Flip();
        return true;
    });
    s_nRenderedStaticTris = 0;
    s_nRenderedDynamicTris = 0;
    s_nDrawCalls = 0;
    s_nDrawInfos = 0;
    s_nDrawnLights = 0;
    s_nRenderedLines = 0;
    s_nRenderedVerts = 0;
    s_nVertexShaderSwitch = 0;
    s_engineTime += elapsed;
    // The counter is never 0 or negative: after the largest int it starts again at 1.
    s_nCurFrame = s_nCurFrame == INT_MAX ? 1 : s_nCurFrame + 1;
}

void eVideo::GetAspectWidthHeight(int aspectWidth, int aspectHeight, int* ioWidth, int* ioHeight)
{
    const int width = *ioWidth;
    const int height = *ioHeight;
    if (static_cast<float>(aspectWidth) / static_cast<float>(aspectHeight)
        <= static_cast<float>(width) / static_cast<float>(height)) {
        *ioWidth = width * aspectHeight / height;
        *ioHeight = aspectHeight;
    } else {
        *ioWidth = aspectWidth;
        *ioHeight = height * aspectWidth / width;
    }
}

void eVideo::GetVirtualWidthHeight(int* outWidth, int* outHeight)
{
    GetMaxWidthHeight(outWidth, outHeight);
    const eConfigBase* const config = eConfigBase::Get();
    if (config == nullptr || !config->IsFixedResolutionEnabled()) {
        return;
    }
    int virtualWidth = 0;
    int virtualHeight = 0;
    config->GetOrthoResolution(&virtualWidth, &virtualHeight);
    if (config->IsPreserveAspect()) {
        int width = *outWidth;
        int height = *outHeight;
        GetAspectWidthHeight(virtualWidth, virtualHeight, &width, &height);
        virtualWidth = width;
        virtualHeight = height;
    }
    *outWidth = virtualWidth;
    *outHeight = virtualHeight;
}

void eVideo::GetMaxWidthHeight(int* outWidth, int* outHeight)
{
    *outWidth = eVideoPlatform::s_nBufferWidth;
    *outHeight = eVideoPlatform::s_nBufferHeight;
}

void eVideo::ApplyVertexShader(const eCamera* /*camera*/, const eVertexShader* shader)
{
    if (shader != nullptr) {
        shader->Apply();
    }
}

void eVideo::DrawQuad(float x0, float y0, float x1, float y1, const mVec4& uv, unsigned colour)
{
    const eVertexPCT corners[4] = {
        {mVec3(x0, 0.0f, y0), colour, mVec2(uv.x, uv.w), 0},
        {mVec3(x1, 0.0f, y0), colour, mVec2(uv.z, uv.w), 0},
        {mVec3(x0, 0.0f, y1), colour, mVec2(uv.x, uv.y), 0},
        {mVec3(x1, 0.0f, y1), colour, mVec2(uv.z, uv.y), 0},
    };
    eVertexBuffer::DrawSingleQuad(corners);
}

const cEnum* cGetEnum(eVideo::eVideoMode)
{
    static const cEnumTable s_table("VideoModes", {
        {"NTSC", eVideo::kNTSC},
        {"PAL", eVideo::kPAL},
        {"Progressive", eVideo::kProgressive},
    });
    return &s_table;
}
