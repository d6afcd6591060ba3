// emLoadingFramesCheck: the first frames a player sees, and where a capture's relative path
// leads. Starts the launcher on the play map from folder (offscreen, in a small window),
// asking for the first kFrames presents and one far past the run's end as "frame.png", a path
// relative to folder; once the last early frame is written it sends SIGTERM, the quit a closed
// window sends. Checks that every early frame was written into folder and none into the data
// folder the game changes into, that each holds a drawn image (the loading screen's title
// card or the map, never a black present of nothing drawn), that the end of the run reports
// the frame it never reached, that the game exits with 0 and that the log holds no error.
//
// Usage: emLoadingFramesCheck <starter> <folder>. Exits 0 when every check holds; each one
// that does not is printed.

#include "support/FrameImage.h"
#include "support/StarterRun.h"

#include "osGpu/osGpuFrameCapture.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace starter_run;

constexpr const char* kOptions = "/map 1 /width 320 /height 240 /windowed";
constexpr const char* kFileName = "frame.png";
constexpr int kFrames = 12; // presents from the first: the loading screens and the map's first frames
constexpr uint64_t kNeverFrame = 1000000000; // far past the run's end
constexpr int kMinBrightness = 60; // red + green + blue of the brightest pixel: black is 0
constexpr double kSecondsToFrames = 60.0; // under the sanitizers
constexpr double kSecondsToEnd = 20.0; // the quit, from the signal

std::vector<uint64_t> RequestedFrames()
{
    std::vector<uint64_t> frames;
    for (int frame = 1; frame <= kFrames; ++frame) {
        frames.push_back(uint64_t(frame));
    }
    frames.push_back(kNeverFrame);
    return frames;
}

// The brightest pixel's red + green + blue; -1 when the image does not load.
int Brightest(const std::string& path)
{
    const FrameImage image(path.c_str());
    if (!image.IsLoaded()) {
        return -1;
    }
    double brightest = 0.0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            brightest = std::max(brightest, image.At(x, y).Sum());
        }
    }
    return int(brightest);
}

// Each early frame written into folder, none into dataFolder, and each drawn.
int CheckFrames(const std::filesystem::path& folder, const std::filesystem::path& dataFolder, size_t nFrames)
{
    int failures = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const std::string name = osGpuFrameCapture::PathOf(kFileName, nFrames, uint64_t(frame));
        if (std::filesystem::exists(dataFolder / name)) {
            std::printf("emLoadingFramesCheck: frame %d was written into the data folder [%s].\n", frame,
                        dataFolder.c_str());
            ++failures;
        }
        const int brightest = Brightest((folder / name).string());
        if (brightest < 0) {
            std::printf("emLoadingFramesCheck: frame %d is not in the folder the game started in.\n", frame);
            ++failures;
        } else if (brightest < kMinBrightness) {
            std::printf("emLoadingFramesCheck: frame %d is black (brightest pixel %d): nothing was drawn.\n", frame,
                        brightest);
            ++failures;
        }
    }
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: emLoadingFramesCheck <starter> <folder>\n");
        return 2;
    }
    const std::filesystem::path starter = std::filesystem::absolute(argv[1]);
    const std::filesystem::path folder = std::filesystem::absolute(argv[2]);
    const std::filesystem::path dataFolder = starter.parent_path() / "data_pc";
    const std::vector<uint64_t> frames = RequestedFrames();
    std::string request;
    for (const uint64_t frame : frames) {
        const std::string name = osGpuFrameCapture::PathOf(kFileName, frames.size(), frame);
        std::filesystem::remove(folder / name);
        std::filesystem::remove(dataFolder / name);
        request += (request.empty() ? "" : ",") + std::to_string(frame);
    }
    request += std::string(":") + kFileName;
    setenv(osGpuFrameCapture::kVariable, request.c_str(), 1);
    if (chdir(folder.c_str()) != 0) {
        std::printf("emLoadingFramesCheck: folder [%s] cannot be entered.\n", folder.c_str());
        return 1;
    }
    StarterProcess process(starter.string(), kOptions);
    if (!process.IsStarted()) {
        std::printf("emLoadingFramesCheck: starter [%s] did not start.\n", starter.c_str());
        return 1;
    }
    const std::string written = "frame " + std::to_string(kFrames) + " written";
    const bool ran = process.WaitForLineHolding(written, kSecondsToFrames);
    if (ran) {
        kill(process.GetPid(), SIGTERM);
    }
    const Run run = process.Finish(kSecondsToEnd);
    std::fputs(run.output.c_str(), stdout);

    int failures = 0;
    if (!ran) {
        std::printf("emLoadingFramesCheck: frame %d was not written within %.0f seconds.\n", kFrames,
                    kSecondsToFrames);
        ++failures;
    }
    if (run.exitCode != 0) {
        std::printf("emLoadingFramesCheck: starter exited with %d, not 0.\n", run.exitCode);
        ++failures;
    }
    failures += CheckFrames(folder, dataFolder, frames.size());
    const std::vector<std::string> lines = Lines(run.output);
    const std::string missed = "1 asked for from frame " + std::to_string(kNeverFrame) + " on were not written";
    if (CountLinesHolding(lines, missed) != 1) {
        std::printf("emLoadingFramesCheck: the end of the run does not report [%s] once.\n", missed.c_str());
        ++failures;
    }
    if (const int errors = CountLinesHolding(lines, "[Error]"); errors != 0) {
        std::printf("emLoadingFramesCheck: the log holds %d errors.\n", errors);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
