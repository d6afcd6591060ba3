// gcUIDialog's life on an interface: its update, opening and closing, being shown, hidden and
// focused, the focus repair when its controls change, its transitions, whether it pauses the
// game and draws, and its form in the interface's stream.

#include "gcKernel/ui/gcUIDialog.h"

#include "gcKernel/action/gcDoUIShowDialog.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcRunningGame.h"
#include "gcKernel/ui/gcControllerInput.h"
#include "gcKernel/ui/gcUI.h"

#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/memory/cMemPool.h"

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
        // Slots are counted one by one because a free one may lie between two that are taken.
        players += gcPlayer::Get(slot)->IsFree() ? 0 : 1;
    }
    return players;
}

} // namespace

// A visible dialog without shown widgets still draws if it has a backdrop, a background or a 3x3
// frame.
bool gcUIDialog::ShouldDraw() const
{
    if (!IsVisible()) {
        return false;
    }
    const bool backdrop = IsBackdropEnabled() && m_backdropMaterial.Get() != nullptr;
    return m_root.GetNumChildrenVisible() > 0 || backdrop || ShouldDrawBackground() || IsResizable3x3();
}

// A dialog that pauses can make an exception for games with several players: it then pauses
// neither a networked game that allows connections nor a local one with two or more players.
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

// The order and widths here are the stream's format. Read takes the values in the same order, so a
// change has to be made in both.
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

// Reads everything into locals and takes it over after the checks, so a stream that is refused
// leaves the dialog as it was.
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
    // One test after the last value is enough, since running past the end in an earlier read shows
    // here as well.
    if (stream.HasBufferOverflowed()) {
        cLogError_("gcUIDialog: [%s] ends early in its stream.", GetName());
        return false;
    }
    // An opacity that is not finite would carry over into every alpha computed from it in Draw.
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
    // The root group's state is not part of this stream, so it is enabled and shown here.
    m_root.HandleEnable(true);
    m_root.Show(true);
    return true;
}

bool gcUIDialog::IsFocused() const
{
    return m_pUI != nullptr && m_pUI->GetFocusedDialog() == this;
}

// Having the focus on its own interface is not enough: a focused full-screen dialog with the pause
// flag takes the input away from dialogs on other interfaces.
bool gcUIDialog::ActsFocused() const
{
    if (!IsFocused()) {
        return false;
    }
    if (m_pUI == &gcUI::s_fullscreenUI) {
        return true;
    }
    const gcUIDialog* const over = gcUI::s_fullscreenUI.GetFocusedDialog();
    return over == nullptr || !over->GetFlag(kPausesGame);
}

float gcUIDialog::SendSystem(gcStateMessages::gcSystemMessage message, const gcEventParams& params)
{
    // The guard makes this dialog's interface the current one while the handlers run and ends with
    // the function.
    const gcUI::gcSetCurrent currentUI(m_pUI);
    return Send(gcStateMessages::GetSystemMessage(message), params, gcEventStackData());
}

void gcUIDialog::ApplyEvent(gcEvent* event, const gcEventParams& params)
{
    if (event == nullptr) {
        return;
    }
    const gcUI::gcSetCurrent currentUI(m_pUI);
    const gcSetCurrent current(this);
    // The event gets its own copy of the parameters, so what it changes does not reach the caller,
    // which may use the same ones for a second event.
    gcEventParams run = params;
    gcEventStackData frame;
    event->Apply(run, frame);
}

// Works out the controller, moves the transition on and then runs input and scripts. The
// controller has to come first, because the input functions read m_nControllerId through
// GetControllerId.
void gcUIDialog::Update(cTimeValue dt)
{
    const gcUI::gcSetCurrent currentUI(m_pUI);
    const gcSetCurrent current(this);
    const int controller = gcGetControllerIndex(gcEntity::Cast(m_participants[0].Get()));
    // The first participant's controller is used if it has one; otherwise the index given for no
    // entity stands in.
    m_nControllerId = controller >= 0 ? controller : gcGetControllerIndex(nullptr);
    TransitionUpdate(dt);
    // The transition may just have ended in a close, so both conditions are tested after it and
    // not at the top.
    if (m_pUI == nullptr || IsClosing()) {
        return;
    }
    gcEventParams params;
    GetEventParams(&params);
    params.eventHandled = 1;
    if (ActsFocused()) {
        HandleOnUpdate(dt, params);
        HandleOnUpdateUI(dt, params);
    } else {
        HandleOnUpdateUI(dt, params);
        // Without the focus the pointers still send their messages, but the click is dropped and
        // does not become a confirm.
        HandleMouse();
    }
    // Not reached while the dialog closes, so that time does not count as shown.
    m_timeShown += dt;
}

