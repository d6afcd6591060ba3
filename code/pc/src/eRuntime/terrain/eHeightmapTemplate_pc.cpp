// eHeightmapTemplate's platform block: whether prebuilt vertices follow (this platform
// writes none and builds them from the height file at load).

#include "eRuntime/terrain/eHeightmapTemplate.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/terrain/eHeightmapTemplateData.h"

#include "cFoundation/memory/cMemPool.h"

namespace {

constexpr unsigned int kVertexBlockVersion = 1;

// The two nested blocks of prebuilt vertices: the 8-byte vertices into data, then the
// 48-byte ones of a device without vertex programs, which this platform skips.
bool ReadPrebuiltVerts(cFile& file, eHeightmapTemplateData* data)
{
    // SetNumVerts must have run on data before this, as its count sets how many records are read.
    const int count = data->GetNumVerts();
    bool read = false;
    {
        cReadBlock vertices(file, kVertexBlockVersion, false);
        // A block of another version or one too short leaves read false; the loop then runs zero
        // times and the block is skipped whole.
        read = vertices.GetVersion() == kVertexBlockVersion &&
               vertices.GetBytesLeft() >= count * sizeof(eHeightmapVertex);
        for (int i = 0; read && i < count; ++i) {
            eHeightmapVertex& vertex = data->GetVerts()[i];
            vertices.Read(3, vertex.normal);
            vertices.Read(vertex.height);
        }
        if (!read) {
            vertices.Skip();
        }
    }
    // Opened and skipped whether or not the first block was read, so both are passed on either
    // outcome.
    cReadBlock fallback(file, kVertexBlockVersion, false);
    fallback.Skip();
    return read && fallback.GetVersion() != cReadBlock::kBadVersion;
}

} // namespace

ePlatformWriteTable<eHeightmapTemplate> eHeightmapTemplate::s_platformWrite(
    [](const eHeightmapTemplate* heightmapTemplate, cFile& file) { heightmapTemplate->PlatformWrite(file); });

void eHeightmapTemplate::PlatformWrite(cFile& file) const
{
    cWriteBlock block(file, kPlatformVersion);
    // This false is the flag PlatformRead reads first, so a block written here takes its early
    // return.
    block.Write(false);
}

bool eHeightmapTemplate::PlatformRead(cFile& file, cMemPool* pool, int verts,
                                      eHeightmapTemplateData** outPrebuilt) const
{
    *outPrebuilt = nullptr;
    // True with *outPrebuilt still null means the block is sound but holds no vertices; the caller
    // has to build them.
    return cReadPlatformBlock(file, pool, kPlatformVersion, [&](cReadBlock& block) {
        bool prebuilt = false;
        block.Read(prebuilt);
        if (!prebuilt) {
            return true;
        }
        int count = 0;
        if (!block.ReadCount(sizeof(eHeightmapVertex), verts, "eHeightmapTemplate", "vertices", &count) ||
            count != verts) {
            cLogError_("eHeightmapTemplate: [%s] brings %d prebuilt vertices for %d.", GetName(), count, verts);
            return false;
        }
        // Without a pool from the caller, the one this template was allocated from picks the video
        // pool.
        auto* const data = new (eVideo::GetVideoPool(pool != nullptr ? pool : cMemPool::GetPoolFromPtr(this)),
            __FILE__, __LINE__) eHeightmapTemplateData();
        // The order matters: ReadPrebuiltVerts takes its loop bound from the data, so SetNumVerts
        // comes first. Any failure frees the data; on success it passes to the caller.
        if (data == nullptr || !data->SetNumVerts(count) || !ReadPrebuiltVerts(file, data)) {
            delete data;
            return false;
        }
        *outPrebuilt = data;
        return true;
    });
}
