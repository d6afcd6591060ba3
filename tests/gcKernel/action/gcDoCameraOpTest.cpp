// Camera Op: a new action's settings, the records each Op offers, what each Op changes of
// the camera and what it leaves alone (the other channel, an Op outside the table), its
// text, and its stored forms old and new.

#include "CameraActionOldBlocks.h"
#include "CameraActionTestSupport.h"

#include "gcKernel/action/gcDoCameraOp.h"

#include "eRuntime/effect/eCameraEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using CameraOp = gcDoCameraOp;
using EntityHelper = gcDesiredEntityHelper;
using Names = std::vector<std::string>;

// What the operations may change of a camera, all of it.
struct tSettings {
    bool ortho = false;
    float fovDesired = 0.0f;
    float zoomDesired = 0.0f;
    float far = 0.0f;
    int32_t materialOverride = 0;
    uint32_t collisionMask = 0;
    uint32_t avoidanceMask = 0;
    bool cinematic = false;
    bool slotEnabled = false; // effect slot 2
    bool noNearFade = false;
    const gcEntity* manager = nullptr;
    mVec3 ambientDesired;

    // Reads the desired values of the blended settings, not the current ones. An operation with a
    // blend time changes the desired value at once, while the current one follows over later
    // updates.
    static tSettings Of(const gcCamera& camera)
    {
        const eCamera& engine = camera.GetEngineCamera();
        // The values are matched to the fields by position, so this list must keep the order in
        // which the fields are declared. Swapping two neighbours of the same type, such as the two
        // masks, would still compile.
        return {camera.IsOrtho(), camera.GetFOV().desired, camera.GetOrthoZoom().desired, engine.GetFar(),
            engine.GetMaterialOverride(), camera.GetCollisionMask(), camera.GetCollisionAvoidanceMask(),
            camera.IsCinematicChannel(), engine.GetCameraEffectMgr().GetEntry(2).enabled, engine.IsNearFadeDisabled(),
            camera.GetManagerEntity().Get(), camera.GetAmbientColor().desired};
    }
    // Compares every field, floats included, for exact equality. A new field is covered
    // automatically, but it must also be filled in by Of, or it holds its default on both sides.
    bool operator==(const tSettings&) const = default;
};

// GoogleTest uses this operator to print both sides of a failed comparison. The ambient color is
// left out; EachOpChangesItsSettingOfTheCamera reports it component by component.
std::ostream& operator<<(std::ostream& out, const tSettings& s)
{
    return out << "ortho " << s.ortho << " fov " << s.fovDesired << " zoom " << s.zoomDesired << " far " << s.far
               << " material " << s.materialOverride << " masks " << s.collisionMask << "/" << s.avoidanceMask
               << " cinematic " << s.cinematic << " slot " << s.slotEnabled << " noNearFade " << s.noNearFade
               << " manager " << s.manager;
}

class gcDoCameraOpTest : public CameraActionTest {
protected:
    // The effect comes from the base fixture's pool. This destructor body runs before the base is
    // torn down, so the pool still exists when the effect is deleted.
    ~gcDoCameraOpTest() override { delete m_effect; }

    // An op on viewport 1's camera with Value 60, Blend Time 2, Color 0xFF336699, Mask bits
    // 1 and 3, the effect and Guide as its Entity.
    CameraOp* Op(int32_t op)
    {
        // All operands are filled in whether or not the chosen op uses them. A test can then see
        // that an op ignores the ones that are not its own.
        CameraOp* const action = Make<CameraOp>();
        action->SetOp(static_cast<CameraOp::gcOp>(op));
        action->GetValue() = Number(60.0f);
        action->GetBlendTime() = Number(2.0f);
        action->SetColor(eColor(0xFF336699u));
        action->SetMask(cBitmask(0x5u));
        action->SetEffect(cHandleT<eCameraEffect>(m_effect));
        action->GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant1));
        return action;
    }

    // Built while the fixture is constructed, after the base class and its pool. The name is what
    // the text test expects to see, and the effect is given a GUID and registered before any test
    // stores a handle to it and reads that handle back.
    eCameraEffect* const m_effect = [this] {
        eCameraEffect* const effect = eCameraEffect::New(&m_pool, nullptr);
        effect->SetName("Heat");
        effect->SetGUID(cGUID(0xCA3E0u, 1u));
        cManager::Add(effect);
        return effect;
    }();
};

