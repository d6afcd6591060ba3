// The widget base: its quantised setters, the effects' steps on the stored values, the cached
// and turned size, the stored block with its screen scaling, old and bad blocks, and the
// system messages its handlers receive.

#include "script/StateMachineTestSupport.h"

#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUIWidget.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"

#include "mAlgebra/mVec4.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using M = gcStateMessages;

// A widget with a content of its own size, counting how often it is measured.
class tMeasuredWidget : public gcUIWidget {
public:
    using gcUIWidget::gcUIWidget;

    // Does nothing, since the tests look at stored state and sizes and draw no widget.
    void Draw(const eCamera&, const eRect&, const eRect&, float, float, float, unsigned int) override {}

    // The size OnGetSize reports; zero until a test sets it.
    mVec2 content {0.0f, 0.0f};
    // Mutable because the const OnGetSize counts in it. Comparing it before and after a GetSize
    // call tells a cached answer from a fresh measurement.
    mutable int measured = 0;

protected:
    // Adds to size instead of assigning it, so what the caller has already put there is kept,
    // while outContent is overwritten with the bare content.
    void OnGetSize(mVec2* size, mVec2* outContent, unsigned int /*flags*/) const override
    {
        ++measured;
        size->x += content.x;
        size->y += content.y;
        *outContent = content;
    }
};

// Fixture that pins the screen at 720 lines, where stored and live units are equal (scale 1).
// Tests that need scaling switch to 1080, which makes the factor 1080 / 720 = 1.5.
class gcUIWidgetTest : public StateMachineTest {
protected:
    gcUIWidgetTest() { UseBufferHeight(720); }
    // The buffer height is a static shared by the whole process, so it is put back for the tests
    // that run afterwards.
    ~gcUIWidgetTest() override { eVideoPlatform::s_nBufferHeight = m_savedHeight; }

    static void UseBufferHeight(int height) { eVideoPlatform::s_nBufferHeight = height; }

    // The fixture owns the widget and the caller only borrows the pointer. It stays valid when
    // m_widgets grows, because growing moves the unique_ptrs and not the widgets.
    tMeasuredWidget* Make()
    {
        m_widgets.emplace_back(new (&m_pool, __FILE__, __LINE__) tMeasuredWidget(nullptr));
        return m_widgets.back().get();
    }

    // A handler of widget for message whose event logs tag and answers result.
    void On(gcUIWidget* widget, const gcEnumEntryRef& message, const char* tag, float result)
    {
        // The handler and its step are not deleted here; they end up in the widget's handler list.
        // The step's result is what the widget's call returns, so a test can recognise which
        // handler answered.
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        handler->SetMessage(message);
        handler->SetAction(gcMessageHandler::kEvent);
        tStep* const step = tStep::New(&m_pool, nullptr);
        step->tag = tag;
        step->result = result;
        handler->GetEvent()->GetExpressions().AddExpression(step);
        widget->GetMessageHandlers().Add(handler);
    }

    std::string Path() const { return m_folder.Path("widget.dat"); }

    // Deletes through the gcUIWidget base pointer, which needs the base destructor to be virtual.
    struct tDelete {
        void operator()(gcUIWidget* widget) const { delete widget; }
    };
    // Members of this fixture are destroyed before those of its base class, so the widgets go
    // while the inherited m_pool is still there.
    std::vector<std::unique_ptr<tMeasuredWidget, tDelete>> m_widgets;
    // Member initialisers run before the constructor's body, so this catches the height from
    // before UseBufferHeight(720).
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
};

