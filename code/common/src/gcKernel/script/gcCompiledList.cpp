/*
 * Runs an expression list as a flat array of records instead of walking its tree. Run keeps the
 * compiled form in the caller's slot, replaces it once it is out of date, and evaluates the tree
 * when no form can be had. Make compiles a list into the memory pool of its owner, and Execute
 * steps through the records with a small stack of numbers, sharing temps, parameters, result and
 * flags with the event frame. A form can be released while it runs, so a run count puts off its
 * deletion.
 */
#include "gcKernel/script/gcCompiledList.h"

#include "gcKernel/script/gcEventNotify.h"
#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcScriptArith.h"

#include "cFoundation/memory/cMemPool.h"

#include <algorithm>
#include <iterator>

namespace {

// What one loop of a run keeps across its passes.
struct gcLoopState {
    int passes;
    float answer;
    cBase* iterator; // the frame's iterator before the loop
};

} // namespace

bool gcCompiledList::s_bEnabled = true;
// A shared marker for lists whose form could not be allocated. A slot may point at it, but it is
// neither executed nor deleted.
gcCompiledList gcCompiledList::s_refused;

float gcCompiledList::Run(gcCompiledList*& slot, const gcExpressionList& list, gcEvent::gcStack& frame)
{
    if (!s_bEnabled) {
        return list.Evaluate();
    }
    // Has to come before the test for an empty slot, so that an outdated form is released and
    // rebuilt within the same call.
    if (slot != nullptr && !slot->IsCurrent()) {
        Release(slot);
    }
    if (slot == nullptr) {
        slot = Make(list, &list);
    }
    // Kept in a local because the scripts run by Execute may release the slot or put another form
    // in it.
    gcCompiledList* const form = slot;
    if (form == nullptr || form == &s_refused) {
        return list.Evaluate();
    }
    ++form->m_nRuns;
    const float result = form->Execute(frame);
    // Nested runs of one form each count. If the inner of two runs sees a release, the count falls
    // from 2 to 1 and the form survives; the outer run brings it to 0 and deletes it.
    if (--form->m_nRuns == 0 && form->m_bReleased) {
        delete form;
    }
    return result;
}

void gcCompiledList::Release(gcCompiledList*& slot)
{
    gcCompiledList* const form = slot;
    // The slot is cleared first, so even when deletion has to wait, the next Run makes a new form.
    slot = nullptr;
    if (form == nullptr || form == &s_refused) {
        return;
    }
    if (form->m_nRuns > 0) {
        form->m_bReleased = true;
        return;
    }
    delete form;
}

// A form goes out of date when the global edit count has moved since it was made, or when one of
// its call checks failed.
bool gcCompiledList::IsCurrent() const
{
    return !m_bStale && m_nEdits == gcExpression::GetEditCount();
}

gcCompiledList* gcCompiledList::Make(const gcExpressionList& list, const void* owner)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(owner);
    if (pool == nullptr) {
        // The slot stays null here, so each later Run asks again.
        return nullptr; // a list outside every pool runs as a tree
    }
    gcCompiler compiler;
    compiler.Build(list);
    gcCompiledList* const form = new (pool, __FILE__, __LINE__) gcCompiledList;
    if (form == nullptr) {
        return Refused();
    }
    const std::vector<gcCode>& code = compiler.GetCode();
    const std::vector<cHandle>& handles = compiler.GetHandles();
    form->m_code.SetSize(static_cast<int>(code.size()), gcCode());
    form->m_handles.SetSize(static_cast<int>(handles.size()), cHandle());
    // A size that differs from the request means the array was not allocated in full, and copying
    // into it would run past its end.
    if (form->m_code.GetSize() != static_cast<int>(code.size()) ||
        form->m_handles.GetSize() != static_cast<int>(handles.size())) {
        delete form;
        return Refused();
    }
    // Needs at least one record, and Execute starts at the first one as well. Handles may be
    // absent, hence the null on the next line.
    std::copy(code.begin(), code.end(), &form->m_code[0]);
    std::copy(handles.begin(), handles.end(), form->m_handles.GetSize() > 0 ? &form->m_handles[0] : nullptr);
    form->m_nEdits = gcExpression::GetEditCount();
    return form;
}

// Each record's step ends in a jump of its own to the next record's step (GCC's labels as
// values), so that the processor predicts each step's successor apart.
gcCompiledList* gcCompiledList::Refused()
{
    // Stamped with the present edit count, so that Run takes the marker as current and does not
    // try to compile again on every call.
    s_refused.m_nEdits = gcExpression::GetEditCount();
    return &s_refused;
}

