#pragma once

// gcDoDecalSpawn: "Decal Spawn", the script action that puts one decal of Material into the
// running map's decal system at the event's location, Size metres across and turned by a
// random roll or by Roll's degrees. Holds a handle to the material only; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/object/cHandle.h"

class eMaterial;

class gcDoDecalSpawn : public cReflected<gcDoDecalSpawn, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoDecalSpawn", .friendlyName = "Decal Spawn", .id = 165};
    static constexpr unsigned int kVersion = 3; // the only version read
    static constexpr unsigned int kOldestVersion = 3;

    explicit gcDoDecalSpawn(cBase* owner) : cReflected(owner) {}

    // 0.0 without a script frame or an event location; else the decal, when a map runs, and
    // 1.0.
    float Evaluate() const override;
    // "DecalSpawn( <material> )"; "<none>" for a material that does not resolve.
    void GetText(gcText& out) const override;

    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    bool IsRandomRoll() const { return m_RandomRoll; }
    void SetRandomRoll(bool on) { m_RandomRoll = on; }
    const cHandleT<eMaterial>& GetMaterial() const { return m_Material; }
    void SetMaterial(const cHandleT<eMaterial>& material) { m_Material = material; }
    gcDesiredValue& GetRoll() { return m_Roll; }
    const gcDesiredValue& GetRoll() const { return m_Roll; }

    static const cFields& Fields();

private:
    bool ShowsRoll() const { return !m_RandomRoll; }

    float m_Size = 0.1f; // metres
    bool m_RandomRoll = true;
    cHandleT<eMaterial> m_Material; // a particle-system material; not owned
    gcDesiredValue m_Roll {this}; // degrees
};

extern template class cReflected<gcDoDecalSpawn, gcAction>;