TEST_F(gcUIWidgetTest, SettersWrapAndQuantiseTheirValues)
{
    tMeasuredWidget* const widget = Make();
    // Roll is kept within half a turn either way by whole turns: 190 - 360 = -170 and -200 + 360 =
    // 160. 540 - 360 = 180 shows that the upper end stays 180 and does not become -180.
    const struct {
        float roll;
        float stored;
    } rolls[] = {{190.0f, -170.0f}, {-200.0f, 160.0f}, {540.0f, 180.0f}, {45.0f, 45.0f}};
    for (const auto& c : rolls) {
        widget->SetRoll(c.roll);
        EXPECT_EQ(widget->GetRoll(), c.stored) << c.roll;
    }
    // Scale is stored as a whole number of 2048ths, rounded to the nearest.
    widget->SetScale(1.0f);
    EXPECT_EQ(widget->GetScaleWord(), 2048);
    widget->SetScale(0.50024f); // 1024.49 rounds down, 0.5003 up
    EXPECT_EQ(widget->GetScaleWord(), 1024);
    // Opacity is clamped to 0..1 and then truncated to a byte, unlike the rounded scale: 0.5 x 255
    // = 127.5 is stored as 127.
    widget->SetOpacity(1.5f);
    EXPECT_EQ(widget->GetOpacityByte(), 255);
    widget->SetOpacity(0.5f);
    EXPECT_EQ(widget->GetOpacityByte(), 127);
    widget->SetEffectOpacity(-1.0f);
    EXPECT_EQ(widget->GetEffectOpacityByte(), 0);
    // The widget's own opacity byte is still 127 here, so the zero comes from the effect opacity,
    // which GetOpacity takes into account.
    EXPECT_EQ(widget->GetOpacity(), 0.0f);
    // Pads are whole numbers cut toward zero, so -2.5 becomes -2 and not -3.
    widget->SetCellPadLeftTop(mVec2(3.9f, -2.5f));
    EXPECT_EQ(widget->GetCellPadLeftTop(), mVec2(3.0f, -2.0f));
    EXPECT_STREQ(GetNeighborText(gcUIWidget::kDown), "Down");
    EXPECT_STREQ(GetNeighborText(4), "???");
}

TEST_F(gcUIWidgetTest, FadeOutStepsTheStoredOpacityDownToNothing)
{
    tMeasuredWidget* const widget = Make();
    widget->PlayEffect(gcUIWidget::kFadeOut);
    ASSERT_TRUE(widget->IsPlayingEffect());
    // Each value is the one before times 0.8, truncated: 255 gives 204, then 163.2 gives 163.
    // Because the step works on the stored byte, the losses add up: the seventh value is 52, where
    // an unrounded fade would give 53. The last step goes from 3 straight to 0 and ends the
    // effect.
    const std::vector<int> expected = {204, 163, 130, 104, 83, 66, 52, 41, 32, 25, 20, 16, 12, 9, 7, 5, 4, 3, 0};
    std::vector<int> steps;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Checked before each step, so an effect that ends too soon is reported with its step
        // number.
        ASSERT_EQ(widget->GetEffect(), gcUIWidget::kFadeOut) << "ended early, at step " << i;
        widget->UpdateEffect(cTimeValue(1));
        steps.push_back(widget->GetOpacityByte());
    }
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(widget->GetEffect(), gcUIWidget::kNone);
}

TEST_F(gcUIWidgetTest, ScaleUpAndFadeEndsAtRestAndInvisible)
{
    tMeasuredWidget* const widget = Make();
    widget->PlayEffect(gcUIWidget::kScaleUpAndFade);
    float largest = 0.0f;
    // The bound of 100 steps keeps an effect that never finishes from hanging the test; the kNone
    // check below then fails instead.
    for (int i = 0; i < 100 && widget->GetEffect() == gcUIWidget::kScaleUpAndFade; ++i) {
        widget->UpdateEffect(cTimeValue(1));
        largest = std::max(largest, widget->GetScale());
    }
    // The final scale is 1 again, so only the recorded peak proves that the widget grew at all.
    EXPECT_GT(largest, 1.9f);
    EXPECT_EQ(widget->GetEffect(), gcUIWidget::kNone);
    EXPECT_EQ(widget->GetScale(), 1.0f);
    EXPECT_EQ(widget->GetOpacityByte(), 0);
    // At rest the None step ends the playing.
    for (int i = 0; i < 3 && widget->IsPlayingEffect(); ++i) {
        widget->UpdateEffect(cTimeValue(1));
    }
    EXPECT_FALSE(widget->IsPlayingEffect());
}

