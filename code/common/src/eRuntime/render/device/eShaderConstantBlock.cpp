/*
 * Presents float storage owned elsewhere as rows of shader constants that are set one row at a
 * time. Each block links itself into a shared list for its lifetime, which lets ZeroAll clear
 * every live one.
 */
#include "eRuntime/render/device/eShaderConstantBlock.h"

#include "cFoundation/container/cSList.h"

#include <cassert>
#include <cstring>

eShaderConstantBlock* eShaderConstantBlock::s_pBlocks = nullptr;

eShaderConstantBlock::eShaderConstantBlock(float* storage, uint32_t size) : m_pData(storage), m_nSize(size)
{
    cSList<eShaderConstantBlock, &eShaderConstantBlock::m_pNext>::PushFront(s_pBlocks, this);
}

eShaderConstantBlock::~eShaderConstantBlock()
{
    cSList<eShaderConstantBlock, &eShaderConstantBlock::m_pNext>::Remove(s_pBlocks, this);
}

void eShaderConstantBlock::ZeroAll()
{
    for (eShaderConstantBlock* block = s_pBlocks; block != nullptr; block = block->m_pNext) {
        block->Zero();
    }
}

float* eShaderConstantBlock::GetRow(uint32_t row)
{
    // The check disappears in builds with NDEBUG, so callers must keep the row in range
    // themselves.
    assert(row < GetRowCount() && "eShaderConstantBlock: a row past the block");
    return m_pData + row * kRowFloats;
}

void eShaderConstantBlock::SetRow(uint32_t row, float x, float y, float z, float w)
{
    float* const values = GetRow(row);
    values[0] = x;
    values[1] = y;
    values[2] = z;
    values[3] = w;
}

void eShaderConstantBlock::Zero()
{
    // m_nSize is in bytes, not floats or rows.
    std::memset(m_pData, 0, m_nSize);
}
