// Controls and text controls drawn into the 64 x 64 back buffer and read back: the sprite
// of each state and the focused overlay, the dialog's scale and "NoFocusedEffect", a fully
// faded control, and text printed through a small font whose page gives each glyph cell its
// own colour, so that a pixel tells which glyph was drawn there and in which colour.

#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUITextControl.h"

#include "FlatSpriteTestSupport.h"

#include "eRuntime/render/FontTestSupport.h"
#include "eRuntime/render/device/BackBufferTestSupport.h"
#include "eRuntime/render/material/ImageDeviceTestSupport.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"
#include "eRuntime/view/eViewport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The font page's texel (x, y): each 8 x 8 glyph cell its own red, green falling with the
// cell, blue growing down the cell.
uint32_t PageTexel(int x, int y)
{
    const int cell = y / 8 * 8 + x / 8;
    return 0xFF000000u | uint32_t(40 + cell * 4) << 16 | uint32_t(255 - cell * 4) << 8 | uint32_t(y % 8 * 16);
}

// The red that marks a glyph's pixels.
uint8_t GlyphRed(char16_t character)
{
    for (const eFontCharKern& kern : TestGlyphs()) {
        if (kern.character == character) {
            return static_cast<uint8_t>(40 + (kern.y / 8 * 8 + kern.x / 8) * 4);
        }
    }
    ADD_FAILURE() << "no test glyph " << int(character);
    return 0;
}

class gcUIControlDrawTest : public ImageDeviceTest {
protected:
    void SetUp() override
    {
        ImageDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (int i = 0; i < 3; ++i) {
            MakeFlatSprite(i, (const tColour[]) {kRed, kGreen, kBlue}[i]);
        }
        MakeFont();
        const eViewport viewport(0, 0, kSize, kSize);
        m_camera.SetViewport(&viewport, false);
        m_camera.MakeOrtho(nullptr);
    }
    void TearDown() override
    {
        eMaterial::BeginRender();
        for (gcUIControl* control : m_controls) {
            delete control;
        }
        delete m_dialog;
        cManager::Remove(m_font);
        delete m_font;
        for (int i = 0; i < 4; ++i) {
            delete m_sprites[i];
            cManager::Remove(m_materials[i]);
            delete m_materials[i];
            if (m_textures[i] != nullptr) {
                cManager::Remove(m_textures[i]);
                m_textures[i]->PlatformFree();
                delete m_textures[i];
            }
        }
        ImageDeviceTest::TearDown();
    }

    // Material i over the image of pixels (side x side), point-sampled.
    void MakeMaterial(int i, const std::vector<uint8_t>& pixels, int side)
    {
        const std::string name = "image" + std::to_string(i);
        ASSERT_NE(stbi_write_png(ImagePath(name.c_str()).c_str(), side, side, 4, pixels.data(), side * 4), 0);
        m_textures[i] = eTextureMap::New(&m_pool, nullptr);
        Load(*m_textures[i], name.c_str());
        ASSERT_TRUE(cManager::Add(m_textures[i]));
        m_materials[i] = eStandardSpriteMtl::New(&m_pool, nullptr);
        ASSERT_TRUE(cManager::Add(m_materials[i]));
        m_materials[i]->SetTexture(0, m_textures[i]);
        m_materials[i]->CreateData();
    }

    // Sprite i, 8 pixels square, in one flat colour.
    void MakeFlatSprite(int i, const tColour& colour)
    {
        std::vector<uint8_t> pixels;
        for (int p = 0; p < kTextureSize * kTextureSize; ++p) {
            pixels.insert(pixels.end(), {colour[0], colour[1], colour[2], 255});
        }
        MakeMaterial(i, pixels, kTextureSize);
        m_sprites[i] = eSprite::New(&m_pool, nullptr);
        m_sprites[i]->SetMaterial(m_materials[i]);
        m_sprites[i]->SetSize(mVec2(kSpriteSize, kSpriteSize));
        ASSERT_TRUE(cManager::Add(m_sprites[i]));
    }