TEST_F(gcUIWidgetTest, SizeIsCachedUntilDirtyPaddedWhenShownAndTurnedByRoll)
{
    tMeasuredWidget* const widget = Make();
    widget->content.Set(100.0f, 20.0f);
    widget->SetCellPadLeftTop(mVec2(1.0f, 2.0f));
    widget->SetCellPadRightBottom(mVec2(3.0f, 4.0f));
    mVec2 size;
    mVec2 content;

    // Never shown: the pads count only with "Keep Visible Size".
    widget->GetSize(&size, &content, 0);
    EXPECT_EQ(size, mVec2(100.0f, 20.0f));
    widget->SetWidgetFlag(gcUIWidget::kKeepVisibleSize, true);
    // The 100 x 20 just measured is cached, so the size is marked dirty to have the new flag
    // counted: 1 + 100 + 3 = 104 and 2 + 20 + 4 = 26.
    widget->SetSizeDirty();
    widget->GetSize(&size, &content, 0);
    EXPECT_EQ(size, mVec2(104.0f, 26.0f));
    EXPECT_EQ(content, mVec2(100.0f, 20.0f));

    const int measured = widget->measured;
    widget->GetSize(&size, &content, 0);
    EXPECT_EQ(widget->measured, measured) << "a clean size comes from the cache";
    widget->GetSize(&size, &content, gcUIWidget::kSizeForced);
    EXPECT_EQ(widget->measured, measured + 1);
    // Without the content only the widget's own pads are left: 1 + 3 and 2 + 4.
    widget->GetSize(&size, &content, gcUIWidget::kSizeNoContent | gcUIWidget::kSizeForced);
    EXPECT_EQ(size, mVec2(4.0f, 6.0f));
    widget->GetSize(&size, &content, gcUIWidget::kSizeNoPads | gcUIWidget::kSizeForced);
    EXPECT_EQ(size, mVec2(100.0f, 20.0f));

    // The extra pads (left, top, right, bottom) go round every widget, shown or not.
    widget->SetWidgetFlag(gcUIWidget::kKeepVisibleSize, false);
    gcUIWidget::SetExtraCellPadding(mVec4(5.0f, 6.0f, 7.0f, 8.0f));
    widget->SetSizeDirty();
    // The own pads are out again with the flag cleared, leaving the extra ones: 5 + 7 = 12 and 6 +
    // 8 = 14.
    widget->GetSize(&size, &content, gcUIWidget::kSizeNoContent);
    EXPECT_EQ(size, mVec2(12.0f, 14.0f));
    // Forcing also brings in the own pads of a widget that was never shown: 12 + 4 = 16 and 14 + 6
    // = 20.
    widget->GetSize(&size, &content, gcUIWidget::kSizeNoContent | gcUIWidget::kSizeForced);
    EXPECT_EQ(size, mVec2(16.0f, 20.0f));
    // The extra padding is static and would otherwise leak into the sizes of every later test.
    gcUIWidget::SetExtraCellPadding(mVec4(0.0f));

    widget->SetCellPadLeftTop(mVec2(0.0f, 0.0f));
    widget->SetCellPadRightBottom(mVec2(0.0f, 0.0f));
    // A quarter turn swaps width and height, for the content as well as the size. The comparison
    // is near and not exact because turning leaves small float errors.
    widget->SetRoll(90.0f);
    widget->GetSize(&size, &content, 0);
    EXPECT_NEAR(size.x, 20.0f, 1e-3f);
    EXPECT_NEAR(size.y, 100.0f, 1e-3f);
    EXPECT_NEAR(content.x, 20.0f, 1e-3f);
}

