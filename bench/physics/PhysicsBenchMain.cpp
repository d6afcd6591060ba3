// The physics benchmarks' main: the usual table, then, for every scene run on our world
// and a peer (rows "<scene>/ePhysics", "<scene>/Bullet", "<scene>/ODE"), the ratios of CPU
// time (the machine may be shared; every row runs on one thread) (peer / ours; above 1 ours
// is faster), the counters side by side, and whether ours is at least as fast as the faster
// peer with no more penetration or drift than it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr const char* kOurs = "ePhysics";

struct Row {
    double time = 0.0;
    benchmark::UserCounters counters;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration)) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const size_t slash = name.rfind('/');
            if (slash != std::string::npos) {
                m_scenes[name.substr(0, slash)][name.substr(slash + 1)] = {run.GetAdjustedCPUTime(), run.counters};
            }
        }
    }

    void PrintRatios() const
    {
        std::printf("\nTime ratios, peer / ePhysics (above 1: ours is faster); counters ePhysics | Bullet | ODE\n");
        for (const auto& [scene, engines] : m_scenes) {
            const auto ours = engines.find(kOurs);
            if (ours == engines.end()) {
                continue;
            }
            std::printf("  %-16s", scene.c_str());
            const Row* faster = nullptr;
            for (const auto& [engine, row] : engines) {
                if (engine != kOurs && row.time > 0.0) {
                    std::printf("  vs %s %.2f", engine.c_str(), row.time / ours->second.time);
                    faster = faster == nullptr || row.time < faster->time ? &row : faster;
                }
            }
            for (const auto& [counter, value] : ours->second.counters) {
                std::printf("  %s %.3g", counter.c_str(), static_cast<double>(value));
                for (const char* peer : {"Bullet", "ODE"}) {
                    const auto other = engines.find(peer);
                    if (other != engines.end() && other->second.counters.count(counter) != 0) {
                        std::printf(" | %.3g", static_cast<double>(other->second.counters.at(counter)));
                    }
                }
            }
            std::printf("  goal %s\n", faster == nullptr ? "-" : Verdict(ours->second, *faster).c_str());
        }
    }

private:
    // Ours against the faster peer: as fast, and no deeper penetration, longer drift or more
    // bodies through the ground.
    static std::string Verdict(const Row& ours, const Row& faster)
    {
        std::string missed;
        if (ours.time > faster.time) {
            missed += " slower";
        }
        for (const char* counter : {"pen_mm", "drift_mm", "fallen"}) {
            const auto mine = ours.counters.find(counter);
            const auto theirs = faster.counters.find(counter);
            if (mine != ours.counters.end() && theirs != faster.counters.end() &&
                static_cast<double>(mine->second) > static_cast<double>(theirs->second)) {
                missed += std::string(" ") + counter;
            }
        }
        return missed.empty() ? "met" : "missed:" + missed;
    }

    std::map<std::string, std::map<std::string, Row>> m_scenes;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
