/*
 * Describes how a surface's values are edited and stored, and reads blocks written by older
 * versions. Fields builds one table that serves both uses, with small read functions that step
 * over values no longer kept. Once the fields are read, OnRead folds the old force-relative
 * boolean into m_flags, where that setting now lives. The setters change members directly and
 * apply none of the ranges given in the table.
 */
#include "eRuntime/collision/eSurface.h"

#include "eRuntime/collision/eSurfacePropertyTable.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eSurface, cObject>;

namespace {

// The slide values apply only while the surface carries this flag; IsForceShown does the same for
// the force values.
bool IsSlideShown(const cBase& surface)
{
    return static_cast<const eSurface&>(surface).GetSurfaceFlag(eSurface::kForceSlide);
}

bool IsForceShown(const cBase& surface)
{
    return static_cast<const eSurface&>(surface).GetSurfaceFlag(eSurface::kApplyPositionedForce);
}

// The block versions from which (or in which only) each part is stored.
constexpr unsigned int kDroppedAfterFlagsVersion = 6; // four floats after the flags
constexpr unsigned int kBipedValuesVersion = 11;
constexpr unsigned int kSurfaceTypeVersion = 12;
constexpr unsigned int kForceRelativeVersion = 13; // a boolean after the biped values

// Values that older versions stored and this one no longer keeps.
void SkipFloats(cReadBlock& block, int count)
{
    for (int i = 0; i < count; ++i) {
        float dropped = 0.0f;
        block.Read(dropped);
    }
}

bool ReadSurfaceFlags(uint32_t& flags, cReadBlock& block)
{
    block.Read(flags);
    // An exact match, not a lower bound: blocks of later versions have no floats here, and
    // skipping would eat into the colour.
    if (block.GetVersion() == kDroppedAfterFlagsVersion) {
        SkipFloats(block, 4);
    }
    return true;
}

// Versions 10 and 11 store three floats after the colour.
bool ReadDebugColor(eColor& color, cReadBlock& block)
{
    color.Read(block);
    const unsigned int version = block.GetVersion();
    if (version == 10 || version == 11) {
        SkipFloats(block, 3);
    }
    return true;
}

// Kept only from the block just read, so that OnRead, which runs for every class level
// below too, acts on it alone.
bool ReadOldForceRelative(uint8_t& forceRelative, cReadBlock& block)
{
    // Starts as false so that any version other than 13 clears the member rather than leaving a
    // value from an earlier read.
    bool stored = false;
    if (block.GetVersion() == kForceRelativeVersion) {
        block.Read(stored);
    }
    forceRelative = stored ? 1 : 0;
    return true;
}

// Writes nothing, because OnRead has already moved the setting into m_flags, which is stored
// itself.
void WriteNoForceRelative(const uint8_t& /*forceRelative*/, cWriteBlock& /*block*/) {}

} // namespace

eSurface& eSurface::operator=(const eSurface& other) = default;

const cFields& eSurface::Fields()
{
    using C = eSurface;
    const auto slideRange = [](cPropertyDesc& d) { d.Range(0.0, 1000.0, 2).ApplicableIf<&IsSlideShown>(); };
    // The table order is the display order, while StoredAt gives the place in the block: the
    // surface type is listed last but stored at 3, ahead of the biped values. A version 11 block
    // thus holds mask, flags, colour, three dropped floats and the four biped values, with no
    // surface type or boolean.
    static const cFieldTable<11, 3> s_fields("General", cObject::Properties(), {
        cField<&C::m_collisionMask>(cPropertyKind_Bitmask, "Collision Mask",
            "Marks surfaces with a mask to set what it collides against")
            .Shown([](cPropertyDesc& d) { d.BitCount(32); })
            .StoredAt(0),
        cField<&C::m_flags>().ReadBy<&ReadSurfaceFlags>().StoredAt(1),
        cField<&C::m_debugDrawColor>(cPropertyKind_Color, "Debug Draw Color", nullptr)
            .ReadBy<&ReadDebugColor>()
            .StoredAt(2),
        cGroupStart("Biped Only"),
        cField<&C::m_fSlideGravityScale>(cPropertyKind_Float, "Slide Gravity Scale", "Gravity when sliding")
            .Shown(slideRange)
            .Since(kBipedValuesVersion)
            .StoredAt(4),
        cField<&C::m_fSlideMaxSpeed>(cPropertyKind_Float, "Slide Max Speed", "Max speed when sliding")
            .Shown(slideRange)
            .Since(kBipedValuesVersion)
            .StoredAt(5),
        cField<&C::m_fForceHeading>(cPropertyKind_Float, "Force Heading", "Heading to move biped in")
            .Shown([](cPropertyDesc& d) { d.Range(-180.0, 180.0, 2).ApplicableIf<&IsForceShown>(); })
            .Since(kBipedValuesVersion)
            .StoredAt(6),
        cField<&C::m_fForceMagnitude>(cPropertyKind_Float, "Force Magnitude", "Magnitude of force")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 1000.0, 2).ApplicableIf<&IsForceShown>(); })
            .Since(kBipedValuesVersion)
            .StoredAt(7),
        cField<&C::m_oldForceRelative>()
            .ReadBy<&ReadOldForceRelative>()
            .WriteBy<&WriteNoForceRelative>()
            .StoredAt(8),
        cGroupStart("Physical Properties"),
        cField<&C::m_surfaceType>(ePropertyKind_SurfaceType, "Surface Type",
            "Defines physics properties for this surface")
            .Shown([](cPropertyDesc& d) { d.Accepts(eSurfaceProperty::Type(), 0, eSurfacePropertyTable::Type()); })
            .Since(kSurfaceTypeVersion)
            .StoredAt(3),
    });
    return s_fields;
}

bool eSurface::OnRead(unsigned int /*version*/)
{
    // Only ever sets the bit, so a flag already read from m_flags survives and repeated calls do
    // no harm.
    if (m_oldForceRelative != 0) {
        SetSurfaceFlag(kForceRelative, true);
    }
    return true;
}

// The mask may hold several bits, and bits outside it are kept: flags 0101 with mask 0100 switched
// off become 0001.
void eSurface::SetSurfaceFlag(int mask, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(mask);
    m_flags = on ? (m_flags | bits) : (m_flags & ~bits);
}

// Does not raise kForceSlide; that takes a separate SetSurfaceFlag call.
void eSurface::SetSlide(float gravityScale, float maxSpeed)
{
    m_fSlideGravityScale = gravityScale;
    m_fSlideMaxSpeed = maxSpeed;
}

// Likewise leaves kApplyPositionedForce as it was.
void eSurface::SetForce(float headingDegrees, float magnitude)
{
    m_fForceHeading = headingDegrees;
    m_fForceMagnitude = magnitude;
}

