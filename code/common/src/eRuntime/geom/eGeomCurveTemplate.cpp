/*
 * Describes the settings of a curve: material, width, subdivisions, control point offsets, jitter,
 * tiling and taper. One table gives each setting its editor row, its range and its place in the
 * stored block. ReadSubdivisions refuses an unusable count while the block is read, and OnRead
 * converts the texture tile of the oldest version. Geoms made from this template are of type
 * eGeomCurve.
 */
#include "eRuntime/geom/eGeomCurveTemplate.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/geom/eGeomCurve.h"
#include "eRuntime/render/material/eGeomTrailMtl.h"

template class cReflected<eGeomCurveTemplate, eDynamicGeomTemplate>;

const cEnum* cGetEnum(eGeomCurveTemplate::eTaperType)
{
    // Built on the first call and kept for the rest of the run, so the returned pointer stays
    // valid.
    static const cEnumTable s_table("Taper Type", {
        {"Start", "The Start of the trail will be tapered.", eGeomCurveTemplate::kTaperStart},
        {"End", "The End of the trail will be tapered.", eGeomCurveTemplate::kTaperEnd},
    });
    return &s_table;
}

// The rows stand in the editor's order; the block holds the material, the subdivisions, the
// width, the tiling switch, the control point offsets and jitters, the jitter rate, then the
// texture tile (from version 2) and the taper (from version 3).
namespace {

// A count the ribbon cannot be drawn with refuses the block before the fields after it are
// read, and leaves the count as it was.
bool ReadSubdivisions(int32_t& subdivisions, cReadBlock& block)
{
    int32_t stored = 0;
    block.Read(stored);
    // Both limits are themselves allowed. The upper one matters because eGeomCurve::Draw fills an
    // array sized for kMaxSubdivisions.
    if (stored < eGeomCurveTemplate::kMinSubdivisions || stored > eGeomCurveTemplate::kMaxSubdivisions) {
        cLogError_("eGeomCurveTemplate: [%s] has %d subdivisions, not %d to %d", block.GetFile().GetFilename(),
            stored, eGeomCurveTemplate::kMinSubdivisions, eGeomCurveTemplate::kMaxSubdivisions);
        return false;
    }
    subdivisions = stored;
    return true;
}

} // namespace

const cFields& eGeomCurveTemplate::Fields()
{
    using T = eGeomCurveTemplate;
    // StoredAt fixes a value's place in the block apart from its row here: Texture Tile is the
    // third row but stands at 9, after the jitter rate. Rows can therefore be moved for the
    // editor, while changing a StoredAt number would misread blocks already written. The 14 rows
    // hold 13 stored values, 0 to 12, since the group heading stores nothing. A value added later
    // needs the next free number and a Since with its version, so that older blocks are not asked
    // for it.
    static const cFieldTable<14, 2> s_fields("General", eDynamicGeomTemplate::Properties(), {
        cField<&T::m_material>(cPropertyDesc::Field<&T::m_material>(cPropertyKind_Material, "Material", "")
                .Accepts(eGeomTrailMtl::Type()))
            .ReadBy<&cReadLooseHandle<cHandleT<eGeomTrailMtl>>>()
            .StoredAt(0),
        cField<&T::m_bTileTextureOverDistance>(cPropertyKind_Bool, "Tile Texture over distance",
            "Tile the texture every N meters instead of N times over the length of the trail")
            .StoredAt(3),
        cField<&T::m_fTextureTile>(cPropertyKind_Float, "Texture Tile", "")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0); })
            .Since(2)
            .StoredAt(9),
        cField<&T::m_fTrailWidth>(cPropertyKind_Float, "Trail Width", "")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10.0); })
            .StoredAt(2),
        cField<&T::m_nSubdivisions>(cPropertyKind_Int, "Subdivisions", "")
            .Shown([](cPropertyDesc& record) { record.Range(kMinSubdivisions, kMaxSubdivisions); })
            .ReadBy<&ReadSubdivisions>()
            .StoredAt(1),
        cField<&T::m_fControlPointOffset0>(cPropertyKind_Float, "Control Point Offset 0", "")
            .Shown([](cPropertyDesc& record) { record.Range(-128.0, 128.0); })
            .StoredAt(4),
        cField<&T::m_fControlPointOffset1>(cPropertyKind_Float, "Control Point Offset 1", "")
            .Shown([](cPropertyDesc& record) { record.Range(-128.0, 128.0); })
            .StoredAt(5),
        cField<&T::m_fSegmentJitter>(cPropertyKind_Float, "Segment Jitter", "")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10.0); })
            .StoredAt(6),
        cField<&T::m_fControlPointJitter>(cPropertyKind_Float, "Control Point Jitter", "")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10.0); })
            .StoredAt(7),
        cField<&T::m_controlJitterRate>(cPropertyKind_Time, "Control Jitter Rate", "")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10.0); })
            .StoredAt(8),
        cGroupStart("Taper"),
        cField<&T::m_bTaperCurve>(cPropertyKind_Bool, "Taper curve", "").Since(3).StoredAt(10),
        cField<&T::m_fTaperPercentOfWidth>(cPropertyKind_Float, "Taper percent of width", "")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0).ApplicableIf<&T::IsTapered>(); })
            .Since(3)
            .StoredAt(11),
        cField<&T::m_taperType>(cPropertyKind_Enum, "Taper type", "")
            .Shown([](cPropertyDesc& record) { record.ApplicableIf<&T::IsTapered>(); })
            .Since(3)
            .StoredAt(12),
    });
    return s_fields;
}

bool eGeomCurveTemplate::OnRead(unsigned int version)
{
    // A version 1 block that tiles over distance with 8 subdivisions gets a texture tile of 8.
    // Without the switch the tile keeps the value it had, as such a block stores none.
    if (version < 2 && m_bTileTextureOverDistance) {
        // Version 1 tiled over distance by the subdivision count.
        m_fTextureTile = static_cast<float>(m_nSubdivisions);
    }
    return true;
}

// CreateAndResetInstance makes the geom from this type, so it has to derive from eGeom.
const cType* eGeomCurveTemplate::GetInstanceType() const { return eGeomCurve::Type(); }
