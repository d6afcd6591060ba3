/*
 * Sends entity messages through an in-memory bit stream and checks what arrives. RoundTrip writes
 * a message into the fixture's byte array, has the registered type make an empty message and lets
 * that read the bytes back; sender and receiver share one process, so an entity found by key must
 * be the very same object. The refusal tests skip RoundTrip and call Write on a stream marked
 * dirty beforehand, expecting a clean stream with no bits in it. Bit counts are checked where the
 * width of the message matters.
 */
#include "EntityTestSupport.h"

#include "gcKernel/entity/gcMsgAckEntityState.h"
#include "gcKernel/entity/gcMsgAttachEntity.h"
#include "gcKernel/entity/gcMsgEntityDestroy.h"
#include "gcKernel/entity/gcMsgEntityMoveTo.h"
#include "gcKernel/entity/gcMsgEntitySpawn.h"
#include "gcKernel/entity/gcMsgUpdateEntityState.h"
#include "gcKernel/entity/gcMsgUpdateEntityStateSimulated.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Entities and a template filed under keys of their own and loaded, so that their handles
// and keys resolve.
class gcEntityNetMessagesTest : public testing::Test {
protected:
    // Writes message and reads the stream back into a new message of its registered type.
    template <class M>
    M& RoundTrip(const nwMsg& message, const nwMsgType* type)
    {
        cOutStream out(m_bytes, sizeof(m_bytes), false);
        message.Write(out, nwSocketHandle(), nwAddress(), nwConnectionHandle());
        // The offset counts bits, while the reader below is given whole bytes.
        m_nBits = out.GetCurrentOffset();
        m_bDirty = out.IsDirty();
        // The received message is built in m_buffer, so the reference RoundTrip returns is good
        // only until the next RoundTrip.
        nwMsg* const received = type->New(m_buffer);
        // Limiting the reader to the bytes written makes a Read that takes more than Write put
        // show as an overflow. Padding hides small excesses: 33 bits fill 5 bytes and leave 7 bits
        // unnoticed, which is why some tests also compare m_nBits.
        cInStream in(m_bytes, out.NumBytesWritten());
        received->Read(in, nwSocketHandle(), nwAddress(), nwConnectionHandle());
        EXPECT_FALSE(in.HasBufferOverflowed());
        // The cast is unchecked, so M and type must name the same message class.
        return *static_cast<M*>(received);
    }

    gcEntity* Entity(const char* name, uint32_t id)
    {
        // The id makes the key unique, so two entities of one test need different ids for lookups
        // by key to tell them apart.
        return m_scope.MakeEntity(m_pTemplate, name, cGUID(0xE17, id));
    }

    // The initialisers below run in declaration order and call the scope, then use the template,
    // so the scope must stay first and the template ahead of the entities.
    tEntityScope m_scope;
    gcEntityTemplate* m_pTemplate = m_scope.MakeTemplate("Barrel", 1, cGUID(0x7E, 1));
    gcEntity* m_pParent = Entity("Cart", 1);
    gcEntity* m_pChild = Entity("Crate", 2);
    uint8_t m_bytes[256] = {};
    nwMsgBuffer m_buffer;
    int m_nBits = 0;
    bool m_bDirty = false;
};

TEST_F(gcEntityNetMessagesTest, TypesAreRegisteredUnderTheirIds)
{
    const struct {
        const nwMsgType* type;
        unsigned char id;
        const char* name;
        bool quiet;
    } cases[] = {
        {gcMsgEntitySpawn::Type(), 6, "gcMsgEntitySpawn", true},
        {gcMsgAckEntityState::Type(), 7, "gcMsgAckEntityState", true},
        {gcMsgUpdateEntityState::Type(), 17, "gcMsgUpdateEntityState", true},
        {gcMsgEntityDestroy::Type(), 22, "gcMsgEntityDestroy", false},
        {gcMsgUpdateEntityStateSimulated::Type(), 23, "gcMsgUpdateEntityStateSimulated", true},
        {gcMsgEntityMoveTo::Type(), 25, "gcMsgEntityMoveTo", false},
        {gcMsgAttachEntity::Type(), 26, "gcMsgAttachEntity", false},
    };
    for (const auto& c : cases) {
        // Asserted, because the lines below dereference the type.
        ASSERT_NE(c.type, nullptr) << c.name;
        // Going through the registry by number catches a type that is registered under another id
        // or displaced by a second one.
        EXPECT_EQ(nwMsgType::GetTypeFromId(c.id), c.type) << c.name;
        EXPECT_STREQ(c.type->GetName(), c.name);
        EXPECT_EQ((c.type->GetFlags() & nwMsgType::kFlag_Quiet) != 0, c.quiet) << c.name;
    }
}

