/*
 * Holds the texture the renderer draws a frame into and puts it on the window at each present.
 * Present first answers injected results, a lost device, test presents and a vanished window. Any
 * other frame is shown by a plain blit while the gamma ramp changes no 8-bit level, else by a
 * shader pass that looks each channel up in a ramp texture; SetGammaRamp makes that choice through
 * m_rampDrawn. Both ways set GL state directly, so Present ends by invalidating what the immediate
 * context knows of it.
 */
#include "osGpu/osGpuSwapChain.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuFramebufferCache.h"
#include "osGpu/osGpuRecorder.h"
#include "osGpu/osGpuTexture.h"
#include "osGpu/osGpuWindowWatch.h"

#include "cFoundation/system/cLog.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace {

constexpr GLint kImageUnit = 0;
constexpr GLint kGammaUnit = 1;

// One triangle over the whole window; the image's first row is its top, the window's
// first row its bottom.
constexpr const char* kPresentVertex = R"(#version 330 core
out vec2 uv;
void main()
{
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
    uv = vec2(0.5 + 0.5 * p.x, 0.5 - 0.5 * p.y);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// texelFetch picks one ramp entry without filtering: a value of 0.5 gives int(127.5 + 0.5) = 128,
// so column 128 in the row of its channel. The window's alpha is written as 1 whatever the image
// holds.
constexpr const char* kPresentPixel = R"(#version 330 core
uniform sampler2D image;
uniform sampler2D gamma;
in vec2 uv;
out vec4 colour;
float Ramp(float value, int channel)
{
    return texelFetch(gamma, ivec2(int(clamp(value, 0.0, 1.0) * 255.0 + 0.5), channel), 0).r;
}
void main()
{
    vec4 c = texture(image, uv);
    colour = vec4(Ramp(c.r, 0), Ramp(c.g, 1), Ramp(c.b, 2), 1.0);
}
)";

// True when the ramp turns some 8-bit level into another: a 16-bit entry is shown as the
// nearest 8-bit level, as the present pass writes it to the window.
bool ChangesALevel(const uint16_t (&ramp)[3][osGpuSwapChain::kRampSize])
{
    for (const auto& channel : ramp) {
        for (uint32_t level = 0; level < osGpuSwapChain::kRampSize; ++level) {
            // Adding 32767 rounds to nearest. Level 128 survives for entries 32768 to 33024; 33025
            // gives (8421375 + 32767) / 65535 = 129 and counts as a change.
            if ((channel[level] * 255u + 32767u) / 65535u != level) {
                return true;
            }
        }
    }
    return false;
}

// The compile status is not read here: a stage that fails to compile makes the link fail, and
// CreatePresentPass returns that.
GLuint CompileStage(GLenum stage, const char* text)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

} // namespace

osGpuSwapChain::osGpuSwapChain(osGpuDevice& device, SDL_Window* window, uint32_t width, uint32_t height,
    bool poisonPresentedBuffers)
    : m_device(device)
    , m_window(window)
    , m_poison(poisonPresentedBuffers)
{
    if (!CreateBackBuffer(width, height)) {
        return;
    }
    if (device.HasGl() && !CreatePresentPass()) {
        cLogError_("osGpuSwapChain: the present pass does not link; nothing will be shown.");
    }
}

osGpuSwapChain::~osGpuSwapChain()
{
    m_capture.OnEnd();
    m_backBuffer.reset();
    if (m_device.HasGl()) {
        // GL ignores the name 0, so this also holds for a chain whose constructor stopped at the
        // back buffer.
        glDeleteProgram(m_program);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteSamplers(1, &m_sampler);
        glDeleteTextures(1, &m_gammaTexture);
    }
}

osGpuTexture* osGpuSwapChain::GetBuffer(uint32_t index) const
{
    m_device.AssertHeld();
    return index == 0 ? m_backBuffer.get() : nullptr;
}

osGpuResult osGpuSwapChain::ResizeBuffers(uint32_t, uint32_t width, uint32_t height, osGpuFormat, uint32_t)
{
    m_device.AssertHeld();
    const osGpuTextureDesc& current = m_backBuffer->GetDesc();
    // A side given as 0 is taken from the present buffer: (0, 720) on a 1280 by 1024 one makes
    // 1280 by 720. The buffer must exist, as its description is read first.
    return CreateBackBuffer(width != 0 ? width : current.width, height != 0 ? height : current.height)
        ? osGpuResult_Ok
        : osGpuResult_InvalidCall;
}

osGpuResult osGpuSwapChain::Present(uint32_t syncInterval, uint32_t flags)
{
    m_device.AssertHeld();
    if (osGpuRecorder* recorder = m_device.GetRecorder()) {
        recorder->Append("Present", {syncInterval, flags});
    }
    // Cleared before it is acted on, so one injected result answers one Present.
    const osGpuResult injected = m_injectedResult;
    m_injectedResult = osGpuResult_Ok;
    if (injected == osGpuResult_DeviceRemoved || injected == osGpuResult_DeviceReset) {
        m_device.SimulateLoss();
    }
    if (injected != osGpuResult_Ok) {
        return injected;
    }
    // A back buffer of a lost device stays lost until the buffers are made again.
    if (!m_device.AreUsable({m_backBuffer.get()})) {
        return osGpuResult_DeviceRemoved;
    }
    if ((flags & osGpuPresent_Test) != 0 || !m_device.HasGl()) {
        return osGpuResult_Ok;
    }
    // Checked before drawing, as the size query and the swap below would use the destroyed window.
    // The caller still gets Ok.
    if (osGpuWindowWatch::IsGone()) {
        QuitForLostWindow();
        return osGpuResult_Ok;
    }
    // Any interval but 0 counts as 1. m_swapInterval starts at -1, which matches neither, so the
    // first present to get here sets it.
    const int interval = syncInterval != 0 ? 1 : 0;
    if (interval != m_swapInterval) {
        SDL_GL_SetSwapInterval(interval); // a driver without vertical sync keeps presenting
        m_swapInterval = interval;
    }
    // The capture gets the back buffer before Poison can overwrite it.
    m_capture.OnPresent(m_device.GetImmediateContext(), *m_backBuffer);
    DrawPresentPass();
    SDL_GL_SwapWindow(m_window);
    if (m_poison) {
        Poison();
    }
    m_device.GetImmediateContext().InvalidateGlState();
    return osGpuResult_Ok;
}

