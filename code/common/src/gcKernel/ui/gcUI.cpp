/*
 * Runs a stack of open dialogs together with a few screen faders. Slots 0 to m_nTop hold the open
 * dialogs, m_nTop is -1 when there are none, and the focus belongs to the highest dialog that
 * captures it. Dialogs marked spawnable are opened as copies owned by their template; a closed
 * copy waits in a destroy list until DeleteSpawned runs, so code still working with it keeps a
 * valid pointer. Lookups of copies go through s_pCurUI, which is why the entry points make their
 * interface current first. The open dialogs can be streamed, and spawned copies are recreated from
 * a save game.
 */
#include "gcKernel/ui/gcUI.h"

#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "eRuntime/input/eInput.h"
#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cObjectKey.h"
#include "cFoundation/system/cLog.h"

#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"

#include <algorithm>

template class cReflected<gcUI, cBase>;

gcUI gcUI::s_fullscreenUI(nullptr);
gcUI* gcUI::s_pCurUI = nullptr;

namespace {

// Bounds CloseAllDialogs, so dialogs that keep being opened while others are taken off cannot hold
// it in an endless loop.
constexpr int kCloseAllPasses = 10;
constexpr float kPointerRayLength = 1000000.0f;

bool IsPointerAvailable()
{
    // A mouse in the middle of a drag does not count, but an enabled joystick pointer can still
    // make the answer true.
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

// The template a spawned copy was made from: its owner, when that is a dialog.
gcUIDialog* TemplateOf(const gcUIDialog* dialog)
{
    cBase* const owner = dialog->GetOwner();
    return owner != nullptr && owner->IsA(gcUIDialog::Type()) ? static_cast<gcUIDialog*>(owner) : nullptr;
}

// A spawned copy goes with the block it was built in.
void DeleteCopy(cObject* copy)
{
    const cMemBlockAllocation block(copy, true);
    delete copy;
}

// Opening or closing consumes the input that caused it.
void ConsumeInput()
{
    eInput::Update(cTimeValue(0), false, true);
}

} // namespace

void gcUIFader::Fade(bool fadeIn, bool restart, const cHandleT<eMaterial>& material, float size, cTimeValue time,
                     const gcEvent* onCompleted, const cHandle& participant, float parameter)
{
    // A fade out sets kSkipUpdate, so its first Update changes nothing and the countdown starts
    // one update later. A fade in clears the flag and starts at once.
    if (fadeIn) {
        m_nFlags = (m_nFlags & ~kSkipUpdate) | kFadingIn;
    } else {
        m_nFlags = (m_nFlags & ~kFadingIn) | kSkipUpdate;
    }
    // Without a restart the fade goes on from the present level, so a fade can be reversed halfway
    // without a jump.
    if (restart) {
        m_fLevel = fadeIn ? 0.0f : 1.0f;
    }
    m_nFlags |= kFading;
    m_material = material;
    m_fSize = size;
    m_remaining = time;
    // The level runs over two updates less than the countdown, so it gets to its end before the
    // fade finishes. With a time of 100 and an update time of 10 the duration is 80: each update
    // moves the level by 0.125, which takes eight updates, while the countdown takes ten.
    m_duration = std::max(0, static_cast<int>(time) - 2 * static_cast<int>(eConfigBase::GetUpdateTime()));
    // The event is kept by pointer, not copied, so it must outlive the fade; OnMemPoolReset drops
    // it when its pool goes. An empty event counts as none.
    m_pOnCompleted = onCompleted != nullptr && !onCompleted->IsEmpty() ? onCompleted : nullptr;
    m_participant = participant;
    m_fParameter = parameter;
}

void gcUIFader::Update(cTimeValue dt)
{
    if (!IsFading()) {
        return;
    }
    if ((m_nFlags & kSkipUpdate) != 0) {
        m_nFlags &= ~kSkipUpdate;
        return;
    }
    m_remaining -= dt;
    // A fade no longer than two updates has a duration of 0. The step is then 0, which avoids a
    // division by zero, and the level jumps to its end value when the countdown runs out.
    const float step = m_duration >= cTimeValue(1) ? dt.GetSeconds() / m_duration.GetSeconds() : 0.0f;
    const bool ended = m_remaining < cTimeValue(1);
    // A finished fade in keeps kFading set and holds the level at 1; in this method only a
    // finished fade out clears the flag.
    if (IsFadingIn()) {
        m_fLevel = ended ? 1.0f : std::min(1.0f, m_fLevel + step);
    } else if (ended) {
        m_nFlags &= ~kFading;
        m_fLevel = 0.0f;
    } else {
        m_fLevel = std::max(0.0f, m_fLevel - step);
    }
    if (ended && m_pOnCompleted != nullptr) {
        // Cleared first: the event may start the next fade. The fader runs the event, it
        // does not change it.
        gcEvent* const event = const_cast<gcEvent*>(m_pOnCompleted);
        m_pOnCompleted = nullptr;
        gcEventParams params;
        params.initiator = m_participant.Get();
        gcEventStackData data(m_fParameter);
        event->Apply(params, data);
    }
}

void gcUIFader::OnMemPoolReset(const cMemPool* pool, unsigned int flags)
{
    // The event would dangle once its pool is reset, so it is forgotten without being run. The
    // fade itself carries on.
    if (m_pOnCompleted == nullptr || !cObject::WillBeDeleted(m_pOnCompleted, pool, flags)) {
        return;
    }
    if (!m_pOnCompleted->IsEmpty()) {
        cLogWarn_("MemPool [%s] containing UI OnFadeCompleted is being deleted.",
                  pool != nullptr ? pool->GetName() : "???");
    }
    m_pOnCompleted = nullptr;
}

void gcUIFader::Reset()
{
    // Material, size, participant and parameter keep their old values, since the next Fade sets
    // them all.
    m_nFlags = 0;
    m_remaining = 0;
    m_duration = cTimeValue::TICKS_PER_SECOND;
    m_fLevel = 0.0f;
    m_pOnCompleted = nullptr;
}

gcUI::gcUI(cBase* owner, uint32_t flags) : cReflected(owner), m_nFlags(flags) {}

gcUI::~gcUI()
{
    // Closing puts spawned copies on the destroy list, so the list has to be emptied afterwards.
    CloseAllDialogs();
    DeleteSpawned();
}

// Copies the faders and flags but neither the dialog stack nor the destroy list: a dialog belongs
// to one interface, and a copied destroy list would delete its entries twice.
gcUI& gcUI::operator=(const gcUI& source)
{
    cBase::operator=(source);
    for (int i = 0; i < kNumFaders; ++i) {
        m_faders[i] = source.m_faders[i];
    }
    m_nFlags = source.m_nFlags;
    return *this;
}

void gcUI::Update(cTimeValue dt)
{
    const gcSetCurrent current(this);
    for (gcUIFader& fader : m_faders) {
        fader.Update(dt);
    }
    GetMouseAvailable();
    gcUIDialog* dialogs[kMaxDialogs];
    // The loop works on a snapshot because a dialog's update may open or close dialogs and shift
    // the stack. Copies closed meanwhile stay valid, as they are deleted after the loop.
    const int count = CopyStack(dialogs);
    for (int i = 0; i < count; ++i) {
        dialogs[i]->Update(dt);
    }
    DeleteSpawned();
}

void gcUI::Reset()
{
    for (gcUIFader& fader : m_faders) {
        fader.Reset();
    }
}

gcUIDialog* gcUI::OpenDialog(gcUIDialog* dialog, const gcDoUIShowDialog* action, const cHandle& participant1,
                             const cHandle& participant2, float param1, float param2, float param3)
{
    const gcSetCurrent current(this);
    if (dialog == nullptr || m_nTop >= kMaxDialogs - 1) {
        return nullptr;
    }
    if (dialog->IsSpawnable()) {
        // At the limit an open copy is used again instead of making another. With a maximum of 2
        // and two copies open, the running copy is taken, or else the topmost one.
        if (GetActiveSpawnedDialogCount(dialog) == dialog->GetMaxSpawned()) {
            dialog = GetActiveSpawnedDialog(dialog);
        } else if (m_nDestroyCount >= kMaxDialogs) {
            cLogError_("gcUI: no copy of [%s] is made while %i closed copies wait to be deleted.", dialog->GetName(),
                       m_nDestroyCount);
            return nullptr;
        } else {
            dialog = dialog->CreateDynamicInstance(cGUID());
        }
        if (dialog == nullptr) {
            return nullptr;
        }
    }
    // A dialog stands on one interface at a time, so it is closed on another one first. That can
    // queue a spawned copy for deletion, and it must leave that list before it is opened here.
    if (gcUI* const previous = dialog->GetUI()) {
        if (previous != this) {
            previous->CloseDialog(dialog, nullptr, nullptr, false);
        }
        if (dialog->IsInDestroyList()) {
            previous->RemoveFromDestroyList(dialog);
        }
    }
    // Set before OnOpened, so code run from there already finds this interface through GetUI.
    dialog->SetUI(this);
    dialog->OnOpened(action, participant1, participant2, param1, param2, param3);
    return dialog;
}

void gcUI::CloseDialog(gcUIDialog* dialog, const gcDoUIShowDialog* action, float* returnCode, bool transition)
{
    const gcSetCurrent current(this);
    // A template stands for its copies: the running or topmost open one is closed. Without such a
    // copy the lookup returns the template itself. It searches s_pCurUI, so this interface must be
    // current by now.
    if (dialog != nullptr && dialog->IsSpawnable()) {
        dialog = GetActiveSpawnedDialog(dialog);
    }
    if (dialog != nullptr) {
        dialog->OnClosed(action, returnCode, transition);
    }
}

void gcUI::CloseAllDialogs()
{
    for (int pass = 0; pass < kCloseAllPasses && m_nTop >= 0; ++pass) {
        gcUIDialog* dialogs[kMaxDialogs];
        // Taking off one dialog may remove others from the stack. TakeOff ignores those it no
        // longer finds, and the next pass handles dialogs that were added.
        const int count = CopyStack(dialogs);
        for (int i = 0; i < count; ++i) {
            TakeOff(dialogs[i]);
        }
    }
}

// Removes a dialog without OnClosed or ActualCloseDialog, so here no input is consumed and no
// other dialog is told that it gains the focus.
void gcUI::TakeOff(gcUIDialog* dialog)
{
    const int index = FindDialog(dialog);
    if (index < 0) {
        return;
    }
    dialog->SetCloseAction(nullptr);
    dialog->SetDynamicFlag(gcUIDialog::kClosing, true);
    // A spawned copy is only queued for deletion here, so the calls below may still use the
    // dialog.
    RemoveDialog(index);
    dialog->ClearEvents();
    dialog->SetUI(nullptr);
    dialog->SetDynamicFlag(gcUIDialog::kClosing, false);
}

// Returns true only when the dialog was newly put on the stack. One that is already open is moved
// to the top unless it has the focus, and the result is false.
bool gcUI::ActualOpenDialog(gcUIDialog* dialog)
{
    const bool takesFocus = dialog->CapturesFocus();
    gcUIDialog* const focused = GetFocusedDialog();
    const int index = FindDialog(dialog);
    if (index >= 0) {
        if (dialog == focused) {
            return false;
        }
        RemoveDialog(index);
        if (takesFocus && focused != nullptr) {
            focused->OnFocused(false);
        }
        // RemoveDialog has just lowered m_nTop, so this slot is within the array even if the stack
        // was full.
        m_pDialogs[++m_nTop] = dialog;
        if (takesFocus) {
            dialog->OnFocused(true);
        }
        // RemoveDialog queued a spawned copy for deletion although it is still open, so it has to
        // be taken off the list again.
        RemoveFromDestroyList(dialog);
        return false;
    }
    if (m_nTop >= kMaxDialogs - 1) {
        cLogError_("gcUI: [%s] does not open: %i dialogs are open.", dialog->GetName(), kMaxDialogs);
        return false;
    }
    ++m_nTop;
    // Slot is where the dialog goes; everything from there up moves one up.
    int slot = m_nTop;
    // A dialog that takes no focus goes to the bottom, beneath the ones already open.
    if (!takesFocus) {
        slot = 0;
    } else if (!dialog->IsAlwaysOnTop()) {
        // Steps below the run of dialogs that stay on top. With A, B and C open and C always on
        // top, slot goes from 3 to 2: C moves up to 3 and the new dialog goes in at 2.
        while (slot > 0 && m_pDialogs[slot - 1]->IsAlwaysOnTop()) {
            --slot;
        }
    }
    for (int i = m_nTop; i > slot; --i) {
        m_pDialogs[i] = m_pDialogs[i - 1];
    }
    m_pDialogs[slot] = dialog;
    RemoveFromDestroyList(dialog);
    // The lookup was made before the insertion, so this is the dialog that had the focus until
    // then.
    if (focused != nullptr && takesFocus) {
        gcEventParams params;
        focused->GetEventParams(&params);
        gcEventStackData data;
        focused->Send(gcStateMessages::GetSystemMessage(gcStateMessages::kUIUnfocused), params, data);
    }
    if (!IsGeom()) {
        ConsumeInput();
    }
    return true;
}

// Returns whether the dialog was on the stack. With notify false it goes quietly: its events are
// cleared, no input is consumed and the focus is not announced to the next dialog.
bool gcUI::ActualCloseDialog(gcUIDialog* dialog, bool notify)
{
    if (m_nTop < 0) {
        return false;
    }
    const int index = FindDialog(dialog);
    const bool removed = index >= 0;
    // Must be asked before the removal, after which the focus already belongs to another dialog or
    // to none.
    const bool wasFocused = removed && dialog == GetFocusedDialog();
    if (removed) {
        RemoveDialog(index);
        if (notify && !IsGeom()) {
            ConsumeInput();
        }
    }
    gcUIDialog* const focused = GetFocusedDialog();
    if (removed) {
        if (notify) {
            dialog->OnShown(false);
        } else {
            dialog->ClearEvents();
        }
        // OnShown may have opened the dialog again, here or on another interface, so it is
        // detached only if it still names this one and is off the stack.
        if (dialog->GetUI() == this && !IsDialogActive(dialog)) {
            dialog->SetUI(nullptr);
        }
    }
    if (notify && wasFocused && focused != nullptr) {
        focused->OnFocused(true);
    }
    return removed;
}

void gcUI::RemoveDialog(int index)
{
    gcUIDialog* const dialog = m_pDialogs[index];
    // Closes the gap: removing index 1 from A, B, C leaves A, C and a null, with m_nTop going from
    // 2 to 1. The freed slot must be null because the writing loops walk the whole array and skip
    // only nulls.
    for (int i = index; i < m_nTop; ++i) {
        m_pDialogs[i] = m_pDialogs[i + 1];
    }
    m_pDialogs[m_nTop--] = nullptr;
    // Only copies are queued, and the flag keeps one from being listed twice and so deleted twice.
    if (!dialog->IsSpawned() || dialog->IsInDestroyList()) {
        return;
    }
    if (m_nDestroyCount >= kMaxDialogs) {
        // Left to its pool: deleting it here could pull it from under a running update.
        cLogError_("gcUI: the closed copy [%s] is left to its pool: %i copies wait to be deleted.", dialog->GetName(),
                   m_nDestroyCount);
        return;
    }
    m_pDestroyList[m_nDestroyCount++] = dialog;
    dialog->SetDynamicFlag(gcUIDialog::kInDestroyList, true);
}

void gcUI::RemoveFromDestroyList(gcUIDialog* dialog)
{
    for (int i = 0; i < m_nDestroyCount; ++i) {
        if (m_pDestroyList[i] == dialog) {
            // The last entry fills the gap, so the list does not keep its order. If the entry is
            // itself the last, it is copied onto itself and then cleared.
            m_pDestroyList[i] = m_pDestroyList[--m_nDestroyCount];
            m_pDestroyList[m_nDestroyCount] = nullptr;
            dialog->SetDynamicFlag(gcUIDialog::kInDestroyList, false);
            return;
        }
    }
}

void gcUI::DeleteSpawned()
{
    // The list is emptied before the first delete: a destructor that reaches the interface
    // sees it empty.
    gcUIDialog* doomed[kMaxDialogs];
    const int count = m_nDestroyCount;
    std::copy(m_pDestroyList, m_pDestroyList + count, doomed);
    std::fill(m_pDestroyList, m_pDestroyList + count, nullptr);
    m_nDestroyCount = 0;
    for (int i = 0; i < count; ++i) {
        // A copy opened again after it closed lives on; it comes back when it closes.
        if (doomed[i]->IsOpen()) {
            // With the flag left set, RemoveDialog would take the copy for one already queued and
            // not list it when it closes.
            doomed[i]->SetDynamicFlag(gcUIDialog::kInDestroyList, false);
        } else {
            DeleteCopy(doomed[i]);
        }
    }
}

int gcUI::CopyStack(gcUIDialog* (&out)[kMaxDialogs]) const
{
    // An empty stack has m_nTop at -1, so nothing is copied and the count is 0. Entries of out
    // beyond the count are not written.
    std::copy(m_pDialogs, m_pDialogs + (m_nTop + 1), out);
    return m_nTop + 1;
}

gcUIDialog* gcUI::GetFocusedDialog() const
{
    // Searches from the top, passing over dialogs that capture no focus. It relies on slots 0 to
    // m_nTop being non-null.
    for (int i = m_nTop; i >= 0; --i) {
        if (m_pDialogs[i]->CapturesFocus()) {
            return m_pDialogs[i];
        }
    }
    return nullptr;
}

gcUIDialog* gcUI::GetPausingDialog() const
{
    for (int i = m_nTop; i >= 0; --i) {
        if (m_pDialogs[i]->PausesGame()) {
            return m_pDialogs[i];
        }
    }
    return nullptr;
}

gcUIDialog* gcUI::GetDialog(int index) const
{
    // The check is against the array size, not m_nTop; a slot vacated by RemoveDialog gives null.
    return index >= 0 && index < kMaxDialogs ? m_pDialogs[index] : nullptr;
}

int gcUI::FindDialog(const gcUIDialog* dialog) const
{
    if (dialog == nullptr) {
        return -1;
    }
    for (int i = m_nTop; i >= 0; --i) {
        if (m_pDialogs[i] == dialog) {
            return i;
        }
    }
    return -1;
}

// Finds the copy a template stands for. The dialog now running wins, then the topmost copy on the
// current interface. If there is none the argument itself comes back, so a non-null result does
// not prove that a copy is open.
gcUIDialog* gcUI::GetActiveSpawnedDialog(const gcUIDialog* dialog)
{
    gcUIDialog* const self = const_cast<gcUIDialog*>(dialog);
    if (s_pCurUI == nullptr || dialog == nullptr) {
        return self;
    }
    gcUIDialog* const running = gcUIDialog::s_pCurDialog;
    if (running != nullptr && running->GetOwner() == dialog) {
        return running;
    }
    for (int i = s_pCurUI->m_nTop; i >= 0; --i) {
        if (s_pCurUI->m_pDialogs[i]->GetOwner() == dialog) {
            return s_pCurUI->m_pDialogs[i];
        }
    }
    return self;
}

int gcUI::GetActiveSpawnedDialogCount(const gcUIDialog* dialog)
{
    if (s_pCurUI == nullptr || dialog == nullptr) {
        return 0;
    }
    const gcUI& ui = *s_pCurUI;
    // Counts the stack alone, so closed copies waiting for deletion do not use up the spawn limit.
    return static_cast<int>(std::count_if(ui.m_pDialogs, ui.m_pDialogs + (ui.m_nTop + 1),
                                          [dialog](const gcUIDialog* open) { return open->GetOwner() == dialog; }));
}

bool gcUI::GetMouseAvailable()
{
    // The answer is kept as a flag as well as returned: GetMousePositions relies on the last
    // refresh, which Update makes before the dialogs run.
    m_nFlags &= ~kMouseAvailable;
    if (IsPointerAvailable()) {
        m_nFlags |= kMouseAvailable;
    }
    return IsMouseAvailable();
}

void gcUI::GetMousePositions(const eCamera& camera, const mOCS& frame, float scale)
{
    // Without a pointer the old positions stay as they were.
    if (!IsMouseAvailable()) {
        return;
    }
    const auto place = [&](bool present, const mVec2& screen, mVec2* out) {
        *out = present ? screen : mVec2(0.0f, 0.0f);
        // The output already holds the screen position, and CalcMousePos overwrites it only on a
        // hit, so a ray that misses leaves screen coordinates.
        if (present && IsGeom()) {
            CalcMousePos(screen, camera, frame, scale, out);
        }
    };
    const bool mouse = eInputMouse::IsPresent();
    place(mouse, mVec2(static_cast<float>(eInputMouse::GetX()), static_cast<float>(eInputMouse::GetY())),
          &m_mousePos);
    for (int slot = 0; slot < kNumPointers; ++slot) {
        mVec2 pointer(0.0f, 0.0f);
        const bool on = eInputJoystick::IsPointerEnabled(slot);
        if (on) {
            eInputJoystick::GetPointerPos(slot, &pointer, false);
        }
        place(on, pointer, &m_pointerPos[slot]);
    }
}

void gcUI::CalcMousePos(const mVec2& screen, const eCamera& camera, const mOCS& frame, float scale, mVec2* out)
{
    mVec3 world;
    camera.XformScreenToWorld(screen, &world);
    mVec3 from;
    // Camera origin and pointed-at world point are both brought into the local space of frame,
    // where the interface lies in the plane y = 0.
    from.XformInv(camera.GetCameraToWorld().origin, frame);
    mVec3 to;
    to.XformInv(world, frame);
    mRay ray(from, to);
    // The world point only gives the direction; the ray is lengthened so that it can reach a plane
    // beyond that point.
    ray.length = kPointerRayLength;
    mRayVolHit hit;
    if (ray.Intersect(mPlane(0.0f, 1.0f, 0.0f, 0.0f), &hit, false, false)) {
        // Local x and z become the two interface coordinates. A hit at x 50 and z 20 with a scale
        // of 10 gives (5, 2), so the scale must not be zero.
        out->x = hit.point.x / scale;
        out->y = hit.point.z / scale;
    }
}

void gcUI::Write(cOutStream& stream) const
{
    // Each visible dialog is written as a true marker, its handle and its own record, and a false
    // marker ends the list. Read depends on this order.
    for (const gcUIDialog* dialog : m_pDialogs) {
        if (dialog != nullptr && dialog->IsVisible()) {
            stream.Write(true);
            cHandle(dialog).Write(stream);
            dialog->Write(stream);
        }
    }
    stream.Write(false);
}

bool gcUI::Read(cInStream& stream)
{
    const gcEventsOff eventsOff;
    // Marks where this read starts to push, so a failure removes its own dialogs and leaves those
    // that were open before.
    const int firstPushed = m_nTop + 1;
    const auto fail = [&](const char* why) {
        cLogError_("gcUI: the stream of the open dialogs %s.", why);
        while (m_nTop >= firstPushed) {
            // Popped directly rather than through RemoveDialog, so a spawned copy is not queued
            // for deletion.
            m_pDialogs[m_nTop]->SetUI(nullptr);
            m_pDialogs[m_nTop--] = nullptr;
        }
        return false;
    };
    bool more = false;
    stream.Read(more);
    while (more && !stream.HasBufferOverflowed()) {
        cHandle handle;
        handle.Read(stream);
        gcUIDialog* const dialog = cHandleT<gcUIDialog>(handle).Get();
        if (stream.HasBufferOverflowed()) {
            break;
        }
        // A record carries no length: one whose dialog is missing leaves the rest unreadable.
        if (dialog == nullptr) {
            return fail("names a dialog that does not exist");
        }
        // Pushing it again would put one dialog on the stack twice or on two interfaces.
        if (dialog->GetUI() != nullptr || FindDialog(dialog) >= 0) {
            return fail("names a dialog that is open already");
        }
        if (m_nTop >= kMaxDialogs - 1) {
            return fail("holds more dialogs than the stack");
        }
        // Pushed before its record is read, so that fail also detaches a dialog whose record turns
        // out bad.
        m_pDialogs[++m_nTop] = dialog;
        dialog->SetUI(this);
        if (!dialog->Read(stream)) {
            return fail("holds a bad dialog record");
        }
        stream.Read(more);
    }
    if (stream.HasBufferOverflowed()) {
        return fail("ends early");
    }
    return true;
}

void gcUI::MemoryCardReplicateDynamic(gcReplicationVisitor& visitor)
{
    if (visitor.IsWriteOp()) {
        cOutStream* const out = visitor.GetOutStream();
        if (out == nullptr) {
            return;
        }
        for (const gcUIDialog* dialog : m_pDialogs) {
            // Only copies are recorded, as the template's handle and the copy's key, which is
            // enough to make them anew. Their contents are not written here.
            if (dialog != nullptr && dialog->IsVisible() && dialog->IsSpawned()) {
                out->Write(true);
                cHandle(TemplateOf(dialog)).Write(*out);
                cObjectKey(dialog).Write(*out);
            }
        }
        out->Write(false);
        return;
    }
    cInStream* const in = visitor.IsReadOp() ? visitor.GetInStream() : nullptr;
    if (in == nullptr) {
        return;
    }
    const gcEventsOff eventsOff;
    // The old copies must be gone before reading: one that still exists would be found under its
    // key below, and its record would be skipped.
    CloseAllDialogs();
    DeleteSpawned();
    cObject* made[kMaxDialogs];
    int count = 0;
    const auto fail = [&](const char* why) {
        cLogError_("gcUI: the save game's spawned dialogs %s; none is made.", why);
        // All or nothing: the copies made so far are on neither the stack nor the destroy list, so
        // they are deleted directly.
        for (int i = 0; i < count; ++i) {
            DeleteCopy(made[i]);
        }
    };
    int records = 0;
    bool more = false;
    in->Read(more);
    while (more && !in->HasBufferOverflowed()) {
        // Also bounds made, which takes at most one copy per record.
        if (++records > kMaxDialogs) {
            return fail("are more than the stack holds");
        }
        cHandle handle;
        handle.Read(*in);
        cObjectKey key;
        key.Read(*in);
        // The next marker is read before a record can be skipped, so continue moves on correctly.
        in->Read(more);
        if (in->HasBufferOverflowed() || cManager::Find(key) != nullptr) {
            continue;
        }
        if (gcUIDialog* const dialog = cHandleT<gcUIDialog>(handle).Get()) {
            // The saved GUID gives the copy the identity it had when it was written. The copy is
            // made here but not put on the stack.
            if (gcUIDialog* const copy = dialog->CreateDynamicInstance(key.GetGUID())) {
                made[count++] = copy;
            }
        }
    }
    if (in->HasBufferOverflowed()) {
        fail("end early");
    }
}

void gcUI::OnMemPoolReset(const cMemPool* pool, unsigned int flags)
{
    cBase::OnMemPoolReset(pool, flags);
    for (gcUIFader& fader : m_faders) {
        fader.OnMemPoolReset(pool, flags);
    }
    gcUIDialog* doomed[kMaxDialogs];
    int count = 0;
    for (int i = 0; i <= m_nTop; ++i) {
        gcUIDialog* const dialog = m_pDialogs[i];
        const cBase* const owner = dialog->GetOwner();
        // A copy also has to go when the template that owns it does, even if its own memory would
        // stay.
        if (cObject::WillBeDeleted(dialog, pool, flags) ||
            (owner != nullptr && cObject::WillBeDeleted(owner, pool, flags))) {
            // Collected first and taken off later, since TakeOff shifts the stack this loop is
            // walking.
            doomed[count++] = dialog;
        } else {
            dialog->OnMemPoolReset(pool, flags);
        }
    }
    {
        const gcSetCurrent current(this);
        for (int i = 0; i < count; ++i) {
            gcUIDialog* const dialog = doomed[i]->IsSpawnable() ? GetActiveSpawnedDialog(doomed[i]) : doomed[i];
            // Taking off an earlier entry may already have detached this dialog, in which case
            // nothing is left to do.
            if (gcUI* const ui = dialog->GetUI()) {
                ui->TakeOff(dialog);
            }
        }
    }
    // Copies are deleted now rather than at the next Update, when the pool they lie in may already
    // have been reset.
    DeleteSpawned();
}
