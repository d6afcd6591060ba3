#pragma once

// gcFlameFirePathTemplate: the flame of a fire path: a flame template with the base name of
// the nodes it spawns from, kept, copied and stored with it (the path itself always burns on
// its model's "mh_flame" node). A data object loaded from "FlameTemplates" ("ft");
// read-only once loaded, by any thread.

#include "gcKernel/fire/gcFlameTemplate.h"

#include "cFoundation/text/cName.h"

class gcFlameFirePathTemplate : public cReflected<gcFlameFirePathTemplate, gcFlameTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlameFirePathTemplate",
        .friendlyName = "Flame Fire Path Template", .id = 726};
    static constexpr unsigned int kOldestVersion = 1; // a float between the base block and the name
    static constexpr unsigned int kVersion = 2;

    explicit gcFlameFirePathTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameFirePathTemplate& operator=(const gcFlameFirePathTemplate& source) = default;

    // "General" after the flame template's groups: "Node Name", stored. Versions 1 and 2 are
    // read; version 1's float between the flame template block and the name is the flame
    // template's "Radius".
    static const cFields& Fields();

    const cName& GetNodeName() const { return m_nodeName; }
    void SetNodeName(const cName& name) { m_nodeName = name; }

private:
    cName m_nodeName; // "Node Name"
};

extern template class cReflected<gcFlameFirePathTemplate, gcFlameTemplate>;
