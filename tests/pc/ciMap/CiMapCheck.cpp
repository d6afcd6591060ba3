// emCiMapCheck: the game run whole on the CI map. Starts the launcher on the sample data's CI
// map (offscreen, in the environment CTest gives), asking the device layer for the frame the
// map quits on as a PNG, and checks what came out: exit code 0, the timer's Log line with its
// count of map frames, the wooden patch burning whole at 3 seconds and every fire out, after
// the player's hose has held on it for 25 seconds, by the end (by the map's fire Log lines),
// the round's end line with the time it took, no error in the log, and the frame showing the
// room's concrete floor
// and wooden patch, the crate and the sky where the camera sees them, not the clear colour.
// It also asks for the frame at kCiFlameFrames, before the water, and checks the crate entity
// burning then (its Log line) and that frame showing flame colours over the patch and none on
// the floor or in the sky. The frame at kCiJetFrames, while the hose is held, shows the jet's
// pale blue on the line from the nozzle to where the hose aims, and the frame at
// kCiFlameFrames, before it, none there. Before the fire the map captures the game and restores it: the
// check reads the restored "Saved", the capture still there, and from the presents of the
// loading and of the whole run that the map ran its frames since the capture again. The
// frames go beside <frame.png>, each named with its number.
//
// Usage: emCiMapCheck <starter> <frame.png>. Exits 0 when every check holds; each one that
// does not is printed.

#include "support/FrameImage.h"
#include "support/StarterRun.h"

#include "sample/SampleLayout.h"

#include "osGpu/osGpuFrameCapture.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace starter_run;

// What the launcher is given: the CI map, in a small window so the software rasteriser is quick.
constexpr const char* kOptions = "/map 2 /width 320 /height 240 /windowed";
constexpr int kMinBrightness = 60; // red + green + blue: the clear colour is black

// The patch's fire as the CI map logs it: a full fire at 3 seconds, some of it put out by the
// water, and none left at the end.
int CheckFire(const std::vector<std::string>& lines)
{
    struct Expected {
        const char* message;
        double least;
        double most;
    };
    constexpr double kAny = 1e9;
    constexpr Expected kExpected[] = {
        {sample::kCiFlamesLogLine, double(sample::kCiFullFireFlames), kAny},
        {sample::kCiFlamesLeftLogLine, 0.0, 0.0},
        {sample::kCiExtinguishedLogLine, 1.0, kAny},
    };
    int failures = 0;
    for (const Expected& expected : kExpected) {
        double number = 0.0;
        if (!LoggedNumber(lines, expected.message, &number)) {
            std::printf("emCiMapCheck: the log does not hold [%s] with a number once.\n", expected.message);
            ++failures;
        } else if (!(number >= expected.least && number <= expected.most)) {
            std::printf("emCiMapCheck: [%s] logged %g, not %g to %g.\n", expected.message, number, expected.least,
                        expected.most);
            ++failures;
        }
    }
    return failures;
}

// The player's hose on the CI map hit the fire: the log's count of hits is above 0; and its
// sound played from the player, answering the hose sound's length. (That every fire is out
// at the end, CheckFire reads from the flames left, which count every kind.)
int CheckHose(const std::vector<std::string>& lines)
{
    int failures = 0;
    double hits = 0.0;
    if (!LoggedNumber(lines, sample::kCiHoseHitsLogLine, &hits) || !(hits > 0.0)) {
        std::printf("emCiMapCheck: the log does not hold [%s] once with more than 0.\n", sample::kCiHoseHitsLogLine);
        ++failures;
    }
    constexpr double kNear = 0.01;
    double seconds = 0.0;
    if (!LoggedNumber(lines, sample::kCiHoseSoundLogLine, &seconds) ||
        !(std::fabs(seconds - double(sample::kHoseSoundSeconds)) <= kNear)) {
        std::printf("emCiMapCheck: the log does not hold [%s] once with %.3f (to %g).\n", sample::kCiHoseSoundLogLine,
                    double(sample::kHoseSoundSeconds), kNear);
        ++failures;
    }
    return failures;
}

// The sample images, by their base colours.
struct Surface {
    const char* name;
    uint32_t colour;
};
constexpr Surface kSurfaces[] = {
    {"concrete", sample::kConcreteColour},
    {"wood", sample::kWoodColour},
    {"crate", sample::kCrateColour},
    {"sky", sample::kSkyColour},
};

// The surface whose colour's chroma is nearest that of colour.
const Surface& NearestSurface(const Colour& colour)
{
    const Surface* nearest = &kSurfaces[0];
    double best = 1e9;
    for (const Surface& surface : kSurfaces) {
        const std::array<double, 3> a = colour.Chroma();
        const std::array<double, 3> b = FromWord(surface.colour).Chroma();
        const double distance = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
        if (distance < best) {
            best = distance;
            nearest = &surface;
        }
    }
    return *nearest;
}

