// The text control: which text it shows, how each form of SetText fills it, the tag flag,
// the measured room of its text through the test font, the word-break width's screen
// scaling, and the stored block with its bad counts and lengths.

#include "ScriptDataTestSupport.h"

#include "gcKernel/ui/gcUITextControl.h"

#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcStringValue.h"

#include "eRuntime/render/FontTestSupport.h"
#include "support/ConfigTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eFont.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/text/cString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A string value with a text of its own and, when given, a string reference.
class tStringValue : public cReflected<tStringValue, gcStringValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tStringValue", .friendlyName = "Test String", .id = 6};

    explicit tStringValue(cBase* owner) : cReflected(owner) {}

    using gcStringValue::Get;
    // The overrides here would hide the other Get overloads of the base, so the using-declaration
    // above brings them back. An empty reference is handed out as it is, which leaves the control
    // to take the text instead.
    void Get(gcStringRef& out) const override { out = ref; }
    void Get(char16_t* out, int size) const override { cStrCopy(out, text, size); }
    void GetName(gcText& out) const override { out.Append("test"); }

    // Borrowed, not copied: whatever it points to has to outlive the value. The tests give it
    // literals.
    const char16_t* text = u"";
    gcStringRef ref;
};

// Keeps a null text apart from an empty one, since building a std::u16string from a null pointer
// is undefined. A control without any text thus compares as "<null>", not as "".
std::u16string Text(const char16_t* text) { return text != nullptr ? std::u16string(text) : u"<null>"; }

class gcUITextControlTest : public ScriptDataTest {
protected:
    // Slot n of the table holds the word for n, so a reference that steps from slot 1 by one entry
    // must show "two".
    gcUITextControlTest()
    {
        // Comes before any control exists, so each test starts at 720, the height at which a
        // word-break width equals its authored value.
        UseBufferHeight(720);
        m_table = MakeLive<gcStringTable>("Texts");
        m_table->SetNumStrings(3);
        m_table->Set(0, u"zero");
        m_table->Set(1, u"one");
        m_table->Set(2, u"two");
        m_font = MakeLive<eFont>("Font");
        MakeTestFont(*m_font);
    }
    // The controls go before the height is put back, because UseBufferHeight announces the change
    // and no control of a finished test should still be there to answer it.
    ~gcUITextControlTest() override
    {
        m_controls.clear();
        UseBufferHeight(m_savedHeight);
    }

    // The height has to be stored before OnResChange runs, as the controls work out their widths
    // from it during that call. Setting the field alone would leave existing controls at their old
    // widths.
    static void UseBufferHeight(int height)
    {
        eVideoPlatform::s_nBufferHeight = height;
        eVideoPlatform::OnResChange();
    }

    // m_controls owns the control, and the caller only borrows it. The pointer stays good while
    // the vector grows, because only the owning pointers move, not the controls.
    gcUITextControl* Make()
    {
        m_controls.emplace_back(gcUITextControl::New(&m_pool, nullptr));
        return m_controls.back().get();
    }

    // The table's reference to slot.
    gcStringRef Ref(int slot) const
    {
        // The slot must hold a string, since its handle is read through the pointer that Get
        // returns. Take the reference before emptying the slot.
        return gcStringRef(m_table, m_table->Get(slot)->GetHandle());
    }

    static mVec2 Room(const gcUITextControl& control, unsigned int flags = 0)
    {
        mVec2 room;
        control.GetAdditionalDrawSize(&room, flags);
        return room;
    }

    struct tDelete {
        void operator()(gcUITextControl* control) const { delete control; }
    };
    // Kept in order of creation; the copy test relies on the first element being its source.
    std::vector<std::unique_ptr<gcUITextControl, tDelete>> m_controls;
    gcStringTable* m_table = nullptr;
    eFont* m_font = nullptr;
    // Initialised before the constructor body runs, so it holds the height from before the fixture
    // set 720.
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
};

