#pragma once

// gcSurface: the game's surface, the class every "Surfaces" object is made as: the engine's
// eSurface with designer names for its flags ("Surface Flags") and the five script events
// that run when a walking character or a geometry curve, a cast ray, an attack, a projectile
// or a rigid body touches it. Lives in the pool of the map or region that loaded it; the
// code that detects each touch runs its event. Main thread only.

#include "gcKernel/script/gcEvent.h"

#include "eRuntime/collision/eSurface.h"

#include "cFoundation/object/cReflected.h"

#include <cstdint>

class cEnum;

class gcSurface : public cReflected<gcSurface, eSurface> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcSurface", .friendlyName = "Surface", .id = 126};
    static constexpr unsigned int kVersion = 5; // of the stored block
    static constexpr unsigned int kOldestVersion = 2;

    // "Surface Flags": bit values of the eSurface flag word.
    enum gcSurfaceFlags : uint32_t {
        kSoftContact = eSurface::kSoftContact,
        kNoWallWalking = eSurface::kNoWallWalking,
        kForceSlide = eSurface::kForceSlide,
        kApplyPositionedForce = eSurface::kApplyPositionedForce,
        kForceRelative = eSurface::kForceRelative,
    };

    explicit gcSurface(cBase* owner);
    gcSurface& operator=(const gcSurface& source);

    // The surface a handle names when it is a gcSurface; null otherwise.
    static gcSurface* FromHandle(const cHandleT<eSurface>& surface);

    gcEvent& GetOnTouched() { return m_onTouched; }
    gcEvent& GetOnTouchedCastRay() { return m_onTouchedCastRay; }
    gcEvent& GetOnTouchedAttack() { return m_onTouchedAttack; }
    gcEvent& GetOnTouchedProjectile() { return m_onTouchedProjectile; }
    gcEvent& GetOnTouchedRigidBody() { return m_onTouchedRigidBody; }

    // "General": "Flags"; "Events" (returned): the five events, stored and visited in that
    // order after the engine surface. Blocks of versions 2 to 5 are read; the events an older
    // block lacks keep their defaults; a failing event fails the read.
    static const cFields& Fields();

private:
    gcEvent m_onTouched {this, "OnTouched"};
    gcEvent m_onTouchedCastRay {this, "OnTouchedCastRay"};
    gcEvent m_onTouchedAttack {this, "OnTouchedAttack"};
    gcEvent m_onTouchedProjectile {this, "OnTouchedProjectile"};
    gcEvent m_onTouchedRigidBody {this, "OnTouchedRigidBody"};
};

// The table "Surface Flags".
const cEnum* cGetEnum(gcSurface::gcSurfaceFlags);

extern template class cReflected<gcSurface, eSurface>;
