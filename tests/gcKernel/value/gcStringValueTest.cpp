/*
 * Checks the values that yield text, along with the comparisons and the index built on strings and
 * objects. A test fills the event parameters or the participants, makes a value from the pool, and
 * reads it while a gcStack frame is alive; without such a frame, the event string and the string
 * table value come back empty. Buffers and references are filled beforehand, so that a value left
 * untouched can be told from one that was cleared. Some tests also write blocks in an older layout
 * and read them back, to pin how old data is understood.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/value/gcEventString.h"
#include "gcKernel/value/gcStringTableValue.h"
#include "gcKernel/value/gcTableString.h"
#include "gcKernel/value/gcValObjectCompare.h"
#include "gcKernel/value/gcValStringCompare.h"
#include "gcKernel/value/gcValStringIndex.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/text/cString.h"

#include <string>
#include <vector>

namespace {

// A column of the tests: a text per row, and what the last Set was told.
class tTextColumn : public cReflected<tTextColumn, gcTableColumn> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTextColumn", .friendlyName = "Text Column", .id = 704};
    static constexpr unsigned int kVersion = 1;
    explicit tTextColumn(cBase* owner) : cReflected(owner) {}

    void SetSize(int rows) override { cells.resize(static_cast<size_t>(rows)); }
    int GetNumCells() const override { return static_cast<int>(cells.size()); }
    // Numbers are ignored, and Compare treats any two rows as equal, as these tests only look at
    // text.
    void Set(int /*row*/, float /*value*/) override {}
    int Compare(int /*a*/, int /*b*/) const override { return 0; }
    void Set(int row, const char16_t* text, bool fromScript) override
    {
        // The row is used unchecked, so a caller must have tested it against the number of rows.
        // The tests for missing cells depend on gcTableString doing so first.
        cells[static_cast<size_t>(row)] = text;
        scripted = fromScript;
    }
    using gcTableColumn::Get;
    void Get(int row, char16_t* out, int length) const override
    {
        cStrCopy(out, cells[static_cast<size_t>(row)].c_str(), length);
    }
    // Gives the same reference for any row, so a test sets string once and need not care which
    // cell is asked.
    void Get(int /*row*/, gcStringRef& out) const override { out = string; }

    std::vector<std::u16string> cells;
    bool scripted = false;
    gcStringRef string;
};

// Fixture that owns the values under test and offers helpers to read their text, name and number.
// Values that become operands of another one are created with New directly instead of Make, so
// that they do not enter the list of objects to delete.
class gcStringValueTest : public ScriptDataTest {
protected:
    template <class T>
    T* Make()
    {
        T* const value = T::New(&m_pool, nullptr);
        m_made.push_back(value);
        return value;
    }
    ~gcStringValueTest() override
    {
        for (cBase* made : m_made) {
            delete made;
        }
    }
    // The text of value in the running frame, read into a buffer holding "unchanged".
    std::u16string TextOf(const gcStringValue& value, int size = gcStringValue::kTransferSize)
    {
        // The buffer keeps its full size whatever size is passed on, so a smaller size tests the
        // cut and not the allocation.
        std::vector<char16_t> buffer(gcStringValue::kTransferSize);
        cStrCopy(buffer.data(), u"unchanged");
        // The frame has to outlive the Get below, because its lifetime is what makes the event
        // count as running.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        value.Get(buffer.data(), size);
        return buffer.data();
    }
    template <class T>
    static std::string NameOf(const T& value)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        // Must be if constexpr: the branch not taken is not instantiated, so T needs only the one
        // function its branch calls.
        if constexpr (std::is_base_of_v<gcStringValue, T>) {
            value.GetName(text);
        } else {
            value.GetText(text);
        }
        return line;
    }
    float Evaluate(const gcExpression& value)
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return value.Evaluate();
    }
    // For use as an operand of a comparison, hence not registered in m_made.
    gcEventString* EventString() { return gcEventString::New(&m_pool, nullptr); }

    std::vector<cBase*> m_made;
};