    // The test glyph table over the 64 x 64 page of PageTexel, at scale 1.
    void MakeFont()
    {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < kTestPage; ++y) {
            for (int x = 0; x < kTestPage; ++x) {
                const uint32_t texel = PageTexel(x, y);
                pixels.insert(pixels.end(), {uint8_t(texel >> 16), uint8_t(texel >> 8), uint8_t(texel), 0xFF});
            }
        }
        MakeMaterial(3, pixels, kTestPage);
        m_font = eFont::New(&m_pool, nullptr);
        m_font->GetMaterials().SetSize(1, cHandleT<eSpriteMtl>(m_materials[3]));
        MakeTestFont(*m_font);
        ASSERT_TRUE(cManager::Add(m_font));
    }

    // A shown, enabled control of the dialog.
    template <class T>
    T* Make()
    {
        T* const control = T::New(&m_pool, nullptr);
        control->InsertIntoDialog(m_dialog);
        control->HandleShow(false);
        control->HandleEnable(false);
        m_controls.push_back(control);
        return control;
    }

    // A text control of the test font with a buffer holding text.
    gcUITextControl* MakeText(const char16_t* text)
    {
        gcUITextControl* const control = Make<gcUITextControl>();
        control->SetFont(m_font);
        control->SetTextBufferSize(64);
        control->SetText(text, -1);
        return control;
    }

    // control drawn over grey into the whole viewport, centred.
    std::vector<uint32_t> DrawControl(gcUIControl& control, float opacity = 1.0f, float scale = 1.0f,
                                      unsigned int flags = 0)
    {
        eRect rect;
        m_camera.GetOrthoRect(&rect);
        return DrawIntoBackBuffer([&] {
            ClearBackBuffer({0.5f, 0.5f, 0.5f, 1});
            eMaterial::BeginRender();
            eVideo::SetViewport(nullptr);
            control.Draw(m_camera, rect, rect, opacity, scale, 0.0f, flags);
        });
    }

    static tColour At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return Colour(pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)]);
    }

    // The pixels of the glyph of character: those with its red.
    static std::vector<tColour> GlyphPixels(const std::vector<uint32_t>& pixels, char16_t character)
    {
        std::vector<tColour> found;
        const uint8_t red = GlyphRed(character);
        for (const uint32_t pixel : pixels) {
            if (Colour(pixel)[0] == red) {
                found.push_back(Colour(pixel));
            }
        }
        return found;
    }

    cDynamicMemPool m_pool {"gcUIControlDrawTest", 1u << 20, 0};
    eTextureMap* m_textures[4] = {};
    eStandardSpriteMtl* m_materials[4] = {};
    eSprite* m_sprites[4] = {};
    eFont* m_font = nullptr;
    eCamera m_camera;
    gcUIDialog* m_dialog = gcUIDialog::New(&m_pool, nullptr);
    std::vector<gcUIControl*> m_controls;
};

