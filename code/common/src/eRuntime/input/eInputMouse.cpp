/*
 * Tracks the mouse buttons, the wheel, a pointer position centred on the virtual screen and a drag
 * box. Update reads movement and buttons, advances them against a copy of the old state, moves the
 * position and finally decides whether a released drag is over. BeginDrag and EndDrag set the
 * fields that the rectangle queries and the drawing read. The release flag is kept apart from the
 * state record, so resetting that record does not clear it.
 */
#include "eRuntime/input/eInputMouse.h"

#include "eRuntime/input/eInputMousePlatform.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/object/cEnum.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <cmath>

eInputMouse::eInputState eInputMouse::s_state;
eInputMouse::eInputState eInputMouse::s_savedState;
bool eInputMouse::s_bDragReleased = false;

namespace {

// The middle of the raw range: the wheel is advanced as a centred axis, and this reading means it
// has not turned.
constexpr uint8_t kWheelRest = 128;
constexpr int kDragBoxLines = 4;
constexpr float kEmptyDragSize = 1.0f; // units in either direction

} // namespace

const cEnum* cGetEnum(eInputMouse::eButton)
{
    static const cEnumTable s_table("Button", {
        {"Any", eInputMouse::kAny},
        {"Left", eInputMouse::kLeft},
        {"Right", eInputMouse::kRight},
        {"Middle", eInputMouse::kMiddle},
        {"Wheel", eInputMouse::kWheel},
    });
    return &s_table;
}

bool eInputMouse::Initialize()
{
    // When the platform part fails, the state is left as it was.
    if (!eInputMousePlatform::Initialize()) {
        return false;
    }
    s_state.cursor.Empty();
    s_state.trapCount = 0;
    s_state.spareCounter = 0;
    return true;
}

void eInputMouse::Reset()
{
    // The new state is built completely from the old one before being assigned, so the cursor and
    // the trap count survive. Losing the count would unbalance callers that still hold a trap.
    const eInputState rest = [] {
        eInputState state;
        state.cursor = s_state.cursor;
        state.trapCount = s_state.trapCount;
        return state;
    }();
    s_state = rest;
    s_savedState = rest;
}

void eInputMouse::Update(cTimeValue step, bool poll, bool countIdle)
{
    const eInputState previous = s_state;
    if (poll) {
        eInput::BeginPolledFrame(
            s_state.buttons, kNumButtons, true, previous.present, &s_state.present, &s_state.changed);
    }
    // Wheel and movement are amounts for one update, so they are put to rest first; without
    // polling they would otherwise be applied again.
    s_state.buttons[kWheel].raw = kWheelRest;
    s_state.dx = 0;
    s_state.dy = 0;
    if (poll) {
        eInputMousePlatform::Read(s_state);
    }
    for (int button = kAny; button < kWheel; ++button) {
        s_state.buttons[button].Advance(previous.buttons[button], false, false, 0);
        if (s_state.buttons[button].pressed) {
            // kAny is handled first, so a particular button pressed in the same update replaces it
            // as the last one.
            s_state.lastButtonPressed = eButton(button);
        }
    }
    s_state.buttons[kWheel].Advance(previous.buttons[kWheel], false, true, 0);
    MovePosition();
    const bool changed = eInput::HaveRecordsChanged(s_state.buttons, previous.buttons, kNumButtons);
    s_state.idleTime = eInput::NextIdleTime(s_state.idleTime, changed, step, countIdle);
    UpdateDragRelease();
}

void eInputMouse::MovePosition()
{
    int width = 0;
    int height = 0;
    eVideo::GetVirtualWidthHeight(&width, &height);
    // The origin is the middle of the screen, so a virtual width of 1280 allows x from -640 to
    // 640.
    s_state.x = std::clamp(s_state.x + s_state.dx, -(width / 2), width / 2);
    s_state.y = std::clamp(s_state.y + s_state.dy, -(height / 2), height / 2);
    // Judged by the movement read, not by the position: pushing against the screen edge still
    // counts as moved.
    s_state.moved = s_state.dx != 0 || s_state.dy != 0;
}

