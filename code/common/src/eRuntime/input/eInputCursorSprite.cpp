#include "eRuntime/input/eInput.h"

#include "cFoundation/object/cHandle.h"

// Sprites arrive with the sprite class; until then no cursor sprite resolves.
bool eInput::DrawCursorSprite(const cHandleT<eSprite>& /*sprite*/, const mVec2& /*position*/,
    const eCamera& /*camera*/)
{
    return false;
}