// A resolving table wins over the buffer, and a string missing from it shows "???" rather
// than the buffer; without a table the buffer, and without a buffer nothing.
TEST_F(gcUITextControlTest, TheTableWinsAndAMissingStringShowsQuestionMarks)
{
    gcUITextControl* const control = Make();
    EXPECT_EQ(control->GetText(), nullptr);

    control->SetTextBufferSize(16);
    control->SetText(u"own", -1);
    EXPECT_EQ(Text(control->GetText()), u"own");

    // The second argument steps on from the referenced entry and the third picks the target: -1 is
    // the main text, 0 and up a string parameter.
    control->SetText(Ref(1), 0, -1);
    EXPECT_EQ(Text(control->GetText()), u"one") << "the buffer takes the string's text";
    // With the buffer gone there is nowhere to copy to, so the next SetText has to keep the
    // reference itself. Slot 1 plus one entry gives slot 2, and GetText hands back that stepped
    // reference.
    control->SetTextBufferSize(0);
    control->SetText(Ref(1), 1, -1);
    EXPECT_EQ(Text(control->GetText()), u"two") << "one entry on";
    gcStringRef ref;
    control->GetText(&ref);
    EXPECT_EQ(ref, Ref(2));

    control->SetTextBufferSize(8);
    control->SetText(Ref(0), 0, -1);
    EXPECT_EQ(Text(control->GetText()), u"zero");

    // The reference held alongside a buffer (as a stored control can): the table shows.
    gcUITextControl* const both = Make();
    both->SetTextBufferSize(8);
    both->SetText(u"own", -1);
    // Set as a property because SetText would copy the string into the buffer; this way the buffer
    // still holds "own" while a reference is present too.
    SetProperty(*both, "Text", Ref(2));
    EXPECT_EQ(Text(both->GetText()), u"two");
    m_table->Set(2, nullptr);
    EXPECT_EQ(Text(both->GetText()), u"???") << "no fall-back to the buffer";
    // ref still holds Ref(2) from the check further up, so finding it empty shows that GetText
    // overwrites its output when the string is missing.
    both->GetText(&ref);
    EXPECT_EQ(ref, gcStringRef());
}

// One control goes through every target in turn: no buffer, a reference, a main buffer, then
// string parameters. Each step builds on the state the previous one left, so the order matters.
TEST_F(gcUITextControlTest, SetTextFillsBuffersCutToTheirCapacity)
{
    gcUITextControl* const control = Make();
    control->SetText(u"nowhere", -1);
    EXPECT_EQ(control->GetText(), nullptr) << "no capacity";

    control->SetText(Ref(1), 0, -1);
    // Unlike a reference set as a property beside a buffer, one held before the buffer is made
    // gives way to it: the text turns from "one" to empty.
    control->SetTextBufferSize(64);
    EXPECT_EQ(Text(control->GetText()), u"") << "the empty buffer is the text now";

    // The capacity counts the terminator, so 4 leaves room for three characters and "abcdef" is
    // cut to "abc".
    control->SetTextBufferSize(4);
    control->SetText(u"abcdef", -1);
    EXPECT_EQ(Text(control->GetText()), u"abc");
    // The cast picks the overload, as a bare nullptr would fit both the text and the value form. A
    // null text empties the buffer but does not remove it, hence "" and not null.
    control->SetText(static_cast<const char16_t*>(nullptr), -1);
    EXPECT_EQ(Text(control->GetText()), u"");

    // Parameter 1 never gets a size, so it has no buffer and its text stays null. Index 3 is one
    // past the last and is ignored. Parameter 2 has room for two characters, which cuts "xyz" to
    // "xy".
    control->SetNumTextStringParams(3);
    control->SetTextStringParamSize(0, 8);
    control->SetTextStringParamSize(2, 3);
    control->SetText(u"first", 0);
    control->SetText(u"xyz", 2);
    control->SetText(u"none", 1);
    control->SetText(u"outside", 3);
    // Steps from slot 0 to slot 1 and copies "one" over the "first" already in parameter 0.
    control->SetText(Ref(0), 1, 0);
    EXPECT_EQ(Text(control->GetTextStringParam(0)), u"one");
    EXPECT_EQ(control->GetTextStringParam(1), nullptr);
    EXPECT_EQ(Text(control->GetTextStringParam(2)), u"xy");
    EXPECT_EQ(control->GetTextStringParam(3), nullptr);
    EXPECT_EQ(control->GetTextStringParamSize(3), 0);

    // Values: their text into a buffer, their reference when they have one.
    tStringValue owned(nullptr);
    tStringValue* const value = &owned;
    value->text = u"valued";
    control->SetText(value, 0);
    EXPECT_EQ(Text(control->GetTextStringParam(0)), u"valued");
    control->SetText(static_cast<const gcStringValue*>(nullptr), 0);
    EXPECT_EQ(Text(control->GetTextStringParam(0)), u"");
    // The main buffer still has its capacity of 4, so "valued" is cut to "val", while parameter 0
    // with 8 held all six letters.
    control->SetText(value, -1);
    EXPECT_EQ(Text(control->GetText()), u"val");
    control->SetTextBufferSize(0);
    value->ref = Ref(2);
    control->SetText(value, -1);
    // value->ref serves as the output too. Had the control kept no reference, this call would have
    // emptied it and the comparison below would fail.
    control->GetText(&value->ref);
    EXPECT_EQ(value->ref, Ref(2));
}

