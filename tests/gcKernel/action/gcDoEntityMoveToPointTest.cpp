// Entity Move To: where it puts its entity (a point, an entity's node, the event's location,
// a camera) with its offset and final rotation, the lerps it hands the entity, what it
// refuses, its text, the properties an editor offers, and its old blocks.

#include "CameraActionTestSupport.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntityMoveToPoint.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using MoveTo = gcDoEntityMoveToPoint;
using EntityHelper = gcDesiredEntityHelper;
using MoveCommonState = gcEntityControllerCommonState;

// Builds a placement from a position and angles in degrees, so expected results can be written as
// a place and a heading.
mOCS Frame(float x, float y, float z, float heading, float pitch = 0.0f, float roll = 0.0f)
{
    mOCS frame;
    frame.origin.Set(x, y, z);
    frame.basis.SetHPR(heading, pitch, roll);
    return frame;
}

// Compares origin and basis element by element. Comparing axes rather than angles makes headings a
// full turn apart equal, such as -45 and 315, and the tolerance absorbs the rounding of sines and
// cosines.
void ExpectFrame(const mOCS& actual, const mOCS& expected)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual.origin[i], expected.origin[i], 1e-4f) << "origin " << i;
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(actual.basis[i][j], expected.basis[i][j], 1e-4f) << "basis " << i << j;
        }
    }
}

// Sets up a move whose result can be worked out by hand: the entity and the destination differ in
// both place and heading, so a result shows whose rotation was used for the offset and whose for
// the end.
class gcDoEntityMoveToPointTest : public CameraActionTest {
protected:
    // The hero at (1, 2, 0) facing heading 30; a point at (10, 0, 0) facing heading 90.
    gcDoEntityMoveToPointTest()
    {
        m_hero->SetLocalToWorld(kHeroStart);
        m_point = MakePoint(Frame(10.0f, 0.0f, 0.0f, 90.0f));
    }
    // A move of the initiator (the hero) to the point.
    MoveTo* ToPoint()
    {
        // The destination type is left as a new action has it, which is the point. Tests that need
        // another type set it on the returned move.
        MoveTo* const move = Make<MoveTo>();
        move->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(m_point)));
        return move;
    }
    // The state in which a lerp leaves its request: flags, remaining time, and a frame or a target
    // node. Tests read it to tell a lerp handed over from a refusal, and cancel the request
    // between cases.
    MoveCommonState& HeroState()
    {
        MoveCommonState* const state = m_hero->GetCommonControllerState();
        EXPECT_NE(state, nullptr);
        return *state;
    }

    // Initialized before the constructor's body, which places the hero with it. Later checks
    // compare against it to show that the hero has not moved.
    const mOCS kHeroStart = Frame(1.0f, 2.0f, 0.0f, 30.0f);
    ePoint* m_point = nullptr;
};

