/*
 * Stores a surface's flags, slide and force values as given, with no range checks, and hands
 * serialisation, properties and reference visits on to base-class code.
 */
#include "eRuntime/physics/eSurface.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eSurface, cObject>;

eSurface& eSurface::operator=(const eSurface& other) = default;

const cPropertyGroup* eSurface::Properties()
{
    return cObject::Properties();
}

void eSurface::SetSurfaceFlag(int mask, bool on)
{
    // Bits outside the mask keep their value: with flags 0x5 and mask 0x4, off gives 0x1 and on
    // leaves 0x5.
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
    WriteBlock(file, kVersion);
}

bool eSurface::Read(cFile& file, cMemPool* pool)
{
    // Kept apart from kVersion, which Write uses, so the lower bound can stay when the written
    // version rises.
    return ReadBlock(file, pool, kOldestVersion, kVersion);
}

void eSurface::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                               unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
}
