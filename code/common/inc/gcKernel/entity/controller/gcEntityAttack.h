#pragma once

// gcEntityAttack: one attack: the animation it plays (with its flags and events), the play
// times between which its helpers' spheres are swept through the world, what they may hit,
// the script run for each new target and the surface touch it may raise. Plain data owned
// by an attack set or a custom attack; read-only once loaded, main thread.

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAttackHelper.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/container/cBitmask.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

class gcEntityAttack : public cReflected<gcEntityAttack, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityAttack", .friendlyName = "Entity Attack", .id = 324};
    static constexpr unsigned int kVersion = 6;
    static constexpr unsigned int kOldestVersion = 5; // without the surface touch fields
    static constexpr int kMaxHelpers = 8; // helpers that take part in the sweep

    explicit gcEntityAttack(cBase* owner) : cReflected(owner) {}
    gcEntityAttack& operator=(const gcEntityAttack& source) = default;

    const gcEntityAnimationConfig& GetAnimationConfig() const { return m_animation; }
    gcEntityAnimationConfig& GetAnimationConfig() { return m_animation; }
    cTimeValue GetStartCollide() const { return m_tStartCollide; }
    cTimeValue GetStopCollide() const { return m_tStopCollide; }
    void SetCollideWindow(cTimeValue start, cTimeValue stop)
    {
        m_tStartCollide = start;
        m_tStopCollide = stop;
    }
    unsigned int GetSurfaceMask() const { return m_surfaceMask.GetMask(); }
    void SetSurfaceMask(unsigned int mask) { m_surfaceMask = cBitmask(mask); }
    // Running the script changes nothing of the attack's data.
    gcEvent& GetOnHit() const { return m_onHit; }
    bool HitsSoftSurfaces() const { return m_bHitSoftSurfaces; }
    void SetHitSoftSurfaces(bool on) { m_bHitSoftSurfaces = on; }
    bool GeneratesSurfaceTouch() const { return m_bGenerateSurfaceTouch; }
    void SetGenerateSurfaceTouch(bool on) { m_bGenerateSurfaceTouch = on; }
    const gcDesiredEnumerationEntry& GetSurfaceParameter() const { return m_surfaceParameter; }
    gcDesiredEnumerationEntry& GetSurfaceParameter() { return m_surfaceParameter; }
    const cBaseArrayT<gcEntityAttackHelper>& GetHelpers() const { return m_helpers; }
    cBaseArrayT<gcEntityAttackHelper>& GetHelpers() { return m_helpers; }

    // "General". Stored: the animation, the window, the helpers, the hit event, the mask,
    // and from version 6 the two switches and the surface parameter; a version-5 block
    // leaves those three as they were.
    static const cFields& Fields();

private:
    gcEntityAnimationConfig m_animation {this};
    cTimeValue m_tStartCollide; // play time, 0 to 10 s
    cTimeValue m_tStopCollide;
    cBitmask m_surfaceMask {0xFFFFFFFFu}; // collision mask of the spheres
    mutable gcEvent m_onHit {this, "OnHit"};
    bool m_bHitSoftSurfaces = false;
    bool m_bGenerateSurfaceTouch = false;
    gcDesiredEnumerationEntry m_surfaceParameter {this}; // handed to the surface's "OnTouchedAttack"
    cBaseArrayT<gcEntityAttackHelper> m_helpers {this};
};

extern template class cReflected<gcEntityAttack, cBase>;
