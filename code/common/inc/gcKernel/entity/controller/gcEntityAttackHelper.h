#pragma once

// gcEntityAttackHelper: one hit sphere of an attack: the model node it follows (or the
// model's own position), its radius and whether the node may be found on the entity's
// active attached children. Owned by its attack; read-only data once loaded, main thread.

#include "cFoundation/object/cReflected.h"
#include "cFoundation/text/cName.h"

class gcEntityAttackHelper : public cReflected<gcEntityAttackHelper, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityAttackHelper", .friendlyName = "Entity Attack Helper",
        .id = 325};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    explicit gcEntityAttackHelper(cBase* owner) : cReflected(owner) {}
    gcEntityAttackHelper& operator=(const gcEntityAttackHelper& source) = default;

    const cName& GetNode() const { return m_node; }
    void SetNode(const cName& node) { m_node = node; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }
    bool SearchesAttached() const { return m_bSearchAttached; }
    void SetSearchAttached(bool on) { m_bSearchAttached = on; }

    // "General": "Node", "Radius", "Search Attached Entities"; stored in that order.
    static const cFields& Fields();

private:
    cName m_node; // case-sensitive; empty: the model's own position
    float m_fRadius = 0.1f; // of the swept sphere, 0 to 10
    bool m_bSearchAttached = false;
};

extern template class cReflected<gcEntityAttackHelper, cBase>;
