// The Console action: what each operation does to the program, the video platform (a
// recording device without GL stands in for the real one), the language and the pause-step
// switch; its text, its stored forms old and new, and which properties an editor shows.

#include "action/ConsoleOpOldBlocks.h"
#include "value/NumberTestSupport.h"
#include "ScriptSamples.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/render/device/eIVideoRegisterInit.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/system/cApp.h"

#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuRecorder.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using ConsoleOp = gcDoConsoleOp;
// A mode none of the operations sets, so that every mode they set shows.
constexpr auto kOtherVideoMode = static_cast<eVideo::eVideoMode>(7);

// What the operations may change, all of it.
struct tState {
    // Quitting shows as an SDL_QUIT event waiting in SDL's queue, which is why the test program
    // can run these operations and carry on.
    bool quitQueued = false;
    bool restarting = false;
    int videoMode = 0;
    int width = 0; // of the back buffer
    int height = 0;
    bool fullscreen = false;
    float gamma = 0.0f;
    bool vsync = false;
    bool pauseStep = false;
    bool pauseMode = false; // the free camera's switch
    int language = 0; // text
    int savedWidth = 0; // in the window settings
    int savedHeight = 0;
    float savedGamma = 0.0f;
    eViewport lastViewport; // the fourth viewport's rectangle in the current layout

    // Compares member by member, floats exactly. A field added to the struct joins the comparison
    // by itself, but it also needs a line in Now(), or it keeps its default on both sides and
    // checks nothing.
    bool operator==(const tState&) const = default;

    static tState Now()
    {
        tState s;
        // SDL_HasEvent looks at the queue without removing the event, so the flag stays set in
        // later snapshots until Close flushes it.
        s.quitQueued = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
        s.restarting = cIsAppRestarting();
        s.videoMode = eVideo::GetVideoMode();
        s.width = eVideoPlatform::s_nBufferWidth;
        s.height = eVideoPlatform::s_nBufferHeight;
        s.fullscreen = eVideoPlatform::s_bFullscreen;
        s.gamma = eVideoPlatform::GetGamma();
        s.vsync = eVideoPlatform::GetVSync();
        s.pauseStep = gcMap::s_bPauseStepMode;
        s.pauseMode = gcCamera::IsPauseModeEnabled();
        s.language = cLanguage::GetCurrentLanguage(cLanguage::kText);
        // The size and gamma are loaded back from the window settings instead of being taken from
        // the running values. This separates an operation that changed the screen from one that
        // also stored the change.
        eVideoPlatform::LoadWindowResolution(&s.savedWidth, &s.savedHeight);
        eVideoPlatform::LoadWindowGamma(&s.savedGamma);
        // The last rectangle has an offset and a size that both depend on the buffer, so a layout
        // left at the old size shows here.
        s.lastViewport = gcViewport::GetLayoutRect(gcViewport::kNumLayoutViewports - 1);
        return s;
    }
};

std::ostream& operator<<(std::ostream& out, const tState& s)
{
    const eViewport& v = s.lastViewport;
    // The two pause switches print side by side as two digits: "pause 10" means pause-step on and
    // the camera's pause mode off.
    return out << "quit " << s.quitQueued << " restart " << s.restarting << " mode " << s.videoMode << " size "
               << s.width << "x" << s.height << " fullscreen " << s.fullscreen << " gamma " << s.gamma << " vsync "
               << s.vsync << " pause " << s.pauseStep << s.pauseMode << " language " << s.language << " saved " << s.savedWidth << "x"
               << s.savedHeight << " gamma " << s.savedGamma << " viewport " << v.x << "," << v.y << "," << v.width
               << "," << v.height;
}

// A resolution change as it shows: the back buffer, the settings and the 2 x 2 layout take
// the new size.
void Resized(tState& s, int w, int h)
{
    // Sets the running and the stored size together, so it describes a change that succeeded. The
    // rectangle below is the lower right quarter and holds for the 2 x 2 layout only: 1366 x 768
    // gives x 683, y 384, width 683, height 384.
    s.width = s.savedWidth = w;
    s.height = s.savedHeight = h;
    s.lastViewport = eViewport(w / 2, h / 2, w / 2, h / 2);
}

