#pragma once

// gcSurface: the game's surface, the class every "Surfaces" object is made as: the engine's
// eSurface with designer names for its flags ("Surface Flags") and the five script events
// that run when a walking character or a geometry curve, a cast ray, an attack, a projectile
// or a rigid body touches it. Lives in the pool of the map or region that loaded it; the
// code that detects each touch runs its event. Main thread only.

#include "gcKernel/script/gcEvent.h"

#include "eRuntime/collision/eSurface.h"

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

    // Version 5: the engine surface, then the five events.
    void Write(cFile& file) const override;
    // Versions 2 to 5; the events an older block lacks keep their defaults. Another version,
    // a failing engine part or a failing event is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;
    // "General": "Flags"; "Events" (returned): the five events.
    static const cPropertyGroup* Properties();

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