// A world point the camera sees on one surface, well inside it.
struct Probe {
    const char* what;
    sample::Point at;
    const char* surface;
};

std::vector<Probe> Probes()
{
    using namespace sample;
    const float patchMiddle = 0.5f * kPatchSize;
    return {
        {"the room's floor", {-2.0f, 4.0f, kFloorHeight}, "concrete"},
        {"the room's wooden patch", {kPatchMin.x + patchMiddle, kPatchMin.y + patchMiddle, kPatchMin.z}, "wood"},
        {"the crate's front", {kCrateCentre.x, kCrateCentre.y - kCrateHalfSize, kCrateCentre.z}, "crate"},
        {"the sky", {0.0f, 40.0f, 20.0f}, "sky"},
    };
}

int CheckFrame(const char* path)
{
    const FrameImage frame(path);
    if (!frame.IsLoaded()) {
        std::printf("emCiMapCheck: the frame [%s] was not written or does not load.\n", path);
        return 1;
    }
    int failures = 0;
    for (const Probe& probe : Probes()) {
        int x = 0;
        int y = 0;
        if (!frame.Project(probe.at, &x, &y)) {
            std::printf("emCiMapCheck: %s is outside the frame.\n", probe.what);
            ++failures;
            continue;
        }
        const Colour colour = frame.Mean(x, y);
        const char* const seen = colour.Sum() < kMinBrightness ? "the clear colour" : NearestSurface(colour).name;
        std::printf("emCiMapCheck: %s at (%d, %d) is (%.0f, %.0f, %.0f): %s.\n", probe.what, x, y, colour.r, colour.g,
                    colour.b, seen);
        if (std::string(seen) != probe.surface) {
            std::printf("emCiMapCheck: %s shows %s, not %s.\n", probe.what, seen, probe.surface);
            ++failures;
        }
    }
    return failures;
}

// The flames' least share of the band over the patch, in pixels of the 320 × 240 frame.
constexpr int kMinFlamePixels = 40;

// The round's end: the fire-out line logged once, with the seconds the round took, which
// ended before the map's last frame.
int CheckRoundEnd(const std::vector<std::string>& lines)
{
    double seconds = 0.0;
    const double last = double(sample::kCiFrames) / 30.0; // at the default 30 updates a second
    if (!LoggedNumber(lines, sample::kFireOutLogLine, &seconds) || !(seconds > 0.0 && seconds < last)) {
        std::printf("emCiMapCheck: the log does not hold [%s] once with more than 0 and less than %g.\n",
                    sample::kFireOutLogLine, last);
        return 1;
    }
    return 0;
}

// Flames as the fire particle material draws them: orange to a yellow white where they crowd,
// brighter than anything the room's lighting gives its surfaces, and never blue.
bool IsFlameColour(const Colour& colour)
{
    return colour.r >= 180.0 && colour.g >= 90.0 && colour.r >= 0.9 * colour.g && colour.b <= 0.75 * colour.g;
}

// The presents asked for from the first, among which the map's start falls: its loading's.
constexpr int kLoadingWindow = 40;
constexpr const char* kMapStartedLine = "Log: Sample map started.";

// The CI map's save game before the fire: after the restore "Saved" is the capture's 1, not
// the 2 set before the restore, and the buffer still holds the capture. The restore put the
// map's timers back with "Map Frames", so the map ran the frames since the capture again: its
// presents, from its start to the run's end, exceed the frames its quit timer counted by
// kCiRestoredFrames.
int CheckSaveGame(const std::vector<std::string>& lines)
{
    int failures = 0;
    for (const char* line : {sample::kCiSavedLogLine, sample::kCiCaptureAvailableLogLine}) {
        double logged = 0.0;
        if (!LoggedNumber(lines, line, &logged) || logged != 1.0) {
            std::printf("emCiMapCheck: the log does not hold [%s] once with 1.\n", line);
            ++failures;
        }
    }
    const std::optional<int> loading = CapturedPresentsBefore(lines, kMapStartedLine, kLoadingWindow);
    const std::optional<long> presents = PresentedFrames(lines);
    const long expected = long(sample::kCiFrames) + sample::kCiRestoredFrames;
    if (!loading || !presents) {
        std::printf("emCiMapCheck: the log does not hold [%s] within the first %d presents and the run's presents.\n",
                    kMapStartedLine, kLoadingWindow);
        ++failures;
    } else if (*presents - *loading != expected) {
        std::printf("emCiMapCheck: the map ran %ld frames, not %ld: %d counted and %d run again after the restore.\n",
                    *presents - *loading, expected, sample::kCiFrames, sample::kCiRestoredFrames);
        ++failures;
    }
    return failures;
}

