/*
 * Turns a button record into the number a read mode asks for: Down and Value share the raw value,
 * DownTime is in seconds, and a null record or unknown mode gives 0.
 */
#include "gcKernel/value/gcInputButtonRead.h"

#include "gcKernel/value/gcValue.h"

float gcReadInputButton(const eInput::eButtonState* record, int read)
{
    if (record == nullptr) {
        return 0.0f;
    }
    switch (read) {
    case gcInputButtonRead_Pressed: return gcValue::Truth(record->pressed);
    case gcInputButtonRead_Down:
    case gcInputButtonRead_Value: return record->value;
    case gcInputButtonRead_Released: return gcValue::Truth(record->released);
    case gcInputButtonRead_DoublePressed: return gcValue::Truth(record->doubleTap);
    case gcInputButtonRead_DownTime: return record->heldTime.GetSeconds();
    default: return 0.0f;
    }
}
