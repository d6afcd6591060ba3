// Entity Biped Set Shape: the shape and offset it hands the physics biped, the shapes and
// entities it refuses, its listing, and the block forms of every version it reads.

#include "../entity/controller/CreatureTestSupport.h"
#include "../value/EntityValueTestSupport.h"
#include "BipedSetShapeOldBlocks.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntityBipedSetShape.h"
#include "gcKernel/entity/controller/gcBipedController.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/physics/controller/eBipedController.h"
#include "mAlgebra/mBox.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using tShape = gcDoEntityBipedSetShape;

class gcDoEntityBipedSetShapeTest : public testing::Test {
protected:
    // Every test starts with this offset, which the moved body and the listing both expect. No
    // shape is set here, so a test that runs the action successfully has to supply one.
    gcDoEntityBipedSetShapeTest() { m_action->SetPositionOffset(mVec3(0.5f, 2.0f, 0.0f)); }

    float Run(gcEntity* entity) const
    {
        const tInitiatorFrame frame(entity);
        return m_action->Evaluate();
    }
    // The cast is unchecked. Use it only for an entity whose current physics controller exists and
    // is a biped, which is why the statue and the crate are never passed in.
    static eBipedController& Physics(gcEntity* entity)
    {
        return static_cast<eBipedController&>(*entity->GetModel().GetCurrentPhysicsController());
    }
    // Only the centre is wanted; the box is filled because the call returns both.
    static mVec3 BodyPosition(gcEntity* entity)
    {
        mBox box;
        mVec3 centre;
        Physics(entity).GetCullAABB(&box, &centre);
        return centre;
    }

    // The scene is declared first, so it is built before the walker and action that need it and
    // destroyed after them. The action's unique_ptr thus releases it while the scene's pool still
    // exists.
    tCreatureScene m_scene;
    gcEntity* m_walker = m_scene.MakeCreature<gcPCBipedControllerTemplate>("Walker", mVec3(0.0f, 0.0f, 1.0f));
    const std::unique_ptr<tShape> m_action {tShape::New(m_scene.Pool(), nullptr)};
};

TEST_F(gcDoEntityBipedSetShapeTest, TheShapeTruncatedAndTheOffsetGoToThePhysicsBiped)
{
    m_action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    const mVec3 before = BodyPosition(m_walker);
    // 0.9 is truncated to shape 0, the one shape the biped has. Rounding would give 1 and be
    // refused.
    m_action->GetColliderShape() = gcValNumber::Make(m_scene.Pool(), 0.9f);
    EXPECT_EQ(Run(m_walker), 1.0f);
    EXPECT_EQ(Physics(m_walker).GetCurrentBody(), 0);
    mVec3 moved;
    // The offset is added to where the body stood before the call, so the expected centre is the
    // old one plus (0.5, 2, 0).
    moved.Add(before, mVec3(0.5f, 2.0f, 0.0f));
    EXPECT_TRUE(BodyPosition(m_walker).ApproxEqual(moved, 1e-5f));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1.0 and 2.9 truncate to shapes past the last one and -1 lies below the first. NaN and 3.0e9
    // do not fit an int at all, and converting such a float is undefined in C++, so they have to
    // be caught before the conversion.
    for (const float shape : {1.0f, 2.9f, -1.0f, nan, 3.0e9f}) {
        SCOPED_TRACE(shape);
        m_action->GetColliderShape() = gcValNumber::Make(m_scene.Pool(), shape);
        EXPECT_EQ(Run(m_walker), 0.0f) << "the biped has one shape";
        EXPECT_EQ(Physics(m_walker).GetCurrentBody(), 0);
    }
}