TEST_F(gcDoCameraOpTest, ANewOpSetsTheAmbientColorOfTheInitiatorsCamera)
{
    // Uses New, since Make would already have set the camera to viewport 1.
    CameraOp* const action = CameraOp::New(&m_pool, nullptr);
    EXPECT_EQ(action->GetOp(), CameraOp::kAmbientColor);
    EXPECT_EQ(static_cast<uint32_t>(action->GetColor()), 0u);
    // By default every mask bit is set, while the color starts with all its bits clear.
    EXPECT_EQ(action->GetMask().GetMask(), 0xFFFFFFFFu);
    EXPECT_FALSE(action->IsCinematicChannel());
    // Value and Blend Time start as empty expressions, not as expressions that hold 0.
    EXPECT_EQ(action->GetValue().Get(), nullptr);
    EXPECT_EQ(action->GetBlendTime().Get(), nullptr);
    EXPECT_EQ(action->GetEffect().Get(), nullptr);
    EXPECT_EQ(action->GetCamera().GetCameraType(), gcDesiredCamera::kEntity);
    EXPECT_EQ(action->GetCamera().GetEntity().GetHelper(), EntityHelper(EntityHelper::kInitiator));
    EXPECT_EQ(action->GetEntity().GetHelper(), EntityHelper(EntityHelper::kInitiator));
    delete action;
}

