// FireMgr Apply Heat and FireMgr Apply Water: the centre found by each location type, or no
// request when it is not found; at once or after the delay, in the managers' containers
// around the centre; their listing, records and stored block with its version without the
// delay.

#include "FireActionTestSupport.h"
#include "fire/FireTestSupport.h"

#include "gcKernel/action/gcDoFireMgrApplyHeat.h"
#include "gcKernel/action/gcDoFireMgrApplyWater.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cManager.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// What the test container logs for an amount of 5 of each request kind.
template <class A>
struct tKind;
// Runs one set of tests over both the heat and the water action, with tKind supplying the words in
// which they differ. Each test sets the action's fields and the event's location, calls Evaluate
// while a frame from RunWith is alive, and then reads the outcome from the result, the test
// container's log and the request count of the global g_FireMgr. Without a delay the request shows
// in the log as soon as Evaluate returns. With one it sits in the manager until Step has carried
// time past the delay.
template <>
struct tKind<gcDoFireMgrApplyHeat> {
    // The 5 is the amount set by the fixture's constructor, so the two must change together.
    static constexpr const char* kLogged = "heat 5 queried";
    static constexpr const char* kAmountName = "Heat";
    static constexpr const char* kVerb = "ApplyHeat";
};
template <>
struct tKind<gcDoFireMgrApplyWater> {
    static constexpr const char* kLogged = "water 5";
    static constexpr const char* kAmountName = "Water";
    static constexpr const char* kVerb = "ApplyWater";
};

// Middle of the fixture's box: (9 + 11) / 2, (3 + 5) / 2 and (-1 + 1) / 2. The box reaches 1 to
// each side, so the default radius of 0.5 stays inside it.
const mVec3 kBoxCentre(10.0f, 4.0f, 0.0f);

template <class A>
class gcDoFireMgrApplyTest : public tFireActionTest {
protected:
    gcDoFireMgrApplyTest()
    {
        // The box must stay clear of the origin: the cases below put objects there to show that a
        // centre was found but the container was not reached.
        m_container->SetAABBox(mBox(mVec3(9.0f, 3.0f, -1.0f), mVec3(11.0f, 5.0f, 1.0f)));
        m_container->Join(gcFireCont::kDynamicObject);
        // The delay is left empty, so a test gets an immediate request unless it sets one.
        m_action->GetAmount() = gcValNumber::Make(&m_pool, 5.0f);
        m_action->GetRadius() = gcValNumber::Make(&m_pool, 0.5f);
    }
    ~gcDoFireMgrApplyTest() override
    {
        // The fixture holds both as raw pointers, so they are deleted here, before the base class
        // and its pool go.
        delete m_action;
        delete m_container;
    }

    static mOCS At(const mVec3& position) { return mOCS(position, mBasis::Identity()); }

    // The heat and water the container received; its own updates left out.
    std::vector<std::string> Logged()
    {
        // Taking the log also empties it, which is why the cases of a loop can each expect a
        // single line.
        std::vector<std::string> received = m_container->TakeLog();
        std::erase_if(received, [](const std::string& line) { return line.starts_with("update"); });
        return received;
    }

    // These initialisers run before the constructor's body, which already uses both objects, and
    // after the base class has built m_pool.
    tFireCont* m_container = tFireCont::New(&m_pool, nullptr);
    A* m_action = A::New(&m_pool, nullptr);
};

using tApplyKinds = testing::Types<gcDoFireMgrApplyHeat, gcDoFireMgrApplyWater>;
TYPED_TEST_SUITE(gcDoFireMgrApplyTest, tApplyKinds);