TEST_F(gcDoEntityBipedSetShapeTest, AnEntityNotABipedWithoutAPhysicsBipedOrElsewhereGivesZero)
{
    m_action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    // The last argument leaves the statue without a physics biped, although its controller
    // template is the same as the walker's.
    gcEntity* const statue = m_scene.MakeCreature<gcPCBipedControllerTemplate>("Statue", mVec3(5.0f, 0.0f, 1.0f),
        false);
    gcEntity* const crate = m_scene.Scope().MakeEntity(m_scene.Scope().MakeTemplate("Crate", 0), "Crate01");
    gcEntity* const remote = m_scene.MakeRemoteCreature<gcPCBipedControllerTemplate>("Remote", mVec3(9.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    EXPECT_EQ(Run(statue), 0.0f);
    EXPECT_EQ(Run(crate), 0.0f);
    // The remote scope starts only now, so the statue and the crate were refused for their own
    // lack and not for being controlled elsewhere. The remote creature does have a physics biped,
    // whose body must stay at 0.
    const tRemoteScope elsewhere;
    EXPECT_EQ(Run(remote), 0.0f);
    EXPECT_EQ(Physics(remote).GetCurrentBody(), 0);
}

TEST_F(gcDoEntityBipedSetShapeTest, TheListingShowsAnEmptyShapeAsZeroAndOneDecimalPerOffset)
{
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.BipedController.SetShape( 0, offset{ 0.5, 2.0, 0.0 } )");
}

TEST_F(gcDoEntityBipedSetShapeTest, OldBlocksHoldTheShapeAsANumberAndVersionTwoNoOffset)
{
    struct tCase {
        unsigned int version;
        mVec3 offset;
    };
    // The same offset, 0.25 along X, is set before writing in each case. Only version 2 is
    // expected to lose it and read back as zero.
    const tCase cases[] = {
        {1, mVec3(0.25f, 0.0f, 0.0f)},
        {2, mVec3(0.0f, 0.0f, 0.0f)},
        {3, mVec3(0.25f, 0.0f, 0.0f)},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.version);
        // The 5 is the shape the old block stores as a plain number; reading must turn it into a
        // gcValNumber expression that evaluates to 5.
        tBipedSetShapeOfVersion stored(nullptr, c.version, 5);
        stored.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        stored.SetPositionOffset(mVec3(0.25f, 0.0f, 0.0f));
        const std::unique_ptr<tShape> read(tShape::New(m_scene.Pool(), nullptr));
        // The reader starts with an offset of nines, so the zero expected for version 2 has to be
        // written by Read and cannot be left over from construction.
        read->SetPositionOffset(mVec3(9.0f, 9.0f, 9.0f));
        ASSERT_TRUE(WriteThenReadInOuterBlock(m_scene.Folder().Path("shape.dat"),
            [&](cFile& file) { stored.Write(file); }, [&](cFile& file) { return read->Read(file, m_scene.Pool()); }));
        EXPECT_EQ(read->GetEntity().GetHelper(), gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        EXPECT_EQ(read->GetPositionOffset(), c.offset);
        ASSERT_NE(read->GetColliderShape().Get(), nullptr);
        EXPECT_EQ(read->GetColliderShape().Get()->GetType(), gcValNumber::Type());
        EXPECT_EQ(read->GetColliderShape().Evaluate(), 5.0f);

        // What was read from an old block is written in the current form and read once more, so
        // the converted shape must survive a save and not just the first load.
        const std::unique_ptr<tShape> again(tShape::New(m_scene.Pool(), nullptr));
        ASSERT_TRUE(WriteThenReadInOuterBlock(m_scene.Folder().Path("again.dat"),
            [&](cFile& file) { read->Write(file); }, [&](cFile& file) { return again->Read(file, m_scene.Pool()); }))
            << "saved again as a value block";
        EXPECT_EQ(again->GetColliderShape().Evaluate(), 5.0f);
    }
    // Version 5 is the case that must be refused: Read answers false instead of trying to
    // interpret the block.
    tScriptClassOfVersion<tShape> newer(nullptr, 5);
    const std::unique_ptr<tShape> read(tShape::New(m_scene.Pool(), nullptr));
    const LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_scene.Folder().Path("newer.dat"), [&](cFile& file) { newer.Write(file); },
        [&](cFile& file) { return read->Read(file, m_scene.Pool()); }));
}

} // namespace
