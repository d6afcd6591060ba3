/*
 * Turns a tree of script expressions into a flat list of gcCode instructions for a stack machine.
 * A node's Compile calls back into the compiler, which compiles operands through Operand and
 * appends through Emit, so instructions come out in evaluation order. m_nDepth follows the stack
 * depth the code will have at run time, and m_nLastLanding holds the latest jump target, which
 * limits what may be folded or merged with earlier instructions. A forward jump is emitted first
 * and patched by Land once its target is reached. Nodes that can't be compiled become one
 * kEvaluate instruction.
 */
#include "gcKernel/script/gcCompiler.h"

#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcExpressionList.h"
#include "gcKernel/script/gcScriptArith.h"

#include <bit>
#include <cassert>

void gcCompiler::Build(const gcExpressionList& list)
{
    Statements(list);
    Emit(gcCode::kEnd, 0);
}

// depthChange is the instruction's net effect on the stack: kArith takes two values and leaves
// one, so it passes -1. The returned index is what Land needs later to patch the jump. Emit may
// move the vector, so references into m_code don't survive it.
int gcCompiler::Emit(gcCode::gcOp op, int depthChange)
{
    gcCode code;
    code.op = op;
    m_code.push_back(code);
    m_nDepth += depthChange;
    assert(m_nDepth >= 0 && m_nDepth <= kMaxStack);
    return Size() - 1;
}

// Points the jump at the next instruction to be emitted, so something must still follow; Build's
// kEnd guarantees that at the very end.
void gcCompiler::Land(int at)
{
    m_code[static_cast<size_t>(at)].jump = Size();
    m_nLastLanding = Size();
}

// True if the last count instructions are all constants that run together on every path. A landing
// on the first of them is fine, but one further on means that some path arrives with a value from
// elsewhere. After Choice, for example, the landing equals Size(), so the second arm's constant
// isn't taken for the whole result.
bool gcCompiler::EndsInConstants(int count) const
{
    const int first = Size() - count;
    if (first < 0 || m_nLastLanding > first) {
        return false;
    }
    for (int i = first; i < Size(); ++i) {
        if (m_code[static_cast<size_t>(i)].op != gcCode::kNumber) {
            return false;
        }
    }
    return true;
}

// Lets a node learn that its result is unwanted. The comparison with m_pCompiling keeps a nested
// operand from taking an offer made to its parent. Call it before compiling any body, because
// Statements overwrites m_pDiscarded.
bool gcCompiler::TakeDiscard()
{
    const bool discard = m_pDiscarded != nullptr && m_pDiscarded == m_pCompiling;
    if (discard) {
        m_pDiscarded = nullptr;
    }
    return discard;
}

void gcCompiler::Discard(const gcExpression* expression)
{
    const int depth = m_nDepth;
    m_pDiscarded = expression;
    Operand(expression);
    m_pDiscarded = nullptr;
    // A node that took the offer left nothing on the stack; any other left one value, which is
    // dropped here.
    if (m_nDepth > depth) {
        Pop();
    }
}

int gcCompiler::JumpUnless(const gcExpression* condition)
{
    Operand(condition);
    gcCode& last = m_code.back();
    // Arithmetic that ends the condition can do the jump itself, which saves a kJumpIfZero. It
    // must not do so if a jump lands just behind it, since that path would skip the test, nor if
    // its flags already give it another duty.
    if (gcArithFamily(last.op) != gcCode::kEnd && m_nLastLanding < Size() && last.flags == 0) {
        last.flags |= gcCode::kFlag_JumpIfZero;
        m_nDepth -= 1;
        return Size() - 1;
    }
    return Emit(gcCode::kJumpIfZero, -1);
}

// Leaves exactly one value on the stack, or none if the node took the discard. A null operand
// counts as 0.
void gcCompiler::Operand(const gcExpression* operand)
{
    if (operand == nullptr) {
        Number(0.0f);
        return;
    }
    const int start = Size();
    const int depth = m_nDepth;
    const gcExpression* const outer = m_pCompiling;
    m_pCompiling = operand;
    [[maybe_unused]] const bool discardable = m_pDiscarded == operand;
    // Keeps kStackReserve slots free before going deeper; a node nested beyond that is left to
    // kEvaluate instead of overflowing the stack.
    const bool compiled = m_nDepth + kStackReserve <= kMaxStack && operand->Compile(*this);
    m_pCompiling = outer;
    if (compiled) {
        assert(m_nDepth == depth + 1 || (discardable && m_pDiscarded == nullptr && m_nDepth == depth));
        return;
    }
    // Compile may have emitted part of its code before it gave up, so instructions and depth go
    // back to where they were before kEvaluate is added.
    m_code.resize(static_cast<size_t>(start));
    m_nDepth = depth;
    Evaluate(operand);
}