// The result and the log are checked apart because they answer different questions. An entity at
// the origin gives a centre, so Evaluate answers 1, yet a radius of 0.5 there misses the box and
// nothing is logged. A 0 means that no centre was found.
TYPED_TEST(gcDoFireMgrApplyTest, EachLocationTypeFindsItsCentreOrAsksNothing)
{
    using A = TypeParam;
    ePoint* const point = this->template MakeFiled<ePoint>();
    gcEntity* const entity = this->template MakeFiled<gcEntity>();
    // The parameters keep a pointer to this frame, so it has to outlive the loop.
    mOCS eventLocation = this->At(kBoxCentre);
    struct tCase {
        const char* what;
        typename A::gcLocationTypes type;
        cBase* initiator;
        bool withLocation;
        mVec3 objectsAt; // where the entity and the point stand
        float result;
        bool reached;
    };
    // The rows put the wrong source in reach on purpose. With a point as initiator no entity is
    // found, and the event's location must not step in although it lies in the box. In the event
    // row the objects stand at the origin, so the hit can come from the event alone. The value 3
    // lies outside the three location types and must find no centre even with an entity and a
    // location at hand.
    const tCase cases[] = {
        {"the entity's model frame", kFireLocationEntity, entity, false, kBoxCentre, 1.0f, true},
        {"an entity away from the box", kFireLocationEntity, entity, true, mVec3(0.0f), 1.0f, false},
        {"no entity found", kFireLocationEntity, point, true, kBoxCentre, 0.0f, false},
        {"the point's frame", kFireLocationPoint, nullptr, false, kBoxCentre, 1.0f, true},
        {"the event's location", kFireLocationEvent, nullptr, true, mVec3(0.0f), 1.0f, true},
        {"an event without a location", kFireLocationEvent, entity, false, kBoxCentre, 0.0f, false},
        {"a type the table lacks", static_cast<typename A::gcLocationTypes>(3), entity, true, kBoxCentre, 0.0f,
            false},
    };
    // Stays set for all rows, so the entity and event rows also show that a chosen point is
    // ignored there.
    this->m_action->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        point->SetFrame(this->At(c.objectsAt));
        entity->SetLocalToWorld(this->At(c.objectsAt));
        // Set on each pass, null included, or the location of the row before would carry over.
        this->m_params.location = c.withLocation ? &eventLocation : nullptr;
        this->m_action->SetLocationType(c.type);
        // The frame needs a name: an unnamed temporary would be gone before Evaluate runs.
        const auto frame = this->RunWith(c.initiator);
        EXPECT_EQ(this->m_action->Evaluate(), c.result);
        EXPECT_EQ(this->Logged(), c.reached ? std::vector<std::string> {tKind<A>::kLogged} : std::vector<std::string> {});
        // An immediate request leaves nothing queued, and neither does one that was never made.
        EXPECT_EQ(g_FireMgr.GetRequestCount(), 0);
    }
}

TYPED_TEST(gcDoFireMgrApplyTest, TheRadiusReachesABoxBesideTheCentre)
{
    mOCS eventLocation = this->At(mVec3(12.5f, 4.0f, 0.0f)); // 1.5 beyond the box's side
    this->m_params.location = &eventLocation;
    const auto frame = this->RunWith(nullptr);
    EXPECT_EQ(this->m_action->Evaluate(), 1.0f);
    // The sphere ends at 12.5 - 0.5 = 12, short of the box's side at 11, yet the request was made
    // and the answer is 1.
    EXPECT_EQ(this->Logged(), std::vector<std::string> {}) << "a radius of 0.5";
    // Now 12.5 - 2 = 10.5 lies inside the box's side at 11, so the same centre reaches it.
    this->m_action->GetRadius() = gcValNumber::Make(&this->m_pool, 2.0f);
    EXPECT_EQ(this->m_action->Evaluate(), 1.0f);
    EXPECT_EQ(this->Logged(), std::vector<std::string> {tKind<TypeParam>::kLogged});
}

TYPED_TEST(gcDoFireMgrApplyTest, ThePointWithoutAChosenPointAsksNothing)
{
    this->m_action->SetLocationType(kFireLocationPoint);
    const auto frame = this->RunWith(nullptr);
    EXPECT_EQ(this->m_action->Evaluate(), 0.0f);
    EXPECT_EQ(this->Logged(), std::vector<std::string> {});
}

TYPED_TEST(gcDoFireMgrApplyTest, ADelayedRequestWaitsInTheManagersQueueAndEachRunAddsOne)
{
    mOCS eventLocation = this->At(kBoxCentre);
    this->m_params.location = &eventLocation;
    this->m_action->GetDelay() = gcValNumber::Make(&this->m_pool, 2.0f);
    {
        // The frame ends with this block, so the queued requests must do without it when they come
        // due.
        const auto frame = this->RunWith(nullptr);
        EXPECT_EQ(this->m_action->Evaluate(), 1.0f);
        EXPECT_EQ(this->m_action->Evaluate(), 1.0f);
    }
    // Two equal requests are both kept, not merged into one.
    EXPECT_EQ(g_FireMgr.GetRequestCount(), 2);
    // 1.5 seconds is short of the delay of 2; the next step brings the total to 2.5 and both fall
    // due.
    this->Step(1.5f);
    EXPECT_EQ(this->Logged(), std::vector<std::string> {});
    this->Step(1.0f);
    EXPECT_EQ(this->Logged(), (std::vector<std::string> {tKind<TypeParam>::kLogged, tKind<TypeParam>::kLogged}));
    EXPECT_EQ(g_FireMgr.GetRequestCount(), 0);
}

