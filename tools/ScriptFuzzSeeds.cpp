// The seeds of the script targets: events written by the game library, each holding a script
// the fuzzer can start from, and the script data objects that are files of their own.

#include "SeedFolder.h"

#include "support/FuzzSupport.h"

#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoSetStringValue.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/action/gcDoWhile.h"
#include "gcKernel/script/data/gcBoolSet.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/data/gcStringSet.h"
#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcEventString.h"
#include "gcKernel/value/gcStringTableValue.h"
#include "gcKernel/value/gcTableString.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValCaseRange.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValObjectCompare.h"
#include "gcKernel/value/gcValRandomNumber.h"
#include "gcKernel/value/gcValStringCompare.h"
#include "gcKernel/value/gcValStringIndex.h"
#include "gcKernel/value/gcValTrinaryOp.h"
#include "gcKernel/value/gcValUnaryOp.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <iterator>

namespace {

// The bytes of a data file that write(cFile&) fills.
template <class Write>
std::string WrittenFile(Write&& write)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.evt").string();
    {
        cFile file;
        file.Create(path.c_str());
        write(file);
        file.Close(false);
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A binary operation of two operands.
gcValBinaryOp* Binary(cMemPool* pool, gcValBinaryOp::gcOp op, gcExpression* left, gcExpression* right)
{
    gcValBinaryOp* const binary = gcValBinaryOp::New(pool, nullptr);
    binary->SetOp(op);
    binary->SetChild(0, left);
    binary->SetChild(1, right);
    return binary;
}

// switch ( x ? sqrt( 2 ) : random ) { case ( 1 - 3 ): return }, then v = v / clamp( ... ):
// every operator and the assignment, operands nested in operands.
gcEvent* OperatorScript(cMemPool* pool)
{
    gcEvent* const event = gcEvent::New(pool, nullptr);
    gcValUnaryOp* const root = gcValUnaryOp::New(pool, nullptr);
    root->SetOp(gcValUnaryOp::kSqrt);
    root->SetChild(0, gcValNumber::Make(pool, 2.0f));
    gcValRandomNumber* const random = gcValRandomNumber::New(pool, nullptr);
    random->SetMode(gcValRandomNumber::kTolerance);
    random->SetRound(true);
    random->GetValueA() = gcValNumber::Make(pool, 10.0f);
    gcValTrinaryOp* const choice = gcValTrinaryOp::New(pool, nullptr);
    choice->SetOp(gcValTrinaryOp::kChoice);
    choice->SetBoundsFlags(gcValTrinaryOp::kBound_LowerExclusive);
    choice->SetChild(0, Binary(pool, gcValBinaryOp::kAnd, gcValNumber::Make(pool, 1.0f), gcValNumber::Make(pool, 0.0f)));
    choice->SetChild(1, root);
    choice->SetChild(2, random);

    gcDoSwitch* const test = gcDoSwitch::New(pool, event);
    test->SetChild(0, choice);
    gcDoSwitchCase* const inRange = gcDoSwitchCase::New(pool, test);
    gcValCaseRange* const range = gcValCaseRange::New(pool, nullptr);
    range->SetChild(0, gcValNumber::Make(pool, 1.0f));
    range->SetChild(1, gcValNumber::Make(pool, 3.0f));
    inRange->SetChild(0, range);
    inRange->GetBody().AddExpression(gcDoReturn::New(pool, inRange));
    test->GetCases().AddExpression(inRange);
    event->GetExpressions().AddExpression(test);

    gcDoSetValue* const set = gcDoSetValue::New(pool, event);
    set->SetOp(gcDoSetValue::kDivide);
    gcValTrinaryOp* const clamp = gcValTrinaryOp::New(pool, nullptr);
    clamp->SetChild(0, Binary(pool, gcValBinaryOp::kDeltaHeading, gcValNumber::Make(pool, 170.0f),
                           gcValNumber::Make(pool, -170.0f)));
    clamp->SetChild(1, gcValNumber::Make(pool, 0.5f));
    set->SetChild(1, clamp);
    event->GetExpressions().AddExpression(set);
    return event;
}

// if ( cell == event string ) and ( slot of a string ) { cell = string + offset } else if
// ( table == none ) { cell = event string }: every string value, comparison and reference
// form, with offsets, rows and columns as operands.
gcEvent* StringScript(cMemPool* pool)
{
    const auto cell = [pool] {
        gcTableString* const cell = gcTableString::New(pool, nullptr);
        cell->GetTable().SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kParticipant1));
        cell->GetRow() = gcValNumber::Make(pool, 2.0f);
        cell->GetColumn() = Binary(pool, gcValBinaryOp::kAdd, gcValNumber::Make(pool, 1.0f), gcValNumber::Make(pool, 1.0f));
        return cell;
    };
    gcEvent* const event = gcEvent::New(pool, nullptr);
    gcValStringCompare* const same = gcValStringCompare::New(pool, nullptr);
    same->SetStringA(cell());
    same->SetStringB(gcEventString::New(pool, nullptr));
    same->SetSimple(false);
    gcValStringIndex* const slot = gcValStringIndex::New(pool, nullptr);
    slot->SetString(gcStringRef({}, cSubHandleT<gcString>(0x20001u)));
    gcDoEvaluation* const test = gcDoEvaluation::New(pool, event);
    test->SetChild(0, Binary(pool, gcValBinaryOp::kAnd, same, slot));

