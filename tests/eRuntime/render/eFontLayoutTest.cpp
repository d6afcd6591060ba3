#include "eRuntime/render/eFont.h"

#include "render/FontTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/MaterialTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVertexBuffer.h"
#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eFontDraw.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "osGpu/osGpuBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One glyph quad as the stream holds it: lower-left corner and size in font units, colour,
// texture coordinates of the top-left and bottom-right texels.
struct Quad {
    float x, y, w, h;
    uint32_t colour;
    float s0, t0, s1, t1;
};

// Prints through the test font on a recording device and reads the drawn quads back from
// the vertex stream. The page is a sprite material over a 64 x 64 test texture.
class eFontLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(eVideo::InitializeRegistered());
        eVideoPlatform::ResetStates();
        eMaterial::BeginRender();
        m_texture->SetSize(kTestPage, kTestPage);
        ASSERT_TRUE(cManager::Add(m_texture));
        ASSERT_TRUE(cManager::Add(m_material));
        m_material->SetTexture(0, m_texture);
        m_font->GetMaterials().SetSize(1, cHandleT<eSpriteMtl>(m_material));
        MakeTestFont(*m_font);
        m_device.Take();
    }
    void TearDown() override
    {
        delete m_font;
        delete m_material;
        delete m_texture;
        eMaterial::BeginRender();
        eVideoPlatform::ClearTextures();
        eVideo::UninitializeRegistered();
    }

    // A draw of text with flags, anchored at the lower left of a 100 x 100 area.
    static eFontDraw Draw(const char16_t* text, uint32_t flags = 0, float maxWidth = 2048.0f)
    {
        eFontDraw draw;
        draw.text = text;
        draw.flags = flags;
        draw.maxWidth = maxWidth;
        draw.area = eRect(-50.0f, -50.0f, 100.0f, 100.0f);
        return draw;
    }

    // The measuring print of draw's text and flags.
    eFontTextInfo Measure(eFontDraw draw) const
    {
        draw.flags |= eFontDraw::kMeasure;
        m_font->PrintEx(&m_camera, &draw);
        return draw.info;
    }

    // Measures, then draws with the measured box as a text control does; the quads of every
    // draw call, in order.
    std::vector<Quad> MeasureAndPrint(eFontDraw draw)
    {
        draw.info = Measure(draw);
        return Print(draw);
    }

    // Also checks that the print wrote no vertex outside the batches it drew.
    std::vector<Quad> Print(eFontDraw draw)
    {
        const std::vector<uint8_t> before = StreamBytes();
        m_device.Take();
        m_font->PrintEx(&m_camera, &draw);
        std::vector<uint8_t> after = StreamBytes();
        std::vector<Quad> quads;
        for (const std::string& record : m_device.Take()) {
            std::istringstream call(record);
            std::string name;
            unsigned indices = 0;
            unsigned start = 0;
            unsigned first = 0;
            if (call >> name >> indices >> start >> first && name == "DrawIndexed") {
                AppendQuads(first, indices / 6, &quads);
                const size_t begin = first * sizeof(eVertexPCT);
                const size_t end = begin + indices / 6 * 4 * sizeof(eVertexPCT);
                std::copy(before.begin() + long(begin), before.begin() + long(end), after.begin() + long(begin));
            }
        }
        EXPECT_TRUE(after == before) << "a vertex was written outside the drawn batches";
        return quads;
    }

    static std::vector<uint8_t> StreamBytes()
    {
        const osGpuBuffer& buffer = *eVertexBuffer::GetStream(eVertexBuffer::kStream0).buffer;
        return std::vector<uint8_t>(buffer.GetCopy(), buffer.GetCopy() + buffer.GetDesc().byteWidth);
    }

    static void AppendQuads(unsigned first, unsigned count, std::vector<Quad>* out)
    {
        const uint8_t* const stream = eVertexBuffer::GetStream(eVertexBuffer::kStream0).buffer->GetCopy();
        for (unsigned q = 0; q < count; ++q) {
            eVertexPCT v[4];
            std::memcpy(v, stream + (first + 4 * q) * sizeof(eVertexPCT), sizeof(v));
            out->push_back({v[0].position.x, v[0].position.z, v[1].position.x - v[0].position.x,
                v[2].position.z - v[0].position.z, v[0].colour, v[2].uv.x, v[2].uv.y, v[1].uv.x, v[1].uv.y});
        }
    }

    RecordingDevice m_device;
    cDynamicMemPool m_pool {"eFontLayoutTest", 256 * 1024, 0};
    tTestTexture* m_texture = tTestTexture::New(&m_pool, nullptr);
    eStandardSpriteMtl* m_material = eStandardSpriteMtl::New(&m_pool, nullptr);
    eFont* m_font = eFont::New(&m_pool, nullptr);
    const eCamera m_camera;
};

