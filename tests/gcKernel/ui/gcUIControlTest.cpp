// The sprite control: its size from the sprite or its own, the sprite of each state, the
// stored block with its screen scaling and its bad forms, and copies that keep their own
// resolution handler.

#include "ScriptDataTestSupport.h"

#include "gcKernel/ui/gcUIControl.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eSprite.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Owns the controls it makes and fixes the screen height at 720, the height at which authored and
// scaled sizes are equal in these tests. A test that changes the height sees its live controls
// rescale, by 1.5 at 1080 lines and by half at 360.
class gcUIControlTest : public ScriptDataTest {
protected:
    gcUIControlTest()
    {
        UseBufferHeight(720);
        // The sprites are 10, 20 and 30 wide and 5 high, so a measured width tells which sprite
        // was used.
        for (int i = 0; i < gcUIControl::kNumSprites; ++i) {
            m_sprites[i] = MakeLive<eSprite>("sprite");
            m_sprites[i]->SetSize(mVec2(10.0f * static_cast<float>(i + 1), 5.0f));
        }
    }
    ~gcUIControlTest() override
    {
        // The controls go first, so the resolution change that restores the height no longer
        // reaches their handlers.
        m_controls.clear();
        UseBufferHeight(m_savedHeight);
    }

    static void UseBufferHeight(int height)
    {
        // Setting the height alone does not tell anyone. OnResChange passes it on to the controls
        // that already exist.
        eVideoPlatform::s_nBufferHeight = height;
        eVideoPlatform::OnResChange();
    }

    gcUIControl* Make()
    {
        // The fixture keeps ownership; the returned pointer is good until the entry is erased or
        // the fixture ends.
        m_controls.emplace_back(gcUIControl::New(&m_pool, nullptr));
        return m_controls.back().get();
    }

    static mVec2 SizeOf(const gcUIControl& control, unsigned int flags = 0)
    {
        mVec2 size;
        mVec2 content;
        // kSizeForced measures the control even when it is not shown. Size and content must match
        // because these controls have no pads.
        control.GetSize(&size, &content, flags | gcUIWidget::kSizeForced);
        EXPECT_EQ(size, content) << "no pads";
        return size;
    }

    struct tDelete {
        void operator()(gcUIControl* control) const { delete control; }
    };
    std::vector<std::unique_ptr<gcUIControl, tDelete>> m_controls;
    eSprite* m_sprites[gcUIControl::kNumSprites] = {};
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
};

// Follows one control through its size sources: the 32 by 32 default, the sprite's size, its own
// size, and none while it is hidden.
TEST_F(gcUIControlTest, ANewControlIs32SquareAndSizesByItsSprite)
{
    gcUIControl* const control = Make();
    EXPECT_TRUE(control->UsesSpriteSize());
    EXPECT_FALSE(control->HasAnySprite());
    EXPECT_EQ(SizeOf(*control), mVec2(32.0f, 32.0f));

    // The control is enabled but only the disabled slot is filled, so its size comes from that
    // sprite, 20 by 5.
    control->SetSprite(gcUIControl::kDisabledSprite, m_sprites[1]);
    EXPECT_EQ(SizeOf(*control), mVec2(20.0f, 5.0f)) << "the only sprite, whatever the state";
    control->SetControlFlag(gcUIControl::kUseSpriteSize, false);
    EXPECT_EQ(SizeOf(*control), mVec2(32.0f, 32.0f));
    // Index 1 is the height. Only the size in use changes to 32 by 2; the authored size is a
    // separate value.
    control->SetSpriteSize(1, 2.0f);
    EXPECT_EQ(SizeOf(*control), mVec2(32.0f, 2.0f));
    EXPECT_EQ(control->GetAuthoredSize(), mVec2(32.0f, 32.0f)) << "the authored size stays";

    // Not shown, nothing counts unless forced or kept.
    control->Show(false);
    control->HandleShow(false);
    mVec2 size;
    mVec2 content;
    control->GetSize(&size, &content, 0);
    EXPECT_EQ(size, mVec2(0.0f, 0.0f));
    control->SetWidgetFlag(gcUIWidget::kKeepVisibleSize, true);
    // GetSize leaves the size clean, so it is marked dirty to have the new flag taken into
    // account.
    control->SetSizeDirty();
    control->GetSize(&size, &content, 0);
    EXPECT_EQ(size, mVec2(32.0f, 2.0f));
}