// Opens the dialog or brings it back to the front. New participants and parameters are taken even
// if it is already open and focused, in which case nothing else happens.
void gcUIDialog::OnOpened(const gcDoUIShowDialog* action, const cHandle& participant1, const cHandle& participant2,
                          float param1, float param2, float param3)
{
    if (action == nullptr || !action->GetFlag(gcDoUIShowDialog::kNoParameters)) {
        SetParticipants(participant1, participant2);
        m_params[0] = param1;
        m_params[1] = param2;
        m_params[2] = param3;
    }
    if (m_pUI == nullptr || (IsFocused() && !IsClosing())) {
        return;
    }
    // Opening again during a close calls the close off. This must come before the IsClosing test
    // further down, which is meant for a close that starts in between.
    SetDynamicFlag(kClosing, false);
    // Asked before ActualOpenDialog, while the answer still tells a first opening from a return to
    // the front. A reopened dialog keeps its return code and temps and is not sent its shown
    // message again.
    const bool reopened = m_pUI->IsDialogActive(this);
    m_pOpenAction = action;
    // An action without an event of its own leaves one that is still waiting in place.
    if (action != nullptr && action->GetOnShown() != nullptr) {
        m_pPendingOnShown = action->GetOnShown();
    }
    if (action != nullptr && action->GetOnHidden() != nullptr) {
        m_pPendingOnHidden = action->GetOnHidden();
    }
    SetDynamicFlag(kOpenedWithoutFocus, action != nullptr && action->GetFlag(gcDoUIShowDialog::kNoFocus));
    m_pUI->ActualOpenDialog(this);
    if (!reopened) {
        m_fReturnCode = 0.0f;
        std::fill(m_temps, m_temps + kNumParams, 0.0f);
    }
    // The flag was cleared above, so if it is set now, something run by the opening has closed the
    // dialog again and it must not be shown.
    if (IsClosing()) {
        return;
    }
    if (!TransitionStart(1, true)) {
        // Without a transition nothing later would take the hidden flag away, so it is done at
        // once.
        SetBits(m_nFlags, kHidden, false);
    }
    if (!reopened) {
        OnShown(true);
    }
}

// Starts the close. With transition false the dialog goes at once and OnFinalClose passes that on
// as no notification; with it true but no transition set, it also goes at once, but with
// notification.
void gcUIDialog::OnClosed(const gcDoUIShowDialog* action, float* returnCode, bool transition)
{
    if (m_pUI == nullptr || !m_pUI->IsDialogActive(this)) {
        return;
    }
    m_pCloseAction = action;
    // A null return code keeps the one the dialog already has.
    if (returnCode != nullptr) {
        m_fReturnCode = *returnCode;
    }
    SetDynamicFlag(kClosing, true);
    if (action != nullptr && action->GetOnHidden() != nullptr) {
        m_pClosingOnHidden = action->GetOnHidden();
    }
    if (transition && TransitionStart(1, false)) {
        return; // the transition's end closes the dialog
    }
    OnFinalClose(transition);
}

void gcUIDialog::OnFinalOpen()
{
    SetBits(m_nFlags, kHidden, false);
}

void gcUIDialog::OnFinalClose(bool notify)
{
    if (m_pUI != nullptr) {
        m_pUI->ActualCloseDialog(this, notify);
    }
    SetDynamicFlag(kClosing, false);
}

// Runs the messages and events for appearing or disappearing. Appearing brings the contents up to
// date before the focus is chosen, since the scripts may decide which widgets can take it.
void gcUIDialog::OnShown(bool shown)
{
    gcEventParams params;
    GetEventParams(&params);
    if (shown) {
        const bool resetFocus = m_pOpenAction == nullptr || m_pOpenAction->GetFlag(gcDoUIShowDialog::kResetFocus);
        // Set before any handler runs, so that a focus chosen by a script from here on is recorded
        // as chosen before the first update.
        SetDynamicFlag(kInitialUpdatePending, true);
        gcEvent* const onShown = m_pPendingOnShown;
        // Taken out before it runs, so that an event that opens the dialog again can leave a new
        // one without having it erased here.
        m_pPendingOnShown = nullptr;
        m_timeShown = 0;
        m_root.HandleEnable(true);
        m_root.Show(true);
        SendSystem(gcStateMessages::kUIShown, params);
        ApplyEvent(onShown, params);
        HandleOnUpdateUI(0, params);
        FocusFirstControl(resetFocus);
        // The handlers above may have passed the focus to another dialog, so it is asked again.
        if (IsFocused()) {
            OnFocused(true);
        }
        return;
    }
    // Both events are copied out first because ClearEvents empties the members. They run last,
    // after the dialog has dropped its state, so anything they set by opening it again survives.
    gcEvent* const openingOnHidden = m_pPendingOnHidden;
    gcEvent* const closingOnHidden = m_pClosingOnHidden;
    ClearEvents();
    m_root.Show(false);
    SendSystem(gcStateMessages::kUIUnfocused, params);
    SendSystem(gcStateMessages::kUIHidden, params);
    ApplyEvent(openingOnHidden, params);
    ApplyEvent(closingOnHidden, params);
}

