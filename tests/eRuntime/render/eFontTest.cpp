/*
 * Checks fonts in memory and on disk: glyph lookup, the values Reset derives, reading of the
 * current and older stored forms, refusal of malformed tables, property records and assignment.
 * The fixture holds two fonts from one pool. Tests usually fill or write m_font and read the file
 * back into m_read through ReadBack, with the block writers supplying old or deliberately wrong
 * layouts. Scale depends on the global back buffer height, so tests that need a certain height set
 * it through OutputHeight, which must outlive the reads and scale checks that rely on it.
 */
#include "eRuntime/render/eFont.h"

#include "render/FontTestSupport.h"
#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eFontDraw.h"
#include "eRuntime/render/eStandardSpriteMtl.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/text/cStr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// Sets the back buffer's height for one test and puts the old one back.
class OutputHeight {
public:
    // The old height is saved in the initializer list, before the body overwrites it. Objects may
    // nest: an inner one puts back the outer one's height, as the round-trip test relies on.
    explicit OutputHeight(int height) : m_saved(eVideoPlatform::s_nBufferHeight)
    {
        // Only the number changes here. Fonts already read keep their scale until
        // eVideoPlatform::OnResChange is called.
        eVideoPlatform::s_nBufferHeight = height;
    }
    ~OutputHeight() { eVideoPlatform::s_nBufferHeight = m_saved; }
    // A copy would write the saved height back a second time, possibly over a height set since, so
    // copying is ruled out.
    OutputHeight(const OutputHeight&) = delete;
    OutputHeight& operator=(const OutputHeight&) = delete;

private:
    int m_saved;
};

// Owns both fonts and the pool they are allocated from. Tests may delete a font early if they set
// its pointer to null, since TearDown deletes whatever the pointers hold.
class eFontTest : public ::testing::Test {
protected:
    // Writes through write into an outer block, then reads it into m_read.
    bool ReadBack(const std::function<void(cFile&)>& write)
    {
        // The lambda returns the result of Read, so a refused font makes ReadBack false. Each call
        // uses the same file name; a test that needs a second file names its own, as the round
        // trip does with again.fnt.
        return WriteThenReadInOuterBlock(m_folder.Path("font.fnt"), write,
                                         [&](cFile& file) { return m_read->Read(file, &m_pool); });
    }

    // The font's block of version around the object block: an empty material handle, scale
    // 2, width 10, height 12, flags 5, base line 1, then glyphs(block).
    void WriteOldBlock(cFile& file, unsigned int version, const std::function<void(cWriteBlock&)>& glyphs) const
    {
        // The block is opened first and lasts to the end of the function, so the object part,
        // although written to file directly, and everything from glyphs land inside it.
        cWriteBlock block(file, version);
        m_font->cObject::Write(file);
        // Old layouts store a single material handle here, where the newest one stores an array.
        cHandle().Write(block);
        block.Write(2.0f);
        block.Write(10.0f);
        block.Write(12.0f);
        // 5 is bits 4 and 1, which lets a test check with GetFlag(4) that the flags were read from
        // the right place.
        block.Write(5u);
        block.Write(1.0f);
        glyphs(block);
    }

    // A newest block holding one material and the glyphs given, each as written by glyph.
    void WriteBlockWithGlyphs(cFile& file, int count, const std::function<void(cWriteBlock&, int)>& glyph) const
    {
        cWriteBlock block(file, eFont::kVersion);
        m_font->cObject::Write(file);
        cArray<cHandleT<eSpriteMtl>> materials;
        // One empty handle is enough to make page 0 valid. Page 1 is then the first one out of
        // range.
        materials.SetSize(1, cHandleT<eSpriteMtl>());
        materials.Write(block);
        // Scale, width and height, in the order in which WriteOldBlock stores them.
        for (const float value : {1.0f, 16.0f, 16.0f}) {
            block.Write(value);
        }
        block.Write(0u);
        block.Write(0.0f);
        // The count is stored as given, even when it is negative or larger than the number of
        // glyphs that follow, because the malformed cases depend on that mismatch.
        block.Write(count);
        // A count of -1 writes no glyph. With 1000 the callback runs 1000 times and may leave most
        // calls empty.
        for (int i = 0; i < count; ++i) {
            glyph(block, i);
        }
    }

