// The container base: the flames it counts and the messages its owner hears, following the
// owner's frame, the templates that make and refresh an entity's container, and the nodes.

#include "FireTestSupport.h"
#include "entity/EntityTestSupport.h"
#include "script/EventLogTestSupport.h"

#include "script/StateMachineTestSupport.h"

#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateMessages.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Follows a fire container from its making by a template, through the flames it counts, to the
// messages its owner receives. The fixture makes one entity, and Listen gives it handlers that
// write tags into the static event log. Messages are queued first and reach the handlers only in
// ProcessQueuedMessages, so the tests look at the log before and after that call. The containers
// keep a log of their own, which TakeLog returns and empties. The node tests at the end need no
// entity and use a plain gcFireNode.
class gcFireContTest : public StateMachineTest {
protected:
    gcFireContTest()
    {
        m_template = m_scope.MakeTemplate("Burner", 0);
        m_entity = m_scope.MakeEntity(m_template, "Burner");
        // The lines are static and outlive a test, so they are cleared last, once the entity is
        // made and nothing from the setup can add to them.
        tEventLog::s_lines.clear();
    }

    // A container template filed in the object table, so that handles find it.
    tFireContTemplate* FiledTemplate(uint32_t key)
    {
        tFireContTemplate* const fireTemplate = tFireContTemplate::New(m_scope.Pool(), nullptr);
        // Templates alive at the same time need different keys, because the handles used by the
        // tests look them up by this identity. It is set before the template is filed.
        fireTemplate->SetGUID(cGUID(0xF17Eu, key));
        cManager::Add(fireTemplate);
        return fireTemplate;
    }

    // The entity's own handler of system message runs a logging action tagged tag.
    void Listen(gcStateMessages::gcSystemMessage message, const char* tag, std::function<void()> hook = {},
                gcEntity* entity = nullptr)
    {
        gcMessageHandler* const handler = gcMessageHandler::New(m_scope.Pool(), nullptr);
        handler->SetMessage(gcStateMessages::GetSystemMessage(message));
        handler->SetAction(gcMessageHandler::kEvent);
        // The action writes the tag and then runs the hook, if there is one, which lets a test
        // change the world from inside a handler.
        tEventLog::Into(*handler->GetEvent(), tag, std::move(hook));
        (entity != nullptr ? entity : m_entity)->GetMessageHandlers().Add(handler);
    }

    // Declared first, the scope is destroyed after the two pointers below, which refer to what was
    // made in it.
    tEntityScope m_scope;
    gcEntityTemplate* m_template = nullptr;
    gcEntity* m_entity = nullptr;
};

// Only the step from no flame to one and the step back to none post a message; the second flame
// and the removal of one of two change the totals silently.
TEST_F(gcFireContTest, TheFirstFlameAndTheLastOneOutTellTheOwnerOnceAtItsNextUpdate)
{
    Listen(gcStateMessages::kFcOnIgnite, "ignite");
    Listen(gcStateMessages::kFcOnExtinguish, "extinguish");
    tFireCont* const container = tFireCont::New(m_scope.Pool(), m_entity);
    container->AddFlame(2.5f);
    EXPECT_EQ(tEventLog::Tags(), "") << "posted";
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "ignite");
    container->AddFlame(1.0f);
    EXPECT_EQ(container->GetFlameCount(), 2);
    EXPECT_TRUE(container->IsBurning());
    EXPECT_FLOAT_EQ(container->GetHeatTotal(), 3.5f);
    // The container keeps just a sum, so the caller has to hand back the heat it added: 3.5 - 2.5
    // leaves the 1 of the other flame.
    container->RemoveFlame(2.5f);
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "ignite") << "one flame still burns";
    container->RemoveFlame(1.0f);
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "ignite extinguish");
    EXPECT_FALSE(container->IsBurning());
    EXPECT_FLOAT_EQ(container->GetHeatTotal(), 0.0f);
    delete container;
}

// With a null owner the container has no frame to follow and nobody to tell, so both the first
// flame and the position update must get by without an entity.
TEST_F(gcFireContTest, AContainerWithoutOwnerSitsAtTheOriginWithAnEmptyBoxAndTellsNoOne)
{
    tFireCont* const container = tFireCont::New(m_scope.Pool(), nullptr);
    EXPECT_TRUE(container->GetAABBox().IsEmpty());
    EXPECT_EQ(container->GetLocalToWorld(), mOCS::Identity());
    EXPECT_EQ(container->GetTypeEnum(), -1);
    container->AddFlame(1.0f);
    container->UpdatePos();
    // No position change may be reported, or the container would be handled as moved though it has
    // nothing to follow.
    EXPECT_FALSE(container->GetPosChanged());
    EXPECT_EQ(container->TakeLog(), std::vector<std::string> {});
    delete container;
}