// Its Initialize fails: every rebuild of the renderer then fails.
class tFailingRegistrar : public eIVideoRegisterInit {
public:
    // Constructing the object is enough to register it, so a test only declares a local one. It
    // has to stay alive until the operation has run.
    tFailingRegistrar() { Register(); }
    bool Initialize() override { return false; }
    void Uninitialize() override {}
    const char* GetName() const override { return "FailingInit"; }
    void Flip() override {}
};

// A 64×64 recording device in the video platform, a 2 x 2 layout, German, gamma 0.5 and
// that size in the window settings, vertical sync and pause-step off.
class gcDoConsoleOpTest : public ScriptTest {
protected:
    // Open and Close stand apart from SetUp and TearDown so that a test that goes through a table
    // can also call them between its cases.
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }

    // Sets up the video platform by writing its static members directly, with no window. The
    // device comes first because the context and the swap chain are taken from it.
    void Open()
    {
        eVideoPlatform::s_pD3DDevice = osGpuDevice::CreateRecording(m_recorder, 64, 64);
        eVideoPlatform::s_pD3DDeviceContext = &eVideoPlatform::s_pD3DDevice->GetImmediateContext();
        eVideoPlatform::s_pSwapChain = &eVideoPlatform::s_pD3DDevice->GetSwapChain();
        eVideoPlatform::s_nBufferWidth = 64;
        eVideoPlatform::s_nBufferHeight = 64;
        eVideoPlatform::s_bFullscreen = false;
        eVideoPlatform::ChangeVSync(false);
        eVideoPlatform::SetGamma(0.5f);
        // Stores the size and gamma set above, so it has to follow them. Running and stored values
        // then start out equal, and a case that expects both to change starts from a known 64 x 64
        // and 0.5.
        eVideoPlatform::SaveWindowSettings();
        eVideo::SetVideoMode(kOtherVideoMode);
        gcMap::s_bPauseStepMode = false;
        // German is neither the first nor the last language, so a change to English, French or
        // Russian is visible in the snapshot.
        cLanguage::SetCurrentLanguage(cLanguage::kText, cLanguage::kGerman);
        gcViewport::SetConfig(gcViewport::k2x2);
    }

    // Puts back process-wide state that would otherwise reach the next case or test: the video
    // platform, the language, the pause switch, the queued quit event, the restart flag and the
    // viewport layout.
    void Close()
    {
        eVideoPlatform::Uninitialize();
        eVideoPlatform::s_bFullscreen = false;
        eVideo::SetDefaultVideoMode();
        gcMap::s_bPauseStepMode = false;
        cLanguage::SetCurrentLanguage(cLanguage::kText, cLanguage::kEnglish);
        // Without this, a quit left by one case would already be in the next case's starting
        // snapshot, and an operation that failed to queue its own would still pass.
        SDL_FlushEvent(SDL_QUIT);
        cRestartApp(false);
        gcViewport::SetConfig(gcViewport::k1x1);
    }

    // An action of op with a number operand (none for an empty optional).
    gcDoConsoleOp* Make(int32_t op, std::optional<float> param = std::nullopt)
    {
        gcDoConsoleOp* const action = gcDoConsoleOp::New(&m_pool, nullptr);
        // The code comes in as a plain integer and is cast, so that tests can also pass codes that
        // have no entry, such as 10, 1000 or -1.
        action->SetOp(static_cast<ConsoleOp::gcConsoleOp>(op));
        if (param) {
            action->GetParam() = tConstant::Make(&m_pool, *param);
        }
        return action;
    }

    // The state after one evaluation of the action, which always gives 0.
    tState Run(gcDoConsoleOp* action)
    {
        EXPECT_EQ(action->Evaluate(), 0.0f);
        // Run takes over the action and deletes it, so the caller must not use it afterwards. The
        // snapshot comes after the delete and shows what remains once the action is gone.
        delete action;
        return tState::Now();
    }

    // As a member it outlives the device that records into it, because TearDown runs before the
    // fixture's members are destroyed.
    osGpuRecorder m_recorder;
};

