#pragma once

// osGpuFrameCapture: the swap chain's frame capture for tests that look at what the game
// drew. The environment variable EMBERLAKE_CAPTURE="<frame>:<file.png>" asks for the back
// buffer of the frame-th present (counted from 1) as a PNG; "<frame>,<frame>...:<file.png>"
// for several, in rising order, each written beside the file's name with its frame number
// ("shot.png" gives "shot-90.png" for frame 90). A relative path is taken from the folder the
// process started in, not from the data folder the game changes into, and the frames a run
// ends before are logged when it ends. Nothing above the device layer knows of it. Held by
// its swap chain, which counts its presents through it and reports its end; used under the
// device's context.

#include <cstdint>
#include <string>
#include <vector>

class osGpuContext;
class osGpuTexture;

class osGpuFrameCapture {
public:
    static constexpr const char* kVariable = "EMBERLAKE_CAPTURE";
    static constexpr size_t kMaxFrames = 64; // of one request

    // The request the environment holds, read now; none without the variable, or (logged)
    // when its text is not a request.
    static osGpuFrameCapture FromEnvironment();
    // "<frame>[,<frame>...]:<file>": up to kMaxFrames decimal counts from 1 in rising order,
    // then a path that is not empty. False for any other text; the outputs are then untouched.
    static bool Parse(const char* text, std::vector<uint64_t>* outFrames, std::string* outPath);
    // The file frame of a request for frames is written to: path itself when it asks for one
    // frame, else path with "-<frame>" before the extension of its last name.
    static std::string PathOf(const std::string& path, size_t nFrames, uint64_t frame);
    // path taken from folder: path itself when it is absolute or folder is empty.
    static std::string Resolve(const std::string& path, const std::string& folder);
    // The folder the process started in, read before main; empty when it could not be read.
    static const std::string& GetStartFolder();

    bool IsRequested() const { return !m_frames.empty(); }
    const std::vector<uint64_t>& GetFrames() const { return m_frames; }
    const std::string& GetPath() const { return m_path; }

    // One present of backBuffer: a requested one is read back and written (logged, and
    // logged when it cannot be).
    void OnPresent(osGpuContext& context, const osGpuTexture& backBuffer);
    // The end of the run: the requested frames it did not reach are logged.
    void OnEnd() const;

private:
    static bool Write(osGpuContext& context, const osGpuTexture& backBuffer, const std::string& path);

    std::vector<uint64_t> m_frames; // rising; empty: nothing is captured
    std::string m_path;
    size_t m_nextFrame = 0; // index into m_frames of the next one to capture
    uint64_t m_nPresents = 0;
};
