// Save Game Op: the profile an operation picks and the refusals, the switches it sets, the
// fields each operation keeps and lists, and the blocks read.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoSaveGameOp.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcGameSettings.h"
#include "gcKernel/settings/gcProfile.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/system/eMemCard.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SaveGameOp = gcDoSaveGameOp;

// Settings of two profiles with a save-game set of two values (defaults 10 and 20), the
// current profile 1.
class gcDoSaveGameOpTest : public ScriptDataTest {
protected:
    // Builds the settings from the inside out: an enumeration with two entries, a set sized to
    // match with its defaults, then settings that hold the set. The profiles are reset after the
    // set is added and the counts are given, so that their values exist when a test reads or
    // writes them. The current profile is 1 rather than 0, so that acting on the current profile
    // can be told from acting on slot 0.
    gcDoSaveGameOpTest()
    {
        gcEnumeration* const keys = MakeLive<gcEnumeration>("Progress");
        for (int i = 0; i < 2; ++i) {
            gcEnumEntryRef entry;
            keys->AddNew(gcEnumerationEntry::New(&m_pool, keys), &entry);
        }
        gcFloatSet* const set = gcFloatSet::New(&m_pool, nullptr);
        set->SetEnumeration(cHandleT<gcEnumeration>(keys));
        set->SetSize(2);
        set->SetValue(0, 10.0f);
        set->SetValue(1, 20.0f);
        m_settings = gcGameSettings::New(&m_pool, nullptr);
        m_settings->GetSaveGameVariables().Add(set);
        m_settings->SetCounts(2, 1, 1);
        m_settings->Reset(&m_pool, false);
        m_settings->SetCurProfile(1);
        gcGameSettings::SetCurrent(m_settings);
    }
    // The current settings are cleared before the object is deleted, so the global pointer does
    // not outlive it. The network state and the auto-save switch are global too, and go back to
    // what they were so that later tests are not affected.
    ~gcDoSaveGameOpTest() override
    {
        delete m_op;
        gcGameSettings::SetCurrent(nullptr);
        delete m_settings;
        g_NetState = m_savedNetState;
        eMemCard::SetAutoSaveEnabled(m_savedAutoSave);
    }

    // Deletes the previous operation before making a new one, so a reference returned by an
    // earlier call is dead after the next. Finish with one operation before asking for another.
    SaveGameOp& Op(SaveGameOp::gcOp op)
    {
        delete m_op;
        m_op = SaveGameOp::New(&m_pool, nullptr);
        m_op->SetOp(op);
        return *m_op;
    }
    gcValNumber* Number(float value) { return gcValNumber::Make(&m_pool, value); }
    gcProfileValues& SaveGameValues(int profile) const { return m_settings->GetProfile(profile)->GetSaveGameValues(); }

    // The buffer starts zeroed and is copied into the string on return, so the result does not
    // depend on the local array.
    static std::string Text(const gcExpression& expression)
    {
        char buffer[256] = {};
        gcText text(buffer);
        expression.GetText(text);
        return buffer;
    }

    const gcConfig m_config {nullptr};
    gcGameSettings* m_settings = nullptr;
    SaveGameOp* m_op = nullptr;
    // Member initializers run before the constructor body and the test, so this and the next field
    // capture the global values before anything here changes them.
    const uint32_t m_savedNetState = g_NetState;
    const bool m_savedAutoSave = eMemCard::IsAutoSaveEnabled();
};

