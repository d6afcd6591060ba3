/*
 * Checks what eCameraBins stores when records and cameras are added, without drawing anything.
 * Records go in through the add calls, which return the stored record or null when they refuse it,
 * and the tests compare its fields with the queue's counts per layer and viewport index. The
 * limits are covered as well: a full queue, layers and viewport indices outside the count table,
 * and more cameras than the queue keeps. A refused record must leave the counts unchanged.
 */
#include "eRuntime/render/eCameraBins.h"

#include "support/QueuedGeom.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Draws nothing: records only need a geometry to point at.
class IdleGeom : public QueuedGeom {
public:
    void Draw(const eDrawInfo&) const override {}
};

class eCameraBinsTest : public ::testing::Test {
protected:
    // Passes the queue's null on to the caller, since several tests expect a refusal. The defaults
    // give an opaque record without flags.
    eDrawInfo* Add(int layer, uint16_t flags = 0, float opacity = 1.0f)
    {
        return bins->AddDrawInfoEx(nullptr, nullptr, flags, layer, &camera, &geom, 0, 0.0f, opacity, 1.0f, 0);
    }

    // The queue is large (its records are inside it), so it lives on the heap here.
    std::unique_ptr<eCameraBins> bins = std::make_unique<eCameraBins>(129, nullptr);
    eCamera camera;
    IdleGeom geom;
};

} // namespace

TEST_F(eCameraBinsTest, AddingFillsTheNextRecord)
{
    const eColor tint(0x80FF0000);
    eDrawInfo* const first = bins->AddDrawInfoEx(nullptr, nullptr, 128 | 4, eDrawInfo::kLayerOver, &camera, &geom, 7,
                                                 12.5f, 1.0f, 0.5f, tint);
    ASSERT_NE(first, nullptr);
    // Layer 3 in the bits from 9 up plus the two flags: 1536 + 128 + 4 = 1668.
    EXPECT_EQ(first->sortFlags, 3 << 9 | 128 | 4);
    EXPECT_EQ(first->GetLayer(), eDrawInfo::kLayerOver);
    EXPECT_EQ(first->sortGroup, 0) << "no material";
    EXPECT_EQ(first->subObject, 7);
    EXPECT_EQ(first->viewport, 0);
    // The second opacity is kept as an integer: 0.5 of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(first->opacity2, 127);
    EXPECT_EQ(first->vertexShader, nullptr);
    EXPECT_EQ(first->material, nullptr);
    EXPECT_EQ(first->geom, &geom);
    EXPECT_EQ(first->camera, &camera);
    EXPECT_EQ(first->opacity, 1.0f);
    EXPECT_EQ(first->depth, 12.5f);
    EXPECT_EQ(first->color, tint);
    // Insertion numbers start at 1 and follow the order of adding.
    EXPECT_EQ(first->insertion, 1);
    EXPECT_FALSE(first->NeedsAlphaBlend()) << "opacity 1 is opaque";

    // Anything below 1 counts as translucent, even 0.999, and sets the flag although the caller
    // passed none.
    eDrawInfo* const second = Add(eDrawInfo::kLayerNormal, 0, 0.999f);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->sortFlags, 2 << 9 | eDrawInfo::kSortTranslucent);
    EXPECT_TRUE(second->NeedsAlphaBlend());
    EXPECT_EQ(second->insertion, 2);
    EXPECT_EQ(bins->GetDrawInfoCount(), 2);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerOver, 0), 1);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerNormal, 0), 1);
    EXPECT_EQ(bins->GetGeomCullFlags(), 129);
}

TEST_F(eCameraBinsTest, FullQueueRefusesEveryFurtherAdd)
{
    for (int i = 0; i < eCameraBins::kMaxDrawInfos; ++i) {
        ASSERT_NE(Add(eDrawInfo::kLayerNormal), nullptr) << i;
    }
    EXPECT_EQ(Add(eDrawInfo::kLayerNormal), nullptr);
    // The limit is on the whole queue, not on a layer: Under is still empty and is refused all the
    // same.
    EXPECT_EQ(Add(eDrawInfo::kLayerUnder), nullptr);
    EXPECT_EQ(bins->GetDrawInfoCount(), eCameraBins::kMaxDrawInfos);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerNormal, 0), eCameraBins::kMaxDrawInfos);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerUnder, 0), 0);
}

TEST_F(eCameraBinsTest, SpritesAreAddedInWhiteUntilTheQueueIsFull)
{
    const auto addSprite = [&] {
        return bins->AddDrawInfoSprite(nullptr, nullptr, 0, eDrawInfo::kLayerOver, &camera, &geom, 3, 0.0f, 0.5f, 1.0f);
    };
    eDrawInfo* const sprite = addSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(sprite->color), 0xFFFFFFFFu);
    EXPECT_EQ(sprite->GetLayer(), eDrawInfo::kLayerOver);
    // The sprite already takes one place, so the loop goes by the queue's count rather than by a
    // fixed number of adds.
    while (bins->GetDrawInfoCount() < eCameraBins::kMaxDrawInfos) {
        ASSERT_NE(Add(eDrawInfo::kLayerNormal), nullptr);
    }
    EXPECT_EQ(addSprite(), nullptr);
}

