#pragma once

// eShaderConstantBlock: CPU-side constants of one program layout, whole 16-byte rows,
// 16-byte aligned, that the materials fill and upload into a program's constant buffer.
// The blocks are static objects made before the program's main code; each joins the list
// of all blocks, which start-up zeroes. eShaderConstants<Size> holds the storage. Main
// thread only.

#include <cstdint>

class eShaderConstantBlock {
public:
    static constexpr uint32_t kRowBytes = 16;
    static constexpr uint32_t kRowFloats = 4;

    eShaderConstantBlock(const eShaderConstantBlock&) = delete;
    eShaderConstantBlock& operator=(const eShaderConstantBlock&) = delete;

    // Every block's constants become 0.
    static void ZeroAll();

    uint32_t GetSize() const { return m_nSize; } // bytes, a multiple of kRowBytes
    uint32_t GetRowCount() const { return m_nSize / kRowBytes; }
    const float* GetData() const { return m_pData; }
    // Row row, below GetRowCount().
    float* GetRow(uint32_t row);
    void SetRow(uint32_t row, float x, float y, float z, float w);
    void Zero();

protected:
    // storage: size bytes, 16-byte aligned, owned by the derived block.
    eShaderConstantBlock(float* storage, uint32_t size);
    ~eShaderConstantBlock();

private:
    static eShaderConstantBlock* s_pBlocks;

    float* const m_pData;
    const uint32_t m_nSize;
    eShaderConstantBlock* m_pNext = nullptr;
};

template <uint32_t Size>
class eShaderConstants : public eShaderConstantBlock {
    static_assert(Size > 0 && Size % kRowBytes == 0, "a block holds whole rows");

public:
    eShaderConstants() : eShaderConstantBlock(m_rows, Size) {}

private:
    alignas(16) float m_rows[Size / sizeof(float)] = {};
};