TEST_F(gcStringValueTest, TheEventStringIsTheRunningEventsTextCutToTheBuffer)
{
    const gcEventString& value = *Make<gcEventString>();
    char16_t text[gcEventParams::kTextSize] = u"Hello there";
    m_params.text = text;
    EXPECT_EQ(TextOf(value), u"Hello there");
    // A size of 6 leaves room for five characters and the terminator.
    EXPECT_EQ(TextOf(value, 6), u"Hello");
    char narrow[4] = "";
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    static_cast<const gcStringValue&>(value).Get(narrow, 4);
    EXPECT_STREQ(narrow, "Hel");
    EXPECT_EQ(NameOf(value), "EventString");
    // Starts as a reference that is not empty, so the check after Get proves that it was reset and
    // not merely left alone.
    gcStringRef ref(cHandleT<gcStringTable>(MakeLive<gcStringTable>("T")), cSubHandleT<gcString>(5));
    value.Get(ref);
    EXPECT_EQ(ref, gcStringRef()) << "no table entry behind it";
}

TEST_F(gcStringValueTest, TheEventStringIsEmptyWhileNoEventRuns)
{
    // The earlier text makes the clearing visible. No frame is opened here, and the result is an
    // empty string, not an untouched buffer.
    char16_t buffer[8] = u"before";
    Make<gcEventString>()->Get(buffer, 8);
    EXPECT_EQ(std::u16string(buffer), u"");
}

TEST_F(gcStringValueTest, AStringTableValueGivesTheTextAndTheEntryOfTheStringFound)
{
    gcStringTable* const table = MakeLive<gcStringTable>("Lines");
    gcStringRef one;
    // AddNew overwrites one on each pass, so it ends up naming the last string added, in slot 1.
    for (const char16_t* text : {u"zero", u"one"}) {
        gcString* const string = gcString::New(&m_pool, table);
        string->Set(text);
        table->AddNew(string, &one);
    }
    gcStringTableValue& value = *Make<gcStringTableValue>();
    // With no string chosen the buffer is emptied; the text "unchanged" put there by the helper
    // does not survive.
    EXPECT_EQ(TextOf(value), u"");
    value.GetString().SetHelper(gcDesiredStringHelper(one));
    EXPECT_EQ(TextOf(value), u"one");
    EXPECT_EQ(NameOf(value), "String( Lines.one )");
    gcStringRef found;
    {
        // The inner scope ends the frame before the next Get, which then runs with no event.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        value.Get(found);
    }
    EXPECT_EQ(found, one);
    // found still holds the entry from before, so an empty result shows that Get resets it.
    value.Get(found);
    EXPECT_EQ(found, gcStringRef()) << "nothing outside a running script";
}

TEST_F(gcStringValueTest, AStringTableValueReadsTheOlderFormOfItsReference)
{
    gcStringTable* const table = MakeLive<gcStringTable>("Lines");
    gcString* const string = gcString::New(&m_pool, table);
    string->Set(u"old");
    gcStringRef ref;
    table->AddNew(string, &ref);
    const std::string path = m_folder.Path("old.dat");
    WriteDataFile(path, [&](cFile& file) {
        // Writes the version 2 layout by hand: the base class part, the table handle, the bare sub
        // handle, then a nested block for the offset. The order must stay as it is, since the
        // parts carry no names. The nested block is declared last and is therefore destroyed
        // before the outer one.
        cWriteBlock block(file, 2);
        // The qualified call bypasses the virtual function and writes only the gcStringValue part,
        // so an object of another derived class can supply it.
        Make<gcEventString>()->gcStringValue::Write(file);
        cHandle(table).Write(block);
        block.Write(ref.sub.GetValue());
        cWriteBlock offset(file, gcDesiredValue::kVersion);
        offset.WriteBase(nullptr);
    });
    gcStringTableValue& value = *Make<gcStringTableValue>();
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(value.Read(file, &m_pool));
    EXPECT_EQ(TextOf(value), u"old");
}

// Fixture with a table of three column slots and two rows, with text only in column 1. The table
// is the first participant, which a new gcTableString finds through its default reference to the
// initiator.
class gcTableStringTest : public gcStringValueTest {
protected:
    gcTableStringTest()
    {
        m_table = MakeLive<gcTableTemplate>("Scores");
        m_column = tTextColumn::New(&m_pool, nullptr);
        // Slots 0 and 2 stay empty, which lets the tests tell a missing column inside the table
        // from an index past its end.
        m_table->GetColumns().SetSize(3);
        m_table->GetColumns().Set(1, m_column);
        m_table->SetNumRows(2);
        m_column->cells = {u"first", u"second"};
        SetParticipants({m_table});
        m_value = Make<gcTableString>();
    }
    // Replaces both index expressions with constants. They are floats on purpose, so that
    // fractions, negative numbers and values too large for an int can be tried.
    void At(float row, float column)
    {
        m_value->GetRow() = tConstant::Make(&m_pool, row);
        m_value->GetColumn() = tConstant::Make(&m_pool, column);
    }

