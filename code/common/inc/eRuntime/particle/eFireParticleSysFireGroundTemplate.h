#pragma once

// eFireParticleSysFireGroundTemplate: the template of the older ground fire. Its fields, properties and stored form are those of
// every flame template (eFlameParticleSysTemplate); it makes eFireParticleSysFireGround systems. Read on the
// loader thread or the main thread, used on the main thread.

#include "eRuntime/particle/eFlameParticleSysTemplate.h"

class eFireParticleSysFireGroundTemplate : public cReflected<eFireParticleSysFireGroundTemplate, eFlameParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysFireGroundTemplate",
        .friendlyName = "ZZZ", .id = 670};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit eFireParticleSysFireGroundTemplate(cBase* owner) : cReflected(owner) {}

    // The flame table: one block around the base template's, then the flame fields.
    static const cFields& Fields() { return FlameFields(); }
    // Pre-warms.
    bool OnRead(unsigned int version);
    const cType* GetInstanceType() const override;
};

extern template class cReflected<eFireParticleSysFireGroundTemplate, eFlameParticleSysTemplate>;
