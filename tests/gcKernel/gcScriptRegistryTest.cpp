// The type records of every script class: fixed ids (files store them), names, base and
// whether the class can be made.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/action/gcDoWhile.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcLValue.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValCaseRange.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValRandomNumber.h"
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
        EXPECT_EQ(type->GetDataDirectory(), nullptr) << r.name;
    }
}

} // namespace
