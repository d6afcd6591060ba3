/*
 * Plays key-framed animations on a small sample model and checks the poses, times and flags that
 * come out. An animation is described by a few fields, turned into its stored form, written to a
 * temporary file, read back, registered with the scene and played through a handle. Playing adds a
 * state; Update(ticks) then advances and blends the states and poses the nodes, so node frames are
 * read after it. Template settings reach the model through a reset, template first. The light
 * tests at the end place the same sample in a world with one room.
 */
#include "eRuntime/model/eDynamicModel.h"

#include "DynamicModelSample.h"
#include "anim/RotationTestSupport.h"
#include "support/AnimationTestSupport.h"
#include "support/DataFileTestSupport.h"
#include "support/RoomWorldBuilder.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/world/eLightGrid.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mQuat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kAngleTolerance = 0.05f; // degrees, after 1/16384 quantised keys
constexpr int kSampleNodes = 4; // of the sample mesh
constexpr float kBindDegrees = 90.0f; // node 1's rest turn in the sample mesh
// Read by the tests as "the model still has something to pose". Playing sets it and Update drops
// it once nothing moves or fades, so a test clears it by hand to see whether the next call raises
// it.
constexpr unsigned int kFrameChanged = eDynamicGeom::kDynGeomFrameChanged;

// Ticks after which a state fading in from 0 is whole.
const int kEaseInTicks = int(std::ceil(1.0f / eAnimation::s_fEaseInRate));

// One key per track: node 1 turned about z, every node at its rest position of the sample
// mesh (or the origin past it), unit scale.
struct AnimationDesc {
    float degrees = 0.0f; // node 1's turn
    int frameLength = 300; // ticks; the length is frameLength × (frames − 1)
    // With 2 frames the length is 300 × 1 = 300 ticks. With 1 frame it is 300 × 0 = 0, a still
    // pose that needs no more updates once it is whole.
    int16_t frames = 2;
    bool looping = true;
    bool partial = false;
    int nodes = kSampleNodes;
    bool scaleKeys = false; // every node carries a unit scale key
};

// The key lists are flat and run node by node, and a node's flags tell which keys it has in them.
// Flags and keys must therefore be pushed in step, or the nodes that follow would read their
// neighbours' keys.
StoredAnimation Stored(const AnimationDesc& desc)
{
    const MeshParts sample = SampleMeshParts();
    StoredAnimation stored;
    stored.frameLength = desc.frameLength;
    stored.frames = desc.frames;
    stored.looping = desc.looping;
    stored.partialBody = desc.partial;
    stored.hasScaleKeys = desc.scaleKeys;
    stored.positionScale = 1.0f / 64.0f;
    stored.scaleScale = 1.0f / 256.0f;
    const uint8_t scale = desc.scaleKeys ? eAnimation::kNode_OneScaleKey : eAnimation::kNode_NoScale;
    for (int n = 0; n < desc.nodes; ++n) {
        stored.nodeFlags.push_back(uint8_t(eAnimation::kNode_OneRotationKey | eAnimation::kNode_OnePositionKey | scale));
        // Node 1 alone is turned, and node 0 adds no turn of its own, so Node1Turn reads what the
        // animation contributes.
        stored.rotationKeys.push_back(StoredAnimation::RotationZ(n == 1 ? desc.degrees : 0.0f));
        const mVec3 rest = n < kSampleNodes ? sample.nodes[size_t(n)].restPos : mVec3(0.0f, 0.0f, 0.0f);
        stored.positionKeys.push_back(stored.Position(rest));
        if (desc.scaleKeys) {
            stored.scaleKeys.push_back(stored.Scale(mVec3(1.0f, 1.0f, 1.0f)));
        }
    }
    return stored;
}

mQuat TurnZ(float degrees)
{
    // A quaternion holds the half angle: 90 degrees gives sin 45° = cos 45°, about 0.707, for both
    // z and w.
    return mQuat(0.0f, 0.0f, std::sin(degrees * 0.5f * kDegrees), std::cos(degrees * 0.5f * kDegrees));
}

// The direction of a frame's x axis in the xy plane, in degrees.
float TurnOf(const mOCS& frame) { return std::atan2(frame.basis[0].y, frame.basis[0].x) / kDegrees; }

// What TurnOf gives for a node whose animated key turns it by degrees about z.
float KeyTurn(float degrees)
{
    // Goes through SetQuat and back through TurnOf, so the expected angle has the same sign as
    // that of a posed node. Comparing with the plain degrees would tie the tests to one direction
    // of turning.
    mOCS frame = mOCS::Identity();
    frame.basis.SetQuat(TurnZ(degrees));
    return TurnOf(frame);
}

// The scene provides the model, which is merely pointed to here. Members are destroyed in reverse
// order of declaration, which is why animations has to stay below scene.
class eDynamicModelAnimationTest : public testing::Test {
protected:
    void SetUp() override
    {
        scene.Build();
        model = scene.model;
    }

