#pragma once

// One filled-in object of each concrete script class, for the tests that run over all of
// them (stored round trips, copies). A class joins by a specialisation of tSample here and a
// line in the round-trip test's type list; a class that is not an expression also gives the
// text that stands for it (SampleText below).

#include "ScriptTestSupport.h"

#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoFunction.h"
#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoSetStringValue.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/action/gcDoStateFunction.h"
#include "gcKernel/action/gcDoStateParentHandler.h"
#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/action/gcDoWhile.h"
#include "gcKernel/script/data/gcBoolSet.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/settings/gcGameSettings.h"
#include "gcKernel/script/data/gcStringSet.h"
#include "gcKernel/script/data/gcStringTableGroup.h"
#include "gcKernel/script/ref/gcDesiredEventParams.h"
#include "gcKernel/script/ref/gcDesiredString.h"
#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationGroup.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/value/gcEventString.h"
#include "gcKernel/value/gcStringTableValue.h"
#include "gcKernel/value/gcTableString.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValCaseRange.h"
#include "gcKernel/value/gcValConstant.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValExternalVariable.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValObjectCompare.h"
#include "gcKernel/value/gcValRandomNumber.h"
#include "gcKernel/value/gcValStateTimer.h"
#include "gcKernel/value/gcValStringCompare.h"
#include "gcKernel/value/gcValStringIndex.h"
#include "gcKernel/value/gcValSystem.h"
#include "gcKernel/value/gcValTrinaryOp.h"
#include "gcKernel/value/gcValUnaryOp.h"
#include "gcKernel/value/gcValVariable.h"
#include "gcKernel/script/ref/gcDesiredCustomAnimation.h"
#include "gcKernel/script/ref/gcDesiredCustomAttack.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"
#include "gcKernel/script/ref/gcDesiredEnumeration.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredFireDetector.h"
#include "gcKernel/script/ref/gcDesiredFireVolume.h"
#include "gcKernel/script/ref/gcDesiredPath.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredPortal.h"
#include "gcKernel/script/ref/gcDesiredSkin.h"
#include "gcKernel/script/ref/gcDesiredSoundData.h"
#include "gcKernel/script/ref/gcDesiredSprite.h"
#include "gcKernel/script/ref/gcDesiredStringTable.h"
#include "gcKernel/script/ref/gcDesiredUIDialog.h"

#include <type_traits>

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
struct tSample<gcFunction> {
    static gcFunction* Make(cMemPool* pool)
    {
        gcFunction* const function = gcFunction::New(pool, nullptr);
        function->SetName("Heal");
        function->GetOnCalled().GetExpressions().AddExpression(tProbe::Make(pool, 4, tProbe::kReturn));
        return function;
    }
};

// A data number called name holding 2.5.
template <class T>
struct tNumberSample {
    static T* Make(cMemPool* pool)
    {
        T* const number = T::New(pool, nullptr);
        number->SetName("Speed");
        number->SetValue(2.5f);
        return number;
    }
};
template <>
struct tSample<gcVariable> : tNumberSample<gcVariable> {};
template <>
struct tSample<gcConstant> : tNumberSample<gcConstant> {};
template <>
struct tSample<gcExternalVariable> : tNumberSample<gcExternalVariable> {};

template <>
struct tSample<gcStateFunction> {
    static gcStateFunction* Make(cMemPool* pool)
    {
        gcStateFunction* const function = gcStateFunction::New(pool, nullptr);
        function->SetName("Alert");
        function->SetHandle(cSubHandleT<gcStateFunction>(0x00030002u));
        function->GetOnCalled().GetExpressions().AddExpression(tProbe::Make(pool, 5));
        return function;
    }
};

template <>
struct tSample<gcStateHandler> {
    static gcStateHandler* Make(cMemPool* pool)
    {
        gcStateHandler* const handler = gcStateHandler::New(pool, nullptr);
        handler->SetMessage(gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00070001u)));
        handler->SetAction(gcStateHandlerBase::kEvent);
        handler->GetEvent()->GetExpressions().AddExpression(tProbe::Make(pool, 6));
        handler->SetNextTimer(tConstant::Make(pool, 1.5f));
        return handler;
    }
};

