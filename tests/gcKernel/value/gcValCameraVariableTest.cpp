// The camera variable: the field of the top mode record each variable reads and sets, the
// read-only ones, the flags, the cinematic-channel rule, a reference that names no camera,
// the text and the stored block.

#include "../camera/CameraReferenceTestSupport.h"

#include "gcKernel/value/gcValCameraVariable.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using CameraVariable = gcValCameraVariable;
using C = gcDesiredCamera;

// Works on Camera(1), which the value names as kViewport2, and leaves the other cameras untouched
// for comparison. The tests write the record directly and read it through the value, or the other
// way round, so both directions are checked against the field itself.
class gcValCameraVariableTest : public CameraReferenceTest {
protected:
    gcValCameraVariableTest() { m_value.GetCamera().SetCameraType(C::kViewport2); }

    gcCamera& Target() { return *Camera(1); }
    // Looks the record up at each call, since a PushMode() in between puts another record on top.
    gcCameraModeRecord& Top() { return Target().GetTopMode(); }

    // Changes the shared m_value and returns it. The choice stays in force, so a later
    // m_value.Set() or m_value.Evaluate() acts on the variable named last.
    CameraVariable& Var(CameraVariable::gcVar var)
    {
        m_value.SetVar(var);
        return m_value;
    }

    CameraVariable m_value {nullptr};
};

// A record field and the variable that names it.
struct tNumberCase {
    CameraVariable::gcVar var;
    // A function that returns a reference serves for reading and writing alike, and reaches nested
    // members that one member pointer could not name.
    float& (*field)(gcCameraModeRecord&);
    // False for the current angles, which can be read but not assigned; an assignment to them must
    // leave the field as it was.
    bool settable;
};

const tNumberCase kNumbers[] = {
    {CameraVariable::DesiredLocalHeading, [](gcCameraModeRecord& r) -> float& { return r.localHPR.desired.heading; },
        true},
    {CameraVariable::DesiredLocalPitch, [](gcCameraModeRecord& r) -> float& { return r.localHPR.desired.pitch; }, true},
    {CameraVariable::DesiredLocalRoll, [](gcCameraModeRecord& r) -> float& { return r.localHPR.desired.roll; }, true},
    {CameraVariable::CurrentLocalHeading, [](gcCameraModeRecord& r) -> float& { return r.localHPR.current.heading; },
        false},
    {CameraVariable::CurrentLocalPitch, [](gcCameraModeRecord& r) -> float& { return r.localHPR.current.pitch; },
        false},
    {CameraVariable::CurrentLocalRoll, [](gcCameraModeRecord& r) -> float& { return r.localHPR.current.roll; }, false},
    {CameraVariable::LocalHPRMaxSpeed, [](gcCameraModeRecord& r) -> float& { return r.localHPR.maxSpeed; }, true},
    {CameraVariable::DesiredFollowHeading,
        [](gcCameraModeRecord& r) -> float& { return r.follow.followHPR.desired.heading; }, true},
    {CameraVariable::DesiredFollowPitch,
        [](gcCameraModeRecord& r) -> float& { return r.follow.followHPR.desired.pitch; }, true},
    {CameraVariable::CurrentFollowHeading,
        [](gcCameraModeRecord& r) -> float& { return r.follow.followHPR.current.heading; }, false},
    {CameraVariable::CurrentFollowPitch,
        [](gcCameraModeRecord& r) -> float& { return r.follow.followHPR.current.pitch; }, false},
    {CameraVariable::HPRMaxSpeed, [](gcCameraModeRecord& r) -> float& { return r.follow.followHPR.maxSpeed; }, true},
    {CameraVariable::HPRAcceleration, [](gcCameraModeRecord& r) -> float& { return r.follow.followHPR.acceleration; },
        true},
    {CameraVariable::HPRDeceleration, [](gcCameraModeRecord& r) -> float& { return r.follow.followHPR.deceleration; },
        true},
    {CameraVariable::DesiredAdditionalHeading,
        [](gcCameraModeRecord& r) -> float& { return r.follow.additionalHPR.desired.heading; }, true},
    {CameraVariable::DesiredAdditionalPitch,
        [](gcCameraModeRecord& r) -> float& { return r.follow.additionalHPR.desired.pitch; }, true},
    {CameraVariable::AdditionalHPRMaxSpeed,
        [](gcCameraModeRecord& r) -> float& { return r.follow.additionalHPR.maxSpeed; }, true},
    {CameraVariable::DesiredOffsetHeading,
        [](gcCameraModeRecord& r) -> float& { return r.follow.offsetHPR.desired.heading; }, true},
    {CameraVariable::DesiredOffsetPitch,
        [](gcCameraModeRecord& r) -> float& { return r.follow.offsetHPR.desired.pitch; }, true},
    {CameraVariable::OffsetHPRMaxSpeed, [](gcCameraModeRecord& r) -> float& { return r.follow.offsetHPR.maxSpeed; },
        true},
    {CameraVariable::OffsetHPRAcceleration,
        [](gcCameraModeRecord& r) -> float& { return r.follow.offsetHPR.acceleration; }, true},
    {CameraVariable::OffsetHPRDeceleration,
        [](gcCameraModeRecord& r) -> float& { return r.follow.offsetHPR.deceleration; }, true},
    {CameraVariable::DesiredZOffset, [](gcCameraModeRecord& r) -> float& { return r.follow.zOffset.desired; }, true},
    {CameraVariable::DesiredFollowDistance,
        [](gcCameraModeRecord& r) -> float& { return r.follow.desiredFollowDistance; }, true},
    {CameraVariable::MinFollowDistance, [](gcCameraModeRecord& r) -> float& { return r.follow.minFollowDistance; },
        true},
    {CameraVariable::FollowDistanceMaxSpeed,
        [](gcCameraModeRecord& r) -> float& { return r.follow.followDistance.maxSpeed; }, true},
    {CameraVariable::MinColliderRadius, [](gcCameraModeRecord& r) -> float& { return r.follow.minColliderRadius; },
        true},
};

