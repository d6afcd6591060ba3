/*
 * Runs a string assignment action against a target that records what it is given, and checks the
 * answers, the listing and a damaged stored block. The fixture points the event parameters at its
 * own text, and Run opens an event frame around Evaluate so that an event string source can find
 * that text. Each assigned string lands in one list of the fixture, so the order of the
 * assignments can be compared at the end.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoSetStringValue.h"
#include "gcKernel/value/gcEventString.h"
#include "gcKernel/value/gcTableString.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class gcDoSetStringValueTest : public ScriptDataTest {
protected:
    gcDoSetStringValueTest() { m_params.text = m_text; }
    ~gcDoSetStringValueTest() override { delete m_action; }

    tStringTarget* Target()
    {
        tStringTarget* const target = tStringTarget::New(&m_pool, nullptr);
        target->told = &m_told;
        return target;
    }
    float Run()
    {
        // The frame is a named local so that it lasts until Evaluate has returned.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return m_action->Evaluate();
    }

    char16_t m_text[gcEventParams::kTextSize] = u"spoken";
    std::vector<std::u16string> m_told;
    gcDoSetStringValue* m_action = gcDoSetStringValue::New(&m_pool, nullptr);
};

TEST_F(gcDoSetStringValueTest, TheDestinationTakesTheSourcesTextOrTheEmptyText)
{
    m_action->SetSource(gcEventString::New(&m_pool, nullptr));
    // Without a destination nothing is recorded either: the list compared at the end holds only
    // the two later runs.
    EXPECT_EQ(Run(), 0.0f) << "no destination";
    m_action->SetDestination(Target());
    EXPECT_EQ(Run(), 1.0f);
    m_action->SetSource(nullptr);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(m_told, (std::vector<std::u16string> {u"spoken", u""}));
}

TEST_F(gcDoSetStringValueTest, TheListingNamesBothSides)
{
    EXPECT_EQ(TextOf(*m_action), "<none> = <none>");
    m_action->SetDestination(Target());
    m_action->SetSource(gcEventString::New(&m_pool, nullptr));
    EXPECT_EQ(TextOf(*m_action), "Target = EventString");
    const cPropertyDesc* const destination = m_action->GetProperties()->FindProperty("Destination");
    ASSERT_NE(destination, nullptr);
    EXPECT_STREQ(destination->GetDescription(), "String value to be assigned.");
}

TEST_F(gcDoSetStringValueTest, AStoredDestinationThatCannotBeAssignedIsRefused)
{
    m_action->SetDestination(gcTableString::New(&m_pool, nullptr));
    const std::string path = m_folder.Path("set.dat");
    Bytes bytes = WriteDataFile(path, [&](cFile& file) { m_action->Write(file); });
    const uint8_t tableString[] = {537 & 0xFF, 537 >> 8, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(tableString), std::end(tableString));
    ASSERT_NE(at, bytes.end());
    // The pattern must occur once, or the patch below could change bytes that are not the
    // destination's type.
    ASSERT_EQ(std::search(at + 1, bytes.end(), std::begin(tableString), std::end(tableString)), bytes.end());
    *at = 587 & 0xFF; // an event string
    *(at + 1) = 587 >> 8;
    // Only two bytes differ and the length is the same, so the rest of the block still reads as
    // written.
    WriteFileBytes(path, bytes);

    const LogCapture log;
    gcDoSetStringValue* const read = gcDoSetStringValue::New(&m_pool, nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(read->Read(file, &m_pool));
    EXPECT_TRUE(log.Contains("of another class"));
    // The refused object does not stay behind as a destination.
    EXPECT_EQ(TextOf(*read), "<none> = <none>");
    delete read;
}

} // namespace
