#include "gcKernel/ui/gcUI.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputMouse.h"

template class cReflected<gcUI, cBase>;

gcUI gcUI::s_fullscreenUI(nullptr);

namespace {

bool IsPointerAvailable()
{
    if (eInputMouse::IsPresent() && !eInputMouse::IsDragging()) {
        return true;
    }
    for (int slot = 0; slot < eInputJoystick::kNumSlots; ++slot) {
        if (eInputJoystick::IsPointerEnabled(slot)) {
            return true;
        }
    }
    return false;
}

} // namespace

void gcUIFader::Reset()
{
    m_nFlags = 0;
    m_remaining = 0;
    m_duration = cTimeValue::TICKS_PER_SECOND;
    m_fLevel = 0.0f;
}

gcUI::gcUI(cBase* owner, uint32_t flags) : cReflected(owner), m_nFlags(flags) {}

void gcUI::Update(cTimeValue /*dt*/)
{
    m_nFlags &= ~kMouseAvailable;
    if (IsPointerAvailable()) {
        m_nFlags |= kMouseAvailable;
    }
}

void gcUI::Reset()
{
    for (gcUIFader& fader : m_faders) {
        fader.Reset();
    }
}

void gcUI::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool gcUI::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