template <>
struct tSample<gcState> {
    static gcState* Make(cMemPool* pool)
    {
        gcState* const state = gcState::New(pool, nullptr);
        state->SetName("Patrol");
        state->SetHandle(cSubHandleT<gcState>(0x00050000u));
        state->GetHandlers().Add(tSample<gcStateHandler>::Make(pool));
        state->GetHandlers().Add(gcStateHandler::New(pool, nullptr));
        return state;
    }
};

template <>
struct tSample<gcDesiredEnumerationEntry> {
    static gcDesiredEnumerationEntry* Make(cMemPool* pool)
    {
        gcDesiredEnumerationEntry* const entry = gcDesiredEnumerationEntry::New(pool, nullptr);
        entry->SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kParticipant2,
                                                         gcDesiredEnumerationEntryHelper::kLast));
        entry->GetOffset() = tConstant::Make(pool, 2.0f);
        return entry;
    }
};

template <>
struct tSample<gcDesiredEventParams> {
    static gcDesiredEventParams* Make(cMemPool* pool)
    {
        gcDesiredEventParams* const params = gcDesiredEventParams::New(pool, nullptr);
        params->SetParticipant(0, tParticipantRef::Make(pool, 2));
        params->SetParticipant(3, tParticipantRef::Make(pool, 1));
        params->SetEnumeration(1, tSample<gcDesiredEnumerationEntry>::Make(pool));
        params->SetString(gcEventString::New(pool, nullptr));
        return params;
    }
};

template <>
struct tSample<gcValVariable> {
    static gcValVariable* Make(cMemPool* pool)
    {
        gcValVariable* const value = gcValVariable::New(pool, nullptr);
        value->SetData(tScriptData::Get().variable);
        return value;
    }
};

template <>
struct tSample<gcValConstant> {
    static gcValConstant* Make(cMemPool* pool)
    {
        gcValConstant* const value = gcValConstant::New(pool, nullptr);
        value->SetData(tScriptData::Get().constant);
        return value;
    }
};

template <>
struct tSample<gcValExternalVariable> {
    static gcValExternalVariable* Make(cMemPool* pool)
    {
        gcValExternalVariable* const value = gcValExternalVariable::New(pool, nullptr);
        value->SetData(tScriptData::Get().externalVariable);
        return value;
    }
};

template <>
struct tSample<gcValEventVar> {
    static gcValEventVar* Make(cMemPool* pool)
    {
        gcValEventVar* const value = gcValEventVar::New(pool, nullptr);
        value->Select(gcValEventVar::kEventTemporary, 3);
        return value;
    }
};

template <>
struct tSample<gcValStateTimer> {
    static gcValStateTimer* Make(cMemPool* pool) { return gcValStateTimer::New(pool, nullptr); }
};

template <>
struct tSample<gcValSystem> {
    static gcValSystem* Make(cMemPool* pool)
    {
        return new (pool, __FILE__, __LINE__) gcValSystem(nullptr, gcValSystem::RoProfilePhysicsAvg);
    }
};

template <>
struct tSample<gcDoFunction> {
    static gcDoFunction* Make(cMemPool* pool)
    {
        gcDoFunction* const call = gcDoFunction::New(pool, nullptr);
        call->SetFunction(tScriptData::Get().function);
        call->SetChild(0, tConstant::Make(pool, 1.0f));
        call->SetChild(2, tConstant::Make(pool, 3.0f));
        call->SetOverrideParams(tSample<gcDesiredEventParams>::Make(pool));
        return call;
    }
};

template <>
struct tSample<gcDoStateFunction> {
    static gcDoStateFunction* Make(cMemPool* pool)
    {
        gcStateMachine* const machine = tScriptData::Get().machine;
        gcDoStateFunction* const call = gcDoStateFunction::New(pool, nullptr);
        call->SetStateFunction(gcStateFunctionRef(machine, machine->GetFunctions().Get(0)->GetHandle()));
        call->SetChild(1, tConstant::Make(pool, 2.0f));
        return call;
    }
};

