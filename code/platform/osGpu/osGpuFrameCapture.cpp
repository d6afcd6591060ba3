/*
 * Saves chosen presented frames as PNG files, as asked for by an environment variable.
 * FromEnvironment parses the frame list and path once and fixes a relative path to the folder the
 * program started in. OnPresent then counts presents and, when the count reaches the next listed
 * frame, reads the back buffer and writes it; OnEnd warns about frames the run never reached. The
 * list is strictly rising, so a single index into it is enough to track progress.
 */
#include "osGpu/osGpuFrameCapture.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuTexture.h"

#include "cFoundation/system/cLog.h"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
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

// The error_code overload reports failure instead of throwing, since an exception while statics
// are made would end the program. On failure the folder is empty, and Resolve then leaves paths as
// given.
std::string CurrentFolder()
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    return error ? std::string() : folder;
}

// Read while the program's statics are made, before main can change the working folder.
const std::string s_startFolder = CurrentFolder();

} // namespace

osGpuFrameCapture osGpuFrameCapture::FromEnvironment()
{
    osGpuFrameCapture capture;
    const char* const text = std::getenv(kVariable);
    if (text == nullptr) {
        return capture;
    }
    // Parse writes its outputs only on success, so after a malformed value the frame list stays
    // empty and OnPresent has nothing to capture.
    if (!Parse(text, &capture.m_frames, &capture.m_path)) {
        cLogError_("osGpuFrameCapture: %s [%.200s] is not <frame>[,<frame>...]:<file.png>; no frame is captured.",
                   kVariable, text);
        return capture;
    }
    capture.m_path = Resolve(capture.m_path, GetStartFolder());
    return capture;
}

// Reads "3,10:a.png" as frames 3 and 10 and path "a.png". An empty number, frame 0, a repeated or
// falling frame, too many frames or an empty path fails the whole text. Only the colon after the
// last number separates, so the path may contain others.
bool osGpuFrameCapture::Parse(const char* text, std::vector<uint64_t>* outFrames, std::string* outPath)
{
    std::vector<uint64_t> frames;
    const char* c = text;
    for (;;) {
        const char* const digits = c;
        uint64_t frame = 0;
        for (; *c >= '0' && *c <= '9'; ++c) {
            const uint64_t digit = static_cast<uint64_t>(*c - '0');
            // Tests before multiplying, so the value cannot wrap: 1844674407370955161 may still
            // take a final 5, which gives the 64-bit maximum, but not a 6.
            if (frame > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
                return false;
            }
            frame = frame * 10 + digit;
        }
        const bool rising = frames.empty() || frame > frames.back();
        if (c == digits || frame == 0 || !rising || frames.size() == kMaxFrames) {
            return false;
        }
        frames.push_back(frame);
        if (*c != ',') {
            break;
        }
        ++c;
    }
    if (*c != ':' || c[1] == '\0') {
        return false;
    }
    *outFrames = std::move(frames);
    *outPath = c + 1;
    return true;
}

// With several frames, the number goes before the extension so that files do not overwrite each
// other: "out/shot.png" becomes "out/shot-120.png" for frame 120.
std::string osGpuFrameCapture::PathOf(const std::string& path, size_t nFrames, uint64_t frame)
{
    if (nFrames == 1) {
        return path;
    }
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    // A dot in a folder name or at the start of the file name begins no extension, so "out.d/shot"
    // becomes "out.d/shot-120".
    const size_t end = dot == std::string::npos || dot <= nameStart ? path.size() : dot;
    return path.substr(0, end) + "-" + std::to_string(frame) + path.substr(end);
}

std::string osGpuFrameCapture::Resolve(const std::string& path, const std::string& folder)
{
    const std::filesystem::path given(path);
    return given.is_absolute() || folder.empty() ? path : (std::filesystem::path(folder) / given).string();
}

const std::string& osGpuFrameCapture::GetStartFolder()
{
    return s_startFolder;
}

void osGpuFrameCapture::OnPresent(osGpuContext& context, const osGpuTexture& backBuffer)
{
    ++m_nPresents;
    if (m_nextFrame == m_frames.size() || m_frames[m_nextFrame] != m_nPresents) {
        return;
    }
    // Advances before writing, so a failed write is logged and not tried again, and OnEnd does not
    // count it among the frames never reached.
    ++m_nextFrame;
    const std::string path = PathOf(m_path, m_frames.size(), m_nPresents);
    const auto frame = static_cast<unsigned long long>(m_nPresents);
    if (Write(context, backBuffer, path)) {
        cLogInfo_("osGpuFrameCapture: frame %llu written to [%s].", frame, path.c_str());
    } else {
        cLogError_("osGpuFrameCapture: frame %llu could not be written to [%s].", frame, path.c_str());
    }
}

void osGpuFrameCapture::OnEnd() const
{
    if (m_nextFrame == m_frames.size()) {
        return;
    }
    // For frames 3, 10 and 20 in a run of 12 presents, this reports one frame missing, from frame
    // 20 on.
    cLogWarn_("osGpuFrameCapture: the run ended after %llu presented frames; %zu asked for from frame %llu on were "
              "not written to [%s].",
        static_cast<unsigned long long>(m_nPresents), m_frames.size() - m_nextFrame,
        static_cast<unsigned long long>(m_frames[m_nextFrame]), m_path.c_str());
}

bool osGpuFrameCapture::Write(osGpuContext& context, const osGpuTexture& backBuffer, const std::string& path)
{
    std::vector<uint32_t> words;
    if (!context.ReadPixels(backBuffer, &words)) {
        return false;
    }
    const osGpuTextureDesc& desc = backBuffer.GetDesc();
    std::vector<uint8_t> bytes;
    bytes.reserve(words.size() * kChannels);
    for (const uint32_t word : words) { // 0xAARRGGBB
        // The casts keep the low eight bits, so 0xFF336699 gives the bytes 33, 66, 99 and the
        // alpha is dropped.
        bytes.insert(bytes.end(),
                     {static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)});
    }
    const int width = static_cast<int>(desc.width);
    // Rows are packed without padding, so the stride is width times three. ReadPixels gives the
    // top row first, the order the PNG writer expects, and the writer returns 0 on failure.
    return stbi_write_png(path.c_str(), width, static_cast<int>(desc.height), kChannels, bytes.data(),
               width * kChannels)
        != 0;
}
