#pragma once

// Helpers for the script tests: a pool the scripts live in, small expressions of the tests'
// own (a constant value, an assignable value that counts its reads and sets, an action
// that records its runs and can return or break, a reference to a participant of the
// running event), a frame to run lists in, data objects that handles resolve to, the text
// of an expression, and stored round trips.

#include "support/DataFileTestSupport.h"

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcExternalVariable.h"
#include "gcKernel/script/gcFunction.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/value/gcLValue.h"
#include "gcKernel/value/gcStringLValue.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/text/cString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A value of the tests: its number, stored.
class tConstant : public cReflected<tConstant, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tConstant", .friendlyName = "Constant", .id = 741};
    static constexpr unsigned int kVersion = 1;

    explicit tConstant(cBase* owner) : cReflected(owner) {}
    static tConstant* Make(cMemPool* pool, float value, cBase* owner = nullptr)
    {
        tConstant* const constant = New(pool, owner);
        constant->m_fValue = value;
        return constant;
    }

    float Evaluate() const override { return m_fValue; }
    void GetText(gcText& out) const override { out.AppendNumber(m_fValue); }
    static const cFields& Fields();

    float m_fValue = 0.0f;
};

// An assignable value of the tests: a number it stores, counting how often it is read and set.
class tCell : public cReflected<tCell, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tCell", .friendlyName = "Cell", .id = 731};
    static constexpr unsigned int kVersion = 1;

    explicit tCell(cBase* owner) : cReflected(owner) {}
    static tCell* Make(cMemPool* pool, float value, cBase* owner = nullptr)
    {
        tCell* const cell = New(pool, owner);
        cell->m_fValue = value;
        return cell;
    }

    float Evaluate() const override
    {
        ++reads;
        return m_fValue;
    }
    void Set(float value) override
    {
        ++sets;
        m_fValue = value;
    }
    void GetText(gcText& out) const override { out.Append("cell"); }
    static const cFields& Fields();

    float m_fValue = 0.0f;
    mutable int reads = 0;
    int sets = 0;
};

// A string the tests assign: the texts it was set to.
class tStringTarget : public cReflected<tStringTarget, gcStringLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tStringTarget", .friendlyName = "String Target", .id = 748};
    static constexpr unsigned int kVersion = 1;
    explicit tStringTarget(cBase* owner) : cReflected(owner) {}

    using gcStringValue::Get;
    void Get(char16_t* out, int size) const override { cStrCopy(out, u"target", size); }
    void GetName(gcText& out) const override { out.Append("Target"); }
    using gcStringLValue::Set;
    void Set(const char16_t* text) override { told->push_back(text); }

    std::vector<std::u16string>* told = nullptr;
};

// An action of the tests: appends its tag to the run log, then returns, breaks or runs its
// branch as told.
class tProbe : public cReflected<tProbe, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tProbe", .friendlyName = "Probe", .id = 742};
    static constexpr unsigned int kVersion = 1;
    enum tDoes : int32_t { kLog, kReturn, kBreak };

    explicit tProbe(cBase* owner) : cReflected(owner) {}
    static tProbe* Make(cMemPool* pool, int tag, tDoes does = kLog, cBase* owner = nullptr)
    {
        tProbe* const probe = New(pool, owner);
        probe->m_nTag = tag;
        probe->m_Does = does;
        return probe;
    }

    float Evaluate() const override
    {
        s_runs.push_back(m_nTag);
        gcEventStackData& data = *gcEvent::GetCurStackData();
        if (m_Does == kReturn) {
            data.flags |= gcEventStackData::kFlag_Return;
            data.result = static_cast<float>(m_nTag);
        } else if (m_Does == kBreak) {
            data.flags |= gcEventStackData::kFlag_Break;
        }
        m_Branch.Evaluate();
        return 1.0f;
    }
    int GetMaxBranches() const override { return 1; }
    gcExpression* GetBranch(int) const override { return m_Branch.GetHead(); }
    void SetBranch(int, gcExpression* first) override { m_Branch.SetHead(first); }
    void GetText(gcText& out) const override { out.AppendF("probe %d", m_nTag); }
    static const cFields& Fields();

    int32_t m_nTag = 0;
    tDoes m_Does = kLog;
    gcExpressionList m_Branch {this};

    static inline std::vector<int> s_runs;
};

