// gcUIDialog's focus and input: focusing its widgets, moving the focus along their neighbour
// links, the focused dialog's confirm, back and direction input, and the pointers.

#include "gcKernel/ui/gcUIDialog.h"

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcRunningGame.h"
#include "gcKernel/ui/gcControllerInput.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/value/gcValControllerState.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputKeyboard.h"
#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/render/eSprite.h"

namespace {

using M = gcStateMessages;
using J = eInputJoystick;
using K = eInputKeyboard;

// Controllers use slots from 0 upwards. This value must not reach J::s_state as an index, which is
// why PointerButtons and HandleMouse branch on it first.
constexpr int kMouse = -1; // the pointer slot of the mouse

// Tried in this order wherever the focus looks for any neighbour.
constexpr gcUIWidget::gcUINeighbor kNearestOrder[] = {gcUIWidget::kDown, gcUIWidget::kUp, gcUIWidget::kRight,
                                                      gcUIWidget::kLeft};

// controller (all four for a negative one) pressed button this frame.
bool ControllerPressed(J::eButton button, int controller)
{
    return gcGetControllerValue(gcValControllerState::kPressed, button, controller, 0.0f) != 0.0f;
}

bool KeyPressed(K::eKey key) { return K::GetKeyState(key)->pressed; }

bool KeyPressedOrRepeated(K::eKey key)
{
    // Repeats count too, so holding the key keeps the focus moving; KeyPressed reacts to the first
    // press alone.
    const eInput::eButtonState* const state = K::GetKeyState(key);
    return state->pressed || state->repeat;
}

// outer is inner or holds it at some depth.
bool Encloses(const gcUIWidget* outer, const gcUIWidget* inner)
{
    // The walk starts at inner itself, so a widget encloses itself. HandleMouseExit relies on this
    // when the pointer moves from a child to the group around it.
    for (const gcUIWidget* widget = inner; widget != nullptr; widget = widget->GetParentGroup()) {
        if (widget == outer) {
            return true;
        }
    }
    return false;
}

// A plain cast: the -1 that CheckNextNeighbor returns for no input has to be filtered out before.
gcUIWidget::gcUINeighbor Direction(int direction) { return static_cast<gcUIWidget::gcUINeighbor>(direction); }

// One pointer's select button and the others it has.
struct tPointerButtons {
    // For a controller, left is its confirm button and right its back button. The other two are
    // null there and need a test before use.
    const eInput::eButtonState* left;
    const eInput::eButtonState* right;
    const eInput::eButtonState* middle; // the mouse's only
    const eInput::eButtonState* wheel;
};

tPointerButtons PointerButtons(int slot)
{
    if (slot == kMouse) {
        return {eInputMouse::GetButtonState(eInputMouse::kLeft), eInputMouse::GetButtonState(eInputMouse::kRight),
                eInputMouse::GetButtonState(eInputMouse::kMiddle), eInputMouse::GetButtonState(eInputMouse::kWheel)};
    }
    const eInput::eButtonState* const buttons = J::s_state[slot].buttons;
    return {&buttons[J::kUIConfirm], &buttons[J::kUIBack], nullptr, nullptr};
}

// The messages of one button: held, pressed, released, pressed twice.
struct tButtonMessages {
    M::gcSystemMessage down;
    M::gcSystemMessage pressed;
    M::gcSystemMessage released;
    M::gcSystemMessage doublePressed;
};
constexpr tButtonMessages kLeftMessages {M::kUILButtonDown, M::kUILButtonPressed, M::kUILButtonReleased,
                                         M::kUILButtonDblPressed};
constexpr tButtonMessages kRightMessages {M::kUIRButtonDown, M::kUIRButtonPressed, M::kUIRButtonReleased,
                                          M::kUIRButtonDblPressed};
constexpr tButtonMessages kMiddleMessages {M::kUIMButtonDown, M::kUIMButtonPressed, M::kUIMButtonReleased,
                                           M::kUIMButtonDblPressed};

} // namespace

void gcUIDialog::Focus()
{
    if (m_pUI != nullptr) {
        m_pUI->ActualOpenDialog(this);
    }
}

