/*
 * Checks how cXML reads, edits, merges and writes documents, and that it gives its memory back.
 * The fixture keeps one document in its own pool: Parse replaces the tree, paths such as a.b[1]@x
 * select or create nodes in it, and Written turns it back into text. When a test ends, the fixture
 * deletes the document and compares the pool's used size with the size before the document was
 * made, so a leak in any fixture-pool test fails there. The later tests look at the storage
 * itself: a read carves its nodes from one chunk, while edits add blocks of their own that must be
 * released with the tree.
 */
#include "cFoundation/io/cXML.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/memory/cStaticMemPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Deriving from cMemPoolAllocated lets New place the document in a chosen pool. A cXML that is a
// plain local variable takes its memory from the system heap instead.
struct Document : cMemPoolAllocated {
    cXML xml;
};

// Every document of a test lives in its own pool, as the game's documents do.
class cXMLTest : public testing::Test {
protected:
    cXMLTest() : m_baseline(m_pool.GetAllocator()->GetUsedSize()), m_doc(New()) {}
    ~cXMLTest() override
    {
        // The document must go before the size is read, and before m_pool, which is destroyed
        // after this body.
        delete m_doc;
        EXPECT_EQ(m_pool.GetAllocator()->GetUsedSize(), m_baseline) << "a node, text or name outlived its document";
    }

    // The caller owns the result and must delete it before the test ends, or the check in the
    // destructor fails.
    Document* New() { return new (&m_pool, __FILE__, __LINE__) Document; }

    cXML& Parse(const char* text)
    {
        // False replaces the old tree, so node pointers taken before the call must not be used
        // after it.
        m_doc->xml.FromString(text, false);
        return m_doc->xml;
    }

    std::string Written(int size = 4096) const
    {
        // The filler makes a missing terminator visible: the string would run on into the X
        // characters and its length would differ from the returned one.
        std::vector<char> buffer(size_t(size), 'X');
        const int length = m_doc->xml.ToString(buffer.data(), size);
        EXPECT_EQ(length, int(std::string(buffer.data()).size()));
        return buffer.data();
    }

    // Keeps an absent text (null) apart from an empty one, and avoids building a std::string from
    // null.
    static std::string Text(const char* text) { return text != nullptr ? text : "<null>"; }

    // The blocks the fixture's pool holds, from its allocation summary.
    int LiveBlocks()
    {
        // The capture has to exist before the summary is logged, since the count is read out of
        // the captured messages.
        LogCapture log;
        m_pool.GetAllocator()->LogAllocations(true);
        const std::string prefix = "Total allocations: [";
        for (const std::string& message : log.Messages()) {
            // Matches only at the start of the message. std::stoi then stops at the first
            // character that is no digit, so a message that goes on with 5] gives 5.
            if (message.rfind(prefix, 0) == 0) {
                return std::stoi(message.substr(prefix.size()));
            }
        }
        return 0;
    }

    cStaticMemPool m_pool{"XMLTest", 4u << 20, 0};
    // Members are initialised in the order of declaration: the pool first, then its size while it
    // holds no document, then the document. Moving this below m_doc would count the document into
    // the baseline.
    unsigned int m_baseline;
    Document* m_doc;
};

constexpr const char* kDocument =
    "<?xml version=\"1.0\"?>\n"
    "<a x=\"1\">\n"
    "  <b>t</b>\n"
    "  <b>u</b>\n"
    "  <c id=\"p\" n=\"P\"/>\n"
    "  <c id=\"q\" n=\"Q\"><d>deep</d></c>\n"
    "</a>";

} // namespace

TEST_F(cXMLTest, PathsSelectByIndexAttributeFilterAndFinalAttribute)
{
    cXML& xml = Parse(kDocument);
    ASSERT_TRUE(xml.IsValid());
    // A null text means that the path finds nothing, while "" means an element that exists without
    // text. Indexes start at 0 and a path without brackets takes the first match: a.c@n gives P,
    // and a.c[@id="q"]@n gives Q from the second c.
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"a.b", "t"},
        {"a.b[0]", "t"},
        {"a.b[1]", "u"},
        {"a.b[2]", nullptr},
        {"a@x", "1"},
        {"a@y", nullptr},
        {"a.c", ""},
        {"a.c@n", "P"},
        {"a.c[@id=\"q\"]@n", "Q"},
        {"a.c[@id=\"q\"].d", "deep"},
        {"a.c[@id=\"z\"]", nullptr},
        {"a.c[@n=\"Q\"].d", "deep"},
        {"a.b[1", nullptr}, // the bracket is not closed
        {"a.c[@id=q]", nullptr}, // filter values are quoted
        {"a.z", nullptr},
        {"z", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(xml.GetText(c.path)), Text(c.text)) << c.path;
    }
    EXPECT_TRUE(xml.HasAttribute("a@x"));
    // The element exists, but the path names no attribute.
    EXPECT_FALSE(xml.HasAttribute("a.b"));
    EXPECT_FALSE(xml.HasAttribute("a@nope"));
}

