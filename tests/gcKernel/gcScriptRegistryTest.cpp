// The type records of every script class: fixed ids (files store them), names, base and
// whether the class can be made.

#include "gcKernel/action/gcAction.h"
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
#include "gcKernel/script/data/gcStringTableGroup.h"
#include "gcKernel/script/ref/gcDesiredString.h"
#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationGroup.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcEventString.h"
#include "gcKernel/value/gcLValue.h"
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

#include <gtest/gtest.h>

namespace {

struct tRecord {
    const cType* type;
    unsigned int id;
    const char* name;
    const char* friendlyName;
    unsigned int baseId;
    bool isAbstract;
    unsigned int flags;
    const char* folder = nullptr; // data objects of their own files: folder and extension
    const char* extension = nullptr;
};

TEST(gcScriptRegistryTest, EveryScriptClassIsRegisteredUnderItsFixedId)
{
    const tRecord records[] = {
        {gcExpression::Type(), 106, "gcExpression", "Expression", 1, true, 0},
        {gcEvent::Type(), 105, "gcEvent", "Event", 1, false, 0},
        {gcAction::Type(), 107, "gcAction", "Action", 106, true, 0},
        {gcValue::Type(), 108, "gcValue", "Value", 106, true, 128},
        {gcLValue::Type(), 109, "gcLValue", "L-Value", 108, true, 128},
        {gcDoEvaluation::Type(), 118, "gcDoEvaluation", "Evaluation", 107, false, 0},
        {gcDoSwitch::Type(), 214, "gcDoSwitch", "Switch", 107, false, 0},
        {gcDoSwitchCase::Type(), 215, "gcDoSwitchCase", "Switch Case", 107, false, 0},
        {gcDoWhile::Type(), 465, "gcDoWhile", "While", 107, false, 0},
        {gcDoBreak::Type(), 245, "gcDoBreak", "Break", 107, false, 0},
        {gcDoReturn::Type(), 119, "gcDoReturn", "Return", 107, false, 0},
        {gcDoSetValue::Type(), 120, "gcDoSetValue", "Set Value", 107, false, 0},
        {gcValUnaryOp::Type(), 110, "gcValUnaryOp", "Unary Op", 108, false, 128},
        {gcValBinaryOp::Type(), 111, "gcValBinaryOp", "Binary Op", 108, false, 128},
        {gcValTrinaryOp::Type(), 112, "gcValTrinaryOp", "Trinary Op", 108, false, 128},
        {gcValNumber::Type(), 114, "gcValNumber", "Number", 108, false, 128},
        {gcValCaseRange::Type(), 208, "gcValCaseRange", "Case Range", 108, false, 128},
        {gcValRandomNumber::Type(), 282, "gcValRandomNumber", "Random Number", 108, false, 128},
        {gcEnumeration::Type(), 171, "gcEnumeration", "Enumeration", 3, false, 5, "Enumerations", "enu"},
        {gcEnumerationEntry::Type(), 170, "gcEnumerationEntry", "Enumeration Entry", 2, false, 0},
        {gcEnumerationGroup::Type(), 172, "gcEnumerationGroup", "EnumerationGroup", 4, false, 8},
        {gcString::Type(), 135, "gcString", "String", 1, false, 0},
        {gcStringTable::Type(), 284, "gcStringTable", "StringTable", 3, false, 5, "StringTables", "stb"},
        {gcStringTableGroup::Type(), 136, "gcStringTableGroup", "StringTableGroup", 4, false, 8},
        {gcNamedSet::Type(), 173, "gcNamedSet", "Named Set", 1, true, 0},
        {gcBoolSet::Type(), 175, "gcBoolSet", "Bool Set", 173, false, 0},
        {gcFloatSet::Type(), 174, "gcFloatSet", "Float Set", 173, false, 0},
        {gcStringSet::Type(), 493, "gcStringSet", "String Set", 173, false, 0},
        {gcTableColumn::Type(), 577, "gcTableColumn", "TableColumn", 1, true, 0},
        {gcTableTemplate::Type(), 534, "gcTableTemplate", "TableTemplate", 3, false, 5, "TableTemplates", "tt"},
        {gcObjectRelationship::Type(), 305, "gcObjectRelationship", "Object Relationship", 1, true, 0},
        {gcDesiredObject::Type(), 300, "gcDesiredObject", "Desired Object", 1, true, 0},
        {gcDesiredTableTemplate::Type(), 235, "gcDesiredTableTemplate", "Desired TableTemplate", 300, false, 0},
        {gcDesiredString::Type(), 533, "gcDesiredString", "Desired String", 300, false, 0},
        {gcStringValue::Type(), 368, "gcStringValue", "String Value", 1, true, 0},
        {gcStringLValue::Type(), 369, "gcStringLValue", "String LValue", 368, true, 0},
        {gcEventString::Type(), 587, "gcEventString", "Event String", 368, false, 0},
        {gcStringTableValue::Type(), 379, "gcStringTableValue", "StringTable Value", 368, false, 0},
        {gcTableString::Type(), 537, "gcTableString", "Table String", 369, false, 0},
        {gcValStringCompare::Type(), 492, "gcValStringCompare", "String Compare", 108, false, 128},
        {gcValStringIndex::Type(), 527, "gcValStringIndex", "String Index", 108, false, 128},
        {gcValObjectCompare::Type(), 321, "gcValObjectCompare", "Object Compare", 108, false, 128},
        {gcDoSetStringValue::Type(), 384, "gcDoSetStringValue", "Set String", 107, false, 0},
    };
    for (const tRecord& r : records) {
        const cType* const type = cType::GetTypeFromId(r.id);
        ASSERT_NE(type, nullptr) << r.name;
        EXPECT_EQ(type, r.type) << r.name;
        EXPECT_STREQ(type->GetName(), r.name);
        EXPECT_STREQ(type->GetFriendlyName(), r.friendlyName) << r.name;
        EXPECT_EQ(type->GetParentType()->GetTypeId(), r.baseId) << r.name;
        EXPECT_EQ(type->IsAbstract(), r.isAbstract) << r.name;
        EXPECT_EQ(type->GetFlags(), r.flags) << r.name;
        EXPECT_STREQ(type->GetDataDirectory(), r.folder) << r.name;
        EXPECT_STREQ(type->GetFileExtension(), r.extension) << r.name;
    }
}

} // namespace