TEST_F(gcDoCameraOpTest, EachOpOffersTheRecordsItUses)
{
    const Names always = {"Camera", "Op", "Cinematic Channel"};
    struct tCase {
        int32_t op;
        Names more;
    };
    // Each row lists only what comes on top of the three records every op offers, in the order of
    // the editor's group, because the comparison below is sensitive to order.
    const tCase cases[] = {
        {CameraOp::kAmbientColor, {"Blend Time", "Color"}},
        {CameraOp::kFoV, {"Value", "Blend Time"}},
        {CameraOp::kOrthoZoom, {"Value", "Blend Time"}},
        {CameraOp::kFarCull, {"Value"}},
        {CameraOp::kMaterialOverride, {"Value"}},
        {CameraOp::kCollisionMask, {"Mask"}},
        {CameraOp::kEnableCinematicChannel, {}},
        {CameraOp::kDisableCinematicChannel, {}},
        {CameraOp::kEnableEffect, {"Value", "Blend Time", "Effect"}},
        {CameraOp::kDisableEffect, {"Value", "Blend Time"}},
        {CameraOp::kCollisionAvoidanceMask, {"Mask"}},
        {CameraOp::kManagerEntity, {"Value", "Entity"}},
        {CameraOp::kEnableNearFade, {}},
        {CameraOp::kDisableNearFade, {}},
    };
    for (const tCase& c : cases) {
        CameraOp* const action = Op(c.op);
        Names expected = always;
        // This works because the three common records come first in the group, ahead of any that
        // depend on the op.
        expected.insert(expected.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(Offered(*action), expected) << c.op;
    }
    // The editor's order, Color before Mask, with every record offered by some Op.
    const cPropertyGroup* const group = Op(CameraOp::kAmbientColor)->GetProperties();
    // This walk takes the whole group without asking which records the current op offers, so any
    // op gives the same list.
    Names all;
    for (const cPropertyDesc* d = group->GetFirst(); d != nullptr; d = d->GetNext()) {
        all.emplace_back(d->GetName());
    }
    EXPECT_EQ(all, (Names {"Camera", "Op", "Cinematic Channel", "Value", "Blend Time", "Color", "Mask", "Effect", "Entity"}));
    EXPECT_STREQ(group->GetName(), "General");
}

TEST_F(gcDoCameraOpTest, EachOpChangesItsSettingOfTheCamera)
{
    // Each row edits a copy of the settings read before the run. Everything the row does not
    // mention is therefore expected to stay the same, which also catches an op that changes more
    // than its own setting.
    struct tCase {
        int32_t op;
        bool cinematic; // of the action and, before it runs, of the camera
        std::function<void(tSettings&)> changes;
        // Rows that leave the value out get the same 60 that Op sets. Enable Effect needs 2
        // instead, because its value picks the effect slot and slot 2 is the one the snapshot
        // watches.
        float value = 60.0f;
    };
    // The ambient color is 0xFF336699 without its alpha, each byte divided by 255: 0x33 is 51 and
    // gives 0.2, 0x66 is 102 and gives 0.4, 0x99 is 153 and gives 0.6. Ortho Zoom also switches
    // the camera to orthographic. Op 14 changes nothing but still returns 1.
    const tCase cases[] = {
        {CameraOp::kAmbientColor, false, [](tSettings& s) { s.ambientDesired = mVec3(0.2f, 0.4f, 0.6f); }},
        {CameraOp::kFoV, false, [](tSettings& s) { s.fovDesired = 60.0f; }},
        {CameraOp::kOrthoZoom, false, [](tSettings& s) { s.ortho = true, s.zoomDesired = 60.0f; }},
        {CameraOp::kFarCull, false, [](tSettings& s) { s.far = 60.0f; }},
        {CameraOp::kMaterialOverride, false, [](tSettings& s) { s.materialOverride = 60; }},
        {CameraOp::kCollisionMask, false, [](tSettings& s) { s.collisionMask = 0x5u; }},
        {CameraOp::kCollisionAvoidanceMask, false, [](tSettings& s) { s.avoidanceMask = 0x5u; }},
        {CameraOp::kEnableCinematicChannel, false, [](tSettings& s) { s.cinematic = true; }},
        {CameraOp::kDisableCinematicChannel, true, [](tSettings& s) { s.cinematic = false; }},
        {CameraOp::kEnableEffect, false, [](tSettings& s) { s.slotEnabled = true; }, 2.0f},
        {CameraOp::kManagerEntity, false, [this](tSettings& s) { s.manager = m_guide; }},
        {CameraOp::kDisableNearFade, false, [](tSettings& s) { s.noNearFade = true; }},
        {14, false, [](tSettings&) {}}, // outside the table
    };
    for (const tCase& c : cases) {
        gcViewport::ResetAll();
        // Must come before the snapshot. The camera and the action have to be on the same channel
        // for the op to run, and the flag is itself one of the compared settings.
        Camera().SetCinematicChannel(c.cinematic);
        CameraOp* const action = Op(c.op);
        action->SetCinematicChannel(c.cinematic);
        action->GetValue() = Number(c.value);
        tSettings expected = tSettings::Of(Camera());
        c.changes(expected);
        EXPECT_EQ(Run(*action), 1.0f) << c.op;
        tSettings now = tSettings::Of(Camera());
        // The color is checked with a tolerance because dividing bytes by 255 need not give
        // exactly the floats written in the table.
        EXPECT_NEAR(now.ambientDesired.x, expected.ambientDesired.x, 1e-6f) << c.op;
        EXPECT_NEAR(now.ambientDesired.y, expected.ambientDesired.y, 1e-6f) << c.op;
        EXPECT_NEAR(now.ambientDesired.z, expected.ambientDesired.z, 1e-6f) << c.op;
        // Having passed the tolerant check, the color is made equal, so that the exact comparison
        // below judges only the other settings.
        now.ambientDesired = expected.ambientDesired;
        EXPECT_EQ(now, expected) << c.op;
    }
}

TEST_F(gcDoCameraOpTest, TheEffectSlotAndTheSwitchesGoBackOff)
{
    const auto run = [this](int32_t op, float blend, bool cinematic) {
        CameraOp* const action = Op(op);
        // The slot number is cut toward zero, so 2.9 means slot 2 and not 3.
        action->GetValue() = Number(2.9f); // slot 2
        action->GetBlendTime() = Number(blend);
        action->SetCinematicChannel(cinematic);
        EXPECT_EQ(Run(*action), 1.0f) << op;
    };
    run(CameraOp::kEnableEffect, 0.0f, false);
    // A reference, not a copy: it shows the slot's state after each later run. The viewports must
    // not be reset in between, because every step builds on the one before.
    const eCameraEffectMgrEntry& slot = Camera().GetEngineCamera().GetCameraEffectMgr().GetEntry(2);
    EXPECT_TRUE(slot.enabled);
    EXPECT_EQ(slot.effect.Get(), m_effect);
    // Without a blend time the effect is at full strength as soon as the op has run.
    EXPECT_EQ(slot.opacity, 1.0f);
    run(CameraOp::kDisableEffect, 0.5f, false);
    // Disabling with a blend time starts a fade downward, here over half a second or 300 ticks.
    // Disabling with none, as in the next run, switches the slot off at once.
    EXPECT_EQ(slot.fadeDirection, -1.0f);
    EXPECT_EQ(slot.fadeTime, cTimeValue(300));
    run(CameraOp::kDisableEffect, 0.0f, false);
    EXPECT_FALSE(slot.enabled);

    // Near fade is disabled first, so that the enabling op has something to undo.
    run(CameraOp::kDisableNearFade, 0.0f, false);
    run(CameraOp::kEnableNearFade, 0.0f, false);
    EXPECT_FALSE(Camera().GetEngineCamera().IsNearFadeDisabled());

    CameraOp* const manager = Op(CameraOp::kManagerEntity);
    manager->GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant3)); // names nobody
    // The camera is given a manager beforehand so that the change is visible. An entity that names
    // nobody clears the manager and the op still returns 1, unlike the follow action, which then
    // leaves the camera alone.
    Camera().SetManagerEntity(cHandleT<gcEntity>(m_hero));
    EXPECT_EQ(Run(*manager), 1.0f);
    EXPECT_EQ(Camera().GetManagerEntity().Get(), nullptr);
}

