/*
 * Builds the scorch file of a map from the static models of its world. Export walks the models,
 * AddModel takes each vertex to world space and drops those inside an excluded volume, and
 * AddVertex gathers the rest into objects of nearby vertices. Write then stores the objects, each
 * followed by its model and vertex indices. The model indices are positions in
 * gcStaticScorchModels, so the reader has to list the models in the same order.
 */
#include "gcKernel/fire/gcStaticScorchExporter.h"

#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcStaticScorchModels.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "mAlgebra/mOCS.h"

#include <cstring>
#include <vector>

namespace {

// The compact vertices of model's mesh when its colour stream holds one colour for each of
// them; null when the mesh does not resolve or the model has nothing to darken.
const cArray<eStaticMeshCompactVertex>* ScorchableVertices(const eStaticModel& model)
{
    const eStaticModelTemplate* const modelTemplate = model.GetStaticModelTemplate();
    const eStaticMesh* const mesh = modelTemplate != nullptr ? modelTemplate->GetMesh().Get() : nullptr;
    const eStaticMeshVisData* const visData = mesh != nullptr ? mesh->GetVisData() : nullptr;
    const eStaticModelColorStream* const stream = model.GetColorStream();
    // One index is later used for both the vertex and its colour, so the two arrays must have the
    // same length.
    if (visData == nullptr || stream == nullptr || visData->GetCompactVerts().GetSize() != stream->GetCount()) {
        return nullptr;
    }
    return &visData->GetCompactVerts();
}

bool IsInsideAny(const mVec3& pos, gcFireVolume* const* volumes, int volumeCount)
{
    for (int i = 0; i < volumeCount; ++i) {
        if (volumes[i] != nullptr && volumes[i]->IsPosInside(pos)) {
            return true;
        }
    }
    return false;
}

void PutWord(std::vector<uint8_t>& out, uint32_t word)
{
    // The lowest byte goes first whatever the host's byte order: 0x01020304 is written as 04 03 02
    // 01.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(word >> shift));
    }
}

void PutInt(std::vector<uint8_t>& out, int32_t value)
{
    PutWord(out, static_cast<uint32_t>(value));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t word = 0;
    // Copies the bit pattern; a cast would convert the value to an integer instead.
    std::memcpy(&word, &value, sizeof word);
    PutWord(out, word);
}

} // namespace

cFilename gcStaticScorchExporter::GetFileName(int mapIndex)
{
    return cFilename("Scorch/%i.sch", mapIndex);
}

bool gcStaticScorchExporter::Export(const eWorld* world, int mapIndex, gcFireVolume* const* volumes, int volumeCount)
{
    // The counts start from zero so that the exporter can be used for more than one map.
    m_nObjectCount = 0;
    m_nEntryCount = 0;
    const gcStaticScorchModels models(world);
    for (int m = 0; m < models.GetCount(); ++m) {
        // A model that is skipped still uses up its number m, which keeps the numbers equal to the
        // list positions.
        if (!AddModel(*models.Get(m), m, volumes, volumeCount)) {
            cLogError_("gcStaticScorchExporter: the scorch data of map [%i] holds more than [%i] objects or [%i] "
                       "vertices; nothing is written.", mapIndex, kMaxObjects, kMaxVerts);
            return false;
        }
    }
    const cFilename path = GetFileName(mapIndex);
    if (!Write(path.Get())) {
        cLogError_("gcStaticScorchExporter: [%s] could not be written.", path.Get());
        return false;
    }
    cLogInfo_("Scorch data built. Objects: %d Verts: %d", m_nObjectCount, m_nEntryCount);
    return true;
}

bool gcStaticScorchExporter::AddModel(const eStaticModel& model, int number, gcFireVolume* const* volumes,
                                      int volumeCount)
{
    const cArray<eStaticMeshCompactVertex>* const vertices = ScorchableVertices(model);
    // A model without usable vertices is no failure; false is kept for running out of room.
    if (vertices == nullptr) {
        return true;
    }
    const mOCS& frame = model.GetLocalToWorld();
    for (int v = 0; v < vertices->GetSize(); ++v) {
        const int16_t* const stored = (*vertices)[v].position;
        // Stored positions are 16-bit integers, so they are scaled to local units before the
        // model's frame takes them to the world.
        const mVec3 local(float(stored[0]) * eStaticModel::kPositionScale, float(stored[1]) * eStaticModel::kPositionScale,
                          float(stored[2]) * eStaticModel::kPositionScale);
        mVec3 pos;
        pos.Xform(local, frame);
        if (!IsInsideAny(pos, volumes, volumeCount) && !AddVertex(pos, v, number)) {
            return false;
        }
    }
    return true;
}

// Joins the vertex to the first object whose point is near enough, or starts a new object there.
// An object's point stays that of its first vertex, so the result depends on the order in which
// vertices arrive.
bool gcStaticScorchExporter::AddVertex(const mVec3& pos, int vertex, int model)
{
    if (m_nEntryCount == kMaxVerts) {
        return false;
    }
    sObject* target = nullptr;
    for (int i = 0; i < m_nObjectCount && target == nullptr; ++i) {
        mVec3 offset;
        offset.Sub(m_objects[i].pos, pos);
        if (offset.Dot(offset) < kMergeDistanceSq) {
            target = &m_objects[i];
        }
    }
    if (target == nullptr) {
        if (m_nObjectCount == kMaxObjects) {
            return false;
        }
        target = &m_objects[m_nObjectCount++];
        *target = {pos, 0, -1};
    }
    // New entries go to the front of the object's list. If an object gets entries 0 and then 4,
    // entry 4 links to 0, entry 0 links to -1 and firstEntry is 4. As models are added in order,
    // the entries of one model stay next to each other.
    m_entries[m_nEntryCount] = {vertex, model, target->firstEntry};
    target->firstEntry = m_nEntryCount++;
    ++target->count;
    return true;
}

bool gcStaticScorchExporter::Write(const char* path) const
{
    std::vector<uint8_t> bytes;
    // The header takes 8 bytes, each object 16 and each entry 8: 2 objects with 5 vertices in all
    // make 8 + 32 + 40 = 80 bytes.
    bytes.reserve(8 + size_t(m_nObjectCount) * 16 + size_t(m_nEntryCount) * 8);
    PutInt(bytes, m_nObjectCount);
    PutInt(bytes, m_nEntryCount);
    for (int i = 0; i < m_nObjectCount; ++i) {
        const sObject& object = m_objects[i];
        PutFloat(bytes, object.pos.x);
        PutFloat(bytes, object.pos.y);
        PutFloat(bytes, object.pos.z);
        PutInt(bytes, object.count);
        for (int e = object.firstEntry; e != -1; e = m_entries[e].next) {
            PutInt(bytes, m_entries[e].model);
            PutInt(bytes, m_entries[e].vertex);
        }
    }
    cBuildPath(path);
    // The file is rebuilt from the map whenever asked for: no backups of the one it replaces.
    const bool backups = cFileSystem::EnableBackups(false);
    cFileHandle* const file = cFileSystem::Create(path);
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool written = file != nullptr && cFileSystem::Write(file, bytes.data(), size) == size;
    // Evaluated apart from the write, so the file is closed even when the write fell short.
    const bool stored = file != nullptr && cFileSystem::Close(file);
    cFileSystem::EnableBackups(backups);
    return written && stored;
}
