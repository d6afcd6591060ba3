/*
 * Follows camera effects from the manager's slots to the quad on screen, and through their
 * streamed and stored forms. EnableEffect sets a slot's target, Update moves its opacity, and Cull
 * turns the shown effects into queue records, one for each layer that may draw. Drawing a record
 * applies the layer's material and writes a quad into the recording stream. The fixture registers
 * its material and effects with cManager so that handles read back from data resolve to the same
 * objects. Render flags, the last material and the stream cursor are static, so they are restored
 * or measured relatively.
 */
#include "eRuntime/effect/eCameraEffect.h"

#include "effect/EffectTestSupport.h"
#include "render/device/VertexStreamTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/effect/eCameraEffectGroup.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eCameraEffectMgr.h"
#include "eRuntime/view/eViewport.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A camera effect as the loader leaves it: marked loaded, so streamed handles find it.
class LoadedCameraEffect : public eCameraEffect {
public:
    using eCameraEffect::eCameraEffect;
    void MarkLoaded() { SetFlag(kFlag_Loaded, true); }
};

// Two effects of two layers each, a sprite material, a camera over a 64 x 40 viewport and
// a queue that knows it; drawn into the recording vertex stream.
class eCameraEffectTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        // The key is set before registration, because the manager finds objects by it.
        material.SetGUID(cGUID(0x63, 1)); // stored handles name it by its key
        ASSERT_TRUE(cManager::Add(&material));
        for (int i = 0; i < 2; ++i) {
            auto* const effect = new (&pool, __FILE__, __LINE__) LoadedCameraEffect(nullptr);
            // Done while the pointer still has the derived type; the array below holds plain
            // eCameraEffect pointers, which lack this method.
            effect->MarkLoaded();
            effects[i].reset(effect);
            effects[i]->SetGUID(cGUID(0x97, uint32_t(i + 1)));
            ASSERT_TRUE(cManager::Add(effects[i].get()));
            // Fixes the order the tests rely on: layer 0 draws over the scene and layer 1 after
            // it.
            for (const eCameraEffectLayer::eCELayer drawLayer : {eCameraEffectLayer::kOver, eCameraEffectLayer::kPostScene}) {
                eCameraEffectLayer* const layer = eCameraEffectLayer::New(&pool, nullptr);
                layer->SetLayer(drawLayer);
                layer->SetMaterial(cHandleT<eSpriteMtl>(&material));
                effects[i]->GetLayers().Add(layer);
            }
        }
        const eViewport viewport(0, 0, 64, 40);
        camera.SetViewport(&viewport, false);
        // Cull queues nothing for a camera the queue has not been given.
        bins->AddCamera(&camera, 0);
        // The flags are static and outlive the fixture, so they are saved before the effects bit
        // is switched on.
        previousFlags = eCamera::GetRenderFlags();
        eCamera::SetRenderFlagsOnOff(eCamera::kRender_CameraEffects, 0);
    }
    void TearDown() override
    {
        eMaterial::ClearLastMaterial(); // the material goes with the test
        // Passing the saved bits as on and their complement as off restores every flag, whatever a
        // test changed.
        eCamera::SetRenderFlagsOnOff(previousFlags, ~previousFlags);
        for (std::unique_ptr<eCameraEffect>& effect : effects) {
            // Each effect leaves the manager before it is destroyed, so no registered pointer
            // dangles.
            cManager::Remove(effect.get());
            effect.reset();
        }
        cManager::Remove(&material);
        eVertexBufferRecordingTest::TearDown();
    }

    cHandleT<eCameraEffect> Effect(int index) const { return cHandleT<eCameraEffect>(effects[index].get()); }

    std::vector<eVertexPCT> Drawn(const eDrawInfo& record)
    {
        // Only what this record adds is returned. An unmoved cursor means no quad, and the stream
        // is then not read.
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        record.geom->Draw(record);
        const int end = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        return end == first ? std::vector<eVertexPCT> {} : StreamVertices(static_cast<unsigned>(first), end - first);
    }

    // Declared before the effects, so it is destroyed after them; their memory comes from it.
    cDynamicMemPool pool {"eCameraEffectTest", 256 * 1024, 0};
    RecordingSpriteMtl material;
    std::unique_ptr<eCameraEffect> effects[2];
    eCamera camera;
    eCameraEffectMgr manager;
    std::unique_ptr<eCameraBins> bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
    uint32_t previousFlags = 0;
};

} // namespace

