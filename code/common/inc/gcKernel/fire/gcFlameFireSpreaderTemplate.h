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
    static constexpr unsigned int kOldestVersion = 1;
    static constexpr unsigned int kVersion = 2;

    explicit gcFlameFireSpreaderTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameFireSpreaderTemplate& operator=(const gcFlameFireSpreaderTemplate& source) = default;

    void Write(cFile& file) const override;
    // Versions 1 and 2, both the flame template block alone. Another version or a failing
    // flame template part skips the block and gives false.
    bool Read(cFile& file, cMemPool* pool) override;
};

extern template class cReflected<gcFlameFireSpreaderTemplate, gcFlameTemplate>;