// The setters bring a bad count or size back into range without complaint, whereas the same kind
// of value in a stored block makes the read fail.
TEST_F(gcUITextControlTest, CountsSizesAndIndicesKeepToTheirRanges)
{
    gcUITextControl* const control = Make();
    control->SetNumTextFloatParams(40);
    control->SetNumTextStringParams(-3);
    control->SetTextBufferSize(5000);
    EXPECT_EQ(control->GetNumTextFloatParams(), gcUITextControl::kMaxFloatParams);
    EXPECT_EQ(control->GetNumTextStringParams(), 0);
    EXPECT_EQ(control->GetTextBufferSize(), gcUITextControl::kMaxTextBuffer);

    control->SetTextParam(2, 12.5f);
    // Index 16 is the first past the end, so the write is dropped and reading it back gives 0, as
    // does a negative index.
    control->SetTextParam(16, 1.0f);
    EXPECT_EQ(control->GetTextParam(2), 12.5f);
    EXPECT_EQ(control->GetTextParam(16), 0.0f);
    EXPECT_EQ(control->GetTextParam(-1), 0.0f);

    const eColor highlight = control->GetTextColor(gcUITextControl::kHighlightColor);
    // Neither index names a colour. The loop then looks at every colour, so a write that landed in
    // a neighbouring one would be noticed.
    control->SetTextColor(7, eColor(0xFF123456u));
    control->SetTextColor(-1, eColor(0xFF123456u));
    for (int which = 0; which < gcUITextControl::kNumColors; ++which) {
        EXPECT_NE(control->GetTextColor(which), eColor(0xFF123456u)) << which;
    }
    control->SetTextColor(gcUITextControl::kShadowColor, eColor(0xFF123456u));
    EXPECT_EQ(control->GetTextColor(gcUITextControl::kShadowColor), eColor(0xFF123456u));
    EXPECT_EQ(control->GetTextColor(gcUITextControl::kHighlightColor), highlight);

    char name[64] = "";
    // The control has no string parameters at this point, yet each index gets the same name: the
    // name does not depend on the parameter existing.
    for (const int param : {0, 15, 99}) {
        control->GetTextStringParamName(param, name);
        EXPECT_STREQ(name, "Buffer Size");
    }
}

// The tag flag follows the text: set while it holds "^" or "~", cleared when it no longer
// does.
TEST_F(gcUITextControlTest, TheTagFlagFollowsTheText)
{
    gcUITextControl* const control = Make();
    control->SetTextBufferSize(32);
    // All cases run on one control in this order, so "again plain" starts with the flag still set
    // by "name ~" and proves that it is cleared.
    const struct {
        const char16_t* text;
        bool tags;
    } cases[] = {{u"plain", false}, {u"score ^", true}, {u"name ~", true}, {u"again plain", false}, {u"", false}};
    for (const auto& c : cases) {
        control->SetText(c.text, -1);
        // The message gives the text's length because a narrow stream does not print UTF-16 text.
        // The lengths 5, 7, 6, 11 and 0 all differ, so each still identifies its case.
        EXPECT_EQ(control->ParsesTags(), c.tags) << Text(c.text).size();
    }
}

