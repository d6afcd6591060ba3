#pragma once

// gcStateMessages: the messages the game itself sends to state machines and message
// handlers, numbered by gcSystemMessage. At run time message n is entry n of the game's
// "System Messages" enumeration, which the game names here when it has loaded it (and while
// a loading screen runs, the loading screen's); every send of a system message by number
// looks it up through GetSystemMessage. Main thread only.

#include "gcKernel/script/gcEnumeration.h"

#include "cFoundation/object/cEnum.h"

#include <cstdint>

class gcStateMessages {
public:
    // Stored and sent as 32-bit numbers; the order is the enumeration's.
    enum gcSystemMessage : int32_t {
        kStateEnter,
        kStateExit,
        kStateUpdate,
        kStateTimer,
        kStateMachineEnter,
        kStateMachineExit,
        kCreated,
        kDestroyed,
        kAttached,
        kDetached,
        kActivate,
        kDeactivate,
        kInitiallyUpdated,
        kCollided,
        kAnimationCompleted,
        kAttackCompleted,
        kPathCompleted,
        kNavMeshComplete,
        kNavMeshFailed,
        kNavMeshEdgeCollide,
        kUIConfirm,
        kUIBack,
        kUIShown,
        kUIHidden,
        kUIFocused,
        kUIUnfocused,
        kUIUpdateUI,
        kUIUpdate,
        kUIFocusChanged,
        kUISelectionChanged,
        kUIChecked,
        kUILButtonPressed,
        kUILButtonReleased,
        kUILButtonDblPressed,
        kUIRButtonPressed,
        kUIRButtonReleased,
        kUIRButtonDblPressed,
        kUIMButtonPressed,
        kUIMButtonReleased,
        kUIMButtonDblPressed,
        kUIMouseWheel,
        kUILButtonDown,
        kUIRButtonDown,
        kUIMButtonDown,
        kLoadComplete,
        kCameraModeSet,
        kCameraUpdate,
        kUIMouseEnter,
        kUIMouseExit,
        kFcOnIgnite,
        kFcOnExtinguish,
        kFcOnDestroy,
        kEntityPostUpdate,
    };
    static constexpr int kNumSystemMessages = kEntityPostUpdate + 1;

    // Names the enumeration at run time: the game installs it while it lives.
    using gcSource = cHandleT<gcEnumeration> (*)();

    // The enumeration whose entry n is system message n, for when the source names none (or
    // there is no source); the empty handle for none.
    static void SetEnumeration(cHandleT<gcEnumeration> messages) { s_hMessages = messages; }
    static void SetSource(gcSource source) { s_pSource = source; }
    // The source's enumeration when it names one that resolves, else SetEnumeration's.
    static cHandleT<gcEnumeration> GetEnumeration();

    // Entry message of the enumeration; the empty pair when the enumeration does not
    // resolve, and a reference that is not valid in it for a number past its end.
    static gcEnumEntryRef GetSystemMessage(gcSystemMessage message);
    // The number of message when it is a system message; -1 for any other message.
    static int FindSystemMessage(const gcEnumEntryRef& message);

private:
    static cHandleT<gcEnumeration> s_hMessages;
    static gcSource s_pSource;
};

// The static table "System Messages": the names, descriptions and numbers, for tools.
const cEnum* cGetEnum(gcStateMessages::gcSystemMessage);
