/*
 * Links a vertex and a pixel shader and fixes, once, which uniform binding or texture unit each
 * named input reads from. The constructor does all of this, so a draw only has to use the program
 * and fill those bindings and units. Both shaders must have compiled, and the context must be
 * current throughout the object's life.
 */
#include "osGpu/osGpuProgram.h"

#include "osGpu/osGpuInfoLog.h"
#include "osGpu/osGpuShader.h"

#include "cFoundation/system/cLog.h"

#include <epoxy/gl.h>

// The pixel shader is kept by reference and must outlive any use of GetPixelShader.
osGpuProgram::osGpuProgram(const osGpuShader& vertexShader, const osGpuShader& pixelShader)
    : m_pixelShader(pixelShader)
{
    m_program = glCreateProgram();
    glAttachShader(m_program, vertexShader.GetGlName());
    glAttachShader(m_program, pixelShader.GetGlName());
    glLinkProgram(m_program);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    const std::string log = osGpuInfoLog(m_program, glGetProgramiv, glGetProgramInfoLog);
    if (linked != GL_TRUE) {
        cLogError_("osGpuProgram: [%s] and [%s] do not link: %s", vertexShader.GetName().c_str(),
            pixelShader.GetName().c_str(), log.c_str());
        // m_linked stays false here, but the program object still exists and the destructor
        // deletes it.
        return;
    }
    if (!log.empty()) {
        cLogWarn_("osGpuProgram: [%s] and [%s] link with warnings: %s", vertexShader.GetName().c_str(),
            pixelShader.GetName().c_str(), log.c_str());
    }
    m_linked = true;
    BindBlock("VSConstants", kVertexConstantsBinding);
    BindBlock("PSConstants", kPixelConstantsBinding);
    // glUniform1i writes to the program in use, so this one is made current, and it stays so after
    // the constructor.
    glUseProgram(m_program);
    const auto& units = pixelShader.GetUnits();
    for (size_t unit = 0; unit < units.size(); ++unit) {
        // The value is the unit's index, not its texture slot: units[2] with textureSlot 5 gets 2.
        // A sampler the linker dropped has location -1, which GL ignores.
        glUniform1i(glGetUniformLocation(m_program, units[unit].sampler), static_cast<GLint>(unit));
    }
}

osGpuProgram::~osGpuProgram()
{
    glDeleteProgram(m_program);
}

uint32_t osGpuProgram::GetBlockSize(const char* block) const
{
    const GLuint index = glGetUniformBlockIndex(m_program, block);
    // A block the shaders never use may be dropped by the linker and then counts as absent.
    if (index == GL_INVALID_INDEX) {
        return 0;
    }
    GLint size = 0;
    glGetActiveUniformBlockiv(m_program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    return static_cast<uint32_t>(size);
}

void osGpuProgram::BindBlock(const char* block, unsigned binding) const
{
    const GLuint index = glGetUniformBlockIndex(m_program, block);
    if (index != GL_INVALID_INDEX) {
        glUniformBlockBinding(m_program, index, binding);
    }
}
