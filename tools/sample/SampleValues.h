#pragma once

// Values: the script values and steps the sample writers make their events of (numbers,
// variables, operators, the player's input and camera, assignments), and the appending of a
// step to an event's or a branch's list. Main thread; the pool outlives what it makes.

#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcExpressionList.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValCameraVariable.h"
#include "gcKernel/value/gcValControllerState.h"
#include "gcKernel/value/gcValEntityControllerVariable.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValKeyboardState.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValUnaryOp.h"
#include "gcKernel/value/gcValVariable.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputKeyboard.h"

class cBase;
class cMemPool;
class gcExpression;
class gcVariable;

namespace sample {

// The script values and steps the sample writers build their events of, each made in pool with
// no owner until an operand slot or a list takes it.
class Values {
public:
    explicit Values(cMemPool* pool) : m_pool(pool) {}

    gcExpression* Number(float number) const { return gcValNumber::Make(m_pool, number); }
    // The player's own controller variable (the entity running the machine).
    gcExpression* Controller(gcValEntityControllerVariable::gcEntityVariable variable) const
    {
        gcValEntityControllerVariable* const value = gcValEntityControllerVariable::New(m_pool, nullptr);
        value->SetVariable(variable);
        return value;
    }
    // The heading of the player's own camera (the camera of the entity running the machine).
    gcExpression* CameraHeading() const
    {
        gcValCameraVariable* const value = gcValCameraVariable::New(m_pool, nullptr);
        value->SetVar(gcValCameraVariable::Heading);
        return value;
    }
    // 1 while key is down, else 0.
    gcExpression* Key(eInputKeyboard::eKey key) const
    {
        gcValKeyboardState* const value = gcValKeyboardState::New(m_pool, nullptr);
        value->SetState(gcValKeyboardState::kDown);
        value->SetKey(key);
        return value;
    }
    gcExpression* Key(char letter) const
    {
        return Key(static_cast<eInputKeyboard::eKey>(eInputKeyboard::kA + (letter - 'A')));
    }
    // 1 while button of the default controller is down, else 0.
    gcExpression* Button(eInputJoystick::eButton button) const
    {
        gcValControllerState* const value = gcValControllerState::New(m_pool, nullptr);
        value->SetSource(gcValControllerState::kDefault);
        value->SelectButton(button);
        value->SetState(gcValControllerState::kDown);
        return value;
    }
    // The number of variable, which scripts may assign.
    gcExpression* Variable(gcVariable* variable) const
    {
        gcValVariable* const value = gcValVariable::New(m_pool, nullptr);
        value->SetData(variable);
        return value;
    }
    // The value of a button or stick axis of the default controller.
    gcExpression* Stick(eInputJoystick::eButton axis) const
    {
        gcValControllerState* const value = gcValControllerState::New(m_pool, nullptr);
        value->SetSource(gcValControllerState::kDefault);
        value->SelectButton(axis);
        return value;
    }
    gcExpression* Unary(gcValUnaryOp::gcOp op, gcExpression* x) const
    {
        gcValUnaryOp* const value = gcValUnaryOp::New(m_pool, nullptr);
        value->SetOp(op);
        value->SetChild(0, x);
        return value;
    }
    gcExpression* Binary(gcValBinaryOp::gcOp op, gcExpression* left, gcExpression* right) const
    {
        gcValBinaryOp* const value = gcValBinaryOp::New(m_pool, nullptr);
        value->SetOp(op);
        value->SetChild(0, left);
        value->SetChild(1, right);
        return value;
    }
    // expression at the end of list, owned by owner, which holds the list.
    static void Append(gcExpressionList& list, cBase* owner, gcExpression* expression)
    {
        expression->SetOwner(owner);
        list.AddExpression(expression);
    }
    // A temporary of the event's run.
    gcExpression* Temp(gcEventStackData::gcTemp temp) const
    {
        gcValEventVar* const value = gcValEventVar::New(m_pool, nullptr);
        value->Select(gcValEventVar::kEventTemporary, temp);
        return value;
    }
    // target = source, or target += source.
    gcExpression* Assign(gcExpression* target, gcExpression* source, gcDoSetValue::gcOp op = gcDoSetValue::kAssign) const
    {
        gcDoSetValue* const set = gcDoSetValue::New(m_pool, nullptr);
        set->SetOp(op);
        set->SetChild(0, target);
        set->SetChild(1, source);
        return set;
    }

private:
    cMemPool* m_pool;
};

} // namespace sample
