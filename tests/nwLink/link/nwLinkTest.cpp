/*
 * Checks the nwLink front end on a platform without a network transport: error reporting, hooks,
 * game modes, subscriber rings and the answers of absent services. The state under test is static
 * and outlives each test, so the fixture resets it before and after. Hooks count their calls in
 * file-level counters, and a captured log shows what was reported.
 */
#include "nwLink/link/nwLink.h"

#include "nwLink/config/nwLinkConfig.h"
#include "nwLink/link/nwStatsTracking.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cListSubscriber.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// File-level because the hooks are lambdas without captures and have nowhere else to count.
int s_nErrorNotifications = 0;
int s_nConnections = 0;

// The library's state back to its start: no error, no hooks, no mode, no interface.
class nwLinkTest : public testing::Test {
protected:
    nwLinkTest()
    {
        s_nErrorNotifications = 0;
        s_nConnections = 0;
        // The hook goes first, so that clearing an old error in the calls below cannot reach a
        // hook left by an earlier test.
        nwLink::SetErrorNotify(nullptr);
        nwLink::StopInterface();
        nwLink::SetGameMode(nwLink::None);
        EXPECT_TRUE(nwLink::Initialize());
    }
    ~nwLinkTest() override
    {
        // The members are destroyed only after this body, so the configuration still exists while
        // the library shuts down.
        nwLink::Uninitialize();
        nwLink::SetErrorNotify(nullptr);
        nwLink::SetNetworkConnectionEstablishedCallback(nullptr);
    }

    LogCapture m_log;
    // Being constructed makes this the current configuration, before the constructor body calls
    // Initialize. GetGameVersion takes its 101 from here.
    nwConfigBase m_config {nullptr};
};

// A subscriber that follows nothing: only its ring links are looked at.
class tSubscriber : public cListSubscriber {
public:
    tSubscriber() : cListSubscriber(nullptr) {}
    const cType* GetType() const override { return cListSubscriber::Type(); }
    int GetIndex(void* /*item*/) const override { return -1; }
    void* GetItem(int /*index*/) const override { return nullptr; }
};

} // namespace

TEST_F(nwLinkTest, LastErrorLogsEachChangeAndNotifiesOnlyNewErrors)
{
    nwLink::SetErrorNotify([] { ++s_nErrorNotifications; });
    struct Step {
        int error;
        int logLines; // in all, after the step
        int notifications;
    };
    // A new error logs and notifies, and repeating it does neither. Going back to 0 logs a line
    // but does not notify, so the 5 brings the totals to three lines and two notifications.
    const Step steps[] = {{3, 1, 1}, {3, 1, 1}, {0, 2, 1}, {0, 2, 1}, {5, 3, 2}};
    for (const Step& step : steps) {
        nwLink::SetLastError(static_cast<nwLink::nwNetError>(step.error));
        EXPECT_EQ(nwLink::GetLastError(), step.error);
        EXPECT_EQ(static_cast<int>(m_log.Messages().size()), step.logLines) << step.error;
        EXPECT_EQ(s_nErrorNotifications, step.notifications) << step.error;
    }
    EXPECT_EQ(m_log.Messages().back(), "nwLink: SetLastError [5]");
}

// Initialize and the interface's start and stop clear an error without the hook.
TEST_F(nwLinkTest, ClearingTheErrorLogsZeroWithoutNotifying)
{
    // The unary plus turns the lambda into a plain function pointer, so the list has a single
    // element type. The wrapper is needed because Initialize returns a value and the other two do
    // not.
    for (void (*clear)() : {+[] { nwLink::Initialize(); }, &nwLink::StartInterface, &nwLink::StopInterface}) {
        nwLink::SetLastError(static_cast<nwLink::nwNetError>(7));
        // Set only after the error is in place, so that the counter sees nothing but the clearing
        // call. It is removed again below, before the next round sets its own error.
        nwLink::SetErrorNotify([] { ++s_nErrorNotifications; });
        clear();
        nwLink::SetErrorNotify(nullptr);
        EXPECT_EQ(nwLink::GetLastError(), nwLink::kNoError);
        EXPECT_EQ(m_log.Messages().back(), "nwLink: SetLastError [0]");
        EXPECT_EQ(s_nErrorNotifications, 0);
    }
}

TEST_F(nwLinkTest, NoTransportMeansNoGameSocket)
{
    for (const nwLink::nwGameMode mode : {nwLink::None, nwLink::Internet, nwLink::LAN, nwLink::Adhoc}) {
        nwLink::SetGameMode(mode);
        EXPECT_EQ(nwLink::GetGameMode(), mode);
        EXPECT_TRUE(nwLink::CreateGameSocket(4, 0xFFFF).IsNull());
        EXPECT_TRUE(nwLink::GetGameSocket().IsNull());
        // An update must also be harmless in every mode when there is no socket to serve.
        nwLink::Update(cTimeValue(33));
    }
    EXPECT_EQ(nwLink::GetGameVersion(), 101u);
}