    gcDoSetStringValue* const fromTable = gcDoSetStringValue::New(pool, test);
    fromTable->SetDestination(cell());
    gcStringTableValue* const string = gcStringTableValue::New(pool, nullptr);
    string->GetString().SetHelper(gcDesiredStringHelper(gcDesiredObjectHelper::kTempObject2));
    string->GetString().GetOffset() = gcValNumber::Make(pool, -1.0f);
    fromTable->SetSource(string);
    test->GetThen().AddExpression(fromTable);

    gcDoEvaluation* const elseIf = gcDoEvaluation::New(pool, test);
    gcValObjectCompare* const none = gcValObjectCompare::New(pool, nullptr);
    gcDesiredTableTemplate* const table = gcDesiredTableTemplate::New(pool, nullptr);
    table->SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kIterator));
    none->SetCompareA(table);
    elseIf->SetChild(0, none);
    gcDoSetStringValue* const fromEvent = gcDoSetStringValue::New(pool, elseIf);
    fromEvent->SetDestination(cell());
    fromEvent->SetSource(gcEventString::New(pool, nullptr));
    elseIf->GetThen().AddExpression(fromEvent);
    test->GetElse().AddExpression(elseIf);
    event->GetExpressions().AddExpression(test);
    return event;
}

} // namespace

void WriteScriptSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("ScriptFuzzSeeds", 1u << 20, 0);
    gcEvent* const empty = gcEvent::New(&pool, nullptr);
    seeds.Write("empty", WrittenFile([&](cFile& file) { empty->Write(file); }));
    delete empty;

    // while { switch { case: break } } else-if chain, return: every flow action, nested.
    gcEvent* const flow = gcEvent::New(&pool, nullptr);
    gcDoWhile* const loop = gcDoWhile::New(&pool, flow);
    gcDoSwitch* const choice = gcDoSwitch::New(&pool, loop);
    gcDoSwitchCase* const one = gcDoSwitchCase::New(&pool, choice);
    one->GetBody().AddExpression(gcDoBreak::New(&pool, one));
    choice->GetCases().AddExpression(one);
    choice->GetDefault().AddExpression(gcDoBreak::New(&pool, choice));
    loop->GetBody().AddExpression(choice);
    flow->GetExpressions().AddExpression(loop);
    gcDoEvaluation* const test = gcDoEvaluation::New(&pool, flow);
    gcDoEvaluation* const elseIf = gcDoEvaluation::New(&pool, test);
    elseIf->GetThen().AddExpression(gcDoReturn::New(&pool, elseIf));
    test->GetElse().AddExpression(elseIf);
    flow->GetExpressions().AddExpression(test);
    flow->GetExpressions().AddExpression(gcDoReturn::New(&pool, flow));
    seeds.Write("flow", WrittenFile([&](cFile& file) { flow->Write(file); }));
    delete flow;

    gcEvent* const operators = OperatorScript(&pool);
    seeds.Write("operators", WrittenFile([&](cFile& file) { operators->Write(file); }));
    delete operators;

    gcEvent* const strings = StringScript(&pool);
    seeds.Write("strings", WrittenFile([&](cFile& file) { strings->Write(file); }));
    delete strings;
}

void WriteEnumerationSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("EnumerationFuzzSeeds", 1u << 20, 0);
    gcEnumeration* const list = gcEnumeration::New(&pool, nullptr);
    list->SetName("Moods");
    gcEnumEntryRef ref;
    for (const char* name : {"Calm", "Angry", "Sad"}) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&pool, list);
        entry->SetName(name);
        entry->SetFlag(gcEnumerationEntry::kNetReplicate, name[0] != 'S');
        list->AddNew(entry, &ref);
    }
    list->Reset(&pool, false);
    seeds.Write("list", WrittenFile([&](cFile& file) { list->Write(file); }));

    // An indexed enumeration, and an alias of the list (whose reference names it by GUID).
    list->SetGUID(cGUID(0xE0u, 1u));
    cManager::Add(list);
    gcEnumeration* const indexed = gcEnumeration::New(&pool, nullptr);
    const cPropertyGroup* const records = indexed->GetProperties();
    records->FindProperty("Indexed")->SetValue(*indexed, true);
    records->FindProperty("Entries (Indexed)")->SetValue(*indexed, 12);
    seeds.Write("indexed", WrittenFile([&](cFile& file) { indexed->Write(file); }));
    gcEnumeration* const alias = gcEnumeration::New(&pool, nullptr);
    alias->SetParentEnum(cHandleT<gcEnumeration>(list));
    seeds.Write("alias", WrittenFile([&](cFile& file) { alias->Write(file); }));
    delete alias;
    delete indexed;
    delete list;
}

void WriteStringTableSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("StringTableFuzzSeeds", 1u << 20, 0);
    gcStringTable* const table = gcStringTable::New(&pool, nullptr);
    table->SetName("Dialog");
    gcStringRef ref;
    for (const char16_t* text : {u"Yes", u"", u"\u00E9t\u00E9", u"gone", u"No"}) {
        gcString* const string = gcString::New(&pool, table);
        string->Set(text);
        table->AddNew(string, &ref);
    }
    table->Set(3, nullptr);
    seeds.Write("table", WrittenFile([&](cFile& file) { table->Write(file); }));
    delete table;
}

void WriteSetSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("SetFuzzSeeds", 1u << 20, 0);
    gcBoolSet* const bools = gcBoolSet::New(&pool, nullptr);
    bools->SetSize(3);
    bools->SetValue(1, true);
    seeds.Write("bools", WrittenFile([&](cFile& file) { bools->Write(file); }));
    delete bools;

    gcFloatSet* const floats = gcFloatSet::New(&pool, nullptr);
    floats->SetSize(2);
    floats->SetValue(0, 1.5f);
    seeds.Write("floats", WrittenFile([&](cFile& file) { floats->Write(file); }));
    delete floats;

    // Strings of a live table, whose references name it by GUID.
    gcStringTable* const table = gcStringTable::New(&pool, nullptr);
    table->SetGUID(cGUID(0x57u, 1u));
    cManager::Add(table);
    gcString* const string = gcString::New(&pool, table);
    string->Set(u"Yes");
    gcStringRef yes;
    table->AddNew(string, &yes);
    gcStringSet* const strings = gcStringSet::New(&pool, nullptr);
    strings->SetSize(2);
    strings->SetValue(0, yes);
    seeds.Write("strings", WrittenFile([&](cFile& file) { strings->Write(file); }));
    delete strings;
    delete table;
}
