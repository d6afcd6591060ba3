#pragma once

// eGeomCurveTemplate: the template of geometry curves (eGeomCurve): the trail material, the
// ribbon's width, smoothness and texture tiling, the stiffness of the bend at both ends,
// the random jitter of its shape and the taper of its width. Holds a handle of its material
// only; the material belongs to its group. Threads as eGeomTemplate.

#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eDynamicGeomTemplate.h"

#include <cstdint>

class cEnum;
class eGeomTrailMtl;

class eGeomCurveTemplate : public cReflected<eGeomCurveTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeomCurveTemplate", .friendlyName = "Geom Curve Template",
        .id = 467};
    static constexpr unsigned int kVersion = 3; // of its own block
    static constexpr unsigned int kOldestVersion = 1; // no texture tile, no taper
    // The range the editor offers; a stored count outside it refuses the block, since the
    // ribbon takes 5 × subdivisions + 1 points and steps by 1 / subdivisions.
    static constexpr int kMinSubdivisions = 1;
    static constexpr int kMaxSubdivisions = 100;

    // Which end of the ribbon narrows.
    enum eTaperType : uint32_t {
        kTaperStart = 0,
        kTaperEnd = 1,
    };

    explicit eGeomCurveTemplate(cBase* owner = nullptr) : cReflected(owner) {}
    // Every field, the dynamic template's included.
    eGeomCurveTemplate& operator=(const eGeomCurveTemplate& source) = default;

    // "General" after "LOD", then "Taper" after "General".
    // Versions 1 to 3; fields a version lacks keep their values. A material that is not loaded
    // leaves the handle empty.
    static const cFields& Fields();
    // A subdivision count outside kMinSubdivisions to kMaxSubdivisions refuses the block
    // before the fields stored after it. Version 1 tiled over distance by the subdivision count.
    bool OnRead(unsigned int version);

    const cType* GetInstanceType() const override;

    const cHandleT<eGeomTrailMtl>& GetMaterial() const { return m_material; }
    void SetMaterial(const cHandleT<eGeomTrailMtl>& material) { m_material = material; }
    int GetSubdivisions() const { return m_nSubdivisions; }
    void SetSubdivisions(int subdivisions) { m_nSubdivisions = subdivisions; }
    float GetTrailWidth() const { return m_fTrailWidth; }
    void SetTrailWidth(float width) { m_fTrailWidth = width; }
    bool GetTileTextureOverDistance() const { return m_bTileTextureOverDistance; }
    void SetTileTextureOverDistance(bool on) { m_bTileTextureOverDistance = on; }
    float GetTextureTile() const { return m_fTextureTile; }
    void SetTextureTile(float tile) { m_fTextureTile = tile; }
    float GetControlPointOffset0() const { return m_fControlPointOffset0; }
    float GetControlPointOffset1() const { return m_fControlPointOffset1; }
    void SetControlPointOffsets(float offset0, float offset1)
    {
        m_fControlPointOffset0 = offset0;
        m_fControlPointOffset1 = offset1;
    }
    float GetSegmentJitter() const { return m_fSegmentJitter; }
    void SetSegmentJitter(float jitter) { m_fSegmentJitter = jitter; }
    float GetControlPointJitter() const { return m_fControlPointJitter; }
    void SetControlPointJitter(float jitter) { m_fControlPointJitter = jitter; }
    cTimeValue GetControlJitterRate() const { return m_controlJitterRate; }
    void SetControlJitterRate(cTimeValue rate) { m_controlJitterRate = rate; }
    bool GetTaperCurve() const { return m_bTaperCurve; }
    float GetTaperPercentOfWidth() const { return m_fTaperPercentOfWidth; }
    eTaperType GetTaperType() const { return m_taperType; }
    void SetTaper(bool on, float percentOfWidth, eTaperType type)
    {
        m_bTaperCurve = on;
        m_fTaperPercentOfWidth = percentOfWidth;
        m_taperType = type;
    }

private:
    bool IsTapered() const { return m_bTaperCurve; }

    cHandleT<eGeomTrailMtl> m_material;
    int32_t m_nSubdivisions = 10; // samples per segment of the 5, 1 to 100
    float m_fTrailWidth = 0.25f; // metres, the full width
    bool m_bTileTextureOverDistance = true; // repeat every m_fTextureTile metres, else m_fTextureTile times
    float m_fTextureTile = 1.0f;
    float m_fControlPointOffset0 = 1.0f; // metres along the start frame's basis row 1
    float m_fControlPointOffset1 = 1.0f; // metres along the end frame's basis row 1
    float m_fSegmentJitter = 0.0f; // metres per axis, redrawn every draw
    float m_fControlPointJitter = 0.0f; // metres per axis
    cTimeValue m_controlJitterRate = 0; // time to the next inner targets; 0: no such jitter
    bool m_bTaperCurve = false;
    float m_fTaperPercentOfWidth = 0.0f; // width at the tapered end, % of the full width
    eTaperType m_taperType = kTaperEnd;
};

// The table "Taper Type".
const cEnum* cGetEnum(eGeomCurveTemplate::eTaperType);

extern template class cReflected<eGeomCurveTemplate, eDynamicGeomTemplate>;
