/*
 * Keeps the state of one placed static model: its frame, lighting id, colour stream and per-node
 * visit stamps. Mesh, materials and surfaces are looked up through the template on each use.
 * Writing puts out the frame, the lighting id and then the platform's data, and ReadModel takes
 * them back in that order. Reset fits cull flags, volume and stamps to the template's mesh, so it
 * has to run again when the mesh changes. The cull relies on IsValid before it follows the
 * template, and on GetDrawnColorStream for colours that fit the mesh.
 */
#include "eRuntime/geom/eStaticModel.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eModelMtlSet.h"

#include "eRuntime/geom/eStaticMeshVisData.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<eStaticModel, eStaticGeom>;

ePlatformWriteTable<eStaticModel> eStaticModel::s_platformWrite(
    [](const eStaticModel* model, cFile& file) { model->PlatformWrite(file); });

eStaticModel::~eStaticModel()
{
    PlatformFree();
}

eStaticModel& eStaticModel::operator=(const eStaticModel& source)
{
    // Without this test a self-assignment would run PlatformFree on the very stream that is copied
    // next.
    if (this == &source) {
        return *this;
    }
    eStaticGeom::operator=(source);
    PlatformFree();
    // The copy is made in this model's own pool, so the two models do not share one stream.
    m_pColorStream = eStaticModelColorStream::Copy(cMemPool::GetPoolFromPtr(this), source.m_pColorStream);
    m_nodeStamps = source.m_nodeStamps;
    m_nLightingId = source.m_nLightingId;
    return *this;
}

// Gives null both for a missing template and for one of another type, so callers need a single
// test.
const eStaticModelTemplate* eStaticModel::GetStaticModelTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eStaticModelTemplate::Type())
        ? static_cast<const eStaticModelTemplate*>(geomTemplate)
        : nullptr;
}

const cFields& eStaticModel::Fields()
{
    using T = eStaticModel;
    static const cFieldTable<1> s_fields("General", eStaticGeom::Properties(), {
        cStoredForm<&T::WriteModel, &T::ReadModel>(),
    });
    return s_fields;
}

void eStaticModel::WriteModel(cWriteBlock& block) const
{
    const mOCS& frame = GetStoredLocalToWorld();
    frame.origin.Write(block);
    frame.basis.Write(block);
    block.Write(m_nLightingId);
    const eStaticModelTemplate* const modelTemplate = GetStaticModelTemplate();
    const eStaticMesh* const mesh = modelTemplate != nullptr ? modelTemplate->GetMesh().Get() : nullptr;
    // Only warns: the model is written whether or not the mesh has lighting for this id.
    eStaticModelColorStream::WarnIfNotLit(mesh, m_nLightingId);
    s_platformWrite.Write(*this, block.GetFile());
}

bool eStaticModel::ReadModel(cReadBlock& block)
{
    mOCS frame;
    // Blocks before version 2 hold no lighting id, so the model then keeps the one it has.
    uint32_t lightingId = m_nLightingId;
    eStaticModelColorStream* stream = nullptr;
    frame.origin.Read(block);
    frame.basis.Read(block);
    if (block.GetVersion() >= 2) {
        block.Read(lightingId);
    }
    if (!eStaticModelColorStream::ReadBlock(block.GetFile(), cMemPool::GetPoolFromPtr(this), "eStaticModel", &stream)) {
        // A failed read may have left a partly read stream behind. The model's own members are
        // still untouched here, so it stays as it was.
        delete stream;
        return false;
    }
    StoreLocalToWorld(frame);
    m_nLightingId = lightingId;
    // The old data is freed while m_pColorStream still points to it; only then does the model take
    // over the new stream.
    PlatformFree();
    m_pColorStream = stream;
    return true;
}

void eStaticModel::Reset(cMemPool* pool, bool full)
{
    if (full) {
        eStaticGeom::Reset(pool, full);
    }
    const eStaticModelTemplate* const modelTemplate = GetStaticModelTemplate();
    const eStaticMesh* const mesh = modelTemplate != nullptr ? modelTemplate->GetMesh().Get() : nullptr;
    if (const eModelMtlSet* const materials = modelTemplate != nullptr ? modelTemplate->GetMaterialSet().Get()
                                                                       : nullptr) {
        SetGeomCullFlags(materials->GetGCFlags());
    }
    // A radius of -1 marks a model without a mesh, as 0 could be a real size.
    SetVolume(mesh != nullptr ? mesh->GetRadius() : -1.0f);
    PlatformReset(pool, full);
    const int levels = mesh != nullptr ? mesh->GetNumLODs() : 0;
    // One stamp list per level and one stamp per node, which CullLOD checks before it indexes
    // them. Without a mesh there are no levels and so no stamps.
    m_nodeStamps.SetSize(levels, cArray<uint32_t>());
    for (int level = 0; level < levels; ++level) {
        cArray<uint32_t>& stamps = m_nodeStamps[level];
        stamps.SetSize(mesh->GetLOD(level).nodes.GetSize(), 0u);
        if (stamps.GetSize() > 0) {
            stamps[0] = 0;
        }
    }
}

bool eStaticModel::IsValid() const
{
    const eStaticModelTemplate* const modelTemplate = GetStaticModelTemplate();
    if (modelTemplate == nullptr) {
        cLogWarn_("StaticModel has no assigned template!");
        return false;
    }
    const eStaticMesh* const mesh = modelTemplate->GetMesh().Get();
    if (mesh == nullptr) {
        cLogWarn_("StaticModel template [%s] uses an invalid mesh", modelTemplate->GetName());
        return false;
    }
    // A mesh without materials is valid even when the template has no material set; Cull leaves it
    // out later.
    if (mesh->GetNumMaterials() < 1) {
        return true;
    }
    const eModelMtlSet* const materials = modelTemplate->GetMaterialSet().Get();
    if (materials == nullptr) {
        cLogWarn_("StaticModel template [%s] uses an NULL material set.", modelTemplate->GetName());
        return false;
    }
    // Spare materials are allowed: a mesh with 3 passes with a set of 5 and fails with a set of 2.
    if (mesh->GetNumMaterials() > materials->GetMaterials().GetSize()) {
        cLogWarn_("StaticModel template [%s], with Mesh[%s] uses a material set [%s] that does not have an equal "
                  "number of materials",
                  modelTemplate->GetName(), mesh->GetName(), materials->GetName());
        return false;
    }
    return true;
}

const eStaticModelColorStream* eStaticModel::GetDrawnColorStream(const eStaticMesh& mesh) const
{
    const eStaticMeshVisData* const visData = mesh.GetVisData();
    // Colours read after the last reset may not match the mesh: the draw would read past
    // their buffer.
    if (!mesh.UsesColorStream() || m_pColorStream == nullptr || visData == nullptr ||
        m_pColorStream->GetCount() != visData->GetNumVerts()) {
        return nullptr;
    }
    return m_pColorStream;
}

// An index out of range, a missing template and a missing surface set all give an empty handle,
// not an error.
cHandleT<eSurface> eStaticModel::GetSurface(int index)
{
    const eStaticModelTemplate* const modelTemplate = GetStaticModelTemplate();
    const eSurfaceSet* const surfaces = modelTemplate != nullptr ? modelTemplate->GetSurfaceSet().Get() : nullptr;
    if (surfaces == nullptr || index < 0 || index >= surfaces->GetSurfaces().GetSize()) {
        return {};
    }
    return surfaces->GetSurfaces()[index];
}