TEST_F(eCameraEffectTest, TypesAndDefaults)
{
    EXPECT_EQ(eCameraEffect::Type()->GetTypeId(), 97u);
    EXPECT_STREQ(eCameraEffect::Type()->GetDataDirectory(), "CameraEffects");
    EXPECT_STREQ(eCameraEffect::Type()->GetFileExtension(), "cfx");
    EXPECT_EQ(eCameraEffectLayer::Type()->GetTypeId(), 43u);
    EXPECT_EQ(eCameraEffectGeom::Type()->GetTypeId(), 441u);
    EXPECT_EQ(eCameraEffectGroup::Type()->GetTypeId(), 433u);
    eCameraEffectGroup group(nullptr);
    EXPECT_EQ(group.GetManagedType(), eCameraEffect::Type());
    EXPECT_STREQ(group.GetFileExtension(), "cfx");
    EXPECT_EQ(eCameraEffectLayer().GetLayer(), eCameraEffectLayer::kOver);
    // Entry 6 is the last draw layer a stored layer may name: the version test below accepts 6 and
    // refuses 7.
    EXPECT_STREQ(cGetEnum(eCameraEffectLayer::kOver)->GetEntryName(6), "PostScene");
    EXPECT_EQ(effects[0]->GetGeometry().GetOwner(), effects[0].get());
}

// A 2 s fade in steps of 0.5 s, then a 1 s fade out that switches the slot off on reaching 0.
TEST_F(eCameraEffectTest, SlotsFadeAndSwitchThemselvesOff)
{
    manager.EnableEffect(2, true, cTimeValue::FromSeconds(2.0f), Effect(0));
    // Half a second of a two-second fade adds 0.25 a step. The fifth step would pass 1 and is held
    // there, with the slot still on.
    for (const float expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}) {
        manager.Update(cTimeValue::FromSeconds(0.5f));
        EXPECT_FLOAT_EQ(manager.GetEntry(2).opacity, expected);
        EXPECT_TRUE(manager.GetEntry(2).enabled);
    }
    manager.EnableEffect(2, false, cTimeValue::FromSeconds(1.0f), Effect(0));
    manager.Update(cTimeValue::FromSeconds(0.5f));
    EXPECT_FLOAT_EQ(manager.GetEntry(2).opacity, 0.5f);
    manager.EnableEffect(2, true, cTimeValue::FromSeconds(1.0f), Effect(0));
    // The fade out stopped at 0.5, and a quarter of a one-second fade in adds 0.25.
    manager.Update(cTimeValue::FromSeconds(0.25f));
    EXPECT_FLOAT_EQ(manager.GetEntry(2).opacity, 0.75f) << "the same effect fades in from where it was";
    manager.EnableEffect(2, false, cTimeValue::FromSeconds(1.0f), Effect(0));
    // 0.75 - 0.5 leaves 0.25, so the slot stays on. The next step would go below 0; the opacity is
    // held at 0 and the slot switches off.
    manager.Update(cTimeValue::FromSeconds(0.5f));
    EXPECT_TRUE(manager.GetEntry(2).enabled);
    manager.Update(cTimeValue::FromSeconds(0.5f));
    EXPECT_FALSE(manager.GetEntry(2).enabled);
    EXPECT_EQ(manager.GetEntry(2).opacity, 0.0f);

    manager.EnableEffect(2, true, cTimeValue::FromSeconds(1.0f), Effect(0));
    manager.Update(cTimeValue::FromSeconds(0.5f));
    manager.EnableEffect(2, true, cTimeValue::FromSeconds(1.0f), Effect(1));
    EXPECT_EQ(manager.GetEntry(2).opacity, 0.0f) << "another effect starts from 0";
}

