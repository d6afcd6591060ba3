#pragma once

// eFireParticleSysFireDynObjTemplate: the template of the flames of burning objects. Its fields, properties and stored form are those of
// every flame template (eFlameParticleSysTemplate); it makes eFireParticleSysFireDynObj systems. Read on the
// loader thread or the main thread, used on the main thread.

#include "eRuntime/particle/eFlameParticleSysTemplate.h"

class eFireParticleSysFireDynObjTemplate : public cReflected<eFireParticleSysFireDynObjTemplate, eFlameParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysFireDynObjTemplate",
        .friendlyName = "Particle: Fire Dyn Obj Template", .id = 678};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit eFireParticleSysFireDynObjTemplate(cBase* owner) : cReflected(owner) {}

    // The flame table: one block around the base template's, then the flame fields.
    static const cFields& Fields() { return FlameFields(); }
    // Pre-warms.
    bool OnRead(unsigned int version);
    const cType* GetInstanceType() const override;
};

extern template class cReflected<eFireParticleSysFireDynObjTemplate, eFlameParticleSysTemplate>;