TEST_F(gcEntityNetMessagesTest, ASpawnNoticeNamesTheTemplateAndFindsTheEntityByKey)
{
    const auto& received = RoundTrip<gcMsgEntitySpawn>(gcMsgEntitySpawn(m_pChild), gcMsgEntitySpawn::Type());
    EXPECT_EQ(received.GetTemplate().Get(), m_pTemplate);
    EXPECT_EQ(received.GetKey(), cObjectKey(m_pChild));
    EXPECT_EQ(received.GetEntity(), m_pChild);
    // The template's key, then the entity's, each a compact 32-bit word.
    EXPECT_EQ(m_nBits, 2 * 33);
}

TEST_F(gcEntityNetMessagesTest, ADestroyNoticeCarriesTheKeyAlone)
{
    const auto& received =
        RoundTrip<gcMsgEntityDestroy>(gcMsgEntityDestroy(cObjectKey(m_pChild)), gcMsgEntityDestroy::Type());
    EXPECT_EQ(received.GetKey(), cObjectKey(m_pChild));
    // One compact key takes 33 bits; a template key beside it, as in the spawn notice, would make
    // 66.
    EXPECT_EQ(m_nBits, 33);
}

TEST_F(gcEntityNetMessagesTest, AnAttachMessageCarriesNodesOfNineBits)
{
    const struct {
        int node;
        // The flag alternates from row to row, so a fixed or misplaced bit cannot pass for all the
        // nodes.
        bool activate;
    } cases[] = {{-1, true}, {0, false}, {1, true}, {200, false}, {gcEntity::kMaxReplicatedAttachNode, true}};
    for (const auto& c : cases) {
        const auto& received = RoundTrip<gcMsgAttachEntity>(gcMsgAttachEntity(m_pChild, m_pParent, c.node, c.activate),
                                                             gcMsgAttachEntity::Type());
        EXPECT_EQ(received.GetEntity(), m_pChild) << c.node;
        EXPECT_EQ(received.GetParent(), m_pParent) << c.node;
        EXPECT_EQ(received.GetNode(), c.node);
        EXPECT_EQ(received.GetActivate(), c.activate) << c.node;
        EXPECT_TRUE(received.IsFull());
    }
}

// A node the nine bits would bring back as another is not sent at all.
TEST_F(gcEntityNetMessagesTest, AnAttachMessageRefusesANodeItCannotCarry)
{
    // The first value is 256, one past the limit. The low nine bits of 511 are all ones, the same
    // as those of -1, so it could arrive as -1. While -1 is carried, -2 is already refused.
    for (int node : {gcEntity::kMaxReplicatedAttachNode + 1, 511, -2}) {
        // A capture for each pass makes sure the message comes from this write and not from an
        // earlier one.
        const LogCapture log;
        cOutStream out(m_bytes, sizeof(m_bytes), false);
        // Marked first, so that a clean stream afterwards proves that Write cleared the mark.
        out.SetDirty(true);
        gcMsgAttachEntity(m_pChild, m_pParent, node, true).Write(out, nwSocketHandle(), nwAddress(),
                                                                 nwConnectionHandle());
        EXPECT_FALSE(out.IsDirty()) << node;
        // An offset of zero means that the node is checked before the first field goes out,
        // leaving no half-written message.
        EXPECT_EQ(out.GetCurrentOffset(), 0) << node;
        EXPECT_TRUE(log.Contains("does not fit the message")) << node;
    }
}