TEST_F(cXMLTest, NumElementsCountsTheFoundElementAndItsRepeats)
{
    cXML& xml = Parse(kDocument);
    EXPECT_EQ(xml.NumElements("a"), 1);
    EXPECT_EQ(xml.NumElements("a.b"), 2);
    EXPECT_EQ(xml.NumElements("a.c"), 1); // only the first child keeps repeats
    EXPECT_EQ(xml.NumElements("a.z"), 0);
    EXPECT_EQ(xml.NumElements("a@x"), 0);

    // Find returns the common node type; the cast is valid because this path names an element, not
    // an attribute.
    const cXML::cElement* const first = static_cast<const cXML::cElement*>(xml.Find("a.b", false));
    // The repeats leave out the element itself, so index n in a path is repeat n - 1.
    ASSERT_EQ(first->GetNumRepeats(), 1);
    EXPECT_EQ(first->GetRepeat(0), xml.Find("a.b[1]", false));
}

TEST_F(cXMLTest, SetTextCreatesMissingElementsAndAttributes)
{
    cXML& xml = Parse("<a x=\"1\"><b>t</b><b>u</b></a>");
    // Without the create flag a missing node makes the call fail and leaves the tree as it was,
    // which the written text below confirms.
    EXPECT_FALSE(xml.SetText("a.c@y", "v", false));
    EXPECT_TRUE(xml.SetText("a.c@y", "v", true));
    EXPECT_EQ(Written(), "<a x=\"1\"><b>t</b><b>u</b><c y=\"v\"/></a>");

    // An index makes as many elements as it needs; they are the first one's repeats.
    EXPECT_TRUE(xml.SetText("a.b[3]", "w", true));
    // Two b elements were read, and index 3 adds numbers 2 and 3. Number 2 exists just to fill the
    // gap and has no text.
    EXPECT_EQ(xml.NumElements("a.b"), 4);
    EXPECT_EQ(Text(xml.GetText("a.b[2]")), "");
    EXPECT_EQ(Text(xml.GetText("a.b[3]")), "w");
    EXPECT_TRUE(xml.SetText("a.e[2]", "z", true));
    // Elements made by index are counted as repeats even though e is not the first child of a,
    // unlike the c elements of a read document.
    EXPECT_EQ(xml.NumElements("a.e"), 3);
    EXPECT_EQ(Text(xml.GetText("a.e[2]")), "z");
    EXPECT_TRUE(xml.SetText("a.e[2]", "z2", true)); // found again, not made again
    EXPECT_EQ(xml.NumElements("a.e"), 3);
    EXPECT_EQ(Text(xml.GetText("a.e[2]")), "z2");

    // A filter that matches nothing makes an element that carries it.
    EXPECT_TRUE(xml.SetText("a.f[@k=\"2\"]", "two", true));
    EXPECT_EQ(Text(xml.GetText("a.f@k")), "2");
    EXPECT_EQ(Text(xml.GetText("a.f[@k=\"2\"]")), "two");

    // Setting an empty text leaves none.
    EXPECT_TRUE(xml.SetText("a.b", "", false));
    // The node itself returns null when it has no text, whereas GetText with a path returns "" for
    // such an element.
    EXPECT_EQ(xml.Find("a.b", false)->GetText(), nullptr);
    EXPECT_TRUE(xml.IsValid());
}