    // Runs while m_pool still exists, so the fonts go before the pool they came from. Deleting a
    // null m_font does nothing.
    void TearDown() override
    {
        delete m_read;
        delete m_font;
    }

    TemporaryDataFolder m_folder;
    // Declared before the fonts because members are initialized in order and both New calls below
    // already use the pool.
    cDynamicMemPool m_pool {"eFontTest", 256 * 1024, 0};
    eFont* m_font = eFont::New(&m_pool, nullptr);
    eFont* m_read = eFont::New(&m_pool, nullptr);
};

// A glyph in the newest form, field by field, so that a test can store what the writer
// would not: x past 12 bits.
void WriteRawGlyph(cWriteBlock& block, char16_t character, uint16_t x, uint8_t material)
{
    block.Write(character);
    // All 16 bits are stored. A glyph record keeps only 12 bits for x, so 0x0FFF (4095) is the
    // largest that fits and 0x1000 is the first to be refused.
    block.Write(static_cast<unsigned short>(x));
    block.Write(static_cast<unsigned short>(0));
    // Width 4, then height 6.
    const unsigned char sizes[] = {4, 6};
    block.Write(2, sizes);
    const char spacing[] = {0, 1, 4, 0}; // yOffset, a, b, c
    block.Write(4, spacing);
    block.Write(static_cast<unsigned char>(material));
}

} // namespace

TEST_F(eFontTest, TypeRecordAndDefaults)
{
    const cType* const type = eFont::Type();
    // The lookup by id has to give the very same record, not an equal one, since types are
    // compared by pointer below.
    EXPECT_EQ(cType::GetTypeFromId(64), type);
    EXPECT_STREQ(type->GetName(), "eFont");
    EXPECT_STREQ(type->GetFriendlyName(), "Font");
    EXPECT_EQ(type->GetParentType(), cObject::Type());
    EXPECT_FALSE(type->IsAbstract());
    EXPECT_STREQ(type->GetDataDirectory(), "Fonts");
    EXPECT_STREQ(type->GetFileExtension(), "fnt");
    EXPECT_EQ(type->GetFlags(), 5u);

    EXPECT_FALSE(m_font->GetFlag(~0));
    EXPECT_EQ(m_font->GetScale(), 1.0f);
    EXPECT_EQ(m_font->GetWidth(), 16.0f);
    EXPECT_EQ(m_font->GetHeight(), 16.0f);
    EXPECT_EQ(m_font->GetBaseLine(), 0.0f);
    EXPECT_EQ(m_font->GetEllipsisWidth(), 0.0f);
    EXPECT_EQ(m_font->GetMaterials().GetSize(), 0);
    EXPECT_EQ(m_font->GetKernTable().GetSize(), 0);

    const eFontDraw draw;
    EXPECT_EQ(draw.flags, 0u);
    EXPECT_EQ(draw.text, nullptr);
    EXPECT_EQ(draw.origin, eSprite::kLowerLeft);
    EXPECT_EQ(uint32_t(draw.color), 0xFFFFFFFFu);
    EXPECT_EQ(uint32_t(draw.shadowColor), 0xFF000000u);
    EXPECT_EQ(draw.opacity, 1.0f);
    EXPECT_EQ(draw.scale, 1.0f);
    EXPECT_EQ(draw.rotation, 0.0f);
    EXPECT_EQ(draw.maxWidth, 2048.0f);
    EXPECT_EQ(draw.cursor, -1);
    EXPECT_EQ(draw.highlightStart, -1);
    EXPECT_EQ(draw.highlightEnd, -1);
    EXPECT_EQ(draw.area.width, 0.0f);
    const eFontTextInfo info;
    EXPECT_EQ(info.width, 0.0f);
    EXPECT_EQ(info.height, 0.0f);
    for (const uint16_t count : info.quadCounts) {
        EXPECT_EQ(count, 0u);
    }
}

