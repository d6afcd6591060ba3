#pragma once

// osGpuInfoLog: the compile or link log GL keeps for a shader or program object, shared
// by osGpuShader and osGpuProgram. Needs the context.

#include <epoxy/gl.h>

#include <string>

// getParameter and getLog: glGetShaderiv and glGetShaderInfoLog, or the program pair.
template <class GetParameter, class GetLog>
std::string osGpuInfoLog(GLuint object, GetParameter getParameter, GetLog getLog)
{
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length), '\0');
    getLog(object, length, nullptr, log.data());
    return log.c_str(); // without the terminator GL counts
}
