// Timer and trigger blocks: the bytes as a file holding a timer, then as a file holding a
// trigger, each read twice in a row into one object. Versions, counts, events and volumes
// that do not fit must fail the read; whatever reads must give its lengths, switch on and
// off and run frames with script events off (whatever the stored flag word says, the
// active-timer list must stay sound), visit its references and copy itself, and nothing may
// stay behind once it is deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzScript.h"

#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"

namespace {

void Inspect(gcTimer& timer, cMemPool* pool)
{
    for (const int difficulty : {0, 1, 2}) {
        gcTimer::SetDifficulty(difficulty);
        timer.GetScaledLength();
    }
    gcTimer::SetDifficulty(2);
    gcEvent::EnableEvents(false);
    timer.Activate(true, false);
    gcTimer::UpdateAll(1);
    gcTimer::UpdateAll(600);
    timer.Activate(false, false);
    gcEvent::EnableEvents(true);
    timer.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    gcTimer* const copy = gcTimer::New(pool, nullptr);
    *copy = timer;
    delete copy;
}

void Inspect(gcTrigger& trigger, cMemPool* pool)
{
    gcEvent::EnableEvents(false);
    trigger.Activate(true);
    trigger.GetEntityObject();
    trigger.Activate(false);
    gcEvent::EnableEvents(true);
    trigger.GetVolumeBox();
    trigger.GetVolumePlane();
    trigger.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    gcTrigger* const copy = gcTrigger::New(pool, nullptr);
    *copy = trigger;
    delete copy;
}

template <class T>
void ReadAs(fuzz::DataFileScope& scope, const char* fileName, const uint8_t* data, size_t size)
{
    fuzz::ReadNewTwice<T>(scope, fileName, data, size, [](T& object, cMemPool* pool) { Inspect(object, pool); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScriptData s_named;
    static fuzz::DataFileScope scope("fuzz timerTriggerBlocks", 4 * 1024 * 1024);
    ReadAs<gcTimer>(scope, "input.tim", data, size);
    ReadAs<gcTrigger>(scope, "input.trg", data, size);
    gcTimer::DeactivateAll(scope.GetPool());
    return 0;
}