// The room is the text's measured box: "ab" is 9 x 8 in the test font, margins added; no
// font or no text needs none. A change of text measures afresh even when the dialog does
// not ask for it.
TEST_F(gcUITextControlTest, TheRoomIsTheMeasuredTextAndFollowsItsChanges)
{
    gcUITextControl* const control = Make();
    control->SetTextBufferSize(32);
    control->SetText(u"ab", -1);
    EXPECT_EQ(Room(*control), mVec2(0.0f, 0.0f)) << "no font";
    control->SetFont(m_font);
    EXPECT_EQ(Room(*control), mVec2(9.0f, 8.0f));
    control->SetText(u"ab cd", -1);
    EXPECT_EQ(Room(*control), mVec2(22.0f, 8.0f));
    // The fraction is dropped before adding: 22 + 2 + 3 is 27 wide and 8 + 1 + 1 is 10 high.
    // Adding 2.9 as it stands would give 27.9.
    control->SetTextMarginsLeftTop(mVec2(2.9f, 1.0f));
    control->SetTextMarginsRightBottom(mVec2(3.0f, 1.0f));
    EXPECT_EQ(Room(*control), mVec2(27.0f, 10.0f)) << "margins truncated to 2, 1, 3, 1";
    control->SetTextControlFlag(gcUITextControl::kWordBreak, true);
    // "ab cd" is 22 wide and no longer fits in 20, so it breaks at the space. The wider line is 9,
    // plus 5 of margins makes 14; two lines of 8, plus 2, make 18.
    control->SetWordBreakWidth(20);
    EXPECT_EQ(Room(*control), mVec2(14.0f, 18.0f)) << "two lines";
    // The margins are still set here, so a room of 0 x 0 shows that they count only when there is
    // text.
    control->SetText(u"", -1);
    EXPECT_EQ(Room(*control), mVec2(0.0f, 0.0f));

    mVec2 size;
    mVec2 content;
    control->SetText(u"abc", -1);
    control->SetTextMarginsLeftTop(mVec2(0.0f, 0.0f));
    control->SetTextMarginsRightBottom(mVec2(0.0f, 0.0f));
    // Width and height are compared separately: 32 beats 14 in width, and 8 beats 4 in height. The
    // margins were cleared above so that the text's box is exactly 14 x 8.
    control->GetSize(&size, &content, gcUIWidget::kSizeForced | gcUIWidget::kSizeMeasureChildren);
    EXPECT_EQ(size, mVec2(32.0f, 8.0f)) << "the larger of 32 x 4 and the text's 14 x 8";
}

// A number substituted for "^" counts as printed: 12.7 prints as "12".
TEST_F(gcUITextControlTest, ANumberTagMeasuresAsTheNumberPrinted)
{
    gcUITextControl* const control = Make();
    control->SetFont(m_font);
    control->SetTextBufferSize(8);
    control->SetNumTextFloatParams(1);
    control->SetTextParam(0, 12.7f);
    control->SetText(u"^", -1);
    EXPECT_EQ(Room(*control), mVec2(7.0f, 8.0f)) << "two digits: 3, then 1 + 3";
    // The parameter still holds 12.7, so the 4 wide result depends on the text having no tag, not
    // on the number being gone.
    control->SetText(u"a", -1);
    EXPECT_EQ(Room(*control), mVec2(4.0f, 8.0f)) << "no tag, nothing substituted";
}

TEST_F(gcUITextControlTest, TheWordBreakWidthFollowsTheScreen)
{
    // The scale is 1080 / 720, or 1.5. 320 becomes 480, and 3 becomes 4.5, which is cut to 4.
    const struct {
        int16_t authored;
        int16_t at1080;
    } cases[] = {{320, 480}, {3, 4}};
    for (const auto& c : cases) {
        gcUITextControl* const source = Make();
        source->SetWordBreakWidth(c.authored);
        const std::string path = m_folder.Path("text.dat");
        WriteDataFile(path, [&](cFile& file) { source->Write(file); });
        // Raised between writing and reading, so the file comes from a 720 screen and is read on a
        // 1080 one.
        UseBufferHeight(1080);
        gcUITextControl* const read = Make();
        {
            cFile file;
            ASSERT_TRUE(file.Open(path.c_str()));
            ASSERT_TRUE(read->Read(file, &m_pool));
        }
        EXPECT_EQ(read->GetAuthoredWordBreakWidth(), c.authored);
        EXPECT_EQ(read->GetWordBreakWidth(), c.at1080);
        gcUITextControl* const again = Make();
        // Writing the scaled width would scale it twice: 480 would come back as 720, and 4 as 6.
        ASSERT_TRUE(RoundTrip(*read, *again));
        EXPECT_EQ(again->GetWordBreakWidth(), c.at1080) << "written again on this screen";
        // Going back must start from the authored width, since 4 / 1.5 would give 2 instead of 3.
        // It also restores 720 for the next case, whose source is made at that height.
        UseBufferHeight(720);
        EXPECT_EQ(read->GetWordBreakWidth(), c.authored);
    }
}