TEST_F(gcValCameraVariableTest, EachNumberVariableReadsAndSetsItsFieldOfTheTopRecord)
{
    // Every field a number of its own, so a variable that reads the wrong one shows.
    float number = 100.0f;
    // Fills the 27 fields with 100 to 126 before any is read. DesiredFollowDistance gets 123 and
    // MinFollowDistance 124, so mixing up the two would show.
    for (const tNumberCase& c : kNumbers) {
        c.field(Top()) = number;
        number += 1.0f;
    }
    // Starts the count again in the same order, so that number is once more what the first loop
    // stored for the current row.
    number = 100.0f;
    for (const tNumberCase& c : kNumbers) {
        EXPECT_EQ(Var(c.var).Evaluate(), number) << TextOf(m_value);
        m_value.Set(-2000.5f); // no clamp
        // A field that can be set takes the number exactly, sign and fraction included; the others
        // still hold their number from the first loop.
        EXPECT_EQ(c.field(Top()), c.settable ? -2000.5f : number) << TextOf(m_value);
        EXPECT_EQ(m_value.Evaluate(), c.field(Top())) << TextOf(m_value);
        // Puts the row's number back, so that a later variable that reads this field by mistake
        // gives a number that points to it.
        c.field(Top()) = number;
        number += 1.0f;
    }
    // The untouched camera still has its starting distance of 5, although the loop wrote to the
    // same field of Camera(1).
    EXPECT_EQ(Camera(0)->GetTopMode().follow.desiredFollowDistance, 5.0f) << "only the named camera";
}

TEST_F(gcValCameraVariableTest, OnlyTheTopRecordIsTouched)
{
    // Marks the first record as started, so that the second push is expected to keep it. The
    // assertion on the count confirms this: index 0 is then a record below the top one, and the
    // comparison further down means something.
    Target().PushMode(kCameraMode_LookFromPoint, cTimeValue(60), {}).elapsed = cTimeValue(1); // started
    Target().PushMode(kCameraMode_LookFromPoint, cTimeValue(60), {});
    ASSERT_EQ(Target().GetModeCount(), 2);
    const float below = Target().GetMode(0).follow.desiredFollowDistance;
    Var(CameraVariable::DesiredFollowDistance).Set(12.0f);
    EXPECT_EQ(Top().follow.desiredFollowDistance, 12.0f);
    EXPECT_EQ(Target().GetMode(0).follow.desiredFollowDistance, below);
    // The variable chosen earlier is still DesiredFollowDistance. The 12 stays with the record
    // that was on top, and the reading follows the new top record.
    Target().PushMode(kCameraMode_LookFromPoint, 0, {});
    EXPECT_EQ(m_value.Evaluate(), below) << "a new mode starts from its own settings";
}

