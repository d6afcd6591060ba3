#include "eRuntime/collision/eSurface.h"

#include "eRuntime/collision/eSurfacePropertyTable.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eSurface, cObject>;

namespace {

bool IsSlideShown(const cBase& surface)
{
    return static_cast<const eSurface&>(surface).GetSurfaceFlag(eSurface::kForceSlide);
}

bool IsForceShown(const cBase& surface)
{
    return static_cast<const eSurface&>(surface).GetSurfaceFlag(eSurface::kApplyPositionedForce);
}

// Values that older versions stored and this one no longer keeps.
void SkipFloats(cReadBlock& block, int count)
{
    for (int i = 0; i < count; ++i) {
        float dropped = 0.0f;
        block.Read(dropped);
    }
}

} // namespace

eSurface& eSurface::operator=(const eSurface& other) = default;

const cPropertyGroup* eSurface::Properties()
{
    static const cPropertyTable s_general("General", cObject::Properties(), {
        cPropertyDesc::Field<&eSurface::m_collisionMask>(cPropertyKind_Bitmask, "Collision Mask",
            "Marks surfaces with a mask to set what it collides against")
            .BitCount(32),
        cPropertyDesc::Field<&eSurface::m_debugDrawColor>(cPropertyKind_Color, "Debug Draw Color", nullptr),
    });
    static const cPropertyTable s_biped("Biped Only", &s_general, {
        cPropertyDesc::Field<&eSurface::m_fSlideGravityScale>(cPropertyKind_Float, "Slide Gravity Scale",
            "Gravity when sliding")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&IsSlideShown>(),
        cPropertyDesc::Field<&eSurface::m_fSlideMaxSpeed>(cPropertyKind_Float, "Slide Max Speed",
            "Max speed when sliding")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&IsSlideShown>(),
        cPropertyDesc::Field<&eSurface::m_fForceHeading>(cPropertyKind_Float, "Force Heading",
            "Heading to move biped in")
            .Range(-180.0, 180.0, 2)
            .ApplicableIf<&IsForceShown>(),
        cPropertyDesc::Field<&eSurface::m_fForceMagnitude>(cPropertyKind_Float, "Force Magnitude",
            "Magnitude of force")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&IsForceShown>(),
    });
    static const cPropertyTable s_physical("Physical Properties", &s_biped, {
        cPropertyDesc::Field<&eSurface::m_surfaceType>(ePropertyKind_SurfaceType, "Surface Type",
            "Defines physics properties for this surface")
            .Accepts(eSurfaceProperty::Type(), 0, eSurfacePropertyTable::Type()),
    });
    return &s_physical;
}

void eSurface::SetSurfaceFlag(int mask, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(mask);
    m_flags = on ? (m_flags | bits) : (m_flags & ~bits);
}

void eSurface::SetSlide(float gravityScale, float maxSpeed)
{
    m_fSlideGravityScale = gravityScale;
    m_fSlideMaxSpeed = maxSpeed;
}

void eSurface::SetForce(float headingDegrees, float magnitude)
{
    m_fForceHeading = headingDegrees;
    m_fForceMagnitude = magnitude;
}

void eSurface::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_collisionMask.Write(block);
        block.Write(m_flags);
        block.Write(static_cast<uint32_t>(m_debugDrawColor));
        m_surfaceType.handle.Write(block);
        block.Write(m_surfaceType.sub.GetValue());
        block.Write(m_fSlideGravityScale);
        block.Write(m_fSlideMaxSpeed);
        block.Write(m_fForceHeading);
        block.Write(m_fForceMagnitude);
    });
}

bool eSurface::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        m_collisionMask.Read(block);
        block.Read(m_flags);
        if (version == 6) {
            SkipFloats(block, 4);
        }
        uint32_t color = 0;
        block.Read(color);
        m_debugDrawColor = eColor(color);
        if (version == 10 || version == 11) {
            SkipFloats(block, 3);
        }
        if (version >= 12) {
            m_surfaceType.handle.Read(block);
            uint32_t id = 0;
            block.Read(id);
            m_surfaceType.sub = cSubHandleT<eSurfaceProperty>(id);
        }
        if (version >= 11) {
            block.Read(m_fSlideGravityScale);
            block.Read(m_fSlideMaxSpeed);
            block.Read(m_fForceHeading);
            block.Read(m_fForceMagnitude);
        }
        if (version == 13) {
            bool forceRelative = false;
            block.Read(forceRelative);
            m_oldForceRelative = forceRelative ? 1 : 0;
            if (forceRelative) {
                SetSurfaceFlag(kForceRelative, true);
            }
        }
        return true;
    });
}

void eSurface::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                               unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(m_surfaceType.handle.cHandle::Get(), mask, this, visit, context, flags);
}
