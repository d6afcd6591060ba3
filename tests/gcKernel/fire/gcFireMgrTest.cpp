// The fire manager: its one creation, the delayed heat and water requests and their queue,
// the camera it publishes to the fire particles, the detector registrations by kind and the
// script variables.

#include "FireTestSupport.h"
#include "support/DataFileTestSupport.h"
#include "ui/UITestSupport.h"

#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireContSurfaceMgr.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcStaticScorch.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/effect/eParticleSystem.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the global g_FireMgr inside a game scope against one container, a box from -1 to 1 on
// each axis joined as a dynamic object. Requests are queued with a delay, Step advances the
// manager's time, and the container's log tells which heat and water reached it and in what order.
// The other tests read the camera statics, the detector counts per kind and the variables offered
// to scripts. Because the manager is global, queued requests have to be drained and changed
// settings put back before the next test.
class gcFireMgrTest : public ::testing::Test {
protected:
    gcFireMgrTest()
    {
        // The managers have to exist before Join below, which enters the container into the one
        // for dynamic objects. The container itself is already built, since member initializers
        // run before this body.
        g_FireMgr.Create();
        m_container->SetAABBox(mBox(mVec3(-1.0f), mVec3(1.0f)));
        m_container->Join(gcFireCont::kDynamicObject);
    }
    ~gcFireMgrTest() override
    {
        // Requests still waiting, such as the 10 second ones of the full queue test, are run out
        // while the container is alive; left in the global manager they would reach into the next
        // test. One step of 1000 seconds outlasts every delay used here.
        while (g_FireMgr.GetRequestCount() > 0) {
            g_FireMgr.Update(cTimeValue::FromSeconds(1000.0f));
        }
        // Has to go before m_pool, which supplied its memory and is destroyed after this body.
        delete m_container;
    }

    void Step(float seconds) { g_FireMgr.Update(cTimeValue::FromSeconds(seconds)); }

    tGameScope m_game;
    cDynamicMemPool m_pool {"gcFireMgrTest", 64 * 1024, 0};
    tFireCont* m_container = tFireCont::New(&m_pool, nullptr);
};

TEST_F(gcFireMgrTest, CreatingTwiceKeepsWhatTheFirstCreationBuilt)
{
    ASSERT_TRUE(g_FireMgr.IsCreated());
    const gcFireContMgr* const human = g_FireMgr.GetManager(gcFireCont::kHuman);
    ASSERT_NE(human, nullptr);
    // The fixture's constructor made the first call, so this is the second. The same pointer
    // afterwards shows that the managers were kept and not rebuilt.
    g_FireMgr.Create();
    EXPECT_EQ(g_FireMgr.GetManager(gcFireCont::kHuman), human);
    for (int kind = 0; kind < gcFireCont::kNumTypes; ++kind) {
        ASSERT_NE(g_FireMgr.GetManager(kind), nullptr) << kind;
        // The managers are looked up by kind, so each has to report the kind it was found under.
        EXPECT_EQ(g_FireMgr.GetManager(kind)->GetKind(), kind);
    }
    EXPECT_EQ(human->GetContainerCapacity(), 128);
    EXPECT_EQ(human->GetObjBandCount(), 1);
    EXPECT_EQ(human->GetEmitBandCount(), 0);
    EXPECT_FALSE(g_FireMgr.GetManager(gcFireCont::kSurface)->IsMovable());
    EXPECT_EQ(g_FireMgr.GetManager(gcFireCont::kDynamicObject)->GetEmitBandCount(), 4);
    EXPECT_EQ(g_FireMgr.GetFireContCount(gcFireCont::kDynamicObject), 1) << "the fixture's container";
}

TEST_F(gcFireMgrTest, ADelayedRequestTakesEffectInTheFirstUpdateItsDelayRunsOut)
{
    // The delay of 0.5 s is used up by steps of 0.2 s: 0.3 s is left after the first, 0.1 s after
    // the second, and the third passes zero and applies the heat.
    g_FireMgr.ApplyHeat(5.0f, mVec3(0.0f), 1.0f, 0.5f);
    EXPECT_EQ(g_FireMgr.GetRequestCount(), 1);
    Step(0.2f);
    Step(0.2f);
    EXPECT_EQ(m_container->TakeLog(), std::vector<std::string> {});
    Step(0.2f);
    EXPECT_EQ(m_container->TakeLog(), std::vector<std::string> {"heat 5 queried"});
    EXPECT_EQ(g_FireMgr.GetRequestCount(), 0);

    // Taking the log emptied it, so only these two requests show below. No Step follows them: a
    // delay of zero or less skips the queue, and the two apply in call order.
    g_FireMgr.ApplyHeat(6.0f, mVec3(0.0f), 1.0f, 0.0f);
    g_FireMgr.ApplyHeat(7.0f, mVec3(0.0f), 1.0f, -1.0f);
    EXPECT_EQ(m_container->TakeLog(), (std::vector<std::string> {"heat 6 queried", "heat 7 queried"}))
        << "no delay applies at once";
}