TEST_F(gcValCameraVariableTest, FlagsReadAsTruthsAndTakeAnyNonZeroValue)
{
    struct Case {
        CameraVariable::gcVar var;
        bool gcCameraFollowState::*flag;
    };
    // Member pointers let one loop read, write and clear a flag, and compare two cases to tell
    // whether they mean the same flag.
    const Case flags[] = {
        {CameraVariable::UseFixedHeading, &gcCameraFollowState::useFixedHeading},
        {CameraVariable::SuspendReorient, &gcCameraFollowState::suspendReorient},
        {CameraVariable::SuspendZ, &gcCameraFollowState::suspendZ},
    };
    // The order makes each assignment flip the flag: true, false, true, false, true. Negative zero
    // equals zero and clears it, while NaN compares unequal to zero and sets it.
    const struct {
        float value;
        bool stored;
    } assignments[] = {
        {0.5f, true},
        {0.0f, false},
        {-3.0f, true},
        {-0.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), true},
    };
    for (const Case& c : flags) {
        for (const auto& a : assignments) {
            Var(c.var).Set(a.value);
            EXPECT_EQ(Top().follow.*c.flag, a.stored) << TextOf(m_value) << " " << a.value;
            EXPECT_EQ(m_value.Evaluate(), a.stored ? 1.0f : 0.0f) << TextOf(m_value);
            // The other two flags must stay false, so an assignment that reaches a neighbour is
            // caught.
            for (const Case& other : flags) {
                if (other.flag != c.flag) {
                    EXPECT_FALSE(Top().follow.*other.flag) << TextOf(m_value);
                }
            }
        }
        // The last assignment leaves the flag set. Without this line the check on the other flags
        // would fail for the next variable.
        Top().follow.*c.flag = false;
    }
}

TEST_F(gcValCameraVariableTest, TheCamerasOwnQuantitiesAreReadOnly)
{
    gcCameraModeRecord& look = Target().PushMode(kCameraMode_LookFromPoint, 0, {});
    // Three different angles, so that a mix-up of heading, pitch and roll shows. With no
    // transition time, a single update brings the camera to them, which the assertion confirms
    // before the readings are compared.
    look.baseHPR = {30.0f, -20.0f, 10.0f};
    Target().Update(cTimeValue(1));
    // A copy, so the comparison after each assignment is with the angles from before it.
    const gcCameraHPR hpr = Target().GetHPR();
    ASSERT_EQ(hpr, look.baseHPR);
    const struct {
        CameraVariable::gcVar var;
        float expected;
    } cases[] = {
        {CameraVariable::Heading, hpr.heading}, {CameraVariable::Pitch, hpr.pitch}, {CameraVariable::Roll, hpr.roll}};
    for (const auto& c : cases) {
        EXPECT_EQ(Var(c.var).Evaluate(), c.expected) << TextOf(m_value);
        m_value.Set(45.0f);
        EXPECT_EQ(Target().GetHPR(), hpr) << TextOf(m_value);
    }

    Target().SetShakeIntensity(0.25f);
    EXPECT_EQ(Var(CameraVariable::ShakeIntensity).Evaluate(), 0.25f);
    // ShakeIntensity is still the chosen variable; 0.75 differs from the stored 0.25, so an
    // assignment that got through would be seen.
    m_value.Set(0.75f);
    EXPECT_EQ(Target().GetShakeIntensity(), 0.25f);
}