TEST_F(eCameraBinsTest, OverrideLayerTakesEveryRecord)
{
    // The setter takes the material's layer type, hence the cast from the record's own layer
    // constant.
    bins->SetOverrideLayer(true, eGeomMtl::eLayer(eDrawInfo::kLayerPreScene));
    const eDrawInfo* const sky = Add(eDrawInfo::kLayerUnder);
    // Switching the override off affects later adds only; the record already stored keeps its
    // layer.
    bins->SetOverrideLayer(false, eGeomMtl::kLayerNormal);
    const eDrawInfo* const after = Add(eDrawInfo::kLayerUnder);
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(sky->GetLayer(), eDrawInfo::kLayerPreScene);
    EXPECT_EQ(after->GetLayer(), eDrawInfo::kLayerUnder);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerPreScene, 0), 1);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerUnder, 0), 1);
}

// The count table has a row per layer 0 to 6 and a column per viewport index 0 to 4; a
// record it cannot count is refused rather than counted outside it.
TEST_F(eCameraBinsTest, RecordsTheCountsCannotHoldAreRefused)
{
    struct Case {
        int layer;
        int viewportIndex;
    };
    // The first three rows have a bad layer with a good index, the last three a good layer with a
    // bad index, so each bound is tested alone.
    const Case cases[] = {{7, 0}, {-1, 0}, {100, 0}, {2, 5}, {2, 7}, {2, -1}};
    LogCapture log;
    for (const Case& c : cases) {
        bins = std::make_unique<eCameraBins>(129, nullptr);
        bins->AddCamera(&camera, c.viewportIndex);
        EXPECT_EQ(Add(c.layer), nullptr) << c.layer << ", " << c.viewportIndex;
        EXPECT_EQ(bins->GetDrawInfoCount(), 0);
    }
    // Once for the process, not once a frame.
    EXPECT_LE(log.Messages().size(), 1u);
    bins->SetOverrideLayer(true, eGeomMtl::eLayer(7));
    // Index 4 is the last valid column, so the refusal that follows can only be due to the
    // override layer.
    bins->AddCamera(&camera, 4);
    EXPECT_EQ(Add(eDrawInfo::kLayerNormal), nullptr) << "an override layer outside the table";
    bins->SetOverrideLayer(false, eGeomMtl::kLayerNormal);
    EXPECT_NE(Add(eDrawInfo::kLayerPostScene), nullptr);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerPostScene, 4), 1);
    // Reading a count outside the table gives 0, just as adding there is refused.
    EXPECT_EQ(bins->GetGeomCount(7, 4), 0);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerPostScene, 5), 0);
    EXPECT_EQ(bins->GetGeomCount(-1, -1), 0);
}

TEST_F(eCameraBinsTest, CamerasGetOrthographicTwins)
{
    EXPECT_EQ(bins->GetOrthoCamera(&camera), nullptr) << "no camera added";
    eViewport viewport;
    viewport.x = 0;
    viewport.y = 0;
    viewport.width = 320;
    viewport.height = 200;
    // One more camera than the queue keeps twins for.
    eCamera cameras[5];
    for (int i = 0; i < 5; ++i) {
        cameras[i].SetViewport(&viewport, true);
    }
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        bins->AddCamera(&cameras[i], i);
        EXPECT_EQ(bins->GetViewportIndex(), i);
        const eDrawInfo* const record =
            bins->AddDrawInfoEx(nullptr, nullptr, 0, eDrawInfo::kLayerNormal, &cameras[i], &geom, 0, 0.0f, 1.0f, 1.0f, 0);
        ASSERT_NE(record, nullptr) << i;
        // The fifth camera is still usable: its records are accepted and counted under index 4,
        // and only its twin is missing.
        EXPECT_EQ(record->viewport, i);
        EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerNormal, i), 1);
    }
    EXPECT_LE(log.Messages().size(), 1u) << "the fifth camera, once for the process";
    for (int i = 0; i < eCameraBins::kMaxCameras; ++i) {
        const eCamera* const twin = bins->GetOrthoCamera(&cameras[i]);
        ASSERT_NE(twin, nullptr) << i;
        EXPECT_NE(twin, &cameras[i]);
        EXPECT_TRUE(twin->GetFrustum().IsOrtho()) << i;
        // The twin is a separate camera with an orthographic frustum but covers the same part of
        // the screen as its original.
        EXPECT_EQ(twin->GetViewport(), viewport);
    }
    EXPECT_EQ(bins->GetOrthoCamera(&cameras[4]), nullptr) << "the fifth camera is not kept";
    EXPECT_EQ(bins->GetOrthoCamera(&camera), nullptr);
}
