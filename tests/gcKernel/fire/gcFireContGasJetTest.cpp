// The gas jet: its four states with their flames, gas particles and owner messages, the heat
// that lights its gas, the row of heat spheres and how a bad "Sphere Count" is bounded, the
// fire volumes of its manager, the heat it gives, and a copy that owns its own particles.

#include "FireTestSupport.h"
#include "entity/EntityTestSupport.h"
#include "script/EventLogTestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "gcKernel/fire/gcFireContGasJet.h"
#include "gcKernel/fire/gcFireContGasJetMgr.h"
#include "gcKernel/fire/gcFireContGasJetTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireSystemParticle.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"
#include "gcKernel/fire/gcFlameGasJetTemplate.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateMessages.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/effect/eParticleSystem.h"
#include "eRuntime/effect/eParticleSystemTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A main flame of heat 12 and radius 2 (a jet 4 long) with spheres from 0.5 to 1, a pilot of
// heat 1 and radius 0.4, and a gas particle list of one particle system and one empty slot.
class gcFireContGasJetTest : public StateMachineTest {
protected:
    // The fire manager is created first because each jet made later registers with it and
    // Manager() dereferences what it returns. Member initialisers have already run, so the live
    // templates exist and the body only has to fill them in and link them.
    gcFireContGasJetTest()
    {
        g_FireMgr.Create();
        m_entityTemplate = m_scope.MakeTemplate("Stove", 0);
        m_entity = m_scope.MakeEntity(m_entityTemplate, "Stove");
        // The event log is static and shared between tests, so it is emptied to let a test hear
        // only its own messages.
        tEventLog::s_lines.clear();
        SetFlame(*m_mainFlame, 12.0f, 2.0f);
        SetSpheres(0.5f, 1.0f, 4);
        SetFlame(*m_pilotFlame, 1.0f, 0.4f);
        m_template->SetMainFlameTemplate(cHandleT<gcFlameGasJetTemplate>(m_mainFlame));
        m_template->SetPilotFlameTemplate(cHandleT<gcFlameGasJetPilotTemplate>(m_pilotFlame));
        gcEntityGeomConfig* const config = gcEntityGeomConfig::New(&m_pool, nullptr);
        config->SetGeomTemplate(cHandle(m_gas));
        m_template->GetGasParticles().Add(config);
        // The empty slot lets the tests check that a missing configuration gives a null geometry
        // at the same index and does not shift the others.
        m_template->GetGasParticles().Add(nullptr);
    }
    // Runs before any member is destroyed, so the jets go while their entity and pool still exist.
    // A test that deletes a jet itself must take it out of m_jets first.
    ~gcFireContGasJetTest() override
    {
        for (gcFireCont* jet : m_jets) {
            delete jet;
        }
    }

    // Works through the flame's own property group, so one helper serves both the main and the
    // pilot flame.
    static void SetFlame(gcFlameTemplate& flame, float heat, float radius)
    {
        const cPropertyGroup& properties = *flame.GetProperties();
        properties.FindProperty("Heat")->SetValue(flame, heat);
        properties.FindProperty("Radius")->SetValue(flame, radius);
    }
    // Stores the count as given, even outside 2 to 8. Bounding and logging happen later, when a
    // jet lays out its spheres, which lets a test put a bad value in the template first.
    void SetSpheres(float start, float end, int count)
    {
        const cPropertyGroup& properties = *gcFlameGasJetTemplate::Properties();
        properties.FindProperty("Start Radius")->SetValue(*m_mainFlame, start);
        properties.FindProperty("End Radius")->SetValue(*m_mainFlame, end);
        properties.FindProperty("Sphere Count")->SetValue(*m_mainFlame, count);
    }
    // Changes the template and not the jets already running. A jet takes these settings at its
    // first update after being made or reset, so call this before Jet() or before a Reset.
    void SetStart(bool gasOn, bool burning, bool pilot)
    {
        const cPropertyGroup& properties = *gcFireContGasJetTemplate::Properties();
        properties.FindProperty("Gas On")->SetValue(*m_template, gasOn);
        properties.FindProperty("Burning")->SetValue(*m_template, burning);
        properties.FindProperty("Has Pilot Light")->SetValue(*m_template, pilot);
    }