TEST_F(eFontTest, GetKernSearchesTheSortedTable)
{
    EXPECT_EQ(m_font->GetKern(u'A'), nullptr) << "empty table";
    eFont::cKernTable& table = m_font->GetKernTable();
    table.SetSize(3, eFontCharKern());
    for (int i = 0; i < 3; ++i) {
        // Gives A, B, C. The search relies on ascending characters, so the table must be filled in
        // that order.
        table[i].character = static_cast<char16_t>(u'A' + i);
    }
    ASSERT_NE(m_font->GetKern(u'B'), nullptr);
    EXPECT_EQ(m_font->GetKern(u'B'), &table[1]);
    EXPECT_EQ(m_font->GetKern(u'A'), &table[0]);
    EXPECT_EQ(m_font->GetKern(u'C'), &table[2]);
    // D lies just above the last entry and @ (0x40) just below A (0x41), so both ends of the
    // search are tried with a miss.
    EXPECT_EQ(m_font->GetKern(u'D'), nullptr);
    EXPECT_EQ(m_font->GetKern(u'@'), nullptr);
    // Edited after Reset: the glyphs as the table holds them now.
    m_font->Reset(nullptr, false);
    // Removing A leaves B, C, and the next line turns C into 0x4E00. The table is still ascending,
    // and lookups must follow it without another Reset: B has moved to index 0, while A and C are
    // gone.
    table.RemoveAt(0);
    table[1].character = u'\x4E00';
    EXPECT_EQ(m_font->GetKern(u'A'), nullptr);
    EXPECT_EQ(m_font->GetKern(u'B'), &table[0]);
    EXPECT_EQ(m_font->GetKern(u'C'), nullptr);
    EXPECT_EQ(m_font->GetKern(u'\x4E00'), &table[1]);
}

TEST_F(eFontTest, KernAssignmentFromATemporaryKeepsTheSpareBits)
{
    eFontCharKern target;
    // The spare bits start as 0xA and 0x5, and xSpare differs from the source's 0x3, so the checks
    // can tell whether the assignment overwrote them.
    target.xSpare = 0xA;
    target.ySpare = 0x5;
    eFontCharKern source = TestGlyph(u'q', 9, 4, 6, 1, 4);
    source.xSpare = 0x3;
    // std::move picks the assignment for temporaries, which takes the glyph's fields but leaves
    // the target's spare bits alone. It also leaves source intact, as the copy made from it below
    // still has 0x3.
    target = std::move(source);
    EXPECT_EQ(target.character, u'q');
    EXPECT_EQ(target.x, 8u);
    EXPECT_EQ(target.y, 8u);
    EXPECT_EQ(target.b, 4u);
    EXPECT_EQ(target.xSpare, 0xAu);
    EXPECT_EQ(target.ySpare, 0x5u);
    const eFontCharKern copy = source;
    // A const source picks the copy assignment instead, so xSpare changes from 0xA to 0x3.
    target = copy;
    EXPECT_EQ(target.xSpare, 0x3u) << "a copy takes the whole record";
}

// The texel sizes come from each page's first texture; the ellipsis from ".".
TEST_F(eFontTest, ResetBuildsTexelSizesAndTheEllipsisWidth)
{
    // Width and height differ so that swapped axes would show in the texel sizes.
    tTestTexture* const texture = tTestTexture::New(&m_pool, nullptr);
    texture->SetSize(64, 32);
    eStandardSpriteMtl* const material = eStandardSpriteMtl::New(&m_pool, nullptr);
    eStandardSpriteMtl* const bare = eStandardSpriteMtl::New(&m_pool, nullptr);
    // The texture and materials are registered so that the handles naming them resolve when Reset
    // looks up each page.
    ASSERT_TRUE(cManager::Add(texture));
    ASSERT_TRUE(cManager::Add(material));
    ASSERT_TRUE(cManager::Add(bare));
    material->SetTexture(0, texture);
    eFont::cMaterialArray& materials = m_font->GetMaterials();
    // Three pages for three cases: a material with a texture, one without, and a third handle that
    // stays empty.
    materials.SetSize(3, cHandleT<eSpriteMtl>());
    materials[0] = material;
    materials[1] = bare;
    eFont::cKernTable& table = m_font->GetKernTable();
    table.SetSize(1, TestGlyph(u'.', 0, 1, 1, 2, 5));
    table[0].c = -1;
    m_font->Reset(nullptr, false);
    // 1/64 and 1/32 are exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(m_font->GetTexelSize(0).x, 1.0f / 64);
    EXPECT_EQ(m_font->GetTexelSize(0).y, 1.0f / 32);
    EXPECT_EQ(m_font->GetTexelSize(1).x, 0.0f) << "no texture";
    EXPECT_EQ(m_font->GetTexelSize(2).y, 0.0f) << "no material";
    // The dot has a = 2, b = 5 and c = -1: (2 - 1) * 3 + 5 * 4 = 23. The negative c has to be
    // taken as signed for this to hold.
    EXPECT_EQ(m_font->GetEllipsisWidth(), (2 - 1) * 3 + 5 * 4);
    // With no dot left, Reset must bring the width back to 0 rather than keep the earlier 23.
    table.Clear();
    m_font->Reset(nullptr, false);
    EXPECT_EQ(m_font->GetEllipsisWidth(), 0.0f);
    delete bare;
    delete material;
    delete texture;
}

