/*
 * Checks the ring of registrars that eVideo initialises, flips and uninitialises, and then its
 * services for aspect, video modes and virtual size. Registrars made by a test write their calls
 * into one journal, so a single comparison covers both which calls came and in what order. The
 * fixture swaps the head of the ring for an empty one and restores it, with the frame counter and
 * engine time, after the test. The service tests need no ring and work on the static buffer size,
 * and in one case on a configuration of their own.
 */
#include "eRuntime/render/device/eIVideoRegisterInit.h"
#include "eRuntime/render/device/eVideo.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cEnum.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A registrar that writes each call into a shared journal, "<name>.<slot>".
class JournalRegistrar : public eIVideoRegisterInit {
public:
    // With initializes false, Initialize fails but is still written to the journal. The journal is
    // held by reference and must outlive the registrar.
    JournalRegistrar(std::string name, std::vector<std::string>& journal, bool initializes = true)
        : m_name(std::move(name)), m_journal(journal), m_initializes(initializes)
    {
        // Called from this constructor's body, where m_name is set and GetName already answers for
        // this class; the name decides the place in the ring.
        Register();
    }

    bool Initialize() override
    {
        m_journal.push_back(m_name + ".Initialize");
        return m_initializes;
    }
    void Uninitialize() override { m_journal.push_back(m_name + ".Uninitialize"); }
    const char* GetName() const override { return m_name.c_str(); }
    void Flip() override { m_journal.push_back(m_name + ".Flip"); }

private:
    const std::string m_name;
    std::vector<std::string>& m_journal;
    const bool m_initializes;
};

// Each test starts from an empty ring: the engine's own registrars step aside and come
// back afterwards.
class eVideoTest : public testing::Test {
protected:
    // The engine's own registrars are set aside, their ring intact, while the test's run.
    void SetUp() override
    {
        m_engineRing = eVideo::s_pRegisterInit;
        // A null head is an empty ring; the engine's registrars stay linked to each other and only
        // become unreachable from here.
        eVideo::s_pRegisterInit = nullptr;
        m_savedFrame = eVideo::s_nCurFrame;
        m_savedTime = eVideo::s_engineTime;
    }
    void TearDown() override
    {
        // Each registrar unlinks itself when destroyed. That must happen before the engine's head
        // is put back, or they would be unlinking from the wrong ring.
        m_registrars.clear();
        EXPECT_EQ(eVideo::s_pRegisterInit, nullptr);
        eVideo::s_pRegisterInit = m_engineRing;
        eVideo::s_nCurFrame = m_savedFrame;
        eVideo::s_engineTime = m_savedTime;
    }

    void Add(const char* name, bool initializes = true)
    {
        m_registrars.push_back(std::make_unique<JournalRegistrar>(name, m_journal, initializes));
    }

    // Declared before the registrars, so it is destroyed after them.
    std::vector<std::string> m_journal;
    std::vector<std::unique_ptr<JournalRegistrar>> m_registrars;
    eIVideoRegisterInit* m_engineRing = nullptr;
    int m_savedFrame = 0;
    cTimeValue m_savedTime;
};

} // namespace

TEST_F(eVideoTest, TheRingRunsInRegistrationOrderAndInitialisationStopsAtTheFirstFailure)
{
    Add("a");
    Add("b");
    Add("c", false);
    Add("d");
    EXPECT_FALSE(eVideo::InitializeRegistered());
    // Reaches the whole ring, including c, which failed, and d, which was never tried.
    // Uninitialize must therefore cope with having nothing to release.
    eVideo::UninitializeRegistered();
    EXPECT_EQ(m_journal, (std::vector<std::string> {"a.Initialize", "b.Initialize", "c.Initialize", "a.Uninitialize",
                             "b.Uninitialize", "c.Uninitialize", "d.Uninitialize"}));
    m_journal.clear();
    // Takes out c, the one that fails, so the second run gets through to d.
    m_registrars.erase(m_registrars.begin() + 2);
    EXPECT_TRUE(eVideo::InitializeRegistered());
    EXPECT_EQ(m_journal, (std::vector<std::string> {"a.Initialize", "b.Initialize", "d.Initialize"}));
}

