#pragma once

// gcFlame: the visible side of one burning fire node: one engine geometry instance per
// "Flame" entry of its flame template, faded in while active and out while not, and the
// timer that spaces the steam puffs water raises. Owned by the manager whose flame pass made
// it, which deletes it (and so its geometry) once it has faded out; the fire lock's holder
// only. Its fire particle systems are drawn at its opacity.

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class cMemPool;
class eGeom;
class gcFlameTemplate;
class mOCS;

class gcFlame : public cReflected<gcFlame, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlame", .friendlyName = "Flame", .id = 630};
    static constexpr float kSteamInterval = 0.1f; // seconds between two puffs of one flame

    explicit gcFlame(cBase* owner) : cReflected(owner) {}
    ~gcFlame() override;
    // The state of source, with geometry instances of its own made from the same template at
    // the frame of source's first instance (two flames never share an instance).
    gcFlame& operator=(const gcFlame& source);

    // The instances of flameTemplate's "Flame" list in pool, placed at frame; with midLife,
    // each fire particle system among them starts in mid-life there, from its template's
    // pre-warmed instance. False when the pool (or the particle manager) had no room for an
    // instance or for a fire particle system's particles: the flame is then not whole, and
    // its owner deletes it.
    [[nodiscard]] bool Create(const gcFlameTemplate* flameTemplate, const mOCS& frame, bool midLife, cMemPool* pool);
    // Deletes every instance; the template becomes null.
    void Destroy();
    // Fades by the fade rate over seconds (in while active, out while not), its fire
    // particle systems with it, and counts the steam delay down.
    void Update(float seconds);
    // A steam puff of the template's "Steam" in the flame's pool at its first instance's
    // frame; the particle manager deletes it once it has run its course. Null while the
    // delay runs, without a steam template, without an instance or while
    // eFireParticleSysSteam::kMaxInstances puffs exist. A puff restarts the delay.
    eGeom* SpawnSteam();

    void SetLocalToWorld(const mOCS& frame);
    void SetIsActive(bool active) { m_bIsActive = active; }
    bool GetIsActive() const { return m_bIsActive; }
    // The flame's opacity, and its fire particle systems'.
    void SetOpactity(float opacity);
    float GetOpactity() const { return m_fOpacity; }
    void SetMgrIdx(int index) { m_nMgrIdx = index; }
    int GetMgrIdx() const { return m_nMgrIdx; }
    float GetSteamDelay() const { return m_fSteamDelay; }
    const gcFlameTemplate* GetTemplate() const { return m_pTemplate; }
    const cArray<eGeom*>& GetGeoms() const { return m_geoms; }
    // The template's Heat and Radius.
    float GetHeat() const;
    float GetRadius() const;

    // Opacity per second, shared by every flame (script variable "FlameFadeRate").
    static float GetFadeRate() { return sm_fFadeRate; }
    static void SetFadeRate(float rate) { sm_fFadeRate = rate; }

private:
    // False as Create says.
    bool CreateGeoms(const mOCS& frame, bool midLife);
    // Each fire particle system takes the flame's opacity.
    void ApplyOpacity() const;

    static float sm_fFadeRate; // opacity per second

    const gcFlameTemplate* m_pTemplate = nullptr;
    cArray<eGeom*> m_geoms;
    int32_t m_nMgrIdx = -1; // in the manager's RealFlames
    bool m_bIsActive = true;
    float m_fOpacity = 0.0f; // 0 to 1
    cMemPool* m_pPool = nullptr;
    float m_fSteamDelay = 0.0f; // seconds
};

extern template class cReflected<gcFlame, cBase>;