TEST_F(gcUIWidgetTest, TheStoredBlockRoundTripsAndTakesTheScreensHeight)
{
    tMeasuredWidget* const widget = Make();
    widget->SetName("Start");
    widget->SetOffset(mVec2(10.0f, 20.0f));
    widget->SetCellPadLeftTop(mVec2(3.0f, 3.0f));
    widget->SetRoll(45.0f);
    widget->SetOrigin(eSprite::kLowerLeft);
    widget->SetNeighbor(gcUIWidget::kUp, cSubHandleT<gcUIWidget>(0x30005));
    // Focused is set only to show below that Read does not bring it back, while Focusable does
    // return.
    widget->SetWidgetFlag(gcUIWidget::kFocusable | gcUIWidget::kFocused, true);
    On(widget, m_attack, "attack", 1.0f);

    WriteDataFile(Path(), [&](cFile& file) { widget->Write(file); }); // on the 720-line screen
    // The block was written at scale 1 and is read at 1.5, so the offset 10, 20 becomes 15, 30.
    UseBufferHeight(1080);
    tMeasuredWidget* const read = Make();
    cFile file;
    ASSERT_TRUE(file.Open(Path().c_str()));
    ASSERT_TRUE(read->Read(file, &m_pool));
    EXPECT_STREQ(read->GetName(), "Start");
    EXPECT_EQ(read->GetOffset(), mVec2(15.0f, 30.0f));
    EXPECT_EQ(read->GetCellPadLeftTop(), mVec2(4.0f, 4.0f)) << "3 x 1.5, truncated";
    EXPECT_EQ(read->GetRoll(), 45.0f);
    EXPECT_EQ(read->GetOrigin(), eSprite::kLowerLeft);
    EXPECT_EQ(read->GetNeighbor(gcUIWidget::kUp).GetValue(), 0x30005u);
    EXPECT_TRUE(read->IsFocusable());
    EXPECT_FALSE(read->IsFocused()) << "the focus is not kept";
    EXPECT_TRUE(read->GetWidgetFlag(gcUIWidget::kInitialUpdatePending | gcUIWidget::kInitialUpdateUIPending));
    ASSERT_EQ(read->GetMessageHandlers().GetSize(), 1);
    EXPECT_EQ(read->GetMessageHandlers().Get(0)->GetMessage(), m_attack);

    // A resolution change rescales from the authored values.
    UseBufferHeight(720);
    // Changing the static height alone does not touch existing widgets; this call makes them
    // rescale.
    eVideoPlatform::OnResChange();
    EXPECT_EQ(read->GetOffset(), mVec2(10.0f, 20.0f));
}

// The block holds 720-line units whatever the screen: what was read writes back unchanged,
// and a value edited on the screen reads back as shown.
TEST_F(gcUIWidgetTest, TheBlockKeepsWhatWasReadAndWhatIsShownOnAnyScreen)
{
    UseBufferHeight(1080);
    tMeasuredWidget* const widget = Make();
    widget->SetOffset(mVec2(10.0f, 21.0f)); // authored; shown as 15, 31.5
    // Storing divides by 1.5: 6 gives 4, and 7 gives 4.67, rounded to 5. Reading multiplies back:
    // 5 x 1.5 = 7.5, cut to 7. Truncating on the way out would store 4 and show 6, so the rounding
    // is what preserves the edited value.
    widget->SetCellPadLeftTop(mVec2(6.0f, 7.0f)); // edited on the screen
    tMeasuredWidget* const read = Make();
    ASSERT_TRUE(StoreAndRead(Path(), *widget, *read));
    EXPECT_EQ(read->GetOffset(), mVec2(15.0f, 31.5f));
    EXPECT_EQ(read->GetCellPadLeftTop(), mVec2(6.0f, 7.0f)) << "stored as 4, 5 (rounded), shown x 1.5 truncated";

    // Taken now because the second round trip overwrites the same file.
    const Bytes written = ReadFileBytes(Path());
    tMeasuredWidget* const again = Make();
    ASSERT_TRUE(StoreAndRead(Path(), *read, *again));
    EXPECT_EQ(ReadFileBytes(Path()), written) << "a read-back writes what was read";
}

TEST_F(gcUIWidgetTest, SetOffsetKeepsTheNamedLayoutsUnscaled)
{
    UseBufferHeight(1080);
    const struct {
        const char* name;
        mVec2 offset;
        mVec2 live;
    } cases[] = {
        {"Plain", {10.0f, 20.0f}, {15.0f, 30.0f}},
        {"UISprElecDamageL", {10.0f, 20.0f}, {10.0f, 20.0f}},
        {"UISprElecDamageR", {10.0f, 20.0f}, {10.0f, 20.0f}},
        {"Plain", {10.0f, 130.0f}, {10.0f, 130.0f}},
        // y: 130 x 32 + 1.5 x 20 live units.
        {"UIGrpScrollWindow", {10.0f, 130.0f}, {15.0f, (130.0f * 32.0f + 30.0f) / 32.0f}},
    };
    for (const auto& c : cases) {
        tMeasuredWidget* const widget = Make();
        // The name must be set first, since it decides how SetOffset treats the values.
        widget->SetName(c.name);
        widget->SetOffset(c.offset);
        EXPECT_EQ(widget->GetOffset(), c.live) << c.name;
    }
}

