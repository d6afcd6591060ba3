/*
 * Emits particles in the simplest way that still exercises a fire template's stored count. The
 * template reads and bounds the count, Reset sizes the system's position array from it, and each
 * Update fills at most one more slot. Reset must therefore run before Update can spawn anything,
 * and again before a changed count takes effect.
 */
#pragma once

// For the fire particle template target and its seeds: a concrete fire particle kind that
// spawns one particle record per update up to its template's count, and the template that
// reads that count (bounded) after the shared fire template block and then pre-warms, as
// every emitter kind does. Type ids 447 and 485: the fuzz programs link no test classes.

#include "cFoundation/container/cArray.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include <cstdint>

class fFireParticleSysTemplate;

class fFireParticleSys : public cReflected<fFireParticleSys, eFireParticleSys> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fFireParticleSys", .friendlyName = "Fuzz Fire Particle Sys",
        .id = 447};

    explicit fFireParticleSys(cBase* owner) : cReflected(owner) {}

    void Reset(cMemPool* pool, bool full) override;
    bool Update(float seconds) override;
    // The source must itself be an fFireParticleSys, as the casts don't check. Array and live
    // count are copied together so that the count still fits the array; the positions are taken
    // over unchanged, and frame goes only to the base.
    void Clone(const eFireParticleSys& source, const mOCS& frame) override
    {
        eFireParticleSys::Clone(source, frame);
        m_positions = static_cast<const fFireParticleSys&>(source).m_positions;
        m_nLive = static_cast<const fFireParticleSys&>(source).m_nLive;
    }
    void Draw(const eDrawInfo&) const override {}

private:
    // Allocated at full size by Reset; just the first m_nLive entries hold spawned particles, and
    // m_nLive stays between 0 and the array's size.
    cArray<mVec3> m_positions;
    int m_nLive = 0;
};

class fFireParticleSysTemplate : public cReflected<fFireParticleSysTemplate, eFireParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fFireParticleSysTemplate",
        .friendlyName = "Fuzz Fire Particle Sys Template", .id = 485};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kMaxParticles = 256;

    explicit fFireParticleSysTemplate(cBase* owner) : cReflected(owner) {}
    fFireParticleSysTemplate& operator=(const fFireParticleSysTemplate& source) = default;

    void Write(cFile& file) const override
    {
        WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_nMaxParticles); });
    }
    bool Read(cFile& file, cMemPool* pool) override
    {
        const bool read = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
            // Read into a local first, so a refused count leaves m_nMaxParticles as it was.
            int32_t count = 0;
            block.Read(count);
            if (!IsCountInRange("particles", count, kMaxParticles)) {
                return false;
            }
            m_nMaxParticles = count;
            return true;
        });
        // Instance setup depends on the count just read, so it is skipped when the read fails.
        if (read) {
            InitializeInstance();
        }
        return read;
    }
    const cType* GetInstanceType() const override { return fFireParticleSys::Type(); }

    int GetMaxParticles() const { return m_nMaxParticles; }
    // Stores the count as given; the bound of kMaxParticles applies when a stored count is read.
    void SetMaxParticles(int count) { m_nMaxParticles = count; }

private:
    int32_t m_nMaxParticles = 16;
};

inline void fFireParticleSys::Reset(cMemPool* pool, bool full)
{
    eFireParticleSys::Reset(pool, full);
    const auto* const fireTemplate = static_cast<const fFireParticleSysTemplate*>(GetFireTemplate());
    // Without a template the array is empty and Update spawns nothing. With the default count of
    // 16, sixteen emitting updates fill it and a seventeenth adds none.
    m_positions.SetSize(fireTemplate != nullptr ? fireTemplate->GetMaxParticles() : 0, mVec3(0.0f, 0.0f, 0.0f));
    m_nLive = 0;
}

inline bool fFireParticleSys::Update(float /*seconds*/)
{
    if (GetEmitEnable() && m_nLive < m_positions.GetSize()) {
        m_positions[m_nLive++] = GetLocalToWorld().origin;
    }
    // The result is true even when emission is off or the array is full.
    return true;
}
