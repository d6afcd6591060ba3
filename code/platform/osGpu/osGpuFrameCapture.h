#pragma once

// osGpuFrameCapture: the swap chain's frame capture for tests that look at what the game
// drew. The environment variable EMBERLAKE_CAPTURE="<frame>:<file.png>" asks for the back
// buffer of the frame-th present (counted from 1) as a PNG; nothing above the device layer
// knows of it. Held by its swap chain, which counts its presents through it; used under the
// device's context.

#include <cstdint>
#include <string>

class osGpuContext;
class osGpuTexture;

class osGpuFrameCapture {
public:
    static constexpr const char* kVariable = "EMBERLAKE_CAPTURE";

    // The request the environment holds, read now; none without the variable, or (logged)
    // when its text is not a request.
    static osGpuFrameCapture FromEnvironment();
    // "<frame>:<file>": frame a decimal count from 1, then a path that is not empty. False
    // for any other text; the outputs are then untouched.
    static bool Parse(const char* text, uint64_t* outFrame, std::string* outPath);

    bool IsRequested() const { return m_frame != 0; }
    uint64_t GetFrame() const { return m_frame; }
    const std::string& GetPath() const { return m_path; }

    // One present of backBuffer: the requested one is read back and written (logged, and
    // logged when it cannot be).
    void OnPresent(osGpuContext& context, const osGpuTexture& backBuffer);

private:
    bool Write(osGpuContext& context, const osGpuTexture& backBuffer) const;

    uint64_t m_frame = 0; // 0: nothing is captured
    std::string m_path;
    uint64_t m_nPresents = 0;
};
