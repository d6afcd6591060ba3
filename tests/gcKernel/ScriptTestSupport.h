#pragma once

// Helpers for the script tests: a pool the scripts live in, small expressions of the tests'
// own (a constant value, an assignable value that counts its reads and sets, an action that
// records its runs and can return or break), a frame to run lists in, the text of an
// expression, and stored round trips.

#include "support/DataFileTestSupport.h"

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcLValue.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A value of the tests: its number, stored.
class tConstant : public gcScriptClass<tConstant, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tConstant", .friendlyName = "Constant", .id = 741};
    static constexpr unsigned int kVersion = 1;

    explicit tConstant(cBase* owner) : gcScriptClass(owner) {}
    static tConstant* Make(cMemPool* pool, float value, cBase* owner = nullptr)
    {
        tConstant* const constant = New(pool, owner);
        constant->m_fValue = value;
        return constant;
    }

    float Evaluate() const override { return m_fValue; }
    void GetText(gcText& out) const override { out.AppendNumber(m_fValue); }
    static const gcFields& Fields()
    {
        static const gcFieldTable<1> s_fields("General", gcValue::Properties(), {
            gcField<&tConstant::m_fValue>(cPropertyKind_Float, "Value", "The number."),
        });
        return s_fields;
    }

    float m_fValue = 0.0f;
};

// An assignable value of the tests: a number it stores, counting how often it is read and set.
class tCell : public gcScriptClass<tCell, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tCell", .friendlyName = "Cell", .id = 731};
    static constexpr unsigned int kVersion = 1;

    explicit tCell(cBase* owner) : gcScriptClass(owner) {}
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
    static const gcFields& Fields()
    {
        static const gcFieldTable<1> s_fields("General", gcLValue::Properties(), {
            gcField<&tCell::m_fValue>(cPropertyKind_Float, "Value", "The number."),
        });
        return s_fields;
    }

    float m_fValue = 0.0f;
    mutable int reads = 0;
    int sets = 0;
};

// An action of the tests: appends its tag to the run log, then returns, breaks or runs its
// branch as told.
class tProbe : public gcScriptClass<tProbe, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tProbe", .friendlyName = "Probe", .id = 742};
    static constexpr unsigned int kVersion = 1;
    enum tDoes : int32_t { kLog, kReturn, kBreak };

    explicit tProbe(cBase* owner) : gcScriptClass(owner) {}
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
    static const gcFields& Fields()
    {
        static const gcFieldTable<3> s_fields("General", gcAction::Properties(), {
            gcField<&tProbe::m_nTag>(cPropertyKind_Int, "Tag", "Logged when run."),
            gcField<&tProbe::m_Does>(),
            gcField<&tProbe::m_Branch>(),
        });
        return s_fields;
    }

    int32_t m_nTag = 0;
    tDoes m_Does = kLog;
    gcExpressionList m_Branch {this};

    static inline std::vector<int> s_runs;
};

const cEnum* cGetEnum(tProbe::tDoes);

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
