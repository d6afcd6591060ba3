// Entity Distance To: each axis to an entity, a point and the event's location, squared and in
// the source's own axes; the height over a mesh and without one; targets that do not
// resolve and stored enumerators past their tables; the listing.

#include "EntityValueTestSupport.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/value/gcValEntityDistance.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/nav/NavMeshTestSupport.h"
#include "eRuntime/nav/eNavMeshPos.h"
#include "eRuntime/nav/ePoint.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Distance = gcValEntityDistance;

// The heading is in degrees and turns about z, positive from +y toward -x, so FrameAt(p, 90) has
// its own y axis along -x and its own x axis along +y.
mOCS FrameAt(const mVec3& position, float heading = 0.0f)
{
    mOCS frame = mOCS::Identity();
    frame.basis.SetHPR(heading, 0.0f, 0.0f);
    frame.origin = position;
    return frame;
}

// The fixture's one value object keeps every setting between calls, so a test that changes the
// target type, a node or a helper must put it back before it checks something else. The first test
// never sets a target type and so relies on the entity being the default.
class gcValEntityDistanceTest : public NavMeshFixture {
protected:
    gcValEntityDistanceTest()
    {
        m_value.GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_source)));
        m_value.GetToEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_target)));
    }

    // Overwrites the axis and the squared flag and leaves the other settings of m_value alone, so
    // the target type, nodes and relative flag set earlier in a test still count here.
    float Measure(Distance::gcAxis axis, bool squared)
    {
        m_value.SetAxis(axis);
        m_value.SetSquared(squared);
        return m_value.Evaluate();
    }
    // Places both entities at once. The target's heading is left at zero because relative measures
    // are taken in the source's axes.
    void Place(const mVec3& source, const mVec3& target, float sourceHeading = 0.0f)
    {
        m_source->GetModel().SetLocalToWorld(FrameAt(source, sourceHeading));
        m_target->GetModel().SetLocalToWorld(FrameAt(target));
    }

    // Must stay declared before the two entity pointers: members are initialised in declaration
    // order, and their initialisers call Add on it.
    tEntitiesInWorld m_entities;
    gcEntity* const m_source = m_entities.Add("Truck", "Truck01");
    gcEntity* const m_target = m_entities.Add("Hydrant", "Hydrant01");
    Distance m_value {nullptr};
    // The null initiator matters too: it is why a helper set to kInitiator finds no entity in the
    // tests below.
    const tInitiatorFrame m_frame {nullptr}; // a script runs
};

