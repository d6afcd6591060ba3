#pragma once

// gcCompiler: builds the compiled form of an event's expression list (gcCompiledList): flat
// records (gcCode) in evaluation order over a small stack of numbers, jumps by record index,
// constants folded. An expression with a compiled form of its own emits it from its Compile
// through the calls below; every other one is emitted as a call of its Evaluate. Lives for
// one build, on the main thread.

#include "gcKernel/script/gcScriptArith.h"

#include "cFoundation/object/cHandle.h"

#include <cstdint>
#include <vector>

class cObject;
class gcEvent;
class gcExpression;
class gcExpressionList;

// An operation of a value class given its operation number and operands, as its Evaluate
// computes it.
using gcUnaryFn = float (*)(int op, float x);
using gcTernaryFn = float (*)(int op, float x, float y, float z);
// How an assignment combines the target's current value with the source (null: it takes the
// source as it is).
using gcCombineFn = float (*)(float current, float source);
// The number a handle's object gives, as the reading value's Evaluate computes it.
using gcHandleNumberFn = float (*)(const cHandle& handle);
// An expression's own step over two values on the stack, for what the records cannot say;
// answers the value that replaces them.
using gcNodeFn = float (*)(const gcExpression* node, float a, float b);
// Sets the number of a handle's object, as the assigning value's Set does.
using gcHandleSetFn = void (*)(const cHandle& handle, float value);
// An expression's own step that takes nothing from the stack; answers the value it pushes.
using gcActFn = float (*)(const gcExpression* node);
// The event a call runs, found in holder (the object its handle names) by sub; null when
// holder no longer has it.
using gcCalleeFn = gcEvent* (*)(cObject* holder, uint32_t sub);
// An expression's own call once its present arguments (bit i of present: arguments[i]) are
// evaluated; answers the call's value.
using gcNodeCallFn = float (*)(const gcExpression* node, const float* arguments, unsigned int present);

// One record of a compiled form: 16 bytes.
struct gcCode {
    static constexpr int kArithOps = kArith_End - kArith_Less;
    enum gcOp : uint8_t {
        kEnd, // the form's end
        kNumber, // push number
        kTemp, // push temps[index]
        kParam, // push params[index]
        kHandled, // push the event parameters' handled flag as 1.0 or 0.0
        kResult, // push the frame's result
        // Four families of the arithmetic, a record for each operation (the family's first
        // plus the operation less kArith_Less):
        kArith, // pop right, left; push gcScriptArith(op, left, right)
        kArithK = kArith + kArithOps, // pop left; push gcScriptArith(op, left, number)
        kTempArithK = kArithK + kArithOps, // push gcScriptArith(op, temps[index], number)
        kParamArithK = kTempArithK + kArithOps, // push gcScriptArith(op, params[index], number)
        kTruth = kParamArithK + kArithOps, // replace the top by 1.0 when it is not 0.0, else 0.0
        kUnary, // replace the top by unary(index, top)
        kTernary, // pop three; push ternary(index, x, y, z)
        kEvaluate, // push node->Evaluate()
        kNodeFn, // pop b, a; push nodeFn(node of the next record, a, b); the next record is data
        kStoreTemp, // pop source (and current when combine is set); temps[index] = value; push source
        kStoreParam, // as kStoreTemp on params[index]
        kPop,
        kJump,
        kJumpIfZero, // pop; jump when 0.0
        kJumpIfNonZero, // pop; jump when not 0.0
        kStatement, // jump when returning or breaking; else node is the frame's expression, observers told
        kRestore, // node is the frame's expression again
        kLoopBegin, // loop index: keep the iterator, no pass, answer 0.0
        kLoopTest, // jump when the loop has made count passes
        kLoopPass, // the iterator is cleared for the pass
        kLoopNext, // the answer is the frame's result; unless returning or breaking, count the pass and jump
        kLoopEnd, // clear the break flag, give the iterator back, push the answer
        kReturn, // the top becomes the frame's result, the return flag is set
        kBreak, // the break flag is set; push 1.0
        kCallCheck, // jump unless the handle of the next record (an index into the form's handles) still resolves to the holder (and, kFlag_Callee, its callee finds the event of the record after by its sub)
        kCall, // pop the arguments of mask index; push the function's result for a fresh frame
        kData, // the operand record of the one before
        kClearBreak, // the break flag is cleared
        kHandleNumber, // push handleNumber(the form's handles[jump])
        kRangeLower, // pop lower; unless the value below lies above it (index 1: strictly), it becomes 0.0 and jump
        kStoreHandle, // as kStoreTemp through handleSet on the form's handles[jump], combine in the record before
        kAct, // push act(node of the next record); the next record is data
        kClamp, // pop bound; index 0: when it lies above the value below, that becomes it and jump; 1: when it lies below, that becomes it
        kNodeTest, // unless nodeFn(node of the next record, 0, 0) is not 0.0, push 0.0 and jump; the next record is data
        kNodeCall, // pop the arguments of mask index; push nodeCall(node of the next record, them); the next record is data
    };
    static constexpr uint8_t kFlag_Discard = 1; // a store pushes nothing
    static constexpr uint8_t kFlag_JumpIfZero = 2; // an operation pops its answer and jumps when it is 0.0
    static constexpr uint8_t kFlag_StoreTemp = 4; // an operation stores its answer in temps[sub], pushing nothing
    static constexpr uint8_t kFlag_Callee = 8; // a call check asks the callee of its data for the event too