TEST_F(gcFireMgrTest, ADelayedRequestKeepsItsKindAndAmount)
{
    g_FireMgr.ApplyWater(3.0f, mVec3(0.0f), 1.0f, 0.1f);
    g_FireMgr.ApplyHeat(4.0f, mVec3(0.0f), 1.0f, 0.1f);
    // The step is exactly as long as both delays, so a request is due as soon as its time reaches
    // zero, not only once it has passed it.
    Step(0.1f);
    EXPECT_EQ(m_container->TakeLog(), (std::vector<std::string> {"heat 4 queried", "water 3"}))
        << "two due in one update: the later-queued first";
    // Zero and negative amounts show that a queued request keeps its kind apart from the sign of
    // its amount; otherwise one of these could come out as water. The -2 was queued last and so is
    // applied first.
    g_FireMgr.ApplyHeat(0.0f, mVec3(0.0f), 1.0f, 0.1f);
    g_FireMgr.ApplyHeat(-2.0f, mVec3(0.0f), 1.0f, 0.1f);
    Step(0.1f);
    EXPECT_EQ(m_container->TakeLog(), (std::vector<std::string> {"heat -2 queried", "heat 0 queried"}))
        << "a heat of 0 or less stays heat";
}

TEST_F(gcFireMgrTest, AFullQueueAppliesTheRequestAtOnce)
{
    // No Step runs in this test, so the long delay keeps all slots taken until the destructor
    // drains them.
    for (int i = 0; i < gcFireMgr::kMaxRequests; ++i) {
        g_FireMgr.ApplyHeat(1.0f, mVec3(0.0f), 1.0f, 10.0f);
    }
    EXPECT_EQ(m_container->TakeLog(), std::vector<std::string> {});
    // One request more than the queue holds. Its 10 s delay is given up and the heat lands
    // immediately, while the unchanged count shows that no waiting request was pushed out.
    g_FireMgr.ApplyHeat(2.0f, mVec3(0.0f), 1.0f, 10.0f);
    EXPECT_EQ(m_container->TakeLog(), std::vector<std::string> {"heat 2 queried"});
    EXPECT_EQ(g_FireMgr.GetRequestCount(), gcFireMgr::kMaxRequests);
}

TEST_F(gcFireMgrTest, TheFireParticlesLookAlongTheCamerasHorizontalForward)
{
    // The viewports have to be constructed before the camera of viewport 0 can be fetched; the
    // manager's update publishes that camera.
    gcViewport::ConstructAll();
    eCamera& camera = gcViewport::Get(0)->GetCamera().GetEngineCamera();
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(1.0f, 2.0f, 3.0f);
    // Forward is basis[1]. Without its z part it is (0, 0.6, 0), of length 0.6, which normalizes
    // to the (0, 1, 0) expected below.
    frame.basis[1] = mVec3(0.0f, 0.6f, 0.8f); // looking up and along +y
    camera.SetCameraToWorld(frame, true);
    Step(0.1f);
    EXPECT_EQ(eFireParticleSys::s_vCamPos, frame.origin);
    EXPECT_EQ(eParticleSystem::s_vCamPos, frame.origin);
    EXPECT_EQ(eFireParticleSys::s_vCamForward, mVec3(0.0f, 1.0f, 0.0f));

    // Nothing horizontal is left of this forward, so there is no direction to normalize and the
    // particles are given the zero vector.
    frame.basis[1] = mVec3(0.0f, 0.0f, -1.0f); // straight down
    camera.SetCameraToWorld(frame, true);
    Step(0.1f);
    EXPECT_EQ(eFireParticleSys::s_vCamForward, mVec3(0.0f, 0.0f, 0.0f));
}

TEST_F(gcFireMgrTest, ADetectorJoinsTheManagersOfTheKindsItWatchesButNeverTheSpreaders)
{
    gcFireDetector* const detector = gcFireDetector::New(&m_pool, nullptr);
    // Set before Activate, which does the joining. The kinds not touched here rely on being
    // watched from the start.
    detector->SetDetecting(gcFireCont::kExplodeable, false);
    detector->Activate(true);
    for (int kind = 0; kind < gcFireCont::kNumTypes; ++kind) {
        // The spreaders are left out although the detector was never told to ignore them.
        const bool watched = kind != gcFireCont::kExplodeable && kind != gcFireCont::kFireSpreader;
        EXPECT_EQ(g_FireMgr.GetManager(kind)->GetDetectorCount(), watched ? 1 : 0) << kind;
    }
    EXPECT_EQ(detector->GetContainerCount(), 1) << "the fixture's container lies inside";
    // Leaves the managers again, so none of them still counts the detector when it is deleted.
    detector->Activate(false);
    for (int kind = 0; kind < gcFireCont::kNumTypes; ++kind) {
        EXPECT_EQ(g_FireMgr.GetManager(kind)->GetDetectorCount(), 0) << kind;
    }
    delete detector;
}

