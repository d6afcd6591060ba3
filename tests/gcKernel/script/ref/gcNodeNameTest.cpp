// The node name a name and an index operand address, and the text they show.

#include "ScriptDataTestSupport.h"

#include "gcKernel/script/ref/gcNodeName.h"
#include "gcKernel/value/gcValNumber.h"

#include <optional>
#include <string>

namespace {

class gcNodeNameTest : public ScriptDataTest {};

TEST_F(gcNodeNameTest, TheIndexIsCutTowardZeroAndShownAsItsExpression)
{
    struct tCase {
        const char* node;
        std::optional<float> index;
        const char* name;
        const char* text;
    };
    const tCase cases[] = {
        {"Hand", 2.7f, "Hand2", ".Hand2.700"},
        {"Hand", std::nullopt, "Hand", ".Hand"},
        {"Hand", -1.5f, "Hand-1", ".Hand-1.500"},
        {"", 3.9f, "3", ".3.900"}, // the digits alone
        {"", std::nullopt, "", ""},
    };
    for (const tCase& c : cases) {
        gcDesiredValue index(nullptr);
        // An index left empty is not an index of 0: the name then gets no digit.
        if (c.index) {
            index = gcValNumber::Make(&m_pool, *c.index);
        }
        // The name takes the whole part and the text three decimals: 2.7 gives Hand2 and
        // .Hand2.700, while -1.5 gives Hand-1, not the Hand-2 that rounding down would give.
        EXPECT_STREQ(gcIndexedNodeName(cName(c.node), index).Get(), c.name) << c.node;
        char line[gcText::kLineSize] = "";
        gcText text(line);
        // The leading dot comes with a name or an index; with neither, the line stays empty.
        gcAppendNodeText(text, cName(c.node), index);
        EXPECT_STREQ(line, c.text) << c.node;
    }
}

} // namespace
