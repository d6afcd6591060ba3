/*
 * Checks a reference that yields a pair of an enumeration and one of its entries, either chosen
 * outright or found by a rule in the running script, and then moved by an offset. Each test sets a
 * rule with SetHelper, and SetOffset where it needs one, then reads the result. Found needs
 * m_params and m_data filled beforehand, since it pushes them as the script frame for the time of
 * one lookup. The texts, the emptied state and the stored block are checked without a frame.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

#include "cFoundation/io/cWriteBlock.h"

#include <string>

namespace {

using EntryHelper = gcDesiredEnumerationEntryHelper;

class gcDesiredEnumerationEntryTest : public ScriptDataTest {
protected:
    gcDesiredEnumerationEntryTest()
    {
        // Entries are added in this order, so Mood(0) is Calm and Mood(3) is Glad; the offset and
        // text cases count on these indices.
        m_moods = MakeLive<gcEnumeration>("Moods");
        for (const char* name : {"Calm", "Angry", "Sad", "Glad"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, m_moods);
            entry->SetName(name);
            gcEnumEntryRef ref;
            m_moods->AddNew(entry, &ref);
        }
        m_empty = MakeLive<gcEnumeration>("Nothing");
        m_slots = MakeLive<gcEnumeration>("Slots");
        // Slots gets its three entries through its properties instead of AddNew. They carry no
        // names, so the text test expects the last one as Slots.<2>.
        const cPropertyGroup& records = *m_slots->GetProperties();
        records.FindProperty("Indexed")->SetValue(*m_slots, true);
        records.FindProperty("Entries (Indexed)")->SetValue(*m_slots, 3);
    }

    gcEnumEntryRef Mood(int index) const { return m_moods->Get(index); }
    // The pair reference gives in a running script.
    gcEnumEntryRef Found(const gcDesiredEnumerationEntry& reference)
    {
        // The reference reads event parameters and objects from the current frame, so the frame
        // must stay alive until GetSubObject returns. It ends with this function, and a lookup
        // made afterwards finds nothing.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        gcEnumEntryRef pair;
        reference.GetSubObject(&pair);
        return pair;
    }
    static std::string TextOf(const gcDesiredEnumerationEntry& reference, bool any = false)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        reference.GetText(text, any);
        return line;
    }
    void SetOffset(float offset) { m_reference.GetOffset() = tConstant::Make(&m_pool, offset); }

    gcEnumeration* m_moods;
    gcEnumeration* m_empty;
    gcEnumeration* m_slots;
    gcDesiredEnumerationEntry m_reference {nullptr};
};

TEST_F(gcDesiredEnumerationEntryTest, EachPrimaryFindsItsPairInTheRunningScript)
{
    gcTableTemplate* const notAnEnumeration = MakeLive<gcTableTemplate>("Table");
    SetParticipants({m_moods, m_slots, m_empty, notAnEnumeration});
    // Index 0 answers kTempObject1 and index 4 kTempObject5. Index 1 is left unset so that
    // kTempObject2 has nothing to find.
    m_data.tempObjects[0] = m_moods;
    m_data.tempObjects[4] = m_slots;
    m_data.enumParams[0] = Mood(2);
    m_data.enumParams[1] = m_slots->Get(1);
    // An object that is an enumeration names no entry by itself, so kAsFound gives the enumeration
    // with an empty sub-handle.
    const gcEnumEntryRef moods(cHandleT<gcEnumeration>(m_moods), {});
    const gcEnumEntryRef slots(cHandleT<gcEnumeration>(m_slots), {});
    const gcEnumEntryRef empty(cHandleT<gcEnumeration>(m_empty), {});
    // Participant 3 is a table template, so its rule gives the empty pair even with kLast. 13 and
    // -1 are no rules of the helper and give the empty pair too.
    const struct {
        EntryHelper rule;
        gcEnumEntryRef pair;
    } cases[] = {
        {EntryHelper(Mood(3)), Mood(3)},
        {EntryHelper(EntryHelper::kNone, EntryHelper::kAsFound), {}},
        {EntryHelper(EntryHelper::kEnumParam1, EntryHelper::kAsFound), Mood(2)},
        {EntryHelper(EntryHelper::kEnumParam2, EntryHelper::kAsFound), m_slots->Get(1)},
        {EntryHelper(EntryHelper::kInitiator, EntryHelper::kAsFound), moods},
        {EntryHelper(EntryHelper::kParticipant1, EntryHelper::kAsFound), slots},
        {EntryHelper(EntryHelper::kParticipant2, EntryHelper::kAsFound), empty},
        {EntryHelper(EntryHelper::kParticipant3, EntryHelper::kAsFound), {}},
        {EntryHelper(EntryHelper::kTempObject1, EntryHelper::kAsFound), moods},
        {EntryHelper(EntryHelper::kTempObject2, EntryHelper::kAsFound), {}},
        {EntryHelper(EntryHelper::kTempObject5, EntryHelper::kAsFound), slots},
        {EntryHelper(static_cast<EntryHelper::gcPrimary>(13), EntryHelper::kAsFound), {}},
        {EntryHelper(static_cast<EntryHelper::gcPrimary>(-1), EntryHelper::kAsFound), {}},
        // The first or last entry of the pair's enumeration; an empty one's last is its
        // index -1, which names no entry.
        {EntryHelper(EntryHelper::kInitiator, EntryHelper::kLast), Mood(3)},
        {EntryHelper(EntryHelper::kEnumParam1, EntryHelper::kFirst), Mood(0)},
        {EntryHelper(EntryHelper::kParticipant1, EntryHelper::kLast), m_slots->Get(2)},
        {EntryHelper(EntryHelper::kParticipant2, EntryHelper::kLast), empty},
        {EntryHelper(EntryHelper::kParticipant3, EntryHelper::kLast), {}},
    };
    for (const auto& c : cases) {
        m_reference.SetHelper(c.rule);
        EXPECT_EQ(Found(m_reference), c.pair) << int {c.rule.GetPrimary()} << "." << int {c.rule.GetSecondary()};
        // Starting from a filled pair shows that the lookup overwrites it with the empty one
        // rather than leaving it as it was.
        gcEnumEntryRef outside = Mood(1);
        m_reference.GetSubObject(&outside);
        EXPECT_EQ(outside, gcEnumEntryRef()) << "nothing outside a running script";
    }
}

TEST_F(gcDesiredEnumerationEntryTest, AnOffsetMovesTheFoundEntryTruncated)
{
    // The fraction is cut off towards zero: 0 + 2.7 gives entry 2, and 2 - 1.5 gives entry 1,
    // where rounding the offset down would give 0. 1 + 5 is 6, beyond the four moods, so the
    // enumeration stays and the entry is dropped. Without an enumeration there is nothing to count
    // in, and the whole pair comes back empty.
    const struct {
        gcEnumEntryRef start;
        float offset;
        gcEnumEntryRef pair;
    } cases[] = {
        {Mood(0), 2.7f, Mood(2)},
        {Mood(2), -1.5f, Mood(1)},
        {Mood(1), 5.0f, gcEnumEntryRef(cHandleT<gcEnumeration>(m_moods), {})},
        {m_slots->Get(0), 2.0f, m_slots->Get(2)},
        {gcEnumEntryRef({}, Mood(1).sub), 1.0f, {}},
    };
    for (const auto& c : cases) {
        m_reference.SetHelper(EntryHelper(c.start));
        SetOffset(c.offset);
        EXPECT_EQ(Found(m_reference), c.pair) << c.offset;
    }
    m_reference.SetHelper(EntryHelper(EntryHelper::kNone, EntryHelper::kFirst));
    EXPECT_EQ(Found(m_reference), gcEnumEntryRef()) << "no pair to move for <none>";
}

TEST_F(gcDesiredEnumerationEntryTest, TheTextNamesTheRuleTheEntryAndTheOffset)
{
    const struct {
        EntryHelper rule;
        bool any;
        const char* text;
    } cases[] = {
        {EntryHelper(Mood(1)), false, "Moods.Angry"},
        {EntryHelper(cHandleT<gcEnumeration>(m_moods), {}), false, "Moods.<none>"},
        {EntryHelper(cHandleT<gcEnumeration>(m_moods), {}), true, "Moods.<any>"},
        {EntryHelper(m_moods, cSubHandleT<gcEnumerationEntry>(Mood(1).sub.GetValue() ^ 0x20000u)), false, "Moods.???"},
        {EntryHelper(m_slots->Get(2)), false, "Slots.<2>"},
        {EntryHelper(gcEnumEntryRef({}, Mood(1).sub)), false, "<none>"},
        {EntryHelper(EntryHelper::kExplicit, EntryHelper::kLast), false, "<none>.<Last>"},
        {EntryHelper(EntryHelper::kParticipant2, EntryHelper::kFirst), false, "<Participant2>.<First>"},
        {EntryHelper(EntryHelper::kEnumParam2, EntryHelper::kAsFound), false, "<EnumParam2>"},
        {EntryHelper(static_cast<EntryHelper::gcPrimary>(20), static_cast<EntryHelper::gcSecondary>(7)), false, "???.???"},
    };
    for (const auto& c : cases) {
        m_reference.SetHelper(c.rule);
        EXPECT_EQ(TextOf(m_reference, c.any), c.text);
    }
    m_reference.SetHelper(EntryHelper(Mood(0)));
    SetOffset(2.0f);
    EXPECT_EQ(TextOf(m_reference), "Moods.Calm + 2.000");
}

TEST_F(gcDesiredEnumerationEntryTest, TheSummaryLeavesOutNoneAndMissingEntries)
{
    const struct {
        EntryHelper rule;
        bool separator;
        bool prefix;
        const char* text; // nullptr: nothing appended, false
    } cases[] = {
        {EntryHelper(Mood(2)), true, true, ", Enum=Moods.Sad"},
        {EntryHelper(Mood(2)), false, false, "Moods.Sad"},
        {EntryHelper(EntryHelper::kNone, EntryHelper::kAsFound), true, true, nullptr},
        {EntryHelper(gcEnumEntryRef({}, Mood(2).sub)), true, true, nullptr},
        {EntryHelper(m_moods, cSubHandleT<gcEnumerationEntry>(0x00010009u)), false, true, nullptr},
        {EntryHelper(EntryHelper::kExplicit, EntryHelper::kFirst), false, true, "Enum=<none>.<First>"},
        {EntryHelper(EntryHelper::kTempObject3, EntryHelper::kAsFound), false, true, "Enum=<TempObject3>"},
    };
    for (const auto& c : cases) {
        m_reference.SetHelper(c.rule);
        char line[gcText::kLineSize] = "";
        gcText text(line);
        EXPECT_EQ(m_reference.GetTextEx(text, c.separator, c.prefix), c.text != nullptr) << line;
        EXPECT_STREQ(line, c.text != nullptr ? c.text : "");
    }
}

TEST_F(gcDesiredEnumerationEntryTest, EmptyKeepsTheFirstOrLastChoice)
{
    // Empty goes back to an explicit rule without a pair and drops the offset, but kFirst
    // survives. IsEmpty must hold even with that choice left over.
    m_reference.SetHelper(EntryHelper(EntryHelper::kParticipant1, EntryHelper::kFirst));
    SetOffset(1.0f);
    EXPECT_FALSE(m_reference.IsEmpty());
    m_reference.Empty();
    EXPECT_EQ(m_reference.GetHelper(), EntryHelper(EntryHelper::kExplicit, EntryHelper::kFirst));
    EXPECT_EQ(m_reference.GetOffset().GetValue(), nullptr);
    EXPECT_TRUE(m_reference.IsEmpty());
    m_reference.SetHelper(EntryHelper(Mood(1)));
    EXPECT_FALSE(m_reference.IsEmpty());
}

TEST_F(gcDesiredEnumerationEntryTest, OlderBlocksHoldTheRuleInTheOwnersBlockAndBadOnesAreRefused)
{
    m_reference.SetHelper(EntryHelper(Mood(3)));
    SetOffset(-1.0f);
    const std::string path = m_folder.Path("entry.dat");
    // The block by hand: version, the rule as it stood in it, the offset's block.
    const auto write = [&](unsigned int version, int primary, int secondary) {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, version);
            m_reference.cBase::Write(file);
            // From version 5 on the rule sits in a nested block with its own version. That block
            // goes out of scope before the offset is written, so the offset follows it in the
            // outer block.
            if (version >= 5) {
                cWriteBlock rule(file, EntryHelper::kVersion);
                // Each choice takes one byte, so -1 is stored as 255 and has to be refused as an
                // unknown primary.
                rule.Write(static_cast<unsigned char>(primary));
                rule.Write(static_cast<unsigned char>(secondary));
                cHandle(m_moods).Write(rule);
                rule.Write(Mood(3).sub.GetValue());
            } else {
                // The older form stores no secondary. The high bits are filled to show that the
                // read ignores them: 13 is stored as 0x770D and still refused as rule 13.
                block.Write(0x7700 | primary); // the low byte is the primary
                cHandle(m_moods).Write(block);
                block.Write(Mood(3).sub.GetValue());
            }
            m_reference.GetOffset().Write(block);
        });
        gcDesiredEnumerationEntry* const read = gcDesiredEnumerationEntry::New(&m_pool, nullptr);
        // This differs from each primary that is read back below, and from the kAsFound that older
        // versions must give, so a read that leaves the helper alone is noticed.
        read->SetHelper(EntryHelper(EntryHelper::kTempObject1, EntryHelper::kLast));
        cFile file;
        EXPECT_TRUE(file.Open(path.c_str()));
        const bool ok = read->Read(file, &m_pool);
        return std::pair<bool, gcDesiredEnumerationEntry*>(ok, read);
    };
    const struct {
        unsigned int version;
        int primary;
        int secondary;
        bool reads;
        const char* logged; // on a refusal
    } cases[] = {
        {5, EntryHelper::kExplicit, EntryHelper::kAsFound, true, nullptr},
        {5, EntryHelper::kTempObject2, EntryHelper::kLast, true, nullptr},
        {4, EntryHelper::kExplicit, 0, true, nullptr},
        {3, EntryHelper::kParticipant3, 0, true, nullptr},
        {2, EntryHelper::kExplicit, 0, false, "gcDesiredEnumerationEntry"},
        {6, EntryHelper::kExplicit, 0, false, "gcDesiredEnumerationEntry"},
        {5, 13, 0, false, "gcDesiredEnumerationEntryHelper"},
        {5, -1, 0, false, "gcDesiredEnumerationEntryHelper"},
        {5, EntryHelper::kExplicit, 3, false, "gcDesiredEnumerationEntryHelper"},
        {4, 13, 0, false, "gcDesiredEnumerationEntryHelper"},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        const auto [reads, read] = write(c.version, c.primary, c.secondary);
        EXPECT_EQ(reads, c.reads) << c.version << " " << c.primary << "." << c.secondary;
        if (c.reads) {
            EXPECT_EQ(read->GetHelper().GetPrimary(), c.primary) << c.version;
            EXPECT_EQ(read->GetHelper().GetSecondary(), c.version >= 5 ? c.secondary : EntryHelper::kAsFound) << c.version;
            // The explicit pair is stored and read back whichever rule is chosen, so this holds
            // for kTempObject2 and kParticipant3 too.
            EXPECT_EQ(read->GetHelper().GetExplicit(), Mood(3)) << c.version;
            EXPECT_EQ(read->GetOffset().Evaluate(), -1.0f) << c.version;
        } else {
            EXPECT_TRUE(log.Contains(c.logged)) << c.version << " " << c.primary << "." << c.secondary;
        }
        // The lambda hands over the object even when the read failed, so it is deleted on both
        // paths.
        delete read;
    }
}

} // namespace