TEST_F(cXMLTest, CreateOnAnEmptyDocumentMakesTheRoot)
{
    cXML& xml = m_doc->xml;
    EXPECT_EQ(xml.GetRoot(), nullptr);
    // One call creates the whole path: cfg becomes the root, video its child, and width an
    // attribute of video.
    EXPECT_TRUE(xml.SetText("cfg.video@width", "640", true));
    EXPECT_EQ(Written(), "<cfg><video width=\"640\"/></cfg>");

    // A second top-level element is found and kept but not written; a new read and the
    // destructor take it away with the root (the fixture checks the pool).
    EXPECT_TRUE(xml.SetText("other", "x", true));
    EXPECT_EQ(Text(xml.GetText("other")), "x");
    EXPECT_EQ(Written(), "<cfg><video width=\"640\"/></cfg>");
    xml.FromString("<next/>", false);
    EXPECT_EQ(xml.GetText("other"), nullptr);
    // Leaves a second top-level element behind on purpose, so that the destructor has one to
    // release.
    EXPECT_TRUE(xml.SetText("more", "y", true));
}

TEST_F(cXMLTest, MergeAddsTheChildrenOfTheNewRootToTheOldRoot)
{
    cXML& xml = Parse("<r k=\"1\"><a>1</a></r>");
    // The new root is only a carrier: its name, its attribute k and its text are dropped, and its
    // children go behind those of r, where the second a becomes a repeat of the first.
    xml.FromString("<other k=\"2\">text<a>2</a><b/></other>", true);
    EXPECT_EQ(Written(), "<r k=\"1\"><a>1</a><a>2</a><b/></r>");
    EXPECT_EQ(xml.NumElements("r.a"), 2);
    EXPECT_EQ(Text(xml.GetText("r.a[1]")), "2");

    xml.FromString("<s/>", false);
    EXPECT_EQ(Written(), "<s/>");
}

TEST_F(cXMLTest, WriterEscapesAndTheTextReadsBackUnchanged)
{
    cXML& xml = Parse("<t/>");
    // Texts are set and returned unescaped; escaping happens on writing. A double quote is escaped
    // in attribute values but stays as it is in element text.
    ASSERT_TRUE(xml.SetText("t", "a < b & c \"q\" > d", false));
    ASSERT_TRUE(xml.SetText("t@v", "say \"hi\" & <bye>", true));
    const std::string written = Written();
    EXPECT_EQ(written, "<t v=\"say &quot;hi&quot; &amp; &lt;bye&gt;\">a &lt; b &amp; c \"q\" &gt; d</t>");

    Document* const copy = New();
    copy->xml.FromString(written.c_str(), false);
    EXPECT_EQ(Text(copy->xml.GetText("t")), "a < b & c \"q\" > d");
    EXPECT_EQ(Text(copy->xml.GetText("t@v")), "say \"hi\" & <bye>");
    char again[256];
    EXPECT_EQ(copy->xml.ToString(again, sizeof(again)), int(written.size()));
    EXPECT_EQ(std::string(again), written);
    delete copy;
}

TEST_F(cXMLTest, EachReferenceDecodesExactlyOneEntity)
{
    // Decoded output is not scanned again: &amp;lt; gives &lt; and not a bare bracket. An unknown
    // reference and a lone ampersand are kept as they stand.
    cXML& xml = Parse("<a v=\"&quot;amp;\">&quot;amp;&lt;gt;&amp;lt;&bogus;&</a>");
    EXPECT_EQ(Text(xml.GetText("a@v")), "\"amp;");
    EXPECT_EQ(Text(xml.GetText("a")), "\"amp;<gt;&lt;&bogus;&");
}

TEST_F(cXMLTest, ReaderKeepsTextBeforeTheFirstChildAndDropsMarkup)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"<a>x<b/>y</a>", "<a>x<b/></a>"},
        {"<a><!-- note --><b/></a>", "<a><b/></a>"},
        {"<a><![CDATA[raw <x> & y]]></a>", "<a>raw &lt;x&gt; &amp; y</a>"},
        {"<a><?pi data?><b></b></a>", "<a><b/></a>"},
        {"<!-- first --><a/>", ""},
        // An end marker that follows a run of its own first character still ends the markup.
        {"<a><!-- x ---><b/></a>", "<a><b/></a>"},
        {"<a><![CDATA[x]]]></a>", "<a>x]</a>"},
        {"<a><?pi ?\?><b/></a>", "<a><b/></a>"},
        {"<?xml ?\?><a><b/></a>", "<a><b/></a>"},
        {"  <a  k = \"v\"  >\n  <b/>\n</a>", "<a k=\"v\"><b/></a>"},
        {"", ""},
    };
    for (const auto& c : cases) {
        Parse(c.text);
        EXPECT_EQ(Written(), c.written) << c.text;
    }
}