    // An animation read from its stored form, in the object table.
    cHandleT<eAnimation> Add(const AnimationDesc& desc)
    {
        eAnimation* const animation = eAnimation::New(&scene.pool, nullptr);
        // Owned from here on, so the animation is freed even if the read below fails.
        animations.emplace_back(animation);
        const StoredAnimation stored = Stored(desc);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a handle. The file name can be shared, as one call has read it back
        // before the next overwrites it.
        EXPECT_TRUE(WriteThenReadInOuterBlock(folder.Path("anim.anm"), [&](cFile& file) { stored.Write(file); },
                                              [&](cFile& file) { return animation->Read(file, nullptr); }));
        scene.Register(animation);
        return cHandleT<eAnimation>(animation);
    }

    // The template's changes reach the model.
    void ResetFromTemplate()
    {
        // The model takes its controller counts and names from the template while it is being
        // reset, so the template has to go first.
        scene.modelTemplate->Reset(&scene.pool, false);
        model->Reset(&scene.pool, false);
    }

    bool IsPosing() const { return (model->GetDynamicGeomFlags() & kFrameChanged) != 0; }
    // Read in world space, which equals the node's own turn as long as the model itself stands
    // unrotated.
    float Node1Turn() const { return TurnOf(*model->GetSubObjectToWorld(1)); }

    TemporaryDataFolder folder;
    DynamicModelScene scene {0xD4A0};
    std::vector<std::unique_ptr<eAnimation>> animations; // go before the scene's pool
    eDynamicModel* model = nullptr;
};

} // namespace

// A refused play returns -1 and leaves no trace, neither a state nor a request to pose. An
// accepted one returns the animation's length.
TEST_F(eDynamicModelAnimationTest, PlayingRefusesWhatCannotBePlayed)
{
    scene.modelTemplate->SetPartialAnimationControllerCount(1);
    ResetFromTemplate();
    const cHandleT<eAnimation> full = Add({});
    const cHandleT<eAnimation> partial = Add({.partial = true});
    eDynamicModel neverReset(nullptr);

    struct FullCase {
        const char* what;
        eDynamicModel* target;
        cHandleT<eAnimation> animation;
    };
    for (const FullCase& c : {FullCase {"a partial-body animation", model, partial},
                              FullCase {"an unresolved handle", model, cHandleT<eAnimation>()},
                              FullCase {"a model never reset", &neverReset, full}}) {
        SCOPED_TRACE(c.what);
        // Cleared first, since a flag left over from earlier would make the last check of this
        // case say nothing about the play.
        c.target->SetDynamicGeomFlagsOnOff(0, kFrameChanged);
        EXPECT_EQ(int(c.target->PlayAnimation(c.animation, 0)), -1);
        EXPECT_EQ(c.target->GetAnimationState(), nullptr);
        EXPECT_EQ(c.target->GetDynamicGeomFlags() & kFrameChanged, 0u);
    }

    struct PartialCase {
        const char* what;
        cHandleT<eAnimation> animation;
        int controller;
    };
    // With one controller the valid index is 0, so -1 and 1 are the nearest wrong values on either
    // side.
    for (const PartialCase& c : {PartialCase {"a full-body animation", full, 0},
                                 PartialCase {"an unresolved handle", cHandleT<eAnimation>(), 0},
                                 PartialCase {"a controller below the first", partial, -1},
                                 PartialCase {"a controller past the last", partial, 1}}) {
        SCOPED_TRACE(c.what);
        model->SetDynamicGeomFlagsOnOff(0, kFrameChanged);
        EXPECT_EQ(int(model->PlayPartialAnimation(c.animation, c.controller, 0, -1.0f)), -1);
        EXPECT_EQ(model->GetPartialAnimationState(0), nullptr);
        EXPECT_FALSE(IsPosing());
    }
    // The counterpart to the refusals: the same animation, rate and start are accepted with a
    // valid controller, so what failed above was the one wrong argument in each case.
    EXPECT_EQ(int(model->PlayPartialAnimation(partial, 0, 0, -1.0f)), 300);
    EXPECT_TRUE(IsPosing());
}

// The model holds four full-body states at most, and a fifth play pushes out the oldest.
// GetAnimationState gives the newest.
TEST_F(eDynamicModelAnimationTest, FivePlaysKeepTheFourNewest)
{
    std::vector<cHandleT<eAnimation>> played;
    for (int i = 0; i < 5; ++i) {
        // The turns are 10, 20, 30, 40 and 50 degrees, so node 1's angle tells which state is
        // showing.
        played.push_back(Add({.degrees = 10.0f * float(i + 1)}));
        EXPECT_EQ(int(model->PlayAnimation(played.back(), 0)), 300);
    }
    ASSERT_NE(model->GetAnimationState(), nullptr);
    EXPECT_EQ(model->GetAnimationState()->GetAnimation(), played[4]);

    // Without time to fade in, only the oldest state kept shows: the second one played.
    model->Update(0);
    // The 10 degree state is gone. The 20 degree one is now the oldest and applied whole, while
    // the three newer ones still have a weight of 0 over it.
    EXPECT_NEAR(Node1Turn(), KeyTurn(20.0f), kAngleTolerance);
}