// The 8 x 8 sprite of the state in the centre (columns and rows 28 to 35): red enabled,
// green disabled, blue focused; with "Overlay Focus" the focused sprite lies over the
// enabled one only while the control is highlighted and enabled.
TEST_F(gcUIControlDrawTest, EachStateShowsItsSpriteAndTheOverlayOnlyWhenEnabled)
{
    struct Case {
        const char* name;
        bool overlay;
        bool focused;
        bool enabled;
        tColour centre;
    };
    const Case cases[] = {
        {"enabled", false, false, true, kRed},
        {"focused", false, true, true, kBlue},
        {"disabled and focused", false, true, false, kGreen},
        {"overlay, not highlighted", true, false, true, kRed},
        {"overlay, highlighted", true, true, true, kBlue},
        {"overlay, disabled and focused", true, true, false, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIControl* const control = Make<gcUIControl>();
        for (int slot = 0; slot < gcUIControl::kNumSprites; ++slot) {
            control->SetSprite(static_cast<gcUIControl::gcUISprite>(slot), m_sprites[slot]);
        }
        control->SetControlFlag(gcUIControl::kOverlayFocus, c.overlay);
        control->SetWidgetFlag(gcUIWidget::kFocusable | gcUIWidget::kFocused, c.focused);
        control->Enable(c.enabled);
        const std::vector<uint32_t> pixels = DrawControl(*control);
        EXPECT_EQ(At(pixels, 28, 28), c.centre);
        EXPECT_EQ(At(pixels, 35, 35), c.centre);
        EXPECT_EQ(At(pixels, 27, 32), kGrey);
        EXPECT_EQ(At(pixels, 36, 32), kGrey);
    }
}

// The dialog's scale (its focused pulse) doubles the sprite unless "NoFocusedEffect"; the
// control's own scale counts either way. A control faded out draws nothing, its text
// neither.
TEST_F(gcUIControlDrawTest, TheDialogsScaleAndOpacityReachTheControl)
{
    struct Case {
        const char* name;
        bool noFocusedEffect;
        float ownScale;
        float dialogScale;
        float opacity;
        tColour at25; // inside a 16 x 16 square about the centre, outside the 8 x 8 one
    };
    const Case cases[] = {
        {"plain", false, 1.0f, 1.0f, 1.0f, kGrey},
        {"dialog scale", false, 1.0f, 2.0f, 1.0f, kRed},
        {"dialog scale ignored", true, 1.0f, 2.0f, 1.0f, kGrey},
        {"own scale kept", true, 2.0f, 1.0f, 1.0f, kRed},
        {"faded out", false, 2.0f, 1.0f, 0.0f, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIControl* const control = Make<gcUIControl>();
        control->SetSprite(gcUIControl::kEnabledSprite, m_sprites[0]);
        control->SetWidgetFlag(gcUIWidget::kNoFocusedEffect, c.noFocusedEffect);
        control->SetScale(c.ownScale);
        const std::vector<uint32_t> pixels = DrawControl(*control, c.opacity, c.dialogScale);
        EXPECT_EQ(At(pixels, 25, 25), c.at25);
        EXPECT_EQ(At(pixels, 32, 32), c.opacity == 0.0f ? kGrey : kRed);
    }

    gcUITextControl* const faded = MakeText(u"ab");
    const std::vector<uint32_t> pixels = DrawControl(*faded, 0.0f);
    EXPECT_TRUE(GlyphPixels(pixels, u'a').empty());
}

// A scaled control grows about its anchor in the cell, not about its own centre: the 8 x 8
// sprite 8 pixels right of the centre (columns 36 to 43) doubles about the centre of the
// buffer into columns 40 to 55. Unscaled it stays where it is.
TEST_F(gcUIControlDrawTest, AScaledControlGrowsAboutItsAnchor)
{
    gcUIControl* const control = Make<gcUIControl>();
    control->SetSprite(gcUIControl::kEnabledSprite, m_sprites[0]);
    control->SetOffset(mVec2(8.0f / eVideoPlatform::GetResolutionMultiplier(), 0.0f));
    ASSERT_EQ(control->GetOffset(), mVec2(8.0f, 0.0f));
    std::vector<uint32_t> pixels = DrawControl(*control);
    EXPECT_EQ(At(pixels, 35, 32), kGrey);
    EXPECT_EQ(At(pixels, 36, 32), kRed);
    EXPECT_EQ(At(pixels, 43, 32), kRed);
    EXPECT_EQ(At(pixels, 44, 32), kGrey);

    pixels = DrawControl(*control, 1.0f, 2.0f);
    EXPECT_EQ(At(pixels, 39, 32), kGrey);
    EXPECT_EQ(At(pixels, 40, 25), kRed);
    EXPECT_EQ(At(pixels, 55, 38), kRed);
    EXPECT_EQ(At(pixels, 56, 32), kGrey);
}

// A text control drawn with no measuring pass of the dialog's (no kSizeMeasureChildren)
// still shows its glyphs: it measures its text before printing it, so the print has its
// glyph counts. So does a change of text after a first draw.
TEST_F(gcUIControlDrawTest, TextShowsWithoutAMeasuringPassOfTheDialog)
{
    gcUITextControl* const control = MakeText(u"ab");
    std::vector<uint32_t> pixels = DrawControl(*control);
    EXPECT_FALSE(GlyphPixels(pixels, u'a').empty());
    EXPECT_FALSE(GlyphPixels(pixels, u'b').empty());
    EXPECT_TRUE(GlyphPixels(pixels, u'c').empty());

    control->SetText(u"abcd", -1);
    pixels = DrawControl(*control);
    EXPECT_FALSE(GlyphPixels(pixels, u'd').empty());
}

// What prints: a number for "^" as an integer, only while the text holds a tag; the marked
// span ("{" to "}") in the font's highlight, the markup left out, the leading "*" marking
// radio dialogue; the disabled colour for a disabled control.
TEST_F(gcUIControlDrawTest, TagsMarkupAndStateChangeWhatPrints)
{
    gcUITextControl* const number = MakeText(u"^");
    number->SetNumTextFloatParams(1);
    number->SetTextParam(0, 12.7f);
    std::vector<uint32_t> pixels = DrawControl(*number);
    EXPECT_FALSE(GlyphPixels(pixels, u'1').empty());
    EXPECT_FALSE(GlyphPixels(pixels, u'2').empty());
    EXPECT_TRUE(GlyphPixels(pixels, u'3').empty()) << "truncated, not rounded";

    // Twelve characters: "*" first, "{" at 6, "}" at 11: highlight from 4 up to 10 of the
    // nine printed.
    gcUITextControl* const marked = MakeText(u"*abcde{fghi}");
    pixels = DrawControl(*marked);
    EXPECT_EQ(std::u16string(marked->GetDrawBuffer()), u"abcdefghi");
    EXPECT_EQ(marked->IsRadioDialogue(), 1.0f);
    EXPECT_TRUE(GlyphPixels(pixels, u'*').empty());
    EXPECT_TRUE(GlyphPixels(pixels, u'{').empty());
    const std::vector<tColour> plain = GlyphPixels(pixels, u'd');
    const std::vector<tColour> lit = GlyphPixels(pixels, u'e');
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(lit.empty());
    EXPECT_GT(plain[0][1], 200) << "full green";
    EXPECT_LT(lit[0][1], 140) << "the highlight halves green";
    EXPECT_EQ(lit[0][2], 0) << "and takes blue";

    gcUITextControl* const disabled = MakeText(u"a");
    disabled->Enable(false);
    pixels = DrawControl(*disabled);
    const std::vector<tColour> grey = GlyphPixels(pixels, u'a');
    EXPECT_TRUE(grey.empty()) << "the disabled grey halves red too";
    disabled->SetTextColor(gcUITextControl::kDisabledColor, eColor(0xFFFFFFFFu));
    EXPECT_FALSE(GlyphPixels(DrawControl(*disabled), u'a').empty());
}

} // namespace
