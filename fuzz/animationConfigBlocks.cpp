// Animation config blocks: the bytes as a file holding, in a row, a custom animation's stored
// form, an animation config set's, an animation config's (animation, sounds, flags, events,
// timed events, sound channel), the playback events' and a timed event's, each read twice
// into one object. Bad versions, short blocks, counts the block cannot hold and owned objects
// of other classes must fail the read, and nothing may stay behind once the objects are
// deleted. What a read accepted is named, copied and searched as the editor and the
// controllers do.

#include "support/FuzzDataFile.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"

#include "cFoundation/text/cName.h"

#include <memory>

namespace {

void Inspect(const gcEntityAnimationConfig& config, cMemPool* pool)
{
    char name[cName::kTextSize] = "";
    config.GetName(name);
    for (int i = -1; i <= config.GetTimedEvents().GetSize(); ++i) {
        char label[256] = "";
        config.GetTimedEventName(i, label);
        if (const gcAnimationEvent* const event = config.GetTimedEvent(i)) {
            char text[gcAnimationEvent::kNameSize] = "";
            event->GetName(text);
        }
    }
    delete config.Copy(pool, nullptr);
}

void Inspect(const gcEntityAnimationConfigSet& set, cMemPool* pool)
{
    cBaseArrayT<gcEntityAnimationConfigSet> sets(nullptr);
    sets.Add(set.Copy(pool, nullptr));
    for (int i = 0; i < set.GetSize(); ++i) {
        if (const gcEntityAnimationConfig* const config = sets[0]->GetConfig(i)) {
            Inspect(*config, pool);
            int setIndex = -1;
            int slot = -1;
            if (!gcEntityAnimationConfigSet::GetAnimationIndex(sets, config, &setIndex, &slot) || slot != i) {
                __builtin_trap(); // a config of the set must be found where it sits
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz animationConfigBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.can", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(gcEntityCustomAnimation::New(pool, nullptr), file, pool,
            [&](const gcEntityCustomAnimation& custom) {
                if (const gcEntityAnimationConfig* const config = custom.GetConfig()) {
                    Inspect(*config, pool);
                }
            });
        fuzz::ReadTwiceAndDelete(gcEntityAnimationConfigSet::New(pool, nullptr), file, pool,
            [&](const gcEntityAnimationConfigSet& set) { Inspect(set, pool); });
        fuzz::ReadTwiceAndDelete(gcEntityAnimationConfig::New(pool, nullptr), file, pool,
            [&](const gcEntityAnimationConfig& config) { Inspect(config, pool); });
        fuzz::ReadTwiceAndDelete(gcAnimationEvents::New(pool, nullptr), file, pool);
        fuzz::ReadTwiceAndDelete(gcAnimationEvent::New(pool, nullptr), file, pool, [](const gcAnimationEvent& event) {
            char text[gcAnimationEvent::kNameSize] = "";
            event.GetName(text);
        });
    });
    return 0;
}
