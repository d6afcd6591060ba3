#pragma once

// eShaderConstantBuffer: the device constant buffer of one program object, sized for the
// constants its program reads, and the upload of a CPU constant block into it. Owned by
// its eVertexShader or ePixelShader; made and released with the device (under the device
// lock), uploaded inside a frame. Main thread only.

#include <cstdint>
#include <memory>

class eShaderConstantBlock;
class osGpuBuffer;

class eShaderConstantBuffer {
public:
    // constantSize: bytes the program reads; 0 for a program without constants.
    explicit eShaderConstantBuffer(uint32_t constantSize);
    ~eShaderConstantBuffer();
    eShaderConstantBuffer(const eShaderConstantBuffer&) = delete;
    eShaderConstantBuffer& operator=(const eShaderConstantBuffer&) = delete;

    uint32_t GetConstantSize() const { return m_nConstantSize; }
    osGpuBuffer* GetBuffer() const { return m_pBuffer.get(); }

    // With a constant size, makes the buffer: the size rounded up to whole 16-byte rows.
    // A buffer that cannot be made is logged with failure (its "%d" the result) and the
    // program goes on with its constants unset.
    void Create(const char* failure);
    void Release();
    // Copies the constant size's bytes of block into the buffer through a discarding map
    // (no more than block holds). False, uploading nothing, without a buffer.
    bool Upload(const eShaderConstantBlock& block) const;

private:
    const uint32_t m_nConstantSize;
    std::unique_ptr<osGpuBuffer> m_pBuffer;
};
