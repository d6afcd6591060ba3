// emPlayMapQuitCheck: `make run`'s own map, closed like a window. Starts the launcher on the
// game's initial map (offscreen, in a small window), the front map, which hands over to the
// play map: the play map must start after the front map ended. It lets the game run until the
// device layer has written the frame it asks for a few hundred frames in, then sends the
// launcher SIGTERM, which SDL turns into the quit event closing the window sends, and checks
// that the game ends by itself: exit code 0, the map's "Sample map ended." Log line, and no
// error in the log, within the time it is given; nor the warnings and pool reports of a load
// and an exit that went well (an object stored twice, memory left in a pool).
//
// Usage: emPlayMapQuitCheck <starter> <frame.png>. Exits 0 when every check holds; each one
// that does not is printed.

#include "support/StarterRun.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace starter_run;

constexpr const char* kOptions = "/width 320 /height 240 /windowed";
constexpr int kFramesBeforeQuit = 300;
constexpr double kSecondsToFrame = 60.0; // the run to the frame, under the sanitizers
constexpr double kSecondsToEnd = 20.0; // the quit, from the signal
constexpr const char* kEndedLine = "Log: Sample map ended.";
constexpr const char* kFrontEndedLine = "Log: Front map ended.";
constexpr const char* kPlayStartedLine = "Log: Sample map started.";

// The index of the first line ending with ending; lines.size() when none does.
size_t FirstLineEndingWith(const std::vector<std::string>& lines, const std::string& ending)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0) {
            return i;
        }
    }
    return lines.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: emPlayMapQuitCheck <starter> <frame.png>\n");
        return 2;
    }
    std::remove(argv[2]);
    const std::string capture = std::to_string(kFramesBeforeQuit) + ":" + argv[2];
    setenv("EMBERLAKE_CAPTURE", capture.c_str(), 1);
    StarterProcess process(argv[1], kOptions);
    if (!process.IsStarted()) {
        std::printf("emPlayMapQuitCheck: starter [%s] did not start.\n", argv[1]);
        return 1;
    }
    const std::string written = "frame " + std::to_string(kFramesBeforeQuit) + " written";
    const bool ran = process.WaitForLineHolding(written, kSecondsToFrame);
    if (ran) {
        kill(process.GetPid(), SIGTERM);
    }
    const Run run = process.Finish(kSecondsToEnd);
    std::fputs(run.output.c_str(), stdout);

    int failures = 0;
    if (!ran) {
        std::printf("emPlayMapQuitCheck: frame %d was not written within %.0f seconds.\n", kFramesBeforeQuit,
                    kSecondsToFrame);
        ++failures;
    }
    if (run.exitCode != 0) {
        std::printf("emPlayMapQuitCheck: starter exited with %d, not 0 (-1: not by itself within %.0f seconds).\n",
                    run.exitCode, kSecondsToEnd);
        ++failures;
    }
    const std::vector<std::string> lines = Lines(run.output);
    if (CountLinesEndingWith(lines, kEndedLine) != 1) {
        std::printf("emPlayMapQuitCheck: the log does not hold [%s] once.\n", kEndedLine);
        ++failures;
    }
    const size_t frontEnded = FirstLineEndingWith(lines, kFrontEndedLine);
    const size_t playStarted = FirstLineEndingWith(lines, kPlayStartedLine);
    if (frontEnded == lines.size() || playStarted == lines.size() || playStarted < frontEnded) {
        std::printf("emPlayMapQuitCheck: the play map did not start after the front map ended ([%s], then [%s]).\n",
                    kFrontEndedLine, kPlayStartedLine);
        ++failures;
    }
    if (const int errors = CountLinesHolding(lines, "[Error]"); errors != 0) {
        std::printf("emPlayMapQuitCheck: the log holds %d errors.\n", errors);
        ++failures;
    }
    for (const char* alarm : {"Duplicate instance found", "Logging current memory allocations"}) {
        if (const int count = CountLinesHolding(lines, alarm); count != 0) {
            std::printf("emPlayMapQuitCheck: the log holds [%s] %d times.\n", alarm, count);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
