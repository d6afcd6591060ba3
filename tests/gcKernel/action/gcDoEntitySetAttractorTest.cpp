// Entity Set Attractor: the attractor and node it stores in the controllers' common state,
// its cancelling, what it leaves alone, the editor's rule that empties the attractor when
// disabling, its listing and its block.

#include "../entity/controller/ControllerTestSupport.h"
#include "../value/EntityValueTestSupport.h"

#include "gcKernel/action/gcDoEntitySetAttractor.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A walker to attract and a second walker that attracts it, both wearing the model whose
// nodes are "Root" and "Hand"; the action's entity is the initiator, its attractor the
// first participant.
class gcDoEntitySetAttractorTest : public tControllerTest {
protected:
    gcDoEntitySetAttractorTest()
    {
        // Both references depend on the frame pushed by Run: the initiator is the walker that gets
        // attracted, the first participant the magnet.
        m_action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        m_action->GetAttractor().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    }
    // Runs before the base class is torn down, so the pool the action was made from is still
    // there.
    ~gcDoEntitySetAttractorTest() override { delete m_action; }

    float Run()
    {
        gcEventParams params(m_walker, m_magnet, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_action->Evaluate();
    }
    // Reads the walker's state afresh at each call, so checks after a second Run see the new
    // values.
    const gcEntityControllerCommonState& State() const { return Common(*m_walker); }

    // Declared before the two entities because their initialisers spawn from it.
    gcEntityTemplate* m_template = MakeWalkerTemplate("Walker");
    gcEntity* m_walker = Spawn(m_template, "Walker01");
    gcEntity* m_magnet = Spawn(m_template, "Magnet01");
    gcDoEntitySetAttractor* m_action = gcDoEntitySetAttractor::New(&m_pool, nullptr);
};

TEST_F(gcDoEntitySetAttractorTest, EnablingStoresTheAttractorAndItsNodeAndDisablingClearsThem)
{
    struct tCase {
        const char* node;
        bool hasIndex;
        float index;
        // The node's index in the attractor's model, or -1 when no name is given or the model has
        // no such node.
        int32_t stored;
    };
    // An index is cut to a whole number and appended to the name before the lookup: Hand with 1.9
    // becomes "Hand1", which the model lacks, so -1 is stored although Hand itself exists. An
    // empty name with 0 looks up "0".
    const tCase cases[] = {
        {"", false, 0.0f, -1},
        {"Hand", false, 0.0f, kHandNode},
        {"Root", false, 0.0f, kRootNode},
        {"Nose", false, 0.0f, -1}, // the model lacks it
        {"Hand", true, 1.9f, -1}, // "Hand1"
        {"", true, 0.0f, -1}, // "0"
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string(c.node) + (c.hasIndex ? " indexed" : ""));
        m_action->SetNode(cName(c.node));
        // Assigning null takes away the index of the case before, so cases without one look up the
        // bare name.
        m_action->GetNodeIndex() = c.hasIndex ? tConstant::Make(&m_pool, c.index) : nullptr;
        // A node that is not found is no failure: the action still answers 1 and stores the
        // attractor, with -1 for the node.
        EXPECT_EQ(Run(), 1.0f);
        EXPECT_EQ(State().m_hAttractor.Get(), m_magnet);
        EXPECT_EQ(State().m_nAttractorNode, c.stored);
    }

    m_action->SetAction(gcDoEntitySetAttractor::kDisable);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(State().m_hAttractor.Get(), nullptr);
    EXPECT_EQ(State().m_nAttractorNode, -1);
}

TEST_F(gcDoEntitySetAttractorTest, AnAttractorNotFoundChangesNothingAndAnEntityNotFoundOrElsewhereGivesZero)
{
    m_action->SetNode(cName("Hand"));
    // Stores the magnet and its Hand node first, so the checks below can tell a state left alone
    // from one that was cleared.
    Run();
    // No temp object is set in the frame, so the attractor does not resolve. The answer is still
    // 1, as the entity itself was found, and the earlier attractor stays.
    m_action->GetAttractor().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(State().m_hAttractor.Get(), m_magnet);
    EXPECT_EQ(State().m_nAttractorNode, kHandNode);

    // From here on a run that got through would clear the attractor, so finding the magnet at the
    // end proves that both calls were refused.
    m_action->SetAction(gcDoEntitySetAttractor::kDisable);
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    m_walker->SetNetClientId(3, nwConnectionHandle());
    // This machine is client 1 and the walker belongs to client 3, so the walker is not controlled
    // here and the action gives 0.
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Run(), 0.0f);
    EXPECT_EQ(State().m_hAttractor.Get(), m_magnet);
}

TEST_F(gcDoEntitySetAttractorTest, AnEntityWithoutControllersAndAnActionPastTheTableAnswerOne)
{
    // A template with no controllers gives an entity without the common state that the attractor
    // is stored in; the action must cope with that null and still answer 1.
    gcEntity* const crate = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 0), "Crate01");
    ASSERT_EQ(crate->GetCommonControllerState(), nullptr);
    {
        // Kept in a block of its own, so that this frame is gone before Run pushes the next one.
        const tInitiatorFrame frame(crate);
        EXPECT_EQ(m_action->Evaluate(), 1.0f);
    }
    Run();
    // One past kDisable. The Run before it stored the magnet, so the check shows that the unknown
    // action does not clear it either.
    m_action->SetAction(static_cast<gcDoEntitySetAttractor::gcAttractAction>(2));
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(State().m_hAttractor.Get(), m_magnet) << "nothing is done";
}