// Every field is read as stored, the node flame count included, and reading registers
// nothing: a detector stored active comes back active without joining a manager.
TEST_F(gcFireMgrTest, ADetectorStoredActiveReadsAsStoredAndRegistersNothing)
{
    TemporaryDataFolder folder;
    gcFireDetector* const stored = gcFireDetector::New(&m_pool, nullptr);
    gcFireNode node;
    node.Create(100.0f);
    stored->AddNode(node); // a count of 1 goes into the file
    // Active while it is written, so that the stored flag is set; this also joins the managers.
    stored->Activate(true);
    const std::string path = folder.Path("hall.fdt");
    WriteDataFile(path, [&](cFile& file) { stored->Write(file); });
    // Takes the writer out of the managers, so a detector counted below could only be the one that
    // was read.
    stored->Activate(false);

    gcFireDetector* const read = gcFireDetector::New(&m_pool, nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(read->Read(file, &m_pool));
    EXPECT_TRUE(read->IsActive());
    EXPECT_EQ(g_FireMgr.GetManager(gcFireCont::kSurface)->GetDetectorCount(), 0);
    EXPECT_EQ(read->GetNodeFlameCount(), 1);
    delete read;
    delete stored;
}

TEST_F(gcFireMgrTest, SurfaceTemplatesBeyondTheTablesThirtyTwoAreRefused)
{
    LogCapture log;
    cArray<cHandleT<gcFireContSurfaceTemplate>> templates;
    // These are 33 empty handles: only their number matters, and the last one has no place in the
    // table.
    templates.SetSize(gcFireContSurfaceMgr::kMaxSurfaceTemplates + 1, cHandleT<gcFireContSurfaceTemplate>());
    g_FireMgr.RegisterSurfaces(templates);
    const auto* const surfaces = static_cast<const gcFireContSurfaceMgr*>(g_FireMgr.GetManager(gcFireCont::kSurface));
    EXPECT_EQ(surfaces->GetSurfaceTemplateCount(), gcFireContSurfaceMgr::kMaxSurfaceTemplates);
    EXPECT_TRUE(log.Contains("[1] beyond the table's [32] refused"));
    // A second registration replaces the first, giving 2 entries and not 32 plus 2.
    templates.SetSize(2, cHandleT<gcFireContSurfaceTemplate>());
    g_FireMgr.RegisterSurfaces(templates);
    EXPECT_EQ(surfaces->GetSurfaceTemplateCount(), 2);
}

TEST_F(gcFireMgrTest, TheScriptVariablesReadAndSetTheManagerAndTheTuningValues)
{
    using V = gcFireMgr;
    // The fade rate is static and shared by all flames, so it is put back below for the tests that
    // count on its starting value.
    const float fadeRate = gcFlame::GetFadeRate();
    g_FireMgr.SetVariable(V::kTimeScale, 0.5f);
    EXPECT_EQ(g_FireMgr.GetVariable(V::kTimeScale), 0.5f);
    g_FireMgr.SetVariable(V::kTimeScale, 1.0f);
    // A switch stores only on or off, so 2 reads back as 1.
    g_FireMgr.SetVariable(V::kDebugDrawObjectsEnabled, 2.0f);
    EXPECT_EQ(g_FireMgr.GetVariable(V::kDebugDrawObjectsEnabled), 1.0f);
    g_FireMgr.SetVariable(V::kDebugDrawObjectsEnabled, 0.0f);
    // The switches for the container kinds follow one another in the order of the kinds, so adding
    // a kind to the first gives that kind's switch. Both enums are turned into int before they are
    // added.
    g_FireMgr.SetVariable(static_cast<V::EVar>(int {V::kDebugDrawFcDynObjEnabled} + int {gcFireCont::kGasJet}), 1.0f);
    EXPECT_TRUE(g_FireMgr.IsDebugDrawEnabled(gcFireCont::kGasJet));
    g_FireMgr.SetDebugDrawEnabled(gcFireCont::kGasJet, false);
    // The fixture's container is the only one, so the count for its kind and the total are both 1.
    EXPECT_EQ(g_FireMgr.GetVariable(V::kRoFcDynamicObjCount), 1.0f);
    EXPECT_EQ(g_FireMgr.GetVariable(V::kRoFcCount), 1.0f);
    g_FireMgr.SetVariable(V::kRoFcCount, 9.0f);
    EXPECT_EQ(g_FireMgr.GetVariable(V::kRoFcCount), 1.0f) << "read-only";
    g_FireMgr.SetVariable(V::kIsInEditor, 0.0f);
    EXPECT_FALSE(g_FireMgr.IsInEditor());
    EXPECT_EQ(g_FireMgr.GetVariable(V::kIsInEditor), 0.0f) << "set, never read back";
    g_FireMgr.SetVariable(V::kIsInEditor, 1.0f);
    g_FireMgr.SetVariable(V::kFlameFadeRate, 2.0f);
    EXPECT_EQ(gcFlame::GetFadeRate(), 2.0f);
    gcFlame::SetFadeRate(fadeRate);
    EXPECT_EQ(g_FireMgr.GetVariable(V::kSurfaceScorchRate), gcStaticScorch::sm_fScorchRate);

    g_FireMgr.SetVariable(V::kDebugVar0, 5.0f);
    EXPECT_EQ(g_FireMgr.GetVariable(V::kDebugVar0), g_FireMgr.GetDebugVar(0)) << "the sound manager's count";
    // Unlike debug value 0, this one is plain storage and returns the 5 it was given.
    g_FireMgr.SetVariable(static_cast<V::EVar>(V::kDebugVar0 + 6), 5.0f);
    EXPECT_EQ(g_FireMgr.GetVariable(static_cast<V::EVar>(V::kDebugVar0 + 6)), 5.0f);
    // The value 58 belongs to no variable, as the table lookup further down confirms, and reading
    // it gives 0.
    EXPECT_EQ(g_FireMgr.GetVariable(static_cast<V::EVar>(58)), 0.0f);

    const cEnum* const table = cGetEnum(V::kTimeScale);
    EXPECT_STREQ(table->GetName(), "Fire Manager Variable");
    int entries = 0;
    for (const cEnum::cEntry* entry = table->GetFirst(); entry != nullptr; entry = entry->GetNext()) {
        ++entries;
    }
    EXPECT_EQ(entries, 69);
    EXPECT_EQ(table->Find(58), nullptr);
    EXPECT_STREQ(table->GetEntryName(V::kDebugDrawFcDynObjEnabled + 6), "DebugDrawFcSurfaceEnabled");
}

// Every entry of the table is found by its name and reads back what it takes: a switch or
// setting 1 and then 0, a read-only variable what it read before. The editor flag and the
// debug values the sound manager answers keep their own readings.
TEST_F(gcFireMgrTest, EveryVariableIsFoundByItsNameAndReadsBackWhatItWasSet)
{
    // The argument is passed for its type, which picks the table.
    const cEnum* const table = cGetEnum(gcFireMgr::EVar {});
    const bool inEditor = g_FireMgr.IsInEditor();
    int entries = 0;
    for (const cEnum::cEntry* entry = table->GetFirst(); entry != nullptr; entry = entry->GetNext(), ++entries) {
        const std::string name = entry->GetName();
        SCOPED_TRACE(name);
        EXPECT_EQ(table->FindByName(name.c_str()), entry);
        const auto var = static_cast<gcFireMgr::EVar>(entry->GetValue());
        // Kept so that each variable can be put back before the next is tried; several of them are
        // settings of the global manager.
        const float before = g_FireMgr.GetVariable(var);
        g_FireMgr.SetVariable(var, 1.0f);
        const float afterOne = g_FireMgr.GetVariable(var);
        g_FireMgr.SetVariable(var, 0.0f);
        const float afterZero = g_FireMgr.GetVariable(var);
        g_FireMgr.SetVariable(var, before);
        // These variables do not return what was set, so for them only the lookup by name is
        // checked.
        const bool ownReading = var == gcFireMgr::kIsInEditor ||
            (var >= gcFireMgr::kDebugVar0 && var <= gcFireMgr::kDebugVar4);
        // A search backwards from position 0 can match only at the very start, so this asks
        // whether the name begins with Ro, the mark of the read-only variables.
        if (name.rfind("Ro", 0) == 0) {
            EXPECT_EQ(afterOne, before);
            EXPECT_EQ(afterZero, before);
        } else if (!ownReading) {
            EXPECT_EQ(afterOne, 1.0f);
            EXPECT_EQ(afterZero, 0.0f);
        }
    }
    EXPECT_EQ(entries, gcFireMgr::kNumVariables);
    // The loop could not restore this flag, because its reading is not the stored value; the state
    // taken through IsInEditor is set instead.
    g_FireMgr.SetVariable(gcFireMgr::kIsInEditor, inEditor ? 1.0f : 0.0f);
}

} // namespace