TEST_F(gcDoConsoleOpTest, EachOperationChangesWhatItNamesAndNothingElse)
{
    struct tCase {
        const char* name;
        int32_t op;
        std::optional<float> param;
        // Edits a snapshot taken before the operation, so a case names only the fields that should
        // change and the remaining ones must stay equal.
        void (*expect)(tState& s);
    };
    // Gamma is clamped, 3.0 to 1.0, and a missing number counts as 0. A language number loses its
    // fraction before it is used: 2.9 becomes 2, French, and -0.5 becomes 0, English. The default
    // video mode and NTSC expect the same value, which is visible because Open starts from a mode
    // that no case sets.
    const tCase cases[] = {
        {"return to browser", ConsoleOp::kReturnToBrowser, {}, [](tState& s) { s.quitQueued = true; }},
        {"quit", ConsoleOp::kQuit, {}, [](tState& s) { s.quitQueued = true; }},
        {"progressive", ConsoleOp::kSetVideoModeProgressive, {}, [](tState& s) { s.videoMode = eVideo::kProgressive; }},
        {"default mode", ConsoleOp::kSetVideoModeDefault, {}, [](tState& s) { s.videoMode = eVideo::kNTSC; }},
        {"NTSC", ConsoleOp::kSetVideoModeNTSC, {}, [](tState& s) { s.videoMode = eVideo::kNTSC; }},
        {"PAL", ConsoleOp::kSetVideoModePAL, {}, [](tState& s) { s.videoMode = eVideo::kPAL; }},
        {"1280", ConsoleOp::kSetResolution1280, {}, [](tState& s) { Resized(s, 1280, 720); }},
        {"1366", ConsoleOp::kSetResolution1366, {}, [](tState& s) { Resized(s, 1366, 768); }},
        {"1600", ConsoleOp::kSetResolution1600, {}, [](tState& s) { Resized(s, 1600, 900); }},
        {"1920", ConsoleOp::kSetResolution1920, {}, [](tState& s) { Resized(s, 1920, 1080); }},
        {"2048", ConsoleOp::kSetResolution2048, {}, [](tState& s) { Resized(s, 2048, 1152); }},
        {"2560", ConsoleOp::kSetResolution2560, {}, [](tState& s) { Resized(s, 2560, 1440); }},
        {"gamma", ConsoleOp::kSetGamma, 0.75f, [](tState& s) { s.gamma = s.savedGamma = 0.75f; }},
        {"gamma clamped", ConsoleOp::kSetGamma, 3.0f, [](tState& s) { s.gamma = s.savedGamma = 1.0f; }},
        {"gamma without a number", ConsoleOp::kSetGamma, {}, [](tState& s) { s.gamma = s.savedGamma = 0.0f; }},
        {"pause mode", ConsoleOp::kEnablePauseMode, 2.0f, [](tState& s) { s.pauseStep = s.pauseMode = true; }},
        {"pause mode by NaN", ConsoleOp::kEnablePauseMode, kNaN, [](tState& s) { s.pauseStep = s.pauseMode = true; }},
        {"language cut toward zero", ConsoleOp::kSetLanguage, 2.9f, [](tState& s) { s.language = cLanguage::kFrench; }},
        {"last language", ConsoleOp::kSetLanguage, 11.0f, [](tState& s) { s.language = cLanguage::kRussian; }},
        {"language just below 0", ConsoleOp::kSetLanguage, -0.5f, [](tState& s) { s.language = cLanguage::kEnglish; }},
        {"language without a number", ConsoleOp::kSetLanguage, {}, [](tState& s) { s.language = cLanguage::kEnglish; }},
        {"restart", ConsoleOp::kRestart, {}, [](tState& s) { s.restarting = true; }},
        {"vertical sync on", ConsoleOp::kEnableVSync, {}, [](tState& s) { s.vsync = true; }},
        {"vertical sync off while off", ConsoleOp::kDisableVSync, {}, [](tState&) {}},
    };
    for (const tCase& c : cases) {
        // A fresh start for each case: vertical sync, the restart flag or a new resolution would
        // otherwise carry over into the next. In the first round this merely repeats what SetUp
        // did.
        Close();
        Open();
        tState expected = tState::Now();
        c.expect(expected);
        EXPECT_EQ(Run(Make(c.op, c.param)), expected) << c.name;
    }
}