TEST_F(gcDoEntitySetAttractorTest, TheEditorOffersTheAttractorOnlyWhenEnablingAndDisablingEmptiesIt)
{
    // A second action is needed to see the defaults, because the fixture's constructor has already
    // set the references of m_action.
    gcDoEntitySetAttractor& fresh = *Own(gcDoEntitySetAttractor::New(&m_pool, nullptr));
    EXPECT_EQ(fresh.GetAction(), gcDoEntitySetAttractor::kEnable);
    EXPECT_EQ(fresh.GetEntity().GetHelper(), gcDesiredEntityHelper(gcDesiredEntityHelper::kNone));
    EXPECT_EQ(fresh.GetAttractor().GetHelper(), gcDesiredEntityHelper(gcDesiredEntityHelper::kNone));

    const cPropertyGroup& group = *gcDoEntitySetAttractor::Properties();
    std::vector<std::string> names;
    for (const cPropertyDesc* record = group.GetFirst(); record != nullptr; record = record->GetNext()) {
        names.emplace_back(record->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Action", "Entity", "Attractor", "Node", "Node Index"}));
    const auto offered = [&](const char* name) { return group.FindProperty(name)->IsApplicable(*m_action); };

    // Node and index are filled in first, so that disabling has something to empty.
    m_action->SetNode(cName("Hand"));
    m_action->GetNodeIndex() = tConstant::Make(&m_pool, 1.0f);
    for (const char* name : {"Attractor", "Node", "Node Index", "Entity"}) {
        EXPECT_TRUE(offered(name)) << name;
    }
    const cPropertyDesc& action = *group.FindProperty("Action");
    // Goes through the property record and then announces the change, as an editor would, instead
    // of calling SetAction, so that the rule tied to the property gets to run.
    ASSERT_TRUE(action.SetValue(*m_action, int32_t {gcDoEntitySetAttractor::kDisable}));
    action.NotifyChanged(*m_action);
    for (const char* name : {"Attractor", "Node", "Node Index"}) {
        EXPECT_FALSE(offered(name)) << name;
    }
    EXPECT_TRUE(offered("Entity"));
    EXPECT_EQ(m_action->GetAttractor().GetHelper(), gcDesiredEntityHelper(gcDesiredEntityHelper::kNone));
    EXPECT_TRUE(m_action->GetNode().IsEmpty());
    EXPECT_EQ(m_action->GetNodeIndex().Get(), nullptr);
    EXPECT_EQ(m_action->GetEntity().GetHelper(), gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator))
        << "the entity stays";
}

TEST_F(gcDoEntitySetAttractorTest, TheListingAttractsToTheNodeOrCancels)
{
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.AttractTo( <Participant1> )");
    m_action->SetNode(cName("Hand"));
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.AttractTo( <Participant1>.Hand )");
    // The listing prints the index as the value it is, 2.000, while the lookup at run time uses
    // the whole number.
    m_action->GetNodeIndex() = tConstant::Make(&m_pool, 2.0f);
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.AttractTo( <Participant1>.Hand2.000 )");
    m_action->SetAction(gcDoEntitySetAttractor::kDisable);
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.CancelAttract( )");
    m_action->SetAction(static_cast<gcDoEntitySetAttractor::gcAttractAction>(2));
    // An action past the table gives no text at all, not even the entity.
    EXPECT_EQ(ValueText(*m_action), "");
}

TEST_F(gcDoEntitySetAttractorTest, ItsBlockHoldsActionEntityAttractorNodeAndIndexAndNoOtherVersionIsRead)
{
    // Differs from the first participant that m_action refers to, so the value read back can have
    // come from nowhere but the block.
    gcDesiredEntity& attractor = *Own(gcDesiredEntity::New(&m_pool, nullptr));
    attractor.SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject2));
    gcDesiredValue index(nullptr);
    index = tConstant::Make(&m_pool, 3.0f);
    // The writer captures this by reference, so changing it further down makes the same writer
    // produce a block of another version.
    unsigned int version = gcDoEntitySetAttractor::kVersion;
    const auto write = [&](cFile& file) {
        cWriteBlock block(file, version);
        // The qualified call writes the base class part alone; a virtual call would write the
        // action's whole block inside this one. The fields that follow must keep this order, since
        // they are read back by position.
        static_cast<const gcAction&>(*m_action).gcAction::Write(file);
        block.Write(int32_t {gcDoEntitySetAttractor::kDisable});
        m_action->GetEntity().Write(file);
        attractor.Write(file);
        cName("Hand").Write(block);
        index.Write(block);
    };
    gcDoEntitySetAttractor& read = *Own(gcDoEntitySetAttractor::New(&m_pool, nullptr));
    EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("attractor.dat"), write,
        [&](cFile& file) { return read.Read(file, &m_pool); }));
    // The block says disabled yet carries an attractor, a node and an index. All are kept, so
    // reading does not apply the editor's rule that empties them.
    EXPECT_EQ(read.GetAction(), gcDoEntitySetAttractor::kDisable);
    EXPECT_EQ(read.GetEntity().GetHelper(), m_action->GetEntity().GetHelper());
    EXPECT_EQ(read.GetAttractor().GetHelper(), attractor.GetHelper());
    EXPECT_STREQ(read.GetNode().Get(), "Hand");
    EXPECT_FLOAT_EQ(read.GetNodeIndex().Evaluate(), 3.0f);

    // The same fields under version 2, so the version number alone is the reason for the refusal.
    version = 2;
    const LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("newer.dat"), write,
        [&](cFile& file) { return Own(gcDoEntitySetAttractor::New(&m_pool, nullptr))->Read(file, &m_pool); }));
}

} // namespace
