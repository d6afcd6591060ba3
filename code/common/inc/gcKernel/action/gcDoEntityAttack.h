#pragma once

// gcDoEntityAttack: the script statement that drives the attack record of an entity's
// primary controller: begins an attack (forced over a running one or not), chains one into
// branch 0 or 1 of the running attack, or closes a branch. The attack is an entry of the
// controller template's attack sets or a custom attack. Acts only on an entity controlled on
// this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredCustomAttack.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>
#include <type_traits>

class gcEntityAttack;

class gcDoEntityAttack : public cReflected<gcDoEntityAttack, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityAttack", .friendlyName = "Entity Attack", .id = 328,
        .flags = 128};
    static constexpr unsigned int kVersion = 4; // written
    static constexpr unsigned int kOldestVersion = 3; // read too: no attack type or custom attack yet

    // "AttackType": where the attack comes from.
    enum gcAttackType : int32_t {
        kController = 0, // the entry's attack in the controller template's attack sets
        kCustom = 1, // the custom attack's; so is every other number
    };
    // "Attack Mode": what the statement asks of the attack record.
    enum gcEntityAttackFlags : int32_t {
        kNormalAttack = 0, // begin, unless an attack runs
        kChainAttack = 1, // follow the running attack in the branch
        kCancelChainAttack = 2, // close the branch
        kForceAttack = 3, // begin over a running attack
    };

    explicit gcDoEntityAttack(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve, is controlled elsewhere or has no primary
    // controller, when no attack is found, or when chaining or cancelling names a branch
    // other than 0 and 1; 1 for a chain or a cancel; else what gcEntityController::BeginAttack
    // answers, in seconds (one tick when nothing began).
    float Evaluate() const override;
    // "<entity>.BeginAttack( <attack> )", ".ChainAttack( <attack> ) in branch [<branch>]",
    // ".EndAttackChain in branch [<branch>]" or ".ForceBeginAttack( <attack> )" by mode.
    void GetText(gcText& out) const override;

    // What mode asks of controller (a gcEntityController or gcPartialBodyController whose
    // template, of class Template, is controllerTemplate) for branch: cancel it (1), chain the
    // attack into it (1) or, after beforeBegin (when given), begin the attack, forced for
    // kForceAttack (BeginAttack's answer in seconds). 0 when chaining or cancelling names a
    // branch other than 0 and 1, or no attack is found.
    template <class Controller, class Template>
    static float Command(Controller& controller, const Template* controllerTemplate, int32_t mode, int32_t type,
                         const gcDesiredEnumerationEntry& attack, const gcDesiredCustomAttack& custom, int branch,
                         std::type_identity_t<void (*)(Controller&)> beforeBegin);
    // The listing after the entity's text, as GetText says; partialBody names the partial
    // body calls (".BeginPartialBodyAttack( ", ".EndPartialBodyAttackChain", ...).
    static void AppendCall(gcText& out, bool partialBody, int32_t mode, int32_t type,
                           const gcDesiredEnumerationEntry& attack, const gcDesiredCustomAttack& custom,
                           const gcDesiredValue& branch);
    // The editor shows the attack entry, the custom attack and the branch only where mode
    // and type use them.
    static bool ShowsAttackFor(int32_t mode, int32_t type) { return mode != kCancelChainAttack && type == kController; }
    static bool ShowsCustomAttackFor(int32_t mode, int32_t type) { return mode != kCancelChainAttack && type == kCustom; }
    static bool ShowsBranchFor(int32_t mode) { return mode == kChainAttack || mode == kCancelChainAttack; }

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcAttackType GetAttackType() const { return m_AttackType; }
    // As the editor sets "Attack Type": the reference the new type does not use is emptied.
    void SetAttackType(gcAttackType type);
    gcDesiredEnumerationEntry& GetAttack() { return m_Attack; }
    gcDesiredCustomAttack& GetCustomAttack() { return m_CustomAttack; }
    gcDesiredValue& GetBranch() { return m_Branch; }
    gcEntityAttackFlags GetAttackMode() const { return m_AttackMode; }
    void SetAttackMode(gcEntityAttackFlags mode) { m_AttackMode = mode; }

    // A version-3 block names a controller attack.
    bool OnRead(unsigned int version);

    static const cFields& Fields();

private:
    void OnTypeChanged();
    bool ShowsAttack() const { return ShowsAttackFor(m_AttackMode, m_AttackType); }
    bool ShowsCustomAttack() const { return ShowsCustomAttackFor(m_AttackMode, m_AttackType); }
    bool ShowsBranch() const { return ShowsBranchFor(m_AttackMode); }

    gcDesiredEntity m_Entity {this};
    gcAttackType m_AttackType = kController;
    gcDesiredEnumerationEntry m_Attack {this};
    gcDesiredCustomAttack m_CustomAttack {this};
    gcDesiredValue m_Branch {this}; // the chain slot, truncated
    gcEntityAttackFlags m_AttackMode = kNormalAttack;
};

// The tables "AttackType" and "Attack Mode".
const cEnum* cGetEnum(gcDoEntityAttack::gcAttackType);
const cEnum* cGetEnum(gcDoEntityAttack::gcEntityAttackFlags);

extern template class cReflected<gcDoEntityAttack, gcAction>;
