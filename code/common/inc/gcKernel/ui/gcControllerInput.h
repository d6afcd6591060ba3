#pragma once

// The controller functions: which controller drives an object, and what a controller's
// button reads. Used by the dialogs' input, cinematic skipping, cameras and scripts. Main
// thread only.
//
// An object is driven by the player whose entity it is (the players' entity handles); the
// states read are those the engine's joystick records hold; the button-binding, rumble and
// extension states read 0 here (scripts read them through gcValControllerState).

class gcEntity;

// What gcGetControllerValue reads of a button or its controller.
enum gcControllerQuery : int {
    gcControllerQuery_Pressed = 0, // just pressed
    gcControllerQuery_Down = 1,
    gcControllerQuery_Released = 2, // just released
    gcControllerQuery_DoublePressed = 3,
    gcControllerQuery_LastPressed = 4, // the button is the last one pressed
    gcControllerQuery_Value = 5, // analogue or digital value
    gcControllerQuery_DownTime = 6, // seconds held
    gcControllerQuery_IdleTime = 7, // seconds, of the controller
    gcControllerQuery_Present = 8,
    gcControllerQuery_Changed = 9, // just connected or disconnected
};

// null: the game's main controller (-1 when none); otherwise the controller of the player
// whose entity it is, -1 when no player's.
int gcGetControllerIndex(const gcEntity* entity);

// query of button (an eInputJoystick::eButton) on controller, or summed over the four for a
// negative controller; 0 for a controller, button or query outside their tables. option
// passes through to the queries that take one (none yet).
float gcGetControllerValue(int query, int button, int controller, float option);
