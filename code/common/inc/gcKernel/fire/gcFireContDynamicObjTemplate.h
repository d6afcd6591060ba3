#pragma once

// gcFireContDynamicObjTemplate: how an entity with a dynamic model burns: the flammable
// material of its nodes, the health fire wears down, whether fire destroys it, and the flame
// templates whose "Node Name" picks the mesh nodes that carry fire nodes. An entity template
// naming it as "Fire Controller Template" gets a dynamic-object container
// (gcFireContDynamicObj). A data object in "FireControllerTemplates" ("fct"); read-only once
// loaded, by any thread.

#include "gcKernel/fire/gcFireContTemplate.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"

class gcFlameDynObjTemplate;
class gcFlammableMaterial;

class gcFireContDynamicObjTemplate : public cReflected<gcFireContDynamicObjTemplate, gcFireContTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContDynamicObjTemplate",
        .friendlyName = "Dynamic Object Fire Cont Template", .id = 618};
    static constexpr unsigned int kVersion = 3; // of the stored block, the only one read

    using FlameTemplates = cArray<cHandleT<gcFlameDynObjTemplate>>;

    explicit gcFireContDynamicObjTemplate(cBase* owner) : cReflected(owner) {}
    gcFireContDynamicObjTemplate& operator=(const gcFireContDynamicObjTemplate& source) = default;

    // "General" after the base groups: "Flammable Material", "Health" (offered while "Damaged
    // By Fire" is set), "Damaged By Fire", "Flame Templates".
    // "General" after the container template's: the material, "Health", "Damaged By Fire"
    // (stored as one byte) and the flame templates, stored in that order and visited
    // material first. Version 3 only; a list the block cannot hold fails the read.
    static const cFields& Fields();
    const cType* GetInstanceType() const override;

    // Null when the handle does not resolve.
    const gcFlammableMaterial* GetFlammableMaterial() const;
    void SetFlammableMaterial(cHandleT<gcFlammableMaterial> material) { m_flammableMaterial = material; }
    float GetHealth() const { return m_fHealth; }
    bool IsDamagedByFire() const { return m_bDamagedByFire; }
    const FlameTemplates& GetFlameTemplates() const { return m_flameTemplates; }
    FlameTemplates& GetFlameTemplates() { return m_flameTemplates; }

private:
    cHandleT<gcFlammableMaterial> m_flammableMaterial;
    float m_fHealth = 1.0f; // health points, 0 to 10000
    bool m_bDamagedByFire = true;
    FlameTemplates m_flameTemplates;
};

extern template class cReflected<gcFireContDynamicObjTemplate, gcFireContTemplate>;