// The game-console requests, screen dimming, codes without an entry and codes past the table
// do nothing, whatever their operands.
TEST_F(gcDoConsoleOpTest, RequestsWithoutAServiceHereDoNothing)
{
    std::vector<int32_t> codes = {ConsoleOp::kXboxLiveAccountManagement, ConsoleOp::kXboxLiveAutoUpdate,
        ConsoleOp::kXboxLiveOutOfMemory, 10, ConsoleOp::kEnableScreenDimming, ConsoleOp::kWiiDisableReset, 42, 1000,
        -1};
    // Walks the numeric range between the two entries, so numbers in between that name no
    // operation are tried as well.
    for (int32_t code = ConsoleOp::kXbox360ShowMarketplace; code <= ConsoleOp::kWiiDisconnectWiiRemote4; ++code) {
        codes.push_back(code);
    }
    // One snapshot serves the whole loop, since no code may change anything. If one does, the
    // codes after it can fail too, so look at the first failure.
    const tState before = tState::Now();
    for (const int32_t code : codes) {
        // Both numbers and a string are supplied and the source is set to strings, so that an
        // operation that did read an operand would have something to act on.
        gcDoConsoleOp* const action = Make(code, 1.0f);
        action->GetParam2() = tConstant::Make(&m_pool, 2.0f);
        action->SetStringParam(gcEventString::New(&m_pool, nullptr));
        action->SetSource(ConsoleOp::kString);
        EXPECT_EQ(Run(action), before) << code;
    }
}

TEST_F(gcDoConsoleOpTest, PauseModeAndVerticalSyncFollowTheirOperations)
{
    struct tCase {
        int32_t op;
        std::optional<float> param;
        bool before;
        bool after;
    };
    // The number counts as on when it is not equal to zero, with no rounding: 0.001 turns pause
    // mode on, whereas the language operation would cut it to 0. -0.0 equals zero and turns it
    // off, and NaN is unequal to zero and turns it on. The starting value varies so that switching
    // to the value already held is covered too.
    const tCase cases[] = {
        {ConsoleOp::kEnablePauseMode, 0.0f, true, false},
        {ConsoleOp::kEnablePauseMode, {}, true, false},
        {ConsoleOp::kEnablePauseMode, -0.0f, true, false},
        {ConsoleOp::kEnablePauseMode, 0.001f, false, true},
        {ConsoleOp::kEnablePauseMode, kNaN, false, true},
        {ConsoleOp::kEnablePauseMode, 1.0f, true, true},
        {ConsoleOp::kEnableVSync, {}, false, true},
        {ConsoleOp::kEnableVSync, {}, true, true},
        {ConsoleOp::kDisableVSync, {}, true, false},
        {ConsoleOp::kDisableVSync, {}, false, false},
    };
    for (const tCase& c : cases) {
        const bool pause = c.op == ConsoleOp::kEnablePauseMode;
        // The starting value is written straight into the static switch, so that it does not
        // depend on the operations under test.
        bool& flag = pause ? gcMap::s_bPauseStepMode : eVideoPlatform::s_bVSyncEnabled;
        flag = c.before;
        const tState state = Run(Make(c.op, c.param));
        EXPECT_EQ(pause ? state.pauseStep : state.vsync, c.after)
            << c.op << " from " << c.before << " with " << c.param.value_or(-99.0f);
    }
}

TEST_F(gcDoConsoleOpTest, ANumberThatNamesNoLanguageIsLoggedAndLeavesTheLanguage)
{
    // The accepted numbers run from just above -1 to just below 12, because the fraction is cut
    // off first: -0.5 is still language 0, while -1.0 is refused. 1e10, infinity and NaN fit no
    // 32-bit integer, and converting them directly is undefined in C++, so they have to be
    // recognised as floats.
    const float numbers[] = {12.0f, -1.0f, 1e10f, -1e10f, kNaN, std::numeric_limits<float>::infinity()};
    for (const float number : numbers) {
        // A new capture for each number, so that a message logged for an earlier one cannot
        // satisfy the check.
        const LogCapture log;
        const tState before = tState::Now();
        EXPECT_EQ(Run(Make(ConsoleOp::kSetLanguage, number)), before) << number;
        EXPECT_TRUE(log.Contains("names no language")) << number;
    }
}

