// Entry point of every test program: it runs in a fresh folder of its own (RunFolder), so
// that no test ever reads or writes the real user's files or leaves any behind. The child a
// thread-safe death test starts runs this program again; it keeps its parent's folder, which
// the parent removes, since the child never returns from main to remove one of its own.

#include "RunFolder.h"

#include <gtest/gtest.h>

namespace {

bool IsDeathTestChild()
{
    return !GTEST_FLAG_GET(internal_run_death_test).empty();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (IsDeathTestChild()) {
        return RUN_ALL_TESTS();
    }
    const RunFolder folder("emberlake-test");
    if (!folder.IsReady()) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