TEST_F(eFontTest, StoredFormRoundTripsAndScalesWithTheOutputHeight)
{
    MakeTestFont(*m_font, 2);
    // 6 is bits 2 and 4. Bit 1 stays clear, so the checks below cover set and unset flags.
    m_font->SetFlag(6, true);
    m_font->SetBaseLine(2.5f);
    // Page 1 is valid only because the font was made with two materials; with one, the read would
    // refuse this glyph.
    m_font->GetKernTable()[5].material = 1;
    m_font->GetKernTable()[5].yOffset = -3;
    m_font->GetKernTable()[5].c = -2;
    // Holds during the read. The inner 720 exists only inside the writing lambda and is gone when
    // it returns, so the file is written at 720 and read at 1080: 1 * 1080 / 720 = 1.5.
    const OutputHeight height(1080);
    ASSERT_TRUE(ReadBack([&](cFile& file) {
        const OutputHeight authored(720);
        m_font->Write(file);
    }));
    EXPECT_EQ(m_read->GetScale(), 1.5f) << "stored 1 at 720 lines, read at 1080";
    // Saved on the 1080-line screen, it stores the scale it read, not the scaled one.
    eFont* const again = eFont::New(&m_pool, nullptr);
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("again.fnt"), [&](cFile& file) { m_read->Write(file); },
                                          [&](cFile& file) { return again->Read(file, &m_pool); }));
    // Had the scaled value been stored, this second read would give 1.5 * 1.5 = 2.25.
    EXPECT_EQ(again->GetScale(), 1.5f);
    delete again;
    EXPECT_TRUE(m_read->GetFlag(2));
    EXPECT_TRUE(m_read->GetFlag(4));
    EXPECT_FALSE(m_read->GetFlag(1));
    EXPECT_EQ(m_read->GetHeight(), kTestLineHeight);
    EXPECT_EQ(m_read->GetWidth(), 8.0f);
    EXPECT_EQ(m_read->GetBaseLine(), 2.5f);
    EXPECT_EQ(m_read->GetMaterials().GetSize(), 2);
    EXPECT_EQ(m_read->GetEllipsisWidth(), 8.0f) << "Reset ran";
    const eFont::cKernTable& read = m_read->GetKernTable();
    const eFont::cKernTable& written = m_font->GetKernTable();
    // An ASSERT, because the loop indexes both tables with the size of one.
    ASSERT_EQ(read.GetSize(), written.GetSize());
    for (int i = 0; i < read.GetSize(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].character, written[i].character);
        EXPECT_EQ(read[i].x, written[i].x);
        EXPECT_EQ(read[i].y, written[i].y);
        EXPECT_EQ(read[i].w, written[i].w);
        EXPECT_EQ(read[i].h, written[i].h);
        EXPECT_EQ(read[i].yOffset, written[i].yOffset);
        EXPECT_EQ(read[i].a, written[i].a);
        EXPECT_EQ(read[i].b, written[i].b);
        EXPECT_EQ(read[i].c, written[i].c);
        EXPECT_EQ(read[i].material, written[i].material);
    }
    // Set directly while height is still in scope; its destructor puts back the height from before
    // the test either way.
    eVideoPlatform::s_nBufferHeight = 720;
    eVideoPlatform::OnResChange();
    // Worked out again from the stored 1, not from the current 1.5: 1 * 720 / 720 = 1.
    EXPECT_EQ(m_read->GetScale(), 1.0f);
    EXPECT_EQ(m_font->GetScale(), 1.0f) << "never read: its stored scale is the default 1";
}

