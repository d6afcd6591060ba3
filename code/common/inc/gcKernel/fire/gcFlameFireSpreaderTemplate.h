#pragma once

// gcFlameFireSpreaderTemplate: the flame of a fire spreader's path nodes: its "Heat" gives a
// node's heat rate, its "Radius" the node's size and the reach the spreader's box covers,
// its "Flame" and "Steam" the visuals. Adds nothing to the flame template. A data object
// loaded from "FlameTemplates" ("ft"); read-only once loaded, by any thread.

#include "gcKernel/fire/gcFlameTemplate.h"

class gcFlameFireSpreaderTemplate : public cReflected<gcFlameFireSpreaderTemplate, gcFlameTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlameFireSpreaderTemplate",
        .friendlyName = "Flame Fire Spreader Template", .id = 728};
    static constexpr unsigned int kOldestVersion = 1; // 1 and 2 hold the flame template block alone
    static constexpr unsigned int kVersion = 2;

    explicit gcFlameFireSpreaderTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameFireSpreaderTemplate& operator=(const gcFlameFireSpreaderTemplate& source) = default;
};

extern template class cReflected<gcFlameFireSpreaderTemplate, gcFlameTemplate>;