// The buffer needs one byte more than the text and its terminator. The text has 11 characters: a
// size of 13 is accepted, and 12 is refused with -1 and an empty string.
TEST_F(cXMLTest, ToStringRefusesABufferTooShortForTheText)
{
    Parse("<a>text</a>");
    const int length = int(std::string("<a>text</a>").size());
    char buffer[32];
    EXPECT_EQ(m_doc->xml.ToString(buffer, length + 2), length);
    EXPECT_EQ(m_doc->xml.ToString(buffer, length + 1), -1);
    EXPECT_STREQ(buffer, "");
}

TEST_F(cXMLTest, AnUnclosedStartTagEndsTheReadAtTheEndOfTheText)
{
    LogCapture log;
    // The last entry must stay last, because the check after the loop reads its text x from the
    // tree it leaves.
    const char* const cases[] = {"<a", "<a x=\"1\"", "<a x=\"1", "<r><b y", "<r><b y=", "<a =\"\" \"", "<a>x<"};
    for (const char* text : cases) {
        Parse(text);
        EXPECT_NE(m_doc->xml.GetRoot(), nullptr) << text;
    }
    EXPECT_EQ(Text(m_doc->xml.GetText("a")), "x");
    Parse("<r><b y=\"2\"");
    // An attribute that was complete before the text broke off is kept.
    EXPECT_EQ(Text(m_doc->xml.GetText("r.b@y")), "2");
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_EQ(log.Messages().back(), "cXML: the start tag <b> is not closed before the end of the text.");
}

// A nameless element would be written as "</>", which reads back as a closing tag.
TEST_F(cXMLTest, ATagWithoutANameIsSkippedSoTheWrittenTextReadsBack)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"<>", ""},
        {"?<", ""},
        {"< a/>", ""},
        {"<a>x<", "<a>x</a>"},
        {"<a><b/><></a>", "<a><b/></a>"},
        {"<a>< x=\"1\"/><c/></a>", "<a><c/></a>"},
    };
    for (const auto& c : cases) {
        Parse(c.text);
        const std::string written = Written();
        EXPECT_EQ(written, c.written) << c.text;
        // Reads the written text back in. The tree is replaced here, so the comparison uses the
        // string saved above.
        Parse(written.c_str());
        EXPECT_EQ(Written(), written) << c.text;
    }
}

TEST_F(cXMLTest, RandomAndTruncatedDocumentsEndWithoutFault)
{
    LogCapture log; // unclosed tags are reported; keep them out of the output
    // The fixed seed gives the same documents on each run, so a failure can be repeated.
    std::mt19937 random(20261216u);
    const char* const pieces[] = {"<",  ">",  "/",    "</", "/>", "=",   "\"",    " ",    "a",       "bb",
                                  "&",  ";",  "amp;", "?",  "!--", "-->", "<![CDATA[", "]]>", "<?", "?>",
                                  "\n", "[",  "]",    "@",  "x=\"1\"", "<a>", "</a>", "<b c=\"d\"/>"};
    const std::string valid = "<r a=\"1\"><b>t&amp;</b><!-- c --><b x=\"&quot;\"><c/></b><![CDATA[z]]></r>";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // The first rounds cut the valid document after 0, 1, 2 and so on characters, up to one
        // short of its full length. Later rounds join random pieces.
        if (round < int(valid.size())) {
            text = valid.substr(0, size_t(round));
        } else {
            const int count = int(random() % 300); // long ones too: a chunk sized too small would spill
            for (int i = 0; i < count; ++i) {
                text += pieces[random() % std::size(pieces)];
            }
        }
        // Odd rounds merge into the tree of the round before and even rounds replace it, so both
        // ways of reading meet broken text.
        m_doc->xml.FromString(text.c_str(), (round & 1) != 0);
        char buffer[4096];
        m_doc->xml.ToString(buffer, sizeof(buffer));
        m_doc->xml.GetText("r.b[1]@x");
        // The document text serves as a path here, which feeds the path parser malformed input as
        // well.
        m_doc->xml.NumElements(text.c_str());
        // Malformed text must not turn the document invalid, unlike running out of pool memory.
        ASSERT_TRUE(m_doc->xml.IsValid()) << text;
    }
    // Every read fits the chunk sized for it: nothing spills out of the block allocation.
    for (const std::string& message : log.Messages()) {
        EXPECT_EQ(message.find("block allocation"), std::string::npos) << message;
    }
}