template <>
struct tSample<gcDoStateParentHandler> {
    static gcDoStateParentHandler* Make(cMemPool* pool)
    {
        gcDoStateParentHandler* const call = gcDoStateParentHandler::New(pool, nullptr);
        call->SetChild(3, tConstant::Make(pool, 4.0f));
        call->SetOverrideParams(tSample<gcDesiredEventParams>::Make(pool));
        return call;
    }
};

template <>
struct tSample<gcDoLog> {
    static gcDoLog* Make(cMemPool* pool)
    {
        gcDoLog* const log = gcDoLog::New(pool, nullptr);
        log->SetLogType(gcDoLog::kLogInfo);
        log->SetMessage("Gate %s opened");
        log->SetChild(0, tConstant::Make(pool, 3.0f));
        log->SetChild(1, tConstant::Make(pool, 2.5f));
        return log;
    }
};

// A copy as the class's users make one: Copy, or, for a data object, whose Copy goes through
// its group, a new object assigned from the sample.
template <class T>
T* CopyOfSample(const T& sample, cMemPool* pool)
{
    if constexpr (std::is_base_of_v<cObject, T>) {
        T* const copy = T::New(pool, nullptr);
        *copy = sample;
        return copy;
    } else {
        return static_cast<T*>(sample.Copy(pool, nullptr));
    }
}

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

template <>
struct tSample<gcEnumerationEntry> {
    static gcEnumerationEntry* Make(cMemPool* pool)
    {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(pool, nullptr);
        entry->SetName("Quiet");
        entry->SetFlag(gcEnumerationEntry::kNetReplicate, false);
        return entry;
    }
};

template <>
struct tSample<gcEnumeration> {
    static gcEnumeration* Make(cMemPool* pool)
    {
        gcEnumeration* const e = gcEnumeration::New(pool, nullptr);
        e->SetName("Moods");
        gcEnumEntryRef ref;
        for (const char* name : {"Calm", "Angry"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(pool, e);
            entry->SetName(name);
            e->AddNew(entry, &ref);
        }
        e->AddNew(tSample<gcEnumerationEntry>::Make(pool), &ref);
        e->Reset(pool, false);
        return e;
    }
};

template <>
struct tSample<gcEnumerationGroup> {
    static gcEnumerationGroup* Make(cMemPool* pool) { return gcEnumerationGroup::New(pool, nullptr); }
};

template <>
struct tSample<gcString> {
    static gcString* Make(cMemPool* pool)
    {
        gcString* const string = gcString::New(pool, nullptr);
        string->Set(u"Hello \u00E9t\u00E9");
        return string;
    }
};

template <>
struct tSample<gcStringTable> {
    static gcStringTable* Make(cMemPool* pool)
    {
        gcStringTable* const table = gcStringTable::New(pool, nullptr);
        table->SetName("Dialog");
        gcStringRef ref;
        for (const char16_t* text : {u"Yes", u"gone", u"No"}) {
            gcString* const string = gcString::New(pool, table);
            string->Set(text);
            table->AddNew(string, &ref);
        }
        table->Set(1, nullptr);
        table->GetProperties()->FindProperty("Localize")->SetValue(*table, false);
        return table;
    }
};

template <>
struct tSample<gcStringTableGroup> {
    static gcStringTableGroup* Make(cMemPool* pool) { return gcStringTableGroup::New(pool, nullptr); }
};

// Sets of values without an enumeration, which keep the number they were stored with.
template <class T, class V>
T* MakeSet(cMemPool* pool, std::initializer_list<V> values)
{
    T* const set = T::New(pool, nullptr);
    set->SetSize(static_cast<int>(values.size()));
    int i = 0;
    for (const V& value : values) {
        set->SetValue(i++, value);
    }
    return set;
}

template <>
struct tSample<gcBoolSet> {
    static gcBoolSet* Make(cMemPool* pool) { return MakeSet<gcBoolSet>(pool, {true, false, true}); }
};

template <>
struct tSample<gcFloatSet> {
    static gcFloatSet* Make(cMemPool* pool) { return MakeSet<gcFloatSet>(pool, {1.5f, -2.0f}); }
};

template <>
struct tSample<gcStringSet> {
    static gcStringSet* Make(cMemPool* pool)
    {
        return MakeSet<gcStringSet>(pool, {gcStringRef(), gcStringRef({}, cSubHandleT<gcString>(0x30002u))});
    }
};

template <>
struct tSample<gcTableTemplate> {
    static gcTableTemplate* Make(cMemPool* pool)
    {
        gcTableTemplate* const table = gcTableTemplate::New(pool, nullptr);
        table->SetName("Scores");
        return table;
    }
};

template <>
struct tSample<gcDesiredTableTemplate> {
    static gcDesiredTableTemplate* Make(cMemPool* pool)
    {
        gcDesiredTableTemplate* const reference = gcDesiredTableTemplate::New(pool, nullptr);
        reference->SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kTempObject2));
        return reference;
    }
};

