#include "eRuntime/geom/eGeomCurveTemplate.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/geom/eGeomCurve.h"
#include "eRuntime/render/material/eGeomTrailMtl.h"

template class cReflected<eGeomCurveTemplate, eDynamicGeomTemplate>;

const cEnum* cGetEnum(eGeomCurveTemplate::eTaperType)
{
    static const cEnumTable s_table("Taper Type", {
        {"Start", "The Start of the trail will be tapered.", eGeomCurveTemplate::kTaperStart},
        {"End", "The End of the trail will be tapered.", eGeomCurveTemplate::kTaperEnd},
    });
    return &s_table;
}

const cPropertyGroup* eGeomCurveTemplate::Properties()
{
    static const cPropertyTable s_general("General", eDynamicGeomTemplate::Properties(), {
        cPropertyDesc::Field<&eGeomCurveTemplate::m_material>(cPropertyKind_Material, "Material", "")
            .Accepts(eGeomTrailMtl::Type()),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_bTileTextureOverDistance>(cPropertyKind_Bool,
            "Tile Texture over distance",
            "Tile the texture every N meters instead of N times over the length of the trail"),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_fTextureTile>(cPropertyKind_Float, "Texture Tile", "")
            .Range(0.0, 100.0),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_fTrailWidth>(cPropertyKind_Float, "Trail Width", "")
            .Range(0.0, 10.0),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_nSubdivisions>(cPropertyKind_Int, "Subdivisions", "")
            .Range(kMinSubdivisions, kMaxSubdivisions),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_fControlPointOffset0>(cPropertyKind_Float,
            "Control Point Offset 0", "")
            .Range(-128.0, 128.0),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_fControlPointOffset1>(cPropertyKind_Float,
            "Control Point Offset 1", "")
            .Range(-128.0, 128.0),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_fSegmentJitter>(cPropertyKind_Float, "Segment Jitter", "")
            .Range(0.0, 10.0),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_fControlPointJitter>(cPropertyKind_Float,
            "Control Point Jitter", "")
            .Range(0.0, 10.0),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_controlJitterRate>(cPropertyKind_Time, "Control Jitter Rate", "")
            .Range(0.0, 10.0),
    });
    static const cPropertyTable s_taper("Taper", &s_general, {
        cPropertyDesc::Field<&eGeomCurveTemplate::m_bTaperCurve>(cPropertyKind_Bool, "Taper curve", ""),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_fTaperPercentOfWidth>(cPropertyKind_Float,
            "Taper percent of width", "")
            .Range(0.0, 100.0)
            .ApplicableIf<&eGeomCurveTemplate::IsTapered>(),
        cPropertyDesc::Field<&eGeomCurveTemplate::m_taperType>(cPropertyKind_Enum, "Taper type", "")
            .ApplicableIf<&eGeomCurveTemplate::IsTapered>(),
    });
    return &s_taper;
}

void eGeomCurveTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_material.Write(block);
        block.Write(m_nSubdivisions);
        block.Write(m_fTrailWidth);
        block.Write(m_bTileTextureOverDistance);
        block.Write(m_fControlPointOffset0);
        block.Write(m_fControlPointOffset1);
        block.Write(m_fSegmentJitter);
        block.Write(m_fControlPointJitter);
        m_controlJitterRate.Write(block);
        block.Write(m_fTextureTile);
        block.Write(m_bTaperCurve);
        block.Write(m_fTaperPercentOfWidth);
        block.Write(static_cast<uint32_t>(m_taperType));
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool eGeomCurveTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        cHandleT<eGeomTrailMtl> material;
        int32_t subdivisions = 0;
        float trailWidth = 0.0f;
        bool tileOverDistance = false;
        float offsets[2] = {};
        float jitters[2] = {};
        cTimeValue jitterRate;
        float textureTile = m_fTextureTile;
        bool taperCurve = m_bTaperCurve;
        float taperPercent = m_fTaperPercentOfWidth;
        uint32_t taperType = m_taperType;
        material.ReadHeldBy(block, this);
        block.Read(subdivisions);
        block.Read(trailWidth);
        block.Read(tileOverDistance);
        block.Read(2, offsets);
        block.Read(2, jitters);
        jitterRate.Read(block);
        if (block.GetVersion() >= 2) {
            block.Read(textureTile);
        } else if (tileOverDistance) {
            // Version 1 tiled over distance by the subdivision count.
            textureTile = static_cast<float>(subdivisions);
        }
        if (block.GetVersion() >= 3) {
            block.Read(taperCurve);
            block.Read(taperPercent);
            block.Read(taperType);
        }
        if (subdivisions < kMinSubdivisions || subdivisions > kMaxSubdivisions) {
            cLogError_("eGeomCurveTemplate: [%s] has %d subdivisions, not %d to %d", GetName(), subdivisions,
                kMinSubdivisions, kMaxSubdivisions);
            return false;
        }
        m_material = material;
        m_nSubdivisions = subdivisions;
        m_fTrailWidth = trailWidth;
        m_bTileTextureOverDistance = tileOverDistance;
        m_fControlPointOffset0 = offsets[0];
        m_fControlPointOffset1 = offsets[1];
        m_fSegmentJitter = jitters[0];
        m_fControlPointJitter = jitters[1];
        m_controlJitterRate = jitterRate;
        m_fTextureTile = textureTile;
        m_bTaperCurve = taperCurve;
        m_fTaperPercentOfWidth = taperPercent;
        m_taperType = static_cast<eTaperType>(taperType);
        return true;
    });
}

void eGeomCurveTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                         unsigned int flags)
{
    eDynamicGeomTemplate::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(m_material.cHandle::Get(), mask, this, visit, context, flags);
}

const cType* eGeomCurveTemplate::GetInstanceType() const { return eGeomCurve::Type(); }
