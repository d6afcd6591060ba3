/*
 * Checks that cAssertDisplayFatal hands its text to the log callback as an error and then returns
 * to its caller. The percent sign must arrive unchanged, and a null text must arrive as an empty
 * string.
 */
#include "cFoundation/system/cAssert.h"

#include "cFoundation/system/cLog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<cLogType, std::string>> g_logged;

void CollectAssertLog(void*, cLogType kind, const char* text)
{
    g_logged.emplace_back(kind, text);
}

} // namespace

TEST(cAssertTest, FatalTextGoesToTheLogAsAnErrorAndTheProgramGoesOn)
{
    const cLogCallback previous = cLogSetCallback(&CollectAssertLog, nullptr);
    cAssertDisplayFatal("Unable to initialize rendering system! 100%");
    cAssertDisplayFatal(nullptr);
    cLogSetCallback(previous, nullptr);
    const std::vector<std::pair<cLogType, std::string>> expected {
        {cLogType_Error, "Unable to initialize rendering system! 100%"},
        {cLogType_Error, ""},
    };
    EXPECT_EQ(g_logged, expected);
}