void gcCompiler::Statements(const gcExpressionList& list)
{
    const gcExpression* const outer = m_pStatement;
    std::vector<int> exits;
    for (const gcExpression* e = list.GetHead(); e != nullptr; e = e->GetNext()) {
        // A commented-out expression still gets its kStatement, but no code to run.
        const int statement = Emit(gcCode::kStatement, 0);
        m_code.back().node = e;
        exits.push_back(statement);
        if (!e->IsCommentedOut()) {
            m_pStatement = e;
            Discard(e);
            m_pStatement = outer;
        }
    }
    if (exits.empty()) {
        return;
    }
    // Each kStatement carries a jump to the end of the list, so leaving early from any statement
    // still passes kRestore, which names the enclosing statement again.
    for (const int exit : exits) {
        Land(exit);
    }
    Emit(gcCode::kRestore, 0);
    m_code.back().node = outer;
}

void gcCompiler::Number(float number)
{
    Emit(gcCode::kNumber, 1);
    m_code.back().number = number;
}

// The index is kept in eight bits, so it must lie in 0 to 255; the same holds for Param and Store.
void gcCompiler::Temp(int index)
{
    Emit(gcCode::kTemp, 1);
    m_code.back().index = static_cast<uint8_t>(index);
}

void gcCompiler::Param(int index)
{
    Emit(gcCode::kParam, 1);
    m_code.back().index = static_cast<uint8_t>(index);
}

void gcCompiler::Handled()
{
    Emit(gcCode::kHandled, 1);
}

// Expects both operands on the stack, the right one on top. Constants are folded at once: 2 and 3
// with an addition become the single constant 5.
void gcCompiler::Arith(unsigned int op)
{
    // An unknown operation still consumes both operands and answers 0, so the depth stays right.
    if (op < kArith_Less || op >= kArith_End) {
        Pop();
        Pop();
        Number(0.0f);
        return;
    }
    if (EndsInConstants(2)) {
        const float right = m_code.back().number;
        m_code.pop_back();
        m_nDepth -= 1;
        m_code.back().number = gcScriptArith(op, m_code.back().number, right);
        return;
    }
    if (EndsInConstants(1)) {
        const float right = m_code.back().number;
        m_code.pop_back();
        m_nDepth -= 1;
        gcCode& left = m_code.back();
        const bool variable = left.op == gcCode::kTemp || left.op == gcCode::kParam;
        // A temporary followed by a constant, such as kTemp and kNumber 2, shrinks to one
        // kTempArithK holding both. If a jump lands behind the variable, its value is just one of
        // several possible left sides, so a separate kArithK is emitted. That takes the removed
        // constant's index, and the landing stays correct.
        if (variable && m_nLastLanding < Size()) {
            left.op = gcArithCode(left.op == gcCode::kTemp ? gcCode::kTempArithK : gcCode::kParamArithK, op);
        } else {
            Emit(gcArithCode(gcCode::kArithK, op), 0);
        }
        // Read through back() again, as Emit may have invalidated left.
        m_code.back().number = right;
        return;
    }
    Emit(gcArithCode(gcCode::kArith, op), -1);
}

void gcCompiler::Unary(gcUnaryFn unary, int op)
{
    if (EndsInConstants(1)) {
        m_code.back().number = unary(op, m_code.back().number);
        return;
    }
    Emit(gcCode::kUnary, 0);
    m_code.back().index = static_cast<uint8_t>(op);
    m_code.back().unary = unary;
}

// Unlike Unary, this never folds a constant operand, so the function is called at run time. Switch
// depends on that: it pops the answer of setCondition and keeps only the effect of the call.
void gcCompiler::Step(gcUnaryFn step)
{
    Emit(gcCode::kUnary, 0);
    m_code.back().unary = step;
}