// The window keeps its full-screen state; the viewports are laid out again at the new size
// before the settings keep it.
TEST_F(gcDoConsoleOpTest, AResolutionKeepsFullScreenModeAndLaysTheViewportsOutAgain)
{
    for (const bool fullscreen : {false, true}) {
        Close();
        Open();
        // A layout other than the 2 x 2 of Open, so the test would notice a resize that fell back
        // to a fixed layout.
        gcViewport::SetConfig(gcViewport::k1x3x1);
        eVideoPlatform::s_bFullscreen = fullscreen;
        tState expected = tState::Now();
        expected.width = expected.savedWidth = 1600;
        expected.height = expected.savedHeight = 900;
        // A third of 1600 is 533 in whole numbers and a third of 900 is 300, so the rectangle is x
        // 1067, y 600, width 533, height 300. The column is measured back from the right edge,
        // 1067 + 533 = 1600, and the last row takes the height the other two leave, so rounding
        // opens no gap at the border.
        expected.lastViewport = eViewport(1600 - 533, 300 + 300, 533, 900 - 300 - 300);
        EXPECT_EQ(Run(Make(ConsoleOp::kSetResolution1600)), expected) << fullscreen;
        EXPECT_EQ(gcViewport::GetConfig(), gcViewport::k1x3x1);
        EXPECT_EQ(gcViewport::GetNumActive(), 4);
    }
}

// A failed rebuild of the renderer leaves the stored size as it was, so that the next start
// does not open at a size that failed.
TEST_F(gcDoConsoleOpTest, AResolutionTheRendererCannotTakeIsLoggedAndNotStored)
{
    // Declared before the operation runs and alive to the end of the test, so that the rebuild
    // meets the failing Initialize.
    const tFailingRegistrar failing;
    const LogCapture log;
    tState expected = tState::Now();
    // Resized would not fit here because it also changes the stored size. That stays at the 64 x
    // 64 from Open, while the buffer and the layout already have the new size.
    expected.width = 1920; // what the back buffer was given
    expected.height = 1080;
    expected.lastViewport = eViewport(960, 540, 960, 540);
    EXPECT_EQ(Run(Make(ConsoleOp::kSetResolution1920)), expected);
    EXPECT_TRUE(log.Contains("gcDoConsoleOp: the screen could not change to 1920 x 1080"));
}

