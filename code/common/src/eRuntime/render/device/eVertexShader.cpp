/*
 * Keeps the vertex shaders of the program in one intrusive list and makes, frees and binds their
 * device objects. A shader links itself in when constructed, which needs no device; the registrar
 * below lets eVideo create the device side of the whole list at start and after a rebuild, and
 * release it before one. Drawing code then binds a shader with Apply and feeds it with
 * SetConstants. The pointer to the shader bound last is shared by all of them and spares repeated
 * binds, so it must be dropped whenever the device objects go.
 */
#include "eRuntime/render/device/eVertexShader.h"

#include "eRuntime/render/device/eStaticVideoRegisterInit.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/container/cSList.h"
#include "cFoundation/system/cAssert.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"

#include <iterator>

namespace {

// Offsets follow from the formats: four 16-bit components fill bytes 0 to 7, so the normal starts
// at byte 8.
constexpr osGpuInputElementDesc kCompactModel[] = {
    {"POSITION", 0, osGpuFormat::R16G16B16A16_SINT, 0, 0},
    {"NORMAL", 0, osGpuFormat::R16G16B16A16_SINT, 0, 8},
};
// The colour comes from a second vertex stream, slot 1, so its offset starts again at 0.
constexpr osGpuInputElementDesc kCompactModelColor[] = {
    {"POSITION", 0, osGpuFormat::R16G16B16A16_SINT, 0, 0},
    {"NORMAL", 0, osGpuFormat::R16G16B16A16_SINT, 0, 8},
    {"COLOR", 0, osGpuFormat::R8G8B8A8_UNORM, 1, 0},
};
constexpr osGpuInputElementDesc kCompactPositionColor[] = {
    {"POSITION", 0, osGpuFormat::R16G16B16A16_SINT, 0, 0},
    {"COLOR", 0, osGpuFormat::R8G8B8A8_UNORM, 1, 0},
};
// One interleaved stream of 28 bytes a vertex: 16 for the position, 4 for the colour at 16, 8 for
// the texture coordinates at 20.
constexpr osGpuInputElementDesc kImmediate[] = {
    {"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0},
    {"COLOR", 0, osGpuFormat::R8G8B8A8_UNORM, 0, 16},
    {"TEXCOORD", 0, osGpuFormat::R32G32_FLOAT, 0, 20},
};

// eVideo.cpp ranks registrars by name and lists this string, so the two must be changed together.
eStaticVideoRegisterInit<&eVertexShader::Initialize, &eVertexShader::Uninitialize, &eVertexShader::Flip> s_vertexShaderInit("eVertexShaderInit");

} // namespace

const eVertexShader::eElementList eVertexShader::s_compactModelElements {kCompactModel, std::size(kCompactModel)};
const eVertexShader::eElementList eVertexShader::s_compactModelColorElements {
    kCompactModelColor, std::size(kCompactModelColor)};
const eVertexShader::eElementList eVertexShader::s_compactPositionColorElements {
    kCompactPositionColor, std::size(kCompactPositionColor)};
const eVertexShader::eElementList eVertexShader::s_immediateElements {kImmediate, std::size(kImmediate)};
eVertexShader* eVertexShader::s_pVertexShaders = nullptr;
const eVertexShader* eVertexShader::s_pCurrentVertexShader = nullptr;

eVertexShader::eVertexShader(const osGpuShaderSource& source, uint32_t constantSize, const eElementList& elements)
    : m_constants(constantSize), m_elements(elements), m_source(source)
{
    // The list head is initialised at compile time, so shaders that are statics of other files can
    // link themselves in whatever the order of construction.
    cSList<eVertexShader, &eVertexShader::m_pNext>::PushFront(s_pVertexShaders, this);
}

eVertexShader::~eVertexShader()
{
    cSList<eVertexShader, &eVertexShader::m_pNext>::Remove(s_pVertexShaders, this);
    // At exit the device may have gone before this static, and its objects with it.
    static_cast<void>(m_pInputLayout.release());
    static_cast<void>(m_pProgram.release());
}

// Stops at the first shader that fails; those before it in the list keep what they created.
bool eVertexShader::Initialize()
{
    for (eVertexShader* shader = s_pVertexShaders; shader != nullptr; shader = shader->m_pNext) {
        if (!shader->Create()) {
            return false;
        }
    }
    return true;
}

bool eVertexShader::Create()
{
    osGpuDevice& device = *eVideoPlatform::GetDevice();
    // A shader without source gets no program and, because of that, no input layout either; its
    // constant buffer is still asked for below.
    if (m_source.source != nullptr && eVideoPlatform::HasVertexShaders()) {
        m_pProgram = device.CreateShader(m_source);
        if (m_pProgram == nullptr) {
            cAssertDisplayFatal("Failed to create vertex shader!");
            return false;
        }
    }
    // The layer matches a layout against the compiled program's inputs, where Direct3D
    // matched it against the bytecode.
    if (m_elements.elements != nullptr && m_pProgram != nullptr) {
        m_pInputLayout = device.CreateInputLayout(m_elements.elements, m_elements.count, *m_pProgram);
        if (m_pInputLayout == nullptr) {
            cAssertDisplayFatal("Failed to create vertex declaration!");
            return false;
        }
    }
    m_constants.Create("Failed to create constant buffer for vertex shader. %d");
    return true;
}

// The shaders stay in the list, so a later Initialize creates their objects again.
void eVertexShader::Uninitialize()
{
    for (eVertexShader* shader = s_pVertexShaders; shader != nullptr; shader = shader->m_pNext) {
        shader->Release();
    }
    // The device program it stood for is gone; the next Apply sets its successor.
    s_pCurrentVertexShader = nullptr;
}

void eVertexShader::Release()
{
    if (eVideoPlatform::HasVertexShaders()) {
        m_pProgram.reset();
    }
    m_pInputLayout.reset();
    m_constants.Release();
}

void eVertexShader::Apply() const
{
    // Relies on the record matching the context. A rebuild runs Uninitialize before it clears the
    // context's state, so the record is null by then and the next Apply binds in full.
    if (this == s_pCurrentVertexShader) {
        return;
    }
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    context.IASetInputLayout(m_pInputLayout.get());
    context.VSSetShader(m_pProgram.get());
    s_pCurrentVertexShader = this;
}

void eVertexShader::SetConstants(const eShaderConstantBlock& block) const
{
    // When the upload reports false, slot 0 keeps the buffer it had.
    if (!m_constants.Upload(block)) {
        return;
    }
    osGpuBuffer* const buffers[] = {m_constants.GetBuffer()};
    eVideoPlatform::GetDeviceContext()->VSSetConstantBuffers(0, 1, buffers);
}
