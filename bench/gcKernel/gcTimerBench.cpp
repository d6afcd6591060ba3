// The timers' per-frame advance against a plain loop doing the same work: a full active list
// (gcTimer::kMaxActive timers, looping, lengths of 50 to 249 ticks) advanced for 1,000
// frames of 10 ticks through gcTimer::UpdateAll, and the same records in a struct array
// advanced by a loop with the same arithmetic, the same length rule and the same event calls
// (their events are empty, so each call is only the check both make before building a run). Before timing, both
// sides' times are compared after the same frames; a mismatch fails the row.

#include "gcKernel/script/gcTimer.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kTimers = gcTimer::kMaxActive;
constexpr int kFrames = 1000;
constexpr int kFrameTicks = 10;

int LengthOf(int i) { return 50 + (i * 37) % 200; }

// The full list of running timers, in a pool of their own.
class RunningTimers {
public:
    RunningTimers()
    {
        for (int i = 0; i < kTimers; ++i) {
            gcTimer* const timer = gcTimer::New(&m_pool, nullptr);
            timer->SetLength(LengthOf(i));
            timer->SetFlag(gcTimer::kFlag_Looping, true);
            timer->Activate(true, true);
            m_timers.push_back(timer);
        }
    }
    RunningTimers(const RunningTimers&) = delete;
    RunningTimers& operator=(const RunningTimers&) = delete;
    ~RunningTimers()
    {
        gcTimer::DeactivateAll(&m_pool);
        for (gcTimer* timer : m_timers) {
            delete timer;
        }
    }

    void Run() const
    {
        for (int frame = 0; frame < kFrames; ++frame) {
            gcTimer::UpdateAll(kFrameTicks);
        }
    }
    int TimeAlive(int i) const { return m_timers[static_cast<size_t>(i)]->GetTimeAlive(); }

private:
    cDynamicMemPool m_pool {"gcTimerBench", 1u << 20, 0};
    std::vector<gcTimer*> m_timers;
};

// The same timers as plain records, advanced by one loop.
class PlainTimers {
public:
    struct Record {
        int timeAlive = 0;
        int length = 0;
        int easyLength = 0;
        int normalLength = 0;
        bool adjust = false;
        bool looping = true;
        bool active = true;
    };

    PlainTimers() : m_records(kTimers)
    {
        for (int i = 0; i < kTimers; ++i) {
            m_records[static_cast<size_t>(i)].length = LengthOf(i);
            m_events.push_back(gcEvent::New(&m_pool, nullptr));
        }
    }
    ~PlainTimers()
    {
        for (gcEvent* event : m_events) {
            delete event;
        }
    }
    PlainTimers(const PlainTimers&) = delete;
    PlainTimers& operator=(const PlainTimers&) = delete;

    void Run()
    {
        for (int frame = 0; frame < kFrames; ++frame) {
            for (int i = 0; i < kTimers; ++i) {
                Record& r = m_records[static_cast<size_t>(i)];
                if (r.active) {
                    Advance(r, *m_events[static_cast<size_t>(i)]);
                }
            }
        }
    }
    int TimeAlive(int i) const { return m_records[static_cast<size_t>(i)].timeAlive; }

private:
    static int ScaledLength(const Record& r)
    {
        if (!r.adjust || gcTimer::sm_nDifficulty == 2) {
            return r.length;
        }
        const bool easy = gcTimer::sm_nDifficulty == 0;
        const int own = easy ? r.easyLength : r.normalLength;
        if (own > 0) {
            return own;
        }
        const float scale = easy ? gcTimer::sm_fDifficultyScaleEasy : gcTimer::sm_fDifficultyScaleNormal;
        return cTimeValue::FromSeconds(cTimeValue(r.length).GetSeconds() * scale);
    }
    void Advance(Record& r, gcEvent& event) const
    {
        r.timeAlive += kFrameTicks;
        if (r.timeAlive <= ScaledLength(r)) {
            Apply(r, event, cTimeValue(r.timeAlive).GetSeconds(), cTimeValue(ScaledLength(r)).GetSeconds());
            return;
        }
        r.timeAlive = 0;
        Apply(r, event, 0.0f, cTimeValue(ScaledLength(r)).GetSeconds());
    }
    static void Apply(Record& r, gcEvent& event, float param1, float param2)
    {
        benchmark::DoNotOptimize(r);
        if (event.IsEmpty() || !gcEvent::IsEventEnabled()) {
            return;
        }
        gcEventParams params(nullptr, nullptr, nullptr);
        gcEventStackData data(param1, param2);
        event.Apply(params, data);
    }

    cDynamicMemPool m_pool {"gcTimerBench plain", 1u << 16, 0};
    std::vector<gcEvent*> m_events;
    std::vector<Record> m_records;
};

bool SameTimes(const RunningTimers& ours, const PlainTimers& plain)
{
    for (int i = 0; i < kTimers; ++i) {
        if (ours.TimeAlive(i) != plain.TimeAlive(i)) {
            return false;
        }
    }
    return true;
}

void BM_TimerUpdateAll(benchmark::State& state)
{
    const RunningTimers ours;
    PlainTimers plain;
    ours.Run();
    plain.Run();
    if (!SameTimes(ours, plain)) {
        state.SkipWithError("the timers and the plain loop disagree");
        return;
    }
    for (auto _ : state) {
        ours.Run();
    }
    state.SetItemsProcessed(state.iterations() * kTimers * kFrames);
}
BENCHMARK(BM_TimerUpdateAll);

void BM_TimerPlainLoop(benchmark::State& state)
{
    PlainTimers plain;
    for (auto _ : state) {
        plain.Run();
    }
    state.SetItemsProcessed(state.iterations() * kTimers * kFrames);
}
BENCHMARK(BM_TimerPlainLoop);

} // namespace
