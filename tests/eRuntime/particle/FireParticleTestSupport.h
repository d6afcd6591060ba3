#pragma once

// Shared by the fire particle tests: the small fire particle kind of the tests and fuzz
// targets (support/FireParticleStandIn.h), and a geometry material of no registered kind of
// its own for the templates to name.

#include "support/FireParticleStandIn.h"

#include "eRuntime/render/material/eParticleSystemMtl.h"

class tParticleMtl : public eParticleSystemMtl {
public:
    tParticleMtl() : eParticleSystemMtl(nullptr) {}

    void Apply(const eCamera*, const eWorld*) const override {}
    void ApplyDynamic(const eCamera&, const mOCS&, float, float) const override {}
    void Unapply() const override {}
    void CreateData() override {}

private:
    void AssignCopy(const cBase* /*source*/) override {}
};

