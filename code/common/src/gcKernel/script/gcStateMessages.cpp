/*
 * Translates system messages between their numbers and the entries of a gcEnumeration, in both
 * directions. Two statics decide which enumeration that is: an optional source function, asked
 * anew on each lookup, and a set handle that serves when there is no source or the source's handle
 * resolves to nothing. GetEnumeration makes that choice, and the forward and the reverse lookup
 * both go through it, so they work on the same enumeration. A separate table names and describes
 * the numbers themselves and uses neither static.
 */
#include "gcKernel/script/gcStateMessages.h"

// The fallback. While it is empty and no source answers, GetSystemMessage gives a default
// reference instead of failing.
cHandleT<gcEnumeration> gcStateMessages::s_hMessages;
// Null means that no source is set, so it is tested before each call. Its answer is not kept here,
// which lets the enumeration change from one lookup to the next.
gcStateMessages::gcSource gcStateMessages::s_pSource = nullptr;

// The source wins only if its handle resolves at this moment. The set handle is returned
// unchecked, so the result may still resolve to nothing and callers have to test it.
cHandleT<gcEnumeration> gcStateMessages::GetEnumeration()
{
    if (s_pSource != nullptr) {
        const cHandleT<gcEnumeration> named = s_pSource();
        if (named.Get() != nullptr) {
            return named;
        }
    }
    return s_hMessages;
}

// The message's number is the key into the enumeration, so the entries there must stand under the
// numbers of gcSystemMessage.
gcEnumEntryRef gcStateMessages::GetSystemMessage(gcSystemMessage message)
{
    const gcEnumeration* const messages = GetEnumeration().Get();
    return messages != nullptr ? messages->Get(message) : gcEnumEntryRef();
}

// Reverse of GetSystemMessage, with -1 for anything that is not a system message. The tests run
// from cheap to costly: plain handle compares, then the choice of enumeration, then the lookup of
// the entry.
int gcStateMessages::FindSystemMessage(const gcEnumEntryRef& message)
{
    // The enumeration is the source's or the set one: a message of neither is no system
    // message, known without resolving either.
    const cHandleT<gcEnumeration> named = s_pSource != nullptr ? s_pSource() : cHandleT<gcEnumeration>();
    // Passing this test proves little: when the source's enumeration resolves, a message of the
    // set one gets through here and is refused by the next test.
    if (message.handle != named && message.handle != s_hMessages) {
        return -1;
    }
    // Only the enumeration in force counts. A message that names it but no entry stops here,
    // before its index is asked for.
    if (message.handle != GetEnumeration() || message.sub.IsEmpty()) {
        return -1;
    }
    const int number = message.sub.GetIndex();
    // The bound keeps out further entries of the enumeration: index kNumSystemMessages gives -1,
    // the one below it goes on. The index alone is not enough, as the entry found under that
    // number must also equal the message.
    return number < kNumSystemMessages && GetSystemMessage(gcSystemMessage(number)) == message ? number : -1;
}

