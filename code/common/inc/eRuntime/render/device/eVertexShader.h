#pragma once

// eVertexShader: one vertex program of the renderer, a static object for the whole run.
// It names its GLSL source, the bytes of constants it reads and the vertex elements it
// takes; with the device it makes the device program, the input layout and the constant
// buffer (registered as "eVertexShaderInit"), released and made again around every
// reinitialisation. Each object joins s_pVertexShaders when constructed and leaves it
// when destroyed. The element lists of the renderer's vertex formats live here too. Main
// thread only; creation and release run under the device lock, binding inside a frame.

#include "eRuntime/render/device/eShaderConstantBuffer.h"

#include <cstdint>
#include <memory>

class eShaderConstantBlock;
class osGpuBuffer;
class osGpuInputLayout;
class osGpuShader;
struct osGpuInputElementDesc;
struct osGpuShaderSource;

class eVertexShader {
public:
    // The vertex elements a program reads: semantic, format, input slot, byte offset.
    struct eElementList {
        const osGpuInputElementDesc* elements = nullptr;
        uint32_t count = 0;
    };

    // Compact model vertex, 16 bytes in slot 0: POSITION and NORMAL, four signed 16-bit
    // integers each.
    static const eElementList s_compactModelElements;
    // As the compact model vertex, then COLOR, four unsigned normalised bytes in slot 1.
    static const eElementList s_compactModelColorElements;
    // POSITION, four signed 16-bit integers in slot 0; COLOR, four unsigned normalised
    // bytes in slot 1.
    static const eElementList s_compactPositionColorElements;
    // The 32-byte immediate vertex in slot 0: POSITION four floats at 0, COLOR four
    // unsigned normalised bytes at 16, TEXCOORD two floats at 20.
    static const eElementList s_immediateElements;

    // Every vertex program object; the order has no meaning.
    static eVertexShader* s_pVertexShaders;
    // The program set on the device; null after a flip.
    static const eVertexShader* s_pCurrentVertexShader;

    // source: outlives the object. constantSize: bytes of constants (80 to 1024).
    eVertexShader(const osGpuShaderSource& source, uint32_t constantSize, const eElementList& elements);
    ~eVertexShader();
    eVertexShader(const eVertexShader&) = delete;
    eVertexShader& operator=(const eVertexShader&) = delete;

    // Every object's device program (with vertex programs in use), input layout and
    // constant buffer. False (reported) at the first program or layout the device
    // rejects; a constant buffer that cannot be made is logged and its program goes on
    // without.
    static bool Initialize();
    static void Uninitialize();
    static void Flip() { s_pCurrentVertexShader = nullptr; }

    // Sets this program and its input layout on the device unless it is current already.
    void Apply() const;
    // Uploads block into this program's constant buffer and binds the buffer to vertex
    // constant slot 0.
    void SetConstants(const eShaderConstantBlock& block) const;

    const osGpuShader* GetProgram() const { return m_pProgram.get(); }
    const osGpuInputLayout* GetInputLayout() const { return m_pInputLayout.get(); }
    osGpuBuffer* GetConstantBuffer() const { return m_constants.GetBuffer(); }
    uint32_t GetConstantSize() const { return m_constants.GetConstantSize(); }
    const osGpuShaderSource& GetSource() const { return m_source; }
    const eElementList& GetElements() const { return m_elements; }
    // The next object of the list; null after the last.
    const eVertexShader* GetNext() const { return m_pNext; }

private:
    bool Create();
    void Release();

    std::unique_ptr<osGpuShader> m_pProgram;
    eShaderConstantBuffer m_constants;
    std::unique_ptr<osGpuInputLayout> m_pInputLayout;
    const eElementList m_elements;
    const osGpuShaderSource& m_source;
    eVertexShader* m_pNext = nullptr;
};
