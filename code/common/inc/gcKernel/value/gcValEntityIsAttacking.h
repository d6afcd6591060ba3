#pragma once

// gcValEntityIsAttacking: whether the entity's primary controller, or with a partial body
// attack the partial body controller of an entry, plays an attack now: 1.0 or 0.0. Main
// thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/value/gcValue.h"

#include <cstdint>

class gcValEntityIsAttacking : public cReflected<gcValEntityIsAttacking, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityIsAttacking", .friendlyName = "Entity Is Attacking",
        .id = 439};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    // "Type": whose attack counts; any stored number without the partial bit is a full body one.
    enum gcEntityIsAttackingFlags : uint32_t {
        kFullBodyAttack = 1,
        kPartialBodyAttack = 2,
    };

    explicit gcValEntityIsAttacking(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text, then ".IsPartialBodyAttackActive( )" or ".IsAttackActive( )".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetPartialSlot() { return m_PartialSlot; }
    void SetAttackType(gcEntityIsAttackingFlags type) { m_AttackType = type; }

    static const cFields& Fields();

private:
    bool IsPartialBodyAttack() const { return (m_AttackType & kPartialBodyAttack) != 0; }
    bool IsPrimaryAttacking(const gcEntity& entity) const;
    bool IsPartialBodyAttacking(const gcEntity& entity) const;

    gcDesiredEntity m_Entity {this}; // "Entity"
    gcDesiredEnumerationEntry m_PartialSlot {this}; // "Partial Slot": the partial body controller's entry
    gcEntityIsAttackingFlags m_AttackType = kFullBodyAttack; // "Attack Type"
};

const cEnum* cGetEnum(gcValEntityIsAttacking::gcEntityIsAttackingFlags);

extern template class cReflected<gcValEntityIsAttacking, gcValue>;
