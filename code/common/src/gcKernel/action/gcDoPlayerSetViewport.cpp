/*
 * Script action that assigns a viewport, by index, to a player. Evaluate finds the player first,
 * then checks the index, and assigns it only when both hold. GetText prints the same two operands
 * as a script line.
 */
#include "gcKernel/action/gcDoPlayerSetViewport.h"

#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/ui/gcViewport.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcDoPlayerSetViewport, gcAction>;

const cFields& gcDoPlayerSetViewport::Fields()
{
    using T = gcDoPlayerSetViewport;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Player>(cPropertyKind_OwnedValue, "Player", "Player Id ( 1, 8 )"),
        cField<&T::m_Viewport>(cPropertyKind_OwnedValue, "Viewport", ""),
    });
    return s_fields;
}

float gcDoPlayerSetViewport::Evaluate() const
{
    const int slot = cTruncateToInt32(m_Player.Evaluate());
    gcPlayer* const player = gcPlayer::Get(slot);
    if (player == nullptr) {
        return 0.0f;
    }
    const int index = cTruncateToInt32(m_Viewport.Evaluate());
    // Accepted indices run from 0 to kNumViewports - 1. The check follows the truncation, so -0.5
    // becomes 0 and passes while -1 is refused.
    if (index < 0 || index >= gcViewport::kNumViewports) {
        return 0.0f;
    }
    const gcViewport* const viewport = gcViewport::Get(index);
    // A missing or inactive viewport only causes a warning; the index is assigned all the same.
    if (viewport == nullptr || !viewport->IsActive()) {
        cLogWarn_("Setting Player[%i] to inactive viewport [%i]", slot, index);
    }
    player->SetViewport(index);
    return 0.0f;
}

void gcDoPlayerSetViewport::GetText(gcText& out) const
{
    out.Append("Player[");
    m_Player.GetText(out);
    out.Append("].SetViewport( ");
    m_Viewport.GetText(out);
    out.Append(" )");
}
