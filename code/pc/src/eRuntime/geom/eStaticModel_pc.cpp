// eStaticModel's platform side: the colour stream, its block and its buffer, and the draw.

#include "eRuntime/geom/eStaticModel.h"

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eModelMtl.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

#include <cstring>

namespace {

constexpr uint32_t kColorBytes = 4; // per vertex
// Without a colour stream the material is given white; with one it is given the black below.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// ApplyDynamic's flags: the transforms for a model other than the one drawn last, and the
// material's own colour for a model without a colour stream.
constexpr unsigned int kFlagNewGeom = 1;
constexpr unsigned int kFlagNoColorStream = 4;

} // namespace

eStaticModelColorStream::eStaticModelColorStream() = default;

// The buffer is released between the two lock calls, the same lock under which Upload makes and
// fills it.
eStaticModelColorStream::~eStaticModelColorStream()
{
    eVideoPlatform::LockDevice(true);
    m_pVertexBuffer.reset();
    eVideoPlatform::LockDevice(false);
}

// Brings the vertex buffer in line with m_colors and has to be called after each change to them. A
// new size makes a new buffer with the colours as its initial data, while an unchanged size
// refills the one there. With 100 colours the buffer has 400 bytes; a later 120 need 480, so it is
// replaced.
void eStaticModelColorStream::Upload()
{
    const uint32_t bytes = static_cast<uint32_t>(GetCount()) * kColorBytes;
    eVideoPlatform::LockDevice(true);
    // Tested first, because the branches below take the address of element 0 and use the device.
    if (bytes == 0 || eVideoPlatform::GetDevice() == nullptr) {
        m_pVertexBuffer.reset();
    } else if (m_pVertexBuffer == nullptr || m_pVertexBuffer->GetDesc().byteWidth != bytes) {
        m_pVertexBuffer = eVideoPlatform::GetDevice()->CreateBuffer({bytes, osGpuBind_VertexBuffer}, &m_colors[0]);
    } else if (void* const mapped = eVideoPlatform::GetDeviceContext()->Map(m_pVertexBuffer.get(),
                   osGpuMap::WriteDiscard, 0, bytes)) {
        std::memcpy(mapped, &m_colors[0], bytes);
        eVideoPlatform::GetDeviceContext()->Unmap(m_pVertexBuffer.get());
    }
    eVideoPlatform::LockDevice(false);
}

// A stream of count entries set to value, already uploaded and owned by the caller; null when the
// pool gives no memory.
eStaticModelColorStream* eStaticModelColorStream::Create(cMemPool* pool, int count, uint32_t value)
{
    auto* const stream = new (eVideo::GetVideoPool(pool), __FILE__, __LINE__) eStaticModelColorStream();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->m_colors.SetSize(count, value);
    stream->Upload();
    return stream;
}

// The copy has its own colours and its own buffer, so either stream can be freed or recoloured
// alone. A null source gives null, which the caller cannot tell from a refused allocation.
eStaticModelColorStream* eStaticModelColorStream::Copy(cMemPool* pool, const eStaticModelColorStream* source)
{
    if (source == nullptr) {
        return nullptr;
    }
    auto* const stream = new (eVideo::GetVideoPool(pool), __FILE__, __LINE__) eStaticModelColorStream();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->m_colors = source->m_colors;
    stream->Upload();
    return stream;
}

// Stores a flag, then the count and the colours. It is static so that a model without a stream can
// pass null, which writes just the false flag that ReadBlock takes as "no stream".
void eStaticModelColorStream::WriteBlock(cFile& file, const eStaticModelColorStream* stream)
{
    cWriteBlock block(file, kVersion);
    block.Write(stream != nullptr);
    if (stream != nullptr) {
        const cArray<uint32_t>& colors = stream->GetColors();
        block.Write(colors.GetSize());
        if (colors.GetSize() > 0) {
            block.Write(colors.GetSize(), &colors[0]);
        }
    }
}