// Pen positions in font units, box centred at 0: a line starts at -W/2, the first line's
// pen height is H/2 - line height.
void ExpectAt(const Quad& quad, float x, float y)
{
    EXPECT_EQ(quad.x, x);
    EXPECT_EQ(quad.y, y);
}

} // namespace

TEST_F(eFontLayoutTest, GlyphsLandAtTheirPenPositionsWithTheirTexels)
{
    const std::vector<Quad> quads = MeasureAndPrint(Draw(u"ab"));
    ASSERT_EQ(quads.size(), 2u);
    // W = 9, H = 8: "a" at the line start without its a, "b" after a's advance and its own a.
    ExpectAt(quads[0], -4.5f, -4.0f);
    ExpectAt(quads[1], 0.5f, -4.0f);
    EXPECT_EQ(quads[1].w, 4.0f);
    EXPECT_EQ(quads[1].h, 6.0f);
    EXPECT_EQ(quads[1].s0, 8.0f / 64);
    EXPECT_EQ(quads[1].t0, 0.0f);
    EXPECT_EQ(quads[1].s1, 12.0f / 64);
    EXPECT_EQ(quads[1].t1, 6.0f / 64);
    EXPECT_EQ(quads[0].colour, 0xFFFFFFFFu);
}

TEST_F(eFontLayoutTest, MeasuringGivesTheBoxOfEveryLineWithMargins)
{
    eFontDraw draw = Draw(u"a\nbc");
    draw.scale = 2.0f;
    draw.margins[0] = 1.0f;
    draw.margins[1] = 2.0f;
    draw.margins[2] = 3.0f;
    draw.margins[3] = 4.0f;
    const eFontTextInfo info = Measure(draw);
    EXPECT_EQ(info.width, 9.0f * 2 + (1 + 3) * 2);
    EXPECT_EQ(info.height, 2 * kTestLineHeight * 2 + (2 + 4) * 2);
    EXPECT_EQ(info.quadCounts[0], 3u);
}

// Each wrapped line starts at -W/2 and one line height lower; a space at the break is not
// drawn, a glyph wider than the width alone stays on its line, and a word with no break
// before it is broken where it passes the width.
TEST_F(eFontLayoutTest, WrappingBreaksAtTheLastSpaceThatFits)
{
    struct Case {
        const char16_t* text;
        float maxWidth;
        std::vector<std::pair<float, float>> at;
    };
    const Case cases[] = {
        {u"ab cd", 20.0f, {{-4.5f, 0.0f}, {0.5f, 0.0f}, {-4.5f, -8.0f}, {0.5f, -8.0f}}},
        {u"ab cd", 22.0f, {{-11.0f, -4.0f}, {-6.0f, -4.0f}, {2.0f, -4.0f}, {7.0f, -4.0f}}},
        {u"a", 3.0f, {{-2.0f, -4.0f}}},
        {u"abc", 3.0f, {{-2.0f, 4.0f}, {-2.0f, -4.0f}, {-2.0f, -12.0f}}},
        {u"ab-cd", 13.0f, {{-6.0f, 0.0f}, {-1.0f, 0.0f}, {3.0f, 0.0f}, {-6.0f, -8.0f}, {-1.0f, -8.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) + " at " +
                     std::to_string(c.maxWidth));
        const std::vector<Quad> quads = MeasureAndPrint(Draw(c.text, eFontDraw::kWrap, c.maxWidth));
        ASSERT_EQ(quads.size(), c.at.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectAt(quads[i], c.at[i].first, c.at[i].second);
        }
    }
}

TEST_F(eFontLayoutTest, TruncationEndsInThreeDotsAndDrawsNothingAfter)
{
    // "ab" is 9 wide; "c" would make 14, plus the 8 of "..." past 20.
    const std::vector<Quad> quads = MeasureAndPrint(Draw(u"abcdef", eFontDraw::kTruncate, 20.0f));
    ASSERT_EQ(quads.size(), 5u);
    ExpectAt(quads[1], 0.5f, -4.0f);
    for (size_t i = 2; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quads[i].w, 2.0f) << "the \".\" glyph";
        EXPECT_EQ(quads[i].s0, 16.0f / 64);
        EXPECT_EQ(quads[i].t0, 24.0f / 64);
    }
    EXPECT_EQ(quads[2].x, 4.5f) << "at the pen after \"b\"";
    EXPECT_EQ(quads[3].x, quads[2].x + 2);
}