TEST_F(gcDoSaveGameOpTest, AProfileOperationActsOnTheSlotsProfileOrTheCurrentOne)
{
    // Both profiles start away from the default of 10, so a reset of either one shows. With slot 0
    // the first profile goes back to 10 and the current one keeps 1; with the slot cleared, the
    // current one is reset.
    SaveGameValues(0).SetNumber(0, 0, 1.0f);
    SaveGameValues(1).SetNumber(0, 0, 1.0f);
    const LogCapture log;
    SaveGameOp& reset = Op(SaveGameOp::kProfileResetSaveGame);
    reset.GetProfileSlot() = Number(0.0f);
    EXPECT_EQ(reset.Evaluate(), 1.0f);
    EXPECT_EQ(SaveGameValues(0).GetNumber(0, 0), 10.0f) << "back to the set's default";
    EXPECT_EQ(SaveGameValues(1).GetNumber(0, 0), 1.0f);
    EXPECT_TRUE(log.Contains("reset save game vars."));
    reset.GetProfileSlot().Clear();
    EXPECT_EQ(reset.Evaluate(), 1.0f);
    EXPECT_EQ(SaveGameValues(1).GetNumber(0, 0), 10.0f) << "no slot: the current profile";

    SaveGameValues(1).SetNumber(0, 0, 1.0f);
    // The settings hold profiles 0 and 1, so 2 and -1 fall just outside. The value 1.0 kept by the
    // current profile shows that a bad slot is refused and does not fall back to the current
    // profile as an empty slot does.
    for (const float slot : {2.0f, -1.0f}) {
        SaveGameOp& op = Op(SaveGameOp::kProfileResetSaveGame);
        op.GetProfileSlot() = Number(slot);
        EXPECT_EQ(op.Evaluate(), 0.0f) << "no profile " << slot;
        EXPECT_EQ(SaveGameValues(1).GetNumber(0, 0), 1.0f) << slot;
    }
    // Done last, since the helpers' settings are no longer current from here on. The fixture still
    // has its own pointer and deletes them.
    gcGameSettings::SetCurrent(nullptr);
    EXPECT_EQ(Op(SaveGameOp::kProfileSave).Evaluate(), 0.0f) << "no settings";
}

TEST_F(gcDoSaveGameOpTest, APureNetworkClientRefusesEveryOperation)
{
    g_NetState = kNetState_Networked | kNetState_Client;
    // Switched on first, so that an operation asking for off would leave a visible trace if the
    // client were allowed to run it. The same operation is then run as host and does switch it
    // off.
    eMemCard::SetAutoSaveEnabled(true);
    SaveGameOp& off = Op(SaveGameOp::kMemoryCardAutoSaveEnabled);
    off.GetSaveGameGroup() = Number(0.0f);
    EXPECT_EQ(off.Evaluate(), 0.0f);
    EXPECT_TRUE(eMemCard::IsAutoSaveEnabled());
    g_NetState = kNetState_Networked | kNetState_Hosting;
    EXPECT_EQ(off.Evaluate(), 1.0f) << "the host decides";
    EXPECT_FALSE(eMemCard::IsAutoSaveEnabled());
}

TEST_F(gcDoSaveGameOpTest, TheAutoSaveSwitchTakesTheGroupTruncated)
{
    // The group is cut toward zero and any nonzero result means on: 0.4 becomes 0 and switches
    // off, while -1.5 becomes -1 and switches on. The values alternate, so from the second case on
    // the switch has to change or stay as the table says.
    struct tCase {
        float group;
        bool enabled;
    } const cases[] = {{0.4f, false}, {1.0f, true}, {-1.5f, true}, {0.0f, false}};
    for (const tCase& c : cases) {
        SaveGameOp& op = Op(SaveGameOp::kMemoryCardAutoSaveEnabled);
        op.GetSaveGameGroup() = Number(c.group);
        EXPECT_EQ(op.Evaluate(), 1.0f);
        EXPECT_EQ(eMemCard::IsAutoSaveEnabled(), c.enabled) << c.group;
    }
    EXPECT_EQ(Op(static_cast<SaveGameOp::gcOp>(40)).Evaluate(), 1.0f) << "outside the table: nothing, and 1";
}

