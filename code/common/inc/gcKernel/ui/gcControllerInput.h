#pragma once

// The controller functions: which controller drives an object, and what a controller's
// button reads. Used by the dialogs' input, cinematic skipping, cameras and scripts. Main
// thread only.
//
// Both read as the controller state value does (gcValControllerState, whose reading they
// share): an object is driven by its player's controller (gcEntity::GetPlayer), and a
// query is one of the value's states.

class gcEntity;

// null: the game's main controller (-1 when none); otherwise the controller of the player
// driving the entity or the entity it is attached to, -1 when no player does.
int gcGetControllerIndex(const gcEntity* entity);

// query (a gcValControllerState::gcState) of button (an eInputJoystick::eButton) on
// controller, or over the four for a negative controller (summed; the least for the idle
// time); 0 for a controller, button or query outside their tables. option is the button
// index the states GetButtonPressed and GetButtonDown read.
float gcGetControllerValue(int query, int button, int controller, float option);
