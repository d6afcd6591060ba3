// The list subscribers set up in data: the bytes as a file holding, in a row, a generic
// subscriber (its slot count), a profiles subscriber and a save-game
// subscriber, each read twice into one object. Another version or a slot count past the
// most a subscriber keeps must fail the read, and nothing may stay behind once the objects
// are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/settings/gcGenericSubscriber.h"
#include "gcKernel/settings/gcProfileSubscriber.h"
#include "gcKernel/settings/gcSaveGameSubscriber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz subscriberBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.sub", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(gcGenericSubscriber::New(pool, nullptr), file, pool, [](const gcGenericSubscriber& read) {
            fuzz::Require(read.GetMaxItems() >= 0 && read.GetMaxItems() <= gcGenericSubscriber::kMaxItems);
            for (int i = 0; i < read.GetMaxItems(); ++i) {
                read.GetIndex(read.GetItem(i));
            }
        });
        fuzz::ReadTwiceAndDelete(gcProfileSubscriber::New(pool, nullptr), file, pool);
        fuzz::ReadTwiceAndDelete(gcSaveGameSubscriber::New(pool, nullptr), file, pool);
    });
    return 0;
}