TEST_F(eCameraEffectTest, OpacityFollowsTheFasterOfSpeedAndTurn)
{
    eCameraEffect& effect = *effects[0];
    EXPECT_EQ(effect.GetVelocityScale(50.0f, 90.0f), 1.0f) << "off: no scaling";
    // The arguments are the lowest and highest scale, then the speed and turn rate at which the
    // highest is reached.
    effect.SetScaleWithVelocity(true, 0.2f, 1.0f, 10.0f, 30.0f);
    struct Case {
        float speed, turn, scale;
    };
    // The larger of speed / 10 and turn / 30, held to 0..1, blends from 0.2 to 1. For 2.5 and 22.5
    // the fractions are 0.25 and 0.75, giving 0.2 + 0.75 * 0.8 = 0.8. Negative rates count as
    // none.
    const Case cases[] = {{5, 30, 1.0f}, {0, 0, 0.2f}, {5, 0, 0.6f}, {0, 15, 0.6f}, {20, 0, 1.0f}, {-5, -30, 0.2f},
        {2.5f, 22.5f, 0.8f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(effect.GetVelocityScale(c.speed, c.turn), c.scale) << c.speed << ", " << c.turn;
    }
    EXPECT_FLOAT_EQ(effect.GetVelocityScale(camera), 0.2f) << "a camera at rest";
}

// Each shown slot queues one record per layer through the queue's orthographic twin, then
// each additional effect at full opacity; the sort group names slot and layer.
TEST_F(eCameraEffectTest, CullQueuesEveryLayerOfTheShownEffects)
{
    // A fade time of 0 takes effect at once: the records below have full opacity although Update
    // never ran.
    manager.EnableEffect(3, true, 0, Effect(0));
    // A slot that was never on adds no records when it is switched off.
    manager.EnableEffect(5, false, 0, Effect(1));
    manager.SetAdditionalEffect(1, Effect(1));
    manager.SetAdditionalEffect(4, Effect(0));
    manager.Cull(1, camera, bins.get());
    ASSERT_EQ(bins->GetDrawInfoCount(), 4);
    // Sort groups hold an effect number times 256 plus the layer index. Slot 3 is numbered 7 and
    // additional effect 1 is numbered 1, so the slot's records come first in the queue but carry
    // the higher groups.
    const struct {
        const eCameraEffect* effect;
        int layer;
        uint16_t sortGroup;
    } expected[] = {{effects[0].get(), eDrawInfo::kLayerOver, 7 * 256}, {effects[0].get(), eDrawInfo::kLayerPostScene, 7 * 256 + 1},
        {effects[1].get(), eDrawInfo::kLayerOver, 256}, {effects[1].get(), eDrawInfo::kLayerPostScene, 257}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const eDrawInfo& record = bins->GetDrawInfo(i);
        EXPECT_EQ(record.geom, &expected[i].effect->GetGeometry());
        EXPECT_EQ(record.GetLayer(), expected[i].layer);
        EXPECT_EQ(record.sortGroup, expected[i].sortGroup);
        // The sub-object is the layer's index within its effect, starting again at 0 for each
        // effect.
        EXPECT_EQ(record.subObject, i % 2);
        EXPECT_EQ(record.camera, bins->GetOrthoCamera(&camera));
        EXPECT_NE(record.sortFlags & eDrawInfo::kSortCameraEffect, 0);
        EXPECT_EQ(record.opacity, 1.0f);
    }
}

TEST_F(eCameraEffectTest, CullQueuesNothingWhenItCannotDraw)
{
    manager.EnableEffect(0, true, 0, Effect(0));
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_CameraEffects);
    manager.Cull(1, camera, bins.get());
    EXPECT_EQ(bins->GetDrawInfoCount(), 0) << "camera effects off";
    // Switched back on so that the checks below fail or pass for their own reason, not because
    // effects are off.
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_CameraEffects, 0);

    eCamera stranger;
    manager.Cull(2, stranger, bins.get());
    EXPECT_EQ(bins->GetDrawInfoCount(), 0) << "a camera the queue does not know";

    effects[0]->SetNoDrawIfLayerEmpty(true);
    manager.Cull(3, camera, bins.get());
    EXPECT_EQ(bins->GetDrawInfoCount(), 0) << "both draw layers are empty";
    // Puts one record into the post-scene layer. The effect may now draw there, while its other
    // layer still finds nothing, so the count rises from 1 to 2.
    bins->AddDrawInfoEx(&material, nullptr, 0, eDrawInfo::kLayerPostScene, &camera, &effects[1]->GetGeometry(), 0, 0.0f,
        1.0f, 1.0f, eColor(0xFFFFFFFFu));
    manager.Cull(4, camera, bins.get());
    ASSERT_EQ(bins->GetDrawInfoCount(), 2);
    EXPECT_EQ(bins->GetDrawInfo(1).GetLayer(), eDrawInfo::kLayerPostScene);
}

