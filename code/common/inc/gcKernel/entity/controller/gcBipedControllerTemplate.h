#pragma once

// gcBipedControllerTemplate: the abstract base of the templates of walking characters'
// controllers (PC and NPC bipeds): whether the biped may pitch and roll as scripts desire.
// Owned by its entity template. Main thread only.

#include "gcKernel/entity/controller/gcCreatureControllerTemplate.h"

class gcBipedControllerTemplate : public cReflected<gcBipedControllerTemplate, gcCreatureControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcBipedControllerTemplate",
        .friendlyName = "Biped Controller Template", .id = 186, .isAbstract = true};
    static constexpr unsigned int kVersion = 2; // of the stored block; 1 lacks "Allow Pitch Change"
    static constexpr unsigned int kOldestVersion = 1;

    using cReflected::cReflected;

    bool AllowsPitchChange() const { return m_bAllowPitchChange; }
    void SetAllowPitchChange(bool allow) { m_bAllowPitchChange = allow; }

    // "General": "Allow Pitch Change", under the creature template's group.
    static const cFields& Fields();

private:
    bool m_bAllowPitchChange = false; // "Allow Pitch Change"
};

extern template class cReflected<gcBipedControllerTemplate, gcCreatureControllerTemplate>;
