#pragma once

// gcEntityGeomConfig: one entry of an entity template's "Sub-Geoms": the geometry template
// every entity of the template carries, the node it hangs on with its offset and rotation,
// the delay before it appears, and whether it gets a sub-geometry controller. Owned by its
// entity template. Main thread only.
//
// The base is the "Generic SubGeom" kind, which has no controller; each other kind narrows
// the template type and names its controller class.

#include "eRuntime/geom/eDynamicGeomTemplate.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"
#include "cFoundation/text/cName.h"
#include "mAlgebra/mVec3.h"

class gcEntityGeomConfig : public cReflected<gcEntityGeomConfig, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityGeomConfig", .friendlyName = "Generic SubGeom",
        .id = 160};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    explicit gcEntityGeomConfig(cBase* owner) : cReflected(owner) {}
    gcEntityGeomConfig& operator=(const gcEntityGeomConfig& source) = default;

    // The sub-geometry controller class of this kind; null for the generic kind.
    virtual const cType* GetControllerType() const { return nullptr; }

    // The template's name ("<none>"), with " [Controllable]" when controllable.
    void GetName(char* out) const override;
    // "General": "Geom Template", "Controllable", "Attach Node", "Start Delay", "Offset", "HPR";
    // stored template, node, delay, offset, HPR, controllable; the template is visited.
    static const cFields& Fields();

    const cHandle& GetGeomTemplate() const { return m_hGeomTemplate; }
    void SetGeomTemplate(const cHandle& geomTemplate) { m_hGeomTemplate = geomTemplate; }
    const cName& GetAttachNode() const { return m_attachNode; }
    void SetAttachNode(const cName& node) { m_attachNode = node; }
    cTimeValue GetStartDelay() const { return m_tStartDelay; }
    void SetStartDelay(cTimeValue delay) { m_tStartDelay = delay; }
    const mVec3& GetOffset() const { return m_offset; }
    void SetOffset(const mVec3& offset) { m_offset = offset; }
    const mVec3& GetHPR() const { return m_hpr; } // degrees
    void SetHPR(const mVec3& hpr) { m_hpr = hpr; }
    bool IsControllable() const { return m_bControllable; }
    void SetControllable(bool controllable) { m_bControllable = controllable; }

protected:
    // "Geom Template" as a kind redeclares it in its own group, accepting templateType.
    static cPropertyDesc GeomTemplateProperty(const cType* templateType);

private:
    bool HasControllerType() const { return GetControllerType() != nullptr; }

    cHandle m_hGeomTemplate; // an eDynamicGeomTemplate of the kind's class
    cName m_attachNode; // empty: the model's root
    cTimeValue m_tStartDelay; // 0 to 60 s
    mVec3 m_offset {0.0f, 0.0f, 0.0f}; // from the attachment point
    mVec3 m_hpr {0.0f, 0.0f, 0.0f}; // degrees
    bool m_bControllable = false;
};

extern template class cReflected<gcEntityGeomConfig, cBase>;