void gcCompiler::Ternary(gcTernaryFn ternary, int op)
{
    if (EndsInConstants(3)) {
        const size_t z = m_code.size() - 1;
        const float folded = ternary(op, m_code[z - 2].number, m_code[z - 1].number, m_code[z].number);
        // With ten instructions z is 9, so eight remain and slot 7, which held the first operand,
        // receives the result.
        m_code.resize(z - 1);
        m_nDepth -= 2;
        m_code.back().number = folded;
        return;
    }
    Emit(gcCode::kTernary, -2);
    m_code.back().index = static_cast<uint8_t>(op);
    m_code.back().ternary = ternary;
}

void gcCompiler::Evaluate(const gcExpression* node)
{
    Emit(gcCode::kEvaluate, 1);
    m_code.back().node = node;
}

void gcCompiler::HandleNumber(gcHandleNumberFn number, const cHandle& handle)
{
    Emit(gcCode::kHandleNumber, 1);
    m_code.back().handleNumber = number;
    // The jump field holds an index into m_handles here, not a target.
    m_code.back().jump = static_cast<int32_t>(m_handles.size());
    m_handles.push_back(handle);
}

void gcCompiler::NodeFn(gcNodeFn nodeFn, const gcExpression* node)
{
    Emit(gcCode::kNodeFn, -1);
    m_code.back().nodeFn = nodeFn;
    Emit(gcCode::kData, 0);
    m_code.back().node = node;
}

// Without combine the value is stored and stays on the stack as the result. With combine two
// values go in and one comes out, hence -1.
void gcCompiler::Store(bool param, int index, gcCombineFn combine)
{
    Emit(param ? gcCode::kStoreParam : gcCode::kStoreTemp, combine != nullptr ? -1 : 0);
    m_code.back().index = static_cast<uint8_t>(index);
    m_code.back().combine = combine;
}

// True if the last instruction can be told not to push its result. If a jump lands right behind
// it, the other path brings its own value, and a real kPop is needed for both.
bool gcCompiler::EndsInDiscardable() const
{
    const gcCode& last = m_code.back();
    const bool pushes = last.op == gcCode::kStoreTemp || last.op == gcCode::kStoreParam ||
                        last.op == gcCode::kStoreHandle || last.op == gcCode::kAct;
    return pushes && m_nLastLanding < Size() && (last.flags & gcCode::kFlag_Discard) == 0;
}

// The kData goes in front, unlike in NodeFn, so that kStoreHandle is the last instruction and Pop
// can flag it. Act keeps the same order.
void gcCompiler::StoreHandle(gcHandleSetFn set, const cHandle& handle, gcCombineFn combine)
{
    Emit(gcCode::kData, 0);
    m_code.back().combine = combine;
    Emit(gcCode::kStoreHandle, combine != nullptr ? -1 : 0);
    m_code.back().handleSet = set;
    m_code.back().jump = static_cast<int32_t>(m_handles.size());
    m_handles.push_back(handle);
}

void gcCompiler::Act(gcActFn act, const gcExpression* node)
{
    Emit(gcCode::kData, 0);
    m_code.back().node = node;
    Emit(gcCode::kAct, 1);
    m_code.back().act = act;
}

// Drops the top value as cheaply as possible: remove the constant that pushed it, flag the
// instruction that would push it, or emit kPop.
void gcCompiler::Pop()
{
    if (EndsInConstants(1)) {
        m_code.pop_back();
        m_nDepth -= 1;
        return;
    }
    if (EndsInDiscardable()) {
        gcCode& last = m_code.back();
        last.flags |= gcCode::kFlag_Discard;
        m_nDepth -= 1;
        // An assignment of an operation's answer to a temporary: the operation stores it.
        const bool assigns = last.op == gcCode::kStoreTemp && last.combine == nullptr;
        // No jump may land on the store itself, because the store disappears. An addition followed
        // by a store to temporary 3 becomes the addition alone, with kFlag_StoreTemp and sub 3.
        if (assigns && Size() >= 2 && m_nLastLanding < Size() - 1) {
            gcCode& source = m_code[m_code.size() - 2];
            if (gcArithFamily(source.op) != gcCode::kEnd && source.flags == 0) {
                source.flags = gcCode::kFlag_StoreTemp;
                source.sub = last.index;
                m_code.pop_back();
            }
        }
        return;
    }
    Emit(gcCode::kPop, -1);
}

void gcCompiler::Return()
{
    Emit(gcCode::kReturn, 0);
}

// Counts one value although control leaves, since Operand expects each compiled node to produce
// one.
void gcCompiler::Break()
{
    Emit(gcCode::kBreak, 1);
}

