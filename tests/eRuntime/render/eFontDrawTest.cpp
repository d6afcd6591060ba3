#include "eRuntime/render/eFont.h"

#include "render/FontTestSupport.h"
#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"

#include "support/ConfigTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eFontDraw.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eViewport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

// Texel (x, y) of the page: each 8 x 8 glyph cell its own red and green, blue growing down
// the cell, so that a pixel tells which cell and which row of it was drawn there.
uint32_t PageTexel(int x, int y)
{
    const int cell = y / 8 * 8 + x / 8;
    return 0xFF000000u | uint32_t(40 + cell * 4) << 16 | uint32_t(255 - cell * 4) << 8 | uint32_t(y % 8 * 16);
}

// A glyph as it should land in the 64 x 64 back buffer: its top-left pixel, its size in
// pixels and its cell in the page.
struct Landing {
    int column, row, w, h, cell;
};

// The platform in a 64 x 64 window, the test font over a point-sampled PNG page, and the
// orthographic camera that puts the screen-plane origin at the buffer's centre, one unit a
// pixel, y up.
class eFontDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Property(m_config, "Image File Format").SetValue(m_config, int32_t {eConfigBase::kPNG}));
        std::filesystem::create_directories(m_folder.Path("PNGs"));
        std::vector<uint8_t> pixels;
        for (int y = 0; y < kTestPage; ++y) {
            for (int x = 0; x < kTestPage; ++x) {
                const uint32_t texel = PageTexel(x, y);
                pixels.insert(pixels.end(), {uint8_t(texel >> 16), uint8_t(texel >> 8), uint8_t(texel), 0xFF});
            }
        }
        const std::string page = m_folder.Path("PNGs/page.png");
        ASSERT_NE(stbi_write_png(page.c_str(), kTestPage, kTestPage, 4, pixels.data(), kTestPage * 4), 0);
        ASSERT_TRUE(OpenWindowedDevice());
        m_texture = eTextureMap::New(&m_pool, nullptr);
        m_texture->SetFilterMode(eTexture::kPoint);
        m_texture->SetWrapMode(eTexture::kClampXY);
        m_texture->SetFilename(cFilename("%s", page.c_str()));
        m_material = eStandardSpriteMtl::New(&m_pool, nullptr);
        ASSERT_TRUE(cManager::Add(m_texture));
        ASSERT_TRUE(cManager::Add(m_material));
        m_material->SetTexture(0, m_texture);
        m_material->CreateData();
        m_font = eFont::New(&m_pool, nullptr);
        m_font->GetMaterials().SetSize(1, cHandleT<eSpriteMtl>(m_material));
        MakeTestFont(*m_font);
        const eViewport whole(0, 0, 64, 64);
        m_camera.SetViewport(&whole, false);
        m_camera.MakeOrtho(nullptr);
    }

    void TearDown() override
    {
        delete m_font;
        delete m_material;
        delete m_texture;
        eMaterial::BeginRender();
        CloseDevice();
    }

    // Measures text as a text control does, then draws it anchored at origin in the whole
    // buffer; the buffer read back.
    std::vector<uint32_t> Print(const char16_t* text, eSprite::eOrigin origin, uint32_t flags, float maxWidth,
                                float opacity = 1.0f)
    {
        eFontDraw draw;
        draw.text = text;
        draw.opacity = opacity;
        draw.origin = origin;
        draw.flags = flags | eFontDraw::kMeasure;
        draw.maxWidth = maxWidth;
        draw.area = eRect(-32.0f, -32.0f, 64.0f, 64.0f);
        m_font->PrintEx(&m_camera, &draw);
        draw.flags = flags;
        return DrawIntoBackBuffer([&] {
            eMaterial::BeginRender();
            m_font->PrintEx(&m_camera, &draw);
        });
    }

    TemporaryDataFolder m_folder;
    eConfigBase m_config {nullptr};
    cDynamicMemPool m_pool {"eFontDrawTest", 256 * 1024, 0};
    eTextureMap* m_texture = nullptr;
    eStandardSpriteMtl* m_material = nullptr;
    eFont* m_font = nullptr;
    eCamera m_camera;
};

// Every pixel of every glyph shows its cell's texel row for row, top row first, and
// nothing else is drawn.
void ExpectLandings(const std::vector<uint32_t>& pixels, const std::vector<Landing>& landings)
{
    constexpr int kSide = 64;
    ASSERT_EQ(pixels.size(), size_t {kSide * kSide});
    std::vector<uint32_t> expected(pixels.size(), 0xFF000000u);
    for (const Landing& l : landings) {
        for (int row = 0; row < l.h; ++row) {
            for (int column = 0; column < l.w; ++column) {
                expected[size_t((l.row + row) * kSide + l.column + column)] =
                    PageTexel(l.cell % 8 * 8 + column, l.cell / 8 * 8 + row);
            }
        }
    }
    int wrong = 0;
    for (int i = 0; i < kSide * kSide && wrong < 8; ++i) {
        if (pixels[size_t(i)] != expected[size_t(i)]) {
            ++wrong;
            ADD_FAILURE() << "pixel (" << i % kSide << ", " << i / kSide << ") is " << std::hex << pixels[size_t(i)]
                          << ", not " << expected[size_t(i)];
        }
    }
}

} // namespace

