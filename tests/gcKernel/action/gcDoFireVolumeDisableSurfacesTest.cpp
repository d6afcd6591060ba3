// FireVolume Disable Surfaces: a volume that resolves or not, its two listings, its records
// and stored block.

#include "FireActionTestSupport.h"

#include "gcKernel/action/gcDoFireVolumeDisableSurfaces.h"

#include <gtest/gtest.h>

namespace {

using FireVolumeDisableSurfaces = gcDoFireVolumeDisableSurfaces;

// Checks one action that switches a volume's surfaces off or on according to a single flag.
// Evaluate runs with the fixture's volume as initiator and with none, the flag picks the verb in
// the listing, and the stored block is compared byte for byte with one written by hand before
// being read into a second action.
class gcDoFireVolumeDisableSurfacesTest : public tFireActionTest {
protected:
    ~gcDoFireVolumeDisableSurfacesTest() override { delete m_action; }

    FireVolumeDisableSurfaces* m_action = FireVolumeDisableSurfaces::New(&m_pool, nullptr);
};

TEST_F(gcDoFireVolumeDisableSurfacesTest, AnswersOneWithAVolumeOrWithoutForBothSwitches)
{
    for (const bool enable : {false, true}) {
        m_action->SetEnable(enable);
        // The casts give both elements the type cBase*, without which the list's type could not be
        // deduced. The answer is 1 in all four combinations, so it does not tell whether a volume
        // was found.
        for (cBase* const initiator : {static_cast<cBase*>(m_volume), static_cast<cBase*>(nullptr)}) {
            const auto frame = RunWith(initiator);
            EXPECT_EQ(m_action->Evaluate(), 1.0f) << enable;
        }
    }
}

TEST_F(gcDoFireVolumeDisableSurfacesTest, ListsWhichWayItSwitchesAndShowsTheSwitch)
{
    // Has to be checked before SetEnable changes the flag.
    EXPECT_FALSE(m_action->IsEnable()) << "disables by default";
    EXPECT_EQ(TextOf(*m_action), "<Initiator>.DisableSurfaces()");
    m_action->SetEnable(true);
    EXPECT_EQ(TextOf(*m_action), "<Initiator>.EnableSurfaces()");

    const cPropertyGroup& records = *FireVolumeDisableSurfaces::Properties();
    const cPropertyDesc* const volume = records.GetFirst();
    ASSERT_NE(volume, nullptr);
    EXPECT_STREQ(volume->GetName(), "Fire Volume");
    ASSERT_NE(volume->GetNext(), nullptr);
    EXPECT_STREQ(volume->GetNext()->GetName(), "Enable");
    EXPECT_STREQ(volume->GetNext()->GetDescription(), "Enables surfaces if checked.  Disables if not.");
    EXPECT_EQ(volume->GetNext()->GetNext(), nullptr);
}

TEST_F(gcDoFireVolumeDisableSurfacesTest, StoresTheVolumeThenTheSwitchAndReadsOnlyVersionOne)
{
    // Neither the helper nor the flag keeps its default, so a value that was not read back would
    // show.
    m_action->GetFireVolume().SetHelper(gcDesiredFireVolumeHelper(gcDesiredObjectHelper::kTempObject4));
    m_action->SetEnable(true);
    const auto byHand = [&](cWriteBlock& block) {
        m_action->GetFireVolume().Write(block.GetFile());
        // A literal, not the action's flag, so the expected bytes do not depend on what the action
        // reports.
        block.Write(true);
    };
    const Bytes expected = HandWritten(*m_action, 1, byHand);
    EXPECT_EQ(WriteDataFile(m_folder.Path("written.dat"), [&](cFile& file) { m_action->Write(file); }), expected);

    FireVolumeDisableSurfaces* const read = FireVolumeDisableSurfaces::New(&m_pool, nullptr);
    EXPECT_TRUE(ReadHandWritten(*read));
    EXPECT_TRUE(read->IsEnable());
    EXPECT_EQ(read->GetFireVolume().GetHelper(), m_action->GetFireVolume().GetHelper());
    // The same body under version 2: the refusal can come from the version alone.
    HandWritten(*m_action, 2, byHand);
    const LogCapture log;
    EXPECT_FALSE(ReadHandWritten(*read));
    delete read;
}

} // namespace