void eInputMouse::UpdateDragRelease()
{
    // The update that sees the release only sets the flag, and a following update without a
    // release ends the drag. The final rectangle can thus still be read and drawn in between.
    if (s_state.buttons[kLeft].released) {
        s_bDragReleased = true;
    } else if (s_bDragReleased) {
        EndDrag();
    }
}

void eInputMouse::GetPos(mVec2* outPosition)
{
    *outPosition = mVec2(float(s_state.x), float(s_state.y));
}

void eInputMouse::BeginDrag(const mVec2& start, eColor color, cHandleT<eMaterial> material)
{
    s_state.dragColor = color;
    s_state.dragMaterial = material;
    s_state.dragging = true;
    // A release noted before this drag would otherwise end it at the next update.
    s_bDragReleased = false;
    s_state.dragStart = start;
    // Start and end begin at the same point, so IsDragEmpty holds until the end is moved.
    s_state.dragEnd = start;
}

void eInputMouse::EndDrag()
{
    s_state.dragging = false;
    // Gives up the material, while the corners stay, so GetDragRect still returns the last box.
    s_state.dragMaterial.Empty();
    s_bDragReleased = false;
}

void eInputMouse::GetDragRect(eRect* outRect)
{
    const mVec2& start = s_state.dragStart;
    const mVec2& end = s_state.dragEnd;
    // A drag may go in any direction: from (5, 2) to (1, 8) gives the corner (1, 2) and the size 4
    // by 6.
    outRect->Set(std::min(start.x, end.x), std::min(start.y, end.y), std::fabs(end.x - start.x),
        std::fabs(end.y - start.y));
}

bool eInputMouse::IsDragEmpty()
{
    // Both directions must be small. A drag of 1 by 0.5 is still a click, one of 2 by 0 is not.
    return std::fabs(s_state.dragEnd.x - s_state.dragStart.x) <= kEmptyDragSize
        && std::fabs(s_state.dragEnd.y - s_state.dragStart.y) <= kEmptyDragSize;
}

void eInputMouse::Draw(const eCamera& camera)
{
    DrawCursor(camera);
    DrawDragBox(camera);
}

void eInputMouse::DrawCursor(const eCamera& camera)
{
    if (s_state.present && !IsTrapped()) {
        eInput::DrawCursorSprite(s_state.cursor, mVec2(float(s_state.x), float(s_state.y)), camera);
    }
}

void eInputMouse::DrawDragBox(const eCamera& camera)
{
    const eMaterial* const material = s_state.dragMaterial.Get();
    if (!s_state.dragging || material == nullptr) {
        return;
    }
    material->ApplyStatic(&camera, nullptr);
    // Only a sprite material takes the drag colour, and the type test makes the cast below valid.
    // The colour is changed in a copy, with its alpha forced to full.
    if (material->IsA(eSpriteMtl::Type())) {
        eColor opaque = s_state.dragColor;
        opaque.SetAlpha(uint8_t(255));
        static_cast<const eSpriteMtl*>(material)->ApplyDynamic(camera, mOCS::Identity(), opaque, 1.0f);
    }
    eDynamicVertChunk chunk;
    if (!chunk.BeginLineList(kDragBoxLines, 0.0f, mVec3::Zero())) {
        return;
    }
    const mVec2& start = s_state.dragStart;
    const mVec2& end = s_state.dragEnd;
    // Five points for four lines: the start is repeated at the end to close the box.
    const mVec2 corners[kDragBoxLines + 1] = {start, {start.x, end.y}, end, {end.x, start.y}, start};
    for (int line = 0; line < kDragBoxLines; ++line) {
        for (const mVec2& corner : {corners[line], corners[line + 1]}) {
            // Each line sends both of its ends, eight vertices in all. The box lies in the plane y
            // = 0, with the screen's y placed in z.
            chunk.SetNext(mVec3(corner.x, 0.0f, corner.y), 0xFFFFFFFFu, mVec2(0.0f, 0.0f));
        }
    }
    chunk.End(nullptr);
    chunk.Draw();
}