TEST_F(gcDoCameraOpTest, FieldOfViewSwitchesToPerspectiveAndBlendsOverItsTime)
{
    // Starts in orthographic mode so that the switch to perspective can be seen.
    Camera().SetOrtho(true);
    // Read before the run, because the speed of the blend depends on the distance from this value.
    const float start = Camera().GetFOV().current;
    CameraOp* const action = Op(CameraOp::kFoV);
    EXPECT_EQ(Run(*action), 1.0f);
    EXPECT_FALSE(Camera().IsOrtho());
    EXPECT_EQ(Camera().GetFOV().desired, 60.0f);
    // The speed is the distance divided by the blend time of 2 seconds, and it is positive whether
    // the angle grows or shrinks. From a start of 90, for example, it would be 30 / 2 = 15.
    EXPECT_FLOAT_EQ(Camera().GetFOV().maxSpeed, std::fabs(60.0f - start) / 2.0f);

    // The same action runs again while the first blend is still unfinished. Without a blend time
    // the current value must jump straight to 90, and the velocity must be 0 so that no earlier
    // motion carries on.
    action->GetBlendTime().Clear(); // a cut
    action->GetValue() = Number(90.0f);
    EXPECT_EQ(Run(*action), 1.0f);
    EXPECT_EQ(Camera().GetFOV().current, 90.0f);
    EXPECT_EQ(Camera().GetFOV().velocity, 0.0f);
}

// The channel check also covers the ops that switch the channel. A normal action can turn the
// cinematic channel on, but after that only an action with Cinematic Channel set reaches the
// camera to turn it off again.
TEST_F(gcDoCameraOpTest, LeavesACameraOnTheOtherChannelAlone)
{
    for (const bool cinematic : {false, true}) {
        gcViewport::ResetAll();
        Camera().SetCinematicChannel(!cinematic);
        CameraOp* const action = Op(cinematic ? CameraOp::kDisableCinematicChannel : CameraOp::kEnableCinematicChannel);
        action->SetCinematicChannel(cinematic);
        const tSettings before = tSettings::Of(Camera());
        EXPECT_EQ(Run(*action), 0.0f) << cinematic;
        EXPECT_EQ(tSettings::Of(Camera()), before) << cinematic;
    }
}

