/*
 * Checks the path of a log message from the formatting entry points to the installed callback, and
 * what the default sink writes to standard error. The callback and its user pointer are shared by
 * the whole process. The fixture therefore routes messages into its own vector for each test and
 * puts the earlier callback back afterwards.
 */
#include "cFoundation/system/cLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Received {
    cLogType kind;
    std::string text;
};

void Collect(void* user, cLogType kind, const char* text)
{
    // The text is copied into a string, so the entry does not depend on how long the caller's
    // buffer lives.
    static_cast<std::vector<Received>*>(user)->push_back({kind, text});
}

// Installs the collecting callback for one test and restores the previous one after.
class cLogTest : public testing::Test {
protected:
    void SetUp() override { m_previous = cLogSetCallback(Collect, &m_received); }
    void TearDown() override { cLogSetCallback(m_previous, nullptr); }

    std::vector<Received> m_received;
    cLogCallback m_previous = nullptr;
};

TEST_F(cLogTest, EachEntryPointPassesItsKindAndFormattedText)
{
    cLogInfo_("a%d", 1);
    cLogWarn_("b%s", "2");
    cLogError_("c%c", '3');
    cLogRaw_("d");
    ASSERT_EQ(m_received.size(), 4u);
    EXPECT_EQ(m_received[0].kind, cLogType_Info);
    EXPECT_EQ(m_received[0].text, "a1");
    EXPECT_EQ(m_received[1].kind, cLogType_Warning);
    EXPECT_EQ(m_received[1].text, "b2");
    EXPECT_EQ(m_received[2].kind, cLogType_Error);
    EXPECT_EQ(m_received[2].text, "c3");
    EXPECT_EQ(m_received[3].kind, cLogType_Raw);
    EXPECT_EQ(m_received[3].text, "d");
}

TEST_F(cLogTest, LongMessageIsCutTo511Characters)
{
    const std::string text(600, 'x');
    cLogInfo_("%s", text.c_str());
    ASSERT_EQ(m_received.size(), 1u);
    // Of the 600 characters the first 511 are kept and the rest is dropped without a second
    // message.
    EXPECT_EQ(m_received[0].text, text.substr(0, 511));
}

TEST_F(cLogTest, SetCallbackReturnsThePreviousOne)
{
    // With a null callback installed, the message below goes nowhere; the vector staying empty
    // proves it.
    EXPECT_EQ(cLogSetCallback(nullptr, nullptr), Collect);
    cLogInfo_("dropped");
    EXPECT_EQ(cLogSetCallback(Collect, &m_received), nullptr);
    EXPECT_TRUE(m_received.empty());
}

TEST(cLogDefaultSinkTest, IsInstalledAtStartAndWritesPrefixTextAndLineFeed)
{
    // Reading the current callback means replacing it, so it is put back at the end of the test.
    const cLogCallback initial = cLogSetCallback(nullptr, nullptr);
    EXPECT_EQ(initial, cLogDefaultSink);

    const struct {
        cLogType kind;
        const char* expected;
    } cases[] = {
        {cLogType_Info, "[Info   ] hello\n"},
        {cLogType_Warning, "[Warning] hello\n"},
        {cLogType_Error, "[Error]   hello\n"},
        {cLogType_Raw, "hello\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        cLogDefaultSink(nullptr, c.kind, "hello");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
    cLogSetCallback(initial, nullptr);
}

} // namespace
