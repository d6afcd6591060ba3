/*
 * Measures how many clock ticks each scope takes per frame and reports the latest, average and
 * maximum in seconds. Open scopes form a stack with FullFrame at the bottom, opened by the
 * constructor. NewFrame closes and reopens FullFrame, moves the accumulators into a ring of past
 * frames and then calls the listener. Inner scopes must be closed before NewFrame, because
 * EndScope pops the top entry whatever id it is given.
 */
#include "gcKernel/debug/gcProfiler.h"

#include "cFoundation/system/cClock.h"

#include <algorithm>
#include <cassert>
#include <iterator>

gcProfiler g_Profiler;

gcProfiler::gcProfiler(cTickSource now) : m_now(now != nullptr ? now : &cGetTimeTicks)
{
    std::fill(std::begin(m_stack), std::end(m_stack), -1);
    BeginScope(FullFrame);
}

gcProfiler::~gcProfiler()
{
    if (m_depth > 0) {
        EndScope(static_cast<gcScope>(m_stack[m_depth - 1]));
    }
}

void gcProfiler::BeginScope(gcScope id)
{
    assert(m_depth < kMaxDepth && "gcProfiler: phases nest deeper than the stack");
    if (m_depth >= kMaxDepth || id < 0 || id >= kNumScopes) {
        return;
    }
    m_stack[m_depth++] = id;
    m_records[id].start = m_now();
}

void gcProfiler::EndScope(gcScope /*id*/)
{
    if (m_depth == 0) {
        return;
    }
    const int top = m_stack[--m_depth];
    m_stack[m_depth] = -1;
    gcRecord& record = m_records[top];
    // Adding lets a scope entered several times in a frame sum its visits. An outer scope's time
    // includes that of the scopes inside it.
    record.accumulator += m_now() - record.start;
}

void gcProfiler::NewFrame()
{
    EndScope(FullFrame);
    BeginScope(FullFrame);
    // Maxima are dropped once, after the map has run for kMaximaSettle seconds, so early spikes do
    // not stay on record. The present frame is counted afterwards and starts the new maximum.
    if (!m_bMaximaCleared && cTicksToSeconds(m_now() - m_mapRunStart) > kMaximaSettle) {
        for (gcRecord& record : m_records) {
            record.maximum = 0;
        }
        m_bMaximaCleared = true;
    }
    for (gcRecord& record : m_records) {
        record.history[m_historyIndex] = record.accumulator;
        record.maximum = std::max(record.maximum, record.accumulator);
        record.accumulator = 0;
        // The average is renewed only when the ring's last slot is filled, so it covers kHistory
        // whole frames and holds still in between.
        if (m_historyIndex == kHistory - 1) {
            uint64_t sum = 0;
            for (const uint64_t ticks : record.history) {
                sum += ticks;
            }
            record.average = sum / kHistory;
        }
    }
    m_historyIndex = (m_historyIndex + 1) % kHistory;
    if (m_listener != nullptr) {
        m_listener(*this, m_listenerContext);
    }
}

void gcProfiler::SetMapRunStart()
{
    m_mapRunStart = m_now();
    m_bMaximaCleared = false;
}

void gcProfiler::SetTickSource(cTickSource now)
{
    m_now = now != nullptr ? now : &cGetTimeTicks;
    // Open scopes restart on the new clock, since subtracting ticks of two different sources would
    // give a meaningless time.
    for (int i = 0; i < m_depth; ++i) {
        m_records[m_stack[i]].start = m_now();
    }
    m_mapRunStart = m_now();
}

void gcProfiler::SetFrameListener(cFrameListener listener, void* context)
{
    m_listener = listener;
    m_listenerContext = context;
}

const gcProfiler::gcRecord* gcProfiler::RecordOf(gcScope id) const
{
    return id >= 0 && id < kNumScopes ? &m_records[id] : nullptr;
}

float gcProfiler::Seconds(uint64_t ticks)
{
    return static_cast<float>(cTicksToSeconds(ticks));
}

float gcProfiler::GetCurrent(gcScope id) const
{
    const gcRecord* const record = RecordOf(id);
    // m_historyIndex is the next slot to write, so the latest frame lies one behind it. Adding
    // kHistory first makes index 0 wrap to kHistory - 1 instead of going negative.
    return record != nullptr ? Seconds(record->history[(m_historyIndex + kHistory - 1) % kHistory]) : 0.0f;
}

float gcProfiler::GetAverage(gcScope id) const
{
    const gcRecord* const record = RecordOf(id);
    return record != nullptr ? Seconds(record->average) : 0.0f;
}

float gcProfiler::GetMax(gcScope id) const
{
    const gcRecord* const record = RecordOf(id);
    return record != nullptr ? Seconds(record->maximum) : 0.0f;
}
