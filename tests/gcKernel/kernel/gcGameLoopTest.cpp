// The restart loop over the game's file, and the demo step. Each test runs in a process of its
// own (CTest): the quit request and the demo step's state last as long as the process.

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/kernel/gcKernel.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcEventNotify.h"
#include "gcKernel/ui/gcViewport.h"

#include "GameTestSupport.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/system/eUser.h"
#include "nwLink/link/nwLink.h"

#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/system/cLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <string>

TEST_F(GameTest, TheRestartLoopFailsWithoutTheGamesFile)
{
    delete gcGame::Get();
    EXPECT_FALSE(gcGame::Run());
    EXPECT_EQ(gcGame::Get(), nullptr);
    EXPECT_TRUE(m_log.Contains("did not load"));
}

TEST_F(GameTest, AQuitRequestEndsThePassAfterTheGameLoaded)
{
    gcGame& source = NewGame();
    GameFile(source);
    ASSERT_TRUE(source.Save());
    delete &source;
    cQuitApp();
    EXPECT_TRUE(gcGame::Run());
    EXPECT_EQ(gcGame::Get(), nullptr);
    EXPECT_FALSE(cIsAppRestarted());
}

// A pass builds the five viewports (a map draws through them) and starts from the full-screen
// layout, the first one active; a network game still running when the loop ends does not
// outlive the pass.
TEST_F(GameTest, APassBuildsAndResetsTheViewportsAndItsEndStopsANetworkGame)
{
    gcGame& source = NewGame();
    GameFile(source);
    ASSERT_TRUE(source.Save());
    delete &source;
    gcViewport::LeaveFullscreenMode();
    g_NetState |= kNetState_Networked | kNetState_Hosting;
    cQuitApp();
    EXPECT_TRUE(gcGame::Run());
    EXPECT_TRUE(gcViewport::IsFullscreenMode());
    ASSERT_NE(gcViewport::Get(0), nullptr);
    EXPECT_TRUE(gcViewport::Get(0)->IsActive());
    EXPECT_EQ(gcViewport::GetNumActive(), 1);
    EXPECT_FALSE(gcNetIsNetworked());
    EXPECT_EQ(g_NetState & kNetState_Hosting, 0u);
}

// Each flag kind reads its own mask for the user asked about and no other user's bit; kind 6
// is the current user whoever is asked; other kinds and users past the masks read 0.
TEST(gcUserStateTest, EachKindReadsItsOwnMaskForTheUserAskedAbout)
{
    using tSetter = void (*)(unsigned short user, bool value);
    const tSetter setters[] = {
        &eUser::SetIsSignedIn, &eUser::SetIsGuest, &eUser::SetIsOnline, &eUser::SetSigninChanged,
        &eUser::SetSettingsChanged, &eUser::SetUserChanged, nullptr, &eUser::SetMultiplayerPrivs,
        &eUser::SetCommsPrivs, &eUser::SetCommsFriendsPrivs, &eUser::SetProfilePrivs,
        &eUser::SetProfileFriendsPrivs, &eUser::SetPurchasePrivs, &eUser::SetPresencePrivs,
        &eUser::SetPresenceFriendsPrivs,
    };
    constexpr int kNumKinds = static_cast<int>(std::size(setters));
    constexpr unsigned short kUser = 2;
    for (int kind = 0; kind < kNumKinds; ++kind) {
        if (setters[kind] == nullptr) {
            continue;
        }
        SCOPED_TRACE(kind);
        setters[kind](kUser, true);
        for (int other = 0; other < kNumKinds; ++other) {
            const float expected = other == kind ? 1.0f : 0.0f;
            if (setters[other] != nullptr) {
                EXPECT_EQ(gcGetUserState(other, kUser), expected) << "kind " << other;
            }
        }
        EXPECT_EQ(gcGetUserState(kind, kUser + 1), 0.0f);
        EXPECT_EQ(gcGetUserState(kind, kUser + 32), 0.0f); // a bit index past the mask
        EXPECT_EQ(gcGetUserState(kind, -1), 0.0f);
        setters[kind](kUser, false);
    }
    eUser::SetUser(3);
    EXPECT_EQ(gcGetUserState(6, 0), 3.0f);
    EXPECT_EQ(gcGetUserState(6, 99), 3.0f);
    eUser::SetUser(0);
    EXPECT_EQ(gcGetUserState(kNumKinds, kUser), 0.0f);
    EXPECT_EQ(gcGetUserState(-1, kUser), 0.0f);
}

