/*
 * Keeps framebuffer objects in one map keyed by the GL names of their colour and depth textures,
 * building each on a miss. The map owns the objects: Drop deletes the pairs that hold a given
 * texture, and the destructor deletes what is left. Drop belongs with a texture's deletion, since
 * GL may give a freed name to a new texture, which would then match a stale entry.
 */
#include "osGpu/osGpuFramebufferCache.h"

#include "cFoundation/system/cLog.h"

#include <epoxy/gl.h>

osGpuFramebufferCache::~osGpuFramebufferCache()
{
    for (const auto& [textures, framebuffer] : m_framebuffers) {
        glDeleteFramebuffers(1, &framebuffer);
    }
}

unsigned osGpuFramebufferCache::Get(unsigned colour, unsigned depth)
{
    // A hit leaves GL's bindings untouched, so a caller that needs the framebuffer bound must bind
    // it.
    const auto found = m_framebuffers.find({colour, depth});
    if (found != m_framebuffers.end()) {
        return found->second;
    }
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // A depth-only pair needs GL_NONE: a draw or read buffer that names an empty attachment makes
    // the framebuffer incomplete.
    const GLenum drawBuffer = colour != 0 ? GL_COLOR_ATTACHMENT0 : GL_NONE;
    glDrawBuffers(1, &drawBuffer);
    glReadBuffer(drawBuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        cLogError_("osGpuFramebufferCache: textures %u and %u give no complete framebuffer (0x%x).", colour, depth, status);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    // Only complete framebuffers are stored, so a failing pair is tried and logged again at its
    // next Get.
    m_framebuffers.emplace(std::make_pair(colour, depth), framebuffer);
    return framebuffer;
}

void osGpuFramebufferCache::Drop(unsigned texture)
{
    for (auto entry = m_framebuffers.begin(); entry != m_framebuffers.end();) {
        if (entry->first.first == texture || entry->first.second == texture) {
            glDeleteFramebuffers(1, &entry->second);
            entry = m_framebuffers.erase(entry);
        } else {
            ++entry;
        }
    }
}
