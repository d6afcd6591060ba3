// A dialog's placement with and without the safe frame, and its drawing read back from the
// 64 x 64 back buffer: the background grid, the backdrop, the 3x3 frame, the widgets of its
// root group where the layout puts them, a scrollable group's clipping, and the scissor of a
// rectangle.

#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/value/gcValNumber.h"

#include "FlatSpriteTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A widget showing one sprite as its content.
class tSpriteWidget : public gcUIWidget {
public:
    tSpriteWidget(cBase* owner, const eSprite& sprite) : gcUIWidget(owner), m_sprite(sprite) {}

    void Draw(const eCamera& camera, const eRect& rect, const eRect&, float opacity, float scale, float roll,
              unsigned int flags) override
    {
        mVec2 position;
        mVec2 size;
        mVec2 contentPosition;
        mVec2 contentSize;
        GetScreenPos(&camera, rect, flags, &position, &size, &contentPosition, &contentSize);
        mOCS frame;
        eSprite::CalcPivotTransform(contentPosition, contentSize, roll, scale, nullptr, &frame);
        m_sprite.Draw(camera, frame, &contentSize, opacity, 1.0f);
    }

protected:
    void OnGetSize(mVec2* size, mVec2* content, unsigned int) const override
    {
        *content = m_sprite.GetSize();
        size->x += content->x;
        size->y += content->y;
    }

private:
    const eSprite& m_sprite;
};

// Placement needs no device: an empty root group in a 64 x 64 rectangle centred on 0.
class gcUIDialogPlacementTest : public testing::Test {
protected:
    gcUIDialogPlacementTest()
    {
        Property(m_config, "Safe Frame X").SetValue(m_config, int32_t {10});
        Property(m_config, "Safe Frame Y").SetValue(m_config, int32_t {8});
    }
    ~gcUIDialogPlacementTest() override { delete m_dialog; }

    cDynamicMemPool m_pool {"gcUIDialogPlacementTest", 1u << 20, 0};
    eConfigBase m_config {nullptr};
    gcUIDialog* m_dialog = gcUIDialog::New(&m_pool, nullptr);
    const eRect m_rect {-32.0f, -32.0f, 64.0f, 64.0f};
};

// "Full Screen" takes the whole rectangle as its frame while the content keeps inside the
// safe frame; with "No SafeFrame" both are the whole rectangle.
TEST_F(gcUIDialogPlacementTest, AFullScreenFrameCoversTheRectangleAndTheContentKeepsTheSafeFrame)
{
    eRect frame;
    eRect content;
    m_dialog->GetScreenPosAndSize(nullptr, m_rect, 0, &frame, &content);
    EXPECT_EQ(frame, m_rect);
    EXPECT_EQ(content, eRect(-22.0f, -24.0f, 44.0f, 48.0f));

    m_dialog->SetFlag(gcUIDialog::kNoSafeFrame, true);
    m_dialog->GetScreenPosAndSize(nullptr, m_rect, 0, &frame, &content);
    EXPECT_EQ(frame, m_rect);
    EXPECT_EQ(content, m_rect);
}

class gcUIDialogDrawTest : public FlatSpriteDrawTest {
protected:
    void SetUp() override
    {
        FlatSpriteDrawTest::SetUp();
        m_dialog->SetFlag(gcUIDialog::kNoSafeFrame, true);
    }
    void TearDown() override
    {
        eMaterial::BeginRender();
        delete m_dialog;
        FlatSpriteDrawTest::TearDown();
    }

    // A sprite widget placed last in cell of group (null: the root group) and registered in
    // the dialog.
    void AddWidget(gcUICell cell, int sprite, gcUIWidgetGroup* group = nullptr)
    {
        tSpriteWidget* const widget = new (&m_pool, __FILE__, __LINE__) tSpriteWidget(nullptr, *m_sprites[sprite]);
        (group != nullptr ? *group : m_dialog->GetWidgetGroup()).InsertInDrawOrder(cell, widget, nullptr);
        widget->InsertIntoDialog(m_dialog);
    }

    // The widgets shown, then the dialog drawn over grey into the whole viewport between
    // before and after.
    std::vector<uint32_t> DrawDialog(const std::function<void()>& before = [] {},
                                     const std::function<void()>& after = [] {})
    {
        m_dialog->GetWidgetGroup().Show(true);
        m_dialog->GetWidgetGroup().HandleShow(false);
        const eRect rect = Rect();
        return DrawOverGrey([&] {
            before();
            m_dialog->Draw(m_camera, rect, 0);
            after();
        });
    }

    gcUIDialog* m_dialog = gcUIDialog::New(&m_pool, nullptr);
};