TEST(gcKernelDemoTest, WithoutTheDemoOptionNothingHappens)
{
    cSetCommandLine("/attract");
    gcKernel::Update(cTimeValue::FromSeconds(2000.0f), true);
    EXPECT_TRUE(cUpdateOS());
}

TEST(gcKernelDemoTest, AttractModeQuitsAtTheFirstStepSinceNoMoviePlays)
{
    cSetCommandLine("/demo /attract");
    gcKernel::Update(cTimeValue(), true);
    EXPECT_FALSE(cUpdateOS());
}

// Start and Select count when held on any slots together; Select alone does nothing.
TEST(gcKernelDemoTest, StartAndSelectHeldTogetherQuit)
{
    cSetCommandLine("/demo");
    eInputJoystick::s_state[3].buttons[eInputJoystick::kSelect].value = 1.0f;
    gcKernel::Update(cTimeValue(), true);
    EXPECT_TRUE(cUpdateOS());
    eInputJoystick::s_state[1].buttons[eInputJoystick::kStart].value = 0.5f;
    gcKernel::Update(cTimeValue(), true);
    EXPECT_FALSE(cUpdateOS());
}

TEST(gcKernelDemoTest, ADemoRunQuitsAfterItsTime)
{
    cSetCommandLine("/demo");
    gcKernel::Update(cTimeValue(), true);
    gcKernel::Update(cTimeValue::FromSeconds(gcKernel::kDemoRunSeconds - 1.0f), true);
    EXPECT_TRUE(cUpdateOS());
    gcKernel::Update(cTimeValue::FromSeconds(2.0f), true);
    EXPECT_FALSE(cUpdateOS());
}

namespace {

// Counts the failed map loads and the game's word on what follows.
std::atomic<int> s_failedLoads {0};
std::atomic<bool> s_wentBack {false};
std::atomic<bool> s_ended {false};

void WatchMapLoads(void* /*user*/, cLogType /*type*/, const char* text)
{
    s_failedLoads += std::strstr(text, "did not load.") != nullptr ? 1 : 0;
    s_wentBack = s_wentBack || std::strstr(text, "tries; the game goes back to its initial map.") != nullptr;
    s_ended = s_ended || std::strstr(text, "did not load; the game ends.") != nullptr ||
        std::strstr(text, "tries; there is no initial map to go back to.") != nullptr;
}

} // namespace

// The initial map failing ends the game, which fails; another map is tried a bounded number
// of times, then the game goes back to its initial map, and fails when that does not load or
// there is none: never a loop left idling with nothing on the screen. A map other than the
// initial one, which has no front end to bind a controller, starts with controller 0 as the
// main one when no controller is present.
TEST_F(GameTest, AMapThatDoesNotLoadSendsTheGameBackToItsInitialMapOrEndsIt)
{
    struct tCase {
        const char* commandLine;
        bool initialMap;
        int loads;
        bool wentBack;
        int mainController;
    };
    const tCase cases[] = {{"", true, 1, false, -1}, {"/map 1", true, 4, true, 0}, {"/map 1", false, 3, false, 0}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + (c.initialMap ? " with" : " without") + " an initial map");
        gcGame& source = NewGame();
        cArray<cGUIDT<gcMap>> maps;
        maps.SetSize(2, {});
        maps[0] = cGUIDT<gcMap>(cGUID(0x4D, 1));
        maps[1] = cGUIDT<gcMap>(cGUID(0x4D, 2));
        source.SetMaps(maps);
        source.SetInitialMap(c.initialMap ? maps[0] : cGUIDT<gcMap>());
        GameFile(source);
        ASSERT_TRUE(source.Save());
        delete &source;

        cSetCommandLine(c.commandLine);
        gcPlayer::SetDefaultController(-1);
        s_failedLoads = 0;
        s_wentBack = false;
        s_ended = false;
        const cLogCallback previous = cLogSetCallback(&WatchMapLoads, nullptr);
        const bool ran = gcGame::Run();
        cLogSetCallback(previous, &m_log); // the fixture's capture
        EXPECT_FALSE(ran);
        EXPECT_EQ(s_failedLoads, c.loads);
        EXPECT_EQ(s_wentBack, c.wentBack);
        EXPECT_TRUE(s_ended);
        EXPECT_EQ(gcPlayer::GetDefaultController(), c.mainController);
    }
}