// A record applies its material at the queued opacity, covers the camera's view with one
// quad of the full texture rectangle, flips the target and unapplies the material.
TEST_F(eCameraEffectTest, DrawCoversTheViewOnceAndFlips)
{
    manager.EnableEffect(0, true, cTimeValue::FromSeconds(1.0f), Effect(0));
    // Halfway through the fade, so the opacity can be told apart from both ends when it reaches
    // the material.
    manager.Update(cTimeValue::FromSeconds(0.5f));
    manager.Cull(1, camera, bins.get());
    ASSERT_EQ(bins->GetDrawInfoCount(), 2);
    const eDrawInfo& record = bins->GetDrawInfo(0);
    EXPECT_FLOAT_EQ(record.opacity, 0.5f);

    // The static part of the material is applied before the draw, which itself adds only the
    // dynamic part.
    material.ApplyStatic(record.camera, nullptr);
    const uint32_t flips = eRenderTarget::GetMagicNum();
    const std::vector<eVertexPCT> drawn = Drawn(record);
    ASSERT_EQ(material.applied.size(), 1u);
    // The queued opacity travels in the colour's alpha: 0.5 * 255 is cut to 127, or 0x7F. The
    // separate opacity argument stays at 1, so the fade is not applied twice.
    EXPECT_EQ(material.applied[0].color, 0x7FFFFFFFu);
    EXPECT_EQ(material.applied[0].opacity, 1.0f);
    ASSERT_EQ(drawn.size(), 4u);
    // The 64 x 40 view is centred on the origin in the XZ plane, giving half-sizes of 32 and 20.
    // Vertices 0 and 3 are opposite corners, and v runs down while z runs up.
    EXPECT_EQ(drawn[0].position, mVec3(-32.0f, 0.0f, -20.0f));
    EXPECT_EQ(drawn[3].position, mVec3(32.0f, 0.0f, 20.0f));
    EXPECT_EQ(drawn[0].uv.x, 0.0f);
    EXPECT_EQ(drawn[0].uv.y, 1.0f);
    EXPECT_EQ(drawn[3].uv.x, 1.0f);
    EXPECT_EQ(drawn[3].uv.y, 0.0f);
    EXPECT_EQ(eRenderTarget::GetMagicNum(), flips + 1);
    EXPECT_EQ(material.unapplied, 1);
    EXPECT_EQ(eMaterial::GetLastMaterial(), nullptr);

    // Set after the record was queued, which shows that the switch is read when drawing. The
    // counts below include the first draw.
    effects[0]->SetNoDraw(true);
    EXPECT_TRUE(Drawn(record).empty()) << "No Draw: no quad";
    EXPECT_EQ(material.applied.size(), 2u) << "but the material is applied";
    EXPECT_EQ(eRenderTarget::GetMagicNum(), flips + 2) << "and the target flipped";
}

TEST_F(eCameraEffectTest, TheManagersStreamedFormCarriesTheSlots)
{
    // Gives the stream different states to carry: slot 1 is a quarter of the way through a fade
    // in, slot 6 is fully shown and starting to fade out, and the other slots are untouched.
    manager.EnableEffect(1, true, cTimeValue::FromSeconds(2.0f), Effect(1));
    manager.Update(cTimeValue::FromSeconds(0.5f));
    manager.EnableEffect(6, true, 0, Effect(0));
    manager.EnableEffect(6, false, 300, Effect(0));
    manager.SetAdditionalEffect(0, Effect(0));
    uint8_t buffer[256] = {};
    cOutStream out(buffer, sizeof buffer, false);
    manager.Write(out);
    ASSERT_FALSE(out.HasBufferOverflowed());

    eCameraEffectMgr read;
    // The reader gets exactly the bytes written, so reading even one more would show as an
    // overflow.
    cInStream in(buffer, out.NumBytesWritten());
    read.Read(in);
    EXPECT_FALSE(in.HasBufferOverflowed());
    for (int slot = 0; slot < eCameraEffectMgr::kNumSlots; ++slot) {
        SCOPED_TRACE(slot);
        const eCameraEffectMgrEntry& a = manager.GetEntry(slot);
        const eCameraEffectMgrEntry& b = read.GetEntry(slot);
        EXPECT_EQ(a.enabled, b.enabled);
        EXPECT_EQ(a.opacity, b.opacity);
        EXPECT_EQ(a.fadeDirection, b.fadeDirection);
        EXPECT_EQ(int(a.fadeTime), int(b.fadeTime));
        EXPECT_EQ(a.effect, b.effect);
    }
    // The handle resolves through the manager to the registered effect itself, not to a copy.
    EXPECT_EQ(read.GetEntry(1).effect.Get(), effects[1].get());
    EXPECT_EQ(read.GetAdditionalEffect(0).Get(), nullptr) << "additional effects are not streamed";
}