// The script values that measure the CI map's entities, against where the layout puts them:
// the player's distance to the crate entity on the ground plane, the player's heading, and
// the count of active entities of the crate's template (the crate entity alone).
int CheckMeasures(const std::vector<std::string>& lines)
{
    constexpr double kNear = 0.01;
    const sample::Point player = sample::CiPlayerStart();
    const sample::Point& crate = sample::kCrateEntityCentre;
    const struct {
        const char* line;
        double expected;
    } measures[] = {
        {sample::kCiPlayerToCrateLogLine, std::hypot(double(crate.x) - player.x, double(crate.y) - player.y)},
        {sample::kCiPlayerHeadingLogLine, sample::kCiPlayerHeading},
        {sample::kCiCratesLogLine, 1.0},
    };
    int failures = 0;
    for (const auto& measure : measures) {
        double logged = 0.0;
        if (!LoggedNumber(lines, measure.line, &logged) || !(std::fabs(logged - measure.expected) <= kNear)) {
            std::printf("emCiMapCheck: the log does not hold [%s] once with %.3f (to %g).\n", measure.line,
                        measure.expected, kNear);
            ++failures;
        }
    }
    return failures;
}

// The fire at kCiFlameFrames, before any water: the crate entity by the patch burns (its Log
// line), the frame shows flame colours over the patch, in the band from its surface to a
// metre above it across its middle, where its fire started, and none on the floor before
// it or in the sky.
int CheckFlames(const std::vector<std::string>& lines, const std::string& path)
{
    int failures = 0;
    for (const char* line : {sample::kCiCrateFlamesLogLine, sample::kCiCrateContainerFlamesLogLine}) {
        double crateFlames = 0.0;
        if (!LoggedNumber(lines, line, &crateFlames) || !(crateFlames > 0.0)) {
            std::printf("emCiMapCheck: the log does not hold [%s] with a number above 0 once.\n", line);
            ++failures;
        }
    }
    const FrameImage frame(path.c_str());
    if (!frame.IsLoaded()) {
        std::printf("emCiMapCheck: the frame [%s] was not written or does not load.\n", path.c_str());
        return failures + 1;
    }
    using namespace sample;
    // The band over the patch: its corners' pixels, the near left low and the far right high.
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    const float middle = kPatchMin.y + 0.5f * kPatchSize;
    if (!frame.Project({kPatchMin.x, middle, kPatchMin.z}, &left, &bottom) ||
        !frame.Project({kPatchMin.x + kPatchSize, middle, kPatchMin.z + 1.0f}, &right, &top)) {
        std::printf("emCiMapCheck: the patch's flames are outside the frame.\n");
        return failures + 1;
    }
    int flamePixels = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            flamePixels += IsFlameColour(frame.At(x, y)) ? 1 : 0;
        }
    }
    const int band = (right - left + 1) * (bottom - top + 1);
    std::printf("emCiMapCheck: at frame %d, %d of the %d pixels over the patch show flame colours.\n",
                kCiFlameFrames, flamePixels, band);
    if (flamePixels < kMinFlamePixels) {
        std::printf("emCiMapCheck: fewer than %d pixels over the patch show flame colours at frame %d.\n",
                    kMinFlamePixels, kCiFlameFrames);
        ++failures;
    }
    const Probe elsewhere[] = {
        {"the room's floor", {-2.0f, 4.0f, kFloorHeight}, "concrete"},
        {"the sky", {0.0f, 40.0f, 20.0f}, "sky"},
    };
    for (const Probe& probe : elsewhere) {
        int x = 0;
        int y = 0;
        if (!frame.Project(probe.at, &x, &y) || IsFlameColour(frame.Mean(x, y))) {
            std::printf("emCiMapCheck: %s shows flame colours at frame %d, or is outside it.\n", probe.what,
                        kCiFlameFrames);
            ++failures;
        }
    }
    return failures;
}

// The jet's water as the "Water" material draws it over the room: blue above red and
// green, as neither the flames, the steam, the wood, the concrete nor the player's suit are.
bool IsWaterColour(const Colour& colour)
{
    return colour.b >= 120.0 && colour.b >= colour.r + 20.0 && colour.b >= colour.g;
}

// The least share of the jet's pixels on the line from the nozzle to the hose's aim.
constexpr int kMinWaterPixels = 6;

