#pragma once

// gcInputButtonRead: what the keyboard and mouse state values read of one key's or button's
// record, for the states the two number alike (0 to 5). Main thread only.

#include "eRuntime/input/eInput.h"

enum gcInputButtonRead : int {
    gcInputButtonRead_Pressed = 0, // the just-pressed flag, 1.0 or 0.0
    gcInputButtonRead_Down = 1, // the current value
    gcInputButtonRead_Released = 2, // the just-released flag
    gcInputButtonRead_DoublePressed = 3, // the double-press flag
    gcInputButtonRead_Value = 4, // the current value
    gcInputButtonRead_DownTime = 5, // seconds held
};

// True for the reads above.
constexpr bool gcIsInputButtonRead(int read)
{
    return read >= gcInputButtonRead_Pressed && read <= gcInputButtonRead_DownTime;
}

// read of record; 0.0 without a record or for another read.
float gcReadInputButton(const eInput::eButtonState* record, int read);
