#pragma once

// For the tests of configuration blocks: Read hands an object what a writer put inside an
// outer block of a data file in a fresh data folder, and checks that the reader ended where
// the writer did.

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

class ConfigBlockTest : public ::testing::Test {
protected:
    bool Read(cBase& object, const std::function<void(cFile&)>& write)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("block"), write,
            [&](cFile& file) { return object.Read(file, nullptr); });
    }

    TemporaryDataFolder m_folder;
};
