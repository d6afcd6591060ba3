#pragma once

// gcDoTimerActivate: the script statement that starts, restarts or stops a timer, on a
// machine that may change the course of the game (gcCanRunSessionAction). Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredTimer.h"

class gcDoTimerActivate : public cReflected<gcDoTimerActivate, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoTimerActivate", .friendlyName = "Timer Activate", .id = 223};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcDoTimerActivate(cBase* owner) : cReflected(owner) {}

    // 0 where this machine may not act, for a timer that does not resolve and for a start
    // that the full list of running timers refuses; else 1 (gcTimer::Activate).
    float Evaluate() const override;
    // The timer's text, then ".ActivateReset( )", ".Activate( )" or ".Deactivate( )".
    void GetText(gcText& out) const override;

    gcDesiredTimer& GetTimer() { return m_Timer; }
    bool IsActivating() const { return m_Activate; }
    void SetActivate(bool activate) { m_Activate = activate; }
    bool IsResetting() const { return m_Reset; }
    void SetReset(bool reset) { m_Reset = reset; }

    static const cFields& Fields();

private:
    gcDesiredTimer m_Timer {this};
    bool m_Activate = true; // start; false: stop
    bool m_Reset = false; // a start sets the time alive to 0 first
};

extern template class cReflected<gcDoTimerActivate, gcAction>;
