// emRepeatRunCheck: the CI map run twice, its frames compared byte for byte. The update time
// is fixed and the simulation deterministic, so the map's frame n must come out the same in
// both runs. Frames are asked for by their count of presents, and how many the loading screen
// presents before the map's first frame depends on the loader thread's timing; so each run
// captures a window of presents from the first (the log's "Sample map started." line falls
// inside it, which gives the run's count of loading presents) and a window from each sample
// frame on, and map frames are matched across the runs by that count. A run whose loading
// outlasts the window is run again.
//
// Usage: emRepeatRunCheck <starter> <folder>: the frames are written into folder. Exits 0
// when every map frame both runs captured is the same; each that is not is printed.

#include "support/FrameImage.h"
#include "support/StarterRun.h"

#include "osGpu/osGpuFrameCapture.h"
#include "sample/SampleLayout.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace starter_run;

constexpr const char* kOptions = "/map 2 /width 320 /height 240 /windowed";
constexpr const char* kMapStartedLine = "Log: Sample map started.";
// Map frames compared at least: a few across the run, one while the hose's jet runs, and the
// last.
constexpr int kSampleFrames[] = {30, 90, sample::kCiJetFrames, sample::kCiFrames};
constexpr int kWindow = 12; // presents from each sample on, and from the first: kMaxFrames hold them all
constexpr int kAttempts = 3; // runs of one side whose loading may outlast the window

// The presents each run captures: the windows from the first and from each sample frame.
std::set<int> CapturedPresents()
{
    std::set<int> presents;
    for (int frame = 1; frame <= kWindow; ++frame) {
        presents.insert(frame);
    }
    for (const int sample : kSampleFrames) {
        for (int frame = sample; frame < sample + kWindow; ++frame) {
            presents.insert(frame);
        }
    }
    return presents;
}

std::string CaptureRequest(const std::set<int>& presents, const std::string& path)
{
    std::string request;
    for (const int present : presents) {
        request += (request.empty() ? "" : ",") + std::to_string(present);
    }
    return request + ":" + path;
}

// One run of the CI map, and the number of presents before its first map frame.
struct MapRun {
    std::string path; // the capture's file name; each frame is beside it
    size_t nCaptured = 0; // presents asked for
    int loadingPresents = 0;

    std::string FrameOf(int mapFrame) const
    {
        return osGpuFrameCapture::PathOf(path, nCaptured, uint64_t(loadingPresents + mapFrame));
    }
};

// Runs the CI map capturing presents into path's frames until its loading fits the window.
std::optional<MapRun> RunMap(const char* starter, const std::string& path, const std::set<int>& presents)
{
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        for (const int present : presents) { // no frame of an earlier run may stand in
            std::remove(osGpuFrameCapture::PathOf(path, presents.size(), uint64_t(present)).c_str());
        }
        setenv(osGpuFrameCapture::kVariable, CaptureRequest(presents, path).c_str(), 1);
        const Run run = RunStarter(starter, kOptions);
        if (run.exitCode != 0) {
            std::fputs(run.output.c_str(), stdout);
            std::printf("emRepeatRunCheck: starter exited with %d, not 0.\n", run.exitCode);
            return std::nullopt;
        }
        if (const std::optional<int> loading = CapturedPresentsBefore(Lines(run.output), kMapStartedLine, kWindow)) {
            std::printf("emRepeatRunCheck: [%s]: the map's first frame is present %d.\n", path.c_str(), *loading + 1);
            return MapRun {path, presents.size(), *loading};
        }
        std::printf("emRepeatRunCheck: [%s]: no [%s] within the first %d presents (attempt %d of %d).\n",
                    path.c_str(), kMapStartedLine, kWindow, attempt, kAttempts);
    }
    return std::nullopt;
}

// Whether the file at path exists.
bool Exists(const std::string& path)
{
    if (FILE* const file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return true;
    }
    return false;
}

// Map frame mapFrame of both runs, byte for byte; a frame neither wrote is skipped, one that
// only one wrote fails. True when compared.
bool CompareFrame(const MapRun& first, const MapRun& second, int mapFrame, int* failures)
{
    const std::string a = first.FrameOf(mapFrame);
    const std::string b = second.FrameOf(mapFrame);
    if (!Exists(a) && !Exists(b)) {
        return false;
    }
    const FrameImage frameA(a.c_str());
    const FrameImage frameB(b.c_str());
    if (!frameA.IsLoaded() || !frameB.IsLoaded()) {
        std::printf("emRepeatRunCheck: map frame %d: [%s] or [%s] does not load.\n", mapFrame, a.c_str(), b.c_str());
        ++*failures;
        return true;
    }
    std::array<int, 2> at {};
    const long different = frameA.CountDifferentPixels(frameB, &at);
    if (different < 0) {
        std::printf("emRepeatRunCheck: map frame %d: the frames' sizes differ.\n", mapFrame);
        ++*failures;
    } else if (different > 0) {
        const Colour ca = frameA.At(at[0], at[1]);
        const Colour cb = frameB.At(at[0], at[1]);
        std::printf("emRepeatRunCheck: map frame %d: %ld pixels differ, the first at (%d, %d): (%.0f, %.0f, %.0f) in "
                    "[%s], (%.0f, %.0f, %.0f) in [%s].\n",
                    mapFrame, different, at[0], at[1], ca.r, ca.g, ca.b, a.c_str(), cb.r, cb.g, cb.b, b.c_str());
        ++*failures;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: emRepeatRunCheck <starter> <folder>\n");
        return 2;
    }
    const std::set<int> presents = CapturedPresents();
    if (presents.size() > osGpuFrameCapture::kMaxFrames) {
        std::printf("emRepeatRunCheck: %zu frames are more than one capture takes.\n", presents.size());
        return 1;
    }
    const std::string folder = argv[2];
    const std::optional<MapRun> first = RunMap(argv[1], folder + "/first.png", presents);
    const std::optional<MapRun> second = first ? RunMap(argv[1], folder + "/second.png", presents) : std::nullopt;
    if (!first || !second) {
        return 1;
    }

    int failures = 0;
    int compared = 0;
    for (const int present : presents) {
        const int mapFrame = present - first->loadingPresents;
        // The map's own, not its exit's: it runs its frames since the capture again.
        const bool mapsOwn = mapFrame >= 1 && mapFrame <= sample::kCiFrames + sample::kCiRestoredFrames;
        // A window's edge falls on other map frames when the runs' loadings differ in length.
        const bool askedOfBoth = presents.count(second->loadingPresents + mapFrame) != 0;
        compared += mapsOwn && askedOfBoth && CompareFrame(*first, *second, mapFrame, &failures) ? 1 : 0;
    }
    for (const int sample : kSampleFrames) {
        if (!Exists(first->FrameOf(sample)) || !Exists(second->FrameOf(sample))) {
            std::printf("emRepeatRunCheck: map frame %d was not captured in both runs.\n", sample);
            ++failures;
        }
    }
    std::printf("emRepeatRunCheck: %d map frames compared; %d failures.\n", compared, failures);
    return failures == 0 ? 0 : 1;
}
