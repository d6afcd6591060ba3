#pragma once

// ePixelShader: one pixel program of the renderer, a static object for the whole run. It
// names its GLSL source and the bytes of constants the program reads; with the device it
// makes the device program and its constant buffer (registered as "ePixelShaderInit"),
// released and made again around every reinitialisation. Each object joins
// s_pPixelShaders when constructed and leaves it when destroyed. Main thread only;
// creation and release run under the device lock, binding inside a frame.

#include "eRuntime/render/device/eShaderConstantBuffer.h"

#include <cstdint>
#include <memory>

class eShaderConstantBlock;
class osGpuBuffer;
class osGpuShader;
struct osGpuShaderSource;

class ePixelShader {
public:
    // Every pixel program object; the order has no meaning.
    static ePixelShader* s_pPixelShaders;
    // The program set on the device; null after a flip.
    static const ePixelShader* s_pCurrentPixelShader;
    // Replaces every requested program while set; nothing sets it on this platform.
    static const ePixelShader* s_pOverridePixelShader;

    // source: outlives the object. constantSize: bytes of constants (0, 16, 32 or 48).
    ePixelShader(const osGpuShaderSource& source, uint32_t constantSize);
    ~ePixelShader();
    ePixelShader(const ePixelShader&) = delete;
    ePixelShader& operator=(const ePixelShader&) = delete;

    // With pixel programs in use: every object's device program and constant buffer. False
    // (reported) at the first program the device rejects; a constant buffer that cannot
    // be made is logged and its program goes on without.
    static bool Initialize();
    // With pixel programs in use, releases every object's device objects.
    static void Uninitialize();
    static void Flip() { s_pCurrentPixelShader = nullptr; }
    static void SetOverrideShader(const ePixelShader* /*shader*/) {}

    // Sets this program on the device unless it is current already.
    void Apply() const;
    // Uploads block into this program's constant buffer and binds the buffer to pixel
    // constant slot 0.
    void SetConstants(const eShaderConstantBlock& block) const;

    const osGpuShader* GetProgram() const { return m_pProgram.get(); }
    osGpuBuffer* GetConstantBuffer() const { return m_constants.GetBuffer(); }
    uint32_t GetConstantSize() const { return m_constants.GetConstantSize(); }
    const osGpuShaderSource& GetSource() const { return m_source; }
    // The next object of the list; null after the last.
    const ePixelShader* GetNext() const { return m_pNext; }

private:
    bool Create();
    void Release();

    std::unique_ptr<osGpuShader> m_pProgram;
    eShaderConstantBuffer m_constants;
    const osGpuShaderSource& m_source;
    ePixelShader* m_pNext = nullptr;
};