TEST_F(eCameraEffectTest, StoredFormsRoundTrip)
{
    TemporaryDataFolder folder;
    eCameraEffect& source = *effects[0];
    source.SetNoDraw(true);
    source.SetScaleWithVelocity(true, 0.25f, 0.75f, 20.0f, 40.0f);
    source.GetLayers()[1]->SetAdjustTexCoords(true);
    const std::unique_ptr<eCameraEffect> read(eCameraEffect::New(&pool, nullptr));
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("effect.cfx"), [&](cFile& file) { source.Write(file); },
        [&](cFile& file) { return read->Read(file, &pool); }));
    EXPECT_TRUE(read->GetNoDraw());
    EXPECT_FALSE(read->GetNoDrawIfLayerEmpty());
    // Half of the full speed of 20 gives 0.25 + 0.5 * 0.5 = 0.5, so one value checks the stored
    // range and speed limit together.
    EXPECT_FLOAT_EQ(read->GetVelocityScale(10.0f, 0.0f), 0.5f);
    ASSERT_EQ(read->GetNumLayers(), 2);
    EXPECT_EQ(read->GetLayer(1)->GetLayer(), eCameraEffectLayer::kPostScene);
    EXPECT_EQ(read->GetLayer(1)->GetMaterial().Get(), &material);
    EXPECT_TRUE(read->GetLayer(1)->GetAdjustTexCoords());
    // Layers that were read belong to the new effect, not to the one that wrote them.
    EXPECT_EQ(read->GetLayer(1)->GetOwner(), read.get());

    LogCapture log;
    // An effect block of version 3 with no contents must be refused.
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("v3.cfx"), [&](cFile& file) { cWriteBlock block(file, 3); },
        [&](cFile& file) { return read->Read(file, &pool); }));
}

// Version 3 of a layer has no texture-coordinate switch; a draw layer outside the table
// refuses the block and keeps the layer as it was.
TEST_F(eCameraEffectTest, LayerVersionsAndBadDrawLayers)
{
    TemporaryDataFolder folder;
    struct Case {
        unsigned int version;
        int32_t drawLayer;
        bool read;
        bool adjust;
    };
    // Versions 3 and 4 are read, and 2 and 5 are refused on either side. Draw layers 6 and 7 test
    // the upper limit, -1 the lower.
    const Case cases[] = {{3, 1, true, false}, {4, 6, true, true}, {4, 7, false, false}, {4, -1, false, false},
        {2, 1, false, false}, {5, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " layer " << c.drawLayer);
        LogCapture log;
        eCameraEffectLayer layer;
        const bool read = WriteThenReadInOuterBlock(
            folder.Path("layer.bin"),
            [&](cFile& file) {
                cWriteBlock block(file, c.version);
                // The fields must follow the order the layer reads: base data, draw layer,
                // material handle, then the switch from version 4 on. The handle is empty, so no
                // material is needed.
                layer.cBase::Write(file);
                block.Write(c.drawLayer);
                cHandleT<eSpriteMtl>().Write(block);
                if (c.version >= 4) {
                    block.Write(true);
                }
            },
            [&](cFile& file) { return layer.Read(file, nullptr); });
        EXPECT_EQ(read, c.read);
        // A refused block leaves the fresh layer at its default, even where the data held a switch
        // set to true.
        EXPECT_EQ(int(layer.GetLayer()), c.read ? c.drawLayer : int(eCameraEffectLayer::kOver));
        EXPECT_EQ(layer.GetAdjustTexCoords(), c.adjust);
    }
}
