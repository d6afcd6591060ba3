#pragma once

// gcDoMouseOp: "Mouse Operation", the script statement that begins, moves and ends the mouse's
// drag box at the mouse position and sets the mouse cursor (a sprite, or the game's default
// cursor). Keeps no state; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredSprite.h"

#include "eRuntime/view/eColor.h"
#include "eRuntime/render/eSpriteMtl.h"

#include "cFoundation/object/cHandle.h"

#include <cstdint>

class gcDoMouseOp : public cReflected<gcDoMouseOp, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoMouseOp", .friendlyName = "Mouse Operation", .id = 524};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // without the cursor

    // "Operation"; other numbers do nothing.
    enum gcMouseOp : int32_t {
        kBeginDrag = 0,
        kUpdateDrag = 1,
        kEndDrag = 2,
        kSetCursor = 3,
        kSetCursorDefault = 4, // the game's "Default Mouse Cursor"
    };

    explicit gcDoMouseOp(cBase* owner) : cReflected(owner) {}

    // The operation at the current mouse position. Always 0.
    float Evaluate() const override;
    // "Mouse.<operation>( )", with the cursor reference for SetCursor.
    void GetText(gcText& out) const override;

    gcMouseOp GetOp() const { return m_Op; }
    // As the editor sets "Operation".
    void SetOp(gcMouseOp op);
    // After "Operation" changed: any but SetCursor resets the cursor, any but BeginDrag
    // empties the material (the colour stays).
    void OnOpChanged();
    eColor GetColor() const { return m_Color; }
    void SetColor(eColor color) { m_Color = color; }
    const cHandleT<eSpriteMtl>& GetMaterial() const { return m_Material; }
    void SetMaterial(const cHandleT<eSpriteMtl>& material) { m_Material = material; }
    gcDesiredSprite& GetCursor() { return m_Cursor; }

    static const cFields& Fields();

private:
    bool ShowsDragBox() const { return m_Op == kBeginDrag; }
    bool ShowsCursor() const { return m_Op == kSetCursor; }

    gcMouseOp m_Op = kBeginDrag;
    eColor m_Color {0xFFFFFFFFu}; // of the drag box
    cHandleT<eSpriteMtl> m_Material; // of the drag box, not owned
    gcDesiredSprite m_Cursor {this};
};

// The table "Operation".
const cEnum* cGetEnum(gcDoMouseOp::gcMouseOp);

extern template class cReflected<gcDoMouseOp, gcAction>;
