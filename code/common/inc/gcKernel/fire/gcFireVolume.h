#pragma once

// gcFireVolume: a passive sphere or oriented box a level designer places ("FireVolumes",
// "fv") that script actions ignite or extinguish containers in, disable surface fire in or
// keep scorch out of. Loaded with its region, active while the region is in the world. Main
// thread only.

#include "gcKernel/fire/gcFireVolumeShape.h"

#include "eRuntime/view/eColor.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"

class gcFireVolume : public cReflected<gcFireVolume, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireVolume", .friendlyName = "FireVolume", .id = 715,
        .dataDirectory = "FireVolumes", .fileExtension = "fv"};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr uint32_t kDefaultColor = 0xFF0000FFu;

    using EVolume = gcFireVolumeShape::EVolume;

    explicit gcFireVolume(cBase* owner);
    gcFireVolume& operator=(const gcFireVolume& source);

    void Activate(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    bool IsPosInside(const mVec3& position) const { return m_shape.IsPosInside(position); }

    // The sphere's radius, or half the box's diagonal.
    float GetRadius() const { return m_shape.GetRadius(); }
    float GetRadiusSq() const { return m_shape.GetRadiusSq(); }
    void SetRadius(float radius) { m_shape.SetSphereRadius(radius); }
    eColor GetColor() const { return m_color; }
    const mVec3& GetPos() const { return m_shape.GetPos(); }
    const eVolume& GetVolume() const { return m_shape.GetVolume(); }
    eVolume& GetVolume() { return m_shape.GetVolume(); }
    const mVec3& GetBox() const { return m_shape.GetBox(); }
    float GetBoxWidth() const { return GetBox().x; }
    float GetBoxLength() const { return GetBox().y; }
    float GetBoxHeight() const { return GetBox().z; }
    void SetBoxWidth(float width);
    void SetBoxLength(float length);
    void SetBoxHeight(float height);
    void SetVolumeBox(const mVec3& size) { m_shape.SetBox(size); }
    EVolume GetVolumeType() const { return m_shape.GetType(); }
    void SetVolumeType(EVolume type) { m_shape.SetType(type); }

    // "Volume" ("Type", "Box", "Radius", "Color"); the block, version 1 only, stores the
    // colour, the shape and the active flag, and the visit takes the shape's engine volume.
    static const cFields& Fields();

private:
    bool IsBox() const { return GetVolumeType() == gcFireVolumeShape::kBox; }
    bool IsSphere() const { return !IsBox(); }

    eColor m_color {kDefaultColor};
    gcFireVolumeShape m_shape {this};
    bool m_bActive = false;
};

extern template class cReflected<gcFireVolume, cObject>;