TEST_F(gcDoSaveGameOpTest, ChoosingAnOperationEmptiesTheFieldsItDoesNotUseAndListsTheRest)
{
    // The operation is chosen before its operands are filled in, because SetOp empties those the
    // chosen operation does not use. The four operands get different values so that the listing
    // shows which ones are included: 1 and 3 for a load, not the group's 2 or the buffer's 4.
    SaveGameOp& op = Op(SaveGameOp::kProfileLoad);
    op.GetProfileSlot() = Number(1.0f);
    op.GetSaveGameGroup() = Number(2.0f);
    op.GetLoadProfile() = Number(3.0f);
    op.GetSaveBufferIndex() = Number(4.0f);
    EXPECT_EQ(Text(op), "SaveGameOp( Profile Load, 1.000, 3.000 )");
    op.SetOp(SaveGameOp::kMemoryCardSetSlot);
    EXPECT_EQ(op.GetProfileSlot().Get(), nullptr) << "Set Slot shows the slot but starts it empty";
    EXPECT_EQ(op.GetLoadProfile().Get(), nullptr);
    EXPECT_NE(op.GetSaveBufferIndex().Get(), nullptr) << "the buffer is never emptied";
    EXPECT_EQ(Text(op), "SaveGameOp( Memory Card Set Slot, 0 )");
    // The buffer index set at the start survives both changes of operation, which is why 4.000
    // appears here without being set again. The group has to be given after SetOp.
    op.SetOp(SaveGameOp::kClearRegionSetCapture);
    op.GetSaveGameGroup() = Number(2.0f);
    EXPECT_EQ(Text(op), "SaveGameOp( ClearRegionSetCapture, 2.000, 4.000 )");
    // This operation takes no operands, so the listing has just its name, even with a group and a
    // buffer index set earlier.
    op.SetOp(SaveGameOp::kMemoryCardSpoofNANDBusy);
    EXPECT_EQ(Text(op), "SaveGameOp( Memory Card Spoof NAND Busy )");
}

TEST_F(gcDoSaveGameOpTest, AVersionFiveBlockReadsWithAnEmptyBuffer)
{
    SaveGameOp& op = Op(SaveGameOp::kMemoryCardSave);
    op.GetSaveGameGroup() = Number(2.0f);
    op.GetSaveBufferIndex() = Number(1.0f);
    // Returns a writer for the given version. The version is captured by value because the inner
    // function outlives this call's parameter; the operation is captured by reference and must
    // outlive the writer.
    const auto writeByHand = [&op](unsigned int version) {
        return [&op, version](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified name calls the base class's version directly. A virtual call would
            // write the whole operation here instead of just its base part.
            op.gcAction::Write(file);
            block.Write(int32_t {SaveGameOp::kMemoryCardSave});
            op.GetSaveGameGroup().Write(block);
            op.GetProfileSlot().Write(block);
            op.GetLoadProfile().Write(block);
            // The buffer index is the last field and exists from version 6 on, so a version 5
            // block simply ends before it.
            if (version >= 6) {
                op.GetSaveBufferIndex().Write(block);
            }
        };
    };
    // Compares the handwritten version 6 layout with what the class writes itself. This ties the
    // helper to the real format, so the version 5 block made by the same helper can be relied on
    // below.
    EXPECT_EQ(WriteDataFile(m_folder.Path("op.dat"), [&](cFile& file) { op.Write(file); }),
        WriteDataFile(m_folder.Path("hand.dat"), writeByHand(6)));
    SaveGameOp* const read = SaveGameOp::New(&m_pool, nullptr);
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("five.dat"), writeByHand(5),
        [&](cFile& file) { return read->Read(file, &m_pool); }));
    EXPECT_EQ(read->GetOp(), SaveGameOp::kMemoryCardSave);
    // The source operation does hold a buffer index of 1, so an empty one here means that the
    // reader left the field unset for version 5.
    EXPECT_EQ(read->GetSaveBufferIndex().Get(), nullptr);
    ASSERT_NE(read->GetSaveGameGroup().Get(), nullptr);
    delete read;
    // These lie on either side of the accepted versions 5 and 6: one too old, one too new.
    for (const unsigned int version : {4u, 7u}) {
        const LogCapture log;
        SaveGameOp* const other = SaveGameOp::New(&m_pool, nullptr);
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("other.dat"), writeByHand(version),
            [&](cFile& file) { return other->Read(file, &m_pool); }))
            << version;
        delete other;
    }
}

} // namespace
