// emMissingMapsCheck: the game started on the play map of a data folder that lacks the play
// and front maps' files. Starts the launcher given (a copy beside such a folder) offscreen,
// asking the device layer for every kStep-th presented frame, and checks what came out: the
// play map tried, the game going back to its front map, which does not load either, and its
// end with exit code -1 (255), by the log; and the loading screen saying so, by a frame whose
// line under the title holds the message's white text.
//
// Usage: emMissingMapsCheck <starter> <frame.png>. Exits 0 when every check holds; each one
// that does not is printed.

#include "support/FrameImage.h"
#include "support/StarterRun.h"

#include "osGpu/osGpuFrameCapture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace starter_run;

constexpr const char* kOptions = "/map 1 /width 320 /height 240 /windowed";
constexpr int kStep = 8; // presents between the frames asked for
constexpr int kFrames = 64; // frames asked for: the capture's most
constexpr int kMinTextPixels = 40; // of the 320 × 240 frame, in the band under the title
constexpr const char* kExpected[] = {
    "did not load in 3 tries; the game goes back to its initial map.",
    "did not load; the game ends.",
};

bool IsTextColour(const Colour& colour)
{
    return colour.r >= 200.0 && colour.g >= 200.0 && colour.b >= 200.0;
}

// The white pixels of the band under the title's line, across the middle of the frame.
int MessagePixels(const FrameImage& frame)
{
    const int top = frame.GetHeight() * 53 / 100;
    const int bottom = frame.GetHeight() * 60 / 100;
    int pixels = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = frame.GetWidth() / 5; x < frame.GetWidth() * 4 / 5; ++x) {
            pixels += IsTextColour(frame.At(x, y)) ? 1 : 0;
        }
    }
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: emMissingMapsCheck <starter> <frame.png>\n");
        return 2;
    }
    std::string capture;
    for (int i = 1; i <= kFrames; ++i) {
        std::remove(osGpuFrameCapture::PathOf(argv[2], kFrames, uint64_t(i * kStep)).c_str());
        capture += (capture.empty() ? "" : ",") + std::to_string(i * kStep);
    }
    setenv("EMBERLAKE_CAPTURE", (capture + ":" + argv[2]).c_str(), 1);
    const Run run = RunStarter(argv[1], kOptions);
    std::fputs(run.output.c_str(), stdout);

    int failures = 0;
    if (run.exitCode != 255) {
        std::printf("emMissingMapsCheck: starter exited with %d, not 255.\n", run.exitCode);
        ++failures;
    }
    const std::vector<std::string> lines = Lines(run.output);
    for (const char* expected : kExpected) {
        if (CountLinesHolding(lines, expected) != 1) {
            std::printf("emMissingMapsCheck: the log does not hold [%s] once.\n", expected);
            ++failures;
        }
    }
    int most = 0;
    for (int i = 1; i <= kFrames; ++i) {
        const FrameImage frame(osGpuFrameCapture::PathOf(argv[2], kFrames, uint64_t(i * kStep)).c_str());
        most = frame.IsLoaded() ? std::max(most, MessagePixels(frame)) : most;
    }
    std::printf("emMissingMapsCheck: at most %d pixels of a frame's message line show text.\n", most);
    if (most < kMinTextPixels) {
        std::printf("emMissingMapsCheck: no frame shows the message under the title.\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
