/*
 * Tests sets that hold one value per entry of an enumeration, in their float, bool and string
 * kinds. The cases cover the stored bytes, how a read fits the values to an enumeration of another
 * size, a stored count that is refused, and the names of sets and values. The fixture builds
 * enumerations and float sets, and deletes every set that was passed through Own. RoundTrip writes
 * one set and reads it into another, which may still hold values from an earlier read.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/data/gcBoolSet.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/data/gcStringSet.h"

#include <string>
#include <vector>

namespace {

class gcNamedSetTest : public ScriptDataTest {
protected:
    gcEnumeration* MakeEnumeration(const char* name, int entries)
    {
        gcEnumeration* const e = MakeLive<gcEnumeration>(name);
        AddEntries(*e, entries);
        return e;
    }
    void AddEntries(gcEnumeration& e, int count)
    {
        for (int i = 0; i < count; ++i) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, &e);
            // The number is the size before the entry is added, so a later call carries on: three
            // entries grown by two gain Entry3 and Entry4.
            entry->SetName(("Entry" + std::to_string(e.GetSize())).c_str());
            gcEnumEntryRef ref;
            e.AddNew(entry, &ref);
        }
    }
    template <class T>
    T* Own(T* set)
    {
        // The fixture deletes the set from here on. Passing the same set twice would delete it
        // twice.
        m_sets.emplace_back(set);
        return set;
    }
    // A float set of enumeration holding values, as many as given.
    gcFloatSet* MakeFloats(gcEnumeration* enumeration, std::initializer_list<float> values)
    {
        gcFloatSet* const set = Own(gcFloatSet::New(&m_pool, nullptr));
        set->SetEnumeration(cHandleT<gcEnumeration>(enumeration));
        // Sized by the values and not by the enumeration, so a test can give three values to an
        // enumeration of two entries. The size has to come before the SetValue calls.
        set->SetSize(static_cast<int>(values.size()));
        int i = 0;
        for (const float v : values) {
            set->SetValue(i++, v);
        }
        return set;
    }
    static std::vector<float> ValuesOf(const gcFloatSet& set)
    {
        std::vector<float> values;
        for (int i = 0; i < set.GetSize(); ++i) {
            values.push_back(set.GetValue(i));
        }
        return values;
    }

    // This body runs before the base fixture is destroyed, so the sets go while the pool they were
    // made from still exists.
    ~gcNamedSetTest() override
    {
        for (cBase* set : m_sets) {
            delete set;
        }
    }
    std::vector<cBase*> m_sets;
};

TEST_F(gcNamedSetTest, ASetReadsBackWithOneValuePerEntryOfItsEnumeration)
{
    gcEnumeration* const grown = MakeEnumeration("Grown", 3);
    const gcFloatSet& three = *MakeFloats(grown, {1.0f, 2.0f, 3.0f});
    // Grown after the set was sized, so three values are stored for five entries and the read
    // fills the last two with 0.
    AddEntries(*grown, 2);
    gcFloatSet& read = *Own(gcFloatSet::New(&m_pool, nullptr));
    ASSERT_TRUE(RoundTrip(three, read));
    EXPECT_EQ(ValuesOf(read), (std::vector<float> {1.0f, 2.0f, 3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(read.GetEnumeration(), cHandle(grown));

    // The opposite case: three values for two entries. The read drops the third and shrinks the
    // set from the five values it held.
    const gcFloatSet& onTwo = *MakeFloats(MakeEnumeration("Two", 2), {1.0f, 2.0f, 3.0f});
    ASSERT_TRUE(RoundTrip(onTwo, read));
    EXPECT_EQ(ValuesOf(read), (std::vector<float> {1.0f, 2.0f}));

    const gcFloatSet& withoutEnumeration = *MakeFloats(nullptr, {4.0f, 5.0f, 6.0f});
    ASSERT_TRUE(RoundTrip(withoutEnumeration, read));
    EXPECT_EQ(ValuesOf(read), (std::vector<float> {4.0f, 5.0f, 6.0f})) << "stored values are kept";
}

TEST_F(gcNamedSetTest, ABoolSetStoresACountAndOneByteAValue)
{
    gcBoolSet& set = *Own(gcBoolSet::New(&m_pool, nullptr));
    set.SetSize(2);
    set.SetValue(0, true);
    const Bytes file = WriteDataFile(m_folder.Path("bools.dat"), [&](cFile& f) { set.Write(f); });
    const Bytes payload = PayloadOfSingleBlock(file);
    ASSERT_GE(payload.size(), 8u);
    // Only the tail is compared, whatever the base stores before it: the count 2, the value bytes
    // 1 and 0, then two zero bytes that fill up the word.
    EXPECT_EQ(Bytes(payload.end() - 8, payload.end()), Concat({Words({2}), Bytes {1, 0, 0, 0}}));

    gcBoolSet& read = *Own(gcBoolSet::New(&m_pool, nullptr));
    ASSERT_TRUE(RoundTrip(set, read));
    EXPECT_TRUE(read.GetValue(0));
    EXPECT_FALSE(read.GetValue(1));
    EXPECT_EQ(read.GetSize(), 2);
}

TEST_F(gcNamedSetTest, AStringSetKeepsEachStringsTableAndSubHandle)
{
    gcStringTable* const table = MakeLive<gcStringTable>("Lines");
    gcStringRef hello;
    gcString* const string = gcString::New(&m_pool, table);
    string->Set(u"Hello");
    table->AddNew(string, &hello);

    gcStringSet& set = *Own(gcStringSet::New(&m_pool, nullptr));
    set.SetSize(1);
    set.SetValue(0, hello);
    // Growing from one to three has to keep the first string and leave the two new values empty.
    set.SetSize(3);
    EXPECT_EQ(set.GetValue(2), gcStringRef()) << "new entries name no string";
    EXPECT_EQ(set.GetValue(2).Get(), nullptr);

    gcStringSet& read = *Own(gcStringSet::New(&m_pool, nullptr));
    ASSERT_TRUE(RoundTrip(set, read));
    ASSERT_EQ(read.GetSize(), 3);
    EXPECT_EQ(read.GetValue(0), hello);
    // Get on a reference answers the table that holds the string, not the string.
    EXPECT_EQ(read.GetValue(0).Get(), table);
}

TEST_F(gcNamedSetTest, AStoredCountTheBlockCannotHoldFailsTheRead)
{
    const std::string path = m_folder.Path("bad.set");
    const gcFloatSet& base = *Own(gcFloatSet::New(&m_pool, nullptr));
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, gcFloatSet::kVersion);
        // The qualified call writes only the base's part, so the count of 1000 that follows has no
        // values behind it.
        base.gcNamedSet::Write(file);
        block.Write(1000);
    });
    // The same bytes are read as a float set and as a string set, since both have to check the
    // count before they size themselves.
    for (cBase* set : {static_cast<cBase*>(Own(gcFloatSet::New(&m_pool, nullptr))),
                       static_cast<cBase*>(Own(gcStringSet::New(&m_pool, nullptr)))}) {
        const LogCapture log;
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_FALSE(set->Read(file, &m_pool)) << set->GetType()->GetName();
        EXPECT_TRUE(log.Contains("does not fit")) << set->GetType()->GetName();
        // A refused count leaves the set empty instead of sized for values that never came.
        EXPECT_EQ(static_cast<gcNamedSet*>(set)->GetSize(), 0);
    }
}

TEST_F(gcNamedSetTest, ASetIsNamedByItsEnumerationAndItsValuesByTheEntries)
{
    gcFloatSet& set = *MakeFloats(MakeEnumeration("Options", 2), {1.0f, 2.0f});
    // The buffer is reused by the calls below, so text left over from one call shows that the next
    // wrote nothing.
    char name[gcNamedSet::kValueNameSize] = "unchanged";
    set.GetName(name);
    EXPECT_STREQ(name, "Options");
    set.GetValueName(1, name);
    EXPECT_STREQ(name, "Entry1");

    const gcFloatSet& loose = *MakeFloats(nullptr, {1.0f});
    loose.GetValueName(0, name);
    EXPECT_STREQ(name, "Entry1") << "no enumeration, no name written";
    loose.GetName(name);
    EXPECT_STREQ(name, "<none>");

    char label[cPropertyListParams::kLabelSize] = "";
    // Row labels in the property list come from the same entries as the value names.
    ASSERT_TRUE(set.GetProperties()->FindProperty("Values")->GetElementLabel(set, 0, label));
    EXPECT_STREQ(label, "Entry0");
}

} // namespace
