/*
 * Exercises gcEnumeration, whose entries are addressed by a 32-bit id with the index in the low 16
 * bits and a tag above it. One fixture builds listed, indexed and aliased enumerations through
 * direct calls and the editor's property records. It then checks how ids, names and sizes answer
 * at the edges of the range. A second fixture derives from it and writes blocks by hand, to reach
 * old versions and bad data that the normal writer would not produce. Failed reads and refused
 * aliases are checked twice, by the result and by the logged text.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/gcEnumeration.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstring>
#include <string>

namespace {

using tId = cSubHandleT<gcEnumerationEntry>;

class gcEnumerationTest : public ScriptDataTest {
protected:
    // AddNew appends, so the position in the braces becomes the entry's index. The reference it
    // fills in is dropped here, because the tests fetch ids later through Get. An empty list gives
    // an enumeration without entries.
    gcEnumeration* MakeList(const char* name, std::initializer_list<const char*> entries)
    {
        gcEnumeration* const e = MakeLive<gcEnumeration>(name);
        for (const char* entryName : entries) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, e);
            entry->SetName(entryName);
            gcEnumEntryRef ref;
            e->AddNew(entry, &ref);
        }
        return e;
    }
    // Through the editor's records, as a designer makes one.
    gcEnumeration* MakeIndexed(const char* name, int count)
    {
        gcEnumeration* const e = MakeLive<gcEnumeration>(name);
        Edit(*e, "Indexed", true);
        Edit(*e, "Entries (Indexed)", count);
        return e;
    }
    // Sets a value the way the editor does: find the record by name, set, then notify, so that the
    // enumeration can react to the change. The ASSERT macros need a void function and leave only
    // this helper, so a failed edit is reported but the calling test runs on.
    template <class V>
    static void Edit(gcEnumeration& e, const char* property, const V& value, int index = 0)
    {
        const cPropertyDesc* const record = e.GetProperties()->FindProperty(property);
        ASSERT_NE(record, nullptr) << property;
        ASSERT_TRUE(record->SetValue(e, value, index)) << property;
        record->NotifyChanged(e);
    }
    static std::string NameOf(const gcEnumeration& e, int index)
    {
        // The starting text shows whether GetEntryName wrote anything. It is still there after a
        // call with an index outside the list.
        char name[gcEnumeration::kEntryNameSize] = "unchanged";
        e.GetEntryName(index, name);
        return name;
    }
    static uint32_t IdOf(const gcEnumeration& e, int index) { return e.Get(index).sub.GetValue(); }
};

TEST_F(gcEnumerationTest, AnIndexedEnumerationNamesItsEntriesByNumberWithoutTags)
{
    const gcEnumeration& e = *MakeIndexed("Slots", 5);
    EXPECT_TRUE(e.IsValid(tId(0x10003), 0));
    // Index 3 plus offset 2 is 5, one past the last of five entries.
    EXPECT_FALSE(e.IsValid(tId(0x10003), 2));
    // The tag 7 is ignored for an indexed enumeration; 3 + 1 = 4 is the last valid index.
    EXPECT_TRUE(e.IsValid(tId(0x70003), 1));
    // A zero id is refused although its index part, 0, would be in range.
    EXPECT_FALSE(e.IsValid(tId(0), 0));
    EXPECT_EQ(NameOf(e, 3), "3");
    // Get does not check the range here: it joins tag 1 with the low 16 bits of the index. So 7
    // gives 0x10007, and -1 gives 0x1FFFF, whose index 65535 then fails IsValid.
    EXPECT_EQ(IdOf(e, 7), 0x10007u);
    EXPECT_EQ(IdOf(e, -1), 0x1FFFFu);
    EXPECT_FALSE(e.IsValid(tId(0x1FFFF), 0));
    EXPECT_EQ(e.GetSubObjectHandle(tId(0x10001), 3).sub.GetValue(), 0x10004u);
    // An indexed enumeration has no entry objects, so even a valid id leads to null.
    EXPECT_EQ(e.GetSubObject(tId(0x10001), 0), nullptr);
    EXPECT_EQ(e.GetSize(), 5);
    EXPECT_EQ(e.Get(2).handle, cHandle(&e));
}

TEST_F(gcEnumerationTest, ListedEntriesAreNamedByTheirIndexAndARandomOddTag)
{
    gcEnumeration& e = *MakeList("Colours", {"Red", "Green", "Blue"});
    for (int i = 0; i < 3; ++i) {
        const uint32_t id = IdOf(e, i);
        EXPECT_EQ(id & 0xFFFFu, static_cast<uint32_t>(i));
        // The lowest tag bit is set, so even the entry at index 0 has an id other than zero.
        EXPECT_EQ((id >> 16) & 1u, 1u);
        EXPECT_TRUE(e.IsValid(tId(id), 0));
    }
    const uint32_t blue = IdOf(e, 2);
    // Flipping 0x20000 changes the second tag bit and leaves the index and the odd bit alone, so
    // the tag alone causes the refusal.
    EXPECT_FALSE(e.IsValid(tId(blue ^ 0x20000u), 0)) << "another tag at the same index";
    EXPECT_EQ(e.GetSubObject(tId(blue), 0)->GetName(), std::string("Blue"));
    EXPECT_EQ(e.GetSubObject(tId(blue ^ 0x20000u), 0), nullptr);

    const tId red(IdOf(e, 0));
    EXPECT_EQ(e.GetSubObjectHandle(red, 1).sub.GetValue(), IdOf(e, 1));
    // Offsets count from the id's own index, here 0, so -1 and 3 fall just outside the three
    // entries. A list answers with an empty id there, where an indexed enumeration would still
    // compose one.
    EXPECT_TRUE(e.GetSubObjectHandle(red, -1).sub.IsEmpty());
    EXPECT_TRUE(e.GetSubObjectHandle(red, 3).sub.IsEmpty());
    EXPECT_EQ(e.GetSubObject(red, -1), nullptr);
    EXPECT_EQ(e.GetSubObject(red, 2)->GetName(), std::string("Blue"));
    EXPECT_FALSE(e.IsValid(red, -1));
    EXPECT_FALSE(e.IsValid(red, 3));
    EXPECT_TRUE(e.Get(-1).sub.IsEmpty());
    EXPECT_TRUE(e.Get(3).sub.IsEmpty());

    EXPECT_EQ(NameOf(e, 1), "Green");
    EXPECT_EQ(NameOf(e, 3), "unchanged");
    EXPECT_EQ(NameOf(e, -1), "unchanged");

    gcEnumEntryRef list[3];
    ASSERT_EQ(e.BuildSubObjectList(list, nullptr), 3);
    EXPECT_EQ(list[2], e.Get(2));
}

TEST_F(gcEnumerationTest, AnEntryPutInAReusedSlotInvalidatesTheOldId)
{
    gcEnumeration& e = *MakeList("Colours", {"Red", "Green", "Blue"});
    const uint32_t old = IdOf(e, 2);
    // The type is spelled out because a bare nullptr would deduce V as nullptr_t and not as an
    // entry pointer. The slot is emptied but stays in the list, so index 2 still has a name to
    // show.
    Edit<gcEnumerationEntry*>(e, "Entries", nullptr, 2);
    EXPECT_FALSE(e.IsValid(tId(old), 0));
    EXPECT_EQ(NameOf(e, 2), "<none>");
    gcEnumEntryRef list[3];
    EXPECT_EQ(e.BuildSubObjectList(list, nullptr), 2) << "empty slots are left out";

    gcEnumerationEntry* const violet = gcEnumerationEntry::New(&m_pool, &e);
    violet->SetName("Violet");
    Edit(e, "Entries", violet, 2);
    const uint32_t fresh = IdOf(e, 2);
    EXPECT_EQ(fresh & 0xFFFFu, 2u);
    // Tags are random, so the new entry may draw the old tag again. Comparing with fresh == old
    // keeps the test right in that case too.
    EXPECT_EQ(e.IsValid(tId(old), 0), fresh == old) << "only a tag drawn again names the slot";
    EXPECT_TRUE(e.IsValid(tId(fresh), 0));
}

TEST_F(gcEnumerationTest, AnAliasAnswersWithItsRootsEntriesUnderItsOwnHandle)
{
    gcEnumeration& root = *MakeList("Moods", {"Calm", "Angry"});
    // The alias has an entry of its own first, to show that it no longer counts once a parent is
    // set: the size becomes the root's 2.
    gcEnumeration& alias = *MakeList("Alias", {"Dropped"});
    ASSERT_TRUE(alias.SetParentEnum(cHandleT<gcEnumeration>(&root)));

    EXPECT_EQ(alias.GetSize(), 2);
    EXPECT_EQ(alias.Get(1).handle, cHandle(&alias));
    EXPECT_EQ(alias.Get(1).sub, root.Get(1).sub);
    EXPECT_TRUE(alias.IsValid(root.Get(0).sub, 1));
    EXPECT_EQ(NameOf(alias, 0), "Calm");
    gcEnumEntryRef list[2];
    ASSERT_EQ(alias.BuildSubObjectList(list, nullptr), 2);
    EXPECT_EQ(list[0].handle, cHandle(&alias));

    // The edit is accepted but has no effect on the root, and the entry is not taken over, so the
    // test must delete it.
    gcEnumerationEntry* const other = gcEnumerationEntry::New(&m_pool, &alias);
    Edit(alias, "Entries", other, 0);
    EXPECT_EQ(NameOf(root, 0), "Calm") << "the list of an alias is not its own";
    delete other;

    // Adding through the alias stores the entry in the root, which grows from 2 to 3, while the
    // returned reference carries the alias's handle.
    gcEnumerationEntry* const added = gcEnumerationEntry::New(&m_pool, nullptr);
    added->SetName("Sad");
    gcEnumEntryRef ref;
    alias.AddNew(added, &ref);
    EXPECT_EQ(ref.handle, cHandle(&alias));
    EXPECT_EQ(root.GetSize(), 3);
    EXPECT_EQ(root.GetSubObject(ref.sub, 0), added);
}

TEST_F(gcEnumerationTest, AnAliasChainThatLeadsBackIsRefused)
{
    gcEnumeration& a = *MakeList("A", {"One"});
    gcEnumeration& b = *MakeList("B", {"Two"});
    gcEnumeration& c = *MakeList("C", {"Three"});
    ASSERT_TRUE(a.SetParentEnum(cHandleT<gcEnumeration>(&b)));
    ASSERT_TRUE(b.SetParentEnum(cHandleT<gcEnumeration>(&c)));

    const LogCapture log;
    // A leads to B and B to C, so C to A would close the loop. Aliasing itself is the shortest
    // such loop. Both refusals leave C without a parent, and A still resolves through B to C's
    // "Three".
    EXPECT_FALSE(c.SetParentEnum(cHandleT<gcEnumeration>(&a)));
    EXPECT_FALSE(c.SetParentEnum(cHandleT<gcEnumeration>(&c)));
    EXPECT_TRUE(log.Contains("gcEnumeration: [C] cannot alias [A]"));
    EXPECT_EQ(c.GetParentEnum(), cHandle());
    EXPECT_EQ(NameOf(a, 0), "Three");
}

TEST_F(gcEnumerationTest, AStoredAliasThatLeadsBackFailsTheReadAndIsDropped)
{
    gcEnumeration& a = *MakeList("A", {"One"});
    gcEnumeration& b = *MakeList("B", {"Two"});
    ASSERT_TRUE(a.SetParentEnum(cHandleT<gcEnumeration>(&b)));
    // A block naming A as its alias, read into B, would close the loop A, B, A.
    gcEnumeration& writer = *MakeList("B", {});
    ASSERT_TRUE(writer.SetParentEnum(cHandleT<gcEnumeration>(&a)));

    const LogCapture log;
    EXPECT_FALSE(RoundTrip(writer, b));
    EXPECT_TRUE(log.Contains("leads back to it"));
    EXPECT_EQ(b.GetParentEnum(), cHandle());
    // B took over the writer's empty list in place of "Two", and A, which still aliases B,
    // therefore counts 0.
    EXPECT_EQ(a.GetSize(), 0) << "the walk ends at B";
}

TEST_F(gcEnumerationTest, SwitchingToIndexedDropsTheEntriesAndBackLeavesTheListEmpty)
{
    gcEnumeration& e = *MakeList("Ranks", {"Low", "High"});
    Edit(e, "Indexed", true);
    Edit(e, "Entries (Indexed)", 4);
    EXPECT_EQ(e.GetSize(), 4);
    Edit(e, "Indexed", false);
    EXPECT_EQ(e.GetSize(), 0);
    Edit(e, "Indexed", true);
    EXPECT_EQ(e.GetSize(), 4) << "the count stays";

    // The editor path limits a count that is too large to the maximum, whereas a stored count out
    // of range fails the read.
    Edit(e, "Entries (Indexed)", 20000);
    EXPECT_EQ(e.GetSize(), gcEnumeration::kMaxIndexedEntries);
}

TEST_F(gcEnumerationTest, TheEditorOffersEachRecordOnlyWhereItApplies)
{
    gcEnumeration& plain = *MakeList("Plain", {"One"});
    gcEnumeration& indexed = *MakeIndexed("Indexed", 3);
    gcEnumeration& alias = *MakeLive<gcEnumeration>("Alias");
    ASSERT_TRUE(alias.SetParentEnum(cHandleT<gcEnumeration>(&plain)));
    const cPropertyGroup& group = *plain.GetProperties();
    // Expected answers for a listed, an indexed and an aliased enumeration. The alias points at a
    // plain list, yet "Entries" does not apply to it, since that list belongs to its root.
    const struct {
        const char* property;
        bool plain, indexed, alias;
    } cases[] = {
        {"Entries", true, false, false},
        {"Indexed", true, true, false},
        {"Entries (Indexed)", false, true, false},
        {"Alias", true, true, true},
    };
    for (const auto& c : cases) {
        const cPropertyDesc& record = *group.FindProperty(c.property);
        EXPECT_EQ(record.IsApplicable(plain), c.plain) << c.property;
        EXPECT_EQ(record.IsApplicable(indexed), c.indexed) << c.property;
        EXPECT_EQ(record.IsApplicable(alias), c.alias) << c.property;
    }
    EXPECT_NE(group.FindProperty("Name"), nullptr);
}

TEST_F(gcEnumerationTest, TheReplicatedEntriesFlagFollowsTheEntriesRead)
{
    gcEnumeration& e = *MakeList("Keys", {"Health", "Ammo"});
    EXPECT_TRUE(e.IsEntryReplicated(0)) << "a new entry is replicated";
    e.Reset(&m_pool, false);
    EXPECT_TRUE(e.HasReplicatedEntries());
    // The flags are cleared on the entries without another Reset, so the enumeration's own flag is
    // now out of date. The read must work it out from the entries instead of trusting the stored
    // one.
    for (int i = 0; i < 2; ++i) {
        e.GetSubObject(e.Get(i).sub, 0)->SetFlag(gcEnumerationEntry::kNetReplicate, false);
    }
    gcEnumeration& read = *MakeLive<gcEnumeration>("Read");
    ASSERT_TRUE(RoundTrip(e, read)); // the stored flag still says replicated
    EXPECT_FALSE(read.HasReplicatedEntries());
    EXPECT_FALSE(read.IsEntryReplicated(0));
    EXPECT_EQ(NameOf(read, 1), "Ammo");
    // Equal ids mean that the tags are stored with the entries and not drawn again on reading.
    EXPECT_EQ(IdOf(read, 1), IdOf(e, 1));

    gcEnumeration& indexed = *MakeIndexed("Slots", 3);
    gcEnumeration& readIndexed = *MakeLive<gcEnumeration>("ReadIndexed");
    ASSERT_TRUE(RoundTrip(indexed, readIndexed));
    EXPECT_TRUE(readIndexed.IsIndexed());
    EXPECT_EQ(readIndexed.GetSize(), 3);
    EXPECT_FALSE(readIndexed.HasReplicatedEntries());
    EXPECT_FALSE(readIndexed.IsEntryReplicated(1));
}

// Old and bad blocks, written field by field.
class gcEnumerationBlockTest : public gcEnumerationTest {
protected:
    // An enumeration block of version holding one entry "Old", then what more writes.
    template <class More>
    bool ReadBlock(unsigned int version, More&& more)
    {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, nullptr);
        entry->SetName("Old");
        const std::string path = m_folder.Path("old.enu");
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified call writes just the cObject part and bypasses the enumeration's own
            // Write, so the fields after it can be chosen by hand.
            source->cObject::Write(file);
            // The entry count comes first, followed by that many entries.
            block.Write(1);
            block.WriteBase(entry);
            more(block);
        });
        delete entry;
        cFile file;
        // EXPECT is used because ASSERT cannot return from a function with a bool result.
        EXPECT_TRUE(file.Open(path.c_str()));
        return read->Read(file, &m_pool);
    }

    gcEnumeration* source = MakeLive<gcEnumeration>("Source");
    gcEnumeration* read = MakeLive<gcEnumeration>("Read");
};

TEST_F(gcEnumerationBlockTest, OldBlocksReadAsPlainLists)
{
    // Version 1 ends after the entries, so there is nothing more to write.
    ASSERT_TRUE(ReadBlock(1, [](cWriteBlock&) {}));
    EXPECT_FALSE(read->IsIndexed());
    EXPECT_EQ(NameOf(*read, 0), "Old");
    EXPECT_EQ(read->GetParentEnum(), cHandle());

    ASSERT_TRUE(ReadBlock(2, [](cWriteBlock& block) {
        block.Write(static_cast<unsigned char>(gcEnumeration::kFlag_Indexed));
        block.Write(6);
    }));
    EXPECT_EQ(read->GetSize(), 6) << "version 2 has flags and a count, but no alias";
}

TEST_F(gcEnumerationBlockTest, AnIndexedBlockThatAlsoStoresEntriesListsNone)
{
    // The flag says indexed with a count of 0, while the block still holds "Old". The empty handle
    // means no alias.
    ASSERT_TRUE(ReadBlock(3, [](cWriteBlock& block) {
        block.Write(static_cast<unsigned char>(gcEnumeration::kFlag_Indexed));
        block.Write(0);
        cHandle().Write(block);
    }));
    ASSERT_EQ(read->GetSize(), 0);
    // The array has spare room, so an entry listed by mistake would show in list[0] without
    // writing past the end.
    gcEnumEntryRef list[2];
    EXPECT_EQ(read->BuildSubObjectList(list, nullptr), 0) << "room for GetSize() only";
    EXPECT_EQ(list[0], gcEnumEntryRef());
}

TEST_F(gcEnumerationBlockTest, AnIndexedCountOutOfRangeFailsTheRead)
{
    // These are the nearest values on either side of the accepted range, which runs from 0 to the
    // maximum.
    for (const int count : {-1, gcEnumeration::kMaxIndexedEntries + 1}) {
        const LogCapture log;
        EXPECT_FALSE(ReadBlock(3, [&](cWriteBlock& block) {
            block.Write(static_cast<unsigned char>(gcEnumeration::kFlag_Indexed));
            block.Write(count);
            cHandle().Write(block);
        })) << count;
        EXPECT_TRUE(log.Contains("holds an indexed count of")) << count;
        EXPECT_EQ(read->GetSize(), 0) << count;
    }
}

TEST_F(gcEnumerationBlockTest, AnEntryListLongerThanItsBlockFailsTheRead)
{
    const std::string path = m_folder.Path("long.enu");
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, gcEnumeration::kVersion);
        source->cObject::Write(file);
        // Claims 1,048,576 entries and then ends the block, so the count must be checked against
        // the bytes that remain.
        block.Write(1 << 20);
    });
    const LogCapture log;
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(read->Read(file, &m_pool));
    EXPECT_TRUE(log.Contains("does not fit"));
    EXPECT_EQ(read->GetSize(), 0);
}

TEST_F(gcEnumerationTest, AnEntryStoresItsIdBeforeItsFlags)
{
    gcEnumeration& e = *MakeList("Keys", {"Health"});
    gcEnumerationEntry* const entry = e.GetSubObject(e.Get(0).sub, 0);
    entry->SetFlag(gcEnumerationEntry::kNetReplicate, false);
    const Bytes payload = PayloadOfSingleBlock(WriteDataFile(m_folder.Path("entry.dat"), [&](cFile& file) {
        entry->Write(file);
    }));
    // Without this guard a shorter payload would make the unsigned subtraction below wrap round to
    // a huge offset.
    ASSERT_GE(payload.size(), 8u);
    // With a payload of 20 bytes, for example, the id would start at 12 and the flags at 16.
    const size_t after = payload.size() - 8; // the id's word and the flag's word, padded
    uint32_t id = 0;
    // Copied bytewise, since the offset need not be aligned for a uint32_t.
    std::memcpy(&id, &payload[after], 4);
    EXPECT_EQ(id, IdOf(e, 0));
    EXPECT_EQ(payload[after + 4], 0u);
}

} // namespace
