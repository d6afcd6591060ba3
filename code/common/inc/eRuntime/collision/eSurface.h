#pragma once

// eSurface: what a piece of collision geometry is made of: its collision layers, its
// flags (soft contacts, biped sliding and pushing), the property-table entry that gives
// its contact values and its colour in the collision debug view. Only its kinds (the
// game's) are made; they belong to the surface group of their map or game. Loaded on the
// loader thread, read on the main thread.

#include "cFoundation/container/cBitmask.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "eRuntime/view/eColor.h"

#include <cstdint>

class eSurfaceProperty;
class eSurfacePropertyTable;

// The property kind of references to surfaces.
inline constexpr cPropertyKind ePropertyKind_Surface = cPropertyKind(61);

class eSurface : public cReflected<eSurface, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSurface", .friendlyName = "Surface", .id = 57,
        .dataDirectory = "Surfaces", .fileExtension = "srf", .flags = 5, .isAbstract = true};
    static constexpr unsigned int kVersion = 14; // of the surface's own block
    static constexpr unsigned int kOldestVersion = 6;

    // Surface flag bits.
    static constexpr uint32_t kSoftContact = 1; // "Soft Contact": queries may skip it
    static constexpr uint32_t kForceSlide = 2; // "Force slide": the two slide values apply
    static constexpr uint32_t kApplyPositionedForce = 8; // "ApplyPositionedForce": heading, magnitude
    static constexpr uint32_t kNoWallWalking = 16; // "No Wall Walking"
    static constexpr uint32_t kForceRelative = 32; // "Force Relative": heading relative to the owner

    static constexpr uint32_t kDefaultDebugColor = 0xFFA0A0A0u; // opaque grey

    using cSurfaceType = cHandlePairT<eSurfacePropertyTable, cSubHandleT<eSurfaceProperty>>;

    explicit eSurface(cBase* owner) : cReflected(owner) {}
    eSurface& operator=(const eSurface& other);

    // "General": "Collision Mask", "Debug Draw Color"; "Biped Only": the slide and force
    // values; "Physical Properties": "Surface Type". Version 14 stores the mask, flags,
    // colour, table handle, property id and the four biped values; versions 6 to 14 are
    // read, the dropped values of the old ones read and discarded.
    static const cFields& Fields();
    // A version-13 block's "Force Relative" boolean becomes the flag.
    bool OnRead(unsigned int version);

    // Whether any bit of mask is set in the flags.
    bool GetSurfaceFlag(int mask) const { return (m_flags & static_cast<uint32_t>(mask)) != 0; }
    void SetSurfaceFlag(int mask, bool on);
    uint32_t GetFlags() const { return m_flags; }
    bool IsSoft() const { return GetSurfaceFlag(kSoftContact); }

    uint32_t GetCollisionMask() const { return m_collisionMask.GetMask(); }
    void SetCollisionMask(uint32_t mask) { m_collisionMask = cBitmask(mask); }
    eColor GetDebugDrawColor() const { return m_debugDrawColor; }
    void SetDebugDrawColor(eColor color) { m_debugDrawColor = color; }

    const cSurfaceType& GetSurfaceType() const { return m_surfaceType; }
    void SetSurfaceType(const cSurfaceType& type) { m_surfaceType = type; }

    float GetSlideGravityScale() const { return m_fSlideGravityScale; }
    float GetSlideMaxSpeed() const { return m_fSlideMaxSpeed; }
    float GetForceHeading() const { return m_fForceHeading; } // degrees
    float GetForceMagnitude() const { return m_fForceMagnitude; }
    void SetSlide(float gravityScale, float maxSpeed);
    void SetForce(float headingDegrees, float magnitude);

private:
    cBitmask m_collisionMask {1u};
    uint32_t m_flags = 0;
    eColor m_debugDrawColor {kDefaultDebugColor};
    float m_fSlideGravityScale = 1.0f; // with kForceSlide
    float m_fSlideMaxSpeed = 5.0f; // units per second, with kForceSlide
    float m_fForceHeading = 0.0f; // degrees, with kApplyPositionedForce
    float m_fForceMagnitude = 0.0f;
    uint8_t m_oldForceRelative = 0; // of the last block read: stored by version 13 only; never written
    cSurfaceType m_surfaceType; // the property table and the entry's id; stored since version 12
};

extern template class cReflected<eSurface, cObject>;