// A looping animation played over another looping one takes over its phase, the fraction of the
// length already played. Here 150 / 600 = 0.25, and 0.25 × 1200 = 300. The phase wins over a start
// of 0 or more; a negative start asks for tick 0 without it.
TEST_F(eDynamicModelAnimationTest, StartTimesAndPhaseMatching)
{
    const cHandleT<eAnimation> oneSecond = Add({.frameLength = 600});
    const cHandleT<eAnimation> twoSeconds = Add({.frameLength = 1200});
    const cHandleT<eAnimation> once = Add({.frameLength = 600, .looping = false});
    struct Case {
        const char* what;
        cHandleT<eAnimation> previous; // played first at previousTime, when given
        int previousTime;
        cHandleT<eAnimation> next;
        int start;
        int expected;
    };
    const std::vector<Case> cases = {
        {"a start beyond the length starts at the length", {}, 0, oneSecond, 900, 600},
        {"a start inside the animation", {}, 0, oneSecond, 200, 200},
        {"a quarter of 1 s is a quarter of 2 s", oneSecond, 150, twoSeconds, 0, 300},
        {"the phase replaces a start", oneSecond, 150, twoSeconds, 100, 300},
        {"a negative start begins at 0 without the phase", oneSecond, 150, twoSeconds, -5, 0},
        {"a non-looping next keeps its start", oneSecond, 150, once, 100, 100},
        {"a non-looping previous gives no phase", once, 150, twoSeconds, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // States left by the case before would pass their phase on to this one, so the model
        // starts without any.
        model->ResetAnimationState();
        if (c.previous != cHandle()) {
            model->PlayAnimation(c.previous, c.previousTime);
        }
        model->PlayAnimation(c.next, c.start);
        ASSERT_NE(model->GetAnimationState(), nullptr);
        // No update has run since the play, so the time is still exactly the start that
        // PlayAnimation chose.
        EXPECT_EQ(int(model->GetAnimationState()->GetTime()), c.expected);
    }
}

// Follows one fade from start to end. The new state gains weight over the old one, and the old one
// goes an update after the new one is whole, so the posing flag clears one update later than the
// blend reaches 1.
TEST_F(eDynamicModelAnimationTest, ANewStateFadesInThenTheOlderOnesGo)
{
    // Non-looping and without length: neither keeps the model posing by itself.
    const cHandleT<eAnimation> first = Add({.degrees = 30.0f, .frames = 1, .looping = false});
    const cHandleT<eAnimation> second = Add({.degrees = 60.0f, .frames = 1, .looping = false});

    model->PlayAnimation(first, 0);
    model->Update(1);
    EXPECT_EQ(model->GetAnimationState()->GetBlend(), 1.0f) << "a lone state is applied whole at once";
    EXPECT_NEAR(Node1Turn(), KeyTurn(30.0f), kAngleTolerance);
    EXPECT_FALSE(IsPosing());

    model->PlayAnimation(second, 0);
    // One tick short of a full fade: the blend grows by s_fEaseInRate a tick, and kEaseInTicks is
    // that fade's length rounded up.
    model->Update(kEaseInTicks - 1);
    EXPECT_LT(model->GetAnimationState()->GetBlend(), 1.0f);
    // Absolute values, because the sign of the turn depends on the convention that KeyTurn
    // follows. The two bounds together say that node 1 has left 30 degrees and has not arrived at
    // 60.
    EXPECT_GT(std::fabs(Node1Turn()), 30.5f) << "between the two";
    EXPECT_LT(std::fabs(Node1Turn()), 59.9f);
    EXPECT_TRUE(IsPosing());

    // Far more ticks than the fade still needs, so this also shows that the blend is capped at 1.
    model->Update(kEaseInTicks);
    EXPECT_EQ(model->GetAnimationState()->GetBlend(), 1.0f);
    EXPECT_NEAR(Node1Turn(), KeyTurn(60.0f), kAngleTolerance);
    EXPECT_TRUE(IsPosing()) << "the older state is still applied on the update that completes the fade";

    model->Update(1);
    EXPECT_NEAR(Node1Turn(), KeyTurn(60.0f), kAngleTolerance);
    EXPECT_FALSE(IsPosing()) << "the older state is gone";
}

// The end comes in two stages. An update that lands exactly on tick 60 does not end the state; the
// next one, which would run past it, holds the time at 60, marks the state ended and lets the
// posing stop.
TEST_F(eDynamicModelAnimationTest, ANonLoopingAnimationHoldsItsEndThenRests)
{
    const cHandleT<eAnimation> once = Add({.degrees = 45.0f, .frameLength = 60, .looping = false});
    model->PlayAnimation(once, 0);
    model->Update(60);
    const eModelAnimationState* const state = model->GetAnimationState();
    EXPECT_EQ(int(state->GetTime()), 60);
    EXPECT_FALSE(state->IsEnded());
    EXPECT_TRUE(IsPosing());

    model->Update(10);
    EXPECT_EQ(int(state->GetTime()), 60);
    EXPECT_TRUE(state->IsEnded());
    EXPECT_NEAR(Node1Turn(), KeyTurn(45.0f), kAngleTolerance);
    EXPECT_FALSE(IsPosing());
}

// Three tracks do not fit a mesh of four nodes. The mismatch shows up in Update, which logs it and
// drops the state; the bind pose then takes one more update to appear.
TEST_F(eDynamicModelAnimationTest, AnAnimationForOtherNodesFallsBackToTheBindPose)
{
    const cHandleT<eAnimation> other = Add({.degrees = 45.0f, .nodes = kSampleNodes - 1});
    model->PlayAnimation(other, 0);
    {
        LogCapture log;
        model->Update(10);
        EXPECT_TRUE(log.Contains("Model [<none>] attempting to update without any valid animations."));
    }
    EXPECT_EQ(model->GetAnimationState(), nullptr);
    EXPECT_TRUE(IsPosing()) << "the next update poses the bind pose";
    model->Update(10);
    EXPECT_NEAR(Node1Turn(), kBindDegrees, kAngleTolerance);
    EXPECT_FALSE(IsPosing());
}

// The mesh has one node more than a pose can hold. Update has to log this and leave the whole
// chain at rest, not pose the part that would fit.
TEST_F(eDynamicModelAnimationTest, MoreNodesThanAPoseHoldsKeepTheBindPose)
{
    MeshParts parts = SampleMeshParts();
    // The bound is inclusive: the last index is kMaxBones and the count kMaxBones + 1. Each added
    // node hangs on the one before, so an error anywhere along the chain would show at its far
    // end.
    for (int n = kSampleNodes; n <= eDynamicMesh::kMaxBones; ++n) {
        parts.nodes.push_back(MakeNode(n - 1, "", mVec3(0.0f, 0.0f, 1.0f), mBasis::Identity()));
    }
    DynamicModelScene large(0xD4A1);
    large.Build(parts);
    const int nodes = int(parts.nodes.size());
    ASSERT_EQ(large.model->GetNodeFrames().GetSize(), nodes);

    eAnimation* const animation = eAnimation::New(&large.pool, nullptr);
    // Declared after the scene, so the animation is destroyed before the pool it was allocated
    // from.
    const std::unique_ptr<eAnimation> owned(animation);
    // One track for each node, so the track count fits and the size of the pose is the one reason
    // left to refuse.
    const StoredAnimation stored = Stored({.degrees = 45.0f, .nodes = nodes});
    ASSERT_TRUE(WriteThenReadInOuterBlock(folder.Path("large.anm"), [&](cFile& file) { stored.Write(file); },
                                          [&](cFile& file) { return animation->Read(file, nullptr); }));
    large.Register(animation);
    large.model->PlayAnimation(cHandleT<eAnimation>(animation), 0);

    LogCapture log;
    large.model->Update(10);
    EXPECT_TRUE(log.Contains("eDynamicModel:"));
    EXPECT_NEAR(TurnOf(*large.model->GetSubObjectToWorld(1)), kBindDegrees, kAngleTolerance);
    const mOCS& lastNode = *large.model->GetSubObjectToWorld(nodes - 1);
    // The sample's last node stands 4 above the model, each added one 1 above its parent.
    EXPECT_NEAR(lastNode.origin.z, 4.0f + float(nodes - kSampleNodes), 1e-3f) << "the chain stands at rest";
}

// There are two ways to end a partial state: ResetPartialAnimationController drops it at once,
// while ClearPartialAnimationController lets it fade out at s_fEaseOutRate and drops it after
// that. A rate of 0 stops both its time and its fade-in.
TEST_F(eDynamicModelAnimationTest, PartialStatesFreezeAtRateZeroAndFadeOutWhenCleared)
{
    scene.modelTemplate->SetPartialAnimationControllerCount(2);
    ResetFromTemplate();
    // One frame and no looping, so the body settles after the first update and cannot be what
    // keeps the model posing later.
    const cHandleT<eAnimation> body = Add({.frames = 1, .looping = false});
    const cHandleT<eAnimation> partial = Add({.degrees = 20.0f, .partial = true});
    model->PlayAnimation(body, 0);

    // The result is the full length of 300, not the 260 ticks left after a start at 40.
    EXPECT_EQ(int(model->PlayPartialAnimation(partial, 0, 40, 0.0f)), 300);
    for (int i = 0; i < 3; ++i) {
        model->Update(10);
    }
    const eModelAnimationState* const frozen = model->GetPartialAnimationState(0);
    ASSERT_NE(frozen, nullptr);
    // At the real-time rate the three updates of 10 ticks would have brought it to 70.
    EXPECT_EQ(int(frozen->GetTime()), 40);
    EXPECT_EQ(frozen->GetBlend(), 0.0f);
    EXPECT_TRUE(IsPosing()) << "a frozen state still keeps the model posing";

    model->ResetPartialAnimationController(0);
    EXPECT_EQ(model->GetPartialAnimationState(0), nullptr);
    model->PlayPartialAnimation(partial, 1, 0, eModelAnimationState::kRealTimeRate);
    model->Update(kEaseInTicks);
    const eModelAnimationState* const shown = model->GetPartialAnimationState(1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetBlend(), 1.0f);
    EXPECT_NEAR(Node1Turn(), KeyTurn(20.0f), kAngleTolerance);

    model->ClearPartialAnimationController(1);
    model->Update(30);
    ASSERT_NE(model->GetPartialAnimationState(1), nullptr);
    // The pointer taken before the clear still serves here, because the state stays in its
    // controller while it fades.
    EXPECT_NEAR(shown->GetBlend(), 1.0f - 30.0f * eAnimation::s_fEaseOutRate, 1e-5f);
    // This many ticks would fade out a whole state, and 30 ticks of the fade are already done, so
    // the state is sure to reach 0.
    model->Update(int(std::ceil(1.0f / eAnimation::s_fEaseOutRate)));
    EXPECT_EQ(model->GetPartialAnimationState(1), nullptr) << "faded out and dropped";
}

// An update between two plays on the same controller decides what the second one does. After it,
// the first state stands at 150 + 10 = 160 of 300 ticks, and the second starts at 160 / 300 × 600
// = 320. Without it, the first is replaced and the second keeps its own start of 0. Unlike
// full-body plays, a non-looping first state hands on its phase as well.
TEST_F(eDynamicModelAnimationTest, APartialStateThatHasBegunIsShiftedDownAndOneNotBegunIsReplaced)
{
    scene.modelTemplate->SetPartialAnimationControllerCount(1);
    ResetFromTemplate();
    model->PlayAnimation(Add({}), 0);
    const cHandleT<eAnimation> looping = Add({.partial = true});
    const cHandleT<eAnimation> once = Add({.looping = false, .partial = true});
    const cHandleT<eAnimation> twice = Add({.frameLength = 600, .partial = true});
    struct Case {
        const char* what;
        cHandleT<eAnimation> first;
        bool begun; // an update ran between the two plays
        int expected; // start of the second
    };
    for (const Case& c : {Case {"a begun state gives its phase", looping, true, 320},
                          Case {"a non-looping begun state gives its phase too", once, true, 320},
                          Case {"a state not yet begun is replaced", looping, false, 0}}) {
        SCOPED_TRACE(c.what);
        model->ResetPartialAnimationController(0);
        model->PlayPartialAnimation(c.first, 0, 150, eModelAnimationState::kRealTimeRate);
        if (c.begun) {
            model->Update(10);
        }
        model->PlayPartialAnimation(twice, 0, 0, eModelAnimationState::kRealTimeRate);
        EXPECT_EQ(int(model->GetPartialAnimationState(0)->GetTime()), c.expected);
    }
}

// Controllers are matched to nodes by name, but a name the mesh lacks still gets a controller.
// Controller indices therefore follow the list of names and not the nodes: Head is controller 1
// and node 2.
TEST_F(eDynamicModelAnimationTest, NodeControllersOverrideAnyNodeButTheRoot)
{
    cArray<cName>& names = scene.modelTemplate->GetNodeControllerNames();
    names.SetSize(3, cName());
    names[0] = cName("Root");
    names[1] = cName("Head");
    names[2] = cName("Tail"); // not in the mesh
    ResetFromTemplate();
    ASSERT_EQ(model->GetNumNodeControllers(), 3);
    for (int j = 0; j < model->GetNumNodeControllers(); ++j) {
        eModelNodeController* const controller = model->GetNodeControllerState(j);
        controller->SetRotation(TurnZ(45.0f));
        controller->SetScale(mVec3(3.0f, 3.0f, 3.0f));
        controller->SetWeight(1.0f);
        controller->ApplyRot(true);
        controller->ApplyScale(true);
    }
    model->PlayAnimation(Add({.degrees = 10.0f, .scaleKeys = true}), 0);
    model->Update(1);

    // The whole frame is compared, so this also shows that the controller's 45 degree turn did not
    // reach the root.
    EXPECT_EQ(*model->GetSubObjectToWorld(0), model->GetLocalToWorld()) << "the root keeps its unit scale";
    // The head rests 3 along x from node 1. Its expected frame takes that offset with the
    // controller's turn and scale, and is then carried by node 1's posed frame, whose 10 degrees
    // come from the animation.
    mOCS head(mVec3(3.0f, 0.0f, 0.0f), mBasis::Identity());
    head.basis.SetQuat(TurnZ(45.0f));
    head.PreScale(mVec3(3.0f, 3.0f, 3.0f));
    mOCS expected;
    expected.Xform(head, *model->GetSubObjectToWorld(1));
    EXPECT_TRUE(model->GetSubObjectToWorld(2)->ApproxEqual(expected, 1e-3f));
    EXPECT_NEAR(Node1Turn(), KeyTurn(10.0f), kAngleTolerance) << "a node without controller keeps its animation";
}

TEST_F(eDynamicModelAnimationTest, AnActiveLookAtKeepsTheModelPosing)
{
    ASSERT_EQ(model->GetNumLookAtControllers(), 1);
    eDynamicModelLookAtTemplate* const limits = eDynamicModelLookAtTemplate::New(&scene.pool, scene.modelTemplate);
    limits->SetMinHeading(-90.0f);
    limits->SetMaxHeading(90.0f);
    scene.modelTemplate->GetLookAtTemplates().Set(0, limits);
    model->PlayAnimation(Add({.frames = 1, .looping = false}), 0);
    model->Update(1);
    // The baseline: the animation alone no longer needs posing, so the flag seen from here on is
    // due to the look-at.
    ASSERT_FALSE(IsPosing());

    model->SetLookAtHeading(0, 30.0f);
    model->EnableLookAtController(0, true);
    EXPECT_TRUE(IsPosing());
    // Copied by value, since the pointer leads to the frame that the updates below overwrite.
    const mOCS rest = *model->GetSubObjectToWorld(2);
    for (int i = 0; i < 20; ++i) {
        model->Update(30);
        EXPECT_TRUE(IsPosing());
    }
    EXPECT_FALSE(model->GetSubObjectToWorld(2)->ApproxEqual(rest, 1e-3f)) << "the head has turned";
}

// Setting one angle keeps the other, unless the model was looking at a point, in which case the
// other becomes 0. A pitch of 7 survives a new heading of 25 and gives (25, 7, 0), but after
// LookAtPoint the result is (25, 0, 0).
TEST_F(eDynamicModelAnimationTest, LookAtTargetsClearThePointAndTheOtherAngle)
{
    struct Case {
        const char* what;
        bool fromPoint;
        bool heading; // SetLookAtHeading, else SetLookAtPitch
        mVec3 expected;
    };
    for (const Case& c : {Case {"heading after angles", false, true, mVec3(25.0f, 7.0f, 0.0f)},
                          Case {"heading after a point", true, true, mVec3(25.0f, 0.0f, 0.0f)},
                          Case {"pitch after angles", false, false, mVec3(5.0f, 25.0f, 0.0f)},
                          Case {"pitch after a point", true, false, mVec3(0.0f, 25.0f, 0.0f)}}) {
        SCOPED_TRACE(c.what);
        model->SetLookAtHeading(0, 5.0f);
        model->SetLookAtPitch(0, 7.0f);
        if (c.fromPoint) {
            model->LookAtPoint(0, mVec3(1.0f, 2.0f, 3.0f));
            EXPECT_TRUE(model->GetLookAtControllerState(0)->IsLookAtPoint());
        }
        if (c.heading) {
            model->SetLookAtHeading(0, 25.0f);
        } else {
            model->SetLookAtPitch(0, 25.0f);
        }
        EXPECT_EQ(model->GetLookAtControllerState(0)->GetTarget(), c.expected);
        EXPECT_FALSE(model->GetLookAtControllerState(0)->IsLookAtPoint());
    }
    // The last case left a pitch of 25 in the target, which is the value read back below.
    // SnapLookAt brings the current angles to the target at once, with no update in between.
    model->SetLookAtHeading(0, 12.0f);
    model->SnapLookAt(0);
    EXPECT_EQ(model->GetLookAtHeading(0), 12.0f);
    EXPECT_EQ(model->GetLookAtPitch(0), 25.0f);
}

// The second argument of GetSubObjectIndex is where the search begins: Head is node 2, so a search
// from 3 misses it.
TEST_F(eDynamicModelAnimationTest, NodeFramesByIndexAndName)
{
    EXPECT_EQ(model->GetSubObjectIndex(cName("Head"), 0), 2);
    EXPECT_EQ(model->GetSubObjectIndex(cName("Head"), 3), -1);
    EXPECT_EQ(model->GetSubObjectIndex(cName("Nose"), 0), -1);

    const mOCS moved(mVec3(4.0f, 5.0f, 6.0f), mBasis::Identity());
    model->SetLocalToWorld(moved);
    struct Case {
        const char* what;
        int node;
    };
    for (const Case& c : {Case {"the model's own frame, brought up to date", -1},
                          Case {"a node the mesh no longer has", kSampleNodes}}) {
        SCOPED_TRACE(c.what);
        mOCS out;
        model->GetSubObjectToWorld(c.node, &out);
        EXPECT_EQ(out, moved);
    }

    mOCS overridden(mVec3(1.0f, 1.0f, 1.0f), mBasis::Identity());
    model->Update(1);
    // Setting a node's frame by hand asks for posing again, and the frame reads back as given
    // while no update has run.
    model->SetSubObjectToWorld(3, overridden);
    EXPECT_TRUE(IsPosing());
    mOCS out;
    model->GetSubObjectToWorld(3, &out);
    EXPECT_EQ(out, overridden);
}

TEST_F(eDynamicModelAnimationTest, AttachedGeometryFollowsItsNode)
{
    eDynamicModel child(nullptr);
    ASSERT_TRUE(model->AddChild(&child, 2));
    model->Update(1);
    // Brings the child's frame up to date before the parent is posed. If it were still out of date
    // from being attached, the match below would not prove that posing the parent marks it again.
    child.GetLocalToWorld();
    model->PlayAnimation(Add({.degrees = 30.0f}), 0);
    model->Update(1);
    EXPECT_TRUE(child.GetLocalToWorld().ApproxEqual(*model->GetSubObjectToWorld(2), 1e-5f));
    // Node 2's own key has no turn. It gets the 30 degrees from node 1, and the child gets them
    // from node 2.
    EXPECT_NEAR(TurnOf(child.GetLocalToWorld()), KeyTurn(30.0f), kAngleTolerance);

    // Without template there is nothing to pose, but what hangs on the model is told.
    eDynamicModel bare(nullptr);
    eDynamicModel hanging(nullptr);
    ASSERT_TRUE(bare.AddChild(&hanging, -1));
    hanging.GetLocalToWorld();
    // Cleared so that the flag seen after the update can have come from the parent alone.
    hanging.SetDynamicGeomFlagsOnOff(0, kFrameChanged);
    bare.Update(1);
    EXPECT_EQ(bare.GetDynamicGeomFlags() & kFrameChanged, 0u);
    EXPECT_NE(hanging.GetDynamicGeomFlags() & kFrameChanged, 0u);
}

// CalcNodeDelta tells how far a node will move in the coming ticks, before Update has run. The
// root covers 30 / 300 × 10 = 1 unit in 30 ticks. A state fading in counts with the weight it will
// have by then, 30 × s_fEaseInRate, not with its present 0.
TEST_F(eDynamicModelAnimationTest, CalcNodeDeltaUsesTheWeightsOfTheComingUpdate)
{
    // Root motion: node 0 moves 10 units along x over the animation's 300 ticks.
    StoredAnimation walk = Stored({});
    // Without kNode_OnePositionKey the node has one position key per frame, two here, so its
    // single key must give way to two. Node 0's keys lead the list, hence the change at the front.
    walk.nodeFlags[0] = uint8_t(eAnimation::kNode_OneRotationKey | eAnimation::kNode_NoScale);
    walk.positionKeys.erase(walk.positionKeys.begin());
    walk.positionKeys.insert(walk.positionKeys.begin(), {walk.Position(mVec3(0, 0, 0)), walk.Position(mVec3(10, 0, 0))});
    eAnimation* const animation = eAnimation::New(&scene.pool, nullptr);
    animations.emplace_back(animation);
    ASSERT_TRUE(WriteThenReadInOuterBlock(folder.Path("walk.anm"), [&](cFile& file) { walk.Write(file); },
                                          [&](cFile& file) { return animation->Read(file, nullptr); }));
    scene.Register(animation);
    const cHandleT<eAnimation> moving(animation);
    const cHandleT<eAnimation> still = Add({});

    struct Case {
        const char* what;
        std::vector<cHandleT<eAnimation>> played; // oldest first
        float expectedX;
    };
    const float newWeight = 30.0f * eAnimation::s_fEaseInRate;
    for (const Case& c : {Case {"one state moves by its own motion", {moving}, 1.0f},
                          Case {"a state fading in over a still one", {still, moving}, newWeight * 1.0f},
                          Case {"no state", {}, 0.0f}}) {
        SCOPED_TRACE(c.what);
        model->ResetAnimationState();
        for (const cHandleT<eAnimation>& handle : c.played) {
            model->PlayAnimation(handle, 0);
        }
        mVec3 position;
        mQuat rotation;
        model->CalcNodeDelta(30, 0, &position, &rotation);
        EXPECT_NEAR(position.x, c.expectedX, 1e-3f);
        EXPECT_NEAR(rotation.w, 1.0f, 1e-5f);
    }
}

// The old set stays current and the new one pending while the ticks count down: 30 − 20 = 10, then
// 10 − 10 = 0. The update that reaches 0 switches the set and its cull flags and clears the
// pending handle together.
TEST_F(eDynamicModelAnimationTest, AMaterialSetTransitionEndsWhenItsTicksRunOut)
{
    model->SetMaterialSet(1, 30);
    ASSERT_EQ(model->GetPendingMaterialSet(), cHandleT<eModelMtlSet>(scene.materialSets[1]));
    model->Update(20);
    EXPECT_EQ(model->GetTransitionRemaining(), 10);
    EXPECT_EQ(model->GetMaterialSet(), cHandleT<eModelMtlSet>(scene.materialSets[0]));
    model->Update(10);
    EXPECT_EQ(model->GetMaterialSet(), cHandleT<eModelMtlSet>(scene.materialSets[1]));
    EXPECT_EQ(model->GetPendingMaterialSet(), cHandle());
    EXPECT_EQ(model->GetTransitionRemaining(), 0);
    EXPECT_EQ(model->GetSkinTransitionTime(), 0);
    EXPECT_EQ(model->GetGeomCullFlags(), unsigned(scene.materialSets[1]->GetGCFlags()));
}

namespace {

// The sample model placed in a room whose light grid has one black sample at the origin.
class eDynamicModelLightTest : public eDynamicModelAnimationTest {
protected:
    void SetUp() override
    {
        eDynamicModelAnimationTest::SetUp();
        eRoom& room = rooms.AddRoom(mVec3(-10.0f, -10.0f, -10.0f), mVec3(10.0f, 10.0f, 10.0f));
        eLightGrid* const grid = eLightGrid::New(&gridPool, &room);
        grid->SetNumNodes(1);
        *grid->GetNode(0) = eLightGridNode::MakeLeaf(1, 0);
        grid->SetNumSamples(1);
        room.SetLightGrid(grid);
        rooms.AddToWorld(&world);
    }
    // Members of this class are destroyed before those of its base, so the world goes while the
    // scene's model still exists. The model has to leave it first.
    void TearDown() override { Unplace(model); }

    // Another model of the scene's template.
    std::unique_ptr<eDynamicModel> MakeModel()
    {
        // The downcast holds because the instance is made from a model's template. The caller owns
        // the result and has to unplace it before it is destroyed.
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&scene.pool, nullptr, scene.modelTemplate, &geom);
        return std::unique_ptr<eDynamicModel>(static_cast<eDynamicModel*>(geom));
    }
    // In the room, settled, then given the light flags.
    void Place(eDynamicModel* target, unsigned int lightFlags)
    {
        target->AddToWorld(&world);
        target->SetLocalToWorld(mOCS(mVec3(1.0f, 1.0f, 1.0f), mBasis::Identity()));
        target->SetGeomFlagsOnOff(eGeom::kGeomPlaced, 0);
        // Settles the frame before the light flags go on. In the other order this call would
        // already use up the one-time snap, and LightOf would not see it.
        target->GetLocalToWorld();
        target->SetDynamicGeomFlagsOnOff(lightFlags, 0);
    }
    static void Unplace(eDynamicModel* target)
    {
        target->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
        target->RemoveFromWorld();
    }
    // The light colour after the frame is brought up to date once.
    static eColor LightOf(eDynamicModel* target)
    {
        // The move from height 1 to 2 puts the frame out of date. The light colour is refreshed
        // when the frame is brought up to date, so without a move there would be nothing to
        // trigger it.
        target->SetLocalToWorld(mOCS(mVec3(1.0f, 1.0f, 2.0f), mBasis::Identity()));
        target->GetLocalToWorld();
        return target->GetLightColor();
    }

    // Declared before the world and the rooms and so destroyed after them, because the room's
    // light grid is allocated from it.
    cDynamicMemPool gridPool {"eDynamicModelLightTest", 64 * 1024, 0};
    eWorld world;
    RoomWorldBuilder rooms;
};

constexpr unsigned int kGridColor = eDynamicModel::kDynModelGridColor;
constexpr unsigned int kSnapColor = eDynamicModel::kDynModelSnapColor;

} // namespace

