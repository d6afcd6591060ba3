// emPlayMapQuitCheck: `make run`'s own map, closed like a window. Starts the launcher on the
// play map (offscreen, in a small window), lets it run until the device layer has written the
// frame it asks for a few hundred frames in, then sends the launcher SIGTERM, which SDL turns
// into the quit event closing the window sends, and checks that the game ends by itself:
// exit code 0, the map's "Sample map ended." Log line, and no error in the log, within the
// time it is given; nor the warnings and pool reports of a load and an exit that went well
// (an object stored twice, memory left in a pool).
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

constexpr const char* kOptions = "/map 1 /width 320 /height 240 /windowed";
constexpr int kFramesBeforeQuit = 300;
constexpr double kSecondsToFrame = 60.0; // the run to the frame, under the sanitizers
constexpr double kSecondsToEnd = 20.0; // the quit, from the signal
constexpr const char* kEndedLine = "Log: Sample map ended.";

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