TEST_F(gcFireContTest, TheContainerFollowsItsOwnersFrameAndCountsEveryValueThatChanged)
{
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(4.0f, 0.0f, 0.0f);
    m_entity->SetLocalToWorld(frame);
    // Made after the entity was placed, the container takes its frame at once. That is why the
    // first UpdatePos below finds no change.
    tFireCont* const container = tFireCont::New(m_scope.Pool(), m_entity);
    EXPECT_EQ(container->GetPos().x, 4.0f);
    EXPECT_FALSE(container->GetAABBox().IsEmpty()) << "the owner's place, at least 0.001 about it";

    container->UpdatePos();
    EXPECT_FALSE(container->GetPosChanged());
    EXPECT_EQ(container->TakeLog(), std::vector<std::string> {});

    frame.basis[2].z = 0.999f; // one basis value alone
    m_entity->SetLocalToWorld(frame);
    // The origin is still (4, 0, 0), so a comparison of positions alone would miss this change;
    // the basis has to be compared as well.
    container->UpdatePos();
    EXPECT_TRUE(container->GetPosChanged());
    EXPECT_EQ(container->TakeLog(), std::vector<std::string> {"moved"});
    EXPECT_EQ(container->GetLocalToWorld(), frame);
    delete container;
}

// The slot decides what happens: an empty one gets a new container, one made from the same
// template is reset in place, one from another template is replaced, and a null template empties
// it.
TEST_F(gcFireContTest, ATemplateMakesTheContainerOnceAndOnlyResetsItAfterwards)
{
    tFireContTemplate* const first = FiledTemplate(1);
    tFireContTemplate* const second = FiledTemplate(2);
    gcFireCont* slot = nullptr;

    gcFireContTemplate::CreateAndResetInstance(m_scope.Pool(), m_entity, first, &slot);
    ASSERT_NE(slot, nullptr);
    // The cast is valid because the template that filled the slot is a tFireContTemplate, which
    // makes containers of this kind.
    tFireCont* const made = static_cast<tFireCont*>(slot);
    EXPECT_EQ(made->GetEntity(), m_entity);
    EXPECT_EQ(made->GetTemplate(), first);
    EXPECT_EQ(made->GetPool(), m_scope.Pool());
    EXPECT_EQ(made->TakeLog(), (std::vector<std::string> {"reset", "reset"})) << "made, then refreshed";

    gcFireContTemplate::CreateAndResetInstance(m_scope.Pool(), m_entity, first, &slot);
    EXPECT_EQ(slot, made);
    // One reset in place of two shows that nothing was made anew. It also relies on the earlier
    // TakeLog having emptied the log.
    EXPECT_EQ(made->TakeLog(), std::vector<std::string> {"reset"});

    gcFireContTemplate::CreateAndResetInstance(m_scope.Pool(), m_entity, second, &slot);
    ASSERT_NE(slot, nullptr);
    // The container from the first template has been replaced, so made must not be used from here
    // on; the check goes through the slot.
    EXPECT_EQ(slot->GetTemplate(), second);

    gcFireContTemplate::CreateAndResetInstance(m_scope.Pool(), m_entity, nullptr, &slot);
    EXPECT_EQ(slot, nullptr);
    delete first;
    delete second;
}

TEST_F(gcFireContTest, TheEntityOwnsTheContainerItsTemplateNames)
{
    g_FireMgr.Create(); // the containers' pool
    tFireContTemplate* const fireTemplate = FiledTemplate(3);
    m_template->SetFireContTemplate(cHandle(fireTemplate));
    // The entity looks up its template's handle only when it is reset, so setting the handle alone
    // gives it no container.
    m_entity->Reset(m_scope.Pool(), true);
    ASSERT_NE(m_entity->GetFireCont(), nullptr);
    EXPECT_EQ(m_entity->GetFireCont()->GetEntity(), m_entity);

    // An empty handle finds no template, and the next reset takes the container away. This comes
    // before the fire template is deleted, so no container is left pointing at it.
    m_template->SetFireContTemplate(cHandle());
    m_entity->Reset(m_scope.Pool(), true);
    EXPECT_EQ(m_entity->GetFireCont(), nullptr) << "no template, no container";
    delete fireTemplate;
}