// The test font's glyphs are 4 x 6 pixels ("a" cell 0, "b" 1, "c" 2, "d" 3); its line is 8
// high; at scale 1 a font unit is a pixel.
TEST_F(eFontDrawTest, GlyphsLandOnThePixelsTheirTableGives)
{
    struct Case {
        const char* name;
        const char16_t* text;
        eSprite::eOrigin origin;
        uint32_t flags;
        float maxWidth;
        std::vector<Landing> landings;
    };
    const Case cases[] = {
        // Box 9 x 8 in the upper left corner: "b" after a's 4 and its own 1.
        {"upper left", u"ab", eSprite::kUpperLeft, 0, 2048.0f, {{0, 2, 4, 6, 0}, {5, 2, 4, 6, 1}}},
        // "ab cd" fits 20 only up to "c": the second line starts one line lower at the left.
        {"wrapped", u"ab cd", eSprite::kUpperLeft, eFontDraw::kWrap, 20.0f,
            {{0, 2, 4, 6, 0}, {5, 2, 4, 6, 1}, {0, 10, 4, 6, 2}, {5, 10, 4, 6, 3}}},
        // Lines 4 and 14 wide in a box 14 wide centred on the buffer; each line aligned by
        // its own width, which only a measuring or wrapping print knows. The first glyph
        // after a line end is drawn with its a, which measuring leaves out.
        {"centred", u"a\nabc", eSprite::kUpperCenter, eFontDraw::kWrap, 2048.0f,
            {{30, 2, 4, 6, 0}, {26, 10, 4, 6, 0}, {31, 10, 4, 6, 1}, {36, 10, 4, 6, 2}}},
        // Wrapped after "abc" (14) at 15: the space is dropped and "a" ends at the right edge.
        {"right", u"abc a", eSprite::kUpperRight, eFontDraw::kWrap, 15.0f,
            {{50, 2, 4, 6, 0}, {55, 2, 4, 6, 1}, {60, 2, 4, 6, 2}, {60, 10, 4, 6, 0}}},
        // Anchored low: the box's bottom on the buffer's.
        {"lower left", u"d", eSprite::kLowerLeft, 0, 2048.0f, {{0, 58, 4, 6, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectLandings(Print(c.text, c.origin, c.flags, c.maxWidth), c.landings);
    }
}

// Through a blending material the colour's alpha times the opacity, held to 0 … 255, weighs
// the glyphs: an opacity that is not a number draws nothing, an infinite one the glyph whole.
TEST_F(eFontDrawTest, OpacityOutsideItsRangeDrawsTheGlyphsWholeOrNotAtAll)
{
    m_material->SetBlendMode(eMaterial::kBlendTransparent);
    struct Case {
        const char* name;
        float opacity;
        std::vector<Landing> landings;
    };
    const Case cases[] = {
        {"infinite", std::numeric_limits<float>::infinity(), {{0, 2, 4, 6, 0}}},
        {"minus infinite", -std::numeric_limits<float>::infinity(), {}},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The blend writes the glyph's alpha into the buffer; only the colours are compared.
        std::vector<uint32_t> pixels = Print(u"a", eSprite::kUpperLeft, 0, 2048.0f, c.opacity);
        for (uint32_t& pixel : pixels) {
            pixel |= 0xFF000000u;
        }
        ExpectLandings(pixels, c.landings);
    }
}

// The cursor sprite, one texel column of cell 43 stretched 1 x 8, stands at the pen before
// the character the cursor names: after "a"'s advance, on the line's pen height.
TEST_F(eFontDrawTest, TheCursorSpriteStandsBeforeItsCharacter)
{
    eSprite* const cursor = eSprite::New(&m_pool, nullptr);
    ASSERT_TRUE(cManager::Add(cursor));
    cursor->SetMaterial(m_material);
    cursor->SetSize(mVec2(1.0f, 8.0f));
    cursor->SetNormalizedTexCoords(mVec2(24.0f / 64, 40.0f / 64), mVec2(25.0f / 64, 48.0f / 64));
    eFontDraw draw;
    draw.text = u"ab";
    draw.origin = eSprite::kUpperLeft;
    draw.area = eRect(-32.0f, -32.0f, 64.0f, 64.0f);
    draw.cursor = 1;
    draw.cursorSprite = cursor;
    draw.flags = eFontDraw::kMeasure;
    m_font->PrintEx(&m_camera, &draw);
    draw.flags = 0;
    const std::vector<uint32_t> pixels = DrawIntoBackBuffer([&] {
        eMaterial::BeginRender();
        m_font->PrintEx(&m_camera, &draw);
    });
    ExpectLandings(pixels, {{0, 2, 4, 6, 0}, {5, 2, 4, 6, 1}, {4, 0, 1, 8, 43}});
    delete cursor;
}