// Moves the focus and returns whether handle now holds it. A widget that cannot take the focus is
// refused and the old focus stays, whereas a handle that leads to no widget clears the focus.
// Asking for the handle that is already focused changes nothing and sends no messages.
bool gcUIDialog::FocusControl(cSubHandleT<gcUIWidget> handle)
{
    // Recorded before the early returns, so an attempt made before the first update leaves its
    // mark even when it changes nothing.
    if (GetDynamicFlag(kInitialUpdatePending)) {
        SetDynamicFlag(kFocusSetWhilePending, true);
    }
    if (handle == m_focused) {
        return true;
    }
    gcUIWidget* const widget = GetControl(handle);
    if (widget != nullptr && !widget->CanFocus()) {
        return false;
    }
    gcUIWidget* const previous = GetControl(m_focused);
    if (previous != nullptr) {
        previous->Focus(false, false);
    }
    // The old widget is told first and the handle emptied next, so the dialog does not name two
    // focused widgets in between. OnFocusChanged comes last and its handlers find the new focus in
    // place.
    m_focused = cSubHandleT<gcUIWidget>();
    if (widget == nullptr) {
        OnFocusChanged(nullptr, previous);
        return false;
    }
    m_focused = handle;
    widget->Focus(true, false);
    OnFocusChanged(widget, previous);
    return true;
}

// Takes the first focusable widget in index order, without regard to neighbour links. If there is
// none, the focus is cleared.
bool gcUIDialog::FocusAnyControl()
{
    for (int i = 0; i < GetNumControls(); ++i) {
        const gcUIWidget* const widget = GetControlByIndex(i);
        if (widget != nullptr && widget->CanFocus()) {
            return FocusControl(widget->GetHandle());
        }
    }
    return FocusControl(cSubHandleT<gcUIWidget>());
}

// Starts from the present focus, or from the initially focused widget when reset is set or nothing
// has the focus. If that widget exists but cannot take the focus, its neighbours are tried
// instead.
bool gcUIDialog::FocusFirstControl(bool reset)
{
    const cSubHandleT<gcUIWidget> start = !reset && !m_focused.IsEmpty() ? m_focused : m_initiallyFocused;
    if (gcUIWidget* const widget = GetControl(start)) {
        return widget->CanFocus() ? FocusControl(start) : FocusNearestNeighbor(widget);
    }
    if (m_focused.IsEmpty()) {
        return false;
    }
    // Reached when the start handle leads to no widget but m_focused is not empty. The null makes
    // FocusNextControl start from m_focused, or drop it if it is stale.
    for (const gcUIWidget::gcUINeighbor direction : kNearestOrder) {
        if (FocusNextControl(direction, nullptr)) {
            return true;
        }
    }
    return false;
}

// Takes its starting widget as an argument, so it still works after the focus has been cleared, as
// OnControlChanged needs.
bool gcUIDialog::FocusNearestNeighbor(gcUIWidget* widget)
{
    for (const gcUIWidget::gcUINeighbor direction : kNearestOrder) {
        if (FocusNextControl(direction, widget)) {
            return true;
        }
    }
    return false;
}