TEST_F(gcDoCameraOpTest, TextShowsTheOperandsOfItsOp)
{
    struct tCase {
        int32_t op;
        const char* call;
    };
    // Masks are shown as bit numbers counted from 1, so 0x5 reads as 1, 3. Ops without operands
    // keep both spaces between the parentheses. Disable Effect names its effect although it does
    // not offer that record. The last literal is split so that its question marks and the
    // parenthesis can't form a trigraph.
    const tCase cases[] = {
        {CameraOp::kAmbientColor, ".SetAmbientColor( 0xff336699, 2.000 )"},
        {CameraOp::kFoV, ".SetFoV( 60.000, 2.000 )"},
        {CameraOp::kOrthoZoom, ".SetOrthoZoom( 60.000, 2.000 )"},
        {CameraOp::kFarCull, ".SetFarCull( 60.000 )"},
        {CameraOp::kMaterialOverride, ".SetMaterialOverride( 60.000 )"},
        {CameraOp::kCollisionMask, ".SetCollisionMask( 1, 3 )"},
        {CameraOp::kCollisionAvoidanceMask, ".CollisionAvoidanceMask( 1, 3 )"},
        {CameraOp::kEnableCinematicChannel, ".EnableCinematicChannel(  )"},
        {CameraOp::kEnableEffect, ".EnableEffect( 60.000, 2.000, Heat )"},
        {CameraOp::kDisableEffect, ".DisableEffect( 60.000, 2.000, Heat )"},
        {CameraOp::kManagerEntity, ".ManagerEntity( <Participant1> )"},
        {CameraOp::kDisableNearFade, ".DisableNearFade(  )"},
        {14, ".??" "?(  )"},
    };
    for (const tCase& c : cases) {
        CameraOp* const action = Op(c.op);
        EXPECT_EQ(Text(*action), "Viewport1.Camera" + std::string(c.call));
    }
    // Op fills in every operand, so the effect and the blend time are emptied here to show what
    // stands in for them: none for a missing effect and a bare 0, without decimals, for an empty
    // expression.
    CameraOp* const withoutEffect = Op(CameraOp::kDisableEffect);
    withoutEffect->SetEffect(cHandleT<eCameraEffect>());
    withoutEffect->GetBlendTime().Clear();
    EXPECT_EQ(Text(*withoutEffect), "Viewport1.Camera.DisableEffect( 60.000, 0, none )");
}

TEST_F(gcDoCameraOpTest, AVersionOneBlockKeepsTheDefaultEntity)
{
    const TemporaryDataFolder folder;
    // Both versions go through the same checks, and only the entity at the end depends on the
    // version.
    for (const unsigned int version : {1u, 2u}) {
        tCameraActionOfVersion<CameraOp> written(nullptr, version);
        written.GetCamera().SetCameraType(gcDesiredCamera::kViewport4);
        // None of the stored values equals the default of its field, so a field that was not read
        // can't pass unnoticed.
        written.SetOp(CameraOp::kEnableEffect);
        written.SetCinematicChannel(true);
        written.GetValue() = Number(3.0f);
        written.GetBlendTime() = Number(0.5f);
        written.SetMask(cBitmask(0x30u));
        written.SetColor(eColor(0x80102030u));
        written.SetEffect(cHandleT<eCameraEffect>(m_effect));
        written.GetEntity().SetHelper(EntityHelper(EntityHelper::kPlayer3));
        CameraOp* const read = Make<CameraOp>();
        ASSERT_TRUE(StoreAndRead(folder.Path("op.dat"), written, *read)) << version;
        EXPECT_EQ(read->GetCamera().GetCameraType(), gcDesiredCamera::kViewport4) << version;
        EXPECT_EQ(read->GetOp(), CameraOp::kEnableEffect) << version;
        EXPECT_TRUE(read->IsCinematicChannel()) << version;
        EXPECT_EQ(read->GetValue().Evaluate(), 3.0f) << version;
        EXPECT_EQ(read->GetBlendTime().Evaluate(), 0.5f) << version;
        EXPECT_EQ(read->GetMask().GetMask(), 0x30u) << version;
        EXPECT_EQ(static_cast<uint32_t>(read->GetColor()), 0x80102030u) << version;
        // The handle read from the block has to lead back to the very object the fixture
        // registered, not to another effect with the same contents.
        EXPECT_EQ(read->GetEffect().Get(), m_effect) << version;
        // A version 1 block carries no entity, so the reader keeps the initiator it was made with,
        // even though the written action named player 3.
        EXPECT_EQ(read->GetEntity().GetHelper(),
            EntityHelper(version >= 2 ? EntityHelper::kPlayer3 : EntityHelper::kInitiator))
            << version;
    }
}

} // namespace
