// Script blocks: the bytes as a file holding an event (its expression list with every script
// class the game library registers), read twice in a row. Versions, counts and embedded
// objects that do not fit must fail the read; whatever reads must give its text, line
// numbers and reachability walk and copy itself, and nothing may stay behind once the events
// are deleted. Scripts are not run: a read script is only as bounded as its designer made it.

#include "support/FuzzDataFile.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcText.h"

namespace {

void Inspect(gcEvent& event, cMemPool* pool)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    event.GetText(text);
    gcExpressionList& list = event.GetExpressions();
    for (int i = 0; i < list.GetCount(); ++i) {
        list.GetExpression(i)->GetTextRecursive(text);
    }
    int counter = 0;
    list.GetExprForLineNumber(1 << 20, counter);
    bool unreachable = false;
    list.VisitExpr([](gcExpression*, bool, void*) {}, unreachable, nullptr);
    event.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    delete event.Copy(pool, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz scriptBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.evt", data, size, [&](cFile& file) {
        gcEvent* const event = gcEvent::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (event->Read(file, pool)) {
                Inspect(*event, pool);
            }
        }
        delete event;
    });
    return 0;
}
