// gcUIDialog's life on an interface: whether it pauses the game and draws, and its form in the
// interface's stream.

#include "gcKernel/ui/gcUIDialog.h"

#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/ui/gcUI.h"

#include "eRuntime/render/eSpriteMtl.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cmath>

namespace {

int CountPlayers()
{
    int players = 0;
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        players += gcPlayer::Get(slot)->IsFree() ? 0 : 1;
    }
    return players;
}

} // namespace

bool gcUIDialog::ShouldDraw() const
{
    if (!IsVisible()) {
        return false;
    }
    const bool backdrop = IsBackdropEnabled() && m_backdropMaterial.Get() != nullptr;
    return m_root.GetNumChildrenVisible() > 0 || backdrop || ShouldDrawBackground() || IsResizable3x3();
}

bool gcUIDialog::PausesGame() const
{
    if (!GetFlag(kPausesGame)) {
        return false;
    }
    if (!GetFlag(kDoesNotPauseNetGame)) {
        return true;
    }
    if (gcNetIsNetworked() && gcNetGame::GetMaxConnections() > 0) {
        return false;
    }
    return CountPlayers() < 2;
}

void gcUIDialog::Write(cOutStream& stream) const
{
    m_participants[0].Write(stream);
    m_participants[1].Write(stream);
    stream.Write(static_cast<unsigned int>(m_nFlags), 32, true);
    stream.Write(m_fOpacity, true);
    stream.Write(kNumParams, m_params, true);
    stream.Write(m_fReturnCode, true);
    stream.Write(kNumParams, m_temps, true);
    m_timeShown.Write(stream);
}

bool gcUIDialog::Read(cInStream& stream)
{
    cHandle participants[2];
    participants[0].Read(stream);
    participants[1].Read(stream);
    unsigned int flags = 0;
    stream.Read(flags, 32, true);
    float opacity = 0.0f;
    stream.Read(opacity, true);
    float params[kNumParams] = {};
    stream.Read(kNumParams, params, true);
    float returnCode = 0.0f;
    stream.Read(returnCode, true);
    float temps[kNumParams] = {};
    stream.Read(kNumParams, temps, true);
    cTimeValue timeShown;
    timeShown.Read(stream);
    if (stream.HasBufferOverflowed()) {
        cLogError_("gcUIDialog: [%s] ends early in its stream.", GetName());
        return false;
    }
    if (!std::isfinite(opacity)) {
        cLogError_("gcUIDialog: [%s] has an opacity that is not a number in its stream.", GetName());
        return false;
    }
    SetParticipants(participants[0], participants[1]);
    m_nFlags = flags;
    SetOpacity(opacity);
    std::copy(params, params + kNumParams, m_params);
    m_fReturnCode = returnCode;
    std::copy(temps, temps + kNumParams, m_temps);
    m_timeShown = timeShown;
    m_root.HandleEnable(true);
    m_root.Show(true);
    return true;
}

// Stand-ins of the life cycle and of spawning until they land; their callers build against
// them.
void gcUIDialog::Update(cTimeValue /*dt*/) {}
void gcUIDialog::OnOpened(const gcDoUIShowDialog* /*action*/, const cHandle& /*participant1*/,
                          const cHandle& /*participant2*/, float /*param1*/, float /*param2*/, float /*param3*/)
{
    m_pUI->ActualOpenDialog(this);
}
void gcUIDialog::OnClosed(const gcDoUIShowDialog* /*action*/, float* /*returnCode*/, bool transition)
{
    m_pUI->ActualCloseDialog(this, transition);
}
void gcUIDialog::OnShown(bool /*shown*/) {}
void gcUIDialog::OnFocused(bool /*focused*/) {}
void gcUIDialog::OnFocusChanged(gcUIWidget* /*newFocus*/, gcUIWidget* /*oldFocus*/) {}
void gcUIDialog::OnControlChanged(gcUIWidget* /*control*/, unsigned int /*oldFlags*/, unsigned int /*newFlags*/) {}
void gcUIDialog::OnFinalOpen() {}
void gcUIDialog::OnFinalClose(bool /*notify*/) {}
bool gcUIDialog::TransitionStart(unsigned char /*phase*/, bool /*opening*/) { return false; }
void gcUIDialog::TransitionUpdate(cTimeValue /*dt*/) {}
void gcUIDialog::ClearEvents()
{
    m_pOpenAction = nullptr;
    m_pCloseAction = nullptr;
    m_pPendingOnShown = nullptr;
    m_pPendingOnHidden = nullptr;
    m_pClosingOnHidden = nullptr;
}
bool gcUIDialog::IsGeom() const { return false; }
gcUIDialog* gcUIDialog::CreateDynamicInstance(const cGUID& /*guid*/) { return nullptr; }
void gcUIDialog::CalcInstanceSize() {}
