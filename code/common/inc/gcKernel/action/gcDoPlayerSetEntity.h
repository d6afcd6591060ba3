#pragma once

// gcDoPlayerSetEntity: the script statement that makes an entity the body of a player slot
// (gcPlayer::SetEntity); a reference that finds no entity unbinds the slot's entity. A
// network client leaves the binding to the host, which replicates it. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

class gcDoPlayerSetEntity : public cReflected<gcDoPlayerSetEntity, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoPlayerSetEntity", .friendlyName = "Player Set Entity", .id = 167};
    static constexpr unsigned int kVersion = 2;

    explicit gcDoPlayerSetEntity(cBase* owner) : cReflected(owner) {}

    // 1 once the slot is bound; 0 on a network client and for a slot outside 0 to 7.
    float Evaluate() const override;
    // "Player[<player>].SetEntity( <entity> )".
    void GetText(gcText& out) const override;

    // The slot index itself, 0 to 7, truncated.
    gcDesiredValue& GetPlayer() { return m_Player; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    const gcDesiredEntity& GetEntity() const { return m_Entity; }

    static const cFields& Fields();

private:
    gcDesiredValue m_Player {this}; // slot 0 to 7
    gcDesiredEntity m_Entity {this};
};

extern template class cReflected<gcDoPlayerSetEntity, gcAction>;