// The block keeps capacities, counts and settings but not the texts or numbers inside them. The
// control is filled with contents first so that anything stored by mistake would show after the
// read.
TEST_F(gcUITextControlTest, TheStoredBlockRoundTripsWithEmptyBuffers)
{
    gcUITextControl* const control = Make();
    control->SetName("Title");
    control->SetTextBufferSize(40);
    control->SetText(u"not stored ^", -1);
    control->SetNumTextFloatParams(2);
    control->SetTextParam(1, 3.0f);
    control->SetNumTextStringParams(2);
    control->SetTextStringParamSize(1, 12);
    control->SetText(u"gone", 1);
    control->SetTextMarginsLeftTop(mVec2(1.0f, 2.0f));
    control->SetTextMarginsRightBottom(mVec2(3.0f, 4.0f));
    control->SetFont(m_font);
    control->SetJustification(eSprite::kLowerRight);
    control->SetTextColor(gcUITextControl::kDisabledColor, eColor(0x80102030u));
    control->SetTextControlFlag(gcUITextControl::kEllipsis | gcUITextControl::kPassword, true);

    gcUITextControl* const read = Make();
    ASSERT_TRUE(RoundTrip(*control, *read));
    EXPECT_STREQ(read->GetName(), "Title");
    EXPECT_EQ(read->GetTextBufferSize(), 40);
    // Empty and not null: the read makes the buffer of 40 although nothing was stored to put in
    // it.
    EXPECT_EQ(Text(read->GetText()), u"");
    EXPECT_FALSE(read->ParsesTags()) << "the stored flag follows the empty text";
    EXPECT_EQ(read->GetNumTextFloatParams(), 2);
    EXPECT_EQ(read->GetTextParam(1), 0.0f);
    EXPECT_EQ(read->GetNumTextStringParams(), 2);
    EXPECT_EQ(read->GetTextStringParamSize(0), 0);
    EXPECT_EQ(read->GetTextStringParamSize(1), 12);
    EXPECT_EQ(Text(read->GetTextStringParam(1)), u"");
    EXPECT_EQ(read->GetTextMarginsLeftTop(), mVec2(1.0f, 2.0f));
    EXPECT_EQ(read->GetTextMarginsRightBottom(), mVec2(3.0f, 4.0f));
    EXPECT_EQ(read->GetFont().Get(), m_font);
    EXPECT_EQ(read->GetJustification(), eSprite::kLowerRight);
    EXPECT_EQ(read->GetTextColor(gcUITextControl::kDisabledColor), eColor(0x80102030u));
    EXPECT_TRUE(read->IsEllipsis());
    EXPECT_TRUE(read->IsPassword());
    EXPECT_FALSE(read->WordBreaks());
    EXPECT_EQ(*read->GetSpriteSize(), mVec2(32.0f, 4.0f));

    // Without a buffer the reference itself is stored, so this text does survive the round trip.
    gcUITextControl* const referring = Make();
    referring->SetText(Ref(1), 0, -1);
    gcUITextControl* const readRef = Make();
    ASSERT_TRUE(RoundTrip(*referring, *readRef));
    EXPECT_EQ(Text(readRef->GetText()), u"one");
}

