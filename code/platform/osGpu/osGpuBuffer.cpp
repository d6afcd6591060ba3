#include "osGpu/osGpuBuffer.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

#include "cFoundation/system/cLog.h"

#include <epoxy/gl.h>

#include <cstring>

osGpuBuffer::osGpuBuffer(osGpuDevice& device, const osGpuBufferDesc& desc, const void* initialData)
    : osGpuResource(device)
    , m_desc(desc)
{
    // Filled from the data where it is given, so a large buffer is not cleared first.
    const auto* const data = static_cast<const uint8_t*>(initialData);
    if (data != nullptr && !IsConstant()) {
        m_copy.assign(data, data + desc.byteWidth);
    } else {
        m_copy.assign(IsConstant() ? kConstantStorage : desc.byteWidth, 0);
        if (data != nullptr) {
            std::memcpy(m_copy.data(), data, desc.byteWidth);
        }
    }
    if (!device.HasGl()) {
        return;
    }
    glGenBuffers(1, &m_buffer);
    // Made through the copy binding, so no vertex array or draw binding changes.
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_copy.size()), m_copy.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (IsConstant()) {
        m_uploaded = m_copy;
    }
}

osGpuBuffer::~osGpuBuffer()
{
    GetDevice().GetImmediateContext().Forget(this);
    if (m_buffer != 0) {
        GetDevice().AssertHeld();
        glDeleteBuffers(1, &m_buffer);
    }
}

void* osGpuBuffer::BeginWrite(osGpuMap mode, uint32_t firstByte, uint32_t bytes)
{
    if (m_mapped) {
        cLogError_("osGpuBuffer: buffer %u is mapped already.", GetId());
        return nullptr;
    }
    if (firstByte > m_desc.byteWidth || bytes > m_desc.byteWidth - firstByte) {
        cLogError_("osGpuBuffer: bytes %u to %u lie outside buffer %u of %u bytes.", firstByte, firstByte + bytes, GetId(),
            m_desc.byteWidth);
        return nullptr;
    }
    m_mapped = true;
    m_mapMode = mode;
    m_mapFirst = firstByte;
    m_mapBytes = bytes;
    return m_copy.data() + firstByte;
}

void osGpuBuffer::EndWrite()
{
    if (!m_mapped) {
        return;
    }
    m_mapped = false;
    if (IsConstant()) {
        UploadConstants();
        return;
    }
    // A discard gives the draws still queued on the old storage their own copy.
    Upload(m_mapFirst, m_mapBytes, m_mapMode == osGpuMap::WriteDiscard);
}

// Renderers write their constants before every draw, mostly unchanged. New contents make
// a software device record a new copy of its whole draw state for the draws that follow,
// so contents the device holds already are not sent again.
void osGpuBuffer::UploadConstants()
{
    if (m_buffer == 0 || m_uploaded == m_copy) {
        return;
    }
    Upload(0, kConstantStorage, false);
    m_uploaded = m_copy;
}

void osGpuBuffer::Upload(uint32_t firstByte, uint32_t bytes, bool orphan)
{
    if (m_buffer == 0) {
        return;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
    if (orphan) {
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_copy.size()), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_COPY_WRITE_BUFFER, firstByte, bytes, m_copy.data() + firstByte);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}