template <>
struct tSample<gcDesiredString> {
    static gcDesiredString* Make(cMemPool* pool)
    {
        gcDesiredString* const reference = gcDesiredString::New(pool, nullptr);
        reference->SetHelper(gcDesiredStringHelper(gcDesiredObjectHelper::kParticipant3));
        reference->GetOffset() = tConstant::Make(pool, 2.0f);
        return reference;
    }
};

template <>
struct tSample<gcEventString> {
    static gcEventString* Make(cMemPool* pool) { return gcEventString::New(pool, nullptr); }
};

template <>
struct tSample<gcStringTableValue> {
    static gcStringTableValue* Make(cMemPool* pool)
    {
        gcStringTableValue* const value = gcStringTableValue::New(pool, nullptr);
        value->GetString().SetHelper(gcDesiredStringHelper(gcDesiredObjectHelper::kParticipant2));
        value->GetString().GetOffset() = tConstant::Make(pool, 1.0f);
        return value;
    }
};

template <>
struct tSample<gcTableString> {
    static gcTableString* Make(cMemPool* pool)
    {
        gcTableString* const value = gcTableString::New(pool, nullptr);
        value->GetTable().SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kIterator));
        value->GetRow() = tConstant::Make(pool, 3.0f);
        value->GetColumn() = tConstant::Make(pool, 4.0f);
        return value;
    }
};

template <>
struct tSample<gcValStringCompare> {
    static gcValStringCompare* Make(cMemPool* pool)
    {
        gcValStringCompare* const compare = gcValStringCompare::New(pool, nullptr);
        compare->SetStringA(tSample<gcTableString>::Make(pool));
        compare->SetStringB(gcEventString::New(pool, nullptr));
        compare->SetIgnoreCase(false);
        compare->SetSimple(false);
        return compare;
    }
};

template <>
struct tSample<gcValStringIndex> {
    static gcValStringIndex* Make(cMemPool* pool)
    {
        gcValStringIndex* const index = gcValStringIndex::New(pool, nullptr);
        index->SetString(gcStringRef({}, cSubHandleT<gcString>(0x20001u)));
        return index;
    }
};

template <>
struct tSample<gcValObjectCompare> {
    static gcValObjectCompare* Make(cMemPool* pool)
    {
        gcValObjectCompare* const compare = gcValObjectCompare::New(pool, nullptr);
        compare->SetCompareA(tSample<gcDesiredTableTemplate>::Make(pool));
        return compare;
    }
};

template <>
struct tSample<gcDoSetStringValue> {
    static gcDoSetStringValue* Make(cMemPool* pool)
    {
        gcDoSetStringValue* const set = gcDoSetStringValue::New(pool, nullptr);
        set->SetDestination(tSample<gcTableString>::Make(pool));
        set->SetSource(tSample<gcStringTableValue>::Make(pool));
        return set;
    }
};

