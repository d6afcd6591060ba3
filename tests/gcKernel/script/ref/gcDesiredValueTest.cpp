/*
 * Checks a number that a script object may leave unset: what it evaluates to and prints without an
 * operand, how it takes and drops one, and which stored block version it accepts. The value tested
 * is the offset inside a gcDesiredString, so an operand that is assigned or read has an owner. The
 * fixture collects those strings and deletes them when the test ends.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/ref/gcDesiredString.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/io/cWriteBlock.h"

#include <string>

namespace {

class gcDesiredValueTest : public ScriptDataTest {
protected:
    // Values live in their owner, whose pool their operands are read into.
    gcDesiredString* NewOwner() { return m_owners.emplace_back(gcDesiredString::New(&m_pool, nullptr)); }
    ~gcDesiredValueTest() override
    {
        for (gcDesiredString* owner : m_owners) {
            delete owner;
        }
    }
    std::vector<gcDesiredString*> m_owners;
};

TEST_F(gcDesiredValueTest, AnEmptyValueGivesZeroAndPrintsZero)
{
    gcDesiredValue& value = NewOwner()->GetOffset();
    char line[gcText::kLineSize] = "";
    gcText text(line);
    value.GetText(text);
    EXPECT_EQ(value.Evaluate(), 0.0f);
    EXPECT_STREQ(line, "0");

    value = tConstant::Make(&m_pool, 2.5f);
    EXPECT_EQ(value.Evaluate(), 2.5f);
    // Assigning hands the operand to the gcDesiredString that holds the value, not to the value
    // itself.
    EXPECT_EQ(value.GetValue()->GetOwner(), m_owners.back());
    value.Clear();
    EXPECT_EQ(value.GetValue(), nullptr);
}

TEST_F(gcDesiredValueTest, OnlyTheBlockVersionItWritesIsRead)
{
    gcDesiredValue& value = NewOwner()->GetOffset();
    value = tConstant::Make(&m_pool, 2.5f);
    const std::string path = m_folder.Path("value.dat");
    // The newer version must be refused although its content is the same: the value then stays
    // empty, evaluates to 0, and the log names the class.
    for (const unsigned int version : {gcDesiredValue::kVersion, gcDesiredValue::kVersion + 1}) {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock owner(file, 1);
            cWriteBlock block(file, version);
            block.WriteBase(value.GetValue());
        });
        const LogCapture log;
        gcDesiredValue& read = NewOwner()->GetOffset();
        const bool written = version == gcDesiredValue::kVersion;
        ReadFirstBlock(path, [&](cReadBlock& block) { EXPECT_EQ(read.Read(block), written) << version; });
        EXPECT_EQ(read.Evaluate(), written ? 2.5f : 0.0f) << version;
        EXPECT_EQ(log.Contains("gcDesiredValue"), !written) << version;
    }
}

} // namespace
