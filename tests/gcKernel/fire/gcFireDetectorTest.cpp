// Fire detectors and fire volumes: the inside test of their spheres and boxes, the size
// rules, the events at the first fire and the last one out, the kinds watched, and their
// stored blocks.

#include "FireTestSupport.h"
#include "script/EventLogTestSupport.h"
#include "script/StateMachineTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireVolume.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Tests what a detector counts inside its volume, and how detectors and volumes store themselves.
// Containers enter the detector through UpdateObjStatus and burning nodes through AddNode; Update
// then sums both and compares with the state before to run the ignite or extinguish event. Those
// events write tags into the static event log. The containers have no owner and stand at the
// origin, so a test moves the volume and not the container to change what is inside. The storage
// tests write a block to a file and read it into a second object.
class gcFireDetectorTest : public StateMachineTest {
protected:
    gcFireDetectorTest() { tEventLog::s_lines.clear(); }
    ~gcFireDetectorTest() override
    {
        // The detector goes before the containers it may still list, so that it is never left
        // holding deleted ones.
        delete m_detector;
        delete m_volume;
        for (tFireCont* container : m_containers) {
            delete container;
        }
    }

    // A container without owner, which stands at the origin.
    tFireCont* Container()
    {
        // The fixture keeps the pointer and deletes it at the end, so a test can drop the return
        // value.
        m_containers.push_back(tFireCont::New(&m_pool, nullptr));
        return m_containers.back();
    }

    gcFireDetector* m_detector = gcFireDetector::New(&m_pool, nullptr);
    gcFireVolume* m_volume = gcFireVolume::New(&m_pool, nullptr);
    std::vector<tFireCont*> m_containers;
};

// The sphere compares strictly, while the box includes its faces. A box is given by its full
// sizes, so (2, 4, 6) reaches 1, 2 and 3 from its centre and (1, 2, 3) is its very corner.
TEST_F(gcFireDetectorTest, ASphereHoldsWhatLiesStrictlyWithinAndABoxItsFacesInItsOwnAxes)
{
    gcFireVolumeShape& shape = m_detector->GetShape();
    shape.SetSphereRadius(2.0f);
    EXPECT_TRUE(m_detector->IsPosInside(mVec3(1.9f, 0.0f, 0.0f)));
    EXPECT_FALSE(m_detector->IsPosInside(mVec3(2.0f, 0.0f, 0.0f))) << "on the sphere is outside";

    shape.SetType(gcFireVolumeShape::kBox);
    shape.SetBox(mVec3(2.0f, 4.0f, 6.0f));
    EXPECT_TRUE(m_detector->IsPosInside(mVec3(1.0f, 2.0f, 3.0f))) << "a corner of the faces is inside";
    EXPECT_FALSE(m_detector->IsPosInside(mVec3(1.01f, 0.0f, 0.0f)));

    mOCS turned = mOCS::Identity(); // a quarter turn about z: local x along world y
    turned.basis[0] = mVec3(0.0f, 1.0f, 0.0f);
    turned.basis[1] = mVec3(-1.0f, 0.0f, 0.0f);
    shape.GetVolume().SetLocalToWorld(turned);
    // In the turned box this point has local x = 0.9 and local y = -1.9, within 1 and 2. The next
    // one has local x = 1.9 and is outside, though an unturned box would give the opposite
    // answers.
    EXPECT_TRUE(m_detector->IsPosInside(mVec3(1.9f, 0.9f, 0.0f)));
    EXPECT_FALSE(m_detector->IsPosInside(mVec3(0.9f, 1.9f, 0.0f)));
}

// The radius follows the box whichever shape is in use, as half the diagonal: the unit box gives
// 1.732 / 2 = 0.866. Changing the type later therefore finds both sizes set.
TEST_F(gcFireDetectorTest, TheBoxSizeSetsTheSphereRadiusToHalfItsDiagonal)
{
    EXPECT_NEAR(m_detector->GetVolumeRadius(), 0.866f, 0.001f) << "as made: the unit box";
    EXPECT_EQ(m_detector->GetVolumeType(), gcFireVolumeShape::kSphere);
    m_volume->SetVolumeBox(mVec3(2.0f, 2.0f, 2.0f));
    EXPECT_NEAR(m_volume->GetRadius(), 1.732f, 0.001f);
    m_volume->SetVolumeType(gcFireVolumeShape::kBox);
    EXPECT_EQ(m_volume->GetVolume().GetVolumeType(), eVolume::kBox);
    m_volume->SetBoxHeight(4.0f);
    // Changing one side has to refresh the radius too: the box is now 2 by 2 by 4, which makes the
    // squared radius 24 / 4 = 6.
    EXPECT_FLOAT_EQ(m_volume->GetRadiusSq(), (4.0f + 4.0f + 16.0f) / 4.0f);
    EXPECT_EQ(m_volume->GetBoxWidth(), 2.0f);
}

