#pragma once

// gcIterationFrame: the frame a looping action runs its body in, once per visited object. It
// saves the stack data's iterator when it opens; each visit binds the object as the iterator
// and runs the body; when it closes it puts the iterator back and clears the break flag, so a
// break ends only this loop and a return, left set, ends the enclosing list too. Lives on the
// stack of the action's Evaluate; main thread only.

#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcExpressionList.h"

class gcIterationFrame {
public:
    explicit gcIterationFrame(gcEventStackData& data) : m_data(data), m_savedIterator(data.iterator) {}
    ~gcIterationFrame()
    {
        m_data.iterator = m_savedIterator;
        m_data.flags &= ~gcEventStackData::kFlag_Break;
    }
    gcIterationFrame(const gcIterationFrame&) = delete;
    gcIterationFrame& operator=(const gcIterationFrame&) = delete;

    // Runs body with object as the iterator; false once the body broke or returned.
    bool Visit(cBase* object, const gcExpressionList& body)
    {
        m_data.iterator = object;
        m_result = body.Evaluate();
        return !m_data.IsReturningOrBreaking();
    }
    // The last visit's answer; 0 before any.
    float GetResult() const { return m_result; }
    gcEventStackData& GetData() { return m_data; }

private:
    gcEventStackData& m_data;
    cBase* const m_savedIterator;
    float m_result = 0.0f;
};
