// Script blocks: the bytes as a file holding an event (its expression list with every script
// class the game library registers), read twice in a row. Versions, counts and embedded
// objects that do not fit must fail the read; whatever reads must give its text, line
// numbers and reachability walk and copy itself, and nothing may stay behind once the events
// are deleted. The data the seeds' scripts name is live, as loaded data would be. Scripts
// are not run: a read script is only as bounded as its designer made it.

#include "support/FuzzDataFile.h"
#include "support/FuzzScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScriptData s_named;
    static fuzz::DataFileScope scope("fuzz scriptBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.evt", data, size, [&](cFile& file) {
        gcEvent* const event = gcEvent::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (event->Read(file, pool)) {
                fuzz::InspectEvent(*event, pool);
            }
        }
        delete event;
    });
    return 0;
}