// The walk is bounded by the table's size: a chain may close into a ring that holds neither
// from nor the first candidate, and would otherwise be walked for ever.
bool gcUIDialog::FocusNextControl(gcUIWidget::gcUINeighbor direction, gcUIWidget* from)
{
    if (from == nullptr) {
        from = GetControl(m_focused);
        if (from == nullptr) {
            // The stale handle must be emptied before the call: FocusFirstControl would otherwise
            // pick it again and come straight back here without end. Once it is empty, the
            // initially focused widget is the start.
            m_focused = cSubHandleT<gcUIWidget>();
            return FocusFirstControl(false);
        }
    }
    gcUIWidget* const first = GetControl(from->GetNeighbor(direction));
    if (first == nullptr) {
        return false;
    }
    gcUIWidget* found = first;
    bool cameBack = false;
    // Widgets that cannot take the focus are stepped over in the same direction. If A links right
    // to a disabled B and B to C, moving right from A lands on C.
    for (int steps = 0; !found->CanFocus(); ++steps) {
        gcUIWidget* const next = GetControl(found->GetNeighbor(direction));
        if (next == nullptr || steps >= GetNumControls()) {
            return false;
        }
        if (next == from || next == first) {
            cameBack = true;
            break;
        }
        found = next;
    }
    // The line led back without finding a place, so a side step is taken from first. For a
    // disabled B to the right of A that links back to A, this tries the widget above B, and if
    // that one cannot take the focus, the one below it.
    if (cameBack) {
        const bool across = direction == gcUIWidget::kLeft || direction == gcUIWidget::kRight;
        gcUIWidget* const side = GetControl(first->GetNeighbor(across ? gcUIWidget::kUp : gcUIWidget::kLeft));
        if (side == nullptr) {
            return false;
        }
        found = side->CanFocus() ? side : GetControl(first->GetNeighbor(across ? gcUIWidget::kDown : gcUIWidget::kRight));
    }
    // A link can lead back to the start; reporting that as a move would wrongly end the search
    // through the other directions.
    if (found == nullptr || found == from) {
        return false;
    }
    return FocusControl(found->GetHandle());
}

// Returns the direction asked for this frame, or -1 for none. The first match wins: the controller
// comes before the keyboard, and left and up pressed together give left.
int gcUIDialog::CheckNextNeighbor() const
{
    // In gcUINeighbor order.
    static constexpr J::eButton kButtons[] = {J::kUILeft, J::kUIRight, J::kUIUp, J::kUIDown};
    static constexpr K::eKey kKeys[] = {K::kLeft, K::kRight, K::kUp, K::kDown};
    const int controller = GetControllerId();
    for (int direction = 0; direction < gcUIWidget::kNumNeighbors; ++direction) {
        if (ControllerPressed(kButtons[direction], controller)) {
            return direction;
        }
    }
    if (!K::IsPresent()) {
        return -1;
    }
    for (int direction = 0; direction < gcUIWidget::kNumNeighbors; ++direction) {
        if (KeyPressedOrRepeated(kKeys[direction])) {
            return direction;
        }
    }
    // Tab moves right and Shift with Tab moves left, and both repeat while held like the arrow
    // keys.
    if (KeyPressedOrRepeated(K::kTab)) {
        return K::GetKeyState(K::kShift)->value != 0.0f ? gcUIWidget::kLeft : gcUIWidget::kRight;
    }
    return -1;
}

// Runs the input part of a frame for a dialog that acts focused. The order matters: pointers
// first, as they may move the focus, then scripts and widgets, then confirm and back on whatever
// has the focus by then, and directions last.
void gcUIDialog::HandleOnUpdate(cTimeValue dt, const gcEventParams& params)
{
    if (IsClosing()) {
        return;
    }
    // The first update waits for the opening transition to run out.
    if (m_transitionRemaining <= 0 && GetDynamicFlag(kInitialUpdatePending)) {
        Send(gcStateMessages::GetSystemMessage(M::kInitiallyUpdated), params, gcEventStackData());
        // Cleared after the message, so that a focus set by its handler is still recorded by
        // FocusControl as set while pending.
        SetDynamicFlag(kInitialUpdatePending, false);
        SetDynamicFlag(kUpdateEmpty, IsUpdateEmpty(false));
        // The handler may have opened another dialog on top. This one must then not read the input
        // meant for the new one.
        if (!IsFocused()) {
            HandleOnUpdateUI(dt, params);
            return;
        }
    }
    // Kept for comparison below: if the pointer, a script or an answer has moved the focus during
    // this update, a direction key must not move it a second time.
    const cSubHandleT<gcUIWidget> focused = m_focused;
    const bool clicked = HandleMouse();
    if (!GetDynamicFlag(kUpdateEmpty)) {
        Send(gcStateMessages::GetSystemMessage(M::kUIUpdate), params, gcEventStackData(dt.GetSeconds()));
    }
    m_root.Update(dt, gcEventStackData());
    const int controller = GetControllerId();
    // A click counts as a confirm and goes to the focused widget, the same path as for the buttons
    // and keys.
    if (clicked || ControllerPressed(J::kUIConfirm, controller) || KeyPressed(K::kEnter) ||
        KeyPressed(K::kNumpadEnter)) {
        HandleOnConfirm(params);
    }
    if (ControllerPressed(J::kUIBack, controller) || KeyPressed(K::kEscape)) {
        HandleOnBack(params);
    }
    if (m_focused != focused) {
        return;
    }
    const gcUIWidget* const control = GetControl(m_focused);
    // Such a widget keeps the direction input for itself, so the focus must not leave it.
    if (control != nullptr && control->CapturesFocus()) {
        return;
    }
    const int direction = CheckNextNeighbor();
    if (direction >= 0) {
        FocusNextControl(Direction(direction), nullptr);
    }
}

