/*
 * Checks the record that overrides what a script call passes on: participants, enumeration entries
 * and a string. Override copies the caller's records, pushes the caller's frame and lets Get
 * overwrite the copies, so a test can compare m_called and m_calledData with what the caller had.
 * Summary gives the one-line text together with the result of GetText. The last tests cover the
 * visit of referenced objects and the blocks of each stored version.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredEventParams.h"
#include "gcKernel/script/ref/gcDesiredStringTable.h"
#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/value/gcEventString.h"

#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ObjectHelper = gcDesiredObjectHelper;
using E = gcDesiredEnumerationEntryHelper;

class gcDesiredEventParamsTest : public ScriptDataTest {
protected:
    gcDesiredEventParamsTest()
    {
        m_moods = MakeLive<gcEnumeration>("Moods");
        for (const char* name : {"Calm", "Angry"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, m_moods);
            entry->SetName(name);
            gcEnumEntryRef ref;
            m_moods->AddNew(entry, &ref);
        }
        m_record = gcDesiredEventParams::New(&m_pool, nullptr);
    }
    ~gcDesiredEventParamsTest() override { delete m_record; }

    gcEnumEntryRef Mood(int index) const { return m_moods->Get(index); }
    // The caller either hands the new entry to m_record, and then does not delete it, or deletes
    // it itself.
    gcDesiredEnumerationEntry* Entry(const E& rule)
    {
        gcDesiredEnumerationEntry* const entry = gcDesiredEnumerationEntry::New(&m_pool, nullptr);
        entry->SetHelper(rule);
        return entry;
    }
    // Runs the override as a call does, in the calling frame, into called and calledData,
    // which start as copies of the caller's records.
    void Override(char16_t* text, int size)
    {
        m_called = m_params;
        m_calledData = m_data;
        // The frame holds the caller's own records, not the copies being written. A reference that
        // names participant 2 thus finds the caller's, even if Get has already replaced that one
        // in m_called.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        m_record->Get(&m_called, &m_calledData, text, size);
    }
    std::string Summary(bool continued, bool* result) const
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        *result = m_record->GetText(text, continued);
        return line;
    }

    gcEnumeration* m_moods;
    gcDesiredEventParams* m_record;
    gcEventParams m_called;
    gcEventStackData m_calledData;
};

TEST_F(gcDesiredEventParamsTest, ParticipantsPassThroughUnlessAReferenceReplacesThem)
{
    cBase* const caller[] = {MakeLive<gcTableTemplate>("A"), MakeLive<gcTableTemplate>("B"),
                             MakeLive<gcTableTemplate>("C"), MakeLive<gcTableTemplate>("D")};
    SetParticipants({caller[0], caller[1], caller[2], caller[3]});
    Override(nullptr, 0);
    for (int i = 0; i < gcEventParams::kNumParticipants; ++i) {
        EXPECT_EQ(m_called.GetParticipant(i), caller[i]) << i;
    }

    gcDesiredTableTemplate* const second = gcDesiredTableTemplate::New(&m_pool, nullptr);
    second->SetHelper(gcDesiredTableTemplateHelper(ObjectHelper::kParticipant2));
    m_record->SetParticipant(0, second);
    m_record->SetParticipant(2, gcDesiredStringTable::New(&m_pool, nullptr)); // the initiator, not a string table
    Override(nullptr, 0);
    // Slot 0 takes the caller's participant 2. Slot 2 turns null because a reference that is set
    // but finds nothing of its class replaces the participant with nothing; the slots without a
    // reference, here 1 and 3, keep the caller's.
    const cBase* const expected[] = {caller[2], caller[1], nullptr, caller[3]};
    for (int i = 0; i < gcEventParams::kNumParticipants; ++i) {
        EXPECT_EQ(m_called.GetParticipant(i), expected[i]) << i;
    }
}

TEST_F(gcDesiredEventParamsTest, EnumerationEntriesReadTheCallingFrame)
{
    m_data.enumParams[0] = Mood(0);
    m_data.enumParams[1] = Mood(1);
    Override(nullptr, 0);
    EXPECT_EQ(m_calledData.enumParams[0], Mood(0));
    EXPECT_EQ(m_calledData.enumParams[1], Mood(1));

    // Slot 0 receives Angry, the caller's second pair, although slot 1 is emptied in the same
    // call.
    m_record->SetEnumeration(0, Entry(E(E::kEnumParam2, E::kAsFound)));
    m_record->SetEnumeration(1, Entry(E(E::kNone, E::kLast)));
    Override(nullptr, 0);
    EXPECT_EQ(m_calledData.enumParams[0], Mood(1));
    EXPECT_EQ(m_calledData.enumParams[1], gcEnumEntryRef()) << "<none> gives the empty pair";
}

TEST_F(gcDesiredEventParamsTest, TheStringIsWrittenOnlyIntoAGivenBuffer)
{
    char16_t callerText[gcEventParams::kTextSize] = u"Fire!";
    m_params.text = callerText;
    m_record->SetString(gcEventString::New(&m_pool, nullptr));
    char16_t buffer[gcEventParams::kTextSize] = {};
    Override(buffer, gcEventParams::kTextSize);
    // This compares addresses: the called record must point at the given buffer. The next line
    // compares the characters.
    EXPECT_EQ(m_called.text, buffer);
    EXPECT_EQ(std::u16string(buffer), u"Fire!");
    // With no buffer there is nowhere to write the string, so the called record keeps the caller's
    // pointer although the string is overridden.
    Override(nullptr, 0);
    EXPECT_EQ(m_called.text, callerText);
}

TEST_F(gcDesiredEventParamsTest, TheSummaryListsWhatIsOverridden)
{
    bool result = false;
    // An empty record appends nothing and returns the flag it was given, so the result still tells
    // whether text stands before the next part of the line.
    EXPECT_EQ(Summary(false, &result), "");
    EXPECT_FALSE(result);
    EXPECT_EQ(Summary(true, &result), "");
    EXPECT_TRUE(result);

    m_record->SetEnumeration(0, Entry(E(gcEnumEntryRef({}, Mood(1).sub)))); // no enumeration: left out
    m_record->SetEnumeration(1, Entry(E(E::kNone, E::kAsFound)));
    EXPECT_EQ(Summary(false, &result), "");
    EXPECT_FALSE(result);

    m_record->SetParticipant(1, tParticipantRef::Make(&m_pool, 3));
    gcDesiredEnumerationEntry* const angry = Entry(E(Mood(1)));
    angry->GetOffset() = tConstant::Make(&m_pool, 1.0f);
    m_record->SetEnumeration(1, angry);
    m_record->SetString(gcEventString::New(&m_pool, nullptr));
    // Participants come first, then entries, then the string. Entry 0 still has no enumeration and
    // leaves no stray comma behind.
    EXPECT_EQ(Summary(false, &result), "<Participant1>=<P3>, Enum=Moods.Angry + 1.000, String=EventString");
    EXPECT_TRUE(result);
    EXPECT_EQ(Summary(true, &result), ", <Participant1>=<P3>, Enum=Moods.Angry + 1.000, String=EventString");
}

TEST_F(gcDesiredEventParamsTest, TheVisitReachesWhatEveryReferenceNamesAndOwns)
{
    gcTableTemplate* const chosen = MakeLive<gcTableTemplate>("Chosen");
    gcDesiredTableTemplate* const table = gcDesiredTableTemplate::New(&m_pool, nullptr);
    table->SetHelper(gcDesiredTableTemplateHelper(cHandleT<gcTableTemplate>(chosen)));
    m_record->SetParticipant(3, table);
    gcDesiredEnumerationEntry* const angry = Entry(E(Mood(1)));
    tConstant* const offset = tConstant::Make(&m_pool, 1.0f);
    angry->GetOffset() = offset;
    m_record->SetEnumeration(0, angry);
    gcEventString* const string = gcEventString::New(&m_pool, nullptr);
    m_record->SetString(string);

    std::vector<cBase*> visited;
    // The lambda captures nothing, so the vector reaches it through the context pointer.
    m_record->VisitReferences(0, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    // The table is named by a reference's handle, the enumeration by the entry's pair, and the
    // offset hangs on the entry, so the visit has to go through the references and not stop at
    // them. Order and further visits are left open.
    for (const cBase* const object : std::initializer_list<const cBase*> {chosen, m_moods, offset}) {
        EXPECT_NE(std::find(visited.begin(), visited.end(), object), visited.end()) << object->GetType()->GetName();
    }
}

TEST_F(gcDesiredEventParamsTest, OlderBlocksHoldOneEntryAndTheArraysKeepTheirSizes)
{
    const std::string path = m_folder.Path("params.dat");
    // These three are only written into the blocks and never handed to a record, so the test
    // deletes them at the end.
    gcDesiredEnumerationEntry* const entry = Entry(E(Mood(1)));
    gcEventString* const string = gcEventString::New(&m_pool, nullptr);
    tParticipantRef* const participant = tParticipantRef::Make(&m_pool, 2);
    // Six participants are more than the record holds, two are fewer, and zero leaves the array
    // empty. Versions 0 and 4 lie just outside the range that is read.
    const struct {
        unsigned int version;
        int participants; // stored
        int enumerations; // stored, version 3
        bool reads;
    } cases[] = {
        {1, 6, 0, true}, {2, 2, 0, true}, {3, 4, 1, true}, {3, 0, 2, true}, {0, 4, 2, false}, {4, 4, 2, false},
    };
    for (const auto& c : cases) {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            m_record->cBase::Write(file);
            block.Write(c.participants);
            for (int i = 0; i < c.participants; ++i) {
                // Only index 1 holds a reference; the nulls around it show that a participant
                // keeps its position.
                block.WriteBase(i == 1 ? participant : nullptr);
            }
            // Version 3 stores a count and then the entries, null ones included. Earlier blocks
            // hold exactly one entry, written in full with no count before it.
            if (c.version >= 3) {
                block.Write(c.enumerations);
                for (int j = 0; j < c.enumerations; ++j) {
                    block.WriteBase(j == 0 ? entry : nullptr);
                }
            } else {
                entry->Write(file);
            }
            if (c.version >= 2) {
                block.WriteBase(string);
            }
        });
        const LogCapture log;
        gcDesiredEventParams* const read = gcDesiredEventParams::New(&m_pool, nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ(read->Read(file, &m_pool), c.reads) << c.version;
        if (c.reads) {
            bool continued = false;
            char line[gcText::kLineSize] = "";
            gcText text(line);
            continued = read->GetText(text, false);
            // Version 1 with six participants gives "<Participant1>=<P2>, Enum=Moods.Angry", and
            // version 2 adds ", String=EventString". With no participants stored the text starts
            // at Enum=.
            const std::string expected = std::string(c.participants > 1 ? "<Participant1>=<P2>, " : "") +
                                         (c.enumerations > 0 || c.version < 3 ? "Enum=Moods.Angry" : "") +
                                         (c.version >= 2 ? ", String=EventString" : "");
            EXPECT_EQ(line, expected) << c.version;
            EXPECT_TRUE(continued);
            // Always four participants and two entries, whatever was stored.
            const cPropertyGroup& records = *read->GetProperties();
            EXPECT_EQ(records.FindProperty("Participants")->GetCount(*read), 4) << c.version;
            EXPECT_EQ(records.FindProperty("Enumeration")->GetCount(*read), 2) << c.version;
        } else {
            EXPECT_TRUE(log.Contains("gcDesiredEventParams")) << c.version;
        }
        delete read;
    }
    delete participant;
    delete string;
    delete entry;
}

} // namespace