TEST_F(gcDoConsoleOpTest, TextListsTheOperationAndTheParametersItTakes)
{
    struct tCase {
        int32_t op;
        ConsoleOp::gcConsoleOpSource source;
        bool numbers; // both number operands set
        bool strings; // both string operands set
        const char* text;
    };
    const tCase cases[] = {
        {ConsoleOp::kQuit, ConsoleOp::kIndex, true, true, "Console.Quit(  )"},
        {ConsoleOp::kXboxLiveAccountManagement, ConsoleOp::kIndex, false, false,
            "Console.XboxLive-Account Management(  )"},
        {10, ConsoleOp::kIndex, true, false, "Console.??" "?(  )"},
        {99, ConsoleOp::kString, true, true, "Console.??" "?(  )"},
        {ConsoleOp::kSetGamma, ConsoleOp::kIndex, true, true, "Console.SetGamma( 1.000 )"},
        {ConsoleOp::kSetGamma, ConsoleOp::kIndex, false, false, "Console.SetGamma( 0 )"},
        {ConsoleOp::kSetGamma, ConsoleOp::kString, true, true, "Console.SetGamma( EventString )"},
        {ConsoleOp::kWiiEnableHomeButtonMenu, ConsoleOp::kString, false, false,
            "Console.Wii-EnableHomeButtonMenu( <none> )"},
        {ConsoleOp::kXbox360SetContext, ConsoleOp::kIndex, true, true, "Console.Xbox360-SetContext( 1.000, 2.000 )"},
        {ConsoleOp::kXbox360SetContext, ConsoleOp::kIndex, false, false, "Console.Xbox360-SetContext( 0, 0 )"},
        {ConsoleOp::kXbox360SetContext, ConsoleOp::kString, true, true,
            "Console.Xbox360-SetContext( EventString, EventString )"},
        {ConsoleOp::kXbox360SetContext, ConsoleOp::kString, false, false,
            "Console.Xbox360-SetContext( <none>, <none> )"},
        {ConsoleOp::kXbox360SetProperty, ConsoleOp::kString, true, true,
            "Console.Xbox360-SetProperty( EventString, 2.000 )"},
        {ConsoleOp::kXbox360SetProperty, ConsoleOp::kString, false, false, "Console.Xbox360-SetProperty( <none>, 0 )"},
        {ConsoleOp::kXbox360SetRichPresence, ConsoleOp::kIndex, true, true, "Console.Xbox360-SetRichPresence( 1.000 )"},
    };
    for (const tCase& c : cases) {
        gcDoConsoleOp* const action = Make(c.op);
        action->SetSource(c.source);
        // Operands are filled in even for operations that take fewer, so the text shows which ones
        // the operation picks. The differing values 1 and 2 tell the first number from the second.
        if (c.numbers) {
            action->GetParam() = tConstant::Make(&m_pool, 1.0f);
            action->GetParam2() = tConstant::Make(&m_pool, 2.0f);
        }
        if (c.strings) {
            action->SetStringParam(gcEventString::New(&m_pool, nullptr));
            action->SetStringParam2(gcEventString::New(&m_pool, nullptr));
        }
        EXPECT_EQ(TextOf(*action), c.text);
        // Commenting an action out only puts slashes in front of its text; the listing behind them
        // must stay the same.
        action->CommentOut(true);
        EXPECT_EQ(TextOf(*action), std::string("// ") + c.text);
        delete action;
    }
}

TEST_F(gcDoConsoleOpTest, AnEditorShowsTheParametersTheOperationAndSourceTake)
{
    struct tCase {
        int32_t op;
        ConsoleOp::gcConsoleOpSource source;
        std::set<std::string> shown;
    };
    // Source is offered only by some of the operations that take a parameter. SetGamma and
    // SetLanguage do not show it, yet the stored source still decides between Param and String
    // Param for them. SetProperty keeps Param2 with either source, which matches its text.
    const tCase cases[] = {
        {ConsoleOp::kQuit, ConsoleOp::kIndex, {"Operation"}},
        {ConsoleOp::kQuit, ConsoleOp::kString, {"Operation"}},
        {ConsoleOp::kSetGamma, ConsoleOp::kIndex, {"Operation", "Param"}},
        {ConsoleOp::kSetLanguage, ConsoleOp::kString, {"Operation", "String Param"}},
        {ConsoleOp::kXbox360ShowGamerCardForUser, ConsoleOp::kIndex, {"Operation", "Param"}},
        {ConsoleOp::kXbox360SetRichPresence, ConsoleOp::kIndex, {"Operation", "Source", "Param"}},
        {ConsoleOp::kXbox360SetContext, ConsoleOp::kIndex, {"Operation", "Source", "Param", "Param2"}},
        {ConsoleOp::kXbox360SetContext, ConsoleOp::kString, {"Operation", "Source", "String Param", "String Param2"}},
        {ConsoleOp::kXbox360SetProperty, ConsoleOp::kIndex, {"Operation", "Source", "Param", "Param2"}},
        {ConsoleOp::kXbox360SetProperty, ConsoleOp::kString, {"Operation", "Source", "Param2", "String Param"}},
        {ConsoleOp::kXbox360AwardGamerPicture, ConsoleOp::kString, {"Operation", "Source", "String Param"}},
        {ConsoleOp::kXbox360ShowGamerCardForLeaderboard, ConsoleOp::kIndex, {"Operation", "Param"}},
        {ConsoleOp::kWiiEnableHomeButtonMenu, ConsoleOp::kString, {"Operation", "String Param"}},
        {ConsoleOp::kWiiReturnToDataManagementMenu, ConsoleOp::kIndex, {"Operation"}},
    };
    // The descriptions belong to the class and are shared by its actions, so what an editor shows
    // is asked of each description for one particular action.
    const cPropertyGroup* const group = gcDoConsoleOp::Properties();
    for (const tCase& c : cases) {
        gcDoConsoleOp* const action = Make(c.op);
        action->SetSource(c.source);
        // A set ignores order; the order of the properties is checked by the next test.
        std::set<std::string> shown;
        for (const cPropertyDesc* d = group->GetFirst(); d != nullptr; d = d->GetNext()) {
            if (d->IsApplicable(*action)) {
                shown.insert(d->GetName());
            }
        }
        EXPECT_EQ(shown, c.shown) << c.op << " " << c.source;
        delete action;
    }
}