// Runs whether or not the dialog has the focus, and also with a time of 0 from OnShown and
// OnFocused to bring the contents up to date at once.
void gcUIDialog::HandleOnUpdateUI(cTimeValue dt, const gcEventParams& params)
{
    // The handlers below may lead back here, for example by way of OnFocused. The flag stops that
    // nested run, and it must be cleared on the way out or no later update would get through.
    if (IsClosing() || GetDynamicFlag(kInUpdateUI)) {
        return;
    }
    if (GetDynamicFlag(kInitialUpdateUIPending)) {
        SetDynamicFlag(kInitialUpdateUIPending, false);
        // Whether there is a script to run is found out once and kept, which saves sending the
        // message in later frames.
        SetDynamicFlag(kUpdateUIEmpty, IsUpdateEmpty(true));
    }
    SetDynamicFlag(kInUpdateUI, true);
    if (!GetDynamicFlag(kUpdateUIEmpty)) {
        Send(gcStateMessages::GetSystemMessage(M::kUIUpdateUI), params, gcEventStackData(dt.GetSeconds()));
    }
    m_root.UpdateUI(dt, gcEventStackData());
    SetDynamicFlag(kInUpdateUI, false);
}

void gcUIDialog::HandleOnConfirm(const gcEventParams& params) { HandleAnswer(true, params); }

void gcUIDialog::HandleOnBack(const gcEventParams& params) { HandleAnswer(false, params); }

// Offers the answer from the inside out: focused widget, its group, the dialog, then the game's
// global event. A non-zero result from the widget ends the chain; the group's result is not looked
// at, so the dialog is asked after it too.
void gcUIDialog::HandleAnswer(bool confirm, const gcEventParams& params)
{
    // Tested here because a confirm and a back can fall in the same frame and the first may
    // already have closed the dialog.
    if (IsClosing()) {
        return;
    }
    const gcEventStackData frame;
    if (gcUIWidget* const control = GetControl(m_focused)) {
        if ((confirm ? control->OnConfirm(frame) : control->OnBack(frame)) != 0.0f) {
            return;
        }
        // The group answers as a widget: its own override would ask its children again.
        gcUIWidgetGroup* const group = control->GetParentGroup();
        if (group != nullptr && (confirm ? group->WantsChildConfirm() : group->WantsChildBack())) {
            if (confirm) {
                group->gcUIWidget::OnConfirm(frame);
            } else {
                group->gcUIWidget::OnBack(frame);
            }
        }
    }
    const float answer = Send(gcStateMessages::GetSystemMessage(confirm ? M::kUIConfirm : M::kUIBack), params, frame);
    gcEvent* const global =
        gcRunningGame::Get().GetUIEvent(confirm ? gcRunningGame::kOnUIConfirm : gcRunningGame::kOnUIBack);
    // The global event is the fallback: it runs when the dialog's own scripts returned 0 and the
    // dialog has not opted out of it.
    if (answer == 0.0f && !GetFlag(confirm ? kNoGlobalOnConfirm : kNoGlobalOnBack) && global != nullptr) {
        ApplyEvent(global, params);
    }
}

bool gcUIDialog::HandleMouse()
{
    if (!HandlesMouse()) {
        return false;
    }
    bool clicked = false;
    if (eInputMouse::IsPresent()) {
        clicked = HandleMouse(kMouse);
    }
    const int controller = GetControllerId();
    for (int slot = 0; slot < gcUI::kNumPointers; ++slot) {
        // A negative controller means that no single one owns the dialog, so every enabled pointer
        // is served; otherwise just the owner's is.
        if ((controller < 0 || slot == controller) && J::IsPointerEnabled(slot)) {
            // The call stands left of the || so that a click already found does not skip this
            // pointer's enter, exit and button messages.
            clicked = HandleMouse(slot) || clicked;
        }
    }
    return clicked;
}

