#pragma once

// gcCompiledList: the compiled form of an event's expression list, which the event runs in
// place of walking its tree: the records gcCompiler made and the handles of the objects they
// name (the functions and machines they call, the data numbers they read and set). It is
// current while no expression tree has been edited, deleted or read since it was made
// (gcExpression::GetEditCount) and every function and state function it calls still
// resolves (a call that finds it gone makes the form stale); an event rebuilds a form that
// is not current before its next run. A form that goes stale while it runs finishes that
// run and is deleted after it. Made in the event's pool and owned by the event; main thread
// only.

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcEvent.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cMemPoolAllocated.h"

class gcCompiledList : public cMemPoolAllocated {
public:
    gcCompiledList(const gcCompiledList&) = delete;
    gcCompiledList& operator=(const gcCompiledList&) = delete;

    // Runs list in frame (the current one, its stack begun) through the form in slot, made
    // or made again first when there is none or it is not current; walks the tree when no
    // form can be made (a list outside every pool, a pool that refuses). Answers the
    // frame's result.
    static float Run(gcCompiledList*& slot, const gcExpressionList& list, gcEvent::gcStack& frame);
    // Deletes the form in slot, or leaves it to the run that holds it; slot empties.
    static void Release(gcCompiledList*& slot);

    // Whether events run their compiled forms (the default); while false every event walks
    // its tree, as a comparison of the two runs needs.
    static void SetEnabled(bool enabled) { s_bEnabled = enabled; }

    bool IsCurrent() const;
    int GetSize() const { return m_code.GetSize(); }

private:
    gcCompiledList() = default;
    ~gcCompiledList() = default;

    // The form of list in the pool that holds owner; null for a list outside every pool;
    // Refused when the pool refuses it.
    static gcCompiledList* Make(const gcExpressionList& list, const void* owner);
    // What stands in a slot whose pool refused its form: the tree runs until the next edit
    // makes it worth asking again.
    static gcCompiledList* Refused();
    float Execute(gcEvent::gcStack& frame);

    cArray<gcCode> m_code;
    cArray<cHandle> m_handles;
    uint32_t m_nEdits = 0; // gcExpression::GetEditCount when made
    int m_nRuns = 0; // runs now inside the form
    bool m_bStale = false; // a call found its function gone
    bool m_bReleased = false; // its event let go of it while it ran

    static bool s_bEnabled;
    static gcCompiledList s_refused;
};
