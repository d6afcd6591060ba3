#include "osGpu/osGpuFrameCapture.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuTexture.h"

#include "cFoundation/system/cLog.h"

#include <cstdlib>
#include <limits>
#include <vector>

// The writer alone, built here with its functions static; only its PNG writer is called.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr int kChannels = 3; // red, green, blue bytes: the window shows every frame opaque

} // namespace

osGpuFrameCapture osGpuFrameCapture::FromEnvironment()
{
    osGpuFrameCapture capture;
    const char* const text = std::getenv(kVariable);
    if (text != nullptr && !Parse(text, &capture.m_frame, &capture.m_path)) {
        cLogError_("osGpuFrameCapture: %s [%.200s] is not <frame>:<file.png>; no frame is captured.", kVariable, text);
    }
    return capture;
}

bool osGpuFrameCapture::Parse(const char* text, uint64_t* outFrame, std::string* outPath)
{
    uint64_t frame = 0;
    const char* c = text;
    for (; *c >= '0' && *c <= '9'; ++c) {
        const uint64_t digit = static_cast<uint64_t>(*c - '0');
        if (frame > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            return false;
        }
        frame = frame * 10 + digit;
    }
    if (c == text || frame == 0 || *c != ':' || c[1] == '\0') {
        return false;
    }
    *outFrame = frame;
    *outPath = c + 1;
    return true;
}

void osGpuFrameCapture::OnPresent(osGpuContext& context, const osGpuTexture& backBuffer)
{
    if (!IsRequested() || ++m_nPresents != m_frame) {
        return;
    }
    if (Write(context, backBuffer)) {
        cLogInfo_("osGpuFrameCapture: frame %llu written to [%s].", static_cast<unsigned long long>(m_frame),
                  m_path.c_str());
    } else {
        cLogError_("osGpuFrameCapture: frame %llu could not be written to [%s].",
                   static_cast<unsigned long long>(m_frame), m_path.c_str());
    }
}

bool osGpuFrameCapture::Write(osGpuContext& context, const osGpuTexture& backBuffer) const
{
    std::vector<uint32_t> words;
    if (!context.ReadPixels(backBuffer, &words)) {
        return false;
    }
    const osGpuTextureDesc& desc = backBuffer.GetDesc();
    std::vector<uint8_t> bytes;
    bytes.reserve(words.size() * kChannels);
    for (const uint32_t word : words) { // 0xAARRGGBB
        bytes.insert(bytes.end(),
                     {static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)});
    }
    const int width = static_cast<int>(desc.width);
    return stbi_write_png(m_path.c_str(), width, static_cast<int>(desc.height), kChannels, bytes.data(),
               width * kChannels)
        != 0;
}
