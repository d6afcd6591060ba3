/*
 * Owns the GPU buffer behind one shader's constants. Create makes it from the size given at
 * construction, Upload copies a constant block into it, and Release drops it but keeps the size,
 * so Create can run again.
 */
#include "eRuntime/render/device/eShaderConstantBuffer.h"

#include "eRuntime/render/device/eShaderConstantBlock.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/system/cLog.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

#include <algorithm>
#include <cstring>

eShaderConstantBuffer::eShaderConstantBuffer(uint32_t constantSize) : m_nConstantSize(constantSize) {}

eShaderConstantBuffer::~eShaderConstantBuffer()
{
    // The program objects are statics; at exit the device may have gone before them, and
    // its objects with it.
    static_cast<void>(m_pBuffer.release());
}

void eShaderConstantBuffer::Create(const char* failure)
{
    // A shader without constants gets no buffer, and Upload reports false for it.
    if (m_nConstantSize == 0) {
        return;
    }
    // Rounds up to whole rows: if a row has 16 bytes, 20 bytes of constants give (20 + 15) / 16 =
    // 2 rows, a buffer of 32 bytes.
    const uint32_t rows = (m_nConstantSize + eShaderConstantBlock::kRowBytes - 1) / eShaderConstantBlock::kRowBytes;
    m_pBuffer = eVideoPlatform::GetDevice()->CreateBuffer(
        {rows * eShaderConstantBlock::kRowBytes, osGpuBind_ConstantBuffer}, nullptr);
    if (m_pBuffer == nullptr) {
        cLogError_(failure, eVideoPlatform::kCreationFailed);
    }
}

void eShaderConstantBuffer::Release()
{
    m_pBuffer.reset();
}

bool eShaderConstantBuffer::Upload(const eShaderConstantBlock& block) const
{
    if (m_pBuffer == nullptr) {
        return false;
    }
    // Taking the smaller size keeps the copy from reading past the block or writing past the
    // buffer.
    const uint32_t bytes = std::min(m_nConstantSize, block.GetSize());
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    void* const target = context.Map(m_pBuffer.get(), osGpuMap::WriteDiscard, 0, bytes);
    if (target == nullptr) {
        return false;
    }
    std::memcpy(target, block.GetData(), bytes);
    context.Unmap(m_pBuffer.get());
    return true;
}