TYPED_TEST(gcDoFireMgrApplyTest, ListsTheAmountRadiusAndDelayWithZeroForAnEmptyOne)
{
    const std::string verb = std::string("FireMgr.") + tKind<TypeParam>::kVerb;
    // A value that is set prints with three decimals, an empty one as a bare 0.
    EXPECT_EQ(TextOf(*this->m_action), verb + "(5.000, 0.500, 0)");
    this->m_action->GetAmount().Clear();
    this->m_action->GetDelay() = gcValNumber::Make(&this->m_pool, 2.0f);
    this->m_action->SetLocationType(kFireLocationPoint);
    EXPECT_EQ(TextOf(*this->m_action), verb + "(0, 0.500, 2.000)") << "the location is not printed";
}

TYPED_TEST(gcDoFireMgrApplyTest, ShowsTheEntityAndThePointOnlyForTheirLocationType)
{
    using A = TypeParam;
    const cPropertyGroup& records = *A::Properties();
    EXPECT_STREQ(records.GetName(), "General");
    EXPECT_EQ(records.GetParent(), gcAction::Properties());
    std::vector<std::string> names;
    // The walk gives the class's own records; those of gcAction hang on the parent group.
    for (const cPropertyDesc* d = records.GetFirst(); d != nullptr; d = d->GetNext()) {
        names.emplace_back(d->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Location Type", tKind<A>::kAmountName, "Radius", "Entity",
                         "Desired Point", "Delay"}));
    const cPropertyDesc& type = *records.FindProperty("Location Type");
    EXPECT_STREQ(type.GetEnum()->GetName(), "Type");
    EXPECT_STREQ(type.GetEnum()->GetEntryName(kFireLocationEvent), "Event Location");
    // Has to come before the loop below, which changes the type.
    EXPECT_EQ(this->m_action->GetLocationType(), kFireLocationEvent) << "the default";
    struct tCase {
        typename A::gcLocationTypes type;
        bool entity;
        bool point;
    };
    for (const tCase& c : {tCase {kFireLocationEntity, true, false}, tCase {kFireLocationPoint, false, true},
             tCase {kFireLocationEvent, false, false}}) {
        this->m_action->SetLocationType(c.type);
        EXPECT_EQ(records.FindProperty("Entity")->IsApplicable(*this->m_action), c.entity) << c.type;
        EXPECT_EQ(records.FindProperty("Desired Point")->IsApplicable(*this->m_action), c.point) << c.type;
    }
}

TYPED_TEST(gcDoFireMgrApplyTest, AVersion1BlockReadsWithoutADelayAndVersion0IsRefused)
{
    using A = TypeParam;
    A& written = *this->m_action;
    written.SetLocationType(kFireLocationPoint);
    written.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
    written.GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject1));
    // One body serves both versions, so the version number is the only thing that differs between
    // the accepted and the refused block. Its order is type, amount, radius, entity, point.
    const auto fields = [&](cWriteBlock& block) {
        block.Write(static_cast<int>(kFireLocationPoint));
        written.GetAmount().Write(block);
        written.GetRadius().Write(block);
        written.GetEntity().Write(block.GetFile());
        written.GetPoint().Write(block.GetFile());
    };
    this->HandWritten(written, 1, fields);
    A* const read = A::New(&this->m_pool, nullptr);
    // Preset so that the null delay expected below proves that reading cleared it, not that it was
    // never set.
    read->GetDelay() = gcValNumber::Make(&this->m_pool, 9.0f);
    EXPECT_TRUE(this->ReadHandWritten(*read));
    // The text covers the amount, the radius and the empty delay; type, entity and point are not
    // printed and are compared one by one.
    EXPECT_EQ(TextOf(*read), TextOf(written));
    EXPECT_EQ(read->GetLocationType(), kFireLocationPoint);
    EXPECT_EQ(read->GetEntity().GetHelper(), written.GetEntity().GetHelper());
    EXPECT_EQ(read->GetPoint().GetHelper(), written.GetPoint().GetHelper());
    EXPECT_EQ(read->GetDelay().Get(), nullptr) << "a version-1 block stores no delay";

    this->HandWritten(written, 0, fields);
    const LogCapture log;
    EXPECT_FALSE(this->ReadHandWritten(*read));
    delete read;
}

} // namespace
