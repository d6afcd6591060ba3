/*
 * Makes the GL texture behind a description and undoes the ties to it when it goes. Views enter
 * themselves in m_targets and leave through RemoveTarget; those still there at destruction are cut
 * loose, so that their own destructors do not reach back into a dead texture. Without GL the
 * object carries only its description and m_texture stays 0.
 */
#include "osGpu/osGpuTexture.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuFramebufferCache.h"
#include "osGpu/osGpuTarget.h"

#include "cFoundation/system/cLog.h"

#include <epoxy/gl.h>

#include <algorithm>

osGpuTexture::osGpuTexture(osGpuDevice& device, const osGpuTextureDesc& desc, const osGpuSubresourceData* initialData)
    : osGpuResource(device)
    , m_desc(desc)
{
    if (!device.HasGl()) {
        return;
    }
    glGenTextures(1, &m_texture);
    // Made on the scratch unit, so no unit a draw reads changes.
    glActiveTexture(GL_TEXTURE0 + osGpuDevice::kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const GLsizei width = static_cast<GLsizei>(desc.width);
    const GLsizei height = static_cast<GLsizei>(desc.height);
    if (IsDepth()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    } else {
        const void* pixels = initialData != nullptr ? initialData->data : nullptr;
        // GL counts the row length in pixels, here of 4 bytes: a pitch of 1024 gives 256. A length
        // of 0 means the rows are as long as the texture is wide.
        const GLint rowLength = initialData != nullptr ? static_cast<GLint>(initialData->rowPitch / 4) : 0;
        const GLenum order = desc.format == osGpuFormat::B8G8R8A8_UNORM ? GL_BGRA : GL_RGBA;
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, order, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

osGpuTexture::~osGpuTexture()
{
    osGpuDevice& device = GetDevice();
    device.GetImmediateContext().Forget(this);
    if (!m_targets.empty()) {
        cLogError_("osGpuTexture: texture %u is destroyed while %zu views of it remain.", GetId(), m_targets.size());
        device.CountTextureDestroyedWithTargets();
        for (osGpuTarget* target : m_targets) {
            target->CutLoose();
        }
    }
    if (m_texture != 0) {
        device.AssertHeld();
        // Comes before the delete: GL may hand the same name out again, and a framebuffer cached
        // for the old texture could then be found for the new one.
        device.GetFramebuffers().Drop(m_texture);
        glDeleteTextures(1, &m_texture);
    }
}

bool osGpuTexture::IsDepth() const
{
    return m_desc.format == osGpuFormat::R24G8_TYPELESS || m_desc.format == osGpuFormat::D24_UNORM_S8_UINT;
}

void osGpuTexture::RemoveTarget(const osGpuTarget* target)
{
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), target), m_targets.end());
}
