#include "gcKernel/ui/gcControllerInput.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"

#include "eRuntime/input/eInputJoystick.h"

#include "cFoundation/object/cObject.h"

namespace {

float ReadButton(const eInputJoystick::eInputState& state, int query, int button)
{
    const eInput::eButtonState& record = state.buttons[button];
    switch (query) {
    case gcControllerQuery_Pressed: return record.pressed ? 1.0f : 0.0f;
    case gcControllerQuery_Down: return record.raw != 0 ? 1.0f : 0.0f;
    case gcControllerQuery_Released: return record.released ? 1.0f : 0.0f;
    case gcControllerQuery_DoublePressed: return record.pressed && record.doubleTap ? 1.0f : 0.0f;
    case gcControllerQuery_LastPressed: return state.lastButtonPressed == button ? 1.0f : 0.0f;
    case gcControllerQuery_Value: return record.value;
    case gcControllerQuery_DownTime: return record.heldTime.GetSeconds();
    default: return 0.0f;
    }
}

float ReadController(int slot, int query, int button)
{
    const eInputJoystick::eInputState& state = eInputJoystick::s_state[slot];
    switch (query) {
    case gcControllerQuery_IdleTime: return state.idleTime.GetSeconds();
    case gcControllerQuery_Present: return state.present ? 1.0f : 0.0f;
    case gcControllerQuery_Changed: return state.changed ? 1.0f : 0.0f;
    default:
        return button >= 0 && button < eInputJoystick::kNumButtons ? ReadButton(state, query, button) : 0.0f;
    }
}

} // namespace

int gcGetControllerIndex(const gcEntity* entity)
{
    if (entity == nullptr) {
        return gcPlayer::GetDefaultController();
    }
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        const gcPlayer* const player = gcPlayer::Get(slot);
        if (!player->IsFree() && player->GetEntity() == cHandle(entity)) {
            return player->GetController();
        }
    }
    return -1;
}

float gcGetControllerValue(int query, int button, int controller, float /*option*/)
{
    if (controller >= eInputJoystick::kNumSlots) {
        return 0.0f;
    }
    if (controller >= 0) {
        return ReadController(controller, query, button);
    }
    float sum = 0.0f;
    for (int slot = 0; slot < eInputJoystick::kNumSlots; ++slot) {
        sum += ReadController(slot, query, button);
    }
    return sum;
}