// The old tables hold 256 glyphs, character i at i, and one page.
TEST_F(eFontTest, OldVersionsReadTheirTablesAndGrid)
{
    // Version 7: whole records without character and page; the file name after is skipped.
    ASSERT_TRUE(ReadBack([&](cFile& file) {
        WriteOldBlock(file, 7, [](cWriteBlock& block) {
            for (int i = 0; i < 256; ++i) {
                // x = i and y = 2 * i differ for each glyph, so a read that slips by one record
                // shows up. The largest, 255 and 510, fit in 12 bits.
                block.Write(static_cast<unsigned short>(i));
                block.Write(static_cast<unsigned short>(2 * i));
                // 0xFE and 0xFF are the signed bytes -2 and -1, expected below for yOffset and c.
                const unsigned char bytes[] = {5, 7, 0xFE, 1, 9, 0xFF}; // w, h, yOffset, a, b, c
                block.Write(6, bytes);
            }
            block.Write(0xDEADu);
        });
    }));
    const eFont::cKernTable& table = m_read->GetKernTable();
    ASSERT_EQ(table.GetSize(), 256);
    // The single stored handle becomes a list of one page, even though it is empty.
    EXPECT_EQ(m_read->GetMaterials().GetSize(), 1);
    EXPECT_EQ(m_read->GetHeight(), 12.0f);
    EXPECT_TRUE(m_read->GetFlag(4));
    const eFontCharKern* const kern = m_read->GetKern(u'A');
    ASSERT_NE(kern, nullptr);
    // Character A has code 65 and these tables are indexed by character, so the glyph is entry 65
    // with x = 65 and y = 130.
    EXPECT_EQ(kern, &table[65]);
    EXPECT_EQ(kern->x, 65u);
    EXPECT_EQ(kern->y, 130u);
    EXPECT_EQ(kern->w, 5u);
    EXPECT_EQ(kern->yOffset, -2);
    EXPECT_EQ(kern->b, 9u);
    EXPECT_EQ(kern->c, -1);
    EXPECT_EQ(kern->material, 0u);

    // Versions 6 (float spacing, truncated toward zero) and 5 (bytes): the 16 x 16 grid of
    // 16-texel cells; an unresolved page is taken as point sampled.
    struct Case {
        unsigned int version;
        std::function<void(cWriteBlock&)> spacing;
    };
    // Both rows must give the same glyph. Truncation turns -2.7 into -2, 1.9 into 1, 200.5 into
    // 200 and -0.5 into 0. In the byte row, char(200) has to be read back as unsigned for b, while
    // -2 stays signed for yOffset.
    const Case cases[] = {
        {6, [](cWriteBlock& block) { const float v[] = {-2.7f, 1.9f, 200.5f, -0.5f}; block.Write(4, v); }},
        {5, [](cWriteBlock& block) { const char v[] = {-2, 1, char(200), 0}; block.Write(4, v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(ReadBack([&](cFile& file) {
            WriteOldBlock(file, c.version, [&](cWriteBlock& block) {
                for (int i = 0; i < 256; ++i) {
                    c.spacing(block);
                }
                cStr("old.tga").Write(block);
            });
        }));
        // 0x35 is 53 = 3 * 16 + 5, so the cell is in row 3, column 5, and its corner is x = 80, y
        // = 48.
        const eFontCharKern* const glyph = m_read->GetKern(static_cast<char16_t>(0x35));
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->x, 5u * 16);
        EXPECT_EQ(glyph->y, 3u * 16);
        EXPECT_EQ(glyph->w, 16u);
        EXPECT_EQ(glyph->h, 16u);
        EXPECT_EQ(glyph->yOffset, -2);
        EXPECT_EQ(glyph->a, 1);
        EXPECT_EQ(glyph->b, 200u);
        EXPECT_EQ(glyph->c, 0);
    }
}

TEST_F(eFontTest, OldGridsOfAFilteredPageKeepATexelFree)
{
    tTestTexture* const texture = tTestTexture::New(&m_pool, nullptr);
    // The filter mode makes the difference from the grids above: sampling between texels would
    // pick up the neighbouring cell, so the reader leaves a texel free.
    texture->SetFilterMode(eTexture::kBilinear);
    eStandardSpriteMtl* const material = eStandardSpriteMtl::New(&m_pool, nullptr);
    // The file stores a reference to the material, and the reader must get from there to the
    // texture's filter mode, so both objects have a GUID and are registered before the write.
    texture->SetGUID(cGUID(0x612, 1));
    material->SetGUID(cGUID(0x612, 2));
    ASSERT_TRUE(cManager::Add(texture));
    ASSERT_TRUE(cManager::Add(material));
    material->SetTexture(0, texture);
    ASSERT_TRUE(ReadBack([&](cFile& file) {
        cWriteBlock block(file, 5);
        m_font->cObject::Write(file);
        // A real handle in the place where WriteOldBlock writes an empty one, which is why the
        // block is written out by hand here.
        cHandleT<eSpriteMtl>(material).Write(block);
        for (const float value : {1.0f, 16.0f, 16.0f}) {
            block.Write(value);
        }
        block.Write(0u);
        block.Write(0.0f);
        for (int i = 0; i < 256; ++i) {
            const char spacing[] = {0, 0, 8, 0};
            block.Write(4, spacing);
        }
    }));
    const eFontCharKern* const glyph = m_read->GetKern(static_cast<char16_t>(0x35));
    ASSERT_NE(glyph, nullptr);
    // The cell of row 3 runs from 48 to 64. Starting at 49 with height 15 leaves the texel at 48
    // free and still ends at 64.
    EXPECT_EQ(glyph->y, 3u * 16 + 1);
    EXPECT_EQ(glyph->w, 15u);
    EXPECT_EQ(glyph->h, 15u);
    delete material;
    delete texture;
}

// Font files come from outside: a malformed table fails the read, logged, and leaves no
// materials and no glyphs behind.
TEST_F(eFontTest, MalformedTablesFailTheReadAndLeaveNothingBehind)
{
    // One malformed file: write produces it, and logged is a piece of text that the log must
    // contain, so a read that fails for another reason does not pass.
    struct Case {
        const char* name;
        std::function<void(cFile&)> write;
        const char* logged;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"negative count", [&](cFile& file) { WriteBlockWithGlyphs(file, -1, [](cWriteBlock&, int) {}); },
            "glyph count [-1]"},
        {"count past the block", [&](cFile& file) {
             // Claims 1000 glyphs but stores two valid ones, so the count has to be held against
             // what is left in the block.
             WriteBlockWithGlyphs(file, 1000, [](cWriteBlock& block, int i) {
                 if (i < 2) {
                     WriteRawGlyph(block, static_cast<char16_t>(u'a' + i), 0, 0);
                 }
             });
         }, "glyph count [1000]"},
        {"out of order", [&](cFile& file) {
             WriteBlockWithGlyphs(file, 2, [](cWriteBlock& block, int i) {
                 // Writes b, then a. Descending characters would break the search in GetKern.
                 WriteRawGlyph(block, static_cast<char16_t>(u'b' - i), 0, 0);
             });
         }, "ascending"},
        {"twice the same", [&](cFile& file) {
             // Equal neighbours are refused as well: the order has to be strictly ascending.
             WriteBlockWithGlyphs(file, 2, [](cWriteBlock& block, int) { WriteRawGlyph(block, u'a', 0, 0); });
         }, "ascending"},
        {"page past the materials", [&](cFile& file) {
             // There is one material, so 0 is the only valid page and 1 is just past the end.
             WriteBlockWithGlyphs(file, 1, [](cWriteBlock& block, int) { WriteRawGlyph(block, u'a', 0, 1); });
         }, "page [1] of [1]"},
        {"x past 12 bits", [&](cFile& file) {
             WriteBlockWithGlyphs(file, 1, [](cWriteBlock& block, int) { WriteRawGlyph(block, u'a', 0x1000, 0); });
         }, "12-bit"},
        {"float spacing NaN", [&](cFile& file) {
             WriteOldBlock(file, 6, [&](cWriteBlock& block) {
                 // NaN compares false with both limits of a range, so a check that only looks for
                 // values outside it would let NaN through.
                 const float v[] = {0.0f, nan, 1.0f, 0.0f};
                 block.Write(4, v);
             });
         }, "does not fit a byte"},
        {"float advance past a byte", [&](cFile& file) {
             WriteOldBlock(file, 6, [&](cWriteBlock& block) {
                 // The advance is an unsigned byte: 255 is the largest that fits and 256 the first
                 // that does not.
                 const float v[] = {0.0f, 0.0f, 256.0f, 0.0f};
                 block.Write(4, v);
             });
         }, "does not fit a byte"},
        {"version 4", [&](cFile& file) { WriteOldBlock(file, 4, [](cWriteBlock&) {}); }, "eFont"},
        {"version 9", [&](cFile& file) { WriteOldBlock(file, 9, [](cWriteBlock&) {}); }, "eFont"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, so the empty tables checked below come from this failed read and
        // not from the one before.
        MakeTestFont(*m_read);
        // Taken before the read, for comparison afterwards; the old blocks store a scale of 2.
        const float scale = m_read->GetScale();
        // A new capture for each case, so a message from an earlier case cannot satisfy the check.
        const LogCapture log;
        EXPECT_FALSE(ReadBack(c.write));
        // On failure the first logged message is printed, if there is one, to show why the read
        // was really refused.
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Messages().empty() ? "" : log.Messages()[0]);
        EXPECT_EQ(m_read->GetKernTable().GetSize(), 0);
        EXPECT_EQ(m_read->GetMaterials().GetSize(), 0);
        EXPECT_EQ(m_read->GetScale(), scale) << "the scale of a failed read is not taken";
    }
}

TEST_F(eFontTest, PropertyRecords)
{
    const cPropertyGroup* const general = eFont::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    struct Record {
        const char* name;
        const char* description;
        double minimum, maximum;
        int precision;
    };
    const Record records[] = {
        {"Scale", "Scale applied to each character", 0.01, 10.0, 3},
        {"Width", "Maximum Character Width", 0.0, 500.0, 2},
        {"Height", "Maximum Character Height", 0.0, 500.0, 2},
        {"Base Line", "Overall font baseline", 0.0, 500.0, 2},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        const cPropertyDesc* const desc = general->FindProperty(r.name);
        // Stops the test when a name is not found, since desc is dereferenced right after.
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->GetKind(), cPropertyKind_Float);
        EXPECT_STREQ(desc->GetDescription(), r.description);
        ASSERT_NE(desc->GetParams(), nullptr);
        // Exact comparison works for 0.01 only if the limit is kept as a double all the way; a
        // detour through float would change it.
        EXPECT_EQ(desc->GetParams()->minimum, r.minimum);
        EXPECT_EQ(desc->GetParams()->maximum, r.maximum);
        EXPECT_EQ(desc->GetParams()->precision, r.precision);
    }
    const cPropertyDesc* const materials = general->FindProperty("Materials");
    ASSERT_NE(materials, nullptr);
    EXPECT_STREQ(materials->GetDescription(), "Materials");
    EXPECT_EQ(materials->GetListParams().count, 4u);
}