    gcTableTemplate* m_table;
    tTextColumn* m_column;
    gcTableString* m_value;
};

TEST_F(gcTableStringTest, ACellIsReadAtTheTruncatedRowAndColumn)
{
    // 1.9 is cut to 1, not rounded to 2; row 2 would not exist.
    At(1.9f, 1.0f);
    EXPECT_EQ(TextOf(*m_value), u"second");
    At(0.0f, 1.0f);
    EXPECT_EQ(TextOf(*m_value), u"first");
    m_value->GetRow().Clear();
    EXPECT_EQ(TextOf(*m_value), u"first") << "an empty row is row 0";
    // In turn: the row just past the last, a negative row, an empty column slot, the column just
    // past the last, a negative column, and a row far beyond the int range.
    const struct {
        float row, column;
    } missing[] = {{2.0f, 1.0f}, {-1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 3.0f}, {0.0f, -1.0f}, {1e10f, 1.0f}};
    for (const auto& m : missing) {
        At(m.row, m.column);
        // A missing cell leaves the buffer as it was, unlike an event string without an event,
        // which empties it.
        EXPECT_EQ(TextOf(*m_value), u"unchanged") << m.row << ", " << m.column;
    }
    SetParticipants({nullptr});
    // Points back at a cell that exists, so that the missing table alone explains the untouched
    // buffer.
    At(0.0f, 1.0f);
    EXPECT_EQ(TextOf(*m_value), u"unchanged") << "no table";
}

TEST_F(gcTableStringTest, ACellTakesATextOrASourcesTextAsAScriptsText)
{
    At(0.0f, 1.0f);
    char16_t text[gcEventParams::kTextSize] = u"from the event";
    m_params.text = text;
    // One frame covers the whole test, because Set and Get are called directly here and not
    // through a helper that opens its own.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    m_value->Set(u"typed");
    EXPECT_EQ(m_column->cells[0], u"typed");
    EXPECT_TRUE(m_column->scripted);
    gcEventString* const source = Make<gcEventString>();
    m_value->Set(source);
    EXPECT_EQ(m_column->cells[0], u"from the event");
    // The cast picks the overload that takes a source rather than a text. A null source empties
    // the cell.
    m_value->Set(static_cast<const gcStringValue*>(nullptr));
    EXPECT_EQ(m_column->cells[0], u"");

    m_column->string = gcStringRef(cHandleT<gcStringTable>(MakeLive<gcStringTable>("T")), cSubHandleT<gcString>(7));
    gcStringRef ref;
    m_value->Get(ref);
    EXPECT_EQ(ref, m_column->string);
    At(5.0f, 1.0f);
    m_value->Set(u"nowhere");
    // Row 5 does not exist, so that Set changes nothing: row 0 is still empty from the null source
    // and row 1 was never written.
    EXPECT_EQ(m_column->cells, (std::vector<std::u16string> {u"", u"second"}));
}

TEST_F(gcTableStringTest, TheNameIsTheTableAndTheCell)
{
    // Empty index expressions appear as a plain 0, while constants are written with three
    // decimals.
    EXPECT_EQ(NameOf(*m_value), "<Initiator>[0, 0]");
    At(1.0f, 2.0f);
    // Column 2 holds no column, yet the name is still built from the indexes, so naming does not
    // depend on the cell being there.
    EXPECT_EQ(NameOf(*m_value), "<Initiator>[1.000, 2.000]");
}

TEST_F(gcTableStringTest, AVersion1BlockHoldsTheTableAsABareHandle)
{
    const std::string path = m_folder.Path("old.dat");
    WriteDataFile(path, [&](cFile& file) {
        // Lays out version 1 in order: the base part, the table's handle, then the row and column
        // expressions, both empty here.
        cWriteBlock block(file, 1);
        m_value->gcStringLValue::Write(file);
        cHandle(m_table).Write(block);
        m_value->GetRow().Write(block);
        m_value->GetColumn().Write(block);
    });
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(m_value->Read(file, &m_pool));
    // The value read into is the same one that showed <Initiator> before, so the table's own name
    // proves that the handle was taken over.
    EXPECT_EQ(NameOf(*m_value), "Scores[0, 0]");
}

