#pragma once

// eSkyGeomTemplate: one effect entry of a sky: the geometry template it draws, its scale, and
// whether it stands at a fixed world frame instead of following the camera. Owned by its sky,
// read and written inside the sky's block; one thread at a time, as its sky.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"
#include "mAlgebra/mVec3.h"

class eStaticGeomTemplate;

class eSkyGeomTemplate : public cReflected<eSkyGeomTemplate, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSkyGeomTemplate", .friendlyName = "Sky Geom Template", .id = 443};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit eSkyGeomTemplate(cBase* owner) : cReflected(owner) {}

    // Stored, shown in "General" and visited (the geometry template) from one table.
    static const cFields& Fields();

    const cHandleT<eStaticGeomTemplate>& GetGeomTemplate() const { return m_geomTemplate; }
    void SetGeomTemplate(cHandleT<eStaticGeomTemplate> geomTemplate) { m_geomTemplate = geomTemplate; }
    bool IsWorldRelative() const { return m_bWorldRelative; }
    void SetWorldRelative(bool worldRelative) { m_bWorldRelative = worldRelative; }
    const mVec3& GetPosition() const { return m_position; }
    void SetPosition(const mVec3& position) { m_position = position; }
    float GetHeading() const { return m_fHeading; }
    void SetHeading(float heading) { m_fHeading = heading; }
    float GetPitch() const { return m_fPitch; }
    void SetPitch(float pitch) { m_fPitch = pitch; }
    float GetScale() const { return m_fScale; }
    void SetScale(float scale) { m_fScale = scale; }

private:
    cHandleT<eStaticGeomTemplate> m_geomTemplate;
    bool m_bWorldRelative = false;
    mVec3 m_position {0.0f, 0.0f, 0.0f};
    float m_fHeading = 0.0f; // degrees
    float m_fPitch = 0.0f; // degrees
    float m_fScale = 1.0f;
};

extern template class cReflected<eSkyGeomTemplate, cBase>;
