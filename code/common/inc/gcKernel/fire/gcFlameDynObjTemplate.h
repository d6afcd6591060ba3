#pragma once

// gcFlameDynObjTemplate: the flame of one family of dynamic-object fire nodes: the base name
// of the model's mesh nodes it burns on, the damage its burning does to the object and how
// long one burning child takes to light the node above it. A data object loaded from
// "FlameTemplates" ("ft"); read-only once loaded, by any thread.

#include "gcKernel/fire/gcFlameTemplate.h"

#include "cFoundation/text/cName.h"

class gcFlameDynObjTemplate : public cReflected<gcFlameDynObjTemplate, gcFlameTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlameDynObjTemplate", .friendlyName = "Flame Dyn Obj Template",
        .id = 625};
    static constexpr unsigned int kOldestVersion = 1; // its own radius, no damage or delay
    static constexpr unsigned int kVersion = 4;
    static constexpr float kDefaultIgniteDelay = 40.0f; // seconds

    explicit gcFlameDynObjTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameDynObjTemplate& operator=(const gcFlameDynObjTemplate& source) = default;

    // "General" after the flame template's groups: "Node Name", "Obj Damage", "Ignite Delay",
    // stored in that order. Versions 1 to 4 are read: a version-1 block's extra float before
    // the name is the radius; before version 4 the delay keeps its value.
    static const cFields& Fields();
    // Before version 3 the damage is the heat.
    bool OnRead(unsigned int version);

    const cName& GetNodeName() const { return m_nodeName; }
    void SetNodeName(const cName& name) { m_nodeName = name; }
    float GetObjDamage() const { return m_fObjDamage; }
    float GetIgniteDelay() const { return m_fIgniteDelay; }

private:
    cName m_nodeName; // base name of the mesh nodes, without their last two characters
    float m_fObjDamage = 0.0f; // health points per second while burning, 0 to 1000
    float m_fIgniteDelay = kDefaultIgniteDelay; // seconds, 0 to 1000
};

extern template class cReflected<gcFlameDynObjTemplate, gcFlameTemplate>;