// The pixels showing the water's colour on the line from the CI player's nozzle to the
// hose's aim, each of its pixel rows seen with one pixel either side; -1 (printed) when the
// line is outside the frame or the frame does not load.
int WaterPixels(const char* path)
{
    const FrameImage frame(path);
    if (!frame.IsLoaded()) {
        std::printf("emCiMapCheck: the frame [%s] was not written or does not load.\n", path);
        return -1;
    }
    using namespace sample;
    const Point player = CiPlayerStart();
    const float heading = kCiPlayerHeading * 0.017453292f; // facing (-sin h, cos h)
    const Point nozzle {player.x - kNozzleAhead * std::sin(heading), player.y + kNozzleAhead * std::cos(heading),
        player.z + kNozzleHeight};
    int nozzleX = 0;
    int nozzleY = 0;
    int aimX = 0;
    int aimY = 0;
    if (!frame.Project(nozzle, &nozzleX, &nozzleY) || !frame.Project(kCiHoseAim, &aimX, &aimY) || aimY <= nozzleY) {
        std::printf("emCiMapCheck: the hose's line is outside the frame [%s].\n", path);
        return -1;
    }
    int water = 0;
    for (int y = nozzleY; y <= aimY; ++y) {
        const int x = nozzleX + int(std::lround(double(aimX - nozzleX) * (y - nozzleY) / (aimY - nozzleY)));
        for (int dx = -1; dx <= 1; ++dx) {
            water += IsWaterColour(frame.At(x + dx, y)) ? 1 : 0;
        }
    }
    return water;
}

// The jet in the frame while the hose is held, and none in the frame before it goes on.
int CheckJet(const std::string& heldPath, const std::string& beforePath)
{
    const int held = WaterPixels(heldPath.c_str());
    const int before = WaterPixels(beforePath.c_str());
    std::printf("emCiMapCheck: %d pixels on the hose's line show water at frame %d, %d at frame %d.\n", held,
                sample::kCiJetFrames, before, sample::kCiFlameFrames);
    int failures = 0;
    if (held < kMinWaterPixels) {
        std::printf("emCiMapCheck: fewer than %d pixels on the hose's line show water at frame %d.\n",
                    kMinWaterPixels, sample::kCiJetFrames);
        ++failures;
    }
    if (before != 0) {
        std::printf("emCiMapCheck: the hose's line shows water at frame %d, before the hose is on.\n",
                    sample::kCiFlameFrames);
        ++failures;
    }
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: emCiMapCheck <starter> <frame.png>\n");
        return 2;
    }
    // The loading's presents, the frame the fire burns in, one the jet runs in, the frame the
    // map quits on and one it never reaches, so that the capture logs the run's presents when
    // it ends.
    std::vector<uint64_t> frames;
    for (int frame = 1; frame <= kLoadingWindow; ++frame) {
        frames.push_back(uint64_t(frame));
    }
    frames.insert(frames.end(), {uint64_t(sample::kCiFlameFrames), uint64_t(sample::kCiJetFrames),
        uint64_t(sample::kCiFrames), uint64_t(2 * (sample::kCiFrames + sample::kCiRestoredFrames))});
    const auto framePath = [&](int frame) { return osGpuFrameCapture::PathOf(argv[2], frames.size(), uint64_t(frame)); };
    std::string capture;
    for (const uint64_t frame : frames) {
        std::remove(framePath(int(frame)).c_str());
        capture += (capture.empty() ? "" : ",") + std::to_string(frame);
    }
    capture += std::string(":") + argv[2];
    setenv("EMBERLAKE_CAPTURE", capture.c_str(), 1);
    const Run run = RunStarter(argv[1], kOptions);
    std::fputs(run.output.c_str(), stdout);

    int failures = 0;
    if (run.exitCode != 0) {
        std::printf("emCiMapCheck: starter exited with %d, not 0.\n", run.exitCode);
        ++failures;
    }
    const std::vector<std::string> lines = Lines(run.output);
    const std::string logLine = std::string("Log: ") + sample::kCiLogLine + ": " + std::to_string(sample::kCiFrames);
    if (CountLinesEndingWith(lines, logLine) != 1) {
        std::printf("emCiMapCheck: the log does not hold [%s] once.\n", logLine.c_str());
        ++failures;
    }
    failures += CheckFire(lines);
    failures += CheckHose(lines);
    failures += CheckRoundEnd(lines);
    if (const int errors = CountLinesHolding(lines, "[Error]"); errors != 0) {
        std::printf("emCiMapCheck: the log holds %d errors.\n", errors);
        ++failures;
    }
    failures += CheckFrame(framePath(sample::kCiFrames).c_str());
    failures += CheckFlames(lines, framePath(sample::kCiFlameFrames));
    failures += CheckJet(framePath(sample::kCiJetFrames), framePath(sample::kCiFlameFrames));
    failures += CheckMeasures(lines);
    failures += CheckSaveGame(lines);
    return failures == 0 ? 0 : 1;
}
