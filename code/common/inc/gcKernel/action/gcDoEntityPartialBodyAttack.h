#pragma once

// gcDoEntityPartialBodyAttack: the script statement that drives the attack record of one of
// an entity's partial body controllers as gcDoEntityAttack drives the primary controller's:
// begin (activating the controller first), chain into branch 0 or 1, or close a branch. Acts
// only on an entity controlled on this machine. Main thread only.

#include "gcKernel/action/gcDoEntityAttack.h"

class gcDoEntityPartialBodyAttack : public cReflected<gcDoEntityPartialBodyAttack, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityPartialBodyAttack",
        .friendlyName = "Entity Attack Partial Body", .id = 329, .flags = 128};
    static constexpr unsigned int kVersion = 4; // written
    static constexpr unsigned int kOldestVersion = 3; // read too: no attack type or custom attack yet

    // The primary controller statement's tables "AttackType" and "Attack Mode".
    using gcAttackType = gcDoEntityAttack::gcAttackType;
    using gcEntityAttackFlags = gcDoEntityAttack::gcEntityAttackFlags;

    explicit gcDoEntityPartialBodyAttack(cBase* owner) : cReflected(owner) {}

    // 0 at once for a branch other than 0 and 1, whatever the mode; 0 when the entity does
    // not resolve or is controlled elsewhere, no partial body controller has the slot, or no
    // attack is found; 1 for a chain or a cancel; else the controller is activated and what
    // gcPartialBodyController::BeginAttack answers, in seconds.
    float Evaluate() const override;
    // As gcDoEntityAttack's, with ".BeginPartialBodyAttack( ", ".ChainPartialBodyAttack( ",
    // ".EndPartialBodyAttackChain" and ".ForceBeginPartialBodyAttack( "; the slot is not shown.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcAttackType GetAttackType() const { return m_AttackType; }
    // As the editor sets "Attack Type": the reference the new type does not use is emptied.
    void SetAttackType(gcAttackType type);
    gcDesiredEnumerationEntry& GetAttack() { return m_Attack; }
    gcDesiredCustomAttack& GetCustomAttack() { return m_CustomAttack; }
    gcDesiredValue& GetBranch() { return m_Branch; }
    gcEntityAttackFlags GetAttackMode() const { return m_AttackMode; }
    void SetAttackMode(gcEntityAttackFlags mode) { m_AttackMode = mode; }
    gcDesiredEnumerationEntry& GetPartialSlot() { return m_PartialSlot; }

    // A version-3 block names a controller attack.
    bool OnRead(unsigned int version);

    static const cFields& Fields();

private:
    void OnTypeChanged();
    bool ShowsAttack() const { return gcDoEntityAttack::ShowsAttackFor(m_AttackMode, m_AttackType); }
    bool ShowsCustomAttack() const { return gcDoEntityAttack::ShowsCustomAttackFor(m_AttackMode, m_AttackType); }
    bool ShowsBranch() const { return gcDoEntityAttack::ShowsBranchFor(m_AttackMode); }

    gcDesiredEntity m_Entity {this};
    gcAttackType m_AttackType = gcDoEntityAttack::kController;
    gcDesiredEnumerationEntry m_Attack {this};
    gcDesiredCustomAttack m_CustomAttack {this};
    gcDesiredValue m_Branch {this}; // the chain slot, truncated
    gcEntityAttackFlags m_AttackMode = gcDoEntityAttack::kNormalAttack;
    gcDesiredEnumerationEntry m_PartialSlot {this}; // the partial controller's slot
};

extern template class cReflected<gcDoEntityPartialBodyAttack, gcAction>;