TEST_F(nwLinkTest, WithoutAConfigurationNothingIsCreated)
{
    {
        // This object replaces m_config as the current one. When it goes, Get() answers null and
        // does not fall back to the older configuration, which is how the test reaches the
        // unconfigured state.
        nwConfigBase copy(nullptr); // newest: Get() answers it until it goes
    }
    ASSERT_EQ(nwConfigBase::Get(), nullptr);
    EXPECT_TRUE(nwLink::CreateGameSocket(4, 0xFFFF).IsNull());
    EXPECT_TRUE(m_log.Contains("no network configuration"));
    EXPECT_EQ(nwLink::GetGameVersion(), 0u);
}

TEST_F(nwLinkTest, PoolIsNamedAndLivesForTheProcess)
{
    cMemPool* const pool = nwLink::GetMemPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(pool->GetName(), "nwLink");
    EXPECT_EQ(nwLink::GetMemPool(), pool);
}

TEST_F(nwLinkTest, ConnectionHookRunsOnlyWhenSet)
{
    // With no hook set the call does nothing, so the final count is 2 and not 3.
    nwLink::ConnectionEstablished();
    nwLink::SetNetworkConnectionEstablishedCallback([] { ++s_nConnections; });
    nwLink::ConnectionEstablished();
    nwLink::ConnectionEstablished();
    EXPECT_EQ(s_nConnections, 2);
}

// The first subscriber is the head, later ones join at the ring's end; the head moves on
// when it leaves and the ring empties with the last one.
TEST_F(nwLinkTest, SubscribersFormARingInOrder)
{
    tSubscriber first;
    tSubscriber second;
    tSubscriber third;
    for (tSubscriber* subscriber : {&first, &second, &third}) {
        nwLink::Subscribe(nwLink::kInterfaces, subscriber);
    }
    EXPECT_EQ(nwLink::GetSubscribers(nwLink::kInterfaces), &first);
    EXPECT_EQ(first.GetNext(), &second);
    EXPECT_EQ(second.GetNext(), &third);
    // The last link leads back to the head, so a walk must stop on meeting the head again, not on
    // null.
    EXPECT_EQ(third.GetNext(), &first);
    nwLink::Unsubscribe(nwLink::kInterfaces, &first);
    EXPECT_EQ(nwLink::GetSubscribers(nwLink::kInterfaces), &second);
    // Leaving the ring also clears the subscriber's own links, so the object can be linked again.
    EXPECT_FALSE(first.IsLinked());
    nwLink::Unsubscribe(nwLink::kInterfaces, &second);
    nwLink::Unsubscribe(nwLink::kInterfaces, &third);
    EXPECT_EQ(nwLink::GetSubscribers(nwLink::kInterfaces), nullptr);
    // A kind outside the table links nothing.
    nwLink::Subscribe(static_cast<nwLink::gcSubscription>(5), &first);
    // first left the ring earlier, so it is unlinked here unless the call for the unknown kind
    // linked it.
    EXPECT_FALSE(first.IsLinked());
    EXPECT_EQ(nwLink::GetSubscribers(static_cast<nwLink::gcSubscription>(-1)), nullptr);
}

TEST_F(nwLinkTest, AbsentServicesAnswerAsThisPlatformHasNone)
{
    // The fixture stopped the interface, so a start is due; after StartInterface the two answers
    // swap.
    EXPECT_TRUE(nwLink::IsInterfaceNeedsStart());
    nwLink::StartInterface();
    EXPECT_TRUE(nwLink::IsInterfaceStarted());
    EXPECT_FALSE(nwLink::IsInterfaceNeedsStart());
    EXPECT_EQ(nwLink::GetNumInterfaces(), 0);
    EXPECT_EQ(nwLink::GetSelectedInterface(), -1);
    EXPECT_FALSE(nwLink::IsInterfaceValid(0));
    EXPECT_FALSE(nwLink::IsInterfaceStarting());
    EXPECT_TRUE(nwLink::IsInterfaceCableConnected());
    EXPECT_EQ(nwLink::GetLastPlatformError(), 0);
    EXPECT_EQ(nwLink::GetLastPlatformSubError(), 0);
    EXPECT_EQ(nwLink::GetLobby(), nullptr);
    EXPECT_EQ(nwStatsTracking::Get(), nullptr);
    for (void (*fill)(char*, int) : {+[](char* out, int size) { nwLink::GetInterfaceName(0, out, size); },
                                     &nwLink::GetInterfaceStatus, &nwLink::GetLastErrorString, &nwLink::GetEULA}) {
        char text[8];
        // Filled with non-zero characters, so that reading an empty text proves the function wrote
        // the terminator itself.
        std::memset(text, 'x', sizeof(text));
        fill(text, sizeof(text));
        EXPECT_STREQ(text, "");
    }
}