TEST_F(gcUIWidgetTest, OldBlocksReadAndBadOnesFailLeavingTheWidget)
{
    const auto writeBlock = [](tMeasuredWidget& source, unsigned int version, int32_t origin) {
        // The returned writer refers to source, which must outlive it, but copies version and
        // origin.
        return [&source, version, origin](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified call writes just the name part; a plain Write would put out the
            // widget's whole current block.
            source.cNamed::Write(file);
            block.Write(0x3u);
            block.Write(0u);
            for (int i = 0; i < gcUIWidget::kNumNeighbors; ++i) {
                cHandle().Write(block);
                block.Write(0u);
            }
            block.Write(origin);
            // The first two are the offset in 32nds, so 32 and 64 read back as 1 and 2.
            const short values[6] = {32, 64, 1, 2, 3, 4};
            block.Write(6, values);
            // The roll exists from version 6 on; an older block goes straight on to the handler
            // count.
            if (version >= 6) {
                block.Write(12.0f);
            }
            block.Write(0); // no handlers
        };
    };
    tMeasuredWidget* const source = Make();
    source->SetName("Old");

    tMeasuredWidget* const old = Make();
    // Set beforehand so the test can tell a roll left alone from one that was reset or read as 12.
    old->SetRoll(30.0f);
    WriteDataFile(Path(), writeBlock(*source, 5, eSprite::kUpperLeft));
    {
        cFile file;
        ASSERT_TRUE(file.Open(Path().c_str()));
        ASSERT_TRUE(old->Read(file, &m_pool));
    }
    EXPECT_EQ(old->GetRoll(), 30.0f) << "version 5 has no roll";
    EXPECT_EQ(old->GetOffset(), mVec2(1.0f, 2.0f));
    EXPECT_EQ(old->GetOrigin(), eSprite::kUpperLeft);

    // Versions 4 and 7 lie just outside the accepted 5 and 6. The other two rows have a good
    // version but an origin out of range, on either side.
    const struct {
        unsigned int version;
        int32_t origin;
        const char* log;
    } bad[] = {{7, eSprite::kUpperLeft, ""}, {4, eSprite::kUpperLeft, ""}, {6, 10, "has no origin 10"},
        {6, -1, "has no origin -1"}};
    for (const auto& c : bad) {
        tMeasuredWidget* const widget = Make();
        // Both this origin and the zero offset differ from the block's values, so a read that
        // fails after storing part of them would show.
        widget->SetOrigin(eSprite::kMidRight);
        // The outer block puts a sentinel after the widget's block. Finding it afterwards proves
        // that a failed Read still leaves the file at the end of its block.
        WriteOuterBlock(Path(), [&](cWriteBlock& outer) { writeBlock(*source, c.version, c.origin)(outer.GetFile()); });
        const LogCapture log;
        EXPECT_EQ(ReadOuterBlock(Path(), [&](cReadBlock& outer) {
            EXPECT_FALSE(widget->Read(outer.GetFile(), &m_pool)) << c.version << " " << c.origin;
        }), kOuterSentinel) << "the bad block is stepped over";
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
        EXPECT_EQ(widget->GetOrigin(), eSprite::kMidRight);
        EXPECT_EQ(widget->GetOffset(), mVec2(0.0f, 0.0f));
    }
}

