#pragma once

// One filled-in object of each concrete script class, for the tests that run over all of
// them (stored round trips, copies). A class joins by a specialisation of tSample here and a
// line in the round-trip test's type list.

#include "ScriptTestSupport.h"

template <class T>
struct tSample;

template <>
struct tSample<gcEvent> {
    static gcEvent* Make(cMemPool* pool)
    {
        gcEvent* const event = gcEvent::New(pool, nullptr);
        event->GetExpressions().AddExpression(tProbe::Make(pool, 1, tProbe::kLog, event));
        event->GetExpressions().AddExpression(tProbe::Make(pool, 2, tProbe::kReturn, event));
        return event;
    }
};

// The text that stands for a sample: its whole listing.
inline std::string SampleText(const gcEvent& event)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    for (const gcExpression* e = event.GetExpressions().GetHead(); e != nullptr; e = e->GetNext()) {
        e->GetTextRecursive(text);
        text.Append("\n");
    }
    return line;
}

inline std::string SampleText(const gcExpression& expression)
{
    return TextOf(expression);
}