// Two background rows over the whole screen, the list's first row on top, and two 8 x 8
// widgets side by side in the middle of the root group's two cells.
TEST_F(gcUIDialogDrawTest, TheBackgroundFillsTheFrameAndTheWidgetsSitInTheirCells)
{
    m_dialog->SetLayout(2, 1);
    m_dialog->SetSprite(0, m_sprites[0]);
    m_dialog->SetSprite(1, m_sprites[1]);
    m_dialog->GetWidgetGroup().SetDimensions(1, 2);
    AddWidget(gcUICell(0, 0), 2);
    AddWidget(gcUICell(0, 1), 2);

    const std::vector<uint32_t> pixels = DrawDialog();
    ASSERT_EQ(pixels.size(), size_t {kSize} * kSize);
    EXPECT_EQ(At(pixels, 2, 2), kRed);
    EXPECT_EQ(At(pixels, 61, 30), kRed);
    EXPECT_EQ(At(pixels, 2, 34), kGreen);
    EXPECT_EQ(At(pixels, 61, 61), kGreen);
    // The group is 16 x 8 around the centre: columns 24 to 39, rows 28 to 35.
    for (const int x : {24, 31, 32, 39}) {
        for (const int y : {28, 35}) {
            EXPECT_EQ(At(pixels, x, y), kBlue) << x << ", " << y;
        }
    }
    EXPECT_EQ(At(pixels, 23, 30), kRed);
    EXPECT_EQ(At(pixels, 40, 34), kGreen);
    EXPECT_EQ(At(pixels, 32, 27), kRed);
    EXPECT_EQ(At(pixels, 32, 36), kGreen);
}

// A background sprite that does not resolve leaves no gap: the next one takes its column.
TEST_F(gcUIDialogDrawTest, AMissingBackgroundSpriteGivesItsPlaceToTheNext)
{
    m_dialog->SetLayout(1, 2);
    m_dialog->SetSprite(1, m_sprites[1]);
    const std::vector<uint32_t> pixels = DrawDialog();
    EXPECT_EQ(At(pixels, 2, 32), kGreen);
    EXPECT_EQ(At(pixels, 61, 32), kGrey);
}

// The backdrop covers the whole rectangle at the backdrop's opacity times the dialog's,
// under the background.
TEST_F(gcUIDialogDrawTest, TheBackdropCoversTheRectangleAtItsOpacity)
{
    m_dialog->SetFlag(gcUIDialog::kEnableBackdrop, true);
    m_dialog->SetBackdropMaterial(m_materials[0]);
    m_dialog->SetBackdropOpacity(0.5f);
    m_dialog->SetFlag(gcUIDialog::kFullScreen, false);
    m_dialog->GetWidgetGroup().SetDimensions(1, 1);
    AddWidget(gcUICell(0, 0), 2);
    const std::vector<uint32_t> pixels = DrawDialog();
    for (const int xy : {0, 63}) {
        const tColour pixel = At(pixels, xy, xy);
        EXPECT_NEAR(pixel[0], (kRed[0] + kGrey[0]) / 2, 2);
        EXPECT_NEAR(pixel[1], kGrey[1] / 2, 2);
        EXPECT_NEAR(pixel[2], kGrey[2] / 2, 2);
    }
    EXPECT_EQ(At(pixels, 32, 32), kBlue);

    m_dialog->SetFlag(gcUIDialog::kEnableBackdrop, false);
    EXPECT_FALSE(m_dialog->ShowDrawBackdrop());
    EXPECT_EQ(At(DrawDialog(), 0, 0), kGrey);
}

// A running transition draws at its progress: "Opacity Fade" fades the widgets and, with
// the progress once more, the backdrop; "Scale" leaves the opacity and fades the backdrop;
// nothing is drawn at progress 0.
TEST_F(gcUIDialogDrawTest, ARunningTransitionDrawsAtItsProgress)
{
    struct Case {
        const char* name;
        gcUIDialog::gcTransition kind;
        int steps; // of a tenth of a second through one second: 0.125 each
        float widget; // the widget's share of its pixel
        float backdrop; // the backdrop's share of the corner
    };
    const Case cases[] = {
        {"no transition", gcUIDialog::kNoTransition, 0, 1.0f, 1.0f},
        {"an opacity fade halfway", gcUIDialog::kOpacityFade, 4, 0.5f, 0.25f},
        {"a scale halfway", gcUIDialog::kScale, 4, 1.0f, 0.5f},
        {"an opacity fade at its start", gcUIDialog::kOpacityFade, 0, 0.0f, 0.0f},
        {"a scale at its start", gcUIDialog::kScale, 0, 0.0f, 0.0f},
    };
    m_dialog->SetFlag(gcUIDialog::kEnableBackdrop, true);
    m_dialog->SetBackdropMaterial(m_materials[0]);
    m_dialog->SetBackdropOpacity(1.0f);
    m_dialog->SetFlag(gcUIDialog::kFullScreen, false);
    m_dialog->GetWidgetGroup().SetDimensions(1, 1);
    AddWidget(gcUICell(0, 0), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcValNumber* const second = gcValNumber::New(&m_pool, m_dialog);
        second->SetNumber(1.0f);
        m_dialog->SetTransition(c.kind);
        m_dialog->SetTransitionTime(second);
        m_dialog->TransitionStart(3, false); // closed: progress 0
        m_dialog->TransitionStart(1, true);
        for (int i = 0; i < c.steps; ++i) {
            m_dialog->TransitionUpdate(cTimeValue::TICKS_PER_SECOND / 10);
        }
        const std::vector<uint32_t> pixels = DrawDialog();
        const auto mix = [](const tColour& colour, float share, int channel) {
            return share * static_cast<float>(colour[channel]) + (1.0f - share) * static_cast<float>(kGrey[channel]);
        };
        const tColour corner = At(pixels, 0, 0);
        const tColour centre = At(pixels, 32, 32);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(corner[channel], mix(kRed, c.backdrop, channel), 2.0f) << channel;
            const float below = mix(kRed, c.backdrop, channel);
            EXPECT_NEAR(centre[channel], c.widget * kBlue[channel] + (1.0f - c.widget) * below, 2.0f) << channel;
        }
    }
}