TEST_F(eFontLayoutTest, APasswordDrawsEveryCharacterAsAStar)
{
    const std::vector<Quad> quads = MeasureAndPrint(Draw(u"a c\n", eFontDraw::kPassword));
    ASSERT_EQ(quads.size(), 4u) << "spaces and line ends too";
    for (const Quad& quad : quads) {
        EXPECT_EQ(quad.w, 3.0f);
        EXPECT_EQ(quad.s0, 24.0f / 64);
    }
}

TEST_F(eFontLayoutTest, HighlightedCharactersTakeTheHighlightColour)
{
    eFontDraw draw = Draw(u"abc");
    draw.highlightStart = 1;
    draw.highlightEnd = 2;
    const std::vector<Quad> quads = MeasureAndPrint(draw);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(quads[1].colour, 0xFFFF8000u);
    EXPECT_EQ(quads[2].colour, 0xFFFFFFFFu);
}

// "^" takes the next number truncated toward zero, "~" the next string; a null string
// removes its "~"; a used-up list leaves the character as it is.
TEST_F(eFontLayoutTest, SubstitutionReplacesMarksFromTheLists)
{
    cArray<float> numbers;
    numbers.SetSize(2, 12.7f);
    numbers[1] = -3.9f;
    cArray<const char16_t*> strings;
    strings.SetSize(2, u"bc");
    strings[1] = nullptr;
    cArray<const char16_t*> noStrings;
    struct Case {
        const char16_t* text;
        const cArray<const char16_t*>* strings;
        const char16_t* same;
    };
    const Case cases[] = {
        {u"^ points", nullptr, u"12 points"},
        {u"^^^", nullptr, u"12-3^"},
        {u"a~~~", &strings, u"abc~"},
        {u"a~", &noStrings, u"a~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.same, c.same + std::char_traits<char16_t>::length(c.same)));
        eFontDraw draw = Draw(c.text, eFontDraw::kSubstitute);
        draw.numbers = &numbers;
        draw.strings = c.strings;
        const eFontTextInfo substituted = Measure(draw);
        const eFontTextInfo expected = Measure(Draw(c.same));
        EXPECT_EQ(substituted.width, expected.width);
        EXPECT_EQ(substituted.quadCounts[0], expected.quadCounts[0]);
    }
}

TEST_F(eFontLayoutTest, SubstitutedNumbersPastTheIntRangeSaturate)
{
    cArray<float> numbers;
    numbers.SetSize(3, 3e9f);
    numbers[1] = -3e9f;
    numbers[2] = std::numeric_limits<float>::quiet_NaN();
    eFontDraw draw = Draw(u"^ ^ ^", eFontDraw::kSubstitute);
    draw.numbers = &numbers;
    const eFontTextInfo substituted = Measure(draw);
    const eFontTextInfo expected = Measure(Draw(u"2147483647 -2147483648 0"));
    EXPECT_EQ(substituted.width, expected.width);
    EXPECT_EQ(substituted.quadCounts[0], expected.quadCounts[0]);
}

TEST_F(eFontLayoutTest, NothingIsPrintedWithoutPagesOrWhileSpritesAreOff)
{
    eFontDraw draw = Draw(u"ab");
    const uint32_t flags = eCamera::GetRenderFlags();
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_SpritesFont);
    EXPECT_EQ(Measure(draw).width, 0.0f);
    eCamera::SetRenderFlagsOnOff(flags, 0);
    m_font->GetMaterials().Clear();
    m_font->Reset(nullptr, false);
    EXPECT_EQ(Measure(draw).width, 0.0f);
}

