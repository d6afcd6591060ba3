/*
 * Checks the text form of a settings tree in both directions. Trees are built by hand with Value
 * and FindOrAddChild and compared through Format; texts go through Parse, whose complaints reach
 * Collect. A reporter stays in force until it is replaced, so a test puts its own in before Parse
 * and the previous one back before its message vector goes out of scope.
 */
#include "settings/osSettingsFile.h"

#include "settings/osSettingsNode.h"
#include "settings/osSettingsReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

osSettingsValue Value(const char* name, osSettingsKind kind, std::string bytes)
{
    return {name, kind, std::move(bytes)};
}

void Collect(void* user, osSettingsReportKind, const char* text)
{
    // user is the vector handed to osSettingsSetReporter together with this function.
    static_cast<std::vector<std::string>*>(user)->push_back(text);
}

} // namespace

TEST(osSettingsFileTest, FormatWritesTheProductsValuesFirstThenEveryKeyByPath)
{
    osSettingsNode root;
    // The bytes are least significant first: 00 04 00 00 is 0x00000400. The length 4 is given
    // because the zeros would end a plain literal.
    root.SetValue(Value("Width", osSettingsKind::Dword, std::string("\x00\x04\x00\x00", 4)));
    osSettingsNode& views = root.FindOrAddChild("Views");
    // The percent sign, both brackets, the equals sign and the line end are each escaped as two
    // hex digits; the space stays.
    views.FindOrAddChild("Memory").SetValue(Value("Title", osSettingsKind::Text, "50% [x]=y\n"));
    views.FindOrAddChild("Empty");
    // Added last and written last: keys keep the order they were added in, not that of the
    // alphabet.
    root.FindOrAddChild("AssetManager").SetValue(Value("Login", osSettingsKind::Binary, std::string("\x01\xff\x00", 3)));

    EXPECT_EQ(osSettingsFile::Format(root),
        "Width=dword:00000400\n"
        "[Views]\n"
        "[Views\\Memory]\n"
        "Title=sz:50%25 %5bx%5d%3dy%0a\n"
        "[Views\\Empty]\n"
        "[AssetManager]\n"
        "Login=hex:01,ff,00\n");
}

TEST(osSettingsFileTest, ParseKeepsWhatItUnderstandsAndLogsEachLineItLeavesOut)
{
    // Refusing the heading with the empty name also drops the value below it: Lost gets no message
    // of its own and is missing from the tree expected further down, not put under Views\Memory.
    const std::string text =
        "Top=dword:0000000A\r\n"
        "\n"
        "[Views\\Memory]\n"
        "Left=dword:00000064\n"
        "Short=dword:0064\n" // line 5
        "Odd=hex:1,2\n" // 6
        "Trailing=hex:01,\n" // 7
        "Zero=sz:a%00b\n" // 8
        "Broken=sz:50%\n" // 9
        "Kindless=text\n" // 10
        "no equals sign\n" // 11
        "Title=sz:%5BMemory%5d\n"
        "[Views\\\\Gap]\n" // 13: an empty name
        "Lost=dword:00000001\n"
        "[Video]\n"
        "Block=hex:\n";
    std::vector<std::string> messages;
    const osSettingsReporter previous = osSettingsSetReporter(Collect, &messages);
    osSettingsNode root;
    osSettingsFile::Parse(text, "test.reg", &root);
    osSettingsSetReporter(previous, nullptr);

    std::vector<std::string> expected;
    for (const int line : {5, 6, 7, 8, 9, 10, 11, 13}) {
        expected.push_back("osSettingsFile: [test.reg] line " + std::to_string(line) + " is not understood; it is left out.");
    }
    EXPECT_EQ(messages, expected);

    osSettingsNode written;
    written.SetValue(Value("Top", osSettingsKind::Dword, std::string("\x0a\x00\x00\x00", 4)));
    osSettingsNode& memory = written.FindOrAddChild("Views").FindOrAddChild("Memory");
    memory.SetValue(Value("Left", osSettingsKind::Dword, std::string("\x64\x00\x00\x00", 4)));
    memory.SetValue(Value("Title", osSettingsKind::Text, "[Memory]"));
    written.FindOrAddChild("Video").SetValue(Value("Block", osSettingsKind::Binary, ""));
    // Both trees are compared by their written form, so the \r\n of the first line and the mixed
    // case of %5B and %5d leave no trace.
    EXPECT_EQ(osSettingsFile::Format(root), osSettingsFile::Format(written));
}

// Reading keeps nothing that writing could not give back: what one read understood is
// read again, whole, from what was written.
TEST(osSettingsFileTest, WhatIsReadSurvivesWritingAndReadingAgain)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside the texts; without it such a text would end at its
    // first one.
    const std::string cases[] = {
        "Raw=sz:a\0b\nKept=sz:x\n"s,
        "Na\0me=dword:00000001\n"s,
        "[Ke\0y]\nLost=sz:x\n[Other]\nKept=sz:y\n"s,
        "[K]\nBlock=hex:00,01\nTab=sz:a\tb\rc\n"s,
        "[Views\\Memory]\n[views]\nName=sz:%5b1%5D\n"s,
    };
    for (const std::string& text : cases) {
        std::vector<std::string> messages;
        const osSettingsReporter previous = osSettingsSetReporter(Collect, &messages);
        osSettingsNode first;
        osSettingsFile::Parse(text, "first.reg", &first);
        const std::string written = osSettingsFile::Format(first);
        // The first read may refuse lines; the count is kept so that the second can be shown to
        // add none.
        const size_t refused = messages.size();
        osSettingsNode second;
        osSettingsFile::Parse(written, "second.reg", &second);
        osSettingsSetReporter(previous, nullptr);
        EXPECT_EQ(messages.size(), refused) << written; // the written form is read whole
        EXPECT_EQ(osSettingsFile::Format(second), written);
        EXPECT_EQ(written.find('\0'), std::string::npos);
    }
}

TEST(osSettingsFileTest, ABinaryValueCutShortAtTheEndOfTheTextIsLeftOut)
{
    // Exactly as long as its contents, so that a read past the end meets the sanitizer.
    for (const char* cut : {"[Key]\nTail=hex:2", "[Key]\nTail=hex:01,2", "[Key]\nTail=hex:01,"}) {
        const std::string text(cut);
        std::vector<std::string> messages;
        const osSettingsReporter previous = osSettingsSetReporter(Collect, &messages);
        osSettingsNode root;
        osSettingsFile::Parse(text, "cut.reg", &root);
        osSettingsSetReporter(previous, nullptr);
        EXPECT_EQ(messages, std::vector<std::string> {"osSettingsFile: [cut.reg] line 2 is not understood; it is left out."}) << cut;
        // The heading before the cut survives; just the value is lost.
        EXPECT_EQ(osSettingsFile::Format(root), "[Key]\n") << cut;
    }
}
