/*
 * Loads the scorch data of a map, binds it to the colour streams of the static models and passes
 * heat on to the scorch objects. OnMapStarted first lists the streams, then ReadScorchData has
 * FindFault check the whole buffer before Bind reads it without further checks. The objects point
 * into the shared vertex and stream arrays and are also registered with the finder, so
 * ReleaseObjects has to run before those arrays are reused. BuildScorchData goes the other way and
 * writes the file through the exporter.
 */
#include "gcKernel/fire/gcStaticScorchMgr.h"

#include "gcKernel/fire/gcSweepAndPrune.h"
#include "gcKernel/script/gcRunningMap.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/geom/eStaticModel.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr unsigned int kHeadBytes = 8; // object count, total vertex count
constexpr unsigned int kRecordBytes = 16; // x, y, z, entry count
constexpr unsigned int kEntryBytes = 8; // model index, vertex index

// Little-endian fields read in order from a buffer the caller has checked to be long enough.
class cScorchCursor {
public:
    explicit cScorchCursor(const uint8_t* bytes, unsigned int offset = 0) : m_pBytes(bytes), m_nOffset(offset) {}

    int32_t Int() { return static_cast<int32_t>(Word()); }
    float Float()
    {
        const uint32_t word = Word();
        float value = 0.0f;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    unsigned int GetOffset() const { return m_nOffset; }

private:
    uint32_t Word()
    {
        const uint8_t* const p = m_pBytes + m_nOffset;
        m_nOffset += 4;
        // Putting the word together from bytes works at any alignment and on any host byte order.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

    const uint8_t* m_pBytes;
    unsigned int m_nOffset;
};

} // namespace

gcStaticScorchMgr::gcStaticScorchMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder) : m_pPool(pool), m_pFinder(finder)
{
}

gcStaticScorchMgr::~gcStaticScorchMgr()
{
    // Calls into the finder for registered objects, so the finder has to outlive this manager.
    ReleaseObjects();
}

void gcStaticScorchMgr::OnMapStarted(const eWorld* world, int mapIndex)
{
    // Has to come before the read: FindFault checks the model and vertex indices against this
    // list, and Bind takes the colours from it.
    BuildVisibilityDataList(world);
    const cFilename path = gcStaticScorchExporter::GetFileName(mapIndex);
    if (!cFileSystem::Exists(path.Get())) {
        return; // the map has no scorch
    }
    cFileHandle* const file = cFileSystem::Open(path.Get());
    if (file == nullptr) {
        return;
    }
    if (!ReadScorchData(cFileSystem::GetContents(file), cFileSystem::GetSize(file))) {
        cLogWarn_("gcStaticScorchMgr: [%s] is not used; the map runs without scorch.", path.Get());
    }
    cFileSystem::Close(file);
}

void gcStaticScorchMgr::OnMapEnded()
{
    // The objects go first because they hold a pointer to the stream list that is cleared next.
    ReleaseObjects();
    for (int i = 0; i < m_nVisibilityCount; ++i) {
        m_pVisibilityData[i] = nullptr;
    }
    m_nVisibilityCount = 0;
    // The no-scorch volumes are forgotten too and have to be registered again for the next map.
    m_nNoScorchCount = 0;
}

bool gcStaticScorchMgr::ReadScorchData(const void* data, unsigned int size)
{
    // The old objects go even if the new data is then refused, so a failed read leaves no scorch
    // at all.
    ReleaseObjects();
    const auto* const bytes = static_cast<const uint8_t*>(data);
    if (const char* const fault = FindFault(bytes, size)) {
        cLogWarn_("gcStaticScorchMgr: the scorch data (%u bytes) is refused: %s.", size, fault);
        return false;
    }
    if (!Bind(bytes)) {
        cLogError_("gcStaticScorchMgr: [%s] has no room for the boxes of the scorch objects.",
                   m_pPool != nullptr ? m_pPool->GetName() : "no pool");
        return false;
    }
    return true;
}

