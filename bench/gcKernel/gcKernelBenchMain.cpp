// The kernel benchmarks' main: the video platform opens offscreen in a 1280 x 720 window for
// the whole run, so that the interface benchmarks draw into its GL context; the script and
// timer benchmarks leave it alone.

#include "gcKernel/UIBenchFrame.h"

#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/system/cCommandLine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // no display needed; one may be chosen outside
    const std::string commandLine = "bench /width " + std::to_string(bench::kScreenWidth) + " /height " +
                                    std::to_string(bench::kScreenHeight) + " /windowed";
    cSetCommandLine(commandLine.c_str());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !eVideoPlatform::Initialize(nullptr, nullptr, nullptr)) {
        cSetCommandLine(nullptr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    eVideoPlatform::Uninitialize();
    benchmark::Shutdown();
    cSetCommandLine(nullptr);
    return 0;
}