// A manager's heat walk lights both containers; the first owner's script takes its own
// container away, which must not break the walk that lit them.
TEST_F(gcFireContTest, AScriptThatRemovesItsOwnContainerLeavesTheWalkWhole)
{
    g_FireMgr.Create();
    gcFireContMgr& manager = *g_FireMgr.GetManager(gcFireCont::kDynamicObject);
    // Other containers may be registered already, so the later checks compare against this number
    // and not against zero.
    const int before = manager.GetContainerCount();
    tFireContTemplate* const fireTemplate = FiledTemplate(4);
    m_template->SetFireContTemplate(cHandle(fireTemplate));
    gcEntity* const other = m_scope.MakeEntity(m_template, "Other");
    // This entity was made before the template had a fire container and needs a reset to get one;
    // the other entity was made afterwards and already has its own.
    m_entity->Reset(m_scope.Pool(), true);
    tFireCont* containers[2] = {};
    int index = 0;
    for (gcEntity* const entity : {m_entity, other}) {
        auto* const container = static_cast<tFireCont*>(entity->GetFireCont());
        ASSERT_NE(container, nullptr);
        // A box about the origin puts both containers in the way of the heat applied there.
        container->SetAABBox(mBox(mVec3(-1.0f), mVec3(1.0f)));
        container->m_bIgnitesOnHeat = true;
        container->Join(gcFireCont::kDynamicObject);
        container->TakeLog(); // its resets
        containers[index++] = container;
    }
    // The hook deletes the container whose flame caused the message. That works because the
    // message is queued: the manager's walk is over by the time the hook runs.
    Listen(gcStateMessages::kFcOnIgnite, "first", [&]() {
        m_template->SetFireContTemplate(cHandle());
        m_entity->Reset(m_scope.Pool(), true);
    });
    Listen(gcStateMessages::kFcOnIgnite, "second", {}, other);
    g_FireMgr.ApplyHeat(5.0f, mVec3(0.0f), 1.0f, 0.0f);
    // Both logs are read before the queue is processed, since containers[0] is deleted in there
    // and its pointer is dead afterwards.
    EXPECT_EQ(containers[0]->TakeLog(), std::vector<std::string> {"heat 5 queried"});
    EXPECT_EQ(containers[1]->TakeLog(), std::vector<std::string> {"heat 5 queried"});
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "first second");
    EXPECT_EQ(m_entity->GetFireCont(), nullptr);
    // Both entities share the template whose handle was cleared, but only the first was reset, so
    // the other still has its container: two joined and one left.
    EXPECT_EQ(manager.GetContainerCount(), before + 1);
    // Deleting the entity deletes its container, which signs off from the manager. The fire
    // template goes last, because that container was made from it.
    delete other;
    EXPECT_EQ(manager.GetContainerCount(), before);
    delete fireTemplate;
}

TEST(gcFireNodeTest, ANewNodeIsColdFlammableAndInNoBand)
{
    gcFireNode node;
    // The fields are set to wrong values first, so that the checks show what Create writes and not
    // what the constructor left. Nodes are used again, and a leftover flag or band would pass to
    // the next fire.
    node.m_fTemp = 50.0f;
    node.m_bBurning = true;
    node.m_nEmitBand = 3;
    node.m_bEmitsHeat = false;
    node.Create(200.0f);
    EXPECT_EQ(node.m_fTemp, 0.0f);
    EXPECT_EQ(node.m_fMaxTemp, 200.0f);
    EXPECT_FALSE(node.m_bBurning);
    EXPECT_TRUE(node.m_bFlammable);
    EXPECT_TRUE(node.m_bEmitsHeat);
    EXPECT_TRUE(node.m_bHasFlame);
    EXPECT_TRUE(node.m_bWasVisible);
    // Since 0 is a valid index, -1 stands for no band, and likewise for no place in the sweep.
    EXPECT_EQ(node.m_nEmitBand, -1);
    EXPECT_EQ(node.m_nSweepAndPruneIdx, -1);
    EXPECT_EQ(node.m_pFlame, nullptr);
    EXPECT_EQ(node.m_localToWorld, mOCS::Identity());
}

// The node keeps its own copies of the template's rate and radius. Taking the template away must
// bring both back to 0, or a node without a flame would go on giving heat.
TEST(gcFireNodeTest, TheFlameTemplateGivesTheHeatRateAndRadius)
{
    cDynamicMemPool pool {"gcFireNodeTest", 64 * 1024, 0};
    tFlameTemplate* const flameTemplate = MakeFlameTemplate(&pool, 40.0f, 1.5f);
    gcFireNode node;
    node.Create(100.0f);
    node.SetFlameTemplate(flameTemplate);
    EXPECT_EQ(node.m_fHeatRate, 40.0f);
    EXPECT_EQ(node.m_fRadius, 1.5f);
    node.SetFlameTemplate(nullptr);
    EXPECT_EQ(node.m_fHeatRate, 0.0f);
    EXPECT_EQ(node.m_fRadius, 0.0f);
    EXPECT_EQ(node.m_pFlameTemplate, nullptr);
    // The node was parted from the template first, so it is not left with a pointer to deleted
    // memory.
    delete flameTemplate;
}

} // namespace