TEST_F(gcUIWidgetTest, ConfirmBackAndFocusReachTheWidgetsHandlers)
{
    tMeasuredWidget* const widget = Make();
    On(widget, Sys(M::kUIConfirm), "confirm", 2.0f);
    On(widget, Sys(M::kUIBack), "back", 3.0f);
    On(widget, Sys(M::kUIFocused), "focused", 0.0f);
    On(widget, Sys(M::kUIShown), "shown", 0.0f);

    EXPECT_EQ(widget->OnConfirm(m_data), 2.0f);
    EXPECT_EQ(widget->OnBack(m_data), 3.0f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"confirm", "back"}));
    widget->SetWidgetFlag(gcUIWidget::kNoConfirm, true);
    // With the flag set the answer is a fixed 1 and not the handler's 2.
    EXPECT_EQ(widget->OnConfirm(m_data), 1.0f);
    EXPECT_TRUE(TakeLog().empty()) << "No Confirm sends nothing";

    // Focus needs the widget focusable, effectively enabled and effectively visible.
    widget->SetFocusable(true, false);
    // Being focusable is not enough: the widget is not yet enabled and shown, so the call is
    // refused and logs nothing.
    widget->Focus(true, true);
    EXPECT_FALSE(widget->IsFocused());
    // The Handle calls return whether the state changed, which is why the second HandleShow gives
    // false and "shown" is logged once.
    EXPECT_TRUE(widget->HandleEnable(false));
    EXPECT_TRUE(widget->HandleShow(false));
    EXPECT_FALSE(widget->HandleShow(false)) << "unchanged";
    widget->Focus(true, true);
    EXPECT_TRUE(widget->IsFocused());
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"shown", "focused"}));

    // The initial updates find which updates have handlers.
    EXPECT_TRUE(widget->ProcessesMessage(Sys(M::kUIBack)));
    // Both initial updates run before the Empty queries, which report what they found. The
    // handlers added above are for other messages, so both updates count as empty.
    widget->InitialUpdate();
    widget->InitialUpdateUI();
    EXPECT_TRUE(widget->UpdateEmpty());
    EXPECT_TRUE(widget->UpdateUIEmpty());
}

} // namespace

// The 3x3 frame shows with "3x3 Resizable" alone, or once the focus or a pointer it waits
// for is there.
TEST_F(gcUIWidgetTest, TheResizableFrameShowsWhenItsStateHolds)
{
    using W = gcUIWidget;
    struct Case {
        uint32_t flags;
        bool shown;
    };
    // Without "3x3 Resizable" the states count for nothing. With both wait flags set, either state
    // is enough: the pointer alone shows the frame in the eighth row.
    const Case cases[] = {
        {0, false},
        {W::kFocused | W::kMouseOver, false},
        {W::kResizable3x3, true},
        {W::kResizable3x3 | W::kResizable3x3Focused, false},
        {W::kResizable3x3 | W::kResizable3x3Focused | W::kFocused, true},
        {W::kResizable3x3 | W::kResizable3x3MouseOver, false},
        {W::kResizable3x3 | W::kResizable3x3MouseOver | W::kMouseOver, true},
        {W::kResizable3x3 | W::kResizable3x3Focused | W::kResizable3x3MouseOver | W::kMouseOver, true},
        {W::kResizable3x3 | W::kResizable3x3Focused | W::kResizable3x3MouseOver, false},
    };
    for (const Case& c : cases) {
        tMeasuredWidget* const widget = Make();
        widget->SetWidgetFlag(static_cast<int>(c.flags), true);
        EXPECT_EQ(widget->ShowsResizableFrame(), c.shown) << std::hex << c.flags;
    }
}

// A widget frames itself with the frame sprites its dialog offers its controls; outside a
// dialog it has none.
TEST_F(gcUIWidgetTest, TheFrameSpritesAreTheDialogsForControls)
{
    gcUIDialog* const dialog = new (&m_pool, __FILE__, __LINE__) gcUIDialog(nullptr);
    tMeasuredWidget* const widget = Make();
    EXPECT_EQ(widget->GetResizableSprites().GetSize(), 0);
    dialog->SetControlResizablesEnabled(true);
    widget->InsertIntoDialog(dialog);
    // Compares addresses: the widget hands out the dialog's own table and not a copy.
    EXPECT_EQ(&widget->GetResizableSprites(), &dialog->GetControlResizableSprites());
    EXPECT_EQ(widget->GetResizableSprites().GetSize(), 9);
    m_widgets.clear(); // before the dialog whose table holds it
    // The dialog is not in m_widgets, so the test has to delete it itself.
    delete dialog;
}
