#include "eRuntime/render/device/eMovie.h"

#include "eRuntime/render/device/eVideo.h"

#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cClock.h"

float eMovie::s_fVolume = 1.0f;
eMovie::DrawCallback eMovie::s_pDrawCallback = nullptr;

bool eMovie::Initialize()
{
    // The platform's movie service needs no start-up of its own here.
    return true;
}

void eMovie::Uninitialize() {}

void eMovie::OnDraw()
{
    if (s_pDrawCallback != nullptr) {
        s_pDrawCallback();
    }
}

eMovie::~eMovie()
{
    Close();
}

bool eMovie::Open(const char* name)
{
    return m_platform.Open(name);
}

bool eMovie::Update(cTimeValue* step)
{
    *step = UpdateTime();
    return true;
}

cTimeValue eMovie::UpdateTime()
{
    // The renderer's clock, so that movie time and frame pacing agree.
    const uint64_t now = eVideo::s_pGetTicks();
    if (m_nStartTicks == 0) {
        m_nStartTicks = now;
    }
    const cTimeValue total = cTimeValue::FromSeconds(static_cast<float>(cTicksToSeconds(now - m_nStartTicks)));
    const cTimeValue step = total - m_elapsed;
    m_elapsed += step;
    return step;
}

void eMovie::Close()
{
    m_platform.Close();
    eVideo::Flip();
    eVideo::Flush();
    cSetActivateNotify(nullptr, nullptr);
}
