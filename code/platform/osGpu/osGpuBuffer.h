#pragma once

// osGpuBuffer: a vertex, index (16-bit) or constant buffer, always dynamic and written by
// the CPU. It keeps a whole CPU copy: a map points into the copy, the unmap uploads the
// mapped range, and reading back reads the copy. A constant buffer has 1 KiB of storage,
// zero past the bytes the renderer writes, uploaded whole, so a block reads zero past
// its buffer's end as Direct3D's do. Made by osGpuDevice, mapped through osGpuContext.

#include "osGpu/osGpuResource.h"
#include "osGpu/osGpuTypes.h"

#include <cstdint>
#include <vector>

class osGpuBuffer : public osGpuResource {
public:
    static constexpr uint32_t kConstantStorage = 1024; // bytes

    osGpuBuffer(osGpuDevice& device, const osGpuBufferDesc& desc, const void* initialData);
    ~osGpuBuffer();

    const osGpuBufferDesc& GetDesc() const { return m_desc; }
    bool IsConstant() const { return (m_desc.bindFlags & osGpuBind_ConstantBuffer) != 0; }
    unsigned GetGlName() const { return m_buffer; }
    // The CPU copy: what the last writes left, as Direct3D allows reading it back.
    const uint8_t* GetCopy() const { return m_copy.data(); }

    // Null when the range does not lie inside the buffer or the buffer is mapped already.
    void* BeginWrite(osGpuMap mode, uint32_t firstByte, uint32_t bytes);
    void EndWrite();

private:
    void Upload(uint32_t firstByte, uint32_t bytes, bool orphan);
    void UploadConstants();

    const osGpuBufferDesc m_desc;
    std::vector<uint8_t> m_copy;
    std::vector<uint8_t> m_uploaded; // of a constant buffer: what the device holds
    unsigned m_buffer = 0;
    bool m_mapped = false;
    osGpuMap m_mapMode = osGpuMap::WriteDiscard;
    uint32_t m_mapFirst = 0;
    uint32_t m_mapBytes = 0;
};
