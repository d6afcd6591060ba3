#pragma once

// eFireParticleSysSteam: one short-lived puff of steam from a flame being put out: a single
// upright quad facing the camera horizontally that rises, grows and fades, and ends itself
// once its lifetime is over (the manager then deletes it). Its creator (a flame) keeps no
// pointer to it. Main thread only, except a template's pre-warmed puff, built on the thread
// that reads the template; the count of puffs is atomic for that reason.

#include "eRuntime/particle/eFireParticleSys.h"

#include "eRuntime/render/device/eVertexPCT.h"

#include <atomic>
#include <cstdint>

class eFireParticleSysSteamTemplate;

class eFireParticleSysSteam : public cReflected<eFireParticleSysSteam, eFireParticleSys> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysSteam", .friendlyName = "Particle: Steam",
        .id = 736};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else
    static constexpr int kMaxInstances = 64; // puffs in the whole game, pre-warmed ones included

    // Counts itself; never refuses: creators ask CanCreateInstance first.
    explicit eFireParticleSysSteam(cBase* owner);
    ~eFireParticleSysSteam() override;
    // The source's state, its quad included; the manager slot stays this puff's own.
    eFireParticleSysSteam& operator=(const eFireParticleSysSteam& source);

    // Takes lifetime, sizes and speed from the template, age 0, and a random sideways and
    // depth offset within the template's emitter size and one quarter of the texture.
    // Without a steam template the first update ends the puff.
    void Reset(cMemPool* pool, bool full) override;
    // Ages the puff; false once its age reaches the lifetime. Otherwise sizes and fades the
    // quad by the age and raises the position by speed x seconds.
    bool Update(float seconds) override;
    // One quad in the puff's frame: x to the camera's right, y along its horizontal forward
    // direction, z up, at the system's position. Nothing when no vertices can be had.
    void Draw(const eDrawInfo& drawInfo) const override;
    // Nothing: a puff never starts in mid-life.
    void Clone(const eFireParticleSys& source, const mOCS& frame) override;

    // Whether another puff may be made: fewer than kMaxInstances exist.
    static bool CanCreateInstance() { return s_nInstanceCount.load() < kMaxInstances; }

    // Read by the tests and the tools: the quad's vertices in the puff's frame, and the state.
    const eVertexPCT* GetQuad() const { return m_quad; }
    float GetAge() const { return m_fAge; }
    float GetAlpha() const { return m_fAlpha; }
    float GetSidewaysOffset() const { return m_fSideOffset; }

    // The puffs in existence.
    static std::atomic<int32_t> s_nInstanceCount;

private:
    // The template when it is a steam template; else null.
    const eFireParticleSysSteamTemplate* GetSteamTemplate() const;

    eVertexPCT m_quad[4] = {}; // 0 and 1 bottom, 2 and 3 top; 0 and 2 left
    float m_fLifetime = 0.0f; // seconds
    float m_fInvLifetime = 0.0f;
    float m_fEndSize = 0.0f;
    float m_fStartSize = 0.0f;
    float m_fSpeed = 0.0f; // world units per second
    float m_fAge = 0.0f; // seconds
    float m_fAlpha = 0.0f; // 0 to 1
    float m_fSideOffset = 0.0f; // along the camera's right axis
};

extern template class cReflected<eFireParticleSysSteam, eFireParticleSys>;