// A typed reference that stores a rule other than its class's default.
template <class T, gcDesiredObjectHelper::gcPrimary kRule>
struct tReferenceSample {
    static T* Make(cMemPool* pool)
    {
        T* const reference = T::New(pool, nullptr);
        reference->SetHelper(std::decay_t<decltype(reference->GetHelper())>(kRule));
        return reference;
    }
};
template <>
struct tSample<gcDesiredCustomAnimation> : tReferenceSample<gcDesiredCustomAnimation, gcDesiredObjectHelper::kIterator> {};
template <>
struct tSample<gcDesiredCustomAttack> : tReferenceSample<gcDesiredCustomAttack, gcDesiredObjectHelper::kTempObject5> {};
template <>
struct tSample<gcDesiredEnumeration> : tReferenceSample<gcDesiredEnumeration, gcDesiredObjectHelper::kParticipant1> {};
template <>
struct tSample<gcDesiredFireDetector> : tReferenceSample<gcDesiredFireDetector, gcDesiredObjectHelper::kNone> {};
template <>
struct tSample<gcDesiredFireVolume> : tReferenceSample<gcDesiredFireVolume, gcDesiredObjectHelper::kExplicit> {};
template <>
struct tSample<gcDesiredPath> : tReferenceSample<gcDesiredPath, gcDesiredObjectHelper::kTempObject1> {};
template <>
struct tSample<gcDesiredPoint> : tReferenceSample<gcDesiredPoint, gcDesiredObjectHelper::kTempObject2> {};
template <>
struct tSample<gcDesiredPortal> : tReferenceSample<gcDesiredPortal, gcDesiredObjectHelper::kTempObject3> {};
template <>
struct tSample<gcDesiredSkin> : tReferenceSample<gcDesiredSkin, gcDesiredObjectHelper::kTempObject4> {};
template <>
struct tSample<gcDesiredSoundData> : tReferenceSample<gcDesiredSoundData, gcDesiredObjectHelper::kParticipant2> {};
template <>
struct tSample<gcDesiredSprite> : tReferenceSample<gcDesiredSprite, gcDesiredObjectHelper::kParticipant3> {};
template <>
struct tSample<gcDesiredStringTable> : tReferenceSample<gcDesiredStringTable, gcDesiredObjectHelper::kIterator> {};
template <>
struct tSample<gcDesiredUIDialog> : tReferenceSample<gcDesiredUIDialog, gcDesiredObjectHelper::kTempObject1> {};