TEST_F(cXMLTest, NamesAndTextsLongerThanTheirBuffersAreCut)
{
    const std::string longName(100, 'n');
    const std::string longValue(40000, 'v');
    const std::string text = "<" + longName + " " + longName + "=\"" + longValue + "\">" + longValue + "</" +
                             longName + ">";
    cXML& xml = Parse(text.c_str());
    ASSERT_NE(xml.GetRoot(), nullptr);
    EXPECT_EQ(std::string(xml.GetRoot()->GetName()), longName.substr(0, cXML::kMaxNameLength));
    // Names in a path are cut like names in the text, so the 100-character name still finds its
    // node. The value of 40000 characters keeps its first 32767.
    EXPECT_EQ(Text(xml.GetText((longName + "@" + longName).c_str())), longValue.substr(0, 32767));
    EXPECT_EQ(Text(xml.GetText(longName.substr(0, 40).c_str())), longValue.substr(0, 32767));
    // Names that differ only after the cut are one name.
    EXPECT_EQ(xml.Find((longName.substr(0, 31) + "x").c_str(), false), xml.GetRoot());
}

TEST_F(cXMLTest, NamesAreInternedOncePerDocument)
{
    cXML& xml = Parse("<a><b k=\"1\"/><b k=\"2\"><a k=\"3\"/></b></a>");
    const cXML::cElement* const b0 = static_cast<const cXML::cElement*>(xml.Find("a.b", false));
    const cXML::cElement* const b1 = static_cast<const cXML::cElement*>(xml.Find("a.b[1]", false));
    // The names are compared as pointers: equal names share one stored copy. Elements and
    // attributes at different depths draw on the same table.
    EXPECT_EQ(b0->GetName(), b1->GetName());
    EXPECT_EQ(xml.Find("a.b[1].a", false)->GetName(), xml.GetRoot()->GetName());
    EXPECT_EQ(xml.Find("a.b@k", false)->GetName(), xml.Find("a.b[1].a@k", false)->GetName());
}

TEST_F(cXMLTest, FromFileReadsAsciiAndUtf16WithItsMark)
{
    TemporaryDataFolder folder;
    const std::string ascii = "<a x=\"1\"><b>t</b></a>";
    // The byte order mark FF FE announces little-endian UTF-16, where each ASCII character is its
    // own byte followed by a zero.
    Bytes utf16 = {0xFF, 0xFE};
    for (const char c : ascii) {
        utf16.push_back(uint8_t(c));
        utf16.push_back(0);
    }
    WriteFileBytes(folder.Path("ascii.xml"), Bytes(ascii.begin(), ascii.end()));
    WriteFileBytes(folder.Path("wide.xml"), utf16);
    for (const char* name : {"ascii.xml", "wide.xml"}) {
        m_doc->xml.FromFile(folder.Path(name).c_str(), false);
        EXPECT_EQ(Written(), ascii) << name;
        EXPECT_TRUE(m_doc->xml.IsValid());
    }
    LogCapture log;
    m_doc->xml.FromFile(folder.Path("missing.xml").c_str(), false);
    EXPECT_FALSE(m_doc->xml.IsValid());
}

TEST_F(cXMLTest, ADocumentOutsideEveryPoolUsesTheSystemHeap)
{
    cXML xml; // ASan reports anything left behind
    xml.FromString("<a k=\"v\"><b>t</b><b>u</b></a>", false);
    // Index 1 creates two c elements, but the attribute goes to the second one alone.
    EXPECT_TRUE(xml.SetText("a.c[1]@d", "e", true));
    EXPECT_EQ(xml.NumElements("a.c"), 2);
    char buffer[128];
    // ToString is an argument of the string constructor, so the buffer is filled before the string
    // copies from it.
    EXPECT_EQ(std::string(buffer, size_t(xml.ToString(buffer, sizeof(buffer)))),
              "<a k=\"v\"><b>t</b><b>u</b><c/><c d=\"e\"/></a>");
}

