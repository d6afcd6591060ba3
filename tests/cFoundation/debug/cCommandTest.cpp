#include "cFoundation/debug/cCommand.h"

#include "cFoundation/text/cStr.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// A command whose Run reads its arguments in a given order of kinds, each into a target
// that starts at a marker, so that untouched targets show.
class ParsingCommand : public cCommand {
public:
    enum Kind { Int, Float, String };
    using Parsed = std::variant<int, float, std::string>;

    ParsingCommand() : cCommand("CommandTest", "parse") { }

    std::vector<Parsed> Parse(const char* arguments, std::vector<Kind> kinds)
    {
        m_kinds = std::move(kinds);
        m_parsed.clear();
        Execute(arguments);
        return m_parsed;
    }

private:
    void Run() const override
    {
        for (const Kind kind : m_kinds) {
            if (kind == Int) {
                int value = -1;
                ParseInt(&value);
                m_parsed.emplace_back(value);
            } else if (kind == Float) {
                float value = -1.0f;
                ParseFloat(&value);
                m_parsed.emplace_back(value);
            } else {
                cStr value("<untouched>");
                ParseString(&value);
                m_parsed.emplace_back(std::string(value.Get()));
            }
        }
    }

    std::vector<Kind> m_kinds;
    mutable std::vector<Parsed> m_parsed;
};

ParsingCommand& Command()
{
    static ParsingCommand command; // commands stay registered: they must live as long as the process
    return command;
}

using P = ParsingCommand;

} // namespace

TEST(cCommandTest, RunReadsEachArgumentInTurn)
{
    const std::vector<P::Parsed> parsed = Command().Parse("12 0x10 \"two words\" 1.5", {P::Int, P::Int, P::String, P::Float});
    EXPECT_EQ(parsed, (std::vector<P::Parsed> {12, 16, std::string("two words"), 1.5f}));
    EXPECT_STREQ(Command().GetName(), "parse");
}

TEST(cCommandTest, EachParseReadsOneTokenAndMovesPastTheRestOfIt)
{
    const struct {
        const char* arguments;
        std::vector<P::Kind> kinds;
        std::vector<P::Parsed> expected;
    } cases[] = {
        // Number conversions of scanf: octal after a leading 0, the rest of a token skipped.
        {"010 -0x1F 12abc 7", {P::Int, P::Int, P::Int, P::Int}, {8, -31, 12, 7}},
        // No number keeps the target, and the cursor still moves on.
        {"abc 5", {P::Int, P::Int}, {-1, 5}},
        {"x2.5 2.5e1", {P::Float, P::Float}, {-1.0f, 25.0f}},
        // Blanks between tokens are passed over, however many.
        {"a    b", {P::String, P::String}, {std::string("a"), std::string("b")}},
        // A quoted text ends at the next quote or at the end; the rest of its token is skipped.
        {"\"a b\"c d", {P::String, P::String}, {std::string("a b"), std::string("d")}},
        {"\"open to the end", {P::String}, {std::string("open to the end")}},
        // Nothing left, or an empty quoted text, leaves the target as it was.
        {"", {P::String, P::Int, P::Float}, {std::string("<untouched>"), -1, -1.0f}},
        {nullptr, {P::String}, {std::string("<untouched>")}},
        {"\"\" x", {P::String, P::String}, {std::string("<untouched>"), std::string("x")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Command().Parse(c.arguments, c.kinds), c.expected) << (c.arguments != nullptr ? c.arguments : "(null)");
    }
}

TEST(cCommandTest, ALongTokenIsCutToWhatAStringHoldsAndPassedOverWhole)
{
    const std::string token(300, 't');
    const std::string arguments = token + " next";
    const std::vector<P::Parsed> parsed = Command().Parse(arguments.c_str(), {P::String, P::String});
    EXPECT_EQ(parsed, (std::vector<P::Parsed> {token.substr(0, 255), std::string("next")}));
}