// Walks the data exactly as Bind will and returns the reason for a refusal, or null when it can be
// bound. Since Bind indexes its arrays with these values directly, a change to the format has to
// be made in both.
const char* gcStaticScorchMgr::FindFault(const uint8_t* bytes, unsigned int size) const
{
    if (bytes == nullptr || size < kHeadBytes) {
        return "it is shorter than its counts";
    }
    cScorchCursor head(bytes);
    const int32_t objectCount = head.Int();
    const int32_t vertCount = head.Int();
    if (objectCount < 0 || objectCount > kMaxObjects || vertCount < 0 || vertCount > kMaxVerts) {
        return "a count is negative or beyond the limits";
    }
    int64_t entries = 0;
    unsigned int offset = kHeadBytes;
    for (int i = 0; i < objectCount; ++i) {
        // The offset never passes size here, so the unsigned subtraction cannot wrap round.
        if (size - offset < kRecordBytes) {
            return "an object record runs past the end";
        }
        cScorchCursor record(bytes, offset);
        const float x = record.Float();
        const float y = record.Float();
        const float z = record.Float();
        const int32_t count = record.Int();
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
            return "a scorch point is not finite";
        }
        // Comparing with what is left of the total keeps the sum within vertCount, and so within
        // kMaxVerts, before any entry is read.
        if (count < 0 || count > vertCount - entries) {
            return "an object's vertex count is negative or passes the total";
        }
        offset = record.GetOffset();
        // Dividing the bytes left avoids a product that could overflow: with 20 bytes left there
        // is room for 2 entries of 8, so a count of 3 is refused.
        if ((size - offset) / kEntryBytes < unsigned(count)) {
            return "an object's vertex entries run past the end";
        }
        for (int e = 0; e < count; ++e) {
            const int32_t model = record.Int();
            const int32_t vertex = record.Int();
            // The list keeps a null for a model without colours, so being in range is not enough.
            if (model < 0 || model >= m_nVisibilityCount || m_pVisibilityData[model] == nullptr) {
                return "an entry names a model that is not listed or has no colours";
            }
            if (vertex < 0 || vertex >= m_pVisibilityData[model]->GetCount()) {
                return "an entry names a vertex outside its model's colours";
            }
        }
        offset = record.GetOffset();
        entries += count;
    }
    if (entries != vertCount) {
        return "the objects' vertex counts do not add up to the total";
    }
    // The sizes must match exactly. Two objects with 3 and 2 entries end at 8 + 16 + 24 + 16 + 16
    // = 80, and an 81st byte is refused.
    if (offset != size) {
        return "bytes follow the last object";
    }
    return nullptr;
}

// Fills the object and vertex arrays from data that FindFault has passed. The one step that can
// fail, the allocation of the boxes, comes before the first object is changed.
bool gcStaticScorchMgr::Bind(const uint8_t* bytes)
{
    cScorchCursor cursor(bytes);
    const int32_t objectCount = cursor.Int();
    const int32_t vertCount = cursor.Int();
    cMemAllocator* const allocator = m_pPool != nullptr ? m_pPool->GetAllocator() : nullptr;
    auto* const boxes = objectCount == 0 || allocator == nullptr
        ? nullptr
        : static_cast<gcSweepAndPrune::sNewObject*>(allocator->Malloc(
              unsigned(objectCount) * sizeof(gcSweepAndPrune::sNewObject),
              int(alignof(gcSweepAndPrune::sNewObject)), __FILE__, __LINE__));
    if (objectCount > 0 && boxes == nullptr) {
        return false;
    }
    int k = 0;
    for (int i = 0; i < objectCount; ++i) {
        const float x = cursor.Float();
        const float y = cursor.Float();
        const float z = cursor.Float();
        const int32_t count = cursor.Int();
        gcStaticScorch& object = m_objects[i];
        object.Create(mVec3(x, y, z));
        // The objects share m_verts, each owning the next run of count elements.
        gcStaticScorch::SVert* const first = &m_verts[k];
        for (int e = 0; e < count; ++e, ++k) {
            const int32_t model = cursor.Int();
            const int32_t vertex = cursor.Int();
            // Saves the colour as it is before any scorch; every later darkening is computed from
            // it.
            m_verts[k] = {eColor(m_pVisibilityData[model]->GetColors()[vertex]), model, vertex};
        }
        object.BindVerts(first, count, m_pVisibilityData);
        mVec3 min;
        min.Sub(object.GetPos(), mVec3(gcStaticScorch::sm_kfRadius));
        mVec3 max;
        max.Add(object.GetPos(), mVec3(gcStaticScorch::sm_kfRadius));
        // The block is raw memory, so each element is constructed in place. Its index starts at -1
        // and stays so when there is no finder to assign one.
        new (&boxes[i]) gcSweepAndPrune::sNewObject {mBox(min, max), &object, -1};
    }
    m_nObjCount = objectCount;
    m_nVertCount = vertCount;
    if (boxes != nullptr) {
        if (m_pFinder != nullptr) {
            m_pFinder->AddObjects(boxes, objectCount);
        }
        // The finder wrote an index into each box, or -1 where it had no slot. The indices must be
        // copied before the block is freed.
        for (int i = 0; i < objectCount; ++i) {
            m_objects[i].SetSweepAndPruneIdx(boxes[i].index);
        }
        allocator->Free(boxes);
    }
    return true;
}

