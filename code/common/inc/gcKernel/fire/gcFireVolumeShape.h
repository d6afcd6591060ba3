#pragma once

// gcFireVolumeShape: the sphere or oriented box of a fire detector or fire volume, in its
// world frame: the engine volume with the shape's kind ("Volume Type"), the size rules the
// properties follow and the inside test. Embedded in its detector or volume.

#include "eRuntime/world/eVolume.h"

#include <cstdint>

class cEnum;
class cFile;

class gcFireVolumeShape {
public:
    // "Volume Type".
    enum EVolume : int32_t {
        kSphere = 0,
        kBox = 1,
    };

    // A sphere of radius half the diagonal of the 1 x 1 x 1 box.
    explicit gcFireVolumeShape(cBase* owner);
    gcFireVolumeShape& operator=(const gcFireVolumeShape& source);

    // Sphere: strictly inside the radius. Box: within half the size along each of the
    // frame's axes, faces included.
    bool IsPosInside(const mVec3& position) const;

    EVolume GetType() const { return m_nType; }
    // The volume's box flag follows.
    void SetType(EVolume type);
    const mVec3& GetBox() const { return m_volume.GetSize(); }
    // The sphere radius becomes half the box's diagonal.
    void SetBox(const mVec3& size);
    float GetSphereRadius() const { return m_volume.GetRadius(); }
    void SetSphereRadius(float radius);
    // The sphere's radius, or half the box's diagonal.
    float GetRadius() const;
    float GetRadiusSq() const;
    const mVec3& GetPos() const { return m_volume.GetLocalToWorld().origin; }
    eVolume& GetVolume() { return m_volume; }
    const eVolume& GetVolume() const { return m_volume; }
    // The volume's block, then the type; Read refuses a type outside the table.
    void Write(cWriteBlock& block) const;
    bool Read(cReadBlock& block);
    // The owner's visit of the engine volume.
    void VisitReferences(unsigned int mask, cBase* owner, cBase::cVisitFunc visit, void* context, unsigned int flags);

private:
    static float HalfDiagonalSq(const mVec3& size);

    eVolume m_volume;
    EVolume m_nType = kSphere;
};

// The table "Volume Type".
const cEnum* cGetEnum(gcFireVolumeShape::EVolume);