// Heading h points along (-sin h, cos h, 0); its right axis is (cos h, sin h, 0).
TEST_F(gcDoEntityMoveToPointTest, ASnapPlacesTheEntityByItsOffsetAndRotationSettings)
{
    // An empty optional leaves that operand as the new action has it. Example for "offset along
    // the point": at heading 90 right is (0, 1, 0) and forward is (-1, 0, 0), so the offset 1, 2,
    // 3 turns (10, 0, 0) into (10 - 2, 0 + 1, 3) = (8, 1, 3). Along the hero's heading of 30,
    // forward is (-0.5, 0.866, 0), so an offset of 2 ends at (9, sqrt(3), 0).
    struct Case {
        const char* what;
        MoveTo::gcMoveToOffsetRotTypes offsetRotation;
        MoveTo::gcMoveToFinalRotTypes finalRotation;
        uint32_t flags;
        std::optional<float> offsetHeading, finalHeading, offsetX, offsetY, offsetZ;
        mOCS expected;
    } const cases[] = {
        {"the new action's settings: no offset", MoveTo::kOffsetDestination, MoveTo::kFinalOffsetReference, 0, {}, {},
            {}, {}, {}, Frame(10.0f, 0.0f, 0.0f, 90.0f)},
        {"offset along the point", MoveTo::kOffsetDestination, MoveTo::kFinalOffsetReference, 0, {}, {}, 1.0f, 2.0f,
            3.0f, Frame(8.0f, 1.0f, 3.0f, 90.0f)},
        {"offset along the entity", MoveTo::kOffsetSource, MoveTo::kFinalOffsetReference, 0, {}, {}, {}, 2.0f, {},
            Frame(9.0f, std::sqrt(3.0f), 0.0f, 30.0f)},
        {"offset along an overriding heading", MoveTo::kOffsetDestination, MoveTo::kFinalOffsetReference, 0, 180.0f,
            {}, {}, 2.0f, {}, Frame(10.0f, -2.0f, 0.0f, 180.0f)},
        {"ending in the point's rotation", MoveTo::kOffsetSource, MoveTo::kFinalDestination, 0, {}, {}, {}, 2.0f, {},
            Frame(9.0f, std::sqrt(3.0f), 0.0f, 90.0f)},
        {"ending in the entity's rotation", MoveTo::kOffsetDestination, MoveTo::kFinalSource, 0, {}, {}, {}, {}, {},
            Frame(10.0f, 0.0f, 0.0f, 30.0f)},
        {"ending in an overriding heading", MoveTo::kOffsetDestination, MoveTo::kFinalDestination, 0, {}, -45.0f, {},
            {}, {}, Frame(10.0f, 0.0f, 0.0f, -45.0f)},
        {"keeping the rotation over every final setting", MoveTo::kOffsetDestination, MoveTo::kFinalDestination,
            MoveTo::kDoNotAffectRotation, {}, -45.0f, {}, 2.0f, {}, Frame(8.0f, 0.0f, 0.0f, 30.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each snap moves and turns the hero. Without this reset, a case that measures its offset
        // or final rotation from the entity would start from the result of the case before.
        m_hero->SetLocalToWorld(kHeroStart);
        MoveTo* const move = ToPoint();
        move->SetOffsetRotation(c.offsetRotation);
        move->SetFinalRotation(c.finalRotation);
        move->SetFlags(c.flags);
        // Writes only the operands a case names, so an unset override stays empty and is not
        // mistaken for an override of 0. A heading override of 0 would turn the entity, while an
        // empty one leaves the rotation to the reference setting.
        const auto set = [&](gcDesiredValue& operand, const std::optional<float>& value) {
            if (value) {
                operand = Number(*value);
            }
        };
        set(move->GetOffsetOverride(0), c.offsetHeading);
        set(move->GetFinalOverride(0), c.finalHeading);
        set(move->GetOffset(0), c.offsetX);
        set(move->GetOffset(1), c.offsetY);
        set(move->GetOffset(2), c.offsetZ);
        EXPECT_EQ(Run(*move), 1.0f);
        // The last case shows that kDoNotAffectRotation leaves the offset alone: 2 forward is
        // still measured along the point's heading of 90, giving (8, 0, 0), while the hero keeps
        // its heading of 30 and the final override of -45 has no effect.
        ExpectFrame(m_hero->GetLocalToWorld(), c.expected);
    }
}

// The event's location and a camera's pose are destinations like a point.
TEST_F(gcDoEntityMoveToPointTest, ASnapReachesTheEventsLocationAndACamera)
{
    // The camera is posed and updated before the move runs, so the action has a finished pose to
    // read.
    Camera().SetLookFromPoint(cTimeValue(0), mVec3(4.0f, 5.0f, 6.0f), gcCameraHPR {-60.0f, 10.0f, 0.0f});
    Camera().Update(cTimeValue(10));
    MoveTo* const toCamera = Make<MoveTo>();
    toCamera->SetDestinationType(MoveTo::kCamera);
    EXPECT_EQ(Run(*toCamera), 1.0f);
    // The camera's pitch of 10 arrives together with its heading: the hero takes the whole
    // rotation, not just the turn about the vertical axis.
    ExpectFrame(m_hero->GetLocalToWorld(), Frame(4.0f, 5.0f, 6.0f, -60.0f, 10.0f));

    mOCS location = Frame(-3.0f, 7.0f, 1.0f, 135.0f);
    // The location is passed by address, so it is declared before the parameters and the frame
    // that refer to it and outlives them both.
    gcEventParams params(m_hero, m_guide, &location);
    gcEventStackData data;
    const gcEvent::gcStack frame(nullptr, params, data);
    MoveTo* const toEvent = Make<MoveTo>();
    toEvent->SetDestinationType(MoveTo::kEventLocation);
    // Evaluate is called directly, since the event frame carrying the location has already been
    // set up here.
    EXPECT_EQ(toEvent->Evaluate(), 1.0f);
    ExpectFrame(m_hero->GetLocalToWorld(), location);
}

// Nothing moves, and the action answers 0.0, when the move has no entity, no destination or
// an operand that is not a number: a NaN would stay in the entity's frame for good.
TEST_F(gcDoEntityMoveToPointTest, RefusesAMoveWithoutEntityOrDestinationOrWithAnOperandNotFinite)
{
    const float nan = std::nanf("");
    // Each prepare spoils one thing in a move to the point that would otherwise succeed, so a
    // refusal can be traced to that one thing.
    struct Case {
        const char* what;
        std::function<void(MoveTo&)> prepare;
    } const cases[] = {
        {"no entity", [](MoveTo& m) {
             // No entity fills participant 3 in this setup, so the helper resolves to nothing. The
             // missing target entity further down relies on the same.
             m.GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant3));
         }},
        {"no point", [](MoveTo& m) {
             m.GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject3));
         }},
        {"no target entity", [](MoveTo& m) {
             m.SetDestinationType(MoveTo::kEntityNode);
             m.GetTargetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant3));
         }},
        {"an event without location", [](MoveTo& m) {
             m.SetDestinationType(MoveTo::kEventLocation);
         }},
        {"an unknown destination type", [](MoveTo& m) {
             // The cast makes a value that names no destination type. The action has to refuse it
             // rather than fall back to the point, which is still filled in.
             m.SetDestinationType(static_cast<MoveTo::gcMoveToTypes>(4));
         }},
        {"a NaN offset", [&](MoveTo& m) { m.GetOffset(1) = Number(nan); }},
        {"an infinite offset", [&](MoveTo& m) {
             m.GetOffset(2) = Number(-INFINITY);
         }},
        {"a NaN offset heading", [&](MoveTo& m) {
             m.GetOffsetOverride(0) = Number(nan);
         }},
        {"a NaN final roll", [&](MoveTo& m) {
             // Overrides are indexed heading, pitch, roll. Taking the last one shows that the
             // check for finite numbers covers more than the heading.
             m.GetFinalOverride(2) = Number(nan);
         }},
        {"an infinite lerp time", [&](MoveTo& m) {
             m.SetFlags(MoveTo::kLerpToDestination);
             m.GetLerpTime() = Number(INFINITY);
         }},
        {"a NaN lerp time along a node", [&](MoveTo& m) {
             // This move follows a node instead of heading for a fixed frame, so its time has to
             // be checked on that path too. Participant 1 does resolve to an entity, which leaves
             // the time as the only reason to refuse.
             m.SetDestinationType(MoveTo::kEntityNode);
             m.GetTargetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant1));
             m.SetFlags(MoveTo::kLerpToDestination);
             m.GetLerpTime() = Number(nan);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears any request before the case, so that the flags read at the end can only come from
        // this case.
        HeroState().CancelMoveRequest();
        MoveTo* const move = ToPoint();
        c.prepare(*move);
        EXPECT_EQ(Run(*move), 0.0f);
        ExpectFrame(m_hero->GetLocalToWorld(), kHeroStart);
        // A refused lerp must not leave half a request behind. Either flag would mean that the
        // entity had been handed a move although the action answered 0.0.
        EXPECT_EQ(HeroState().m_nFlags & (MoveCommonState::kMoveToFrame | MoveCommonState::kMoveToEntityNode), 0u);
    }
}