TEST_F(gcValEntityDistanceTest, EachAxisMeasuresItsPartOfTheLineToTheTarget)
{
    // Components run from source to target, so the x rows give -2 - 1 = -3, and 9 when squared.
    // The plane leaves z out, sqrt(9 + 16) = 5, while the shortest line takes it in, sqrt(9 + 16 +
    // 144) = 13.
    const struct {
        mVec3 source;
        mVec3 target;
        float heading; // of the source
        bool relative;
        // Kept as an int, not the enumerator, so that a row can hold a number the axis table
        // lacks; the loop casts it.
        int axis;
        bool squared;
        float expected;
    } cases[] = {
        {{1.0f, 2.0f, 0.0f}, {-2.0f, 2.0f, 0.0f}, 0.0f, false, Distance::kXAxis, false, -3.0f},
        {{1.0f, 2.0f, 0.0f}, {-2.0f, 2.0f, 0.0f}, 0.0f, false, Distance::kXAxis, true, 9.0f}, // the sign lost
        {{0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 10.0f}, 0.0f, false, Distance::kXYPlane, false, 5.0f},
        {{0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 10.0f}, 0.0f, false, Distance::kXYPlane, true, 25.0f},
        {{0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 12.0f}, 0.0f, false, Distance::kShortest, false, 13.0f},
        {{0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 12.0f}, 0.0f, false, Distance::kShortest, true, 169.0f},
        {{0.0f, 0.0f, 1.0f}, {3.0f, 4.0f, 12.0f}, 0.0f, false, Distance::kZAxis, false, 11.0f},
        {{0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 12.0f}, 0.0f, false, 5, false, 0.0f}, // past the table
        // Turned to face -x: a target 5 to the west lies straight ahead.
        {{0.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, 90.0f, true, Distance::kYAxis, false, 5.0f},
        {{0.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, 90.0f, true, Distance::kXAxis, false, 0.0f},
        {{0.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, 90.0f, false, Distance::kXAxis, false, -5.0f},
    };
    for (const auto& c : cases) {
        Place(c.source, c.target, c.heading);
        // Set for every row, since the flag would otherwise carry over from the row before.
        m_value.SetRelative(c.relative);
        // The tolerance is needed by the turned rows, where the sine and cosine of 90 degrees are
        // not exact in floats.
        EXPECT_NEAR(Measure(static_cast<Distance::gcAxis>(c.axis), c.squared), c.expected, 1e-4f)
            << "axis " << c.axis << " squared " << c.squared << " relative " << c.relative;
    }
}

TEST_F(gcValEntityDistanceTest, APointTheEventsLocationOrAMissingNodeAreMeasuredFromTheOrigin)
{
    Place(mVec3(1.0f, 1.0f, 0.0f), mVec3(0.0f, 0.0f, 0.0f));
    // A node name the source lacks falls back to its origin, and the index given next does not
    // change that: (1,1,0) to (4,5,0) is 3 and 4 along the axes, so 5.
    m_value.SetFromNode(cName("NoSuchNode"));
    m_value.GetFromNodeIndex() = gcValNumber::Make(&m_pool, 3.9f);
    ePoint* const point = ePoint::New(&m_pool, nullptr);
    point->SetGUID(cGUID(0x5D15u, 1));
    ASSERT_TRUE(cManager::Add(point));
    point->SetFrame(FrameAt(mVec3(4.0f, 5.0f, 0.0f)));
    m_value.GetToPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
    m_value.SetTargetType(Distance::kPoint);
    EXPECT_NEAR(Measure(Distance::kShortest, false), 5.0f, 1e-5f);

    m_value.SetTargetType(Distance::kEventLocation);
    EXPECT_EQ(Measure(Distance::kShortest, false), 0.0f) << "no running event";
    // The event is built in steps: with no gcStack alive there is no event to ask, and with one
    // whose params hold no location the answer is still zero.
    gcEventParams params(m_source, nullptr, nullptr);
    gcEventStackData data;
    const gcEvent::gcStack frame(nullptr, params, data);
    EXPECT_EQ(Measure(Distance::kShortest, false), 0.0f) << "an event without a location";
    mOCS location = FrameAt(mVec3(1.0f, -2.0f, 4.0f));
    // Set after the stack frame was made, yet the next measure sees it, so the frame refers to
    // these params and does not copy them. Both params and location must outlive the measures.
    params.location = &location;
    // From (1,1,0) to (1,-2,4) the parts are 0, -3 and 4: a length of 5, and -3 along y with its
    // sign kept.
    EXPECT_NEAR(Measure(Distance::kShortest, false), 5.0f, 1e-5f);
    EXPECT_NEAR(Measure(Distance::kYAxis, false), -3.0f, 1e-5f);
    // Deleted by hand at the end, once the target type no longer selects the point. The value
    // still holds a handle to it but is not evaluated again.
    delete point;
}

TEST_F(gcValEntityDistanceTest, WhatDoesNotResolveReadsZero)
{
    Place(mVec3(0.0f, 0.0f, 0.0f), mVec3(3.0f, 4.0f, 0.0f));
    // Proves that this placement measures 5 while everything resolves, so each zero below comes
    // from the missing part and not from the positions.
    ASSERT_NEAR(Measure(Distance::kShortest, false), 5.0f, 1e-5f);
    m_value.SetTargetType(Distance::kPoint);
    EXPECT_EQ(Measure(Distance::kShortest, false), 0.0f) << "no point";
    m_value.SetTargetType(static_cast<Distance::gcTargetType>(7));
    EXPECT_EQ(Measure(Distance::kShortest, false), 0.0f) << "a target type past the table";
    // Back to a valid target type first, so that the missing entity is the sole cause of the next
    // zero.
    m_value.SetTargetType(Distance::kEntity);
    m_value.GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    EXPECT_EQ(Measure(Distance::kShortest, false), 0.0f) << "no target";
    // The target is restored before the source is taken away, so that one end at a time is
    // missing.
    m_value.GetToEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_target)));
    m_value.GetFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    EXPECT_EQ(Measure(Distance::kShortest, false), 0.0f) << "no source";
}

TEST_F(gcValEntityDistanceTest, TheHeightOverTheMeshWithoutAnActiveMeshIsTheSentinel)
{
    m_value.SetTargetType(Distance::kHeightOverNavMesh);
    Place(mVec3(1.0f, 1.0f, 2.0f), mVec3(0.0f, 0.0f, 0.0f));
    // The sentinel takes the place of a height, and it comes back even though a plain axis is
    // selected; callers must compare against it before using the number.
    EXPECT_EQ(Measure(Distance::kXAxis, false), Distance::kNoNavMesh) << "no active mesh";
}

