#pragma once

// An action of the timer and trigger tests that writes one line into a shared log each time
// it runs: its tag, the running frame's <Param1> and <Param2> in ticks of 1/600 s, its
// initiator and first participant; then it runs its hook, a handler's side effect.

#include "ScriptTestSupport.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

class tEventLog : public cReflected<tEventLog, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tEventLog", .friendlyName = "Event Log", .id = 707};
    static constexpr unsigned int kVersion = 1;

    struct tLine {
        std::string tag;
        int param1; // ticks
        int param2;
        const cBase* initiator;
        const cBase* participant;
    };

    explicit tEventLog(cBase* owner) : cReflected(owner) {}

    // Puts a logging action called tag into event; hook runs after each line is written.
    static void Into(gcEvent& event, const char* tag, std::function<void()> hook = {})
    {
        tEventLog* const log = New(cMemPool::GetPoolFromPtr(&event), &event);
        log->m_tag = tag;
        log->m_hook = std::move(hook);
        event.GetExpressions().AddExpression(log);
    }

    float Evaluate() const override
    {
        const gcEventStackData& data = *gcEvent::GetCurStackData();
        const gcEventParams& params = *gcEvent::GetCurParams();
        s_lines.push_back({m_tag, Ticks(data.params[0]), Ticks(data.params[1]), params.initiator,
                           params.participants[0]});
        if (m_hook) {
            m_hook();
        }
        return 1.0f;
    }
    void GetText(gcText& out) const override { out.AppendF("log %s", m_tag.c_str()); }

    // The tags of the lines, "Started Updated ...".
    static std::string Tags()
    {
        std::string out;
        for (const tLine& line : s_lines) {
            out += (out.empty() ? "" : " ") + line.tag;
        }
        return out;
    }
    // The lines with their numbers, "Started(0,600) ...".
    static std::string Lines()
    {
        std::string out;
        for (const tLine& line : s_lines) {
            out += (out.empty() ? "" : " ") + line.tag + "(" + std::to_string(line.param1) + "," +
                   std::to_string(line.param2) + ")";
        }
        return out;
    }

    static inline std::vector<tLine> s_lines;

private:
    static int Ticks(float seconds) { return static_cast<int>(std::lround(seconds * 600.0f)); }

    std::string m_tag;
    std::function<void()> m_hook;
};