TEST_F(gcDoEntityMoveToPointTest, AnAttachedEntityIsNotMoved)
{
    // The parent link is set straight on the hero, without a script action, and is removed again
    // before the test ends.
    tEntityTestAccess::SetParentLink(*m_hero, m_guide);
    EXPECT_EQ(Run(*ToPoint()), 0.0f);
    tEntityTestAccess::SetParentLink(*m_hero, nullptr);
    ExpectFrame(m_hero->GetLocalToWorld(), kHeroStart);
}

// Another machine's entity is moved there (forwarded with "Net Replicate"): here it stays
// put, and the action still answers 1.0 for the destination it found.
TEST_F(gcDoEntityMoveToPointTest, AnEntityControlledElsewhereIsNotMovedHere)
{
    m_hero->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    // Checks the setup itself. If the hero still counted as local, the cases below would be
    // testing ordinary moves.
    ASSERT_FALSE(m_hero->IsLocallyControlled());
    struct Case {
        const char* what;
        MoveTo::gcMoveToTypes type;
        uint32_t flags;
        bool net;
    } const cases[] = {
        {"a snap", MoveTo::kPoint, 0, false},
        {"a forwarded snap", MoveTo::kPoint, 0, true},
        {"a lerp to a point", MoveTo::kPoint, MoveTo::kLerpToDestination, true},
        {"a forwarded lerp along a node", MoveTo::kEntityNode, MoveTo::kLerpToDestination, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveTo* const move = ToPoint();
        move->SetDestinationType(c.type);
        // Both the point and the target entity are filled in, so each type in the table finds its
        // destination. Without one the answer would be 0.0 and the case would say nothing about
        // who controls the hero.
        move->GetTargetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant1));
        move->SetFlags(c.flags);
        move->SetNetReplicate(c.net);
        EXPECT_EQ(Run(*move), 1.0f);
        ExpectFrame(m_hero->GetLocalToWorld(), kHeroStart);
        // A lerp must not be requested here either, because carrying it out locally would move an
        // entity that another machine controls.
        EXPECT_EQ(HeroState().m_nFlags & (MoveCommonState::kMoveToFrame | MoveCommonState::kMoveToEntityNode), 0u);
    }
}

