// The seeds of the script-block target: events written by the game library, each holding a
// script the fuzzer can start from.

#include "SeedFolder.h"

#include "support/FuzzSupport.h"

#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/action/gcDoWhile.h"
#include "gcKernel/script/gcEvent.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"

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
}