TEST_F(gcStringValueTest, StringsCompareWithOrWithoutCaseAsTruthOrDifference)
{
    // The simple form answers 1 for equal and 0 for different; the other form gives the order,
    // with 0 for equal. Two empty texts therefore give 1 or 0 depending on the form. With case
    // respected, "Fire" sorts before "fire" because F has a smaller code than f, which gives -1.
    const struct {
        const char16_t *a, *b;
        bool ignoreCase, simple;
        float result;
    } cases[] = {
        {u"Fire", u"fire", true, true, 1.0f},
        {u"Fire", u"fire", false, true, 0.0f},
        {u"Fire", u"fire", false, false, -1.0f},
        {u"b", u"a", false, false, 1.0f},
        {u"", u"", true, true, 1.0f},
        {u"", u"", true, false, 0.0f},
    };
    gcValStringCompare& compare = *Make<gcValStringCompare>();
    for (const auto& c : cases) {
        gcStringTable* const table = MakeLive<gcStringTable>("Texts");
        gcStringRef ref;
        for (const char16_t* text : {c.a, c.b}) {
            gcString* const string = gcString::New(&m_pool, table);
            string->Set(text);
            table->AddNew(string, &ref);
        }
        gcStringTableValue* const a = gcStringTableValue::New(&m_pool, nullptr);
        gcStringTableValue* const b = gcStringTableValue::New(&m_pool, nullptr);
        // ref names the second string after the loop, so the reference to the first is put
        // together from the same table and the handle of slot 0.
        a->GetString().SetHelper(gcDesiredStringHelper(gcStringRef(ref.handle, table->Get(0)->GetHandle())));
        b->GetString().SetHelper(gcDesiredStringHelper(ref));
        compare.SetStringA(a);
        compare.SetStringB(b);
        compare.SetIgnoreCase(c.ignoreCase);
        compare.SetSimple(c.simple);
        EXPECT_EQ(Evaluate(compare), c.result) << c.ignoreCase << c.simple;
    }
    // A missing operand compares like an empty text, so two of them are equal in either form.
    compare.SetStringA(nullptr);
    compare.SetStringB(nullptr);
    compare.SetSimple(true);
    EXPECT_EQ(Evaluate(compare), 1.0f) << "two empty operands";
    compare.SetSimple(false);
    EXPECT_EQ(Evaluate(compare), 0.0f);
}

TEST_F(gcStringValueTest, OnlyTheFirst255CharactersAreCompared)
{
    // The texts agree in 255 characters and differ only in the 256th, the first one that must no
    // longer count.
    std::u16string a(255, u'x');
    std::u16string b = a;
    a += u"a";
    b += u"b";
    // Made larger than the usual event text so that all 256 characters and the terminator fit.
    char16_t text[gcEventParams::kTextSize * 4] = {};
    cStrCopy(text, a.c_str());
    gcValStringCompare& compare = *Make<gcValStringCompare>();
    compare.SetStringA(EventString());
    gcStringTable* const table = MakeLive<gcStringTable>("Long");
    gcString* const string = gcString::New(&m_pool, table);
    string->Set(b.c_str());
    gcStringRef ref;
    table->AddNew(string, &ref);
    gcStringTableValue* const other = gcStringTableValue::New(&m_pool, nullptr);
    other->GetString().SetHelper(gcDesiredStringHelper(ref));
    compare.SetStringB(other);
    m_params.text = text;
    // No option has been set yet, so this also shows that a new comparison uses the simple form,
    // where 1 means equal.
    EXPECT_EQ(Evaluate(compare), 1.0f);
    compare.SetIgnoreCase(false);
    compare.SetSimple(false);
    // The same limit in the ordering form, where equality is 0.
    EXPECT_EQ(Evaluate(compare), 0.0f);
}

TEST_F(gcStringValueTest, AStringCompareShowsItsFormAndAVersion1BlockIsSimple)
{
    gcValStringCompare& compare = *Make<gcValStringCompare>();
    compare.SetStringA(EventString());
    EXPECT_EQ(NameOf(compare), "EventString == <none>");
    compare.SetSimple(false);
    EXPECT_EQ(NameOf(compare), "StringCompare( EventString, <none> )");

    const std::string path = m_folder.Path("compare.dat");
    // Written while the comparison is not simple, so the simple form seen after reading cannot
    // come from the stored bytes at the current version.
    Bytes bytes = WriteDataFile(path, [&](cFile& file) { compare.Write(file); });
    constexpr size_t kVersionWord = 16;
    // Turns the block just written into version 1 by changing a single byte and leaving the rest
    // as it is.
    bytes[kVersionWord] = 1;
    WriteFileBytes(path, bytes);
    gcValStringCompare& read = *Make<gcValStringCompare>();
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(read.Read(file, &m_pool));
    EXPECT_EQ(NameOf(read), "EventString == <none>");
}