    // A jet of the template owned by owner as an entity's is made (reset twice), updated once.
    gcFireContGasJet* Jet(gcEntity* owner = nullptr)
    {
        gcFireCont* made = nullptr;
        gcFireContTemplate::CreateAndResetInstance(m_scope.Pool(), owner != nullptr ? owner : m_entity, m_template,
                                                   &made);
        EXPECT_NE(made, nullptr);
        // m_jets owns the jet from here on, and its order is the order of creation, which some
        // tests use to find a jet by index.
        m_jets.push_back(made);
        auto* const jet = static_cast<gcFireContGasJet*>(made);
        // Without this update the jet would still be in kUninitialised, with no gas particles. A
        // time step of zero is enough to apply the starting settings.
        jet->Update(0.0f, 0.0f);
        return jet;
    }

    // Emission is recorded as the absence of a flag, hence the comparison with zero. Slot 0 holds
    // the real particle system. The jet must have been updated since its last reset, or its
    // particles are null.
    static bool IsEmitting(const gcFireContGasJet& jet)
    {
        const auto* const system = static_cast<const eParticleSystem*>(jet.GetGasParticles()->GetGeom(0));
        return (system->GetUpdateFlags() & eParticleSystem::kUpdateNoEmit) == 0;
    }

    // Adds a handler to the owner entity, so every jet that m_entity owns can trigger it. The tag
    // is what Heard() later shows for the message.
    void Listen(gcStateMessages::gcSystemMessage message, const char* tag)
    {
        gcMessageHandler* const handler = gcMessageHandler::New(m_scope.Pool(), nullptr);
        handler->SetMessage(gcStateMessages::GetSystemMessage(message));
        handler->SetAction(gcMessageHandler::kEvent);
        tEventLog::Into(*handler->GetEvent(), tag);
        m_entity->GetMessageHandlers().Add(handler);
    }

    // Owner messages are queued, so they have to be processed before the log is read. The result
    // is cumulative: it lists all tags since the log was cleared, not just the new ones.
    static std::string Heard()
    {
        gcEntity::ProcessQueuedMessages();
        return tEventLog::Tags();
    }

    // One manager serves all gas jets, so tests take its counts beforehand and compare differences
    // instead of absolute numbers.
    static gcFireContMgr& Manager() { return *g_FireMgr.GetManager(gcFireCont::kGasJet); }

    // Declared first among the members, so it is destroyed last of them.
    tEntityScope m_scope;
    gcEntityTemplate* m_entityTemplate = nullptr;
    gcEntity* m_entity = nullptr;
    eParticleSystemTemplate* m_gas = MakeLive<eParticleSystemTemplate>("Gas");
    gcFlameGasJetTemplate* m_mainFlame = MakeLive<gcFlameGasJetTemplate>("Jet");
    gcFlameGasJetPilotTemplate* m_pilotFlame = MakeLive<gcFlameGasJetPilotTemplate>("Pilot");
    gcFireContGasJetTemplate* m_template = MakeLive<gcFireContGasJetTemplate>("Stove Jet");
    std::vector<gcFireCont*> m_jets;
};