// The right side is skipped once the left decides: for "and", a left of 0 jumps to the constant 0.
// Both jumps take a value off, so the two paths reach done at the same depth.
void gcCompiler::Logic(const gcExpression* left, const gcExpression* right, bool isAnd)
{
    Operand(left);
    const int decided = Emit(isAnd ? gcCode::kJumpIfZero : gcCode::kJumpIfNonZero, -1);
    Operand(right);
    Emit(gcCode::kTruth, 0);
    const int done = Emit(gcCode::kJump, -1);
    Land(decided);
    Number(isAnd ? 0.0f : 1.0f);
    Land(done);
}

void gcCompiler::Choice(const gcExpression* condition, const gcExpression* first, const gcExpression* second)
{
    Operand(condition);
    const int toSecond = Emit(gcCode::kJumpIfZero, -1);
    Operand(first);
    // The -1 takes the first arm's value out of the count, as the second arm starts without it.
    const int done = Emit(gcCode::kJump, -1);
    Land(toSecond);
    Operand(second);
    Land(done);
}

// Evaluates the value once for both bounds. If the lower test fails, kRangeLower jumps over the
// upper bound, which then isn't evaluated, and one value is left as the answer on either path.
void gcCompiler::Range(const gcExpression* value, const gcExpression* lower, const gcExpression* upper,
                       bool lowerStrict, bool upperStrict)
{
    Operand(value);
    Operand(lower);
    const int below = Emit(gcCode::kRangeLower, -1);
    m_code.back().index = lowerStrict ? 1 : 0;
    Operand(upper);
    Arith(upperStrict ? kArith_Less : kArith_LessEqual);
    Land(below);
}

// The value to clamp must already be on the stack. The first kClamp can jump past the upper bound;
// index 1 marks the second as the upper one.
void gcCompiler::Clamp(const gcExpression* lower, const gcExpression* upper)
{
    Operand(lower);
    const int above = Emit(gcCode::kClamp, -1);
    Operand(upper);
    Emit(gcCode::kClamp, -1);
    m_code.back().index = 1;
    Land(above);
}

// Runs the cases in order until one answers nonzero; otherwise runs only if none does. The result
// is 1 for a case that ended the switch and 0 after otherwise, unless it is discarded.
void gcCompiler::Switch(const gcExpression* value, gcUnaryFn setCondition, const gcExpressionList& cases,
                        const gcExpressionList& otherwise)
{
    const bool discard = TakeDiscard();
    Operand(value);
    Step(setCondition);
    Pop();
    const gcExpression* const outer = m_pStatement;
    std::vector<int> ended;
    for (const gcExpression* c = cases.GetHead(); c != nullptr; c = c->GetNext()) {
        ended.push_back(Emit(gcCode::kStatement, 0));
        m_code.back().node = c;
        if (!c->IsCommentedOut()) {
            m_pStatement = c;
            Operand(c);
            m_pStatement = outer;
            ended.push_back(Emit(gcCode::kJumpIfNonZero, -1));
        }
    }
    Statements(otherwise);
    if (!discard) {
        Number(0.0f);
    }
    const int done = Emit(gcCode::kJump, discard ? 0 : -1);
    for (const int end : ended) {
        Land(end);
    }
    if (!discard) {
        Number(1.0f);
    }
    Land(done);
    Emit(gcCode::kRestore, 0);
    m_code.back().node = outer;
    Emit(gcCode::kClearBreak, 0);
}

// Compares the values in order, up to count or the first null, and the first match enters the
// body. The answer is 1 after the body and 0 without a match, which is what Switch tests. With no
// values the body isn't compiled at all.
void gcCompiler::Case(const gcExpression* const* values, int count, gcUnaryFn matches, const gcExpressionList& body)
{
    std::vector<int> matched;
    for (int i = 0; i < count && values[i] != nullptr; ++i) {
        Operand(values[i]);
        Step(matches);
        matched.push_back(Emit(gcCode::kJumpIfNonZero, -1));
    }
    Number(0.0f);
    if (matched.empty()) {
        return;
    }
    const int done = Emit(gcCode::kJump, -1);
    for (const int match : matched) {
        Land(match);
    }
    Statements(body);
    Number(1.0f);
    Land(done);
}