TEST_F(gcDoConsoleOpTest, PropertiesNameTheirFieldsKindsAndTables)
{
    struct tRecord {
        const char* name;
        cPropertyKind kind;
        const char* description;
        const char* table;
    };
    // Listed in the order in which the class declares its properties, since the loop below walks
    // both lists in step.
    const tRecord records[] = {
        {"Operation", cPropertyKind_Enum, "", "Operation"},
        {"Source", cPropertyKind_Enum, "", "Source"},
        {"Param", cPropertyKind_OwnedValue, "Parameter", nullptr},
        {"Param2", cPropertyKind_OwnedValue, "Parameter", nullptr},
        {"String Param", cPropertyKind_ObjectRelationship, "Parameter", nullptr},
        {"String Param2", cPropertyKind_ObjectRelationship, "Parameter", nullptr},
    };
    const cPropertyDesc* d = gcDoConsoleOp::Properties()->GetFirst();
    for (const tRecord& r : records) {
        // ASSERT ends the test here if the list is too short, before the null pointer would be
        // used.
        ASSERT_NE(d, nullptr) << r.name;
        EXPECT_STREQ(d->GetName(), r.name);
        EXPECT_EQ(d->GetKind(), r.kind) << r.name;
        EXPECT_STREQ(d->GetDescription(), r.description) << r.name;
        // EXPECT_STREQ treats two null pointers as equal, so a null table in a record demands that
        // the property has no enumeration.
        EXPECT_STREQ(d->GetEnum() != nullptr ? d->GetEnum()->GetName() : nullptr, r.table) << r.name;
        d = d->GetNext();
    }
    // The list has to end with the last record, so a property added to the class fails here until
    // it gets a record too.
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(gcDoConsoleOp::Properties()->GetParent(), cBase::Properties());
}

// Each stored version read back, with a Log action after it in the same file: what a
// version does not store keeps its default, and what version 3 stores after the first
// number is stepped over.
TEST_F(gcDoConsoleOpTest, OlderBlocksReadTheFieldsTheirVersionStores)
{
    struct tCase {
        unsigned int version;
        const char* text;
    };
    // The stored action has the numbers 1 and 2, the string source and only the second string.
    // Versions 1 to 4 still list numbers, so the source kept its default there, and the 2 never
    // appears. Version 5 lists strings: the first is missing and the second is present.
    const tCase cases[] = {
        {1, "Console.Xbox360-SetContext( 0, 0 )"},
        {2, "Console.Xbox360-SetContext( 1.000, 0 )"},
        {3, "Console.Xbox360-SetContext( 1.000, 0 )"},
        {4, "Console.Xbox360-SetContext( 1.000, 0 )"},
        {5, "Console.Xbox360-SetContext( <none>, EventString )"},
    };
    const TemporaryDataFolder folder;
    for (const tCase& c : cases) {
        // Writes its block in the layout of the given version, so the test needs no stored sample
        // files.
        tConsoleOpOfVersion stored(nullptr, c.version);
        stored.SetOp(ConsoleOp::kXbox360SetContext);
        stored.SetSource(ConsoleOp::kString);
        stored.GetParam() = tConstant::Make(&m_pool, 1.0f);
        stored.GetParam2() = tConstant::Make(&m_pool, 2.0f);
        stored.SetStringParam2(gcEventString::New(&m_pool, nullptr));
        // A second action directly behind the first. It reads back correctly only if reading the
        // old block stopped exactly at its end.
        gcDoLog after(nullptr);
        after.SetMessage("after");
        const std::string path = folder.Path("console.dat");
        WriteDataFile(path, [&](cFile& file) {
            stored.Write(file);
            after.Write(file);
        });

        gcDoConsoleOp* const read = gcDoConsoleOp::New(&m_pool, nullptr);
        gcDoLog* const readAfter = gcDoLog::New(&m_pool, nullptr);
        cFile file;
        // ASSERT, because reading from a file that did not open would only add misleading
        // failures.
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_TRUE(read->Read(file, &m_pool)) << c.version;
        EXPECT_TRUE(readAfter->Read(file, &m_pool)) << c.version;
        EXPECT_EQ(TextOf(*read), c.text) << c.version;
        EXPECT_STREQ(readAfter->GetMessage(), "after") << c.version;
        delete readAfter;
        delete read;
    }
}