// Turns one pointer's record into messages and returns whether it clicked. next is the widget
// found under the pointer since the last call and current the one that was told so. A difference
// between them gives exit messages, then enter messages.
bool gcUIDialog::HandleMouse(int slot)
{
    gcMouseOver& record = PointerRecord(slot);
    // With nothing under the pointer, nothing left to exit and no press open, no messages are
    // sent, not even for the buttons.
    if (record.current == nullptr && record.next == nullptr && record.pressed == nullptr) {
        return false;
    }
    if (record.next != record.current) {
        gcUIWidget* common = nullptr;
        if (record.current != nullptr) {
            common = HandleMouseExit(slot, record.current, record.next);
            record.current = nullptr;
        }
        if (record.next != nullptr) {
            HandleMouseEnter(slot, record.next, common);
            record.current = record.next;
        }
    }
    // Emptied for the coming frame: unless the widget is recorded again, the next call sees null
    // against current and sends the exit.
    record.next = nullptr;

    const tPointerButtons buttons = PointerButtons(slot);
    const bool moved = slot == kMouse ? eInputMouse::HasMoved() : J::HasPointerMoved(slot);
    // The focus follows the pointer while it moves. One at rest leaves it alone, or it would undo
    // each step made with the keys or a controller.
    if (moved && record.current != nullptr) {
        const gcUIWidget* const outer = record.current->GetOuterMostFocusable(nullptr);
        FocusControl(outer != nullptr ? outer->GetHandle() : cSubHandleT<gcUIWidget>());
    }
    bool clicked = false;
    if (buttons.left->pressed) {
        record.pressed = record.current;
        // A controller's pointer clicks as the button goes down, the mouse when it is released.
        clicked = slot != kMouse && record.pressed != nullptr && record.pressed->IsMouseOver();
    }
    if (buttons.left->released) {
        // The mouse button may be released elsewhere: the click counts if the widget pressed at
        // the start still has the mouse over it. Hence pressed is read first and emptied after.
        clicked = clicked || (slot == kMouse && record.pressed != nullptr && record.pressed->IsMouseOver());
        record.pressed = nullptr;
    }

    // The tests are independent, so one frame can send several messages: the frame of a press
    // usually sends down and then pressed. With no widget under the pointer they go to the dialog.
    const auto sendButton = [&](const eInput::eButtonState* state, const tButtonMessages& messages) {
        if (state->value != 0.0f) {
            SendMouseMessage(slot, messages.down, record.current, true);
        }
        if (state->pressed) {
            SendMouseMessage(slot, messages.pressed, record.current, true);
        }
        if (state->released) {
            SendMouseMessage(slot, messages.released, record.current, true);
        }
        if (state->doubleTap) {
            SendMouseMessage(slot, messages.doublePressed, record.current, true);
        }
    };
    sendButton(buttons.left, kLeftMessages);
    sendButton(buttons.right, kRightMessages);
    if (buttons.middle != nullptr) {
        sendButton(buttons.middle, kMiddleMessages);
    }
    if (buttons.wheel != nullptr && buttons.wheel->value != 0.0f) {
        SendMouseMessage(slot, M::kUIMouseWheel, record.current, true);
    }
    return clicked;
}

void gcUIDialog::HandleMouseEnter(int slot, gcUIWidget* widget, gcUIWidget* previous)
{
    gcUIWidgetGroup* const group = widget->GetParentGroup();
    if (group != nullptr && group != previous) {
        // The parent goes first, so groups hear of the pointer before the widgets in them. Moving
        // from A to B, where B sits in a group G next to A, sends the enter to G and then to B.
        HandleMouseEnter(slot, group, previous);
    }
    if (widget != previous && widget->UsesMouse() && !IsNextMouseOver(widget, slot)) {
        SendMouseMessage(slot, M::kUIMouseEnter, widget, false);
    }
}