// The library's registrars keep their fixed order among themselves whatever order their statics
// are made in, each going before the first of them that follows it; any other joins the tail.
TEST_F(eVideoTest, TheLibrarysRegistrarsTakeTheirFixedPlacesAndOthersTheTail)
{
    // The ring grows like this: first; then eVertexShaderInit behind it; ePixelShaderInit goes
    // before eVertexShaderInit; other joins the tail; eRenderTargetInit goes between the two
    // shader registrars; eDynamicVertCacheInit goes before ePixelShaderInit. The name first keeps
    // the head, as it has no fixed place and was there already.
    Add("first");
    Add("eVertexShaderInit");
    Add("ePixelShaderInit");
    Add("other");
    Add("eRenderTargetInit");
    Add("eDynamicVertCacheInit");
    EXPECT_TRUE(eVideo::InitializeRegistered());
    EXPECT_EQ(m_journal, (std::vector<std::string> {"first.Initialize", "eDynamicVertCacheInit.Initialize",
                             "ePixelShaderInit.Initialize", "eRenderTargetInit.Initialize",
                             "eVertexShaderInit.Initialize", "other.Initialize"}));
}

TEST_F(eVideoTest, ARegistrarThatGoesLeavesTheRingWhereverItStands)
{
    Add("a");
    EXPECT_EQ(eVideo::s_pRegisterInit->GetName(), std::string("a"));
    Add("b");
    Add("c");
    m_registrars.erase(m_registrars.begin()); // the head: its successor takes over
    EXPECT_EQ(eVideo::s_pRegisterInit->GetName(), std::string("b"));
    // Adding after the head has gone shows that the tail is still linked correctly.
    Add("d");
    // The vector now holds b, c and d, so this destroys c.
    m_registrars.erase(m_registrars.begin() + 1); // the middle
    eVideo::UninitializeRegistered();
    EXPECT_EQ(m_journal, (std::vector<std::string> {"b.Uninitialize", "d.Uninitialize"}));
}

TEST_F(eVideoTest, AnEmptyRingInitialisesAndFlipsWithoutChangingAnything)
{
    // Any value but zero would do: a flip of a ring with members would clear it.
    eVideo::s_nDrawCalls = 5;
    const int frame = eVideo::s_nCurFrame;
    const int time = eVideo::s_engineTime;
    EXPECT_TRUE(eVideo::InitializeRegistered());
    eVideo::FlipRegistered(cTimeValue(20));
    EXPECT_EQ(eVideo::s_nCurFrame, frame);
    EXPECT_EQ(static_cast<int>(eVideo::s_engineTime), time);
    EXPECT_EQ(eVideo::s_nDrawCalls, 5);
    eVideo::s_nDrawCalls = 0;
}

TEST_F(eVideoTest, AFlipZeroesTheStatisticsAdvancesTheClockAndWrapsTheFrameCounterToOne)
{
    Add("a");
    int* const statistics[] = {&eVideo::s_nRenderedStaticTris, &eVideo::s_nRenderedDynamicTris, &eVideo::s_nDrawCalls,
        &eVideo::s_nDrawInfos, &eVideo::s_nDrawnLights, &eVideo::s_nRenderedLines, &eVideo::s_nRenderedVerts,
        &eVideo::s_nVertexShaderSwitch};
    // Set to a value other than zero, so that a counter the flip forgot would stand out.
    for (int* statistic : statistics) {
        *statistic = 7;
    }
    eVideo::s_engineTime = cTimeValue(100);
    // One step below the limit: the first flip reaches INT_MAX, and the second goes on to 1, which
    // avoids signed overflow and skips 0.
    eVideo::s_nCurFrame = INT_MAX - 1;
    eVideo::FlipRegistered(cTimeValue(20));
    EXPECT_EQ(m_journal, (std::vector<std::string> {"a.Flip"}));
    for (const int* statistic : statistics) {
        EXPECT_EQ(*statistic, 0);
    }
    EXPECT_EQ(static_cast<int>(eVideo::GetEngineTime()), 120);
    EXPECT_EQ(eVideo::GetCurFrame(), INT_MAX);
    eVideo::FlipRegistered(cTimeValue(20));
    EXPECT_EQ(eVideo::GetCurFrame(), 1);
}

