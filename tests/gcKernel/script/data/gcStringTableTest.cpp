/*
 * Tests strings, the table that holds them in slots, and the group of tables. A sub-handle names a
 * string by its slot index and a tag in the bits above it; several cases check that it stays good
 * while other slots change and stops matching once its string is gone. The rest cover the stored
 * form, with blocks written by hand to imitate older versions and damaged data. Strings made
 * through MakeTable belong to the table, while those made without an owner are deleted by the
 * test.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/data/gcStringTableGroup.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstring>
#include <string>

namespace {

using tSub = cSubHandleT<gcString>;

class gcStringTableTest : public ScriptDataTest {
protected:
    gcStringTable* MakeTable(std::initializer_list<const char16_t*> texts)
    {
        gcStringTable* const table = MakeLive<gcStringTable>("Dialog");
        for (const char16_t* text : texts) {
            gcString* const string = gcString::New(&m_pool, table);
            string->Set(text);
            gcStringRef ref;
            table->AddNew(string, &ref);
        }
        return table;
    }
    // The slot has to hold a string, since Get answers null for an empty one and the result is
    // used unchecked.
    static tSub SubOf(const gcStringTable& table, int slot) { return table.Get(slot)->GetHandle(); }

    // The block of a string holding the bytes given after its character count.
    bool ReadStringBlock(unsigned int version, int count, const Bytes& characters, gcString& into)
    {
        const std::string path = m_folder.Path("string.dat");
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, version);
            // The count is written apart from the characters, so a caller can make the two
            // disagree.
            block.Write(count);
            block.WriteRaw(static_cast<int>(characters.size()), characters.data());
            // Read back as the string's sub-handle; the version 3 case checks for this value.
            block.Write(0x0003000Bu);
        });
        cFile file;
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function
        // returns bool.
        EXPECT_TRUE(file.Open(path.c_str()));
        return into.Read(file, &m_pool);
    }
};

TEST_F(gcStringTableTest, AStringStoresItsCharacterCountWithTheTerminatorOrZero)
{
    gcString* const string = gcString::New(&m_pool, nullptr);
    const struct {
        const char16_t* text;
        Bytes payload;
    } cases[] = {
        {u"", Words({0, 0})},
        {u"abc", Concat({Words({4}), Bytes {'a', 0, 'b', 0, 'c', 0, 0, 0}, Words({0})})},
    };
    // For "abc" the count is 4, three letters and the terminator, followed by eight bytes with the
    // low byte first and a zero word for the empty sub-handle. An empty text stores count 0 and no
    // characters, not even a terminator.
    for (const auto& c : cases) {
        string->Set(c.text);
        EXPECT_EQ(PayloadOfSingleBlock(WriteDataFile(m_folder.Path("s.dat"), [&](cFile& file) {
                      string->Write(file);
                  })),
                  c.payload);
    }
    delete string;
}

TEST_F(gcStringTableTest, AVersion3StringWidensEachByteToTheCharacterOfItsValue)
{
    gcString* const string = gcString::New(&m_pool, nullptr);
    // The count of 3 takes in the terminator. Byte 0xE9 has to become U+00E9; widened as a signed
    // char it would turn into U+FFE9.
    ASSERT_TRUE(ReadStringBlock(3, 3, Bytes {0xE9, 'x', 0}, *string));
    EXPECT_EQ(std::u16string(string->Get()), u"\u00E9x");
    EXPECT_EQ(string->GetHandle().GetValue(), 0x0003000Bu);
    delete string;
}

TEST_F(gcStringTableTest, AStoredTextWithoutItsTerminatorOrBeyondItsBlockFailsTheRead)
{
    gcString* const string = gcString::New(&m_pool, nullptr);
    // Gives the first failing read a text to clear, so the empty result below is not just the
    // starting state.
    string->Set(u"kept?");
    const struct {
        int count;
        Bytes characters;
        const char* logged;
    } cases[] = {
        {2, Bytes {'a', 0, 'b', 0}, "does not end in its terminator"},
        {1 << 20, Bytes {'a', 0, 0, 0}, "characters"},
        {-1, Bytes {}, "characters"},
    };
    // The first case has two characters as counted, but the last is 'b' and not zero. The second
    // claims 1048576 characters with four bytes behind them, and the third a negative count.
    for (const auto& c : cases) {
        const LogCapture log;
        EXPECT_FALSE(ReadStringBlock(gcString::kVersion, c.count, c.characters, *string)) << c.count;
        EXPECT_TRUE(log.Contains(c.logged)) << c.count;
        EXPECT_EQ(std::u16string(string->Get()), u"") << "nothing half-read is kept";
    }
    delete string;
}

TEST_F(gcStringTableTest, ASubHandleNamesAStringOnlyWhileItsTagMatchesItsSlot)
{
    const gcStringTable& table = *MakeTable({u"zero", u"one", u"two"});
    for (int slot = 0; slot < 3; ++slot) {
        const tSub sub = SubOf(table, slot);
        EXPECT_EQ(sub.GetIndex(), slot);
        // Bit 16 is set in the sub-handle of every filled slot, so even slot 0 has a value other
        // than zero.
        EXPECT_EQ((sub.GetValue() >> 16) & 1u, 1u);
    }
    const tSub one = SubOf(table, 1);
    // The second argument is an offset from the sub-handle's own slot: slot 1 with offset 1 means
    // slot 2.
    EXPECT_TRUE(table.IsValid(one, 1));
    EXPECT_EQ(table.GetSubObjectHandle(one, 1).sub, SubOf(table, 2));
    EXPECT_EQ(table.GetSubObjectHandle(one, 1).handle, cHandle(&table));

    // Flips bit 17 only, so the index is still 1 while the tag no longer matches.
    const tSub retagged(one.GetValue() ^ 0x20000u);
    EXPECT_FALSE(table.IsValid(retagged, 0));
    EXPECT_TRUE(table.GetSubObjectHandle(retagged, 0).sub.IsEmpty());
    // GetSubObject goes by the slot alone, unlike IsValid and GetSubObjectHandle. A caller that
    // needs the tag checked has to ask one of those.
    EXPECT_EQ(table.GetSubObject(retagged, 0), table.Get(1)) << "the slot's string, whatever its tag";

    // Counted from slot 1, offset -2 is slot -1 and offset 2 is slot 3, both outside the three
    // slots, while -1 reaches slot 0.
    EXPECT_FALSE(table.IsValid(one, -2));
    EXPECT_EQ(table.GetSubObject(one, -2), nullptr);
    EXPECT_EQ(table.GetSubObject(one, -1), table.Get(0));
    EXPECT_EQ(table.GetSubObject(one, 2), nullptr);
    EXPECT_FALSE(table.IsValid(tSub(), 0));
    EXPECT_EQ(table.Get(3), nullptr);
    EXPECT_EQ(table.Get(-1), nullptr);
}

TEST_F(gcStringTableTest, AnEmptyTextDeletesOneStringAndLeavesTheOthersNamed)
{
    gcStringTable& table = *MakeTable({u"zero", u"one", u"two"});
    // Both are taken before the deletion, because SubOf cannot be used on an emptied slot.
    const tSub one = SubOf(table, 1);
    const tSub two = SubOf(table, 2);
    // Removes the string but not its slot, so the count stays 3 and the later strings keep their
    // indices and sub-handles.
    table.Set(1, u"");
    EXPECT_EQ(table.Get(1), nullptr);
    EXPECT_FALSE(table.IsValid(one, 0));
    EXPECT_TRUE(table.IsValid(two, 0));
    EXPECT_FALSE(table.IsValid(SubOf(table, 0), 1)) << "the slot after is empty now";
    // Null on a slot that is already empty changes nothing.
    table.Set(1, nullptr);
    EXPECT_EQ(table.GetNumStrings(), 3);

    // Text for an empty slot makes a new string there, with a sub-handle for that slot.
    table.Set(1, u"again");
    EXPECT_EQ(std::u16string(table.Get(1)->Get()), u"again");
    EXPECT_EQ(SubOf(table, 1).GetIndex(), 1);
    table.Set(2, u"changed");
    EXPECT_EQ(SubOf(table, 2), two) << "a changed text keeps its sub-handle";
    // An index past the end is ignored; Set does not grow the table.
    table.Set(7, u"outside");
    EXPECT_EQ(table.GetNumStrings(), 3);

    gcStringRef list[3];
    // Slot 1 was filled again above, so each of the three slots gives an entry.
    EXPECT_EQ(table.BuildSubObjectList(list, nullptr), 3);
    EXPECT_EQ(list[2], gcStringRef(cHandleT<gcStringTable>(&table), two));
}

TEST_F(gcStringTableTest, StringsPutInByTheEditorGetSubHandlesForTheirSlots)
{
    gcStringTable& table = *MakeTable({u"zero", u"one"});
    const cPropertyDesc& strings = *table.GetProperties()->FindProperty("Strings");
    gcString* const put = gcString::New(&m_pool, &table);
    put->Set(u"put");
    // Setting the element puts the string into the slot but gives it no sub-handle. That happens
    // only in NotifyChanged, so an edit through the property has to be followed by it.
    ASSERT_TRUE(strings.SetValue(table, put, 1));
    EXPECT_TRUE(put->GetHandle().IsEmpty());
    strings.NotifyChanged(table);
    EXPECT_EQ(put->GetHandle().GetIndex(), 1);
    EXPECT_EQ((put->GetHandle().GetValue() >> 16) & 1u, 1u);
    EXPECT_TRUE(table.IsValid(put->GetHandle(), 0));
}

TEST_F(gcStringTableTest, ATableReadsBackItsSlotsAndAVersion1TableIsLocalized)
{
    gcStringTable& table = *MakeTable({u"zero", u"one", u"two"});
    // Leaves a hole in the middle, so the read has to restore an empty slot and keep "two" in slot
    // 2.
    table.Set(1, u"");
    gcStringTable& read = *MakeLive<gcStringTable>("Read");
    ASSERT_TRUE(RoundTrip(table, read));
    EXPECT_EQ(read.GetNumStrings(), 3);
    EXPECT_EQ(read.Get(1), nullptr);
    EXPECT_EQ(read.Get(2)->GetHandle(), SubOf(table, 2));
    EXPECT_EQ(std::u16string(read.Get(0)->Get()), u"zero");
    EXPECT_TRUE(read.IsLanguageSpecific());

    const std::string path = m_folder.Path("old.stb");
    WriteDataFile(path, [&](cFile& file) {
        // A version 1 table by hand: the base's part, a count of one, then the string. Reading it
        // has to mark the table as localized.
        cWriteBlock block(file, 1);
        table.cObject::Write(file);
        block.Write(1);
        block.WriteBase(table.Get(0));
    });
    gcStringTable& fresh = *MakeLive<gcStringTable>("Fresh");
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(fresh.Read(file, &m_pool));
    EXPECT_TRUE(fresh.IsLocalized());
    EXPECT_EQ(fresh.GetNumStrings(), 1);
}

TEST_F(gcStringTableTest, TheGroupStoresItsReferencesWithoutABlockOfItsOwn)
{
    const gcStringTableGroup group(nullptr);
    const Bytes stored = WriteDataFile(m_folder.Path("group.dat"), [&](cFile& file) { group.Write(file); });
    // The qualified call writes the base's part alone; equal bytes mean that the group adds
    // nothing before, after or around it.
    const Bytes references =
        WriteDataFile(m_folder.Path("references.dat"), [&](cFile& file) { group.cGroup::Write(file); });
    EXPECT_EQ(stored, references);
}

} // namespace