// A lerp hands the entity the frame a snap would reach, over the lerp time (0 when empty),
// and leaves it where it stands.
TEST_F(gcDoEntityMoveToPointTest, ALerpHandsTheEntityTheDestinationFrame)
{
    // The two passes vary two things at once: the first turns the hero and takes 1.5 seconds, the
    // second keeps its rotation and leaves the lerp time empty.
    for (const bool keepRotation : {false, true}) {
        SCOPED_TRACE(keepRotation);
        HeroState().CancelMoveRequest();
        MoveTo* const move = ToPoint();
        move->SetFlags(MoveTo::kLerpToDestination | (keepRotation ? MoveTo::kDoNotAffectRotation : 0u));
        move->GetOffset(1) = Number(2.0f);
        if (!keepRotation) {
            move->GetLerpTime() = Number(1.5f);
        }
        EXPECT_EQ(Run(*move), 1.0f);
        ExpectFrame(m_hero->GetLocalToWorld(), kHeroStart);
        const MoveCommonState& state = HeroState();
        EXPECT_EQ(state.m_nFlags & MoveCommonState::kMoveToFrame, MoveCommonState::kMoveToFrame);
        // Keeping the rotation reaches the entity as a flag of its own, so the code that carries
        // out the lerp knows it must change the position alone.
        EXPECT_EQ((state.m_nFlags & MoveCommonState::kMovePositionOnly) != 0, keepRotation);
        // Time is counted in 600 ticks to the second, so 1.5 seconds become 900 ticks, and the
        // empty lerp time becomes 0.
        EXPECT_EQ(state.m_tMoveRemaining, keepRotation ? cTimeValue(0) : cTimeValue(900));
        // The offset of 2 along the point's heading of 90 moves the target from (10, 0, 0) to (8,
        // 0, 0). With the rotation kept, the stored frame holds the hero's own heading of 30
        // instead of the point's 90.
        ExpectFrame(state.m_moveFrame, Frame(8.0f, 0.0f, 0.0f, keepRotation ? 30.0f : 90.0f));
    }
}