// The 3x3 frame: 8-pixel corners (red) and edges (green) around the 16 x 16 root group of
// four widgets (blue), centred; the dialog's own size does not count.
TEST_F(gcUIDialogDrawTest, TheResizableFrameSurroundsTheContent)
{
    m_dialog->SetFlag(gcUIDialog::kFullScreen, false);
    m_dialog->SetFlag(gcUIDialog::kResizable3x3, true);
    for (const int i : {0, 2, 6, 8}) {
        m_dialog->SetResizableSprite(i, m_sprites[0]);
    }
    for (const int i : {1, 3, 5, 7}) {
        m_dialog->SetResizableSprite(i, m_sprites[1]);
    }
    m_dialog->GetWidgetGroup().SetDimensions(2, 2);
    for (int i = 0; i < 4; ++i) {
        AddWidget(gcUICell(static_cast<int16_t>(i / 2), static_cast<int16_t>(i % 2)), 2);
    }
    const std::vector<uint32_t> pixels = DrawDialog();
    // The frame spans columns and rows 16 to 47; the content 24 to 39.
    EXPECT_EQ(At(pixels, 15, 15), kGrey);
    EXPECT_EQ(At(pixels, 16, 16), kRed);
    EXPECT_EQ(At(pixels, 47, 47), kRed);
    EXPECT_EQ(At(pixels, 47, 16), kRed);
    EXPECT_EQ(At(pixels, 32, 16), kGreen);
    EXPECT_EQ(At(pixels, 16, 32), kGreen);
    EXPECT_EQ(At(pixels, 47, 32), kGreen);
    EXPECT_EQ(At(pixels, 32, 32), kBlue);
    EXPECT_EQ(At(pixels, 48, 48), kGrey);
}

// A scrollable group 8 x 8 around the centre over two 8 x 8 widgets side by side: the
// widgets show only inside the group's window, and the scissor is restored after.
TEST_F(gcUIDialogDrawTest, AScrollableGroupClipsItsWidgetsToItsWindow)
{
    m_dialog->GetWidgetGroup().SetDimensions(1, 1);
    gcUIWidgetGroup* const group = gcUIWidgetGroup::New(&m_pool, nullptr);
    group->SetDimensions(1, 2);
    m_dialog->GetWidgetGroup().InsertInDrawOrder(gcUICell(0, 0), group, nullptr);
    group->InsertIntoDialog(m_dialog);
    group->SetWidgetGroupFlag(gcUIWidgetGroup::kScrollable, true);
    for (const int axis : {0, 1}) {
        group->SetFixedSize(axis, kSpriteSize / eVideoPlatform::GetResolutionMultiplier());
    }
    AddWidget(gcUICell(0, 0), 2, group);
    AddWidget(gcUICell(0, 1), 2, group);

    eViewport before;
    eViewport after;
    const std::vector<uint32_t> pixels = DrawDialog([&] { eVideo::GetScissor(&before); },
                                                    [&] { eVideo::GetScissor(&after); });
    // The window covers columns and rows 28 to 35; the widgets 24 to 39 across.
    for (const int x : {28, 35}) {
        EXPECT_EQ(At(pixels, x, 28), kBlue) << x;
        EXPECT_EQ(At(pixels, x, 35), kBlue) << x;
    }
    for (const int x : {24, 27, 36, 39}) {
        EXPECT_EQ(At(pixels, x, 32), kGrey) << x;
    }
    EXPECT_EQ(after, before);
}

// The scissor of an interface rectangle: pixels of the viewport counted from the top,
// clamped to it.
TEST_F(gcUIDialogDrawTest, TheScissorIsTheRectangleInViewportPixels)
{
    eRect scissor;
    eRect clamped;
    DrawIntoBackBuffer([&] {
        eVideo::SetViewport(nullptr);
        gcUIWidget::GetScissor(m_camera, eRect(0.0f, 0.0f, 16.0f, 8.0f), &scissor);
        gcUIWidget::GetScissor(m_camera, eRect(-40.0f, 20.0f, 30.0f, 30.0f), &clamped);
    });
    EXPECT_EQ(scissor, eRect(32.0f, 24.0f, 16.0f, 8.0f));
    EXPECT_EQ(clamped, eRect(0.0f, 0.0f, 22.0f, 12.0f));
}

} // namespace
