#pragma once

// gcEntityCustomAttack: a stand-alone attack that scripts name, a data object of its own in
// "CustomAttacks" ("cat"). Owns its one attack, made in its own pool with it. Loaded into
// its group's pool; read on the main thread.

#include "gcKernel/entity/controller/gcEntityAttack.h"

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"

class gcEntityCustomAttack : public cReflected<gcEntityCustomAttack, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityCustomAttack", .friendlyName = "Entity Custom Attack",
        .id = 461, .dataDirectory = "CustomAttacks", .fileExtension = "cat", .flags = 5};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    // The attack is made in the pool that holds this object; none when that pool refuses.
    explicit gcEntityCustomAttack(cBase* owner);
    gcEntityCustomAttack& operator=(const gcEntityCustomAttack& source) = default;

    // Null when the attack could not be made.
    const gcEntityAttack* GetConfig() const { return m_pConfig; }
    gcEntityAttack* GetConfig() { return m_pConfig; }

    // full: the object's own reset first. Then a custom attack without a name takes the
    // name of its attack's animation, when that resolves.
    void Reset(cMemPool* pool, bool full) override;

    // "General": "Attack Config", the owned attack; stored as one owned object.
    static const cFields& Fields();

private:
    cBasePtrT<gcEntityAttack> m_pConfig {this};
};

extern template class cReflected<gcEntityCustomAttack, cObject>;