// Without "Entity Snapshot" a lerp follows the target's node for its whole time, offsets
// and rotations aside; with it the node's frame is taken once like a point.
TEST_F(gcDoEntityMoveToPointTest, ALerpToAnEntityNodeFollowsTheNodeUnlessItIsASnapshot)
{
    // The guide gets a place and heading unlike the hero's and the point's, so a frame taken from
    // the wrong object would show.
    m_guide->SetLocalToWorld(Frame(0.0f, -5.0f, 2.0f, 0.0f));
    for (const bool snapshot : {false, true}) {
        SCOPED_TRACE(snapshot);
        HeroState().CancelMoveRequest();
        MoveTo* const move = Make<MoveTo>();
        move->SetDestinationType(MoveTo::kEntityNode);
        move->GetTargetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant1));
        move->SetToNode(cName(snapshot ? "" : "Muzzle")); // a node the model lacks: its own frame
        move->SetFlags(MoveTo::kLerpToDestination | MoveTo::kDoNotAffectRotation
                       | (snapshot ? MoveTo::kEntitySnapshot : 0u));
        // Set in both passes but used only by the snapshot. A lerp that follows the node hands
        // over just the target, the node and the time.
        move->GetOffset(2) = Number(1.0f);
        move->GetLerpTime() = Number(0.5f);
        EXPECT_EQ(Run(*move), 1.0f);
        const MoveCommonState& state = HeroState();
        EXPECT_NE(state.m_nFlags & MoveCommonState::kMovePositionOnly, 0u);
        // Half a second at 600 ticks to the second.
        EXPECT_EQ(state.m_tMoveRemaining, cTimeValue(300));
        if (snapshot) {
            EXPECT_NE(state.m_nFlags & MoveCommonState::kMoveToFrame, 0u);
            // The guide's frame at (0, -5, 2) plus the offset of 1 upward gives a height of 3. The
            // heading is the hero's 30, because the rotation is kept.
            ExpectFrame(state.m_moveFrame, Frame(0.0f, -5.0f, 3.0f, 30.0f));
        } else {
            EXPECT_NE(state.m_nFlags & MoveCommonState::kMoveToEntityNode, 0u);
            // The request refers to the guide itself and not to a copied frame, which is what lets
            // the lerp follow a target that moves on the way.
            EXPECT_EQ(state.m_hMoveTarget.Get(), m_guide);
            // An index of -1 stands for no node, so the lerp follows the entity's own frame when
            // the name is not found in its model.
            EXPECT_EQ(state.m_nMoveNode, -1);
        }
        ExpectFrame(m_hero->GetLocalToWorld(), kHeroStart);
    }
}