float gcCompiledList::Execute(gcEvent::gcStack& frame)
{
// The labels of one arithmetic family, in the order of gcArithOp.
#define EM_ARITH_LABELS(family)                                                                                  \
    &&family##Less, &&family##LessEqual, &&family##Equal, &&family##GreaterEqual, &&family##Greater,             \
        &&family##NotEqual, &&family##Add, &&family##Subtract, &&family##Multiply, &&family##Divide,             \
        &&family##Min, &&family##Max, &&family##Pow, &&family##Modulo, &&family##DeltaHeading
    // Indexed by a record's op, so the order must be that of the op values in gcCode. The
    // assertion below checks only the number of entries, not their order.
    static constexpr const void* kSteps[] = {&&end, &&number, &&temp, &&param, &&handled, &&result,
        EM_ARITH_LABELS(arith), EM_ARITH_LABELS(arithK), EM_ARITH_LABELS(tempArithK), EM_ARITH_LABELS(paramArithK),
        &&truth, &&unary, &&ternary, &&evaluate, &&nodeFn, &&storeTemp,
        &&storeParam, &&pop, &&jump, &&jumpIfZero, &&jumpIfNonZero, &&statement, &&restore, &&loopBegin, &&loopTest,
        &&loopPass, &&loopNext, &&loopEnd, &&doReturn, &&doBreak, &&callCheck, &&call, &&data, &&clearBreak, &&handleNumber, &&rangeLower,
        &&storeHandle, &&act, &&clamp, &&nodeTest, &&nodeCall};
    static_assert(std::size(kSteps) == gcCode::kNodeCall + 1, "a step for every record");

    gcEventStackData& data = *frame.pStackData;
    // No step checks for depth. The compiler has to keep the code within kMaxStack numbers and
    // kMaxLoops loops.
    float stack[gcCompiler::kMaxStack];
    float* top = stack - 1; // the topmost number
    gcLoopState loops[gcCompiler::kMaxLoops];
    const gcCode* const code = &m_code[0];
    const gcCode* c = code;
    float answer = 0.0f;

// EM_NEXT moves on by one record, so a step that uses the records after it must skip them first.
// EM_JUMP takes its target as an index from the start of the code, not as an offset from the
// current record.
#define EM_NEXT() goto* kSteps[(++c)->op]
#define EM_JUMP() goto* kSteps[(c = code + c->jump)->op]
// An operation's answer: pushed, stored (kFlag_StoreTemp) or a jump when it is 0.0 (kFlag_JumpIfZero).
#define EM_ANSWER(value)                                                                                         \
    answer = (value);                                                                                            \
    if (c->flags == 0) {                                                                                         \
        *++top = answer;                                                                                         \
        EM_NEXT();                                                                                               \
    }                                                                                                            \
    if ((c->flags & gcCode::kFlag_StoreTemp) != 0) {                                                             \
        data.temps[c->sub] = answer;                                                                             \
        EM_NEXT();                                                                                               \
    }                                                                                                            \
    if (answer == 0.0f) {                                                                                        \
        EM_JUMP();                                                                                               \
    }                                                                                                            \
    EM_NEXT()

    goto* kSteps[c->op];
number:
    *++top = c->number;
    EM_NEXT();
temp:
    *++top = data.temps[c->index];
    EM_NEXT();
param:
    *++top = data.params[c->index];
    EM_NEXT();
handled:
    *++top = frame.pParams->eventHandled != 0 ? 1.0f : 0.0f;
    EM_NEXT();
result:
    *++top = data.result;
    EM_NEXT();
// One step for each operation of a family: take the operands, answer the operation.
#define EM_ARITH_STEP(label, op, take, left, right)                                                              \
    label:                                                                                                       \
    take;                                                                                                        \
    EM_ANSWER(gcScriptArith(op, left, right));
#define EM_ARITH_STEPS(family, take, left, right)                                                                \
    EM_ARITH_STEP(family##Less, kArith_Less, take, left, right)                                                  \
    EM_ARITH_STEP(family##LessEqual, kArith_LessEqual, take, left, right)                                        \
    EM_ARITH_STEP(family##Equal, kArith_Equal, take, left, right)                                                \
    EM_ARITH_STEP(family##GreaterEqual, kArith_GreaterEqual, take, left, right)                                  \
    EM_ARITH_STEP(family##Greater, kArith_Greater, take, left, right)                                            \
    EM_ARITH_STEP(family##NotEqual, kArith_NotEqual, take, left, right)                                          \
    EM_ARITH_STEP(family##Add, kArith_Add, take, left, right)                                                    \
    EM_ARITH_STEP(family##Subtract, kArith_Subtract, take, left, right)                                          \
    EM_ARITH_STEP(family##Multiply, kArith_Multiply, take, left, right)                                          \
    EM_ARITH_STEP(family##Divide, kArith_Divide, take, left, right)                                              \
    EM_ARITH_STEP(family##Min, kArith_Min, take, left, right)                                                    \
    EM_ARITH_STEP(family##Max, kArith_Max, take, left, right)                                                    \
    EM_ARITH_STEP(family##Pow, kArith_Pow, take, left, right)                                                    \
    EM_ARITH_STEP(family##Modulo, kArith_Modulo, take, left, right)                                              \
    EM_ARITH_STEP(family##DeltaHeading, kArith_DeltaHeading, take, left, right)
    // The families differ in where their operands come from: both from the stack, the left one
    // from the stack, or the left one from a temp or parameter, with the right one in the record
    // for the last three. For 5 and 3 on the stack, Subtract lowers top by 2, reads 5 as top[1]
    // and 3 as top[2], and answers 2.
    EM_ARITH_STEPS(arith, top -= 2, top[1], top[2])
    EM_ARITH_STEPS(arithK, --top, top[1], c->number)
    EM_ARITH_STEPS(tempArithK, (void)0, data.temps[c->index], c->number)
    EM_ARITH_STEPS(paramArithK, (void)0, data.params[c->index], c->number)
truth:
    *top = *top != 0.0f ? 1.0f : 0.0f;
    EM_NEXT();
unary:
    *top = c->unary(c->index, *top);
    EM_NEXT();
ternary:
    top -= 2;
    *top = c->ternary(c->index, top[0], top[1], top[2]);
    EM_NEXT();
evaluate:
    *++top = c->node->Evaluate();
    EM_NEXT();
// Takes two records, the second of which holds only the node; the extra step of c passes over it.
nodeFn:
    --top;
    *top = c->nodeFn(c[1].node, top[0], top[1]);
    ++c;
    EM_NEXT();
// Without a combine function the topmost number is stored as it is. With one, the number beneath
// is combined with it: for 5 and 3 and a combine that adds, 8 is stored. What stays on the stack
// is the source, 3, not the stored value, unless the record discards it.
storeTemp:
storeParam: {
    const float source = *top;
    if (c->combine != nullptr) {
        --top;
    }
    const float value = c->combine != nullptr ? c->combine(*top, source) : source;
    (c->op == gcCode::kStoreTemp ? data.temps : data.params)[c->index] = value;
    if ((c->flags & gcCode::kFlag_Discard) != 0) {
        --top;
    } else {
        *top = source;
    }
    EM_NEXT();
}
pop:
    --top;
    EM_NEXT();
jump:
    EM_JUMP();
// The tested number is popped whether or not the jump is taken, so both paths go on with the same
// stack depth.
jumpIfZero:
    if (*top-- == 0.0f) {
        EM_JUMP();
    }
    EM_NEXT();
jumpIfNonZero:
    if (*top-- != 0.0f) {
        EM_JUMP();
    }
    EM_NEXT();
// Stands before a statement. Once a return or break is flagged, it jumps instead of starting the
// statement; otherwise it makes the node current and reports it.
statement:
    if (data.IsReturningOrBreaking()) {
        EM_JUMP();
    }
    frame.pCurExpression = const_cast<gcExpression*>(c->node);
    gcEventNotify::NotifyExpression(frame.pEvent, frame.pCurExpression);
    EM_NEXT();
// Makes an expression current again without reporting it a second time.
restore:
    frame.pCurExpression = const_cast<gcExpression*>(c->node);
    EM_NEXT();
// Saves the frame's iterator, since loopPass clears it before a pass and loopEnd has to put it
// back.
loopBegin:
    loops[c->index] = {0, 0.0f, data.iterator};
    EM_NEXT();
// With a count of 3, the test lets passes 0, 1 and 2 through and jumps at 3. A count of 0 jumps at
// once, leaving the loop's answer at 0.0.
loopTest:
    if (loops[c->index].passes >= c->count) {
        EM_JUMP();
    }
    EM_NEXT();
loopPass:
    data.iterator = nullptr;
    EM_NEXT();
// The answer is recorded before the flags are tested, so a pass cut short by a return or break
// still supplies it.
loopNext:
    loops[c->index].answer = data.result;
    if (!data.IsReturningOrBreaking()) {
        ++loops[c->index].passes;
        EM_JUMP();
    }
    EM_NEXT();
loopEnd:
    // Only the break flag is cleared, so a break ends this loop alone, while a return stays
    // flagged and stops the statements around it.
    data.flags &= ~gcEventStackData::kFlag_Break;
    data.iterator = loops[c->index].iterator;
    if ((c->flags & gcCode::kFlag_Discard) == 0) {
        *++top = loops[c->index].answer;
    }
    EM_NEXT();
// Does not jump: the flag makes the statement and loop steps that follow leave. The returned
// number also stays on the stack as the expression's value.
doReturn:
    data.flags |= gcEventStackData::kFlag_Return;
    data.result = *top;
    EM_NEXT();
doBreak:
    data.flags |= gcEventStackData::kFlag_Break;
    *++top = 1.0f;
    EM_NEXT();
// Confirms that what was found at compile time still holds. The next record names the holder's
// handle and, with kFlag_Callee, the one after it the expected event. On a mismatch the form is
// marked stale for the next Run to replace, and this run goes on at the jump target.
callCheck: {
    cObject* const holder = m_handles[c[1].jump].Get();
    if (holder != c->holder ||
        ((c->flags & gcCode::kFlag_Callee) != 0 &&
            c[1].callee(holder, static_cast<uint32_t>(c[2].jump)) != c[2].event)) {
        m_bStale = true;
        EM_JUMP();
    }
    // Passes over the one or two records that held the operands of the check.
    c += (c->flags & gcCode::kFlag_Callee) != 0 ? 2 : 1;
    EM_NEXT();
}
call: {
    gcEventStackData callee;
    // The bits of index tell which parameters were pushed. The last one pushed is on top, so
    // popping goes from the highest down: for index 5, params[2] is taken first and then
    // params[0].
    for (int i = gcEventStackData::kNumParams - 1; i >= 0; --i) {
        if ((c->index & (1u << i)) != 0) {
            callee.params[i] = *top--;
        }
    }
    *++top = c->event->Apply(*frame.pParams, callee);
    EM_NEXT();
}
// Does nothing but step on, so a record that only carries operands can lie in the path of control.
data:
    EM_NEXT();
clearBreak:
    data.flags &= ~gcEventStackData::kFlag_Break;
    EM_NEXT();
// The jump field serves here as an index into m_handles, not as a target.
handleNumber:
    *++top = c->handleNumber(m_handles[c->jump]);
    EM_NEXT();
// Compares a value with the lower end of a range above it. At the end itself, 5 against 5 passes
// with index 0 and fails otherwise. A pass leaves the value on the stack for the next step; a
// failure replaces it with 0.0 and jumps.
rangeLower:
    --top;
    if (!(c->index != 0 ? top[0] > top[1] : top[0] >= top[1])) {
        *top = 0.0f;
        EM_JUMP();
    }
    EM_NEXT();
// The steps below (stores of data numbers, strings, case ranges, parent handler calls) are
// rarer in scripts' loops than those above: marked unlikely, so that the compiler lays them
// out of the common steps' way.
storeHandle: [[unlikely]]; {
    const float source = *top;
    // The combine function sits in the record before this one, so the two must stay adjacent. As
    // with storeTemp, the source and not the combined value is left on the stack.
    const gcCombineFn combine = c[-1].combine;
    if (combine != nullptr) {
        --top;
    }
    c->handleSet(m_handles[c->jump], combine != nullptr ? combine(*top, source) : source);
    if ((c->flags & gcCode::kFlag_Discard) != 0) {
        --top;
    } else {
        *top = source;
    }
    EM_NEXT();
}
act: [[unlikely]]; {
    // The node comes from the preceding record, and the value is pushed only if it is wanted.
    const float value = c->act(c[-1].node);
    if ((c->flags & gcCode::kFlag_Discard) == 0) {
        *++top = value;
    }
    EM_NEXT();
}
clamp: [[unlikely]];
    --top;
    // Index 0 applies a lower bound: -2 against 0 becomes 0 and jumps. Any other index applies an
    // upper bound: 12 against 10 becomes 10.
    if (c->index == 0) {
        if (top[1] > top[0]) {
            top[0] = top[1];
            EM_JUMP();
        }
    } else if (top[0] > top[1]) {
        top[0] = top[1];
    }
    EM_NEXT();
nodeTest: [[unlikely]];
    // On zero, 0.0 is pushed as the answer before the jump. Otherwise nothing is pushed, and the
    // record with the node is passed over.
    if (c->nodeFn(c[1].node, 0.0f, 0.0f) == 0.0f) {
        *++top = 0.0f;
        EM_JUMP();
    }
    ++c;
    EM_NEXT();
nodeCall: [[unlikely]]; {
    // Arguments whose bit is not set stay 0.0. The mask is handed on with them, so an absent
    // argument can be told from a 0.0 that was passed.
    float arguments[gcEventStackData::kNumParams] = {};
    for (int i = gcEventStackData::kNumParams - 1; i >= 0; --i) {
        if ((c->index & (1u << i)) != 0) {
            arguments[i] = *top--;
        }
    }
    *++top = c->nodeCall(c[1].node, arguments, c->index);
    ++c;
    EM_NEXT();
}
// The run's answer is the frame's result, not a number left on the stack.
end:
    return data.result;
#undef EM_ARITH_STEPS
#undef EM_ARITH_STEP
#undef EM_ARITH_LABELS
#undef EM_ANSWER
#undef EM_JUMP
#undef EM_NEXT
}
