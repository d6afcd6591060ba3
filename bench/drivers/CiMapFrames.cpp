// emCiMapFrames: the game run whole on the sample data's CI map, headless, as the launcher runs
// it, with the profiler timing each frame's phases in the main thread's CPU time. Writes the
// update time the game ran at, then one line per map frame: every phase of gcProfiler in its
// order, in seconds. A map frame is one that began and closed while the map ran, so the
// loading frames and the map's start and end stay out. The game benchmark (bench/game/
// gcCiMapFramesBench.cpp) runs it and reads the file.
//
// Usage: emCiMapFrames <frames file>. Exits 0 when the game ran and the file holds at least
// one map frame.

#include "gcKernel/debug/gcProfiler.h"
#include "gcKernel/kernel/gcKernel.h"
#include "gcKernel/map/gcMap.h"

#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/system/cClock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The CI map in a window of the game's usual size, which offscreen is as large as any.
constexpr const char* kCommandLine = "/map 2 /width 1280 /height 720 /windowed";

uint64_t MainThreadCpuTicks()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return cSecondsToTicks(static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9);
}

struct FrameFile {
    FILE* file = nullptr;
    int frames = 0;
    bool began = false; // the frame now closing began while the map ran
};

bool IsMapRunning()
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr && map->IsRunning();
}

void OnFrame(const gcProfiler& profiler, void* context)
{
    FrameFile& out = *static_cast<FrameFile*>(context);
    const bool running = IsMapRunning();
    if (out.began && running) {
        if (out.frames++ == 0) {
            std::fprintf(out.file, "period %.9g\n", eConfigBase::GetUpdateTime().GetSeconds());
        }
        for (int scope = 0; scope < gcProfiler::kNumScopes; ++scope) {
            std::fprintf(out.file, "%s%.9g", scope > 0 ? " " : "", profiler.GetCurrent(static_cast<gcProfiler::gcScope>(scope)));
        }
        std::fputc('\n', out.file);
    }
    out.began = running;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: emCiMapFrames <frames file>\n");
        return 2;
    }
    FrameFile out;
    out.file = std::fopen(argv[1], "w");
    if (out.file == nullptr) {
        std::fprintf(stderr, "emCiMapFrames: cannot write [%s]\n", argv[1]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_Profiler.SetTickSource(&MainThreadCpuTicks);
    g_Profiler.SetFrameListener(&OnFrame, &out);
    const bool ran = gcKernel::Run(nullptr, kCommandLine, nullptr);
    g_Profiler.SetFrameListener(nullptr, nullptr);
    const bool written = std::fclose(out.file) == 0;
    return ran && written && out.frames > 0 ? 0 : 1;
}
