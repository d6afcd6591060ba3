/*
 * Passes controller queries given as plain integers on to gcValControllerState, casting them to
 * its enums without a range check.
 */
#include "gcKernel/ui/gcControllerInput.h"

#include "gcKernel/value/gcValControllerState.h"

int gcGetControllerIndex(const gcEntity* entity)
{
    return gcValControllerState::GetControllerOf(entity);
}

float gcGetControllerValue(int query, int button, int controller, float option)
{
    const auto state = static_cast<gcValControllerState::gcState>(query);
    const auto channel = static_cast<eInputJoystick::eButton>(button);
    // A negative controller selects the call that takes no controller index.
    if (controller < 0) {
        return gcValControllerState::GetJoystickValue(state, channel, option);
    }
    return gcValControllerState::GetJoystickValueEx(controller, state, channel, option);
}