void osGpuSwapChain::SetGammaRamp(const uint16_t (&ramp)[3][kRampSize])
{
    m_device.AssertHeld();
    if (!m_device.HasGl()) {
        return;
    }
    glActiveTexture(GL_TEXTURE0 + osGpuDevice::kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, m_gammaTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // Each channel is one row: ramp[1][200] lands in texel (200, 1), where the shader's Ramp(c.g,
    // 1) finds it.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kRampSize, 3, GL_RED, GL_UNSIGNED_SHORT, ramp);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_rampDrawn = ChangesALevel(ramp);
}

bool osGpuSwapChain::CreateBackBuffer(uint32_t width, uint32_t height)
{
    const osGpuTextureDesc desc = {width, height, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_RenderTarget | osGpuBind_ShaderResource};
    std::unique_ptr<osGpuTexture> backBuffer = m_device.CreateTexture2D(desc, nullptr);
    if (backBuffer == nullptr) {
        return false; // the old buffer stays
    }
    // The old texture is destroyed only now, with the new one already made; targets still viewing
    // it are cut loose.
    m_backBuffer = std::move(backBuffer);
    return true;
}

bool osGpuSwapChain::CreatePresentPass()
{
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, kPresentVertex);
    const GLuint pixel = CompileStage(GL_FRAGMENT_SHADER, kPresentPixel);
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, pixel);
    glLinkProgram(m_program);
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "image"), kImageUnit);
    glUniform1i(glGetUniformLocation(m_program, "gamma"), kGammaUnit);
    glUseProgram(0);

    // The core profile needs a bound vertex array to draw, though the triangle comes from
    // gl_VertexID alone and has no attributes.
    glGenVertexArrays(1, &m_vertexArray);
    glGenSamplers(1, &m_sampler);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &m_gammaTexture);
    glActiveTexture(GL_TEXTURE0 + osGpuDevice::kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, m_gammaTexture);
    // With a single level, the default mipmapping filter would leave the texture incomplete if the
    // maximum level were not 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R16, kRampSize, 3, 0, GL_RED, GL_UNSIGNED_SHORT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    uint16_t identity[3][kRampSize];
    for (uint32_t channel = 0; channel < 3; ++channel) {
        for (uint32_t entry = 0; entry < kRampSize; ++entry) {
            // The factor 257 spreads 8 bits over 16: 255 becomes 65535 and 128 becomes 32896,
            // which ChangesALevel rounds back to 128, so the blit is used.
            identity[channel][entry] = static_cast<uint16_t>(entry * 257);
        }
    }
    SetGammaRamp(identity);
    return linked == GL_TRUE;
}

// The back buffer stretched over the window and flipped upright by one blit, which costs a
// software rasteriser a copy where the pass costs it a shaded pixel each.
void osGpuSwapChain::CopyToWindow(int width, int height) const
{
    const unsigned framebuffer = m_device.GetFramebuffers().Get(m_backBuffer->GetGlName(), 0);
    // Name 0 would make the window's own framebuffer the source, so nothing is copied without a
    // real one.
    if (framebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A scissor left on by a draw would clip the blit.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GLint bufferWidth = static_cast<GLint>(m_backBuffer->GetDesc().width);
    const GLint bufferHeight = static_cast<GLint>(m_backBuffer->GetDesc().height);
    const GLenum filter = bufferWidth == width && bufferHeight == height ? GL_NEAREST : GL_LINEAR;
    // The target's y runs from height down to 0, which puts the image's first row at the window's
    // top.
    glBlitFramebuffer(0, 0, bufferWidth, bufferHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT, filter);
}

void osGpuSwapChain::DrawPresentPass() const
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    if (!m_rampDrawn) {
        CopyToWindow(width, height);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Undoes what a frame's draws may have left on: blending would mix in the old window contents,
    // wireframe fill would draw only edges.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(m_program);
    glActiveTexture(GL_TEXTURE0 + kImageUnit);
    glBindTexture(GL_TEXTURE_2D, m_backBuffer->GetGlName());
    glBindSampler(kImageUnit, m_sampler);
    glActiveTexture(GL_TEXTURE0 + kGammaUnit);
    glBindTexture(GL_TEXTURE_2D, m_gammaTexture);
    glBindSampler(kGammaUnit, 0);
    glBindVertexArray(m_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void osGpuSwapChain::QuitForLostWindow()
{
    if (m_windowLost) {
        return;
    }
    m_windowLost = true;
    cLogWarn_("osGpuSwapChain: the window was destroyed by another program; nothing more is shown and the game quits.");
    osGpuWindowWatch::PushQuit();
}

// A discarding swap chain leaves the back buffer undefined after a present; magenta
// makes a frame that relies on what it held show at once.
void osGpuSwapChain::Poison() const
{
    const unsigned framebuffer = m_device.GetFramebuffers().Get(m_backBuffer->GetGlName(), 0);
    if (framebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const float magenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    // A clear obeys scissor and colour mask. DrawPresentPass, run just before, left the scissor
    // off and the mask open, so the whole buffer is filled.
    glClearBufferfv(GL_COLOR, 0, magenta);
}
