/*
 * Script action that drives the mouse: it starts, updates and ends a drag, and swaps the cursor.
 * The field table exposes the operation and its operands, and a change of operation goes through
 * OnOpChanged, which drops the cursor and material that the new operation does not use. Evaluate
 * then hands the stored operands to eInputMouse, which holds the drag and cursor state between
 * calls.
 */
#include "gcKernel/action/gcDoMouseOp.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/render/material/eMaterial.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoMouseOp, gcAction>;

const cEnum* cGetEnum(gcDoMouseOp::gcMouseOp)
{
    static const cEnumTable s_table("Operation", {
        {"BeginDrag", gcDoMouseOp::kBeginDrag},
        {"UpdateDrag", gcDoMouseOp::kUpdateDrag},
        {"EndDrag", gcDoMouseOp::kEndDrag},
        {"SetCursor", gcDoMouseOp::kSetCursor},
        {"SetCursorDefault", gcDoMouseOp::kSetCursorDefault},
    });
    return &s_table;
}

const cFields& gcDoMouseOp::Fields()
{
    using T = gcDoMouseOp;
    static const cFieldTable<4> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Op>(cPropertyKind_Enum, "Operation", "")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnOpChanged>(); }),
        cField<&T::m_Color>(cPropertyKind_Color, "Color", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsDragBox>(); }),
        cField<&T::m_Material>(cPropertyKind_Material, "Material", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsDragBox>(); }),
        cField<&T::m_Cursor>(gcPropertyKind_DesiredSprite, "Cursor", "")
            .Since(2)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsCursor>(); }),
    });
    return s_fields;
}

// Use this instead of writing m_Op directly, so that the operands are tidied as they are after an
// edit in the property table.
void gcDoMouseOp::SetOp(gcMouseOp op)
{
    m_Op = op;
    OnOpChanged();
}

void gcDoMouseOp::OnOpChanged()
{
    // The two tests are separate on purpose: UpdateDrag passes both and loses cursor and material,
    // while SetCursor loses just the material. The colour survives a change of operation.
    if (m_Op != kSetCursor) {
        m_Cursor.Clear();
    }
    if (m_Op != kBeginDrag) {
        m_Material = cHandleT<eSpriteMtl>();
    }
}

float gcDoMouseOp::Evaluate() const
{
    const mVec2 position {static_cast<float>(eInputMouse::GetX()), static_cast<float>(eInputMouse::GetY())};
    switch (m_Op) {
    case kBeginDrag: eInputMouse::BeginDrag(position, m_Color, cHandleT<eMaterial>(m_Material)); break;
    case kUpdateDrag: eInputMouse::UpdateDrag(position); break;
    case kEndDrag: eInputMouse::EndDrag(); break;
    case kSetCursor: eInputMouse::SetCursor(cHandleT<eSprite>(m_Cursor.Get(true))); break;
    case kSetCursorDefault:
        // Without a running game there is no default to ask for, so the present cursor stays.
        if (const gcGame* const game = gcGame::Get()) {
            eInputMouse::SetCursor(cHandleT<eSprite>(game->GetDefaultMouseCursor()));
        }
        break;
    default: break;
    }
    return 0.0f;
}

void gcDoMouseOp::GetText(gcText& out) const
{
    out.Append("Mouse.").AppendEnum(m_Op).Append("( ");
    if (m_Op == kSetCursor) {
        m_Cursor.GetText(out);
        out.Append(" ");
    }
    out.Append(")");
}
