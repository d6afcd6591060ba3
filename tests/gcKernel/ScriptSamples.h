#pragma once

// One filled-in object of each concrete script class, for the tests that run over all of
// them (stored round trips, copies). A class joins by a specialisation of tSample here and a
// line in the round-trip test's type list.

#include "ScriptTestSupport.h"

#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/action/gcDoWhile.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValCaseRange.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValRandomNumber.h"
#include "gcKernel/value/gcValTrinaryOp.h"
#include "gcKernel/value/gcValUnaryOp.h"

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

template <>
struct tSample<gcDoEvaluation> {
    static gcDoEvaluation* Make(cMemPool* pool)
    {
        gcDoEvaluation* const e = gcDoEvaluation::New(pool, nullptr);
        e->SetChild(0, tConstant::Make(pool, 1.0f));
        e->GetThen().AddExpression(tProbe::Make(pool, 1, tProbe::kLog, e));
        e->GetElse().AddExpression(tProbe::Make(pool, 2, tProbe::kLog, e));
        e->CommentOut(true);
        return e;
    }
};

template <>
struct tSample<gcDoSwitchCase> {
    static gcDoSwitchCase* Make(cMemPool* pool)
    {
        gcDoSwitchCase* const c = gcDoSwitchCase::New(pool, nullptr);
        c->SetChild(0, tConstant::Make(pool, 1.0f));
        c->SetChild(2, tConstant::Make(pool, 3.0f));
        c->GetBody().AddExpression(tProbe::Make(pool, 1, tProbe::kLog, c));
        return c;
    }
};

template <>
struct tSample<gcDoSwitch> {
    static gcDoSwitch* Make(cMemPool* pool)
    {
        gcDoSwitch* const s = gcDoSwitch::New(pool, nullptr);
        s->SetChild(0, tConstant::Make(pool, 3.0f));
        s->GetCases().AddExpression(tSample<gcDoSwitchCase>::Make(pool));
        s->GetDefault().AddExpression(tProbe::Make(pool, 2, tProbe::kLog, s));
        return s;
    }
};

template <>
struct tSample<gcDoWhile> {
    static gcDoWhile* Make(cMemPool* pool)
    {
        gcDoWhile* const w = gcDoWhile::New(pool, nullptr);
        w->SetChild(0, tConstant::Make(pool, 0.0f));
        w->GetBody().AddExpression(gcDoBreak::New(pool, w));
        return w;
    }
};

template <>
struct tSample<gcDoBreak> {
    static gcDoBreak* Make(cMemPool* pool) { return gcDoBreak::New(pool, nullptr); }
};

template <>
struct tSample<gcDoReturn> {
    static gcDoReturn* Make(cMemPool* pool)
    {
        gcDoReturn* const r = gcDoReturn::New(pool, nullptr);
        r->SetChild(0, tConstant::Make(pool, 2.5f));
        return r;
    }
};

template <>
struct tSample<gcValNumber> {
    static gcValNumber* Make(cMemPool* pool) { return gcValNumber::Make(pool, -2.5f); }
};

template <>
struct tSample<gcValUnaryOp> {
    static gcValUnaryOp* Make(cMemPool* pool)
    {
        gcValUnaryOp* const op = gcValUnaryOp::New(pool, nullptr);
        op->SetOp(gcValUnaryOp::kFixHeading);
        op->SetChild(0, gcValNumber::Make(pool, 270.0f));
        return op;
    }
};

template <>
struct tSample<gcValBinaryOp> {
    static gcValBinaryOp* Make(cMemPool* pool)
    {
        gcValBinaryOp* const op = gcValBinaryOp::New(pool, nullptr);
        op->SetOp(gcValBinaryOp::kPow);
        op->SetChild(0, gcValNumber::Make(pool, 2.0f));
        op->SetChild(1, tSample<gcValUnaryOp>::Make(pool));
        return op;
    }
};

template <>
struct tSample<gcValTrinaryOp> {
    static gcValTrinaryOp* Make(cMemPool* pool)
    {
        gcValTrinaryOp* const op = gcValTrinaryOp::New(pool, nullptr);
        op->SetOp(gcValTrinaryOp::kChoice);
        op->SetBoundsFlags(gcValTrinaryOp::kBound_UpperExclusive);
        op->SetChild(0, gcValNumber::Make(pool, 1.0f));
        op->SetChild(1, tSample<gcValBinaryOp>::Make(pool));
        op->SetChild(2, gcValNumber::Make(pool, 3.0f));
        return op;
    }
};

template <>
struct tSample<gcValCaseRange> {
    static gcValCaseRange* Make(cMemPool* pool)
    {
        gcValCaseRange* const range = gcValCaseRange::New(pool, nullptr);
        range->SetChild(0, gcValNumber::Make(pool, 1.0f));
        range->SetChild(1, gcValNumber::Make(pool, 3.0f));
        return range;
    }
};

template <>
struct tSample<gcValRandomNumber> {
    static gcValRandomNumber* Make(cMemPool* pool)
    {
        gcValRandomNumber* const random = gcValRandomNumber::New(pool, nullptr);
        random->SetMode(gcValRandomNumber::kTolerance);
        random->SetRound(true);
        random->GetValueA() = gcValNumber::Make(pool, 10.0f);
        random->GetValueB() = tSample<gcValUnaryOp>::Make(pool);
        return random;
    }
};

template <>
struct tSample<gcDoSetValue> {
    static gcDoSetValue* Make(cMemPool* pool)
    {
        gcDoSetValue* const set = gcDoSetValue::New(pool, nullptr);
        set->SetOp(gcDoSetValue::kDivide);
        set->SetChild(0, tCell::Make(pool, 4.0f));
        set->SetChild(1, tSample<gcValBinaryOp>::Make(pool));
        return set;
    }
};

// The text that stands for a sample: its listing, each branch's lines below it indented.
inline void AppendListing(const gcExpression& expression, int depth, std::string& out)
{
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + TextOf(expression) + "\n";
    for (int b = 0; b < expression.GetMaxBranches(); ++b) {
        for (const gcExpression* e = expression.GetBranch(b); e != nullptr; e = e->GetNext()) {
            AppendListing(*e, depth + 1, out);
        }
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + "--\n";
    }
}

inline std::string SampleText(const gcExpression& expression)
{
    std::string out;
    AppendListing(expression, 0, out);
    return out;
}

inline std::string SampleText(const gcEvent& event)
{
    std::string out;
    for (const gcExpression* e = event.GetExpressions().GetHead(); e != nullptr; e = e->GetNext()) {
        AppendListing(*e, 0, out);
    }
    return out;
}