// The parameter is unnamed because its type alone selects this overload. Each row states its
// value, so moving a row changes the listing order but no message's number.
const cEnum* cGetEnum(gcStateMessages::gcSystemMessage)
{
    using M = gcStateMessages;
    // Number order but for LoadComplete, which follows UIConfirm, and the mouse's entering
    // and leaving, which follow the button messages.
    static const cEnumTable s_table("System Messages", {
        {"StateEnter", "Applied when changing into a new state machine state", M::kStateEnter},
        {"StateExit", "Applied when changing away from the current state machine state", M::kStateExit},
        {"StateUpdate", "Applied every frame the current state in a state machine", M::kStateUpdate},
        {"StateTimer", "Applied when the internal state machine timer has elapsed", M::kStateTimer},
        {"StateMachineEnter", "Applied when changing into a new state machine", M::kStateMachineEnter},
        {"StateMachineExit", "Applied when changing away from the current state machine", M::kStateMachineExit},
        {"Created", "Applied when an object was just created", M::kCreated},
        {"Destroyed", "Applied when an object is about to be destroyed", M::kDestroyed},
        {"Attached", "Applied when an object gets attached to another object", M::kAttached},
        {"Detached", "Applied when an object gets detached from another object", M::kDetached},
        {"Activate", "Applied when an object is activated", M::kActivate},
        {"Deactivate", "Applied when an object is deactivated", M::kDeactivate},
        {"InitiallyUpdated", "Applied when an object is initially updated", M::kInitiallyUpdated},
        {"Collided", "Applied when an object collides with another object", M::kCollided},
        {"AnimationCompleted", "Applied when an entity completes a full or partial body animation",
         M::kAnimationCompleted},
        {"AttackCompleted", "Applied when an entity completes a full or partial body attack", M::kAttackCompleted},
        {"PathCompleted", "Applied when an object reaches the end of its path", M::kPathCompleted},
        {"NavMeshComplete", "Applied when an object reaches its current destination on the navmesh",
         M::kNavMeshComplete},
        {"NavMeshFailed", "Applied when an object could not find a path to the current destination on the navmesh",
         M::kNavMeshFailed},
        {"NavMeshEdgeCollide", "Applied when an entity touches the edge of a navmesh", M::kNavMeshEdgeCollide},
        {"UIConfirm", "Applied when a UI control receives confirm", M::kUIConfirm},
        {"LoadComplete", "Applied when an object load completes", M::kLoadComplete},
        {"UIBack", "Applied when a UI control receives back", M::kUIBack},
        {"UIShown", "Applied when a UI control is shown", M::kUIShown},
        {"UIHidden", "Applied when a UI control is hidden", M::kUIHidden},
        {"UIFocused", "Applied when a UI control is focused", M::kUIFocused},
        {"UIUnfocused", "Applied when a UI control is unfocused", M::kUIUnfocused},
        {"UIUpdateUI", "Applied when a UI control is updated for display", M::kUIUpdateUI},
        {"UIUpdate", "Applied when a UI control is updated", M::kUIUpdate},
        {"UIFocusChanged", "Applied when a UI control changes focus", M::kUIFocusChanged},
        {"UISelectionChanged", "Applied when a UI list selection is changed", M::kUISelectionChanged},
        {"UIChecked", "Applied when a UI checkbox is checked or unchecked", M::kUIChecked},
        {"UILButtonPressed", "Applied when Left Mouse Button Pressed over a control", M::kUILButtonPressed},
        {"UILButtonReleased", "Applied when Left Mouse Button Released over a control", M::kUILButtonReleased},
        {"UILButtonDblPressed", "Applied when Left Mouse Button Double Clicked over a control",
         M::kUILButtonDblPressed},
        {"UIRButtonPressed", "Applied when Right Mouse Button Pressed over a control", M::kUIRButtonPressed},
        {"UIRButtonReleased", "Applied when Right Mouse Button Released over a control", M::kUIRButtonReleased},
        {"UIRButtonDblPressed", "Applied when Right Mouse Button Double Clicked over a control",
         M::kUIRButtonDblPressed},
        {"UIMButtonPressed", "Applied when Middle Mouse Button Pressed over a control", M::kUIMButtonPressed},
        {"UIMButtonReleased", "Applied when Middle Mouse Button Released over a control", M::kUIMButtonReleased},
        {"UIMButtonDblPressed", "Applied when Middle Mouse Button Double Clicked over a control",
         M::kUIMButtonDblPressed},
        {"UIMouseWheel", "Applied when Mouse Wheel Rolled over a control", M::kUIMouseWheel},
        {"UILButtonDown", "Applied when Left Mouse Button is Down over a control", M::kUILButtonDown},
        {"UIRButtonDown", "Applied when Right Mouse Button is Down over a control", M::kUIRButtonDown},
        {"UIMButtonDown", "Applied when Middle Mouse Button is Down over a control", M::kUIMButtonDown},
        {"UIMouseEnter", "Applied when the mouse enters a control", M::kUIMouseEnter},
        {"UIMouseExit", "Applied when the mouse exits a control", M::kUIMouseExit},
        {"CameraModeSet", "Applied when a camera mode has been assigned", M::kCameraModeSet},
        {"CameraUpdate", "Applied to update camera values each frame", M::kCameraUpdate},
        {"FcOnIgnite", "Applied when the fire controller ignites", M::kFcOnIgnite},
        {"FcOnExtinguish", "Applied when all flames on the entity are extinguished", M::kFcOnExtinguish},
        {"FcOnDestroy", "Applied when the entity is destroyed by fire", M::kFcOnDestroy},
        {"EntityPostUpdate", "Applied after the entity has been updated", M::kEntityPostUpdate},
    });
    // Built on the first call and shared from then on: the pointer stays good and callers do not
    // own it.
    return &s_table;
}