TEST_F(gcValEntityDistanceTest, TheHeightOverARealMeshIsTheMeshUnderTheOriginLessTheNode)
{
    // The mesh is a square from 0 to 10 in x and y, lying at height 1. The result is the mesh's
    // height less the source's, so a source at 3 reads 1 - 3 = -2, and 4 when squared.
    const std::unique_ptr<eNavMesh> mesh = LoadMesh(MakeSquareNavMesh(10.0f, 1.0f));
    // Queries look for the active mesh, so it is switched on before the first measure and off
    // again at the end, before the pointer destroys it.
    mesh->Activate(true);
    m_value.SetTargetType(Distance::kHeightOverNavMesh);
    const struct {
        mVec3 source;
        const char* node;
        bool squared;
        float expected;
    } cases[] = {
        {{5.0f, 5.0f, 1.0f}, "", false, 0.0f}, // standing on it
        {{5.0f, 5.0f, 3.0f}, "", false, -2.0f}, // 2 above
        {{5.0f, 5.0f, 3.0f}, "", true, 4.0f},
        {{2.0f, 7.0f, 3.0f}, "NoSuchNode", false, -2.0f}, // the origin's height
        {{-3.0f, 5.0f, 1.0f}, "", false, 0.0f}, // off the mesh: its nearest border
    };
    for (const auto& c : cases) {
        Place(c.source, mVec3(0.0f, 0.0f, 0.0f));
        m_value.SetFromNode(cName(c.node));
        EXPECT_NEAR(Measure(Distance::kShortest, c.squared), c.expected, 0.05f)
            << c.source.x << " " << c.source.z << " " << c.node;
    }

    // While the controller's own position is current it is taken as it stands over its
    // triangle, and clamped in place, in the entity's record, once it has left it.
    gcEntityControllerCommonState& record = *m_source->GetCommonControllerState();
    record.m_navMeshPos = eNavMeshPos();
    record.m_navMeshPos.pos = mVec3(4.0f, 2.0f, 2.0f);
    // The clamp ties the position to a triangle and brings it down to the mesh. The height is then
    // raised by hand to 2.5, a value no search of this flat mesh could give.
    ASSERT_TRUE(eNavMesh::ClampToClosest(&record.m_navMeshPos));
    record.m_navMeshPos.pos.z = 2.5f;
    record.m_nFlags |= gcEntityControllerCommonState::kNavMeshPosCurrent;
    m_value.SetFromNode(cName());
    // The model stands far from the recorded position on purpose. Using the record gives 2.5 - 4 =
    // -1.5, whereas a search from the model would give 1 - 4 = -3.
    Place(mVec3(50.0f, 50.0f, 4.0f), mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Measure(Distance::kShortest, false), -1.5f, 1e-4f);
    // Now 4 beyond the border at y = 10, so the record is clamped to (5, 10, 1) and the result is
    // 1 - 4 = -3. The checks after it read the record back to show that evaluating changed it.
    record.m_navMeshPos.pos = mVec3(5.0f, 14.0f, 6.0f);
    EXPECT_NEAR(Measure(Distance::kShortest, false), -3.0f, 0.05f);
    EXPECT_NEAR(record.m_navMeshPos.pos.z, 1.0f, 0.05f) << "on the mesh's border";
    EXPECT_NEAR(record.m_navMeshPos.pos.y, 10.0f, 0.05f);
    record.m_nFlags &= ~gcEntityControllerCommonState::kNavMeshPosCurrent;
    // With the flag cleared this planted height must be ignored: if the record were still used,
    // the result would be -1.5 again instead of -3.
    record.m_navMeshPos.pos.z = 2.5f;
    EXPECT_NEAR(Measure(Distance::kShortest, false), -3.0f, 0.05f) << "the entity's own search";
    mesh->Activate(false);
}

TEST_F(gcValEntityDistanceTest, TheTextNamesTheQueryTheAxisAndTheTarget)
{
    m_value.GetFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    m_value.GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    // The text is built from the stored helpers, not from entities found, so references that
    // resolve to nothing still print their names.
    EXPECT_EQ(ValueText(m_value), "<Initiator>.DistanceTo( <Participant1> )");
    m_value.SetFromNode(cName("Hand"));
    m_value.SetToNode(cName("Head"));
    // The index is a number value and prints with three decimals straight after the node name,
    // hence Head2.000.
    m_value.GetToNodeIndex() = gcValNumber::Make(&m_pool, 2.0f);
    m_value.SetRelative(true);
    m_value.SetSquared(true);
    m_value.SetAxis(Distance::kXAxis);
    EXPECT_EQ(ValueText(m_value), "<Initiator>.Hand.RelativeSquaredDistanceToX( <Participant1>.Head2.000 )");
    // Both prefixes are cleared so that the rows below show the bare query name with its axis
    // suffix.
    m_value.SetRelative(false);
    m_value.SetSquared(false);
    const struct {
        int axis;
        int target;
        const char* text;
    } cases[] = {
        {Distance::kShortest, Distance::kHeightOverNavMesh, "<Initiator>.Hand.DistanceTo( HeightOverNavMesh )"},
        {Distance::kXYPlane, Distance::kEventLocation, "<Initiator>.Hand.DistanceToXY( EventLocation )"},
        {Distance::kZAxis, 9, "<Initiator>.Hand.DistanceToZ(  )"},
        {11, Distance::kEventLocation, "<Initiator>.HandEventLocation )"},
    };
    // A target past the table leaves its name empty between the brackets. An axis past the table
    // loses the query name and the opening bracket too, so the target follows the node directly.
    for (const auto& c : cases) {
        m_value.SetAxis(static_cast<Distance::gcAxis>(c.axis));
        m_value.SetTargetType(static_cast<Distance::gcTargetType>(c.target));
        EXPECT_EQ(ValueText(m_value), c.text);
    }
}

} // namespace