void gcCompiler::If(const gcExpression* condition, const gcExpressionList& then, const gcExpressionList& otherwise)
{
    const bool discard = TakeDiscard();
    const int toElse = JumpUnless(condition);
    Statements(then);
    if (!discard) {
        Emit(gcCode::kResult, 1);
    }
    // With no else part and no result wanted there is nothing to jump over, so the condition's
    // jump leads straight to the end.
    if (otherwise.IsEmpty() && discard) {
        Land(toElse);
        return;
    }
    const int done = Emit(gcCode::kJump, discard ? 0 : -1);
    Land(toElse);
    Statements(otherwise);
    if (!discard) {
        Emit(gcCode::kResult, 1);
    }
    Land(done);
}

bool gcCompiler::While(const gcExpression* condition, const gcExpressionList& body, int passes)
{
    // Refused before anything is emitted or the discard is taken, so a caller can still fall back
    // to evaluating the node.
    if (m_nLoops >= kMaxLoops) {
        return false;
    }
    const bool discard = TakeDiscard();
    // Nested loops get different numbers, while loops that follow one another reuse the same one.
    const uint8_t loop = static_cast<uint8_t>(m_nLoops++);
    Emit(gcCode::kLoopBegin, 0);
    m_code.back().index = loop;
    const int start = Emit(gcCode::kLoopTest, 0);
    m_code.back().index = loop;
    m_code.back().count = passes;
    // kLoopNext will jump back here, so the landing is recorded before that jump exists.
    m_nLastLanding = start;
    const int failed = JumpUnless(condition);
    Emit(gcCode::kLoopPass, 0);
    m_code.back().index = loop;
    Statements(body);
    Emit(gcCode::kLoopNext, 0);
    m_code.back().index = loop;
    m_code.back().jump = start;
    // Running out at kLoopTest and a failed condition both leave through kLoopEnd.
    Land(start);
    Land(failed);
    Emit(gcCode::kLoopEnd, discard ? 0 : 1);
    m_code.back().index = loop;
    m_code.back().flags = discard ? gcCode::kFlag_Discard : 0;
    --m_nLoops;
    return true;
}

// Reads four entries and skips null ones; the bits tell which are present. Arguments 0 and 2 give
// 5, and the call then changes the depth by 1 - 2 = -1.
uint8_t gcCompiler::Arguments(const gcExpression* const* arguments)
{
    uint8_t present = 0;
    for (int i = 0; i < 4; ++i) {
        if (arguments[i] != nullptr) {
            Operand(arguments[i]);
            present |= static_cast<uint8_t>(1u << i);
        }
    }
    return present;
}

// The check comes before the arguments, so when it fails the node is evaluated as a whole with
// none of them computed yet. kFlag_Callee announces a second kData with sub and event.
void gcCompiler::Call(const gcExpression* node, gcEvent* event, cObject* holder, gcCalleeFn callee, uint32_t sub,
                      const gcExpression* const* arguments)
{
    const int check = Emit(gcCode::kCallCheck, 0);
    m_code.back().holder = holder;
    m_code.back().flags = callee != nullptr ? gcCode::kFlag_Callee : 0;
    Emit(gcCode::kData, 0);
    m_code.back().jump = static_cast<int32_t>(m_handles.size());
    m_code.back().callee = callee;
    m_handles.emplace_back(holder);
    if (callee != nullptr) {
        Emit(gcCode::kData, 0);
        m_code.back().jump = static_cast<int32_t>(sub);
        m_code.back().event = event;
    }
    const uint8_t present = Arguments(arguments);
    Emit(gcCode::kCall, 1 - std::popcount(present));
    m_code.back().index = present;
    m_code.back().event = event;
    const int done = Emit(gcCode::kJump, -1);
    Land(check);
    Evaluate(node);
    Land(done);
}

void gcCompiler::CallWith(const gcExpression* node, gcNodeFn ready, gcNodeCallFn call,
                          const gcExpression* const* arguments)
{
    const int test = Emit(gcCode::kNodeTest, 0);
    m_code.back().nodeFn = ready;
    Emit(gcCode::kData, 0);
    m_code.back().node = node;
    const uint8_t present = Arguments(arguments);
    Emit(gcCode::kNodeCall, 1 - std::popcount(present));
    m_code.back().index = present;
    m_code.back().nodeCall = call;
    Emit(gcCode::kData, 0);
    m_code.back().node = node;
    // A failed test skips arguments and call alike, and must itself leave the one value that the
    // depth count expects here.
    Land(test);
}
