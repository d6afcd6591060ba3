/*
 * Wraps an engine volume as either a sphere or a box, and answers whether a point lies inside and
 * how large the enclosing radius is. The type is held both in m_nType, which the queries here go
 * by, and in m_volume, so SetType changes the two together. Radius and box size are both kept in
 * m_volume whatever the type is. Write and Read must keep the same order, volume first and type
 * second.
 */
#include "gcKernel/fire/gcFireVolumeShape.h"

#include "cFoundation/object/cObject.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/system/cLog.h"

#include <cmath>

namespace {

const mVec3 kUnitBox {1.0f, 1.0f, 1.0f};

eVolume::eVolumeType EngineTypeOf(gcFireVolumeShape::EVolume type)
{
    return type == gcFireVolumeShape::kBox ? eVolume::kBox : eVolume::kSphere;
}

} // namespace

gcFireVolumeShape::gcFireVolumeShape(cBase* owner) : m_volume(owner)
{
    // Starts as the sphere around a unit box, with a radius of sqrt(3 / 4), about 0.866.
    m_volume.SetShape(eVolume::kSphere, std::sqrt(HalfDiagonalSq(kUnitBox)), kUnitBox);
}

gcFireVolumeShape& gcFireVolumeShape::operator=(const gcFireVolumeShape& source)
{
    m_volume = source.m_volume;
    m_nType = source.m_nType;
    return *this;
}

float gcFireVolumeShape::HalfDiagonalSq(const mVec3& size)
{
    // The squared diagonal divided by 4 is the square of half the diagonal: a 2 x 4 x 4 box gives
    // 36 / 4 = 9, hence a radius of 3.
    return (size.x * size.x + size.y * size.y + size.z * size.z) / 4.0f;
}

bool gcFireVolumeShape::IsPosInside(const mVec3& position) const
{
    const mOCS& frame = m_volume.GetLocalToWorld();
    mVec3 offset;
    offset.Sub(position, frame.origin);
    if (m_nType != kBox) {
        const float radius = m_volume.GetRadius();
        // Comparing squares saves a square root. A point exactly on the sphere counts as outside,
        // whereas one exactly on a box face counts as inside.
        return radius * radius > offset.Dot(offset);
    }
    const mVec3& size = m_volume.GetSize();
    for (int axis = 0; axis < 3; ++axis) {
        // The dot product gives the distance from the center along one box axis, which holds for a
        // rotated box as long as the basis vectors have unit length. A side of 4 accepts distances
        // up to 2.
        if (std::fabs(offset.Dot(frame.basis[axis])) > 0.5f * size[axis]) {
            return false;
        }
    }
    return true;
}

void gcFireVolumeShape::SetType(EVolume type)
{
    m_nType = type;
    // Radius and size are handed back unchanged, so switching the type loses neither.
    m_volume.SetShape(EngineTypeOf(type), m_volume.GetRadius(), m_volume.GetSize());
}

void gcFireVolumeShape::SetBox(const mVec3& size)
{
    // The radius follows the box, so a later switch to a sphere encloses it. SetSphereRadius does
    // not work the other way round and leaves the box size alone.
    m_volume.SetShape(m_volume.GetVolumeType(), std::sqrt(HalfDiagonalSq(size)), size);
}

void gcFireVolumeShape::SetSphereRadius(float radius)
{
    m_volume.SetShape(m_volume.GetVolumeType(), radius, m_volume.GetSize());
}

float gcFireVolumeShape::GetRadius() const
{
    // Computed from the size for a box, because SetSphereRadius may have stored a radius that does
    // not match it.
    return m_nType == kBox ? std::sqrt(HalfDiagonalSq(m_volume.GetSize())) : m_volume.GetRadius();
}

float gcFireVolumeShape::GetRadiusSq() const
{
    if (m_nType == kBox) {
        return HalfDiagonalSq(m_volume.GetSize());
    }
    const float radius = m_volume.GetRadius();
    return radius * radius;
}

void gcFireVolumeShape::Write(cWriteBlock& block) const
{
    m_volume.Write(block);
    block.Write(static_cast<int32_t>(m_nType));
}

// The type is taken as stored: the volume's own block carries its box flag. A failed read
// fails the owner's whole block, which is then dropped.
bool gcFireVolumeShape::Read(cReadBlock& block)
{
    int32_t type = kSphere;
    const bool read = m_volume.Read(block);
    block.Read(type);
    if (!read) {
        return false;
    }
    if (type != kSphere && type != kBox) {
        cLogWarn_("gcFireVolumeShape: a volume of type [%i] is none of the fire volume types.", int(type));
        return false;
    }
    // Both failure paths return before this, so m_nType then keeps its earlier value.
    m_nType = static_cast<EVolume>(type);
    return true;
}

void gcFireVolumeShape::VisitReferences(unsigned int mask, cBase* owner, cBase::cVisitFunc visit, void* context,
                                        unsigned int flags)
{
    cObject::VisitReferenced(&m_volume, mask, owner, visit, context, flags);
}

const cEnum* cGetEnum(gcFireVolumeShape::EVolume)
{
    static const cEnumTable s_table("Volume Type", {
        {"Sphere", gcFireVolumeShape::kSphere},
        {"Box", gcFireVolumeShape::kBox},
    });
    return &s_table;
}