// Works outwards from widget and stops at the first group that also holds next, since the pointer
// has not left that one. The group is returned so that HandleMouseEnter can stop there too; null
// means that no such group was found.
gcUIWidget* gcUIDialog::HandleMouseExit(int slot, gcUIWidget* widget, gcUIWidget* next)
{
    for (gcUIWidget* passed = widget; passed != nullptr; passed = passed->GetParentGroup()) {
        if (next != nullptr && Encloses(passed, next)) {
            return passed;
        }
        // A widget that another pointer still rests on is not told of an exit.
        if (passed->UsesMouse() && !IsNextMouseOver(passed, slot)) {
            SendMouseMessage(slot, M::kUIMouseExit, passed, false);
        }
    }
    return nullptr;
}

bool gcUIDialog::HandlesMouse() const
{
    // With kRespondToMouseWhenFocused the pointers count just while the dialog has the focus;
    // without it they also reach a dialog in the background.
    return UsesMouse() && (!GetFlag(kRespondToMouseWhenFocused) || IsFocused());
}

float gcUIDialog::SendMouseMessage(int slot, gcStateMessages::gcSystemMessage message, gcUIWidget* control,
                                   bool recursive)
{
    const gcMouseOver& record = PointerRecord(slot);
    // Handlers receive the pointer's relative x and y and its slot, which is -1 for the mouse.
    const gcEventStackData frame(record.relative.x, record.relative.y, static_cast<float>(slot));
    const gcEnumEntryRef entry = gcStateMessages::GetSystemMessage(message);
    gcEventParams params;
    // Without a widget the dialog receives the message itself.
    if (control == nullptr) {
        GetEventParams(&params);
        return Send(entry, params, frame);
    }
    // Button and wheel messages take this path. Enter and exit do not, since their callers walk
    // the groups themselves and would otherwise send twice.
    if (recursive) {
        return control->SendRecursive(entry, frame);
    }
    control->GetEventParams(&params);
    return control->Send(entry, params, frame);
}

bool gcUIDialog::IsNextMouseOver(const gcUIWidget* control, int slot) const
{
    // The mouse is served before the controllers and its next is emptied by then, so its current
    // is what tells where it is.
    if (slot != kMouse && PointerRecord(kMouse).current == control) {
        return true;
    }
    for (int other = 0; other < gcUI::kNumPointers; ++other) {
        if (other != slot && PointerRecord(other).next == control) {
            return true;
        }
    }
    return false;
}

// Update finds it for the frame.
int gcUIDialog::GetControllerId() const { return m_nControllerId; }

void gcUIDialog::TrackPointerPos(const eCamera& camera)
{
    if (!HandlesMouse()) {
        return;
    }
    const int controller = GetControllerId();
    // An enabled controller pointer takes precedence over the mouse. The function leaves here even
    // without an interface, in which case the last position is kept.
    if (controller >= 0 && controller < gcUI::kNumPointers && J::IsPointerEnabled(controller)) {
        if (m_pUI != nullptr) {
            m_pointerPos = m_pUI->GetPointerPos(controller);
        }
        return;
    }
    if (!eInputMouse::IsPresent()) {
        return;
    }
    mVec2 mouse;
    eInputMouse::GetPos(&mouse);
    // On geometry the mouse has to be carried through the camera and the extra transform to a
    // point on the interface; on the screen its position is used as it is.
    if (IsGeom()) {
        gcUI::CalcMousePos(mouse, camera, eSprite::GetExtraTransform(), 1.0f, &m_pointerPos);
    } else {
        m_pointerPos = mouse;
    }
}

// The records hold plain pointers that HandleMouse follows, so a widget must be dropped from all
// of them before it is destroyed.
void gcUIDialog::ForgetMouseOver(const gcUIWidget* widget)
{
    // One widget can stand in several words and for several pointers at once, so the search does
    // not stop at the first match.
    for (gcMouseOver& record : m_mouseOver) {
        for (gcUIWidget** word : {&record.current, &record.next, &record.pressed}) {
            if (*word == widget) {
                *word = nullptr;
            }
        }
    }
}