TEST_F(gcValCameraVariableTest, AssignmentsReachOnlyCamerasOfTheValuesChannel)
{
    struct Case {
        bool cameraChannel;
        bool valueChannel;
    };
    // The assignment takes effect when the two flags agree: false with false and true with true
    // give 9, and the two mixed pairs leave the 5.
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        // Written straight into the record, since an assignment through the value may be turned
        // away by the channel left from the previous case.
        Top().follow.desiredFollowDistance = 5.0f;
        Target().SetCinematicChannel(c.cameraChannel);
        m_value.SetCinematicChannel(c.valueChannel);
        Var(CameraVariable::DesiredFollowDistance).Set(9.0f);
        const float expected = c.cameraChannel == c.valueChannel ? 9.0f : 5.0f;
        EXPECT_EQ(Top().follow.desiredFollowDistance, expected) << c.cameraChannel << c.valueChannel;
        EXPECT_EQ(m_value.Evaluate(), expected) << "reading ignores the channel";
    }
    // The last case leaves the camera in the cinematic channel, so the flag is put back.
    Target().SetCinematicChannel(false);
}

TEST_F(gcValCameraVariableTest, WithoutACameraOrAListedVariableItReadsZeroAndSetsNothing)
{
    // Neither is the starting value: a distance of 5 or a cleared flag at the end would reveal a
    // reset, and 3 a stray assignment.
    Top().follow.desiredFollowDistance = 7.0f;
    Top().follow.suspendZ = true;
    // 34 and 40 lie past the listed variables and -1 before them. The number must not be used as a
    // position without a check of both ends.
    for (const int var : {34, 40, -1}) {
        Var(static_cast<CameraVariable::gcVar>(var)).Set(3.0f);
        EXPECT_EQ(m_value.Evaluate(), 0.0f) << var;
    }
    EXPECT_EQ(Top().follow.desiredFollowDistance, 7.0f);
    EXPECT_TRUE(Top().follow.suspendZ);

    // kEntity finds no initiator because no event runs, kCurrent finds no camera because no
    // message is being handled, and 9 is no listed type.
    const C::gcType nothing[] = {C::kEntity, C::kCurrent, static_cast<C::gcType>(9)};
    for (const C::gcType type : nothing) {
        m_value.GetCamera().SetCameraType(type);
        EXPECT_EQ(Var(CameraVariable::DesiredFollowDistance).Evaluate(), 0.0f) << type;
        m_value.Set(3.0f);
        // Assigns 0 because the flag is set: had the value fallen back to Camera(1), the flag
        // would now be cleared.
        Var(CameraVariable::SuspendZ).Set(0.0f);
    }
    // Goes through all the viewports, since an unresolved reference could also have ended up at
    // some other camera.
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        EXPECT_EQ(Camera(i)->GetTopMode().follow.desiredFollowDistance, i == 1 ? 7.0f : 5.0f) << i;
    }
    EXPECT_TRUE(Top().follow.suspendZ);
}

TEST_F(gcValCameraVariableTest, AnEntitysCameraIsReadThroughTheRunningEvent)
{
    // Number 1 ties the hero to Camera(1), the camera whose record Top() returns, so the field can
    // be checked directly.
    gcEntity* const hero = PlayerEntity("Hero", 1);
    m_value.GetCamera().SetCameraType(C::kEntity);
    Top().follow.minColliderRadius = 0.5f;
    EXPECT_EQ(Var(CameraVariable::MinColliderRadius).Evaluate(), 0.0f) << "no event runs";
    EXPECT_EQ(WithInitiator(hero, [&] { return m_value.Evaluate(); }), 0.5f);
    // The assignment needs the initiator as much as the reading does. The 0 is there because
    // WithInitiator() passes on the result of what it calls; nobody uses it here.
    WithInitiator(hero, [&] {
        m_value.Set(0.75f);
        return 0;
    });
    EXPECT_EQ(Top().follow.minColliderRadius, 0.75f);
}

TEST_F(gcValCameraVariableTest, AHandlerOfTheCamerasMessageSetsItThroughTheCurrentCamera)
{
    m_value.GetCamera().SetCameraType(C::kCurrent);
    // Chosen before the push, because the handler below uses m_value as it finds it.
    Var(CameraVariable::DesiredFollowDistance);
    float before = 0.0f;
    // The handler runs inside PushMode(), when the new record is already on top: it reads that
    // record's 5 and replaces it with 2.5. Since before starts at 0, the 5 also proves that the
    // handler was called.
    gcEntity* const director = Listener("Director", gcStateMessages::kCameraModeSet, [&] {
        before = m_value.Evaluate();
        m_value.Set(2.5f);
    });
    Camera(3)->PushMode(kCameraMode_FollowEntity, 0, cHandleT<gcEntity>(director));
    EXPECT_EQ(before, 5.0f) << "the pushed record's own setting";
    EXPECT_EQ(Camera(3)->GetTopMode().follow.desiredFollowDistance, 2.5f);
    EXPECT_EQ(m_value.Evaluate(), 0.0f) << "no message is being handled";
}

