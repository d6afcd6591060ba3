/*
 * Turns shader source into a compiled GL shader and, for a vertex stage, lists the inputs it
 * really reads. The constructor checks the source and its units, assembles the full text, compiles
 * it and then reads the inputs; the first step that fails leaves the shader invalid. The preludes
 * supply main, which calls the source's vsMain or psMain and carries values between the stages.
 */
#include "osGpu/osGpuShader.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInfoLog.h"

#include "cFoundation/system/cLog.h"

#include <epoxy/gl.h>

#include <string_view>

namespace {

// Direct3D's clip space has y up and depth from 0 to w; GL's depth runs from -w to w, and
// we draw into framebuffers whose first row is the top, so y is mirrored.
constexpr const char* kVertexPrelude = R"(#define POSITION 0
#define NORMAL 1
#define COLOR 2
#define TEXCOORD0 3
#define TEXCOORD1 4
out vec4 vColor;
out vec4 vTexCoord0;
out vec4 vTexCoord1;
out vec4 vTexCoord2;
out vec4 vTexCoord3;
out float vFog;
vec4 vsMain();
void main()
{
    vColor = vec4(0.0);
    vTexCoord0 = vec4(0.0);
    vTexCoord1 = vec4(0.0);
    vTexCoord2 = vec4(0.0);
    vTexCoord3 = vec4(0.0);
    vFog = 1.0;
    vec4 c = vsMain();
    gl_Position = vec4(c.x, -c.y, 2.0 * c.z - c.w, c.w);
}
)";

// The in variables must match the vertex prelude's out variables in name and type, or a pair does
// not link. Declaring psMain ahead lets main call it although its body follows later in the text.
constexpr const char* kPixelPrelude = R"(in vec4 vColor;
in vec4 vTexCoord0;
in vec4 vTexCoord1;
in vec4 vTexCoord2;
in vec4 vTexCoord3;
in float vFog;
layout(location = 0) out vec4 outColor;
vec4 psMain();
void main()
{
    outColor = psMain();
}
)";

// Tells integer inputs from float ones, because a vertex buffer must feed them through different
// GL calls.
bool IsIntegerType(GLenum type)
{
    switch (type) {
    case GL_INT:
    case GL_INT_VEC2:
    case GL_INT_VEC3:
    case GL_INT_VEC4:
    case GL_UNSIGNED_INT:
    case GL_UNSIGNED_INT_VEC2:
    case GL_UNSIGNED_INT_VEC3:
    case GL_UNSIGNED_INT_VEC4:
        return true;
    default:
        return false;
    }
}

} // namespace

// The order matters: GLSL wants #version first, and the defines must precede the source that uses
// them. source.source must not be null, which the constructor checks before calling. In the vertex
// prelude a clip position of (0.5, 0.25, 0, 1) becomes (0.5, -0.25, -1, 1), so Direct3D's nearest
// depth lands on GL's.
std::string osGpuShader::Assemble(const osGpuShaderSource& source)
{
    std::string text = "#version 330 core\n";
    text += source.stage == osGpuStage::Vertex ? kVertexPrelude : kPixelPrelude;
    text += source.defines != nullptr ? source.defines : "";
    // The leading newline ends a last define that has none, and #line makes the compiler's
    // messages count lines from the source's own first line.
    text += "\n#line 1\n";
    text += source.source;
    return text;
}

osGpuShader::osGpuShader(osGpuDevice& device, const osGpuShaderSource& source)
    : osGpuResource(device)
    , m_name(source.name != nullptr ? source.name : "")
    , m_stage(source.stage)
    , m_units(source.units)
{
    // Both checks come before the GL test, so a device without GL rejects the same descriptions as
    // one with it.
    if (source.source == nullptr) {
        cLogError_("osGpuShader: [%s] has no source.", m_name.c_str());
        return;
    }
    if (!HasValidUnits()) {
        cLogError_("osGpuShader: [%s] names a texture or sampler slot past %u, or more than %u units.", m_name.c_str(),
            osGpuTextureSlots - 1, kMaxUnits);
        return;
    }
    // Without GL nothing is compiled: the shader counts as valid, its name stays 0 and its input
    // list stays empty.
    if (!device.HasGl()) {
        m_valid = true;
        return;
    }
    // The short circuit keeps ReadInputs from linking a shader that failed to compile, and a pixel
    // shader skips it.
    m_valid = Compile(Assemble(source)) && (m_stage != osGpuStage::Vertex || ReadInputs());
}

osGpuShader::~osGpuShader()
{
    GetDevice().GetImmediateContext().Forget(this);
    if (m_shader != 0) {
        GetDevice().AssertHeld();
        glDeleteShader(m_shader);
    }
}

bool osGpuShader::HasValidUnits() const
{
    for (const osGpuTextureUnit& unit : m_units) {
        if (unit.sampler == nullptr || unit.textureSlot >= osGpuTextureSlots || unit.samplerSlot >= osGpuTextureSlots) {
            return false;
        }
    }
    // Eight units pass and nine fail; an empty list is valid, as for a vertex program.
    return m_units.size() <= kMaxUnits;
}

bool osGpuShader::Compile(const std::string& text)
{
    // The name is stored before compiling, so the destructor also deletes a shader that failed.
    m_shader = glCreateShader(m_stage == osGpuStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* const texts[] = {text.c_str()};
    glShaderSource(m_shader, 1, texts, nullptr);
    glCompileShader(m_shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(m_shader, GL_COMPILE_STATUS, &compiled);
    // The log is read on success too, since drivers may put warnings there.
    const std::string log = osGpuInfoLog(m_shader, glGetShaderiv, glGetShaderInfoLog);
    if (compiled != GL_TRUE) {
        cLogError_("osGpuShader: [%s] does not compile: %s", m_name.c_str(), log.c_str());
        return false;
    }
    if (!log.empty()) {
        cLogWarn_("osGpuShader: [%s] compiles with warnings: %s", m_name.c_str(), log.c_str());
    }
    return true;
}

// GL reports a program's inputs only once linked; a vertex stage links on its own.
bool osGpuShader::ReadInputs()
{
    // This program exists only to be queried; osGpuProgram links the shader again for drawing.
    const GLuint program = glCreateProgram();
    glAttachShader(program, m_shader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
        for (GLint index = 0; index < count; ++index) {
            char name[64] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveAttrib(program, static_cast<GLuint>(index), sizeof(name), nullptr, &size, &type, name);
            // Built-in inputs such as gl_VertexID come from no vertex buffer.
            if (std::string_view(name).substr(0, 3) != "gl_") {
                // The loop index only enumerates active inputs and is not a location, so the
                // location is asked for by name. Inputs that the compiler found unused do not
                // appear.
                m_inputs.push_back({name, glGetAttribLocation(program, name), IsIntegerType(type)});
            }
        }
    } else {
        cLogError_("osGpuShader: [%s] does not link on its own.", m_name.c_str());
    }
    // Only the trial program goes; m_shader stays alive for the real links.
    glDetachShader(program, m_shader);
    glDeleteProgram(program);
    return linked == GL_TRUE;
}