// "server" and "connect" set the game mode from "net_mode"; "connect" also drops the map
// request, since a client is sent its map; "max_connections" sets the connections allowed
// whatever the mode.
TEST_F(GameTest, NetworkOptionsSetTheGameModeAndAClientRequestsNoMap)
{
    struct tCase {
        const char* commandLine;
        nwLink::nwGameMode mode;
        bool mapRequested;
        int maxConnections;
        int mainController; // a client chooses one as a map started from the command line does
    };
    const tCase cases[] = {
        {"", nwLink::None, true, 1, -1},
        {"/net_mode adhoc", nwLink::None, true, 1, -1},
        {"/max_connections 6", nwLink::None, true, 6, -1},
        {"/server", nwLink::LAN, true, 1, -1},
        {"/server /net_mode INTERNET /max_connections=4", nwLink::Internet, true, 4, -1},
        {"/connect 10.0.0.1 /net_mode adhoc", nwLink::Adhoc, false, 1, 0},
        {"/connect 10.0.0.1 /net_mode other", nwLink::LAN, false, 1, 0},
    };
    gcGame& game = NewGame();
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        nwLink::SetGameMode(nwLink::None);
        gcNetGame::SetMaxConnections(1);
        game.SetNextMapToLoad(cGUIDT<gcMap>(cGUID(0x4D, 1)), {}, nullptr, 0);
        cSetCommandLine(c.commandLine);
        gcPlayer::SetDefaultController(-1);
        game.ParseNetworkCommandLine();
        EXPECT_EQ(gcPlayer::GetDefaultController(), c.mainController);
        EXPECT_EQ(nwLink::GetGameMode(), c.mode);
        EXPECT_EQ(game.GetMapToLoad().IsValid(), c.mapRequested);
        EXPECT_EQ(gcNetGame::GetMaxConnections(), c.maxConnections);
    }
    nwLink::SetGameMode(nwLink::None);
    gcNetGame::SetMaxConnections(1);
}

namespace {

// Asks for a restart when the first pass's game starts and to quit when the second's does.
class tRestartOnce : public gcEventNotify {
public:
    void OnEventFinished(gcEvent* event) override
    {
        if (std::strcmp(event->GetEventName(), "OnGameStarted") != 0) {
            return;
        }
        restarted[passes] = cIsAppRestarted();
        if (++passes == 1) {
            cRestartApp(true);
        } else {
            cQuitApp();
        }
    }

    int passes = 0;
    bool restarted[2] = {}; // what each pass is told of the pass before it
};

} // namespace

TEST_F(GameTest, ARestartRequestedDuringAPassBuildsAndLoadsTheGameAgain)
{
    gcGame& source = NewGame();
    NameEvents(source);
    GameFile(source);
    ASSERT_TRUE(source.Save());
    delete &source;

    tRestartOnce observer;
    EXPECT_TRUE(gcGame::Run());
    ASSERT_EQ(observer.passes, 2);
    EXPECT_FALSE(observer.restarted[0]);
    EXPECT_TRUE(observer.restarted[1]);
    EXPECT_FALSE(cIsAppRestarting());
    EXPECT_EQ(gcGame::Get(), nullptr);
}

TEST_F(GameTest, AReloadBuildsTheGameAgainFromItsFile)
{
    gcGame& source = NewGame();
    cArray<cGUIDT<gcMap>> maps;
    maps.SetSize(2, cGUIDT<gcMap>(cGUID(0x4D, 3)));
    source.SetMaps(maps);
    GameFile(source);
    ASSERT_TRUE(source.Save());
    delete &source;

    ASSERT_TRUE(gcGame::Reload());
    ASSERT_NE(gcGame::Get(), nullptr);
    EXPECT_EQ(gcGame::Get()->GetMaps()->GetSize(), 2);
    gcGame::Destroy();
}
