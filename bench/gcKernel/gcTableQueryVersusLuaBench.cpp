// Table Query against Lua 5.4: the same query over the same 1,000 rows of two float columns,
// built once as our action on a table template and written once as a Lua function over a
// list of records, each run whole per iteration. Both keep the rows whose first column is
// below 0.5 (ours by a pre-sort filter event returning Table Entry( <Param1>, 0 ) < 0.5,
// Lua by a test in the loop) and sort them by the second column descending, then the first
// ascending (ours by two keys without Sort Compare, Lua by table.sort with a comparison of
// the two keys). Each side answers a checksum of its ordered rows, compared before timing.

#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoTableQuery.h"
#include "gcKernel/script/data/gcTableColumnFloat.h"
#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValTableEntry.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cGUID.h"

#include "gcKernel/LuaFunction.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int kRows = 1000;

// The cells of row r: two numbers in [0, 1) from a fixed linear congruential sequence.
struct Cells {
    float first[kRows];
    float second[kRows];

    Cells()
    {
        uint32_t state = 12345u;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / 16777216.0f;
        };
        for (int r = 0; r < kRows; ++r) {
            first[r] = next();
            second[r] = next();
        }
    }
};

// Sum of (row + 1) * position over the ordered rows, positions from 1.
double Checksum(const gcTableTemplate& table)
{
    double sum = 0.0;
    for (int k = 0; k < table.GetQueryRowCount(); ++k) {
        sum += double(table.GetQueryResult(k) + 1) * double(k + 1);
    }
    return sum;
}

std::string QueryLua(const Cells& cells)
{
    std::string source = "local data = {\n";
    char line[96];
    for (int r = 0; r < kRows; ++r) {
        std::snprintf(line, sizeof(line), "  {%a, %a, %d},\n", double(cells.first[r]), double(cells.second[r]), r);
        source += line;
    }
    return source + R"(}
return function()
  local kept, n = {}, 0
  for i = 1, #data do
    local r = data[i]
    if r[1] < 0.5 then
      n = n + 1
      kept[n] = r
    end
  end
  table.sort(kept, function(x, y)
    if x[2] ~= y[2] then
      return x[2] > y[2]
    end
    return x[1] < y[1]
  end)
  local sum = 0
  for k = 1, n do
    sum = sum + (kept[k][3] + 1) * k
  end
  return sum
end
)";
}

// Both sides, built once and checked against each other.
class QueryPair {
public:
    QueryPair() : m_lua(QueryLua(m_cells))
    {
        BuildTable();
        BuildQuery();
    }
    ~QueryPair()
    {
        delete m_query;
        delete m_table;
        delete m_names;
    }
    QueryPair(const QueryPair&) = delete;
    QueryPair& operator=(const QueryPair&) = delete;

    // Null when both order the rows alike; compared on the first call only.
    const char* Mismatch()
    {
        if (!m_checked) {
            m_checked = true;
            if (!m_lua.IsLoaded()) {
                m_mismatch = "the Lua source does not compile";
            } else if (RunOurs() != RunLua() || m_table->GetQueryRowCount() == 0) {
                m_mismatch = "our query and the Lua function order the rows differently";
            }
        }
        return m_mismatch;
    }

    double RunOurs()
    {
        gcEventParams params(m_table, nullptr, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        m_query->Evaluate();
        return Checksum(*m_table);
    }
    double RunLua() const { return m_lua.Call(); }

private:
    void BuildTable()
    {
        // Filed in the object table, so that the table's handle to its column names resolves.
        m_names = gcEnumeration::New(&m_pool, nullptr);
        m_names->SetName("Columns");
        m_names->SetGUID(cGUID(0x7AB1u, 1));
        cManager::Add(m_names);
        for (const char* name : {"First", "Second"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, m_names);
            entry->SetName(name);
            gcEnumEntryRef ref;
            m_names->AddNew(entry, &ref);
        }
        m_table = gcTableTemplate::New(&m_pool, nullptr);
        m_table->SetColumnNames(cHandleT<gcEnumeration>(m_names));
        m_table->Reset(&m_pool, false);
        m_table->GetColumns().Set(0, gcTableColumnFloat::New(&m_pool, nullptr));
        m_table->GetColumns().Set(1, gcTableColumnFloat::New(&m_pool, nullptr));
        m_table->SetNumRows(kRows);
        for (int r = 0; r < kRows; ++r) {
            m_table->GetColumn(0)->Set(r, m_cells.first[r]);
            m_table->GetColumn(1)->Set(r, m_cells.second[r]);
        }
        m_table->Reset(&m_pool, false);
    }

    // return TableEntry( <Initiator>, <Param1>, 0 ) < 0.5; keys (1, -1) and (0, 1).
    void BuildQuery()
    {
        m_query = gcDoTableQuery::New(&m_pool, nullptr);
        gcValEventVar* const row = gcValEventVar::New(&m_pool, nullptr);
        row->Select(gcValEventVar::kEventParameter, gcEventStackData::kParam1);
        gcValTableEntry* const cell = gcValTableEntry::New(&m_pool, nullptr);
        cell->GetRow() = row;
        cell->GetColumn() = gcValNumber::Make(&m_pool, 0.0f);
        gcValBinaryOp* const below = gcValBinaryOp::New(&m_pool, nullptr);
        below->SetOp(gcValBinaryOp::kLess);
        below->SetChild(0, cell);
        below->SetChild(1, gcValNumber::Make(&m_pool, 0.5f));
        gcDoReturn* const keep = gcDoReturn::New(&m_pool, nullptr);
        keep->SetChild(0, below);
        m_query->GetPreSortFilter().GetExpressions().AddExpression(keep);
        m_query->SetSortKeyCount(2);
        const float keys[2][2] = {{1.0f, -1.0f}, {0.0f, 1.0f}};
        for (int k = 0; k < 2; ++k) {
            m_query->SetSortColumn(k, gcValNumber::Make(&m_pool, keys[k][0]));
            m_query->SetSortDirection(k, gcValNumber::Make(&m_pool, keys[k][1]));
        }
    }

    cDynamicMemPool m_pool {"TableQueryVersusLua", 4u << 20, 0};
    Cells m_cells;
    LuaFunction m_lua;
    gcEnumeration* m_names = nullptr;
    gcTableTemplate* m_table = nullptr;
    gcDoTableQuery* m_query = nullptr;
    bool m_checked = false;
    const char* m_mismatch = nullptr;
};

QueryPair& Pair()
{
    static QueryPair pair;
    return pair;
}

template <auto Side>
void Run(benchmark::State& state)
{
    QueryPair& pair = Pair();
    if (const char* mismatch = pair.Mismatch()) {
        state.SkipWithError(mismatch);
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize((pair.*Side)());
    }
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("TableQuery/Ours", Run<&QueryPair::RunOurs>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TableQuery/Lua", Run<&QueryPair::RunLua>)->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