// A snap carries the position in steps of 1/2048 and the angles in quarter degrees; a move
// along a node carries the target, the node, the time and the rotation flag.
TEST_F(gcEntityNetMessagesTest, AMoveToMessageCarriesBothForms)
{
    mOCS frame;
    frame.basis.SetHPR(30.0f, -10.25f, 5.5f);
    // Each coordinate is a whole number of steps, for example 0.25 × 2048 = 512, so the origin can
    // be compared exactly. The angles are whole quarter degrees too (-10.25 is -41 quarters), but
    // pass through a rotation matrix and need a tolerance.
    frame.origin.Set(-8191.5f, 0.25f, 1234.0f);
    const auto& snap = RoundTrip<gcMsgEntityMoveTo>(gcMsgEntityMoveTo(m_pChild, frame), gcMsgEntityMoveTo::Type());
    EXPECT_EQ(snap.GetEntity(), m_pChild);
    EXPECT_EQ(snap.GetKind(), gcMsgEntityMoveTo::kSnapToFrame);
    EXPECT_EQ(snap.GetFrame().origin, frame.origin);
    float h = 0.0f, p = 0.0f, r = 0.0f;
    snap.GetFrame().basis.GetHPR(h, p, r);
    EXPECT_NEAR(h, 30.0f, 1e-3f);
    EXPECT_NEAR(p, -10.25f, 1e-3f);
    EXPECT_NEAR(r, 5.5f, 1e-3f);
    // The key, the kind, 3 × 25 plain bits and 3 × 12 compact ones.
    EXPECT_EQ(m_nBits, 33 + 2 + 75 + 36);

    // The outer two are the ends of a signed ten-bit range. Keeping the rotation only for negative
    // nodes exercises both values of the flag.
    for (const int node : {-512, -1, 0, 511}) {
        const auto& follow = RoundTrip<gcMsgEntityMoveTo>(
            gcMsgEntityMoveTo(m_pChild, m_pParent, node, cTimeValue(900), node < 0), gcMsgEntityMoveTo::Type());
        EXPECT_EQ(follow.GetKind(), gcMsgEntityMoveTo::kFollowNode) << node;
        EXPECT_EQ(follow.GetEntity(), m_pChild) << node;
        EXPECT_EQ(follow.GetTarget(), m_pParent) << node;
        EXPECT_EQ(follow.GetNode(), node);
        EXPECT_EQ(follow.GetLength(), cTimeValue(900)) << node;
        EXPECT_EQ(follow.GetKeepRotation(), node < 0) << node;
    }
}

// A node or a position the fixed widths would bring back as another place is not sent at all.
TEST_F(gcEntityNetMessagesTest, AMoveToMessageRefusesAMoveItCannotCarry)
{
    const auto at = [](float x) {
        mOCS frame = mOCS::Identity();
        // The argument goes into y, between two coordinates that fit, so y alone can cause the
        // refusal.
        frame.origin.Set(1.0f, x, 2.0f);
        return frame;
    };
    // The constructors accept these values; it is Write that refuses them. The low ten bits of
    // 70000 are 368, which would look like a valid node. NaN makes every ordered comparison false,
    // so a check that only looks for values outside the limits would let it pass.
    const gcMsgEntityMoveTo refused[] = {
        gcMsgEntityMoveTo(m_pChild, m_pParent, 512, cTimeValue(1), false),
        gcMsgEntityMoveTo(m_pChild, m_pParent, -513, cTimeValue(1), false),
        gcMsgEntityMoveTo(m_pChild, m_pParent, 70000, cTimeValue(1), false),
        gcMsgEntityMoveTo(m_pChild, at(8192.0f)),
        gcMsgEntityMoveTo(m_pChild, at(-8192.5f)),
        gcMsgEntityMoveTo(m_pChild, at(std::nanf(""))),
        gcMsgEntityMoveTo(m_pChild, at(INFINITY)),
    };
    for (const gcMsgEntityMoveTo& message : refused) {
        const LogCapture log;
        cOutStream out(m_bytes, sizeof(m_bytes), false);
        out.SetDirty(true);
        message.Write(out, nwSocketHandle(), nwAddress(), nwConnectionHandle());
        EXPECT_FALSE(out.IsDirty()) << message.GetNode() << " " << message.GetFrame().origin.y;
        EXPECT_EQ(out.GetCurrentOffset(), 0);
        EXPECT_TRUE(log.Contains("does not fit the message"));
    }
    // In steps of 1/2048 a signed 25-bit number runs from -16777216 to 16777215. -8192 is exactly
    // the lowest, while 8192 would be 16777216, one too many.
    EXPECT_TRUE(gcMsgEntityMoveTo::FitsPosition(mVec3(-8192.0f, 8191.999f, 0.0f)));
}