TEST_F(gcDoConsoleOpTest, BlocksOutsideVersionsOneToFiveAreSkippedAndRefused)
{
    const TemporaryDataFolder folder;
    for (const unsigned int version : {0u, 6u}) {
        const std::string path = folder.Path("console.dat");
        Bytes bytes = WriteDataFile(path, [&](cFile& file) {
            // Starts from a valid version 1 block and changes its version afterwards, so that the
            // version is the only thing wrong with it.
            tConsoleOpOfVersion(nullptr, 1).Write(file);
            gcDoLog after(nullptr);
            after.SetMessage("after");
            after.Write(file);
        });
        constexpr size_t kVersionWord = 16; // after the file header, the marker and the end offset
        // One byte is enough: the written version is 1, so only the low byte of the word is in
        // use, and 0 and 6 fit in it as well. No length changes, so the end offset in front of it
        // still points to the block's end.
        bytes[kVersionWord] = static_cast<uint8_t>(version);
        WriteFileBytes(path, bytes);

        const LogCapture log;
        gcDoConsoleOp* const read = gcDoConsoleOp::New(&m_pool, nullptr);
        gcDoLog* const readAfter = gcDoLog::New(&m_pool, nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        // Read reports failure but has to leave the file at the end of the block, or the Log
        // action behind it could not be read.
        EXPECT_FALSE(read->Read(file, &m_pool)) << version;
        EXPECT_TRUE(readAfter->Read(file, &m_pool)) << version;
        EXPECT_STREQ(readAfter->GetMessage(), "after") << version;
        delete readAfter;
        delete read;
    }
}

// An editor's menu of actions offers the Console action; its menu of values offers the values
// and the calls, whose results scripts read, and not the Console action.
TEST(gcDoConsoleOpMenuTest, MenusOfActionsOfferItAndMenusOfValuesDoNot)
{
    // Collects the types offered for a mask by visiting from gcExpression. Types are compared by
    // address, which works because Type() gives the same object for a class each time.
    const auto offered = [](unsigned int mask) {
        std::set<const cType*> types;
        gcExpression::Type()->VisitOffered(mask, [&](const cType& type) { types.insert(&type); });
        return types;
    };
    // A mask of 0 asks for no particular flag, so values such as gcValNumber are offered among the
    // actions too. The value mask narrows the list to types that carry that flag.
    const std::set<const cType*> actions = offered(0);
    const std::set<const cType*> values = offered(gcExpression::kTypeFlag_Value);
    EXPECT_TRUE(actions.contains(gcDoConsoleOp::Type()));
    EXPECT_FALSE(values.contains(gcDoConsoleOp::Type()));
    // gcDoFunction is the counterpart to the Console action: it is also an action, but its result
    // can be read, so it appears in both menus.
    for (const cType* type : {gcDoFunction::Type(), gcValNumber::Type()}) {
        EXPECT_TRUE(actions.contains(type)) << type->GetName();
        EXPECT_TRUE(values.contains(type)) << type->GetName();
    }
    for (const cType* type : {gcAction::Type(), gcValue::Type(), gcExpression::Type()}) {
        EXPECT_FALSE(actions.contains(type)) << type->GetName(); // abstract
    }
}

} // namespace