bool eStaticModelColorStream::ReadBlock(cFile& file, cMemPool* pool, const char* className,
                                        eStaticModelColorStream** outStream)
{
    *outStream = nullptr;
    return cReadPlatformBlock(file, pool, kVersion, [&](cReadBlock& block) {
        bool hasColors = false;
        block.Read(hasColors);
        // No colours is a successful read: the caller gets true and a null stream.
        if (!hasColors) {
            return true;
        }
        int count = 0;
        if (!block.ReadCount(kColorBytes, INT32_MAX, className, "colours", &count)) {
            return false;
        }
        auto* const stream = new (eVideo::GetVideoPool(pool), __FILE__, __LINE__) eStaticModelColorStream();
        if (stream == nullptr) {
            return false;
        }
        cArray<uint32_t>& colors = stream->GetColors();
        colors.SetSize(count, 0u);
        // The array stays short when its memory is refused. The stream has not been handed out
        // yet, so it is deleted here.
        if (colors.GetSize() != count) {
            delete stream;
            return false;
        }
        block.Read(count, count > 0 ? &colors[0] : nullptr);
        stream->Upload();
        *outStream = stream;
        return true;
    });
}

// Warns only for a non-zero target platform, and only about a mesh that uses a colour stream and
// whose lighting id differs from the given one.
void eStaticModelColorStream::WarnIfNotLit(const eMesh* mesh, uint32_t lightingId)
{
    if (cFile::GetTargetPlatformId() != 0 && mesh != nullptr && mesh->UsesColorStream() &&
        mesh->GetLightingId() != lightingId) {
        cLogWarn_("Mesh [%s] is not lit.", mesh->GetName());
    }
}

void eStaticModel::PlatformWrite(cFile& file) const
{
    eStaticModelColorStream::WriteBlock(file, m_pColorStream);
}

// The null lets PlatformReset see that there is no stream and make a new one.
void eStaticModel::PlatformFree()
{
    delete m_pColorStream;
    m_pColorStream = nullptr;
}

// Fits the stream to the current mesh. One with the right count is kept with its colours; a stream
// of 100 for a mesh that now has 120 vertices is freed and replaced by 120 white entries. A mesh
// that wants no stream, or has no visibility data, ends with none.
void eStaticModel::PlatformReset(cMemPool* pool, bool /*full*/)
{
    const eStaticModelTemplate* const modelTemplate = GetStaticModelTemplate();
    const eStaticMesh* const mesh = modelTemplate != nullptr ? modelTemplate->GetMesh().Get() : nullptr;
    const eStaticMeshVisData* const visData = mesh != nullptr ? mesh->GetVisData() : nullptr;
    const bool wanted = mesh != nullptr && mesh->UsesColorStream();
    if (m_pColorStream != nullptr &&
        (!wanted || visData == nullptr || m_pColorStream->GetCount() != visData->GetNumVerts())) {
        PlatformFree();
    }
    if (!wanted || visData == nullptr || visData->GetNumVerts() < 1 || m_pColorStream != nullptr) {
        return;
    }
    m_pColorStream = eStaticModelColorStream::Create(pool, visData->GetNumVerts(), kOpaqueWhite);
}

void eStaticModel::Draw(const eDrawInfo& drawInfo) const
{
    const eStaticModelTemplate* const modelTemplate = GetStaticModelTemplate();
    const eStaticMesh* const mesh = modelTemplate != nullptr ? modelTemplate->GetMesh().Get() : nullptr;
    const eStaticMeshVisData* const visData = mesh != nullptr ? mesh->GetVisData() : nullptr;
    // The IsA test is what permits the static_cast below; a sub-object past the last triangle list
    // draws nothing.
    if (visData == nullptr || drawInfo.subObject >= visData->GetNumTriLists() || drawInfo.material == nullptr ||
        !drawInfo.material->IsA(eModelMtl::Type())) {
        return;
    }
    const auto& material = static_cast<const eModelMtl&>(*drawInfo.material);
    eVideo::SetAlphaBlendEnable(true);
    const eStaticModelColorStream* const colorStream = GetDrawnColorStream(*mesh);
    const eColor colour(colorStream != nullptr ? kOpaqueBlack : kOpaqueWhite);
    const mOCS& frame = GetLocalToWorld();
    // A second sub-object of the same model with a stream gives 0; a newly drawn model without a
    // stream gives 1 | 4 = 5.
    const unsigned int flags = (eCameraBins::GetLastDrawnGeom() != this ? kFlagNewGeom : 0) |
                               (colorStream == nullptr ? kFlagNoColorStream : 0);
    material.ApplyDynamic(drawInfo, frame, kPositionScale, flags, colour);
    visData->DrawTriList(drawInfo.subObject, colorStream != nullptr ? colorStream->GetVertexBuffer() : nullptr);
}