// A new model starts white, at 255, and the goal is 100 × 1.5 = 150. A snap goes there at once;
// otherwise one update covers 5 % of the way: 255 − 0.05 × 105 = 249.75, stored as 249.
TEST_F(eDynamicModelLightTest, TheLightColourFollowsTheRoomsGrid)
{
    struct Case {
        const char* what;
        unsigned int flags;
        uint8_t expected; // each of red, green and blue after one update
    };
    for (const Case& c : {Case {"snapped: the black sample raised to 100, times 1.5", kGridColor | kSnapColor, 150},
                          Case {"approached by 5 % from white", kGridColor, 249},
                          Case {"without the grid colour", 0, 255}}) {
        SCOPED_TRACE(c.what);
        // A new model for each case, since the colour carries over from one update to the next and
        // a reused model would not start from white.
        const std::unique_ptr<eDynamicModel> target = MakeModel();
        Place(target.get(), c.flags);
        ASSERT_NE(target->GetPrimaryRoom(), nullptr);
        const eColor light = LightOf(target.get());
        EXPECT_EQ(light.GetRed(), c.expected);
        EXPECT_EQ(light.GetGreen(), c.expected);
        EXPECT_EQ(light.GetBlue(), c.expected);
        EXPECT_EQ(light.GetAlpha(), 255);
        EXPECT_EQ(target->GetDynamicGeomFlags() & kSnapColor, 0u) << "a snap is taken once";
        Unplace(target.get());
    }
}