TEST_F(gcFireContGasJetTest, TheFirstUpdateAppliesTheTemplatesStartingSettings)
{
    using S = gcFireContGasJet::EState;
    // Gas decides first: with gas on, "Burning" chooses between kBurning and kGasOn. With gas off,
    // "Burning" can light only the pilot, and without a pilot light the jet stays off. Particles
    // are emitted in kGasOn alone, and the heat is that of the one lit flame, 12 or 1.
    const struct {
        bool gasOn, burning, pilot;
        S state;
        bool emitting;
        int flames;
        float heat;
    } cases[] = {
        {false, false, false, S::kOff, false, 0, 0.0f},
        {true, false, false, S::kGasOn, true, 0, 0.0f},
        {true, true, false, S::kBurning, false, 1, 12.0f},
        {false, true, true, S::kPilotOnly, false, 1, 1.0f},
        {false, true, false, S::kOff, false, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SetStart(c.gasOn, c.burning, c.pilot);
        gcFireContGasJet* const jet = Jet();
        ASSERT_NE(jet->GetGasParticles(), nullptr);
        EXPECT_EQ(jet->GetState(), c.state) << c.gasOn << c.burning << c.pilot;
        EXPECT_EQ(IsEmitting(*jet), c.emitting) << c.gasOn << c.burning << c.pilot;
        EXPECT_EQ(jet->GetFlameCount(), c.flames) << c.gasOn << c.burning << c.pilot;
        EXPECT_FLOAT_EQ(jet->GetHeatTotal(), c.heat) << c.gasOn << c.burning << c.pilot;
        EXPECT_EQ(jet->GetGasParticles()->GetGeom(1), nullptr) << "the empty configuration";
    }

    // Reset puts the flames out and drops the particles until the next update starts again.
    gcFireContGasJet* const jet = static_cast<gcFireContGasJet*>(m_jets[2]);
    const int nodes = Manager().GetNodeCount();
    // The template is changed before the reset, so the next update shows whether the jet reads its
    // settings afresh or resumes burning.
    SetStart(false, true, true);
    jet->Reset(m_scope.Pool(), true);
    EXPECT_EQ(jet->GetState(), S::kUninitialised);
    EXPECT_EQ(jet->GetGasParticles(), nullptr);
    EXPECT_EQ(jet->GetFlameCount(), 0);
    EXPECT_EQ(Manager().GetNodeCount(), nodes - 5);
    jet->Update(0.1f, 0.1f);
    EXPECT_EQ(jet->GetState(), S::kPilotOnly) << "the template now asks for a pilot only";
}

TEST_F(gcFireContGasJetTest, RunsItsFourStatesWithFlamesGasAndMessages)
{
    using S = gcFireContGasJet::EState;
    Listen(gcStateMessages::kFcOnIgnite, "ignite");
    Listen(gcStateMessages::kFcOnExtinguish, "out");
    // The pilot light is permitted but "Burning" is not set, so the jet starts off with no flame
    // lit.
    SetStart(false, false, true);
    gcFireContGasJet* const jet = Jet();
    // Baseline with no flame burning. Later counts are this plus 5 for the main flame and its
    // spheres, or plus 1 for the pilot.
    const int nodes = Manager().GetNodeCount();
    ASSERT_EQ(jet->GetState(), S::kOff);

    jet->SetGasOn(true);
    EXPECT_EQ(jet->GetState(), S::kGasOn);
    EXPECT_TRUE(IsEmitting(*jet));
    EXPECT_TRUE(jet->IsGasOn());
    EXPECT_FALSE(jet->IsBurning());

    jet->SetBurning(true);
    EXPECT_EQ(jet->GetState(), S::kBurning);
    EXPECT_FALSE(IsEmitting(*jet)) << "burning gas shows as the flame";
    EXPECT_TRUE(jet->GetMainNode().m_bBurning);
    EXPECT_TRUE(jet->GetJetNode(3).m_bBurning);
    EXPECT_EQ(Manager().GetNodeCount(), nodes + 5) << "the main node and four spheres";
    EXPECT_EQ(Heard(), "ignite");

    // Cutting the gas puts the main flame out before the pilot is lit. The jet is without a flame
    // for a moment, so the owner hears both "out" and a second "ignite".
    jet->SetGasOn(false);
    EXPECT_EQ(jet->GetState(), S::kPilotOnly);
    EXPECT_TRUE(jet->GetPilotNode().m_bBurning);
    EXPECT_FALSE(jet->GetMainNode().m_bBurning);
    EXPECT_FLOAT_EQ(jet->GetHeatTotal(), 1.0f);
    EXPECT_EQ(Manager().GetNodeCount(), nodes + 1);
    EXPECT_EQ(Heard(), "ignite out ignite");

    // The opposite order applies here: the jet has a flame throughout, so no message is added.
    // Swapping the two steps would send an extra "out" and "ignite".
    jet->SetGasOn(true);
    EXPECT_EQ(jet->GetState(), S::kBurning);
    EXPECT_FALSE(jet->GetPilotNode().m_bBurning);
    EXPECT_EQ(jet->GetFlameCount(), 1);
    EXPECT_FLOAT_EQ(jet->GetHeatTotal(), 12.0f);
    EXPECT_EQ(Heard(), "ignite out ignite") << "the main flame lit before the pilot went out";

    jet->SetBurning(false);
    EXPECT_EQ(jet->GetState(), S::kGasOn) << "putting it out leaves the gas flowing";
    EXPECT_TRUE(IsEmitting(*jet));
    EXPECT_EQ(Manager().GetNodeCount(), nodes);

    // Leads from kGasOn to kOff, so the call that follows starts from a jet with neither gas nor
    // flame.
    jet->SetGasOn(false);
    jet->SetBurning(true);
    EXPECT_EQ(jet->GetState(), S::kPilotOnly) << "lighting a jet that is off lights its pilot";
    // Withdrawing the pilot light also puts out a pilot that is burning, and with no gas the jet
    // ends up off.
    jet->SetHasPilotLight(false);
    EXPECT_EQ(jet->GetState(), S::kOff);
    EXPECT_FALSE(jet->GetPilotNode().m_bBurning);
    EXPECT_EQ(jet->GetFlameCount(), 0);
    jet->SetBurning(true);
    EXPECT_EQ(jet->GetState(), S::kOff) << "no pilot, nothing to light";
    // Water on a jet that is already off must change nothing.
    jet->ApplyWater(100.0f, jet->GetPos(), 10.0f);
    EXPECT_EQ(jet->GetState(), S::kOff);
}

// The gas cloud's centre lies half the main node's radius (4) along Y: (0, 2, 0).
TEST_F(gcFireContGasJetTest, AnyHeatInsideTheGasCloudLightsFlowingGasOnly)
{
    using S = gcFireContGasJet::EState;
    // The cloud reaches 2 from its centre and the heat sphere adds 0.1, so they touch up to a
    // distance of 2.1. Heat at y = 4.05 is 2.05 away and lights the gas; at y = 4.2 it is 2.2 away
    // and does not. The last three rows put heat in the very centre of jets that have no unlit gas
    // flowing.
    const struct {
        bool gasOn, burning, pilot;
        mVec3 centre;
        S after;
    } cases[] = {
        {true, false, false, mVec3(0.0f, 2.0f, 0.0f), S::kBurning},
        {true, false, false, mVec3(0.0f, 4.05f, 0.0f), S::kBurning}, // 2.05 < 2 + 0.1
        {true, false, false, mVec3(0.0f, 4.2f, 0.0f), S::kGasOn},
        {false, false, false, mVec3(0.0f, 2.0f, 0.0f), S::kOff},
        {false, true, true, mVec3(0.0f, 2.0f, 0.0f), S::kPilotOnly},
        {true, true, false, mVec3(0.0f, 2.0f, 0.0f), S::kBurning},
    };
    for (const auto& c : cases) {
        SetStart(c.gasOn, c.burning, c.pilot);
        gcFireContGasJet* const jet = Jet();
        EXPECT_EQ(jet->GetGasCentre(), mVec3(0.0f, 2.0f, 0.0f));
        const int flames = jet->GetFlameCount();
        // The amount of heat is tiny on purpose: position alone decides whether the gas lights.
        jet->ApplyHeat(0.0001f, c.centre, 0.1f, false);
        EXPECT_EQ(jet->GetState(), c.after) << c.centre.y;
        // Only gas lit by this heat gains a flame. In the other rows the count stays what it was,
        // 1 for the pilot and for the jet already burning.
        EXPECT_EQ(jet->GetFlameCount(), c.after == S::kBurning && c.gasOn && !c.burning ? 1 : flames) << c.centre.y;
    }
}

// The spheres run from "Start Radius" (0.5) out to 2 x "Radius" - "End Radius" (3); a count
// outside 2 to 8 is bounded, logged, and a single sphere stands at the outlet's end.
TEST_F(gcFireContGasJetTest, LaysTheHeatSpheresAlongTheJetWithinItsEightSlots)
{
    // A count of 1 is used as it stands and logs nothing. 12 is cut to the eight slots and -3
    // becomes 0, both with a message.
    const struct {
        int wanted;
        int used;
        bool logged;
        float lastY;
    } cases[] = {{2, 2, false, 3.0f}, {4, 4, false, 3.0f}, {1, 1, false, 0.5f}, {12, 8, true, 3.0f},
                 {-3, 0, true, 0.0f}};
    for (const auto& c : cases) {
        SetSpheres(0.5f, 1.0f, c.wanted);
        // Placed after SetSpheres and before Jet(), so a message found here comes from making the
        // jet and not from setting the property.
        const LogCapture log;
        gcFireContGasJet* const jet = Jet();
        ASSERT_EQ(jet->GetJetNodeCount(), c.used) << c.wanted;
        EXPECT_EQ(log.Contains("Sphere Count"), c.logged) << c.wanted;
        // The value is the whole run from the first centre to the last, not the gap between
        // neighbours: 2 x 2 - 1 = 3, less the start of 0.5, gives 2.5 for any count, even 0.
        EXPECT_FLOAT_EQ(jet->GetJetSpacing(), 2.5f) << c.wanted;
        if (c.used == 0) {
            continue;
        }
        EXPECT_FLOAT_EQ(jet->GetJetNode(0).GetPos().y, 0.5f) << c.wanted;
        EXPECT_FLOAT_EQ(jet->GetJetNode(c.used - 1).GetPos().y, c.lastY) << c.wanted;
        for (int i = 0; i < c.used; ++i) {
            const gcFireNode& node = jet->GetJetNode(i);
            // The flame's heat is shared out evenly, so the total stays 12: four spheres carry 3
            // each and eight carry 1.5.
            EXPECT_FLOAT_EQ(node.m_fHeatRate, 12.0f / float(c.used)) << c.wanted;
            // The division is by the count and not by count - 1, so the radius stops short of "End
            // Radius". Four spheres get 0.5, 0.625, 0.75 and 0.875.
            EXPECT_FLOAT_EQ(node.m_fRadius, 0.5f + 0.5f * float(i) / float(c.used)) << c.wanted;
            // The spheres carry heat without a flame of their own, and share the container's
            // sweep-and-prune index instead of each having one.
            EXPECT_FALSE(node.m_bHasFlame);
            EXPECT_EQ(node.m_nSweepAndPruneIdx, jet->GetSweepAndPruneIdx());
        }
    }
    // The main node spans the whole jet, twice the "Radius" of 2. It gives off no heat itself,
    // since the spheres do that.
    EXPECT_FLOAT_EQ(static_cast<gcFireContGasJet*>(m_jets[0])->GetMainNode().m_fRadius, 4.0f);
    EXPECT_FALSE(static_cast<gcFireContGasJet*>(m_jets[0])->GetMainNode().m_bEmitsHeat);
    // The box: the pilot's half radius below the outlet to the jet's end.
    const mBox& box = m_jets[0]->GetAABBox();
    EXPECT_FLOAT_EQ(box.min.y, -0.4f);
    EXPECT_FLOAT_EQ(box.max.y, 4.0f);

    // A container reset only once has no main flame template from before: no spheres.
    gcFireContGasJet* const once = gcFireContGasJet::New(m_scope.Pool(), m_entity);
    m_jets.push_back(once);
    once->SetTemplate(cHandleT<gcFireContTemplate>(m_template), true);
    EXPECT_EQ(once->GetJetNodeCount(), 0);
    // With nothing to lay out, the spacing is a small positive number and not zero.
    EXPECT_FLOAT_EQ(once->GetJetSpacing(), 0.0001f);
}

TEST_F(gcFireContGasJetTest, OnlyTheBurningHeatSpheresGiveHeat)
{
    tFireCont* const target = tFireCont::New(m_scope.Pool(), nullptr);
    SetStart(true, true, false);
    Jet()->EmitHeatTo(target, 0.5f);
    // Each of the four spheres has a heat rate of 12 / 4 = 3, which over half a second gives 1.5,
    // so the target logs four equal entries. Taking the log also empties it, as the pilot check
    // below relies on.
    EXPECT_EQ(target->TakeLog(), std::vector<std::string>(4, "heat 1.5 queried"));
    SetStart(false, true, true);
    Jet()->EmitHeatTo(target, 0.5f);
    EXPECT_TRUE(target->TakeLog().empty()) << "the pilot gives no heat this way";
    delete target;
}

TEST_F(gcFireContGasJetTest, FireVolumesPutOutBurningJetsAndLightFlowingOnesOfActiveOwners)
{
    using S = gcFireContGasJet::EState;
    // Fire volumes pass over jets whose owner is not active. The second entity is left idle to
    // show this.
    m_entity->Activate(true);
    ASSERT_TRUE(m_entity->IsActive());
    gcEntity* const idle = m_scope.MakeEntity(m_entityTemplate, "Idle");
    gcFireVolume* const volume = gcFireVolume::New(&m_pool, nullptr);
    volume->SetVolumeType(gcFireVolumeShape::kSphere);
    volume->SetRadius(5.0f);
    SetStart(true, true, false);
    // The order in which the jets are made is the order in which the manager visits them, and the
    // limited Ignite below depends on it: burning, pilot, idleGas, gas, moreGas.
    gcFireContGasJet* const burning = Jet();
    SetStart(false, true, true);
    gcFireContGasJet* const pilot = Jet();
    SetStart(true, false, false);
    gcFireContGasJet* const idleGas = Jet(idle);
    gcFireContGasJet* const gas = Jet();
    gcFireContGasJet* const moreGas = Jet();

    // The volume puts out the main flame but leaves its gas flowing, which makes this jet a
    // candidate for the Ignite that follows. The pilot lies in the same volume and stays lit.
    Manager().Extinguish(volume);
    EXPECT_EQ(burning->GetState(), S::kGasOn);
    EXPECT_TRUE(IsEmitting(*burning));
    EXPECT_EQ(pilot->GetState(), S::kPilotOnly);

    // At most two jets may be lit. The jet just put out takes the first place, idleGas is skipped
    // without using one up, gas takes the second and moreGas is left over.
    Manager().Ignite(volume, 2, 0, 0, 0);
    EXPECT_EQ(burning->GetState(), S::kBurning) << "first in manager order";
    EXPECT_EQ(idleGas->GetState(), S::kGasOn) << "its owner is not active";
    EXPECT_EQ(gas->GetState(), S::kBurning);
    EXPECT_EQ(moreGas->GetState(), S::kGasOn) << "the count is spent";
    EXPECT_EQ(pilot->GetState(), S::kPilotOnly);

    // A small volume ten units away misses the jets. The count of 5 is more than enough, so
    // position is the only thing that keeps moreGas unlit.
    volume->SetRadius(0.5f);
    volume->GetVolume().SetLocalToWorld(mOCS(mVec3(10.0f, 0.0f, 0.0f), mBasis::Identity()));
    Manager().Ignite(volume, 5, 0, 0, 0);
    EXPECT_EQ(moreGas->GetState(), S::kGasOn) << "outside the volume";
    delete volume;
}

// A copy gets particle systems and flames of its own: each of the two can be put out and
// deleted without touching the other's.
TEST_F(gcFireContGasJetTest, ACopyOwnsItsParticlesAndFlames)
{
    SetStart(true, true, false);
    gcFireContGasJet* const source = Jet();
    const int containers = Manager().GetContainerCount();
    const int nodes = Manager().GetNodeCount();
    auto* const copy = static_cast<gcFireContGasJet*>(source->Copy(m_scope.Pool(), m_entity));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Manager().GetContainerCount(), containers + 1);
    // The copy burns at once, without an update of its own, and brings its own main node and four
    // spheres to the manager.
    EXPECT_EQ(copy->GetState(), gcFireContGasJet::kBurning);
    EXPECT_EQ(copy->GetFlameCount(), 1);
    EXPECT_EQ(Manager().GetNodeCount(), nodes + 5) << "the copy's own nodes";
    EXPECT_NE(copy->GetSweepAndPruneIdx(), source->GetSweepAndPruneIdx());
    // The copied nodes must carry the copy's index. Keeping the source's would tie them to the
    // wrong container.
    EXPECT_EQ(copy->GetJetNode(0).m_nSweepAndPruneIdx, copy->GetSweepAndPruneIdx());
    ASSERT_NE(copy->GetGasParticles(), nullptr);
    EXPECT_NE(copy->GetGasParticles(), source->GetGasParticles());
    EXPECT_NE(copy->GetGasParticles()->GetGeom(0), source->GetGasParticles()->GetGeom(0));

    // The list holds only the source, which is deleted by hand next. Clearing it first keeps the
    // destructor from deleting the jet twice. The copy was not added and is deleted below.
    m_jets.clear();
    delete source;
    // The source takes its five nodes with it and the copy's five remain, which brings the count
    // back to where it was before copying.
    EXPECT_EQ(Manager().GetNodeCount(), nodes);
    // Putting the copy out after the source is gone shows that it switches particle systems of its
    // own back on.
    copy->SetBurning(false);
    EXPECT_EQ(copy->GetState(), gcFireContGasJet::kGasOn);
    EXPECT_TRUE(IsEmitting(*copy));
    copy->Update(0.1f, 0.1f);
    delete copy;
    // The baseline counted the source and not the copy, so with both deleted the manager has one
    // container and five nodes fewer than then.
    EXPECT_EQ(Manager().GetContainerCount(), containers - 1);
    EXPECT_EQ(Manager().GetNodeCount(), nodes - 5);
}

} // namespace