// Events depend on the change between two updates, not on the flames themselves. Repeated updates
// with a fire burning stay silent, and so does the loss of one of two flames.
TEST_F(gcFireDetectorTest, TheFirstFireInsideAndTheLastOneOutRunTheirEventsOnce)
{
    tEventLog::Into(m_detector->GetOnIgnite(), "ignite");
    tEventLog::Into(m_detector->GetOnExtinguish(), "extinguish");
    tFireCont* const first = Container();
    tFireCont* const second = Container();
    m_detector->UpdateObjStatus(first);
    // Reporting a container again must not list it twice, or its flames and heat would be counted
    // double.
    m_detector->UpdateObjStatus(second);
    m_detector->UpdateObjStatus(second);
    EXPECT_EQ(m_detector->GetContainerCount(), 2) << "listed once";

    // Flames added to listed containers reach the detector only with the next Update, which reads
    // their totals afresh: 2 + 3 = 5.
    first->AddFlame(2.0f);
    second->AddFlame(3.0f);
    m_detector->Update();
    m_detector->Update(); // a second manager's call that frame
    EXPECT_EQ(m_detector->GetFlameCount(), 2);
    EXPECT_FLOAT_EQ(m_detector->GetHeatTotal(), 5.0f);
    first->RemoveFlame(2.0f);
    m_detector->Update();
    EXPECT_EQ(tEventLog::Tags(), "ignite");
    second->RemoveFlame(3.0f);
    m_detector->Update();
    EXPECT_EQ(tEventLog::Tags(), "ignite extinguish");

    m_detector->RemoveObj(first);
    EXPECT_EQ(m_detector->GetContainerCount(), 1);
}

// Nodes are kept in a tally of their own, which Update adds to the containers' totals. A node
// without a flame still gives its heat, so two calls at a rate of 4 make 8 but only one flame.
TEST_F(gcFireDetectorTest, BurningNodesOfTheSurfaceKindCountByTheirFlagsAndAreAddedToTheContainers)
{
    gcFireNode node;
    node.Create(100.0f);
    node.SetFlameTemplate(MakeFlameTemplate(&m_pool, 4.0f, 1.0f));
    m_detector->AddNode(node);
    // The same node is added again with its flag off and so plays the part of a second node.
    node.m_bHasFlame = false;
    m_detector->AddNode(node);
    m_detector->Update();
    EXPECT_EQ(m_detector->GetFlameCount(), 1);
    EXPECT_FLOAT_EQ(m_detector->GetHeatTotal(), 8.0f);
    // Removal reads the flag as it is at that moment, so it must match the one used when adding:
    // first the flameless entry is taken off, then the flag is set again for the other. Otherwise
    // the flame count would not return to 0.
    m_detector->RemoveNode(node);
    node.m_bHasFlame = true;
    m_detector->RemoveNode(node);
    m_detector->Update();
    EXPECT_EQ(m_detector->GetNodeFlameCount(), 0);
    EXPECT_FLOAT_EQ(m_detector->GetNodeHeatTotal(), 0.0f);
    // The template was made for this test alone, and the node holds the only pointer to it.
    delete node.m_pFlameTemplate;
}

TEST_F(gcFireDetectorTest, AContainerOutsideOrBeyondTheListsRoomIsNotCounted)
{
    LogCapture log;
    // The volume's centre is now 10 from the container, far beyond its radius of about 0.866.
    m_detector->GetShape().GetVolume().SetLocalToWorld(mOCS(mVec3(10.0f, 0.0f, 0.0f), mBasis::Identity()));
    m_detector->UpdateObjStatus(Container());
    EXPECT_EQ(m_detector->GetContainerCount(), 0) << "the container stands at the origin";

    m_detector->GetShape().GetVolume().SetLocalToWorld(mOCS::Identity());
    // The loop runs once more than the list has room, so the last container is the one refused.
    // The count must stop at the limit and the log must say so.
    for (int i = 0; i <= gcFireDetector::kMaxContainers; ++i) {
        m_detector->UpdateObjStatus(Container());
    }
    EXPECT_EQ(m_detector->GetContainerCount(), gcFireDetector::kMaxContainers);
    EXPECT_TRUE(log.Contains("holds [128] containers, its most"));
}

