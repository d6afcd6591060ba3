/*
 * Checks how eDrawInfo packs a draw record: the layer shares sortFlags with other flag bits, the
 * second opacity is kept in one byte, and the needs for alpha blending and alpha writing follow
 * from the layer and flags together.
 */
#include "eRuntime/render/material/eDrawInfo.h"

#include <gtest/gtest.h>

TEST(eDrawInfoTest, LayerIsBitsNineToEleven)
{
    eDrawInfo record;
    record.sortFlags = 128 | 4;
    record.SetLayer(eDrawInfo::kLayerPostScene);
    EXPECT_EQ(record.sortFlags, 6 << 9 | 128 | 4);
    EXPECT_EQ(record.GetLayer(), 6);
    record.sortFlags = 0xF000 | 3 << 9;
    EXPECT_EQ(record.GetLayer(), 3) << "bits above the layer are not the layer's";
}

TEST(eDrawInfoTest, SecondOpacityIsOneByte)
{
    struct Case {
        float value;
        uint8_t stored;
    };
    // The byte is value * 255 cut to a whole number and wrapped at 256: 0.5 gives 127.5 and stores
    // 127, 2.0 gives 510 and stores 254, -1.0 gives -255 and stores 1.
    const Case cases[] = {{1.0f, 255}, {0.0f, 0}, {0.5f, 127}, {2.0f, 254}, {-1.0f, 1}};
    for (const Case& c : cases) {
        eDrawInfo record;
        record.SetOpacity2(c.value);
        EXPECT_EQ(record.opacity2, c.stored) << c.value;
    }
    eDrawInfo record;
    record.opacity2 = 255;
    EXPECT_NEAR(record.GetOpacity2(), 1.0f, 1e-6f);
}

TEST(eDrawInfoTest, AlphaNeedsFollowTheLayerAndFlags)
{
    struct Case {
        int layer;
        uint16_t flags;
        bool blend;
        bool write;
    };
    const Case cases[] = {
        {0, 0, true, false}, {2, 0, false, false}, {2, 16, true, false}, {3, 32, true, false},
        {6, 4 | 128, false, false}, {2, 8, false, true}, {0, 8 | 16, true, true},
    };
    for (const Case& c : cases) {
        eDrawInfo record;
        // Assigning sortFlags replaces the whole field, so the layer has to be set after the
        // flags.
        record.sortFlags = c.flags;
        record.SetLayer(c.layer);
        EXPECT_EQ(record.NeedsAlphaBlend(), c.blend) << c.layer << " " << c.flags;
        EXPECT_EQ(record.NeedsAlphaWrite(), c.write) << c.layer << " " << c.flags;
    }
    EXPECT_EQ(uint32_t(eDrawInfo().color), 0u);
}
