#pragma once

// gcExpressionList: a singly linked chain of expressions, the body of an event and every
// branch of a control-flow action. It owns the whole chain and makes its owner the owner of
// every expression it reads or copies. Evaluating runs the chain in the current script frame,
// stopping at a return or break, and tells the observers before each expression. Lives inside
// its owner; main thread only.

#include "cFoundation/object/cBase.h"

class cReadBlock;
class cWriteBlock;
class gcExpression;

class gcExpressionList {
public:
    static constexpr unsigned int kVersion = 1; // of the stored block
    static constexpr int kMaxExpressions = 65535; // a stored count above it is refused

    explicit gcExpressionList(cBase* owner) : m_pOwner(owner) {}
    gcExpressionList(const gcExpressionList&) = delete;
    ~gcExpressionList() { DeleteExpressions(); }

    // Deletes this list's chain, then holds a copy of each of the source's expressions, made
    // in the pool that holds this list for this list's owner.
    gcExpressionList& operator=(const gcExpressionList& source);

    // Runs the chain in the current frame and answers the frame's result (only a return or
    // the frame's owner sets it); with no frame current, runs nothing and answers 0.
    float Evaluate() const;

    // Appends expression (owned from now on) at the end of the chain.
    void AddExpression(gcExpression* expression);
    int GetCount() const;
    // Expression index from 0; null past the end.
    gcExpression* GetExpression(int index) const;
    gcExpression* GetHead() const { return m_pHead; }
    // The chain now starts at first (owned from now on); the old chain is not deleted.
    void SetHead(gcExpression* first);
    bool IsEmpty() const { return m_pHead == nullptr; }
    void DeleteExpressions();

    // One block: the count, then each expression as an embedded object.
    void Write(cWriteBlock& block) const;
    // Replaces the chain with the stored one. A null or unknown stored expression is left out;
    // a block of another version, a count the block cannot hold or an expression that fails
    // its own read fails the read (logged) and leaves the list empty.
    bool Read(cReadBlock& block);

    // Each expression in order, by the foundation's visiting rule, owner as referrer.
    void VisitReferences(unsigned int mask, cBase* owner, cBase::cVisitFunc visit, void* context, unsigned int flags);

    // The reachability walk over the chain and all nested branches, in line order.
    void VisitExpr(void (*visitor)(gcExpression*, bool, void*), bool& unreachable, void* context);
    // The expression shown on line, the first at counter; null past the last line.
    gcExpression* GetExprForLineNumber(int line, int& counter);

private:
    gcExpression* GetLast() const;
    // Appends after last, the chain's end so far (null while empty), and moves last on.
    void Append(gcExpression* expression, gcExpression*& last);

    gcExpression* m_pHead = nullptr;
    cBase* m_pOwner;
};
