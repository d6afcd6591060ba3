/*
 * Checks what EnableEffect and Reset do to a manager's effect slots: the range of slot numbers,
 * the enabled flag, the opacity and the fade settings. Each test has its own manager and passes
 * empty handles, so no effect object is needed. No test advances time, so the values are those
 * found directly after a call.
 */
#include "eRuntime/view/eCameraEffectMgr.h"

#include <gtest/gtest.h>

namespace {

TEST(eCameraEffectMgrTest, SlotsOutsideTheEightAreIgnored)
{
    eCameraEffectMgr manager;
    // 8 is one past the last slot. The loop shows that neither call reached a valid slot instead.
    manager.EnableEffect(8, true, 0, cHandleT<eCameraEffect>());
    manager.EnableEffect(-1, true, 0, cHandleT<eCameraEffect>());
    for (int slot = 0; slot < eCameraEffectMgr::kNumSlots; ++slot) {
        EXPECT_FALSE(manager.GetEntry(slot).enabled) << slot;
        EXPECT_EQ(manager.GetEntry(slot).opacity, 1.0f) << slot;
    }
}

TEST(eCameraEffectMgrTest, ZeroFadeSwitchesAtOnce)
{
    eCameraEffectMgr manager;
    manager.EnableEffect(2, true, 0, cHandleT<eCameraEffect>());
    EXPECT_TRUE(manager.GetEntry(2).enabled);
    EXPECT_EQ(manager.GetEntry(2).opacity, 1.0f);
    EXPECT_EQ(manager.GetEntry(2).fadeDirection, 1.0f);
    manager.EnableEffect(2, false, 0, cHandleT<eCameraEffect>());
    EXPECT_FALSE(manager.GetEntry(2).enabled);
    EXPECT_EQ(manager.GetEntry(2).opacity, 0.0f);
    EXPECT_EQ(manager.GetEntry(2).fadeDirection, -1.0f);
}

TEST(eCameraEffectMgrTest, FadesStartFromTheSlotsOpacity)
{
    eCameraEffectMgr manager;
    // Disabling with a fade leaves the slot on until the fade ends.
    manager.EnableEffect(1, true, 0, cHandleT<eCameraEffect>());
    // The opacity is 1 from the instant switch above, so the fade out starts there.
    manager.EnableEffect(1, false, 600, cHandleT<eCameraEffect>());
    EXPECT_TRUE(manager.GetEntry(1).enabled);
    EXPECT_EQ(manager.GetEntry(1).opacity, 1.0f);
    EXPECT_EQ(manager.GetEntry(1).fadeTime, 600);
    // Enabling the effect the slot shows fades on from where it is.
    manager.EnableEffect(1, true, 1200, cHandleT<eCameraEffect>());
    EXPECT_EQ(manager.GetEntry(1).opacity, 1.0f);
    EXPECT_EQ(manager.GetEntry(1).fadeDirection, 1.0f);
}

TEST(eCameraEffectMgrTest, ResetSwitchesEverySlotOffAndKeepsTheRest)
{
    eCameraEffectMgr manager;
    for (int slot = 0; slot < eCameraEffectMgr::kNumSlots; ++slot) {
        manager.EnableEffect(slot, true, 300, cHandleT<eCameraEffect>());
    }
    manager.Reset();
    for (int slot = 0; slot < eCameraEffectMgr::kNumSlots; ++slot) {
        EXPECT_FALSE(manager.GetEntry(slot).enabled) << slot;
        // Fade time and direction keep what EnableEffect gave them; Reset clears just the enabled
        // flag.
        EXPECT_EQ(manager.GetEntry(slot).fadeTime, 300) << slot;
        EXPECT_EQ(manager.GetEntry(slot).fadeDirection, 1.0f) << slot;
    }
}

} // namespace
