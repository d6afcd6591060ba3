/*
 * Translates a sampler description into a GL sampler object, set up once in the constructor and
 * unchanged afterwards. Three small helpers map the filter and address values to GL's. The other
 * state kinds need no code here, as they hold only their description.
 */
#include "osGpu/osGpuState.h"

#include "osGpu/osGpuDevice.h"

#include <epoxy/gl.h>

namespace {

// In GL's names the first word is the filter within a mip level and the last the filter between
// levels.
GLint MinFilter(osGpuFilter filter)
{
    switch (filter) {
    case osGpuFilter::MinMagMipPoint: return GL_NEAREST_MIPMAP_NEAREST;
    case osGpuFilter::MinMagPointMipLinear: return GL_NEAREST_MIPMAP_LINEAR;
    case osGpuFilter::MinMagLinearMipPoint: return GL_LINEAR_MIPMAP_NEAREST;
    case osGpuFilter::MinMagMipLinear: return GL_LINEAR_MIPMAP_LINEAR;
    }
    // Reached only by a value outside the enumeration, which then filters linearly.
    return GL_LINEAR_MIPMAP_LINEAR;
}

// Magnification never uses mip levels, so the mip part is dropped: MinMagPointMipLinear gives
// GL_NEAREST.
GLint MagFilter(osGpuFilter filter)
{
    const bool point = filter == osGpuFilter::MinMagMipPoint || filter == osGpuFilter::MinMagPointMipLinear;
    return point ? GL_NEAREST : GL_LINEAR;
}

// Every mode other than Wrap clamps to the edge.
GLint Wrap(osGpuAddress address)
{
    return address == osGpuAddress::Wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

} // namespace

osGpuSamplerState::osGpuSamplerState(osGpuDevice& device, const osGpuSamplerDesc& desc)
    : osGpuState(device, desc)
{
    // m_sampler stays 0 without GL, and the destructor then neither needs the context nor deletes
    // anything.
    if (!device.HasGl()) {
        return;
    }
    glGenSamplers(1, &m_sampler);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, MinFilter(desc.filter));
    glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, MagFilter(desc.filter));
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, Wrap(desc.addressU));
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, Wrap(desc.addressV));
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_R, Wrap(desc.addressW));
    glSamplerParameterf(m_sampler, GL_TEXTURE_LOD_BIAS, desc.mipLODBias);
    glSamplerParameterf(m_sampler, GL_TEXTURE_MIN_LOD, desc.minLOD);
    glSamplerParameterf(m_sampler, GL_TEXTURE_MAX_LOD, desc.maxLOD);
}

osGpuSamplerState::~osGpuSamplerState()
{
    if (m_sampler != 0) {
        GetDevice().AssertHeld();
        glDeleteSamplers(1, &m_sampler);
    }
}