// Each count or length outside its range, or a justification outside its table, fails the
// read, logged, stepping over the block and leaving the control as it was.
TEST_F(gcUITextControlTest, BadCountsAndLengthsFailTheRead)
{
    gcUITextControl* const source = Make();
    // The defaults describe a block that reads well, and each bad case changes just one of them,
    // so the failure can only come from that field.
    struct Fields {
        int32_t buffer = 8;
        int32_t justification = eSprite::kMidCenter;
        int32_t floats = 1;
        int32_t strings = 1;
        int32_t stringSize = 4;
    };
    // Returns a writer that holds its own copy of the fields, so it does not depend on how long
    // the argument lives.
    const auto writeBlock = [&](const Fields& f) {
        return [&, f](cWriteBlock& outer) {
            cWriteBlock block(outer.GetFile(), gcUITextControl::kVersion);
            // The qualified call writes only the base class's part. The rest is written by hand,
            // in the order in which Read takes it, so a change of the stored layout must be
            // repeated here.
            source->gcUIControl::Write(outer.GetFile());
            cHandle().Write(block);
            block.Write(0u);
            block.Write(f.buffer);
            const int16_t margins[4] = {1, 1, 1, 1};
            block.Write(4, margins);
            cHandle().Write(block);
            block.Write(f.justification);
            for (int i = 0; i < gcUITextControl::kNumColors; ++i) {
                eColor(0xFF00FF00u).Write(block);
            }
            // The width of 99 and the word-break flag differ from what a new control has, so a
            // failed read that had already applied them would be caught below.
            block.Write(int16_t {99});
            block.Write(uint16_t {gcUITextControl::kWordBreak});
            block.Write(f.floats);
            block.Write(f.strings);
            // Writes as many sizes as the count claims, so with 17 strings the block is complete
            // and only the count is wrong.
            for (int i = 0; i < f.strings; ++i) {
                block.Write(f.stringSize);
            }
        };
    };
    const std::string path = m_folder.Path("text.dat");
    {
        gcUITextControl* const control = Make();
        // The unchanged block has to read first; otherwise a mistake in the hand-written layout
        // would make every bad case below pass for the wrong reason.
        WriteOuterBlock(path, writeBlock(Fields()));
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_TRUE(control->Read(outer.GetFile(), &m_pool)); }),
            kOuterSentinel);
        EXPECT_EQ(control->GetTextStringParamSize(0), 4);
    }
    const struct {
        const char* name;
        Fields fields;
        const char* log;
    } bad[] = {
        {"buffer too long", {.buffer = 2049}, "a text buffer of 2049"},
        {"negative buffer", {.buffer = -1}, "a text buffer of -1"},
        {"too many floats", {.floats = 17}, "float parameters: 17"},
        {"negative floats", {.floats = -2}, "float parameters: -2"},
        {"too many strings", {.strings = 17}, "string parameters"},
        {"string too long", {.stringSize = 1025}, "a string parameter of 1025"},
        {"negative string", {.stringSize = -5}, "a string parameter of -5"},
        {"justification", {.justification = 10}, "no justification 10"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        gcUITextControl* const control = Make();
        WriteOuterBlock(path, writeBlock(c.fields));
        const LogCapture log;
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_FALSE(control->Read(outer.GetFile(), &m_pool)); }),
            kOuterSentinel);
        EXPECT_TRUE(log.Contains(c.log));
        // The string sizes come last in the block, after all the other fields have been read.
        // Finding only defaults here means nothing is applied until the whole block has been
        // checked.
        EXPECT_EQ(control->GetTextBufferSize(), 0);
        EXPECT_EQ(control->GetNumTextFloatParams(), 0);
        EXPECT_EQ(control->GetNumTextStringParams(), 0);
        EXPECT_EQ(control->GetWordBreakWidth(), gcUITextControl::kDefaultWordBreakWidth);
        EXPECT_EQ(control->GetJustification(), eSprite::kMidLeft);
        EXPECT_FALSE(control->WordBreaks());
    }
}

// A copy takes deep copies of the buffers and keeps its own resolution handler.
TEST_F(gcUITextControlTest, CopiesOwnTheirBuffersAndHandler)
{
    gcUITextControl* const source = Make();
    source->SetTextBufferSize(16);
    source->SetText(u"shared", -1);
    source->SetNumTextStringParams(1);
    source->SetTextStringParamSize(0, 8);
    source->SetText(u"param", 0);
    source->SetWordBreakWidth(100);
    gcUITextControl* const copy = static_cast<gcUITextControl*>(source->Copy(&m_pool, nullptr));
    m_controls.emplace_back(copy);
    source->SetText(u"changed", -1);
    source->SetText(u"other", 0);
    EXPECT_EQ(Text(copy->GetText()), u"shared");
    EXPECT_EQ(Text(copy->GetTextStringParam(0)), u"param");
    // The first element is the source. Destroying it before the resolution changes shows that the
    // copy neither uses the source's buffers nor depends on its handler.
    m_controls.erase(m_controls.begin());
    UseBufferHeight(1080);
    // The 100 set on the source is not the authored width. The change starts again from 320, and
    // 320 x 1.5 is 480, where 100 would have given 150.
    EXPECT_EQ(copy->GetWordBreakWidth(), 480) << "from the authored 320";
}

} // namespace
