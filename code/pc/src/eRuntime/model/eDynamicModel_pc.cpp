// eDynamicModel's platform side: the colour stream of a rigid mesh, its block and its buffer.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicMeshVisData.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

} // namespace

ePlatformWriteTable<eDynamicModel> eDynamicModel::s_platformWrite(&eDynamicModel::PlatformWritePc);

void eDynamicModel::PlatformWritePc(const eDynamicModel* model, cFile& file)
{
    model->PlatformWrite(file);
}

void eDynamicModel::PlatformWrite(cFile& file) const
{
    eStaticModelColorStream::WriteBlock(file, m_pColorStream);
}

bool eDynamicModel::PlatformRead(cFile& file, cMemPool* pool)
{
    eStaticModelColorStream* stream = nullptr;
    if (!eStaticModelColorStream::ReadBlock(file, pool, "eDynamicModel", &stream)) {
        return false;
    }
    // The old stream goes only after the new one has been read, so a failed read leaves the
    // model's present colours in place.
    PlatformFree();
    m_pColorStream = stream;
    return true;
}

void eDynamicModel::PlatformFree()
{
    delete m_pColorStream;
    m_pColorStream = nullptr;
}

// Brings the colour stream into line with the current mesh. A stream that still fits keeps its
// colours; with 300 rigid vertices and a stream of 200, the old one is freed and an opaque white
// one of 300 is made.
void eDynamicModel::PlatformReset(cMemPool* pool, bool /*full*/)
{
    // Only a mesh drawn without skinning takes per-vertex colours: one per rigid vertex.
    const eDynamicMesh* const mesh = GetMesh();
    const eDynamicMeshVisData* const visData = mesh != nullptr ? mesh->GetVisData() : nullptr;
    const bool wanted = visData != nullptr && mesh->UsesColorStream() && visData->GetNumSkinVerts() == 0;
    // visData is dereferenced only when wanted is true, which already implies that it is not null.
    if (m_pColorStream != nullptr && (!wanted || m_pColorStream->GetCount() != visData->GetNumRigidVerts())) {
        PlatformFree();
    }
    if (wanted && visData->GetNumRigidVerts() >= 1 && m_pColorStream == nullptr) {
        m_pColorStream = eStaticModelColorStream::Create(pool, visData->GetNumRigidVerts(), kOpaqueWhite);
    }
}
