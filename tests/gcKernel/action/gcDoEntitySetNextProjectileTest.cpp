// Entity Set Next Projectile: the link it makes and clears on the entity's hose stream, the
// projectile not found that leaves the link, the entity it leaves alone, the editor's rule
// that empties the projectile when clearing, its listing and its one block version.

#include "../entity/HoseStreamTestSupport.h"
#include "../value/EntityValueTestSupport.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntitySetNextProjectile.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tLink = gcDoEntitySetNextProjectile;

// The drop is the initiator, the projectile the first participant.
class gcDoEntitySetNextProjectileTest : public tHoseStreamTest {
protected:
    // The base goes first because the action is allocated from the pool it provides. The node is
    // set by name and is looked up on the projectile when the link is made.
    void SetUp() override
    {
        tHoseStreamTest::SetUp();
        m_action.reset(tLink::New(&pool, nullptr));
        m_action->GetNextProjectile().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        m_action->SetNode(cName("Node1"));
    }
    // The reverse of SetUp: the action has to be gone before the base takes down what it was built
    // on.
    void TearDown() override
    {
        m_action.reset();
        tHoseStreamTest::TearDown();
    }
    // The action finds the drop and the projectile through this frame, so it must outlive the call
    // to Evaluate. Tests that replace m_drop change the initiator of the next run.
    float Run()
    {
        gcEventParams params(m_drop, m_projectile, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_action->Evaluate();
    }

    std::unique_ptr<tLink> m_action;
};

TEST_F(gcDoEntitySetNextProjectileTest, SettingLinksTheStreamToTheNodeAndClearingEndsItAtItself)
{
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(m_drop->GetNextProjectile().Get(), m_projectile);
    ExpectStreamTo(Centres(), NodePos(1));

    // Run supplies no temporary object, so the projectile resolves to nothing. Setting then leaves
    // the existing link alone and still answers 1; a missing projectile is not a way to clear the
    // link.
    m_action->GetNextProjectile().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
    EXPECT_EQ(Run(), 1.0f) << "a projectile not found";
    EXPECT_EQ(m_drop->GetNextProjectile().Get(), m_projectile) << "the link stays";

    // The projectile operand still resolves to nothing here, which shows that clearing does not
    // depend on it. The stream then ends at the drop's own position instead of at node 1.
    m_action->SetAction(tLink::kClear);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(m_drop->GetNextProjectile().Get(), nullptr);
    ExpectStreamTo(Centres(), mVec3(0.0f, 5.0f, 0.0f));

    // The link is made again directly so that the next check can tell doing nothing from clearing;
    // with no link, both would leave a null handle.
    m_drop->SetNextProjectile(cName("Node1"), m_projectile);
    m_action->SetAction(static_cast<tLink::gcNextProjectileAction>(2));
    EXPECT_EQ(Run(), 1.0f) << "an action past the table does nothing";
    EXPECT_EQ(m_drop->GetNextProjectile().Get(), m_projectile);
}

TEST_F(gcDoEntitySetNextProjectileTest, AnEntityWithoutAHoseStreamAnswersOneAndTakesNoLink)
{
    // Run reads m_drop, so the bare drop becomes the initiator. The projectile does resolve here,
    // so the missing hose stream is the only reason no link appears.
    m_drop = MakeDrop("Bare", {});
    for (const tLink::gcNextProjectileAction action : {tLink::kSet, tLink::kClear}) {
        m_action->SetAction(action);
        EXPECT_EQ(Run(), 1.0f);
        EXPECT_EQ(m_drop->GetNextProjectile(), cHandleT<gcEntity>());
    }
}

TEST_F(gcDoEntitySetNextProjectileTest, AnEntityNotFoundOrControlledElsewhereIsLeftAloneWithZero)
{
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    // Client 3 owns the drop while the scope sets up a networked client with 1. The action refuses
    // with 0, and the link, empty from the start, stays empty.
    m_drop->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Run(), 0.0f);
    EXPECT_EQ(m_drop->GetNextProjectile().Get(), nullptr);
}

TEST_F(gcDoEntitySetNextProjectileTest, ClearingEmptiesTheProjectileAndTheListingShowsEachAction)
{
    tLink& fresh = *m_action;
    EXPECT_EQ(ValueText(fresh), "<Initiator>.SetNextProjectile( <Participant1>.Node1 )");
    // With no node name the listing drops the dot along with the name. The name is put back
    // afterwards so that the check for an empty node further down proves that clearing removed it.
    m_action->SetNode(cName());
    EXPECT_EQ(ValueText(fresh), "<Initiator>.SetNextProjectile( <Participant1> )");
    m_action->SetNode(cName("Node1"));

    const cPropertyGroup& group = *tLink::Properties();
    std::vector<std::string> names;
    for (const cPropertyDesc* record = group.GetFirst(); record != nullptr; record = record->GetNext()) {
        names.emplace_back(record->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Action", "Entity", "Next Projectile", "Node"}));
    const auto offered = [&](const char* name) { return group.FindProperty(name)->IsApplicable(*m_action); };
    EXPECT_TRUE(offered("Next Projectile"));
    const cPropertyDesc& action = *group.FindProperty("Action");
    // The value goes in through the property and is followed by NotifyChanged, as for an edit.
    // After the two, the projectile's helper is none and the node is empty, and neither field is
    // offered any longer.
    ASSERT_TRUE(action.SetValue(*m_action, int32_t {tLink::kClear}));
    action.NotifyChanged(*m_action);
    EXPECT_FALSE(offered("Next Projectile"));
    EXPECT_FALSE(offered("Node"));
    EXPECT_EQ(m_action->GetNextProjectile().GetHelper(), gcDesiredEntityHelper(gcDesiredEntityHelper::kNone));
    EXPECT_TRUE(m_action->GetNode().IsEmpty());
    EXPECT_EQ(ValueText(fresh), "<Initiator>.ClearNextProjectile()");
    // An action past the table has no text at all, not even the entity, unlike the clear action
    // just above.
    m_action->SetAction(static_cast<tLink::gcNextProjectileAction>(2));
    EXPECT_EQ(ValueText(fresh), "");

    // The class writes its block under version 2, which a normal action refuses to read.
    tScriptClassOfVersion<tLink> newer(nullptr, 2);
    const std::unique_ptr<tLink> read(tLink::New(&pool, nullptr));
    const TemporaryDataFolder folder;
    const LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(folder.Path("link.dat"), [&](cFile& file) { newer.Write(file); },
        [&](cFile& file) { return read->Read(file, &pool); }));
}

} // namespace