TEST_F(cXMLTest, ADocumentThatRunsOutOfPoolMemoryTurnsInvalid)
{
    // The pool is a local variable, so the document in it has to be deleted before the test
    // returns.
    cStaticMemPool tiny("XMLTiny", 4096, cMemAllocator::kFlag_Quiet);
    Document* const doc = new (&tiny, __FILE__, __LINE__) Document;
    ASSERT_NE(doc, nullptr);
    LogCapture log;
    std::string text = "<r>";
    // 200 elements, each with an attribute and a text, need more than the 4096 bytes of the pool.
    for (int i = 0; i < 200; ++i) {
        text += "<e" + std::to_string(i) + " k=\"value\">text</e" + std::to_string(i) + ">";
    }
    text += "</r>";
    doc->xml.FromString(text.c_str(), false);
    // The failure shows in IsValid, since FromString is not asked for a result. Deleting the
    // half-read document must still work.
    EXPECT_FALSE(doc->xml.IsValid());
    delete doc;
}

TEST_F(cXMLTest, ManySiblingsAreTheFirstOnesRepeatsInDocumentOrder)
{
    constexpr int kCount = 20000;
    std::string text = "<r>";
    for (int i = 0; i < kCount; ++i) {
        text += "<e i=\"" + std::to_string(i) + "\"/>";
    }
    // The trailing f ends the run of e elements with a sibling of another name, which must not be
    // counted.
    cXML& xml = Parse((text + "<f/></r>").c_str());
    ASSERT_TRUE(xml.IsValid());
    ASSERT_EQ(xml.NumElements("r.e"), kCount);
    const auto* const first = static_cast<const cXML::cElement*>(xml.Find("r.e", false));
    ASSERT_EQ(first->GetNumRepeats(), kCount - 1);
    for (int i = 1; i < kCount; ++i) {
        const std::string path = "r.e[" + std::to_string(i) + "]";
        ASSERT_EQ(xml.Find(path.c_str(), false), first->GetRepeat(i - 1)) << path;
        ASSERT_EQ(Text(xml.GetText((path + "@i").c_str())), std::to_string(i)) << path;
    }
    // The last valid index is kCount - 1. Without the create flag, one past it finds nothing and
    // adds nothing.
    EXPECT_EQ(xml.Find(("r.e[" + std::to_string(kCount) + "]").c_str(), false), nullptr);

    // Made by index after the read: the repeats grow on, the later elements in order.
    EXPECT_TRUE(xml.SetText(("r.e[" + std::to_string(kCount + 999) + "]").c_str(), "last", true));
    // Index 20999 creates elements 20000 to 20999, which makes 21000 in all. The new ones have no
    // text except the last.
    EXPECT_EQ(xml.NumElements("r.e"), kCount + 1000);
    EXPECT_EQ(Text(xml.GetText(("r.e[" + std::to_string(kCount) + "]").c_str())), "");
    EXPECT_EQ(Text(xml.GetText(("r.e[" + std::to_string(kCount + 999) + "]").c_str())), "last");
    EXPECT_TRUE(xml.SetText("r.g[4999]", "x", true)); // all 5000 made at once
    EXPECT_EQ(xml.NumElements("r.g"), 5000);
    EXPECT_EQ(Text(xml.GetText("r.g[4998]")), "");
    EXPECT_EQ(Text(xml.GetText("r.g[4999]")), "x");
    EXPECT_TRUE(xml.IsValid());
}

TEST_F(cXMLTest, AReadCarvesItsNodesAndTextsFromOneChunk)
{
    std::string text = "<r>";
    for (int i = 0; i < 1000; ++i) {
        text += "<e k=\"" + std::to_string(i) + "\">t" + std::to_string(i) + "</e>";
    }
    text += "</r>";
    // The pool already holds the document object, so the count of this read is taken as a
    // difference.
    const int before = LiveBlocks();
    cXML& xml = Parse(text.c_str());
    ASSERT_EQ(xml.NumElements("r.e"), 1000);
    // The chunk, the names r, e and k, and the room for the repeats: not 3000 blocks.
    EXPECT_EQ(LiveBlocks() - before, 5);

    // Reading the text again frees the chunk of the first read before it takes its own.
    const unsigned int used = m_pool.GetAllocator()->GetUsedSize();
    Parse(text.c_str());
    EXPECT_EQ(m_pool.GetAllocator()->GetUsedSize(), used);
}

