/*
 * Script action that gives a player the entity its reference resolves to. Evaluate does nothing on
 * a network client, then looks the player up from the m_Player value and passes on the entity as a
 * handle. It returns 1 once the entity has been handed over and 0 when it stops earlier.
 */
#include "gcKernel/action/gcDoPlayerSetEntity.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoPlayerSetEntity, gcAction>;

namespace {

// An entity reference held inside the action.
constexpr cPropertyKind kEmbeddedEntityKind = cPropertyKind(133);

} // namespace

const cFields& gcDoPlayerSetEntity::Fields()
{
    using T = gcDoPlayerSetEntity;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Player>(cPropertyKind_OwnedValue, "Player", "Player Id ( 1, 8 )"),
        cField<&T::m_Entity>(kEmbeddedEntityKind, "Entity", ""),
    });
    return s_fields;
}

float gcDoPlayerSetEntity::Evaluate() const
{
    if (gcNetIsClient()) {
        return 0.0f;
    }
    // The fraction is dropped before the lookup, so 2.9 selects player 2.
    gcPlayer* const player = gcPlayer::Get(cTruncateToInt32(m_Player.Evaluate()));
    if (player == nullptr) {
        return 0.0f;
    }
    player->SetEntity(cHandle(m_Entity.Get(true)));
    return 1.0f;
}

void gcDoPlayerSetEntity::GetText(gcText& out) const
{
    out.Append("Player[");
    m_Player.GetText(out);
    out.Append("].SetEntity( ");
    m_Entity.GetText(out);
    out.Append(" )");
}