TEST_F(gcDoEntityMoveToPointTest, TheNodeNameTakesTheIndexCutTowardZero)
{
    // The name and the text treat the index differently. For 2.9 the name gets the cut value,
    // "Hand2", while the text shows the operand as it is, ".Hand2.900". Cutting toward zero
    // matters below zero: -0.5 becomes 0, where rounding down would give -1. An empty index adds
    // nothing, and an empty node gives no text at all, not even the dot.
    struct Case {
        const char* node;
        std::optional<float> index;
        const char* name;
        const char* text;
    } const cases[] = {
        {"Hand", 2.9f, "Hand2", ".Hand2.900"},
        {"Hand", -0.5f, "Hand0", ".Hand-0.500"},
        {"Hand", {}, "Hand", ".Hand"},
        {"", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo* const move = Make<MoveTo>();
        move->SetToNode(cName(c.node));
        if (c.index) {
            move->GetNodeIndex() = Number(*c.index);
        }
        cName name;
        move->BuildNodeName(name);
        EXPECT_EQ(name, cName(c.name));
        // The buffer starts out as an empty string, so a call that writes nothing compares equal
        // to "" in the last case.
        char line[gcText::kLineSize] = "";
        gcText text(line);
        move->GetNodeText(text);
        EXPECT_STREQ(line, c.text);
    }
}

TEST_F(gcDoEntityMoveToPointTest, TextNamesTheMoveAndItsDestination)
{
    // Every case gets the same operands, so the text shows which of them each destination type
    // picks. "Net" appears only for a replicated move, "Lerp" replaces "Snap" with the flag, and
    // an empty lerp time reads as 0 seconds. For an unknown type the text ends after the verb.
    struct Case {
        MoveTo::gcMoveToTypes type;
        uint32_t flags;
        bool net;
        const char* text;
    } const cases[] = {
        {MoveTo::kPoint, 0, false, "<Initiator>.SnapToPoint( <TempObject2> )"},
        {MoveTo::kPoint, MoveTo::kLerpToDestination, true,
            "<Initiator>.NetLerpToPoint( <TempObject2> ) over 0 seconds"},
        {MoveTo::kEntityNode, 0, false, "<Initiator>.SnapToEntityNode( <Participant1>.Hand2.000 )"},
        {MoveTo::kEventLocation, 0, true, "<Initiator>.NetSnapToEventLocation"},
        {MoveTo::kCamera, MoveTo::kLerpToDestination, false,
            "<Initiator>.LerpToCamera( Viewport1.Camera ) over 0 seconds"},
        {static_cast<MoveTo::gcMoveToTypes>(9), 0, false, "<Initiator>.Snap"},
    };
    for (const Case& c : cases) {
        MoveTo* const move = Make<MoveTo>();
        move->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject2));
        move->GetTargetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant1));
        move->SetToNode(cName("Hand"));
        move->GetNodeIndex() = Number(2.0f);
        move->SetDestinationType(c.type);
        move->SetFlags(c.flags);
        move->SetNetReplicate(c.net);
        EXPECT_EQ(Text(*move), c.text);
    }
    MoveTo* const timed = ToPoint();
    timed->SetFlags(MoveTo::kLerpToDestination);
    timed->GetLerpTime() = Number(1.5f);
    // Only the ending is searched for, as this move refers to its point by handle and the wording
    // of that part is not what is tested here.
    EXPECT_NE(Text(*timed).find(" over 1.500 seconds"), std::string::npos) << Text(*timed);
}

