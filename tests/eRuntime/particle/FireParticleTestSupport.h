#pragma once

// Shared by the fire particle tests: the small fire particle kind of the tests and fuzz
// targets (support/FireParticleStandIn.h), and a geometry material of no registered kind of
// its own for the templates to name.

#include "support/FireParticleStandIn.h"

#include "cFoundation/memory/cMemPool.h"
#include "eRuntime/render/material/eParticleSystemMtl.h"

#include <memory>

// A template made in pool, as the loader makes the objects it reads: a template pre-warms
// its instance in the pool that holds it, so the tests read templates made this way.
template <class T>
std::unique_ptr<T> NewInPool(cMemPool& pool)
{
    return std::unique_ptr<T>(T::New(&pool, nullptr));
}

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

