#include "eRuntime/geom/eMesh.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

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

const cPropertyGroup* eMesh::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Field<&eMesh::m_nNumMaterials>(cPropertyKind_Int, "Materials",
                                                      "The number of materials used by this mesh.")
            .Range(0.0, kMaxMaterials),
        cPropertyDesc::Field<&eMesh::m_bUsesColorStream>(cPropertyKind_Bool, "Uses Color Stream", ""),
    });
    return &s_general;
}

void eMesh::SetPositionScale(float scale)
{
    m_fPositionScale = scale;
    m_fInvPositionScale = 1.0f / scale;
}

void eMesh::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_nNumMaterials);
        block.Write(m_fRadius);
        block.Write(m_fPositionScale);
        block.Write(m_fInvPositionScale);
        block.Write(m_bUsesColorStream);
        block.Write(m_nLightingId);
    });
}

bool eMesh::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_nNumMaterials);
        block.Read(m_fRadius);
        block.Read(m_fPositionScale);
        block.Read(m_fInvPositionScale);
        if (block.GetVersion() >= 4) { // version 3 has no colour-stream flag
            block.Read(m_bUsesColorStream);
        }
        if (block.GetVersion() >= 5) { // nor, up to 4, a lighting id
            block.Read(m_nLightingId);
        }
        return true;
    });
}
