/*
 * Keeps all pixel shader objects in a linked list so that their device programs can be created and
 * released together. Constructing one only links it and stores its source; Initialize then walks
 * the list and creates each program and constant buffer, and Uninitialize releases them but leaves
 * the list intact for another Initialize. Apply binds a program, skipping the call if it is
 * already current, and SetConstants uploads a block and binds its buffer.
 */
#include "eRuntime/render/device/ePixelShader.h"

#include "eRuntime/render/device/eStaticVideoRegisterInit.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/container/cSList.h"
#include "cFoundation/system/cAssert.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuShader.h"

ePixelShader* ePixelShader::s_pPixelShaders = nullptr;
const ePixelShader* ePixelShader::s_pCurrentPixelShader = nullptr;
const ePixelShader* ePixelShader::s_pOverridePixelShader = nullptr;

namespace {

eStaticVideoRegisterInit<&ePixelShader::Initialize, &ePixelShader::Uninitialize, &ePixelShader::Flip> s_pixelShaderInit("ePixelShaderInit");

} // namespace

ePixelShader::ePixelShader(const osGpuShaderSource& source, uint32_t constantSize)
    : m_constants(constantSize), m_source(source)
{
    // No device is touched here, so shaders can be constructed as statics before one exists.
    cSList<ePixelShader, &ePixelShader::m_pNext>::PushFront(s_pPixelShaders, this);
}

ePixelShader::~ePixelShader()
{
    cSList<ePixelShader, &ePixelShader::m_pNext>::Remove(s_pPixelShaders, this);
    // At exit the device may have gone before this static, and its objects with it.
    static_cast<void>(m_pProgram.release());
}

bool ePixelShader::Initialize()
{
    if (!eVideoPlatform::HasPixelShaders()) {
        // Having no pixel shader support counts as success, and the other methods that reach the
        // device program test the same condition.
        return true;
    }
    for (ePixelShader* shader = s_pPixelShaders; shader != nullptr; shader = shader->m_pNext) {
        if (!shader->Create()) {
            return false;
        }
    }
    return true;
}

bool ePixelShader::Create()
{
    m_pProgram = eVideoPlatform::GetDevice()->CreateShader(m_source);
    if (m_pProgram == nullptr) {
        cAssertDisplayFatal("Failed to create pixel shader!");
        return false;
    }
    // A failed constant buffer is logged but does not fail the shader: Upload then returns false
    // and SetConstants binds nothing.
    m_constants.Create("Failed to create constant buffer for pixel shader. %d");
    return true;
}

void ePixelShader::Uninitialize()
{
    if (!eVideoPlatform::HasPixelShaders()) {
        return;
    }
    for (ePixelShader* shader = s_pPixelShaders; shader != nullptr; shader = shader->m_pNext) {
        shader->Release();
    }
    // The device program it stood for is gone; the next Apply sets its successor.
    s_pCurrentPixelShader = nullptr;
}

void ePixelShader::Release()
{
    m_pProgram.reset();
    m_constants.Release();
}

void ePixelShader::Apply() const
{
    if (!eVideoPlatform::HasPixelShaders() || this == s_pCurrentPixelShader) {
        return;
    }
    const ePixelShader* const shader = s_pOverridePixelShader != nullptr ? s_pOverridePixelShader : this;
    // Records what is really bound, not what was asked for. If A is applied under override B, B is
    // stored, so once the override is lifted the next Apply of A differs from it and binds A.
    s_pCurrentPixelShader = shader;
    eVideoPlatform::GetDeviceContext()->PSSetShader(shader->GetProgram());
}

void ePixelShader::SetConstants(const eShaderConstantBlock& block) const
{
    // False also covers a shader with a constant size of 0, which has no buffer; slot 0 then keeps
    // what it had.
    if (!m_constants.Upload(block)) {
        return;
    }
    osGpuBuffer* const buffers[] = {m_constants.GetBuffer()};
    eVideoPlatform::GetDeviceContext()->PSSetConstantBuffers(0, 1, buffers);
}