    gcOp op = kEnd;
    uint8_t index = 0;
    uint8_t sub = 0; // the temporary an arithmetic record stores in (kFlag_StoreTemp)
    uint8_t flags = 0;
    int32_t jump = 0; // record index; a handle's index for kStoreHandle and the first kData of kCallCheck
    union {
        float number;
        const gcExpression* node;
        gcUnaryFn unary;
        gcTernaryFn ternary;
        gcCombineFn combine;
        gcNodeFn nodeFn;
        gcHandleNumberFn handleNumber;
        gcHandleSetFn handleSet;
        gcActFn act;
        gcCalleeFn callee;
        gcNodeCallFn nodeCall;
        gcEvent* event;
        cObject* holder;
        int32_t count; // a loop's passes
    };
    gcCode() : node(nullptr) {}
};
static_assert(sizeof(gcCode) == 16, "records stay small");

// The record of family (kArith, kArithK, kTempArithK, kParamArithK) for operation op.
constexpr gcCode::gcOp gcArithCode(gcCode::gcOp family, unsigned int op)
{
    return static_cast<gcCode::gcOp>(family + static_cast<int>(op) - kArith_Less);
}
// The family of an arithmetic record; kEnd for any other.
constexpr gcCode::gcOp gcArithFamily(gcCode::gcOp op)
{
    return op >= gcCode::kArith && op < gcCode::kTruth
               ? static_cast<gcCode::gcOp>(gcCode::kArith + (op - gcCode::kArith) / gcCode::kArithOps * gcCode::kArithOps)
               : gcCode::kEnd;
}

class gcCompiler {
public:
    static constexpr int kMaxStack = 32; // numbers on the run's stack
    static constexpr int kMaxLoops = 16; // loops nested in one form
    // An expression emitted below this many free places is evaluated by the tree.
    static constexpr int kStackReserve = 6;

    // The whole list as the tree's loop runs it, then the form's end.
    void Build(const gcExpressionList& list);

    // Pushes operand's value: its own compiled form, else its Evaluate; 0.0 for none.
    void Operand(const gcExpression* operand);
    // Runs list's expressions in order as statements, as gcExpressionList::Evaluate does,
    // leaving the stack as it found it.
    void Statements(const gcExpressionList& list);
    // True once for an expression whose value nobody reads, asked first thing by its Compile:
    // it then pushes nothing.
    bool TakeDiscard();

