// FireVolume Extinguish: the kinds its flags select, in order, and never the explodeables,
// fire spreaders or people; a volume that resolves or not; its listing, records and stored
// block.

#include "FireActionTestSupport.h"

#include "gcKernel/action/gcDoFireVolumeExtinguish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FireVolumeExtinguish = gcDoFireVolumeExtinguish;

// Checks how four flags become the list of fire kinds that an action puts out in a volume. KindsOf
// copies that list into a vector, which lets the selection be tested without any fire burning.
// Evaluate is checked for its answer alone, and the stored block by comparing bytes and then by
// the kinds that a second action selects after reading it.
std::vector<int> KindsOf(const FireVolumeExtinguish& action)
{
    const FireVolumeExtinguish::sKinds kinds = action.GetKinds();
    // Just the first count entries of the array belong to the selection.
    return std::vector<int>(kinds.kinds, kinds.kinds + kinds.count);
}

class gcDoFireVolumeExtinguishTest : public tFireActionTest {
protected:
    ~gcDoFireVolumeExtinguishTest() override { delete m_action; }

    // Sets all four flags at once, so no case depends on the flags of the one before.
    void SetFlags(bool dynamicObjs, bool firePaths, bool gasJets, bool surfaces)
    {
        m_action->SetDynamicObjs(dynamicObjs);
        m_action->SetFirePaths(firePaths);
        m_action->SetGasJets(gasJets);
        m_action->SetSurfaces(surfaces);
    }

    FireVolumeExtinguish* m_action = FireVolumeExtinguish::New(&m_pool, nullptr);
};

TEST_F(gcDoFireVolumeExtinguishTest, PutsOutTheKindsWhoseFlagsAreSetInKindOrder)
{
    // The numbers are fire kinds: 0 for dynamic objects, 2 for fire paths, 4 for gas jets and 6
    // for surfaces. Kinds 1, 3 and 5 have no flag here.
    EXPECT_EQ(KindsOf(*m_action), (std::vector<int> {0, 2, 4, 6})) << "all four by default";
    struct tCase {
        bool dynamicObjs, firePaths, gasJets, surfaces;
        std::vector<int> kinds;
    };
    // The selected kinds are packed together. With dynamic objects and gas jets set the list is 0,
    // 4, with no gap for the fire paths between them.
    const tCase cases[] = {
        {false, false, false, false, {}},
        {false, false, false, true, {6}},
        {true, false, true, false, {0, 4}},
        {false, true, true, true, {2, 4, 6}},
    };
    for (const tCase& c : cases) {
        SetFlags(c.dynamicObjs, c.firePaths, c.gasJets, c.surfaces);
        EXPECT_EQ(KindsOf(*m_action), c.kinds);
    }
}

TEST_F(gcDoFireVolumeExtinguishTest, AnswersOneWithAVolumeOrWithoutAndWithNoFlagSet)
{
    for (cBase* const initiator : {static_cast<cBase*>(m_volume), static_cast<cBase*>(nullptr)}) {
        const auto frame = RunWith(initiator);
        EXPECT_EQ(m_action->Evaluate(), 1.0f);
        SetFlags(false, false, false, false);
        // Having nothing to put out is not a failure: the answer remains 1.
        EXPECT_EQ(m_action->Evaluate(), 1.0f);
    }
}

TEST_F(gcDoFireVolumeExtinguishTest, ListsItsVolumeWithoutTheFlagsAndShowsFiveRecords)
{
    EXPECT_EQ(TextOf(*m_action), "<Initiator>.Extinguish()");
    // Changes three of the four flags to show that the listing does not depend on them.
    SetFlags(false, true, false, false);
    EXPECT_EQ(TextOf(*m_action), "<Initiator>.Extinguish()");

    const cPropertyGroup& records = *FireVolumeExtinguish::Properties();
    EXPECT_EQ(records.GetParent(), gcAction::Properties());
    std::vector<std::string> names;
    for (const cPropertyDesc* d = records.GetFirst(); d != nullptr; d = d->GetNext()) {
        names.emplace_back(d->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Fire Volume", "Dynamic Objs", "Fire paths", "Gas Jets", "Surfaces"}));
    EXPECT_STREQ(records.FindProperty("Fire Volume")->GetDescription(), "Specifies the volume to use.");
}

TEST_F(gcDoFireVolumeExtinguishTest, StoresTheVolumeThenTheFourFlagsAndReadsOnlyVersionOne)
{
    m_action->GetFireVolume().SetHelper(gcDesiredFireVolumeHelper(gcDesiredObjectHelper::kIterator));
    SetFlags(true, false, false, true);
    const auto byHand = [&](cWriteBlock& block) {
        m_action->GetFireVolume().Write(block.GetFile());
        // Repeats the values given to SetFlags above, in the order the block stores them: dynamic
        // objects, fire paths, gas jets, surfaces. The two must be changed together.
        for (const bool flag : {true, false, false, true}) {
            block.Write(flag);
        }
    };
    const Bytes expected = HandWritten(*m_action, 1, byHand);
    EXPECT_EQ(WriteDataFile(m_folder.Path("written.dat"), [&](cFile& file) { m_action->Write(file); }), expected);

    FireVolumeExtinguish* const read = FireVolumeExtinguish::New(&m_pool, nullptr);
    EXPECT_TRUE(ReadHandWritten(*read));
    // The first and last flags were set, which gives kinds 0 and 6. The defaults would give all
    // four, so this also shows that the flags were read.
    EXPECT_EQ(KindsOf(*read), (std::vector<int> {0, 6}));
    EXPECT_EQ(read->GetFireVolume().GetHelper(), m_action->GetFireVolume().GetHelper());
    HandWritten(*m_action, 2, byHand);
    const LogCapture log;
    EXPECT_FALSE(ReadHandWritten(*read));
    delete read;
}

} // namespace
