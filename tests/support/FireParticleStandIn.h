#pragma once

// A small fire particle kind and its template (type ids 447 and 485, which no class of the
// game uses) that spawn one particle record per update up to the template's count and
// finish once told to. The template's block holds the count (bounded) after the shared fire
// template block, then pre-warms, as every emitter kind does, on the same field table. Needs no test framework, so
// the fire particle fuzz target and the seed writer use it too.

#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cFieldTable.h"

#include <cstdint>

// A particle record as the emitter kinds keep them: the position first.
struct tParticle {
    float position[3];
    float age; // seconds
};

class tFireParticleSys : public cReflected<tFireParticleSys, eFireParticleSys> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tFireParticleSys", .friendlyName = "Test Fire Particle Sys",
        .id = 447};

    explicit tFireParticleSys(cBase* owner) : cReflected(owner) {}

    // Sizes the particle array from the template's count.
    void Reset(cMemPool* pool, bool full) override;
    // Ages every particle and spawns one at the frame's origin while emitting and below
    // the count; false once finish is set.
    bool Update(float seconds) override;
    void Clone(const eFireParticleSys& source, const mOCS& frame) override;
    void Draw(const eDrawInfo&) const override {}

    int updates = 0;
    bool finish = false;
    int liveCount = 0;
    cArray<tParticle> particles;
};

class tFireParticleSysTemplate : public cReflected<tFireParticleSysTemplate, eFireParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tFireParticleSysTemplate",
        .friendlyName = "Test Fire Particle Sys Template", .id = 485};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kMaxParticles = 1000;

    explicit tFireParticleSysTemplate(cBase* owner = nullptr) : cReflected(owner) {}
    tFireParticleSysTemplate& operator=(const tFireParticleSysTemplate& source) = default;

    // Stores the count (0 to kMaxParticles), read aside and taken once in range, shown nowhere.
    static const cFields& Fields();
    // Pre-warms.
    bool OnRead(unsigned int /*version*/)
    {
        InitializeInstance();
        return true;
    }
    const cType* GetInstanceType() const override { return tFireParticleSys::Type(); }

    int32_t maxParticles = 8;

private:
    void WriteCount(cWriteBlock& block) const { block.Write(maxParticles); }
    bool ReadCount(cReadBlock& block)
    {
        int32_t count = 0;
        block.Read(count);
        if (!IsCountInRange("particles", count, kMaxParticles)) {
            return false;
        }
        maxParticles = count;
        return true;
    }
};

inline const cFields& tFireParticleSysTemplate::Fields()
{
    static const cFieldTable<1> s_fields("Test", eFireParticleSysTemplate::Properties(), {
        cStoredForm<&tFireParticleSysTemplate::WriteCount, &tFireParticleSysTemplate::ReadCount>(),
    });
    return s_fields;
}

inline void tFireParticleSys::Reset(cMemPool* pool, bool full)
{
    eFireParticleSys::Reset(pool, full);
    const auto* const fireTemplate = static_cast<const tFireParticleSysTemplate*>(GetFireTemplate());
    particles.SetSize(fireTemplate != nullptr ? fireTemplate->maxParticles : 0, tParticle {});
    liveCount = 0;
}

inline bool tFireParticleSys::Update(float seconds)
{
    ++updates;
    for (int i = 0; i < liveCount; ++i) {
        particles[i].age += seconds;
    }
    if (GetEmitEnable() && liveCount < particles.GetSize()) {
        const mVec3& origin = GetLocalToWorld().origin;
        particles[liveCount++] = tParticle {{origin.x, origin.y, origin.z}, 0.0f};
    }
    return !finish;
}

inline void tFireParticleSys::Clone(const eFireParticleSys& source, const mOCS& frame)
{
    eFireParticleSys::Clone(source, frame);
    const auto& same = static_cast<const tFireParticleSys&>(source);
    particles = same.particles;
    liveCount = same.liveCount;
}