TEST_F(gcValCameraVariableTest, TheTextNamesTheCameraAndTheVariable)
{
    const struct {
        C::gcType type;
        // Kept as an int so that 34, which has no enumerator, can stand in the same table as the
        // listed variables.
        int var;
        const char* text;
    } cases[] = {
        {C::kViewport2, CameraVariable::DesiredFollowDistance, "Viewport2.Camera.DesiredFollowDistance"},
        {C::kEntity, CameraVariable::Heading, "<Initiator>.Camera.Heading"},
        {C::kCurrent, CameraVariable::ShakeIntensity, "Current.Camera.ShakeIntensity"},
        {C::kViewport1, 34, "Viewport1.Camera.???"},
        {static_cast<C::gcType>(9), CameraVariable::SuspendZ, "???.Camera.SuspendZ"},
    };
    // Camera and variable are named independently: an unknown one prints question marks and leaves
    // the other part intact. No event runs, so a reference need not resolve to have a text.
    for (const auto& c : cases) {
        m_value.GetCamera().SetCameraType(c.type);
        EXPECT_EQ(TextOf(Var(static_cast<CameraVariable::gcVar>(c.var))), c.text);
    }
}

TEST_F(gcValCameraVariableTest, TheVisitReachesWhatTheCamerasEntityReferenceNames)
{
    gcEntity* const hero = MakeLive<gcEntity>("Hero");
    m_value.GetCamera().SetCameraType(C::kEntity);
    m_value.GetCamera().GetEntity().SetHelper(gcDesiredEntityHelper(cHandle(hero)));
    tRelationship* const relationship = tRelationship::New(&m_pool, nullptr);
    m_value.GetCamera().GetEntity().SetRelationship(relationship);

    std::vector<cBase*> visited;
    // The callback captures nothing, so the list travels through the context pointer and is cast
    // back inside.
    m_value.VisitReferences(0, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    // Looks for each object anywhere in the list; the order of the visit and objects visited
    // besides these two do not matter. The casts give both pointers one type, which the braced
    // list needs.
    for (const cBase* const object : {static_cast<cBase*>(hero), static_cast<cBase*>(relationship)}) {
        EXPECT_NE(std::find(visited.begin(), visited.end(), object), visited.end()) << object->GetType()->GetName();
    }
}

// Writes a block field by field, as another writer of the same layout would.
class tHandWrittenVariable : public CameraVariable {
public:
    using CameraVariable::CameraVariable;
    // Spells out the layout apart from the class's own writer. If that writer and the reader
    // changed together, a round trip would still pass, but a block written here would no longer
    // load as expected.
    void WriteByHand(cFile& file, const C& camera, bool channel, int32_t var) const
    {
        WriteBlock(file, kVersion, [&](cWriteBlock& block) {
            // The camera goes to the file as an object of its own, within the block; the flag and
            // the 32-bit number follow through the block. Reading depends on this order.
            camera.Write(file);
            block.Write(channel);
            block.Write(var);
        });
    }
};

TEST_F(gcValCameraVariableTest, TheBlockHoldsTheCameraTheChannelAndTheVariableInThatOrder)
{
    C camera(nullptr);
    camera.SetCameraType(C::kViewport4);
    const std::string path = m_folder.Path("variable.dat");
    // The writing object keeps its own defaults; what reaches the file comes from the arguments.
    // 40 is kept on loading and does not make Read() fail.
    WriteDataFile(path, [&](cFile& file) { tHandWrittenVariable(nullptr).WriteByHand(file, camera, true, 40); });
    CameraVariable read(nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(read.Read(file, &m_pool));
    EXPECT_EQ(read.GetCamera().GetCameraType(), C::kViewport4);
    EXPECT_TRUE(read.IsCinematicChannel());
    EXPECT_EQ(read.GetVar(), 40) << "a variable past the table reads back as stored";
    EXPECT_EQ(TextOf(read), "Viewport4.Camera.???");
}

} // namespace