void gcStaticScorchMgr::ReleaseObjects()
{
    for (int i = 0; i < m_nObjCount; ++i) {
        gcStaticScorch& object = m_objects[i];
        // An index of -1 means the object was not registered, so there is nothing to remove.
        if (object.GetSweepAndPruneIdx() != -1 && m_pFinder != nullptr) {
            m_pFinder->RemoveObject(object.GetSweepAndPruneIdx());
        }
        object.Clear();
    }
    m_nObjCount = 0;
    m_nVertCount = 0;
}

void gcStaticScorchMgr::ApplyHeat(float amount, const mVec3& centre, float radius)
{
    // Offers the heat to each object without asking the finder; each one does its own distance
    // test.
    for (int i = 0; i < m_nObjCount; ++i) {
        m_objects[i].ApplyHeat(amount, centre, radius);
    }
}

bool gcStaticScorchMgr::BuildScorchData()
{
    const gcRunningMap& map = gcRunningMap::Get();
    int mapIndex = -1;
    if (!map.GetIndexInGame(&mapIndex)) {
        cLogError_("gcStaticScorchMgr: no map is running; no scorch data is built.");
        return false;
    }
    return BuildScorchData(map.GetWorld(), mapIndex);
}

bool gcStaticScorchMgr::BuildScorchData(const eWorld* world, int mapIndex)
{
    // The nothrow form returns null when memory runs out, which lets the failure be logged instead
    // of thrown.
    const std::unique_ptr<gcStaticScorchExporter> exporter(new (std::nothrow) gcStaticScorchExporter());
    if (exporter == nullptr) {
        cLogError_("gcStaticScorchMgr: no memory for the scorch exporter; no scorch data is built.");
        return false;
    }
    // Volumes count only if they were registered before this call.
    return exporter->Export(world, mapIndex, m_pNoScorchVolumes, m_nNoScorchCount);
}

void gcStaticScorchMgr::DrawDebug(const eCamera& camera) const
{
    for (int i = 0; i < m_nObjCount; ++i) {
        m_objects[i].DrawDebug(camera);
    }
}

bool gcStaticScorchMgr::RegisterNoScorch(gcFireVolume* volume)
{
    if (m_nNoScorchCount >= kMaxNoScorchVolumes) {
        cLogWarn_("gcStaticScorchMgr: no room for a no-scorch volume beyond [%i]; it is not registered.",
                  kMaxNoScorchVolumes);
        return false;
    }
    m_pNoScorchVolumes[m_nNoScorchCount++] = volume;
    return true;
}

void gcStaticScorchMgr::BuildVisibilityDataList(const eWorld* world)
{
    m_nVisibilityCount = 0;
    const gcStaticScorchModels models(world);
    for (int m = 0; m < models.GetCount(); ++m) {
        // A null stream is added as well. Leaving it out would shift the models behind it and
        // break the match with the model numbers in the file.
        AddVisibilityData(models.Get(m)->GetColorStream());
    }
}

bool gcStaticScorchMgr::AddVisibilityData(eStaticModelColorStream* stream)
{
    if (m_nVisibilityCount >= kMaxModels) {
        cLogWarn_("gcStaticScorchMgr: no room for the colours of a model beyond [%i].", kMaxModels);
        return false;
    }
    m_pVisibilityData[m_nVisibilityCount++] = stream;
    return true;
}
