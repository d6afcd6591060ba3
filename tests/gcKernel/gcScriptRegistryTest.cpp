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
#include "gcKernel/action/gcDoFunction.h"
#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/action/gcDoStateFunction.h"
#include "gcKernel/action/gcDoStateParentHandler.h"
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcExternalVariable.h"
#include "gcKernel/script/gcFunction.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/script/ref/gcDesiredEventParams.h"
#include "gcKernel/value/gcLValue.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValCaseRange.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValRandomNumber.h"
#include "gcKernel/value/gcValTrinaryOp.h"
#include "gcKernel/value/gcValUnaryOp.h"
#include "gcKernel/value/gcValConstant.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValExternalVariable.h"
#include "gcKernel/value/gcValStateTimer.h"
#include "gcKernel/value/gcValSystem.h"
#include "gcKernel/value/gcValVariable.h"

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
    const char* dataDirectory = nullptr; // and the extension, for the classes of files of their own
    const char* fileExtension = nullptr;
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
        {gcDoFunction::Type(), 115, "gcDoFunction", "Function", 107, false, 128},
        {gcDoStateFunction::Type(), 201, "gcDoStateFunction", "State Function", 107, false, 128},
        {gcDoStateParentHandler::Type(), 694, "gcDoStateParentHandler", "State Parent Handler", 107, false, 128},
        {gcDoLog::Type(), 113, "gcDoLog", "Log", 107, false, 0},
        {gcFunction::Type(), 116, "gcFunction", "Function", 3, false, 5, "Functions", "fn"},
        {gcVariable::Type(), 121, "gcVariable", "Variable", 3, false, 4, "Variables", "kv"},
        {gcConstant::Type(), 123, "gcConstant", "Constant", 3, false, 5, "Constants", "k"},
        {gcExternalVariable::Type(), 357, "gcExternalVariable", "External Variable", 3, false, 1, "External Variables",
         "ekv"},
        {gcFunctionGroup::Type(), 117, "gcFunctionGroup", "FunctionGroup", 4, false, 8},
        {gcVariableGroup::Type(), 122, "gcVariableGroup", "VariableGroup", 4, false, 8},
        {gcConstantGroup::Type(), 124, "gcConstantGroup", "ConstantGroup", 4, false, 8},
        {gcExternalVariableGroup::Type(), 359, "gcExternalVariableGroup", "ExternalVariableGroup", 4, false, 8},
        {gcStateMachine::Type(), 182, "gcStateMachine", "State Machine", 3, false, 5, "StateMachines", "sm"},
        {gcStateMachineGroup::Type(), 183, "gcStateMachineGroup", "StateMachineGroup", 4, false, 8},
        {gcState::Type(), 181, "gcState", "State", 2, false, 0},
        {gcStateFunction::Type(), 200, "gcStateFunction", "State Function", 2, false, 0},
        {gcStateHandlerBase::Type(), 217, "gcStateHandlerBase", "State HandlerBase", 1, false, 0},
        {gcStateHandler::Type(), 209, "gcStateHandler", "State Handler", 217, false, 0},
        {gcDesiredObject::Type(), 300, "gcDesiredObject", "Desired Object", 1, true, 0},
        {gcDesiredEventParams::Type(), 339, "gcDesiredEventParams", "Event Params", 1, false, 0},
        {gcValVariable::Type(), 157, "gcValVariable", "Variable", 109, false, 128},
        {gcValConstant::Type(), 158, "gcValConstant", "Constant", 108, false, 128},
        {gcValExternalVariable::Type(), 358, "gcValExternalVariable", "External Variable", 109, false, 128},
        {gcValEventVar::Type(), 159, "gcValEventVar", "Event Variable", 109, false, 128},
        {gcValStateTimer::Type(), 279, "gcValStateTimer", "State Timer", 109, false, 128},
        {gcValSystem::Type(), 647, "gcValSystem", "System Variable", 109, false, 128},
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
        EXPECT_STREQ(type->GetDataDirectory(), r.dataDirectory) << r.name;
        EXPECT_STREQ(type->GetFileExtension(), r.fileExtension) << r.name;
    }
}

} // namespace