const cEnum* cGetEnum(tProbe::tDoes);

// A reference of the tests: participant m_nNumber (0 the initiator) of the running event.
class tParticipantRef : public cReflected<tParticipantRef, gcDesiredObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tParticipantRef", .friendlyName = "Participant Ref", .id = 700};
    static constexpr unsigned int kVersion = 1;

    explicit tParticipantRef(cBase* owner) : cReflected(owner) {}
    static tParticipantRef* Make(cMemPool* pool, int32_t number)
    {
        tParticipantRef* const reference = New(pool, nullptr);
        reference->m_nNumber = number;
        return reference;
    }

    cBase* GetObjectA(bool) const override
    {
        const gcEventParams* const params = gcEvent::GetCurParams();
        return params != nullptr ? params->GetParticipant(m_nNumber) : nullptr;
    }
    void GetText(gcText& out) const override { out.AppendF("<P%d>", m_nNumber); }
    const cType* GetDesiredType() const override { return cBase::Type(); }
    static const cFields& Fields();

    int32_t m_nNumber = 0;
};

// Data objects that live as long as the test program, each in a group of its own, so that
// handles to them resolve and read back: a function, a variable, a constant, an external
// variable and a state machine with one function, "Alert".
struct tScriptData {
    static tScriptData& Get()
    {
        static tScriptData s_data;
        return s_data;
    }

    template <class Group, class T>
    T* Add(Group* group, const char* name, uint32_t guid)
    {
        T* const object = T::New(&pool, nullptr);
        object->SetName(name);
        group->AddObject(object, cGUID(guid, 0x5C81), false, false);
        return object;
    }

    cDynamicMemPool pool {"tScriptData", 1u << 18, 0};
    gcFunctionGroup* functions = gcFunctionGroup::New(&pool, nullptr);
    gcVariableGroup* variables = gcVariableGroup::New(&pool, nullptr);
    gcConstantGroup* constants = gcConstantGroup::New(&pool, nullptr);
    gcExternalVariableGroup* externalVariables = gcExternalVariableGroup::New(&pool, nullptr);
    gcStateMachineGroup* machines = gcStateMachineGroup::New(&pool, nullptr);
    gcFunction* function = Add<gcFunctionGroup, gcFunction>(functions, "Heal", 1);
    gcVariable* variable = Add<gcVariableGroup, gcVariable>(variables, "Health", 2);
    gcConstant* constant = Add<gcConstantGroup, gcConstant>(constants, "MaxHealth", 3);
    gcExternalVariable* externalVariable = Add<gcExternalVariableGroup, gcExternalVariable>(externalVariables, "Score", 4);
    gcStateMachine* machine = Add<gcStateMachineGroup, gcStateMachine>(machines, "Guard", 5);

    tScriptData()
    {
        gcStateFunction* const alert = gcStateFunction::New(&pool, machine);
        alert->SetName("Alert");
        // A fixed handle in place of a drawn one, so that what calls it stores the same
        // bytes in every run.
        alert->SetHandle(cSubHandleT<gcStateFunction>(0x5C810000u));
        machine->AddFunction(alert);
    }
    ~tScriptData()
    {
        for (cGroup* group : std::initializer_list<cGroup*> {functions, variables, constants, externalVariables, machines}) {
            delete group;
        }
    }
};

// The memory scripts are made in, and a frame to run lists in.
class ScriptTest : public testing::Test {
protected:
    ScriptTest() { tProbe::s_runs.clear(); }

    cDynamicMemPool m_pool {"ScriptTest", 1u << 20, 0};
    gcEventParams m_params;
    gcEventStackData m_data;
};

inline std::string TextOf(const gcExpression& expression)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    expression.GetTextRecursive(text);
    return line;
}

// Writes object into a data file at path, then reads it into into; the read's answer.
template <class T>
bool StoreAndRead(const std::string& path, const cBase& object, T& into)
{
    WriteDataFile(path, [&](cFile& file) { object.Write(file); });
    cFile file;
    EXPECT_TRUE(file.Open(path.c_str()));
    return into.Read(file, cMemPool::GetPoolFromPtr(&into));
}