template <>
struct tSample<gcDesiredEntityTemplate> {
    static gcDesiredEntityTemplate* Make(cMemPool* pool)
    {
        gcDesiredEntityTemplate* const reference = gcDesiredEntityTemplate::New(pool, nullptr);
        reference->SetHelper(gcDesiredEntityTemplateHelper(gcDesiredObjectHelper::kParticipant1));
        reference->SetFromEntity(tParticipantRef::Make(pool, 2));
        return reference;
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

inline std::string SampleText(const gcFunction& function)
{
    return std::string(function.GetName()) + ":\n" + SampleText(function.GetOnCalled());
}

template <class T>
std::string SampleText(const gcDataNumber<T>& number)
{
    return std::string(static_cast<const T&>(number).GetName()) + "=" + std::to_string(number.GetValue());
}

inline std::string SampleText(const gcStateFunction& function)
{
    return std::string(function.GetName()) + "#" + std::to_string(function.GetHandle().GetValue()) + ":\n" +
           SampleText(function.GetOnCalled());
}

// A handler by what it does: it is run on the message, with no frame of its own, and its
// result, the handled flag and the state timer it sets tell it.
inline std::string SampleText(const gcStateHandlerBase& handler)
{
    gcStateHandlerBase& run = const_cast<gcStateHandlerBase&>(handler);
    gcStateInfo info;
    gcEventParams params;
    const gcEventStackData data;
    float result = 0.0f;
    tProbe::s_runs.clear();
    const bool handled = run.Process(info, params, data, &result);
    std::string text = std::to_string(handler.GetMessage().sub.GetValue()) + " " +
                       std::to_string(handler.GetAction()) + (handled ? " handled " : " passed ") +
                       std::to_string(static_cast<int>(info.GetNextTimer()));
    for (const int tag : tProbe::s_runs) {
        text += " ran " + std::to_string(tag);
    }
    return text;
}

inline std::string SampleText(const gcState& state)
{
    std::string text = std::string(state.GetName()) + "#" + std::to_string(state.GetHandle().GetValue()) + " parent " +
                       std::to_string(state.GetParent().sub.GetValue()) + "\n";
    cBaseArrayT<gcStateHandler>& handlers = const_cast<gcState&>(state).GetHandlers();
    for (int i = 0; i < handlers.GetSize(); ++i) {
        text += handlers.Get(i) != nullptr ? SampleText(*handlers.Get(i)) + "\n" : "<none>\n";
    }
    return text;
}

inline std::string SampleText(const gcDesiredEventParams& params)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    params.GetText(text, false);
    return line;
}

inline std::string SampleText(const gcEnumerationEntry& entry)
{
    return std::string(entry.GetName()) + " id " + std::to_string(entry.GetHandle().GetValue()) +
           (entry.GetFlag(gcEnumerationEntry::kNetReplicate) ? " replicated" : "");
}

inline std::string SampleText(const gcEnumeration& e)
{
    std::string out = std::string(e.GetName()) + (e.IsIndexed() ? " indexed" : "") + " alias " +
                      e.GetParentEnum().GetName() + (e.HasReplicatedEntries() ? " replicated" : "") + "\n";
    for (int i = 0; i < e.GetSize(); ++i) {
        if (const gcEnumerationEntry* const entry = e.GetSubObject(e.Get(i).sub, 0)) {
            out += SampleText(*entry) + "\n";
        }
    }
    return out;
}

inline std::string SampleText(const cGroup& group)
{
    return std::string(group.GetManagedType()->GetName()) + (group.IsForceRefed() ? " force-refed" : "");
}

inline std::string SampleText(const gcString& string)
{
    char name[gcString::kNameSize] = "";
    string.GetName(name);
    return std::string(name) + " [" + std::to_string(std::u16string(string.Get()).size()) + "] sub " +
           std::to_string(string.GetHandle().GetValue());
}

inline std::string SampleText(const gcStringTable& table)
{
    std::string out = std::string(table.GetName()) + (table.IsLocalized() ? " localized" : "") + "\n";
    for (int i = 0; i < table.GetNumStrings(); ++i) {
        out += table.Get(i) != nullptr ? SampleText(*table.Get(i)) + "\n" : "<empty>\n";
    }
    return out;
}

inline std::string ValueText(bool value) { return value ? "true" : "false"; }
inline std::string ValueText(float value) { return std::to_string(value); }
inline std::string ValueText(const gcStringRef& value)
{
    return std::string(value.handle.GetName()) + "." + std::to_string(value.sub.GetValue());
}

template <class T, class V>
std::string SampleText(const gcSetOf<T, V>& set)
{
    char name[cName::kTextSize] = "";
    set.GetName(name);
    std::string out = name;
    for (int i = 0; i < set.GetSize(); ++i) {
        out += " " + ValueText(set.GetValue(i));
    }
    return out;
}

template <>
struct tSample<gcGameSettings> {
    static gcGameSettings* Make(cMemPool* pool)
    {
        gcGameSettings* const settings = gcGameSettings::New(pool, nullptr);
        settings->SetCounts(2, 3, 4);
        settings->GetOptionVariables().Add(MakeSet<gcFloatSet>(pool, {0.25f, 8.0f}));
        settings->SetGameTitle(gcStringRef({}, cSubHandleT<gcString>(0x10001u)));
        return settings;
    }
};

inline std::string SampleText(const gcGameSettings& settings)
{
    std::string text = std::to_string(settings.GetNumProfiles()) + "/" + std::to_string(settings.GetNumSaveGames()) +
                       "/" + std::to_string(settings.GetNumSaveBuffers()) + " title " +
                       std::to_string(settings.GetGameTitle().sub.GetValue());
    const cBaseArrayT<gcFloatSet>& sets = settings.GetOptionVariables();
    for (int i = 0; i < sets.GetSize(); ++i) {
        text += " set " + std::to_string(sets.Get(i)->GetSize());
    }
    return text;
}

inline std::string SampleText(const gcTableTemplate& table)
{
    return std::string(table.GetName()) + " rows " + std::to_string(table.GetNumRows()) + " columns " +
           std::to_string(table.GetNumColumns());
}

inline std::string SampleText(const gcDesiredObject& reference)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    reference.GetName(text);
    return line;
}

inline std::string SampleText(const gcStringValue& value)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    value.GetName(text);
    return line;
}

inline std::string SampleText(const gcDesiredEnumerationEntry& entry)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    entry.GetText(text, false);
    return line;
}