// The parent has snapped to 150, while the child has no snap flag and would step from white to 249
// by itself. The number therefore tells whose colour the child took.
TEST_F(eDynamicModelLightTest, AnAttachedModelTakesItsParentsLightUnlessTheParentCullsAlone)
{
    Place(model, kGridColor | kSnapColor);
    ASSERT_EQ(LightOf(model).GetRed(), 150);
    struct Case {
        const char* what;
        bool cullAlone;
        uint8_t expected;
    };
    for (const Case& c : {Case {"the parent's colour", false, 150}, Case {"its own grid colour", true, 249}}) {
        SCOPED_TRACE(c.what);
        model->SetDynamicGeomFlagsOnOff(c.cullAlone ? eDynamicGeom::kDynGeomCullAlone : 0,
            c.cullAlone ? 0 : eDynamicGeom::kDynGeomCullAlone);
        const std::unique_ptr<eDynamicModel> child = MakeModel();
        Place(child.get(), kGridColor);
        ASSERT_TRUE(model->AddChild(child.get(), 2));
        EXPECT_EQ(LightOf(child.get()).GetRed(), c.expected);
        // Detached before it is unplaced and deleted, so that the parent keeps no link to a child
        // that is gone.
        child->Detach();
        Unplace(child.get());
    }
}