// The editor's conditions, through the groups the class's group is the last of.
TEST_F(gcDoEntityMoveToPointTest, TheEditorOffersWhatTheDestinationAndFlagsUse)
{
    // Collects the properties that apply to the given action as "group/name". The group is part of
    // the entry because both override groups contain names such as "Override Heading".
    const auto offered = [](const MoveTo& move) {
        std::vector<std::string> names;
        // Starts at the class's last group and follows the parents, stopping at the group that
        // belongs to gcAction, so that the properties common to actions stay out of the lists.
        for (const cPropertyGroup* group = move.GetProperties(); group != nullptr && group != gcAction::Properties();
             group = group->GetParent()) {
            std::vector<std::string> own;
            for (const cPropertyDesc* d = group->GetFirst(); d != nullptr; d = d->GetNext()) {
                if (d->IsApplicable(move)) {
                    own.push_back(std::string(group->GetName()) + "/" + d->GetName());
                }
            }
            // The walk goes from last group to first, so each group is put in front of those
            // already collected. Networking is met first and ends up last, and the properties
            // inside a group keep their own order.
            names.insert(names.begin(), own.begin(), own.end());
        }
        return names;
    };
    const std::vector<std::string> offset = {"Destination Offset/Offset Reference Rotation",
        "Destination Offset/Override Heading", "Destination Offset/Override Pitch", "Destination Offset/Override Roll",
        "Destination Offset/Offset X", "Destination Offset/Offset Y", "Destination Offset/Offset Z"};
    const std::vector<std::string> final = {"Final Orientation Override/Final Rotation",
        "Final Orientation Override/Override Heading", "Final Orientation Override/Override Pitch",
        "Final Orientation Override/Override Roll"};
    // Puts the lists together in the order given, so each expected list reads as the groups an
    // editor shows from top to bottom.
    const auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    const std::vector<std::string> general = {"General/Entity", "General/Destination Type", "General/MoveTo Flags"};
    const std::vector<std::string> lerp = {"General/Lerp Time"};
    const std::vector<std::string> net = {"Networking/Net Replicate"};
    const std::vector<std::string> node = {"Destination Entity/Target Entity", "Destination Entity/To Node",
        "Destination Entity/Node Index"};
    // The conditions build on each other: a lerp adds its time, a lerp along a node hides the
    // offset and final groups because following ignores them, and a snapshot brings both back.
    // Keeping the rotation hides only the final group. The event's location has no group of its
    // own, having nothing to choose.
    struct Case {
        const char* what;
        MoveTo::gcMoveToTypes type;
        uint32_t flags;
        std::vector<std::string> expected;
    } const cases[] = {
        {"a new action", MoveTo::kPoint, 0,
            join({general, {"Destination Point/Desired Point"}, offset, final, net})},
        {"a lerp to a point", MoveTo::kPoint, MoveTo::kLerpToDestination,
            join({general, lerp, {"Destination Point/Desired Point"}, offset, final, net})},
        {"a lerp along a node", MoveTo::kEntityNode, MoveTo::kLerpToDestination, join({general, lerp, node, net})},
        {"a lerp to a node's snapshot", MoveTo::kEntityNode, MoveTo::kLerpToDestination | MoveTo::kEntitySnapshot,
            join({general, lerp, node, offset, final, net})},
        {"a lerp keeping the rotation", MoveTo::kCamera, MoveTo::kLerpToDestination | MoveTo::kDoNotAffectRotation,
            join({general, lerp, {"Destination Camera/Desired Camera"}, offset, net})},
        {"the event's location", MoveTo::kEventLocation, 0, join({general, offset, final, net})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveTo* const move = Make<MoveTo>();
        move->SetDestinationType(c.type);
        move->SetFlags(c.flags);
        EXPECT_EQ(offered(*move), c.expected);
    }
}

TEST_F(gcDoEntityMoveToPointTest, TheFlagsPropertySetsAndClearsSingleBits)
{
    MoveTo* const move = Make<MoveTo>();
    move->SetFlag(MoveTo::kOffsetHeightLocal, true);
    move->SetFlag(MoveTo::kEntitySnapshot, true);
    move->SetFlag(MoveTo::kOffsetHeightLocal, false);
    EXPECT_EQ(move->GetFlags(), uint32_t {MoveTo::kEntitySnapshot});
    // A mask of several bits counts as set when one of them is. Here only kEntitySnapshot is set,
    // yet the test together with kLerpToDestination answers true.
    EXPECT_TRUE(move->GetFlag(MoveTo::kEntitySnapshot | MoveTo::kLerpToDestination));
    EXPECT_FALSE(move->GetFlag(MoveTo::kOffsetHeightLocal));
}

// Versions 5 and 6 hold fewer fields: what they lack keeps the new action's value, except
// that a version-5 move keeping its rotation measures its offset in the entity's rotation.
class gcDoEntityMoveToPointBlockTest : public gcDoEntityMoveToPointTest {
protected:
    // Stores an action under the given version and reads the block into another one. The offset
    // rotation, final rotation, roll override and camera are set to values a new action does not
    // have, so the caller can tell a field that was read from one that kept its initial value.
    bool ReadAs(unsigned int version, uint32_t flags, MoveTo& into)
    {
        auto* const old = new (&m_pool, __FILE__, __LINE__) tScriptClassOfVersion<MoveTo>(nullptr, version);
        old->SetFlags(flags);
        old->SetDestinationType(MoveTo::kEntityNode);
        old->SetToNode(cName("Hand"));
        old->GetOffset(2) = Number(4.0f);
        old->GetOffsetOverride(2) = Number(5.0f);
        old->SetOffsetRotation(MoveTo::kOffsetSource);
        old->SetFinalRotation(MoveTo::kFinalDestination);
        old->GetCamera().SetCameraType(gcDesiredCamera::kViewport3);
        old->SetNetReplicate(true);
        const bool read = StoreAndRead(m_folder.Path("move.dat"), *old, into);
        // The written action comes from the pool and is needed only until the read is done. The
        // result is kept first, so it can be returned after the delete.
        delete old;
        return read;
    }
    const TemporaryDataFolder m_folder;
};

TEST_F(gcDoEntityMoveToPointBlockTest, EachVersionReadsTheFieldsItStores)
{
    // The expected values differ by version although the same ones are written each time. Both
    // version 5 rows are written with kOffsetSource. The first reads it back only because of
    // kDoNotAffectRotation, and the second ends with the new action's kOffsetDestination. Version
    // 6 adds both rotation settings and the roll, and version 7 adds the camera.
    struct Case {
        unsigned int version;
        uint32_t flags;
        MoveTo::gcMoveToOffsetRotTypes offsetRotation;
        MoveTo::gcMoveToFinalRotTypes finalRotation;
        bool roll;
        gcDesiredCamera::gcType camera;
    } const cases[] = {
        {5, MoveTo::kDoNotAffectRotation, MoveTo::kOffsetSource, MoveTo::kFinalOffsetReference, false,
            gcDesiredCamera::kEntity},
        {5, MoveTo::kLerpToDestination, MoveTo::kOffsetDestination, MoveTo::kFinalOffsetReference, false,
            gcDesiredCamera::kEntity},
        {6, MoveTo::kLerpToDestination, MoveTo::kOffsetSource, MoveTo::kFinalDestination, true,
            gcDesiredCamera::kEntity},
        {7, MoveTo::kLerpToDestination, MoveTo::kOffsetSource, MoveTo::kFinalDestination, true,
            gcDesiredCamera::kViewport3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        MoveTo* const read = MoveTo::New(&m_pool, nullptr);
        ASSERT_TRUE(ReadAs(c.version, c.flags, *read));
        EXPECT_EQ(read->GetFlags(), c.flags);
        EXPECT_EQ(read->GetDestinationType(), MoveTo::kEntityNode);
        EXPECT_EQ(read->GetToNode(), cName("Hand"));
        EXPECT_FLOAT_EQ(read->GetOffset(2).Evaluate(), 4.0f);
        EXPECT_TRUE(read->GetNetReplicate());
        EXPECT_EQ(read->GetOffsetRotation(), c.offsetRotation);
        EXPECT_EQ(read->GetFinalRotation(), c.finalRotation);
        // A new action's override is empty, so an operand being present at all shows that the
        // block supplied it.
        EXPECT_EQ(read->GetOffsetOverride(2).Get() != nullptr, c.roll);
        EXPECT_EQ(read->GetCamera().GetCameraType(), c.camera);
        delete read;
    }
}

TEST_F(gcDoEntityMoveToPointBlockTest, ABlockOutsideVersionsFiveToSevenFailsTheRead)
{
    // The versions just below and just above the accepted range of 5 to 7, so a limit that is off
    // by one would show.
    for (const unsigned int version : {4u, 8u}) {
        SCOPED_TRACE(version);
        MoveTo* const read = MoveTo::New(&m_pool, nullptr);
        // In place before the read, so it takes in whatever the failed read may log. The text is
        // not compared.
        const LogCapture log;
        EXPECT_FALSE(ReadAs(version, 0, *read));
        delete read;
    }
}

} // namespace
