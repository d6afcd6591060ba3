#pragma once

// For the tests of configuration blocks: Read hands an object what a writer put inside an
// outer block of a data file in a fresh data folder, with a pool for what the reader makes,
// and checks that the reader ended where the writer did.

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <functional>

class ConfigBlockTest : public ::testing::Test {
protected:
    bool Read(cBase& object, const std::function<void(cFile&)>& write)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("block"), write,
            [&](cFile& file) { return object.Read(file, &m_pool); });
    }

    cDynamicMemPool m_pool {"ConfigBlockTest", 1 << 16, 0};
    TemporaryDataFolder m_folder;
};