    void Number(float number);
    void Temp(int index);
    void Param(int index);
    void Handled();
    void Arith(unsigned int op);
    void Unary(gcUnaryFn unary, int op);
    // Replaces the top by step(0, top) at each run, never folded: a step with effects or one
    // that reads what may change.
    void Step(gcUnaryFn step);
    void Ternary(gcTernaryFn ternary, int op);
    void Evaluate(const gcExpression* node);
    // Pushes number(handle) at each run, the handle kept by the form.
    void HandleNumber(gcHandleNumberFn number, const cHandle& handle);
    void NodeFn(gcNodeFn nodeFn, const gcExpression* node);
    // Stores into temps (or params) index: the source on the stack, below it the current
    // value when combine is set.
    void Store(bool param, int index, gcCombineFn combine);
    // As Store, into the number of handle's object through set at each run, the handle kept
    // by the form.
    void StoreHandle(gcHandleSetFn set, const cHandle& handle, gcCombineFn combine);
    // Pushes act(node) at each run: a step of node's own; nothing when its value is
    // discarded.
    void Act(gcActFn act, const gcExpression* node);
    void Pop();
    void Return();
    void Break();
    // Truth(left and right) or Truth(left or right), right evaluated only when left does not
    // decide.
    void Logic(const gcExpression* left, const gcExpression* right, bool isAnd);
    // condition ? first : second, only one of them evaluated.
    void Choice(const gcExpression* condition, const gcExpression* first, const gcExpression* second);
    // Truth(lower <= value <= upper), either bound strict by its flag; upper is evaluated only
    // when value lies above lower.
    void Range(const gcExpression* value, const gcExpression* lower, const gcExpression* upper, bool lowerStrict,
               bool upperStrict);
    // Over the number pushed last, taken before either bound: lower when it lies above it,
    // else the smaller of upper and it (upper evaluated only then) in place of it.
    void Clamp(const gcExpression* lower, const gcExpression* upper);
    // A switch as gcDoSwitch runs it: value's number given to setCondition, then the cases
    // in order as statements, each ending the switch when it answers true (as a return or
    // break before it does), else the default list; pushes 1.0 when a case ended it, else
    // 0.0 (nothing when the value is discarded). The frame's expression is the switch's
    // statement again after it and the break flag is cleared.
    void Switch(const gcExpression* value, gcUnaryFn setCondition, const gcExpressionList& cases,
                const gcExpressionList& otherwise);
    // A switch case: values up to the first empty one (of count), each given to matches,
    // which answers 1.0 for the switch's value; the first match runs body and pushes 1.0,
    // none pushes 0.0.
    void Case(const gcExpression* const* values, int count, gcUnaryFn matches, const gcExpressionList& body);
    // The then or the else list by condition; pushes the frame's result after it unless the
    // value is discarded (TakeDiscard).
    void If(const gcExpression* condition, const gcExpressionList& then, const gcExpressionList& otherwise);
    // The loop as gcDoWhile runs it, at most passes passes; pushes its answer. False, with
    // nothing emitted, when loops nest too deep. Pushes nothing when the value is discarded.
    bool While(const gcExpression* condition, const gcExpressionList& body, int passes);
    // A call of event in a fresh frame with the present arguments (four slots) in its
    // parameters. At each call the holder's handle must still name holder, and callee (when
    // given) find event in it by sub; once they do not, node's Evaluate runs.
    void Call(const gcExpression* node, gcEvent* event, cObject* holder, gcCalleeFn callee, uint32_t sub,
              const gcExpression* const* arguments);
    // A call of node's own: 0.0 unless ready(node) answers true, else call(node, the present
    // arguments (four slots)), the arguments evaluated only then.
    void CallWith(const gcExpression* node, gcNodeFn ready, gcNodeCallFn call, const gcExpression* const* arguments);

    const std::vector<gcCode>& GetCode() const { return m_code; }
    const std::vector<cHandle>& GetHandles() const { return m_handles; }

private:
    int Emit(gcCode::gcOp op, int depthChange);
    int Size() const { return static_cast<int>(m_code.size()); }
    // The jump of record at lands here.
    void Land(int at);
    // The last count records are constants no jump lands between.
    bool EndsInConstants(int count) const;
    // Pushes condition's truth as a jump at the returned record, taken when it is 0.0.
    int JumpUnless(const gcExpression* condition);
    // Emits expression for its effect: its value is dropped.
    void Discard(const gcExpression* expression);
    // Emits the present arguments (four slots); answers their mask.
    uint8_t Arguments(const gcExpression* const* arguments);
    // Whether the last record can push nothing by its discard flag.
    bool EndsInDiscardable() const;

    std::vector<gcCode> m_code;
    std::vector<cHandle> m_handles;
    int m_nDepth = 0; // numbers on the stack at the end of the records so far
    int m_nLoops = 0; // loops open at the end of the records so far
    int m_nLastLanding = -1; // the highest record a jump lands on
    const gcExpression* m_pCompiling = nullptr; // whose Compile runs
    const gcExpression* m_pDiscarded = nullptr; // the statement whose value nobody reads
    const gcExpression* m_pStatement = nullptr; // the statement being emitted
};
