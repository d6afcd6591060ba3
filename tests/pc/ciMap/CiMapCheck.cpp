// emCiMapCheck: the game run whole on the CI map. Starts the launcher on the sample data's CI
// map (offscreen, in the environment CTest gives), asking the device layer for the frame the
// map quits on as a PNG, and checks what came out: exit code 0, the timer's Log line with its
// count of map frames, the wooden patch burning at 3 seconds and its fire out, after the
// water, by the end (by the map's fire Log lines), no error in the log, and the frame showing the room's concrete floor
// and wooden patch, the crate and the sky where the camera sees them, not the clear colour.
//
// Usage: emCiMapCheck <starter> <frame.png>. Exits 0 when every check holds; each one that
// does not is printed.

#include "sample/SampleLayout.h"

#include <stb_image.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

// What the launcher is given: the CI map, in a small window so the software rasteriser is quick.
constexpr const char* kOptions = "/map 2 /width 320 /height 240 /windowed";
// The viewport's default camera: at the origin looking along +y, +z up, its horizontal field
// of view the configuration's default "Horizontal FOV Initial" across the window's width.
constexpr double kHorizontalFov = 75.0; // degrees
constexpr int kProbeRadius = 2; // pixels each side of a probe's centre that it averages
constexpr int kMinBrightness = 60; // red + green + blue: the clear colour is black

struct Run {
    std::string output;
    int exitCode = -1;
};

Run RunStarter(const std::string& starter)
{
    Run run;
    const std::string command = "'" + starter + "' " + kOptions + " 2>&1";
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer {};
    for (size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The output's lines, without their ends.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int CountLinesHolding(const std::vector<std::string>& lines, const std::string& part)
{
    return int(std::count_if(lines.begin(), lines.end(),
        [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// Lines that end with ending: a log line after its kind's prefix.
int CountLinesEndingWith(const std::vector<std::string>& lines, const std::string& ending)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0;
    }));
}

// The number of the one line that ends a log line of message ("Log: <message>: <number>");
// false when no line or more than one holds it.
bool LoggedNumber(const std::vector<std::string>& lines, const char* message, double* number)
{
    const std::string prefix = std::string("Log: ") + message + ": ";
    int found = 0;
    for (const std::string& line : lines) {
        const size_t at = line.find(prefix);
        if (at != std::string::npos) {
            *number = std::strtod(line.c_str() + at + prefix.size(), nullptr);
            ++found;
        }
    }
    return found == 1;
}

// The patch's fire as the CI map logs it: flames at 3 seconds, none left at the end, and
// some put out by the water.
int CheckFire(const std::vector<std::string>& lines)
{
    struct Expected {
        const char* message;
        bool positive; // more than 0; else exactly 0
    };
    constexpr Expected kExpected[] = {
        {sample::kCiFlamesLogLine, true},
        {sample::kCiFlamesLeftLogLine, false},
        {sample::kCiExtinguishedLogLine, true},
    };
    int failures = 0;
    for (const Expected& expected : kExpected) {
        double number = 0.0;
        if (!LoggedNumber(lines, expected.message, &number)) {
            std::printf("emCiMapCheck: the log does not hold [%s] with a number once.\n", expected.message);
            ++failures;
        } else if (expected.positive ? !(number > 0.0) : number != 0.0) {
            std::printf("emCiMapCheck: [%s] logged %g, not %s.\n", expected.message, number,
                        expected.positive ? "more than 0" : "0");
            ++failures;
        }
    }
    return failures;
}

struct Colour {
    double r, g, b;

    double Sum() const { return r + g + b; }
    // Red, green and blue over their sum: the hue and saturation without the brightness, which
    // the lighting and each image's pattern change.
    std::array<double, 3> Chroma() const { return {r / Sum(), g / Sum(), b / Sum()}; }
};

Colour FromWord(uint32_t word)
{
    return {double((word >> 16) & 0xFF), double((word >> 8) & 0xFF), double(word & 0xFF)};
}

class Frame {
public:
    explicit Frame(const char* path)
    {
        int channels = 0;
        m_pixels = stbi_load(path, &m_width, &m_height, &channels, 3);
    }
    ~Frame() { stbi_image_free(m_pixels); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool IsLoaded() const { return m_pixels != nullptr; }

    // Where the camera sees the world point p, in pixels.
    bool Project(const sample::Point& p, int* outX, int* outY) const
    {
        if (p.y <= 0.0f) {
            return false;
        }
        const double focal = 0.5 * m_width / std::tan(0.5 * kHorizontalFov * std::numbers::pi / 180.0);
        *outX = int(std::lround(0.5 * m_width + p.x / p.y * focal));
        *outY = int(std::lround(0.5 * m_height - p.z / p.y * focal));
        return *outX - kProbeRadius >= 0 && *outY - kProbeRadius >= 0 && *outX + kProbeRadius < m_width &&
               *outY + kProbeRadius < m_height;
    }

    // The mean colour of the probe's square about (x, y).
    Colour Mean(int x, int y) const
    {
        Colour sum {0, 0, 0};
        int count = 0;
        for (int dy = -kProbeRadius; dy <= kProbeRadius; ++dy) {
            for (int dx = -kProbeRadius; dx <= kProbeRadius; ++dx) {
                const unsigned char* const p = m_pixels + 3 * ((y + dy) * m_width + (x + dx));
                sum = {sum.r + p[0], sum.g + p[1], sum.b + p[2]};
                ++count;
            }
        }
        return {sum.r / count, sum.g / count, sum.b / count};
    }

private:
    int m_width = 0;
    int m_height = 0;
    unsigned char* m_pixels = nullptr;
};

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
    const Frame frame(path);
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: emCiMapCheck <starter> <frame.png>\n");
        return 2;
    }
    std::remove(argv[2]);
    const std::string capture = std::to_string(sample::kCiFrames) + ":" + argv[2];
    setenv("EMBERLAKE_CAPTURE", capture.c_str(), 1);
    const Run run = RunStarter(argv[1]);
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
    if (const int errors = CountLinesHolding(lines, "[Error]"); errors != 0) {
        std::printf("emCiMapCheck: the log holds %d errors.\n", errors);
        ++failures;
    }
    failures += CheckFrame(argv[2]);
    return failures == 0 ? 0 : 1;
}