void gcUIDialog::OnFocused(bool focused)
{
    gcEventParams params;
    GetEventParams(&params);
    SendSystem(focused ? gcStateMessages::kUIFocused : gcStateMessages::kUIUnfocused, params);
    if (!focused) {
        return;
    }
    HandleOnUpdateUI(0, params);
    // For a spawnable dialog the focused widget is looked up in its active spawned dialog, not in
    // the dialog itself.
    const gcUIDialog* const active = IsSpawnable() ? gcUI::GetActiveSpawnedDialog(this) : this;
    if (gcUIWidget* const control = active->GetControl(active->m_focused)) {
        control->Focus(true, false);
    }
}

// Scripts find the new widget as participant 1 and the old one as participant 2; either can be
// null. The global event follows if the dialog's handler returned 0 and the dialog has not opted
// out.
void gcUIDialog::OnFocusChanged(gcUIWidget* newFocus, gcUIWidget* oldFocus)
{
    gcEventParams params;
    params.initiator = this;
    params.participants[0] = m_participants[0].Get();
    params.participants[1] = newFocus;
    params.participants[2] = oldFocus;
    const bool handled = SendSystem(gcStateMessages::kUIFocusChanged, params) != 0.0f;
    gcEvent* const global = gcRunningGame::Get().GetUIEvent(gcRunningGame::kOnUIFocusedChanged);
    if (!handled && !GetFlag(kNoGlobalFocusChanged) && global != nullptr) {
        ApplyEvent(global, params);
    }
    if (oldFocus != nullptr) {
        oldFocus->PlayEffect(gcUIWidget::kNone);
    }
    if (newFocus != nullptr) {
        newFocus->PlayEffect(gcUIWidget::kScalePulseWhenFocused);
    }
}

void gcUIDialog::OnControlChanged(gcUIWidget* control, unsigned int oldFlags, unsigned int newFlags)
{
    if (IsClosing()) {
        return;
    }
    const bool wasFocusable = gcUIWidget::CanFocus(oldFlags);
    const bool isFocusable = gcUIWidget::CanFocus(newFlags);
    if (wasFocusable && !isFocusable && control != nullptr && GetControl(m_focused) == control) {
        // The focus is cleared first so that the old widget gets its messages, and the search then
        // starts from control. If it finds nothing, the focus stays empty until the branch below
        // picks it up with the next widget that becomes focusable.
        FocusControl(cSubHandleT<gcUIWidget>());
        FocusNearestNeighbor(control);
        return;
    }
    if (isFocusable && m_focused.IsEmpty()) {
        FocusFirstControl(false);
    }
}

// Returns the action whose transition settings replace the dialog's own, or null if the dialog's
// settings apply. The dialog can forbid the replacement with kNoTransitionOverride.
const gcDoUIShowDialog* gcUIDialog::GetTransitionAction(bool opening) const
{
    const gcDoUIShowDialog* const action = opening ? m_pOpenAction : m_pCloseAction;
    const bool overrides = action != nullptr && action->GetFlag(gcDoUIShowDialog::kOverrideTransition);
    return overrides && !GetFlag(kNoTransitionOverride) ? action : nullptr;
}

namespace {

// Script seconds as a time: what is not a number or below 0 is no time.
cTimeValue TransitionTime(float seconds)
{
    return std::isfinite(seconds) && seconds > 0.0f ? cTimeValue::FromSeconds(seconds) : cTimeValue(0);
}

} // namespace