TEST_F(gcStringValueTest, AStringIndexIsTheSlotOfItsStringWhileItsTableExists)
{
    gcStringTable* const table = MakeLive<gcStringTable>("Lines");
    gcStringRef ref;
    for (const char16_t* text : {u"zero", u"one", u"two"}) {
        gcString* const string = gcString::New(&m_pool, table);
        string->Set(text);
        table->AddNew(string, &ref);
    }
    const cSubHandleT<gcString> two = ref.sub;
    // Emptying slot 1 does not move the later strings, so "two" keeps index 2.
    table->Set(1, nullptr);
    gcValStringIndex& index = *Make<gcValStringIndex>();
    const cHandleT<gcStringTable> handle(table);
    const struct {
        uint32_t sub;
        float value;
        const char* text;
    } cases[] = {
        {two.GetValue(), 2.0f, "[Lines.two]"},
        {0x00010001u, 1.0f, "[Lines.<1>]"},
        {two.GetValue() ^ 0x20000u, 2.0f, "[Lines.???]"},
        {0x00010009u, 9.0f, "[Lines.???]"},
        {0, 0.0f, "[Lines.<none>]"},
    };
    for (const auto& c : cases) {
        index.SetString(gcStringRef(handle, cSubHandleT<gcString>(c.sub)));
        EXPECT_EQ(Evaluate(index), c.value) << c.text;
        EXPECT_EQ(NameOf(index), c.text);
    }
    // The sub handle still says slot 2, but without a table the index is 0.
    index.SetString(gcStringRef(cHandleT<gcStringTable>(), two));
    EXPECT_EQ(Evaluate(index), 0.0f) << "the table no longer exists";
    EXPECT_EQ(NameOf(index), "[<none>]");
}

TEST_F(gcStringValueTest, AnObjectCompareIsTrueForTheSameObjectOrNoneOnBothSides)
{
    gcValObjectCompare& compare = *Make<gcValObjectCompare>();
    // With neither side set, both stand for no object, and that counts as equal.
    EXPECT_EQ(Evaluate(compare), 1.0f);
    EXPECT_EQ(NameOf(compare), "( <none> == <none> )");
    gcTableTemplate* const table = MakeLive<gcTableTemplate>("Scores");
    gcTableTemplate* const other = MakeLive<gcTableTemplate>("Other");
    // The order sets the roles: initiator and participant 1 are the same table, participant 2 is
    // the other one.
    SetParticipants({table, table, other});
    // No iterator is set up here, so kIterator finds nothing and equals kNone.
    const struct {
        gcDesiredObjectHelper::gcPrimary a, b;
        float result;
    } cases[] = {
        {gcDesiredObjectHelper::kInitiator, gcDesiredObjectHelper::kParticipant1, 1.0f},
        {gcDesiredObjectHelper::kInitiator, gcDesiredObjectHelper::kParticipant2, 0.0f},
        {gcDesiredObjectHelper::kIterator, gcDesiredObjectHelper::kNone, 1.0f},
    };
    // The references made here go to the comparison as operands and so are not added to m_made.
    const auto reference = [&](gcDesiredObjectHelper::gcPrimary rule) {
        gcDesiredTableTemplate* const made = gcDesiredTableTemplate::New(&m_pool, nullptr);
        made->Clear(rule);
        return made;
    };
    for (const auto& c : cases) {
        compare.SetCompareA(reference(c.a));
        compare.SetCompareB(reference(c.b));
        EXPECT_EQ(Evaluate(compare), c.result) << c.a << ", " << c.b;
    }
    // Side A still holds the iterator reference from the last pass of the loop, which finds no
    // object, just like the absent side B.
    compare.SetCompareB(nullptr);
    EXPECT_EQ(Evaluate(compare), 1.0f) << "no iterator, and no reference";
    compare.SetCompareA(reference(gcDesiredObjectHelper::kInitiator));
    EXPECT_EQ(Evaluate(compare), 0.0f);
    // The name shows the rule by which the object is found, <Initiator>, and not the table it
    // leads to.
    EXPECT_EQ(NameOf(compare), "( TableTemplate( <Initiator> ) == <none> )");
}

} // namespace
