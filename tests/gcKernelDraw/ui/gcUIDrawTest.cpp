// An interface's drawing read back from the 64 x 64 back buffer: which dialogs of the stack
// "Hides Parents" leaves out and the order of the topmost layer, the frame's scale, the
// full-screen fade between the layers, and the letterbox bars.

#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "FlatSpriteTestSupport.h"

#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class gcUIDrawTest : public FlatSpriteDrawTest {
protected:
    void TearDown() override
    {
        m_ui.CloseAllDialogs();
        eMaterial::BeginRender();
        for (gcUIDialog* dialog : m_dialogs) {
            delete dialog;
        }
        FlatSpriteDrawTest::TearDown();
    }

    // A dialog whose background is colour's sprite over the whole screen, at opacity, with
    // flags set, opened on the interface.
    gcUIDialog* Open(int colour, float opacity = 1.0f, uint32_t flags = 0)
    {
        gcUIDialog* const dialog = gcUIDialog::New(&m_pool, nullptr);
        m_dialogs.push_back(dialog);
        dialog->SetLayout(1, 1);
        dialog->SetSprite(0, m_sprites[colour]);
        dialog->SetOpacity(opacity);
        for (uint32_t bit = 1; bit != 0; bit <<= 1) {
            if ((flags & bit) != 0) {
                dialog->SetFlag(static_cast<int>(bit), true);
            }
        }
        EXPECT_EQ(m_ui.OpenDialog(dialog, nullptr, {}, {}, 0, 0, 0), dialog);
        return dialog;
    }
    // fader held at full cover in colour's material.
    void Cover(gcUI::gcFader fader, int colour, float size = 0.0f)
    {
        gcUIFader& cover = m_ui.GetFader(fader);
        cover.Fade(true, true, m_materials[colour], size, cTimeValue(10), nullptr, {}, 0.0f);
        cover.Update(cTimeValue(10));
        ASSERT_TRUE(cover.IsFading());
        ASSERT_EQ(cover.GetOpacity(), 1.0f);
    }
    std::vector<uint32_t> DrawUI(const mOCS& frame = mOCS::Identity(), float scale = 1.0f)
    {
        const eRect rect = Rect();
        return DrawOverGrey([&] { m_ui.Draw(m_camera, frame, scale, rect); });
    }
    tColour Centre() { return At(DrawUI(), 32, 32); }

    gcUI m_ui {nullptr};
    std::vector<gcUIDialog*> m_dialogs;
};

void ExpectNear(const tColour& seen, const tColour& expected)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(seen[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 2) << "channel " << i;
    }
}

// Red, green and, at half opacity, blue on top: whatever blue is drawn over shows through.
TEST_F(gcUIDrawTest, ADialogIsLeftOutOnlyWhenTheOneDirectlyAboveHidesParents)
{
    struct Case {
        const char* what;
        uint32_t green;
        uint32_t blue;
        tColour seen;
    };
    const Case cases[] = {
        {"nothing hidden", 0, 0, {0, 100, 100}},
        {"blue hides green only", 0, gcUIDialog::kHidesParents, {100, 0, 100}},
        {"each hides the one below", gcUIDialog::kHidesParents, gcUIDialog::kHidesParents, {64, 64, 164}},
        {"the topmost is drawn anyway, last", gcUIDialog::kAlwaysDrawTopmost, gcUIDialog::kHidesParents, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(0);
        Open(1, 1.0f, c.green);
        Open(2, 0.5f, c.blue);
        ExpectNear(Centre(), c.seen);
        m_ui.CloseAllDialogs();
    }
}

// The scale shrinks the frame's axes, not its position: half the screen, moved by the
// frame's origin; the sprites' own transform is back afterwards.
TEST_F(gcUIDrawTest, TheScaleShrinksTheFramesAxesAroundItsOrigin)
{
    Open(0);
    const mOCS frame(mVec3(8.0f, 0.0f, 0.0f), mBasis::Identity());
    const std::vector<uint32_t> pixels = DrawUI(frame, 0.5f);
    // The screen's half, columns 16 to 47, moved 8 to the right.
    EXPECT_EQ(At(pixels, 23, 32), kGrey);
    EXPECT_EQ(At(pixels, 24, 32), kRed);
    EXPECT_EQ(At(pixels, 55, 32), kRed);
    EXPECT_EQ(At(pixels, 56, 32), kGrey);
    EXPECT_EQ(At(pixels, 40, 15), kGrey);
    EXPECT_EQ(At(pixels, 40, 16), kRed);
    const mOCS& after = eSprite::GetExtraTransform();
    EXPECT_EQ(after.origin.x, 0.0f);
    EXPECT_EQ(after.basis[0].x, 1.0f);
}

// The full-screen fade covers the dialogs below it; those that draw over it stay in sight,
// and without a fade the flag changes nothing.
TEST_F(gcUIDrawTest, TheFullScreenFadeGoesBetweenTheLayers)
{
    Open(1);
    gcUIDialog* const over = Open(2, 0.5f, gcUIDialog::kDrawsOverFullscreenFade);
    ExpectNear(Centre(), {0, 100, 100});
    Cover(gcUI::kFullscreenFader, 0);
    ExpectNear(Centre(), {100, 0, 100}); // the half blue over the red fade
    over->SetFlag(gcUIDialog::kDrawsOverFullscreenFade, false);
    ExpectNear(Centre(), kRed);
    m_ui.CloseAllDialogs();
    EXPECT_EQ(Centre(), kRed) << "a fade draws without dialogs";
}

// Bars at the top and bottom rows: a tenth of the height for size 0, else the size cut to
// the height.
TEST_F(gcUIDrawTest, TheLetterboxBarsAreATenthHighOrTheirSize)
{
    struct Case {
        float size;
        int rows; // of each bar
    };
    for (const Case& c : {Case {0.0f, 6}, Case {16.0f, 16}, Case {100.0f, 64}}) {
        SCOPED_TRACE(c.size);
        Cover(gcUI::kLetterboxFader, 2, c.size);
        const std::vector<uint32_t> pixels = DrawUI();
        EXPECT_EQ(At(pixels, 32, 0), kBlue);
        EXPECT_EQ(At(pixels, 0, c.rows - 1), kBlue);
        EXPECT_EQ(At(pixels, 63, kSize - c.rows), kBlue);
        if (c.rows < kSize / 2) {
            EXPECT_EQ(At(pixels, 32, c.rows), kGrey);
            EXPECT_EQ(At(pixels, 32, kSize - 1 - c.rows), kGrey);
        }
    }
    m_ui.Reset();
    EXPECT_EQ(Centre(), kGrey) << "idle faders and no dialog draw nothing";
}

} // namespace