// Enters a phase and returns whether a transition is running after it. A full-screen fade goes
// through phase 1, darkening, and phase 2, clearing, and ends at 3. The other kinds have phase 1
// alone, and asking for 2 ends them. TransitionUpdate makes the later calls.
bool gcUIDialog::TransitionStart(unsigned char phase, bool opening)
{
    const gcDoUIShowDialog* const action = GetTransitionAction(opening);
    m_activeTransition = action != nullptr ? action->GetTransition() : m_transition;
    // The time is evaluated at the start and kept for phase 2, so both halves of a fade take
    // equally long even if the expression would give a new value.
    if (phase == 1) {
        const float seconds = action != nullptr ? action->GetTransitionTime()
                              : m_transitionTime.Get() != nullptr ? m_transitionTime->Evaluate()
                                                                  : 0.0f;
        m_transitionDuration = TransitionTime(seconds);
    }
    const cHandleT<eSpriteMtl> fadeMaterial = action != nullptr ? action->GetFadeMaterial() : m_fadeMaterial;
    SetDynamicFlag(kTransitionIsDampened,
        action != nullptr ? action->GetFlag(gcDoUIShowDialog::kDampened) : GetFlag(kTransitionDampened));
    if (phase >= 3 || m_activeTransition == kNoTransition) {
        StopTransition(opening);
        return false;
    }
    m_transitionRemaining = m_transitionDuration;
    m_nTransitionPhase = phase;
    SetDynamicFlag(kTransitionOpens, opening);
    if (m_activeTransition == kFullscreenFade) {
        if (m_pUI != nullptr) {
            // The fade is two update steps shorter than the phase, so it is complete before the
            // phase changes. With 500 left and steps of 16 it takes 468.
            const cTimeValue fadeTime = std::max<int>(0, m_transitionRemaining - 2 * eConfigBase::GetUpdateTime());
            m_pUI->GetFader(gcUI::kFullscreenFader)
                .Fade(phase == 1, false, cHandleT<eMaterial>(fadeMaterial), 0.0f, fadeTime, nullptr, cHandle(), 0.0f);
        }
        if (opening && phase == 1) {
            SetBits(m_nFlags, kHidden, true); // invisible while the screen darkens
        }
    } else if (phase == 2) {
        phase = 3; // one phase only
    }
    if (phase == 1) {
        // A transition that turns back midway takes only the part of its time that is left.
        const float part = opening ? 1.0f - m_fTransitionProgress : m_fTransitionProgress;
        // With a duration of 400 and a progress of 0.25, closing takes 100 and opening 300.
        m_transitionRemaining = static_cast<int>(static_cast<float>(m_transitionDuration) * part);
        return true;
    }
    if (phase == 2) {
        m_fTransitionProgress = opening ? 1.0f : 0.0f;
        FinishTransition(opening); // visible, or gone, as the screen clears
        return true;
    }
    // Stopping comes first: finishing can close the dialog, and a transition begun during that
    // would be wiped if the state were reset afterwards.
    StopTransition(opening);
    FinishTransition(opening);
    return false;
}

// Sets the progress to its exact end as well, which is where a later transition measures its
// remaining part from.
void gcUIDialog::StopTransition(bool opening)
{
    m_transitionRemaining = 0;
    m_nTransitionPhase = 0;
    m_activeTransition = kNoTransition;
    m_fTransitionProgress = opening ? 1.0f : 0.0f;
}

// Makes the end state real: an opened dialog loses its hidden flag, a closed one leaves its
// interface with notification.
void gcUIDialog::FinishTransition(bool opening)
{
    if (opening) {
        SetBits(m_nFlags, kHidden, false);
        return;
    }
    if (m_pUI != nullptr) {
        m_pUI->ActualCloseDialog(this, true);
    }
    SetDynamicFlag(kClosing, false);
}

void gcUIDialog::TransitionUpdate(cTimeValue dt)
{
    // A step of 0 changes nothing, so a phase whose time is 0 still waits for the next real update
    // before it ends.
    if (dt == 0 || m_nTransitionPhase == 0) {
        return;
    }
    const bool opening = GetDynamicFlag(kTransitionOpens);
    // Reduced before the progress is worked out, since the dampened curve is computed from what
    // remains.
    m_transitionRemaining -= dt;
    if (m_activeTransition != kFullscreenFade) {
        UpdateTransitionProgress(dt, opening);
    }
    if (m_transitionRemaining <= 0) {
        TransitionStart(static_cast<unsigned char>(m_nTransitionPhase + 1), opening);
    }
}

