#pragma once

// gcPartialBodyControllerTemplate: the data object, held in an entity template's "Partial
// Controllers", that makes partial body controllers (gcPartialBodyController): the animation
// and attack sets they play from and the model's partial animation slot they play on.
// Owned by its entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class gcPartialBodyControllerTemplate
    : public cReflected<gcPartialBodyControllerTemplate, gcPartialEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcPartialBodyControllerTemplate",
        .friendlyName = "Partial Body Controller Template", .id = 262};
    static constexpr unsigned int kVersion = 3; // of the stored block, the only one read
    static constexpr int kMaxSlot = 10; // "Controller Slot" an editor offers

    explicit gcPartialBodyControllerTemplate(cBase* owner) : cReflected(owner) {}
    gcPartialBodyControllerTemplate& operator=(const gcPartialBodyControllerTemplate& source) = default;

    const cType* GetControllerType() const override;

    const cBaseArrayT<gcEntityAnimationConfigSet>& GetAnimationSets() const { return m_animationSets; }
    cBaseArrayT<gcEntityAnimationConfigSet>& GetAnimationSets() { return m_animationSets; }
    const cBaseArrayT<gcEntityAttackSet>& GetAttackSets() const { return m_attackSets; }
    cBaseArrayT<gcEntityAttackSet>& GetAttackSets() { return m_attackSets; }
    // The config (attack) of name's entry in the first set of name's enumeration; null when
    // either is missing or the entry is not valid.
    const gcEntityAnimationConfig* GetAnimation(const gcEnumEntryRef& name) const;
    const gcEntityAttack* GetAttack(const gcEnumEntryRef& name) const;
    // The model's partial animation slot; not checked against any model here (the
    // controller checks it against its entity's).
    int GetSlot() const { return m_nSlot; }
    void SetSlot(int slot) { m_nSlot = static_cast<int16_t>(slot); }

    // The two set arrays are reset (after cBase's reset when full).
    void Reset(cMemPool* pool, bool full) override;
    // "General": "Animation Sets", "Controller Slot", "Attack Sets", stored in that order.
    static const cFields& Fields();

private:
    static constexpr uint32_t kMaxSets = 64; // animation or attack sets an editor offers

    cBaseArrayT<gcEntityAnimationConfigSet> m_animationSets {this}; // "Animation Sets"
    int16_t m_nSlot = 0; // "Controller Slot", 0 to kMaxSlot
    cBaseArrayT<gcEntityAttackSet> m_attackSets {this}; // "Attack Sets"
};

extern template class cReflected<gcPartialBodyControllerTemplate, gcPartialEntityControllerTemplate>;
