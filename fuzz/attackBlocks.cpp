// The attack data's stored blocks: the bytes as a file holding, in a row, an attack helper,
// an attack (its animation config, window, helpers, hit event, mask and, from version 6,
// the surface touch), an attack set and a custom attack, each read twice. Bad versions,
// counts the block cannot hold and objects of the wrong class must fail the read, and
// nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityCustomAttack.h"

#include <cstdint>

namespace {

// What the controllers read of an attack.
void Query(const gcEntityAttack& attack)
{
    attack.GetAnimationConfig().GetAnimation().Get();
    for (int i = 0; i < attack.GetHelpers().GetSize(); ++i) {
        if (const gcEntityAttackHelper* const helper = attack.GetHelpers()[i]) {
            helper->GetNode().IsEmpty();
        }
    }
    attack.GetOnHit().IsEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz attackBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.dat", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(gcEntityAttackHelper::New(pool, nullptr), file, pool);
        fuzz::ReadTwiceAndDelete(gcEntityAttack::New(pool, nullptr), file, pool, Query);
        fuzz::ReadTwiceAndDelete(gcEntityAttackSet::New(pool, nullptr), file, pool, [](const gcEntityAttackSet& set) {
            for (int i = 0; i < set.GetSize(); ++i) {
                if (const gcEntityAttack* const attack = set.GetAttack(i)) {
                    Query(*attack);
                }
            }
        });
        fuzz::ReadTwiceAndDelete(gcEntityCustomAttack::New(pool, nullptr), file, pool,
                                 [](const gcEntityCustomAttack& custom) {
                                     if (custom.GetConfig() != nullptr) {
                                         Query(*custom.GetConfig());
                                     }
                                 });
    });
    return 0;
}
