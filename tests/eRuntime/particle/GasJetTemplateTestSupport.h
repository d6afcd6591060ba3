#pragma once

// The fixture of the two gas-jet particle templates' tests: a template of Template read from a
// file a test writes, in a pool and data folder of the test's own; and the names of a template's
// property groups.

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

template <class Template>
class GasJetTemplateTest : public testing::Test {
protected:
    bool Read(const std::function<void(cFile&)>& write)
    {
        return WriteThenReadInOuterBlock(folder.Path("jet.gt"), write,
                                         [&](cFile& file) { return read.Read(file, &pool); });
    }

    TemporaryDataFolder folder;
    cDynamicMemPool pool {"GasJetTemplateTest", 1024 * 1024, 0};
    std::unique_ptr<Template> readHeld = NewInPool<Template>(pool);
    Template& read = *readHeld;
};

// The names of the groups from end (exclusive) down to group, outermost first.
inline std::vector<std::string> GroupNames(const cPropertyGroup* group, const cPropertyGroup* end)
{
    std::vector<std::string> names;
    for (; group != end; group = group->GetParent()) {
        names.insert(names.begin(), group->GetName());
    }
    return names;
}
