/*
 * Holds the data that meshes share, namely material count, lighting id, radius and position scale,
 * and defines how it is copied and stored.
 */
#include "eRuntime/geom/eMesh.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eMesh, cObject>;

eMesh::eMesh(cBase* owner) : cReflected(owner) {}

eMesh& eMesh::operator=(const eMesh& source)
{
    cObject::operator=(source);
    m_nNumMaterials = source.m_nNumMaterials;
    m_nLightingId = source.m_nLightingId;
    m_fRadius = source.m_fRadius;
    m_fPositionScale = source.m_fPositionScale;
    m_fInvPositionScale = source.m_fInvPositionScale;
    m_bUsesColorStream = source.m_bUsesColorStream;
    return *this;
}

// The block holds the material count, the radius, the two scales, then the colour-stream
// flag (from version 4) and the lighting id (from version 5).
const cFields& eMesh::Fields()
{
    // The rows follow the editor and StoredAt follows the block: the lighting id is the second row
    // but the last value stored, because it came with version 5.
    static const cFieldTable<6> s_fields("General", cNamed::Properties(), {
        cField<&eMesh::m_nNumMaterials>(cPropertyKind_Int, "Materials", "The number of materials used by this mesh.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, kMaxMaterials); })
            .StoredAt(0),
        cField<&eMesh::m_nLightingId>().Since(5).StoredAt(5),
        cField<&eMesh::m_fRadius>().StoredAt(1),
        cField<&eMesh::m_fPositionScale>().StoredAt(2),
        cField<&eMesh::m_fInvPositionScale>().StoredAt(3),
        cField<&eMesh::m_bUsesColorStream>(cPropertyKind_Bool, "Uses Color Stream", "").Since(4).StoredAt(4),
    });
    return s_fields;
}

// Sets the scale and its inverse together so that they cannot drift apart: 4 gives 0.25. The scale
// must not be zero.
void eMesh::SetPositionScale(float scale)
{
    m_fPositionScale = scale;
    m_fInvPositionScale = 1.0f / scale;
}