TEST_F(eFontTest, AssignmentCopiesTheFontButNotItsHandler)
{
    MakeTestFont(*m_font, 2);
    m_font->SetFlag(1, true);
    m_font->SetBaseLine(3.0f);
    *m_read = *m_font;
    EXPECT_TRUE(m_read->GetFlag(1));
    EXPECT_EQ(m_read->GetBaseLine(), 3.0f);
    EXPECT_EQ(m_read->GetHeight(), kTestLineHeight);
    EXPECT_EQ(m_read->GetMaterials().GetSize(), 2);
    EXPECT_EQ(m_read->GetKernTable().GetSize(), m_font->GetKernTable().GetSize());
    // The derived width comes along with the assignment; no Reset is called on the copy.
    EXPECT_EQ(m_read->GetEllipsisWidth(), 8.0f);
    EXPECT_EQ(m_read->GetTexelSize(1).x, 0.0f);
    // The source goes first, so whatever the copy still shows afterwards must be its own.
    delete m_font;
    // Keeps TearDown from deleting the font a second time.
    m_font = nullptr;
    const OutputHeight height(1440);
    // Has to reach m_read after m_font is gone: 1 * 1440 / 720 = 2.
    eVideoPlatform::OnResChange();
    EXPECT_EQ(m_read->GetScale(), 2.0f) << "the copy's own handler is still listed";
}