TEST(eVideoServicesTest, AspectWidensToTheScreenAroundTheBox)
{
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // The 640×480 box is kept whole and one side grows to the screen's shape. At 1280×720 the
    // width becomes 480 × 1280 / 720 = 853, rounded down. 1024×768 has the box's own shape and
    // changes nothing. 1280×1024 is narrower, so the height grows to 640 × 1024 / 1280 = 512.
    for (const Case& c : {Case {1280, 720, 853, 480}, Case {1024, 768, 640, 480}, Case {1280, 1024, 640, 512}}) {
        // The two arguments carry the screen size in and the result out, so copies are passed.
        int width = c.width;
        int height = c.height;
        eVideo::GetAspectWidthHeight(640, 480, &width, &height);
        EXPECT_EQ(width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(height, c.expectedHeight) << c.width << " x " << c.height;
    }
}

TEST(eVideoServicesTest, VideoModesPoolIdAndVirtualSizeWithoutAConfiguration)
{
    // One enumerator is enough to look up the description of its whole enumeration.
    const cEnum* const modes = cGetEnum(eVideo::kNTSC);
    EXPECT_STREQ(modes->GetName(), "VideoModes");
    EXPECT_STREQ(modes->GetEntryName(eVideo::kNTSC), "NTSC");
    EXPECT_STREQ(modes->GetEntryName(eVideo::kPAL), "PAL");
    EXPECT_STREQ(modes->GetEntryName(eVideo::kProgressive), "Progressive");
    EXPECT_EQ(eVideo::GetVideoMode(), eVideo::kNTSC);
    EXPECT_EQ(eVideo::GetVideoPoolId(), cGUID(0x812D2B72, 0xB1E8A1F9));

    int width = 0;
    int height = 0;
    eVideo::GetVirtualWidthHeight(&width, &height);
    int renderWidth = 0;
    int renderHeight = 0;
    eVideo::GetMaxWidthHeight(&renderWidth, &renderHeight);
    // With no configuration to fix a resolution, the virtual size is simply the render size.
    EXPECT_EQ(width, renderWidth);
    EXPECT_EQ(height, renderHeight);

    eVideo::SetFullscreenViewport({1, 2, 30, 40});
    EXPECT_EQ(*eVideo::GetFullscreenViewport(), (eViewport {1, 2, 30, 40}));
    eVideo::SetFullscreenViewport({});
}

// The interface's virtual size comes from "Fixed Resolution" while it is enabled, widened
// to the screen's aspect when "Preserve Aspect" is set.
TEST(eVideoServicesTest, VirtualSizeFollowsTheFixedResolutionOfTheConfiguration)
{
    const int savedWidth = eVideoPlatform::s_nBufferWidth;
    const int savedHeight = eVideoPlatform::s_nBufferHeight;
    eVideoPlatform::s_nBufferWidth = 1280;
    eVideoPlatform::s_nBufferHeight = 720;
    cDynamicMemPool pool("eVideoServicesTest", 64 * 1024, 0);
    // GetVirtualWidthHeight is given no configuration as an argument and picks this one up by
    // itself, so it counts from here until it is deleted.
    eConfigBase* const config = eConfigBase::New(&pool, nullptr);
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(Property(*config, "Fixed Resolution").SetValue(*config, int32_t(eConfigBase::k640x480)));

    // While the fixed resolution is off, the buffer's 1280×720 comes through and the aspect
    // setting has no effect. Switched on, it gives 640×480 as it stands, or 853×480 when widened
    // to the 16:9 buffer.
    const struct {
        bool enabled;
        bool preserveAspect;
        int width;
        int height;
    } cases[] = {
        {false, true, 1280, 720},
        {true, false, 640, 480},
        {true, true, 853, 480},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Property(*config, "Fixed Resolution Enabled").SetValue(*config, c.enabled));
        ASSERT_TRUE(Property(*config, "Preserve Aspect").SetValue(*config, c.preserveAspect));
        int width = 0;
        int height = 0;
        eVideo::GetVirtualWidthHeight(&width, &height);
        EXPECT_EQ(width, c.width) << c.enabled << c.preserveAspect;
        EXPECT_EQ(height, c.height) << c.enabled << c.preserveAspect;
    }
    // Must go before the pool it was created with, which is a local and ends with the test.
    delete config;
    eVideoPlatform::s_nBufferWidth = savedWidth;
    eVideoPlatform::s_nBufferHeight = savedHeight;
}