// Each flag switched off here differs from a detector as made, so reading them back as false shows
// that they came from the file.
TEST_F(gcFireDetectorTest, TheBlocksComeBackAndAVersionOneDetectorKeepsItsFirePathFlag)
{
    m_detector->SetName("Hall");
    m_detector->GetShape().SetType(gcFireVolumeShape::kBox);
    m_detector->GetShape().SetBox(mVec3(3.0f, 4.0f, 5.0f));
    m_detector->SetDetecting(gcFireCont::kHuman, false);
    m_detector->SetDetecting(gcFireCont::kFirePath, false);
    const std::string path = m_folder.Path("detector.fdt");
    WriteDataFile(path, [&](cFile& file) { m_detector->Write(file); });
    gcFireDetector* const read = gcFireDetector::New(&m_pool, nullptr);
    {
        // The block ends the reading before the same path is written again below.
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(read->Read(file, &m_pool));
    }
    EXPECT_EQ(read->GetVolumeType(), gcFireVolumeShape::kBox);
    EXPECT_EQ(read->GetVolumeBox(), mVec3(3.0f, 4.0f, 5.0f));
    EXPECT_FALSE(read->IsDetectingHuman());
    EXPECT_FALSE(read->IsDetectingFirePath());
    EXPECT_FALSE(read->IsActive()) << "stored inactive";

    // Version 1: no "Fire Path" between "Explodeable" and "Gas Jet".
    WriteDataFile(path, [&](cFile& file) {
        // Written by hand in the order the reader expects, because the detector's own Write
        // includes the fire path flag. A value left out or moved here would shift those after it.
        cWriteBlock block(file, 1);
        WriteEmptyObjectPart(file);
        m_detector->GetOnExtinguish().Write(file);
        m_detector->GetOnIgnite().Write(file);
        eColor(gcFireDetector::kDefaultColor).Write(block);
        m_detector->GetShape().Write(block);
        // The only false among the five kinds belongs to the human flag. If the reader took a fire
        // path flag from this version, the values after it would move by one place and the checks
        // below would catch it.
        for (const bool flag : {false, true, true, true, false, true}) { // active, 5 kinds
            block.Write(flag);
        }
        block.Write(int32_t {0});
    });
    gcFireDetector* const old = gcFireDetector::New(&m_pool, nullptr);
    {
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(old->Read(file, &m_pool));
    }
    // The block holds no value for this kind, so the reader must leave the member as New set it.
    EXPECT_TRUE(old->IsDetectingFirePath()) << "kept as made";
    EXPECT_TRUE(old->IsDetectingGasJet());
    EXPECT_FALSE(old->IsDetectingHuman());
    delete read;
    delete old;
}

// Box, type and active flag are changed before writing, so a reader that skipped one of them would
// show its starting value. The second half feeds the reader a shape number it has to refuse.
TEST_F(gcFireDetectorTest, AVolumeComesBackFromItsBlockAndRefusesAnUnknownShape)
{
    m_volume->SetVolumeType(gcFireVolumeShape::kBox);
    m_volume->SetVolumeBox(mVec3(1.0f, 2.0f, 3.0f));
    m_volume->Activate(true);
    const std::string path = m_folder.Path("volume.fv");
    WriteDataFile(path, [&](cFile& file) { m_volume->Write(file); });
    gcFireVolume* const read = gcFireVolume::New(&m_pool, nullptr);
    {
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(read->Read(file, &m_pool));
    }
    EXPECT_EQ(read->GetBox(), mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(read->GetVolumeType(), gcFireVolumeShape::kBox);
    EXPECT_TRUE(read->IsActive());

    LogCapture log;
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, gcFireVolume::kVersion);
        WriteEmptyObjectPart(file);
        eColor(gcFireVolume::kDefaultColor).Write(block);
        // The inner volume is written in its proper form, so that the refusal can come only from
        // the type number that follows it.
        m_volume->GetVolume().Write(block);
        block.Write(int32_t {2}); // a plane is no fire volume
        block.Write(true);
    });
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    // Reading has to report failure to its caller as well as log it. The object itself stays
    // allocated, so the test still deletes it.
    EXPECT_FALSE(read->Read(file, &m_pool));
    EXPECT_TRUE(log.Contains("none of the fire volume types"));
    delete read;
}

} // namespace