// Without a resolving entity there is nothing to say; the acknowledgement and the spawn notice
// clear the dirty mark as the state message does.
TEST_F(gcEntityNetMessagesTest, MessagesOfAnEntityThatIsGoneSendNothing)
{
    gcEntity* const gone = nullptr;
    const gcMsgUpdateEntityState update(gone, true);
    const gcMsgAckEntityState ack(gone);
    const gcMsgEntitySpawn spawn(gone);
    // The casts give the braced list a single element type; three different pointer types could
    // not be deduced.
    for (const nwMsg* message : {static_cast<const nwMsg*>(&update), static_cast<const nwMsg*>(&ack),
                                 static_cast<const nwMsg*>(&spawn)}) {
        cOutStream out(m_bytes, sizeof(m_bytes), false);
        out.SetDirty(true);
        message->Write(out, nwSocketHandle(), nwAddress(), nwConnectionHandle());
        EXPECT_FALSE(out.IsDirty()) << message->GetType()->GetName();
        EXPECT_EQ(out.GetCurrentOffset(), 0) << message->GetType()->GetName();
    }
}

// The naming fields: the full flag, the key and, for a dynamic instance only, the template.
TEST_F(gcEntityNetMessagesTest, AStateMessageNamesItsEntity)
{
    const auto& received =
        RoundTrip<gcMsgUpdateEntityState>(gcMsgUpdateEntityState(m_pChild, true), gcMsgUpdateEntityState::Type());
    EXPECT_TRUE(received.IsFull());
    EXPECT_EQ(received.GetKey(), cObjectKey(m_pChild));
    EXPECT_EQ(received.GetEntity(), m_pChild);
    EXPECT_FALSE(received.IsDynamic());
    EXPECT_EQ(received.GetTemplate().Get(), nullptr) << "a placed entity's template is not sent";

    // This reuses the buffer behind received, so the checks on received have to come before it.
    const auto& simulated = RoundTrip<gcMsgUpdateEntityStateSimulated>(gcMsgUpdateEntityStateSimulated(m_pParent),
                                                                        gcMsgUpdateEntityStateSimulated::Type());
    EXPECT_TRUE(simulated.IsFull()) << "a simulated state starts full";
    EXPECT_EQ(simulated.GetEntity(), m_pParent);
}

TEST_F(gcEntityNetMessagesTest, DescriptionsNameTheEntityAndTemplate)
{
    char text[nwMsg::kDescriptionSize] = {};
    gcMsgAttachEntity(m_pChild, m_pParent, 3, true).GetDescription(text);
    EXPECT_STREQ(text, "Entity=Crate/Template=Barrel/Parent=Cart/Node=3/Activate=1");
    // Cleared between calls, so that no description owes anything to the text before it.
    std::memset(text, 0, sizeof(text));
    gcMsgAckEntityState(m_pChild).GetDescription(text);
    EXPECT_STREQ(text, "Entity=Crate");
    std::memset(text, 0, sizeof(text));
    // With no entity the description still has both parts, with placeholders in place of the
    // names.
    gcMsgUpdateEntityState(nullptr, false).GetDescription(text);
    EXPECT_STREQ(text, "Entity=<none>/Template=?");
}

} // namespace
