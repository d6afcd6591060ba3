#pragma once

// gcFireDetector: a sphere or oriented box a level designer places ("FireDetectors",
// "fdt") that watches chosen container kinds for fire: it keeps the flames and heat inside
// and runs "OnIgnite" when the first fire inside starts and "OnExtinguish" when the last one
// goes out. Loaded with its region, which activates it (registers it with the kinds'
// managers) while the region is in the world. Main thread only.

#include "gcKernel/fire/gcFireVolumeShape.h"
#include "gcKernel/script/gcEvent.h"

#include "eRuntime/view/eColor.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class gcFireCont;
class gcFireNode;

class gcFireDetector : public cReflected<gcFireDetector, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireDetector", .friendlyName = "FireDetector", .id = 645,
        .dataDirectory = "FireDetectors", .fileExtension = "fdt"};
    static constexpr unsigned int kVersion = 2; // of the stored block
    static constexpr unsigned int kOldestVersion = 1; // without "Fire Path"
    static constexpr int kMaxContainers = 128;
    static constexpr uint32_t kDefaultColor = 0xFF0000FFu;

    using EVolume = gcFireVolumeShape::EVolume;

    explicit gcFireDetector(cBase* owner);
    gcFireDetector& operator=(const gcFireDetector& source);

    // Registers with (true) or leaves (false) the managers of the watched kinds; nothing
    // when already so.
    void Activate(bool active);
    bool IsActive() const { return m_bActive; }
    bool IsPosInside(const mVec3& position) const { return m_shape.IsPosInside(position); }

    // The totals recounted; the first fire inside runs "OnIgnite", the last one out
    // "OnExtinguish".
    void Update();
    // The container joins the list when its position lies inside (once), leaves it otherwise;
    // refused (logged) beyond 128.
    void UpdateObjStatus(const gcFireCont* container);
    void RemoveObj(const gcFireCont* container);
    void RemoveAllObjs() { m_nContainerCount = 0; }
    int GetContainerCount() const { return m_nContainerCount; }
    // A burning node of the surface kind inside starts (stops) counting.
    void AddNode(const gcFireNode& node);
    void RemoveNode(const gcFireNode& node);

    int GetFlameCount() const { return m_nFlameCount; }
    float GetHeatTotal() const { return m_fHeatTotal; }
    int GetNodeFlameCount() const { return m_nNodeFlameCount; }
    float GetNodeHeatTotal() const { return m_fNodeHeatTotal; }
    gcEvent& GetOnIgnite() { return m_onIgnite; }
    gcEvent& GetOnExtinguish() { return m_onExtinguish; }
    eColor GetColor() const { return m_color; }
    EVolume GetVolumeType() const { return m_shape.GetType(); }
    const mVec3& GetVolumeBox() const { return m_shape.GetBox(); }
    float GetVolumeRadius() const { return m_shape.GetSphereRadius(); }
    gcFireVolumeShape& GetShape() { return m_shape; }
    const gcFireVolumeShape& GetShape() const { return m_shape; }
    bool IsDetectingDynObj() const { return m_bDetectDynamicObj; }
    bool IsDetectingExplodeable() const { return m_bDetectExplodeable; }
    bool IsDetectingFirePath() const { return m_bDetectFirePath; }
    bool IsDetectingGasJet() const { return m_bDetectGasJet; }
    bool IsDetectingHuman() const { return m_bDetectHuman; }
    bool IsDetectingSurface() const { return m_bDetectSurface; }
    // Whether the detector watches kind (gcFireCont::EType; never the fire spreaders).
    bool IsDetecting(int kind) const;
    void SetDetecting(int kind, bool on);

    // "Fire Types", "Volume", "Events". The block (version 2; versions 1 and 2 are read, 1
    // keeps "Fire Path" as it was) stores "OnExtinguish", "OnIgnite", the colour, the shape,
    // the active flag, the six kinds and the node flame count, each read as stored: reading
    // registers nothing. The visit takes "OnIgnite", "OnExtinguish", then the shape's volume.
    static const cFields& Fields();

protected:
    void SetVolumeType(EVolume type) { m_shape.SetType(type); }
    void SetVolumeBox(const mVec3& size) { m_shape.SetBox(size); }
    void SetVolumeRadius(float radius) { m_shape.SetSphereRadius(radius); }

private:
    bool IsBox() const { return m_shape.GetType() == gcFireVolumeShape::kBox; }
    bool IsSphere() const { return !IsBox(); }
    int FindContainer(const gcFireCont* container) const;
    // Registers or unregisters with the fire manager by the watched kinds.
    void Register(bool add);

    bool m_bDetectDynamicObj = true;
    bool m_bDetectExplodeable = true;
    bool m_bDetectFirePath = true;
    bool m_bDetectGasJet = true;
    bool m_bDetectHuman = true;
    bool m_bDetectSurface = true;
    eColor m_color {kDefaultColor};
    gcEvent m_onIgnite {this, "OnIgnite"};
    gcEvent m_onExtinguish {this, "OnExtinguish"};
    gcFireVolumeShape m_shape {this};
    bool m_bActive = false;
    int32_t m_nFlameCount = 0;
    int32_t m_nNodeFlameCount = 0;
    float m_fHeatTotal = 0.0f; // heat units per second
    float m_fNodeHeatTotal = 0.0f; // heat units per second
    const gcFireCont* m_pContainers[kMaxContainers] = {};
    int32_t m_nContainerCount = 0;
};

extern template class cReflected<gcFireDetector, cObject>;