TEST_F(gcUIControlTest, SetSpriteMarksTheSizeDirtyOnlyForAChange)
{
    gcUIControl* const control = Make();
    control->SetSprite(gcUIControl::kEnabledSprite, m_sprites[0]);
    SizeOf(*control, 0);
    mVec2 size;
    mVec2 content;
    // Measuring clears the dirty mark, which the following checks need as their starting point.
    control->GetSize(&size, &content, 0);
    ASSERT_FALSE(control->IsSizeDirty());
    control->SetSprite(gcUIControl::kEnabledSprite, m_sprites[0]);
    EXPECT_FALSE(control->IsSizeDirty());
    control->SetSprite(gcUIControl::kEnabledSprite, m_sprites[2]);
    EXPECT_TRUE(control->IsSizeDirty());
    // Slot 3 is one past the last sprite: setting it is ignored and reading it gives an empty
    // handle.
    control->SetSprite(static_cast<gcUIControl::gcUISprite>(3), m_sprites[1]);
    EXPECT_EQ(control->GetSprite(static_cast<gcUIControl::gcUISprite>(3)).Get(), nullptr);
}

// The sprite each state draws: its own slot's, else the first that resolves.
TEST_F(gcUIControlTest, EachStateDrawsItsSlotOrTheFirstThatResolves)
{
    constexpr int E = gcUIControl::kEnabledSprite;
    constexpr int D = gcUIControl::kDisabledSprite;
    constexpr int F = gcUIControl::kFocusedSprite;
    constexpr int kNone = -1;
    struct Case {
        const char* name;
        std::vector<int> slots; // filled
        // The effective state goes into kEnabled and the control's own into kInitiallyEnabled.
        // They are set apart so the two "judges" cases can tell which one was read.
        bool enabled; // effectively
        bool ownEnabled;
        bool focused;
        bool overlay;
        unsigned int flags;
        int drawn;
    };
    // Disabled wins over focused, and overlay focus keeps the enabled sprite as the base. With E
    // and F filled, a disabled control finds D empty and falls back to E, the first filled slot.
    // kSizeForced stands for the preview, which goes by the own bit.
    const Case cases[] = {
        {"enabled", {E, D, F}, true, true, false, false, 0, E},
        {"disabled", {E, D, F}, false, false, false, false, 0, D},
        {"focused", {E, D, F}, true, true, true, false, 0, F},
        {"focused and disabled", {E, D, F}, false, false, true, false, 0, D},
        {"focused with overlay keeps the enabled one", {E, D, F}, true, true, true, true, 0, E},
        {"disabled slot empty", {E, F}, false, false, false, false, 0, E},
        {"only focused, enabled", {F}, true, true, false, false, 0, F},
        {"only focused, disabled", {F}, false, false, false, false, 0, F},
        {"preview judges the own bit", {E, D, F}, false, true, false, false, gcUIWidget::kSizeForced, E},
        {"live judges the effective bit", {E, D, F}, false, true, false, false, 0, D},
        {"none", {}, true, true, true, false, 0, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIControl* const control = Make();
        for (const int slot : c.slots) {
            control->SetSprite(static_cast<gcUIControl::gcUISprite>(slot), m_sprites[slot]);
        }
        control->SetWidgetFlag(gcUIWidget::kEnabled, c.enabled);
        control->SetWidgetFlag(gcUIWidget::kInitiallyEnabled, c.ownEnabled);
        control->SetWidgetFlag(gcUIWidget::kFocusable | gcUIWidget::kFocused, c.focused);
        control->SetControlFlag(gcUIControl::kOverlayFocus, c.overlay);
        EXPECT_EQ(control->GetSpriteToDraw(c.flags), c.drawn == kNone ? nullptr : m_sprites[c.drawn]);
    }
}

TEST_F(gcUIControlTest, SpriteNamesAndTheirTables)
{
    EXPECT_STREQ(gcUIControl::GetSpriteText(gcUIControl::kEnabledSprite), "Enabled");
    EXPECT_STREQ(gcUIControl::GetSpriteText(gcUIControl::kFocusedSprite), "Focused");
    // 3 and -1 lie just outside the table on either side and must give the placeholder text.
    EXPECT_STREQ(gcUIControl::GetSpriteText(3), "???");
    EXPECT_STREQ(gcUIControl::GetSpriteText(-1), "???");
    // The argument's enum type selects the table; its value does not matter.
    EXPECT_STREQ(cGetEnum(gcUIControl::kTileTextures)->GetName(), "Control Flags");
    EXPECT_STREQ(cGetEnum(gcUIControl::kEnabledSprite)->GetName(), "Control Sprites");
}

// Shows that the file holds the authored size and that the size in use is worked out from the
// current screen's height.
TEST_F(gcUIControlTest, TheStoredBlockRoundTripsAndTakesTheScreensHeight)
{
    gcUIControl* const control = Make();
    control->SetName("Button");
    // With the sprite's size switched off, the control's own width and height are what is
    // measured.
    control->SetControlFlag(gcUIControl::kUseSpriteSize, false);
    control->SetControlFlag(gcUIControl::kTileTextures | gcUIControl::kDropShadowSprite, true);
    control->SetSpriteSize(0, 100.0f);
    control->SetSpriteSize(1, 40.0f);
    control->SetOpacityByte(200);
    control->SetSprite(gcUIControl::kEnabledSprite, m_sprites[0]);
    control->SetSprite(gcUIControl::kFocusedSprite, m_sprites[2]);

    // Written on a 720-line screen, read on a 1080-line one.
    const std::string path = m_folder.Path("control.dat");
    WriteDataFile(path, [&](cFile& file) { control->Write(file); });
    // The height changes before the reading control exists, so its scaling comes from the read and
    // not from a later resolution change.
    UseBufferHeight(1080);
    gcUIControl* const read = Make();
    {
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(read->Read(file, &m_pool));
    }
    EXPECT_STREQ(read->GetName(), "Button");
    EXPECT_TRUE(read->TilesTextures());
    EXPECT_TRUE(read->ShadowSprite());
    EXPECT_FALSE(read->UsesSpriteSize());
    EXPECT_FALSE(read->OverlaysFocusedSprite());
    EXPECT_EQ(read->GetOpacityByte(), 200);
    EXPECT_EQ(read->GetAuthoredSize(), mVec2(100.0f, 40.0f));
    // 1080 / 720 = 1.5, so 100 by 40 becomes 150 by 60.
    EXPECT_EQ(*read->GetSpriteSize(), mVec2(150.0f, 60.0f));
    EXPECT_EQ(read->GetSprite(gcUIControl::kEnabledSprite).Get(), m_sprites[0]);
    EXPECT_EQ(read->GetSprite(gcUIControl::kDisabledSprite).Get(), nullptr);
    EXPECT_EQ(read->GetSprite(gcUIControl::kFocusedSprite).Get(), m_sprites[2]);

    // Written again on this screen, the block still holds the authored size.
    gcUIControl* const again = Make();
    // Had the scaled size been written, this read would scale it twice and give 225 by 90.
    ASSERT_TRUE(RoundTrip(*read, *again));
    EXPECT_EQ(*again->GetSpriteSize(), mVec2(150.0f, 60.0f));

    UseBufferHeight(720);
    // The handler works back to 100 by 40 from the authored size and marks the control for
    // measuring again.
    EXPECT_EQ(*read->GetSpriteSize(), mVec2(100.0f, 40.0f));
    EXPECT_TRUE(read->IsSizeDirty());
}

// Another version or a sprite count other than 3 fails, logged, and leaves the control.
TEST_F(gcUIControlTest, BadBlocksFailAndLeaveTheControl)
{
    gcUIControl* const source = Make();
    const auto writeBlock = [&](unsigned int version, int32_t count) {
        // Version and count are copied into the inner lambda, because the outer call's parameters
        // are gone once it has returned.
        return [&, version, count](cWriteBlock& outer) {
            cWriteBlock block(outer.GetFile(), version);
            // The block is written by hand in the order the control reads it: the widget's part,
            // flags, opacity, width, height, sprite count, handles. Opacity 7 and 50 by 60 differ
            // from a new control's 255 and 32 by 32, so values taken from a rejected block would
            // show.
            source->gcUIWidget::Write(outer.GetFile());
            block.Write(0x1u);
            block.Write(uint8_t {7});
            block.Write(50.0f);
            block.Write(60.0f);
            block.Write(count);
            // A count of -1 writes no handles, leaving a block that ends right after the count.
            for (int i = 0; i < count; ++i) {
                cHandle(m_sprites[0]).Write(block);
            }
        };
    };
    // Version 7 with 3 sprites is the good form. Each entry breaks one of the two, with versions
    // on both sides of 7.
    const struct {
        unsigned int version;
        int32_t count;
        const char* log;
    } bad[] = {{6, 3, "gcUIControl"}, {8, 3, "gcUIControl"}, {7, 2, "has 2 sprites, not 3"},
        {7, 4, "has 4 sprites, not 3"}, {7, -1, "has -1 sprites"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.log);
        gcUIControl* const control = Make();
        WriteOuterBlock(m_folder.Path("control.dat"), writeBlock(c.version, c.count));
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        const LogCapture log;
        // The returned sentinel stands after the bad block. Reading it correctly proves that the
        // failed read moved past the whole block.
        EXPECT_EQ(ReadOuterBlock(m_folder.Path("control.dat"), [&](cReadBlock& outer) {
            EXPECT_FALSE(control->Read(outer.GetFile(), &m_pool));
        }), kOuterSentinel) << "the bad block is stepped over";
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(*control->GetSpriteSize(), mVec2(32.0f, 32.0f));
        EXPECT_TRUE(control->UsesSpriteSize());
        EXPECT_EQ(control->GetOpacityByte(), 255);
        EXPECT_FALSE(control->HasAnySprite());
    }
}

// A copy keeps its own resolution handler: once the source is gone, a resolution change
// still rescales the copy from the authored size it took.
TEST_F(gcUIControlTest, CopiesKeepTheirOwnResolutionHandler)
{
    gcUIControl* const source = Make();
    source->SetControlFlag(gcUIControl::kOverlayFocus, true);
    source->SetSprite(gcUIControl::kFocusedSprite, m_sprites[2]);
    UseBufferHeight(1080);
    gcUIControl* const read = Make();
    ASSERT_TRUE(RoundTrip(*source, *read));

    // The copy is made from a control that was itself read at 1080 lines, so it has to take over
    // both the authored 32 by 32 and the scaled 48 by 48.
    gcUIControl* const copy = static_cast<gcUIControl*>(read->Copy(&m_pool, nullptr));
    m_controls.emplace_back(copy);
    EXPECT_TRUE(copy->OverlaysFocusedSprite());
    EXPECT_EQ(copy->GetSprite(gcUIControl::kFocusedSprite).Get(), m_sprites[2]);
    EXPECT_EQ(*copy->GetSpriteSize(), mVec2(48.0f, 48.0f));
    // The list holds source, read and copy in that order, so this deletes the control the copy was
    // made from.
    m_controls.erase(m_controls.end() - 2); // the read source
    UseBufferHeight(360);
    // 32 * 360 / 720 = 16: the copy rescales from its authored size with its own handler.
    EXPECT_EQ(*copy->GetSpriteSize(), mVec2(16.0f, 16.0f));
}

} // namespace