// Carved nodes and texts are never freed on their own: every edit of them must leave the
// pool whole (the fixture checks what is left) and the tree as edited.
TEST_F(cXMLTest, CarvedNodesTakeEditsMergesAndDeletion)
{
    // The second CDATA section replaces the text of the first, so b is written with d and not with
    // cd.
    cXML& xml = Parse("<r k=\"1\"><a>x</a><a v=\"2\">y</a><b><![CDATA[c]]><![CDATA[d]]></b></r>");
    EXPECT_TRUE(xml.SetText("r@k", "one", false));
    EXPECT_TRUE(xml.SetText("r.a", "", false));
    EXPECT_TRUE(xml.SetText("r.a[1]@v", "two", false));
    EXPECT_TRUE(xml.SetText("r.a[1]@w", "new", true));
    // Edits the node directly, without going through the path functions of the document.
    EXPECT_TRUE(xml.Find("r.a[1]", false)->SetText("node"));
    EXPECT_TRUE(xml.SetText("r.a[5]", "made", true)); // repeats of a carved element grow
    EXPECT_TRUE(xml.SetText("r.b.c", "child", true));
    xml.FromString("<m><a>merged</a></m>", true); // a second chunk
    xml.FromString("<m2 z=\"1\"><b>again</b></m2>", true);
    EXPECT_EQ(Written(),
              "<r k=\"one\"><a/><a v=\"two\" w=\"new\">node</a><b>d<c>child</c></b><a/><a/><a/><a>made</a>"
              "<a>merged</a><b>again</b></r>");
    // Two a elements were read, index 5 added four and the merge one more.
    EXPECT_EQ(xml.NumElements("r.a"), 7);
    EXPECT_EQ(Text(xml.GetText("r.a[6]")), "merged");
    EXPECT_EQ(Text(xml.GetText("r.b.c")), "child");
    EXPECT_TRUE(xml.IsValid());
    xml.FromString("<s/>", false);
    EXPECT_EQ(Written(), "<s/>");
}

// A read tree goes without visiting its nodes only while nothing in it is a block of its
// own: each kind of edit must still be released when the next read replaces the tree. The
// edits use names the table already holds, since the table keeps its names.
TEST_F(cXMLTest, EachEditOfACarvedTreeIsReleasedWithIt)
{
    const char* const text = "<r k=\"1\"><a>x</a><a>y</a><b/></r>";
    Parse(text);
    const unsigned int used = m_pool.GetAllocator()->GetUsedSize();
    const struct {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each edit must get the
        // document as its parameter.
        void (*edit)(cXML& xml);
    } edits[] = {
        {"a node's own text", [](cXML& xml) { EXPECT_TRUE(xml.Find("r.b", false)->SetText("own")); }},
        {"an attribute's text", [](cXML& xml) { EXPECT_TRUE(xml.SetText("r@k", "longer text", false)); }},
        {"a new attribute", [](cXML& xml) { EXPECT_NE(xml.Find("r.b@k", true), nullptr); }},
        {"a new element", [](cXML& xml) { EXPECT_TRUE(xml.SetText("r.a.b", "made", true)); }},
        {"more repeats", [](cXML& xml) { EXPECT_NE(xml.Find("r.b[3]", true), nullptr); }},
        {"a merged read", [](cXML& xml) { xml.FromString("<r><a>z</a><b/></r>", true); }},
    };
    for (const auto& edit : edits) {
        edit.edit(m_doc->xml);
        // Replaces the edited tree, which must release what the edit added, and gives the next
        // edit a fresh tree to start from.
        Parse(text);
        EXPECT_EQ(m_pool.GetAllocator()->GetUsedSize(), used) << edit.what;
        EXPECT_EQ(Written(), "<r k=\"1\"><a>x</a><a>y</a><b/></r>") << edit.what;
    }
}

TEST_F(cXMLTest, AReadInsideTheCallersBlockAllocationKeepsToItsOwnChunk)
{
    void* outerChunk = nullptr;
    {
        cMemBlockAllocation outer(&m_pool, 256, true);
        ASSERT_TRUE(outer);
        // The chunk outlives the allocation object, so its address is kept in order to free it
        // afterwards.
        outerChunk = outer.GeData();
        Parse("<r><a k=\"1\">x</a><a/><a/></r>");
    }
    // Freed before the tree is looked at: nodes carved from this chunk would now lie in released
    // memory. The pool check of the fixture also needs it gone.
    cGlobalDelete(outerChunk);
    cXML& xml = m_doc->xml;
    EXPECT_EQ(xml.NumElements("r.a"), 3);
    EXPECT_TRUE(xml.SetText("r.a@k", "2", false));
    EXPECT_EQ(Written(), "<r><a k=\"2\">x</a><a/><a/></r>");
}
