#pragma once

// osGpuProgram: a linked (vertex, pixel) pair. At link the constant blocks VSConstants
// and PSConstants are bound to uniform bindings 0 and 1 (each stage's constant slot 0),
// and the pixel program's samplers to texture units in the order of its units. A pair
// that fails to link is logged once, naming both, and draws nothing. Made and cached by
// osGpuContext at the pair's first draw.

#include <cstdint>
#include <string>

class osGpuShader;

class osGpuProgram {
public:
    static constexpr unsigned kVertexConstantsBinding = 0;
    static constexpr unsigned kPixelConstantsBinding = 1;

    osGpuProgram(const osGpuShader& vertexShader, const osGpuShader& pixelShader);
    ~osGpuProgram();
    osGpuProgram(const osGpuProgram&) = delete;
    osGpuProgram& operator=(const osGpuProgram&) = delete;

    bool IsLinked() const { return m_linked; }
    unsigned GetGlName() const { return m_program; }
    const osGpuShader& GetPixelShader() const { return m_pixelShader; }
    // Bytes of the named block, 0 when the program has none.
    uint32_t GetBlockSize(const char* block) const;

private:
    void BindBlock(const char* block, unsigned binding) const;

    const osGpuShader& m_pixelShader;
    unsigned m_program = 0;
    bool m_linked = false;
};