// Every glyph a print draws has a quad reserved: measuring counts with the rule drawing
// draws by. "*", "{" and "}" take no width but are drawn; a password draws a "*" for every
// character; truncation draws three dots.
TEST_F(eFontLayoutTest, MeasuringReservesAQuadForEveryGlyphDrawn)
{
    struct Case {
        const char16_t* text;
        uint32_t flags;
        float maxWidth;
        size_t quads;
    };
    const Case cases[] = {
        {u"a*{}b", 0, 2048.0f, 5},
        {u"abc de", eFontDraw::kPassword, 2048.0f, 6},
        {u"abcdef", eFontDraw::kTruncate, 20.0f, 5},
        {u"a*b c*d", eFontDraw::kWrap, 12.0f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        const eFontDraw draw = Draw(c.text, c.flags, c.maxWidth);
        EXPECT_EQ(Measure(draw).quadCounts[0], c.quads);
        EXPECT_EQ(MeasureAndPrint(draw).size(), c.quads);
    }
    EXPECT_EQ(Measure(Draw(u"a*{}b")).width, 9.0f) << "the marks take no width";
}

// Counts handed in from another text: no quad is written past those reserved, and those
// left over are drawn empty rather than stale.
TEST_F(eFontLayoutTest, APrintNeverWritesPastTheQuadsItReserved)
{
    eFontDraw longer = Draw(u"abcd");
    longer.info = Measure(Draw(u"ab"));
    const std::vector<Quad> cut = Print(longer);
    ASSERT_EQ(cut.size(), 2u);
    ExpectAt(cut[1], 0.5f, -4.0f);

    eFontDraw shorter = Draw(u"ab");
    shorter.info = Measure(Draw(u"abcd"));
    const std::vector<Quad> padded = Print(shorter);
    ASSERT_EQ(padded.size(), 4u);
    EXPECT_EQ(padded[1].w, 4.0f);
    EXPECT_EQ(padded[2].w, 0.0f);
    EXPECT_EQ(padded[3].h, 0.0f);
}

// The line widths hold 1,024 lines: wrapping and line ends alike stop there.
TEST_F(eFontLayoutTest, ATextKeepsAtMostTheLinesTheListHolds)
{
    std::u16string words;
    std::u16string lines;
    for (int i = 0; i < 1100; ++i) {
        words += u"a ";
        lines += u"a\n";
    }
    const eFontTextInfo wrapped = Measure(Draw(words.c_str(), eFontDraw::kWrap, 5.0f));
    EXPECT_EQ(wrapped.height, eFont::kMaxLines * kTestLineHeight);
    EXPECT_EQ(wrapped.quadCounts[0], 1100u);
    const eFontTextInfo broken = Measure(Draw(lines.c_str()));
    EXPECT_EQ(broken.height, eFont::kMaxLines * kTestLineHeight);
    EXPECT_EQ(MeasureAndPrint(Draw(words.c_str(), eFontDraw::kWrap, 5.0f)).size(), 1100u);
}

// The substituted text holds 4,095 characters and its terminator.
TEST_F(eFontLayoutTest, SubstitutionStopsAtTheEndOfItsBuffer)
{
    cArray<const char16_t*> strings;
    strings.SetSize(3000, u"ab");
    const std::u16string marks(3000, u'~');
    eFontDraw draw = Draw(marks.c_str(), eFontDraw::kSubstitute);
    draw.strings = &strings;
    std::u16string cut;
    while (cut.size() < eFont::kTextSize - 1) {
        cut += cut.size() % 2 == 0 ? u'a' : u'b';
    }
    const eFontTextInfo expected = Measure(Draw(cut.c_str()));
    const eFontTextInfo substituted = Measure(draw);
    EXPECT_EQ(substituted.width, expected.width);
    EXPECT_EQ(substituted.quadCounts[0], eFont::kTextSize - 1);
}

// The shadow pass draws the same quads first, in the shadow colour; the text pass follows
// in the text colour, each alpha times the opacity.
TEST_F(eFontLayoutTest, AShadowDrawsTheQuadsTwiceTheTextLast)
{
    eFontDraw draw = Draw(u"ab", eFontDraw::kShadow);
    draw.color = eColor(0x80FF0000u);
    draw.opacity = 0.5f;
    const std::vector<Quad> quads = MeasureAndPrint(draw);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[2].x, quads[0].x);
    EXPECT_EQ(quads[3].x, quads[1].x);
    const float* const color = g_SpriteVertexConstants.GetRow(kSpriteVertexLayout.Row("materialColor"));
    EXPECT_EQ((std::vector<float>(color, color + 4)), (std::vector<float> {1, 0, 0, 64.0f / 255}));
}