void gcUIDialog::UpdateTransitionProgress(cTimeValue dt, bool opening)
{
    // Ends two steps early so that the last drawn frame shows the end.
    const int span = std::max<int>(0, m_transitionDuration - 2 * dt);
    // A transition of two steps or fewer leaves no span to divide by and jumps to its end.
    if (span == 0) {
        m_fTransitionProgress = opening ? 1.0f : 0.0f;
        return;
    }
    if (GetDynamicFlag(kTransitionIsDampened)) {
        const int left = std::max<int>(0, m_transitionRemaining - 2 * dt);
        const float t = std::clamp(static_cast<float>(span - left) / static_cast<float>(span), 0.0f, 1.0f);
        // Opening starts fast and settles, closing starts slowly and speeds up. Halfway, at t =
        // 0.5, opening has reached about 0.97 and closing is still at 0.9375. Opening ends just
        // below 1, and StopTransition sets the exact value.
        m_fTransitionProgress = opening ? 1.0f - std::pow(0.00087f, t) : 1.0f - std::pow(t, 4.0f);
    } else {
        // For a duration of 100 and steps of 10 the span is 80 and a step adds 0.125, so 1 is
        // reached after eight updates, two before the time runs out.
        const float step = static_cast<float>(dt) / static_cast<float>(span);
        m_fTransitionProgress += opening ? step : -step;
    }
    m_fTransitionProgress = std::clamp(m_fTransitionProgress, 0.0f, 1.0f);
}

// Goes from start to end as the progress goes from 0 to 1. Closing runs the progress down and so
// travels from end to start. From -200 to 0, a progress of 0.25 gives -150. Without a running
// slide the offset is zero, whatever the end offset is.
mVec2 gcUIDialog::GetTransitionOffset() const
{
    if (m_nTransitionPhase == 0 || m_activeTransition != kOffset) {
        return mVec2(0.0f, 0.0f);
    }
    const gcDoUIShowDialog* const action = GetTransitionAction(GetDynamicFlag(kTransitionOpens));
    const mVec2& start = action != nullptr ? action->GetStartOffset() : m_startOffset;
    const mVec2& end = action != nullptr ? action->GetEndOffset() : m_endOffset;
    mVec2 span;
    span.Sub(end, start);
    mVec2 offset;
    offset.AddScaled(start, span, m_fTransitionProgress);
    return offset;
}

// OnShown calls this when the dialog is hidden, after copying out the events it still has to run.
void gcUIDialog::ClearEvents()
{
    m_pOpenAction = nullptr;
    m_pCloseAction = nullptr;
    m_pPendingOnShown = nullptr;
    m_pPendingOnHidden = nullptr;
    m_pClosingOnHidden = nullptr;
}

// The actions and events are plain pointers into memory pools. When their pool is reset they must
// be dropped here, or a later open, close or transition would follow them into freed memory.
void gcUIDialog::OnMemPoolReset(const cMemPool* pool, unsigned int flags)
{
    cObject::OnMemPoolReset(pool, flags);
    const char* const poolName = pool != nullptr ? pool->GetName() : "???";
    // True when pointer went with the pool and was dropped.
    const auto forget = [pool](auto& pointer) {
        const bool goes = pointer != nullptr && cMemPool::GetPoolFromPtr(pointer) == pool;
        if (goes) {
            pointer = nullptr;
        }
        return goes;
    };
    // Every pointer gets its own test, because one pool can hold several of them.
    if (forget(m_pOpenAction)) {
        cLogWarn_("MemPool [%s] containing ShowDialog [%s] action is being deleted.", poolName, GetName());
    }
    if (forget(m_pCloseAction)) {
        cLogWarn_("MemPool [%s] containing HideDialog [%s] action is being deleted.", poolName, GetName());
    }
    if (forget(m_pPendingOnShown)) {
        cLogWarn_("MemPool [%s] containing ShowDialog [%s] OnShown is being deleted.", poolName, GetName());
    }
    if (forget(m_pPendingOnHidden)) {
        cLogWarn_("MemPool [%s] containing ShowDialog [%s] OnHidden is being deleted.", poolName, GetName());
    }
    if (forget(m_pClosingOnHidden)) {
        cLogWarn_("MemPool [%s] containing HideDialog [%s] OnHidden is being deleted.", poolName, GetName());
    }
}

bool gcUIDialog::IsGeom() const
{
    return m_pUI != nullptr && m_pUI->IsGeom();
}

// Takes the dialog off its interface without a transition or notification. For a spawnable dialog
// it is the active spawned one that has to go.
void gcUIDialog::CloseAtDestruction()
{
    if (IsSpawned() || m_pUI == nullptr) {
        return;
    }
    gcUI* const ui = m_pUI;
    const gcUI::gcSetCurrent current(ui);
    gcUIDialog* const open = IsSpawnable() ? gcUI::GetActiveSpawnedDialog(this) : this;
    if (open == nullptr || !ui->IsDialogActive(open)) {
        return;
    }
    open->m_pCloseAction = nullptr;
    // Set before the close, so that functions reached from it that test IsClosing return early.
    open->SetDynamicFlag(kClosing, true);
    ui->ActualCloseDialog(open, false);
}
