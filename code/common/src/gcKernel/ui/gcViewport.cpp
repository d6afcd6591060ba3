/*
 * Keeps the viewports and the screen layout they share. ConstructAll must run first: it publishes
 * the array through s_pViewports, and until then the functions that walk the array find nothing to
 * do. SetConfig turns a config into rectangles, active flags, camera viewports and the shadow
 * flag; ResetAll and the fullscreen pair reach the screen through it. The last viewport stands
 * outside the layout and is switched by SetOverlay.
 */
#include "gcKernel/ui/gcViewport.h"

#include "gcKernel/net/gcNetState.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eRenderTarget.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/text/cName.h"

#include <cstdio>

template class cReflected<gcViewport, cBase>;

gcViewport* gcViewport::s_pViewports = nullptr;
gcViewport::gcConfig gcViewport::s_config = gcViewport::k1x1;
gcViewport::gcConfig gcViewport::s_savedConfig = gcViewport::k1x1;
int gcViewport::s_nActive = 0;
eViewport gcViewport::s_rects[gcViewport::kNumLayoutViewports];
bool gcViewport::s_bFullscreenMode = true;

namespace {

// The active count of config and its four rectangles on a w × h screen; 0 and default
// rectangles for a value outside the table. Halves and thirds are cut toward zero.
int LayOut(gcViewport::gcConfig config, int w, int h, eViewport (&rects)[gcViewport::kNumLayoutViewports])
{
    switch (config) {
    case gcViewport::k1x1:
        rects[0] = rects[1] = rects[2] = rects[3] = eViewport(0, 0, w, h);
        return 1;
    case gcViewport::k2x1:
        rects[0] = rects[2] = eViewport(0, 0, w, h / 2);
        rects[1] = rects[3] = eViewport(0, h / 2, w, h / 2);
        return 2;
    case gcViewport::k1x2:
        rects[0] = rects[2] = eViewport(0, 0, w / 2, h);
        rects[1] = rects[3] = eViewport(w / 2, 0, w / 2, h);
        return 2;
    case gcViewport::k2x2:
        rects[0] = eViewport(0, 0, w / 2, h / 2);
        rects[1] = eViewport(w / 2, 0, w / 2, h / 2);
        rects[2] = eViewport(0, h / 2, w / 2, h / 2);
        rects[3] = eViewport(w / 2, h / 2, w / 2, h / 2);
        return 4;
    case gcViewport::k1x3x1: {
        const int third = w / 3;
        const int row = h / 3;
        // The last box takes what the cuts leave over, so the column fills the height: for h =
        // 1000, row and middle are 333 and the last box is 334.
        const int middle = (h - row) / 2;
        rects[0] = eViewport(0, 0, w - third, h);
        rects[1] = eViewport(w - third, 0, third, row);
        rects[2] = eViewport(w - third, row, third, middle);
        rects[3] = eViewport(w - third, row + middle, third, h - middle - row);
        return 4;
    }
    }
    rects[0] = rects[1] = rects[2] = rects[3] = eViewport();
    return 0;
}

// Shadows cost a pass per viewport: only a single full screen draws them, and never during
// a network game.
void SetShadowsFor(gcViewport::gcConfig config)
{
    // A config outside the table does not count as split, so without a network game it turns
    // shadows on, as k1x1 does.
    const bool split = config == gcViewport::k2x1 || config == gcViewport::k1x2 || config == gcViewport::k2x2 ||
                       config == gcViewport::k1x3x1;
    const bool networked = (g_NetState & kNetState_Networked) != 0;
    if (split || networked) {
        eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_Shadow);
    } else {
        eCamera::SetRenderFlagsOnOff(eCamera::kRender_Shadow, 0);
    }
}

} // namespace

// The camera is handed the address of its viewport, so a viewport has to stay where it was built.
gcViewport::gcViewport(cBase* owner) : cReflected(owner), m_camera(this), m_bActive(0), m_bDrawWorld(1) {}

// Copies the two flags and nothing else. The camera keeps the owner it was constructed with, and
// the render target stays as it was.
gcViewport& gcViewport::operator=(const gcViewport& source)
{
    m_bActive = source.m_bActive;
    m_bDrawWorld = source.m_bDrawWorld;
    return *this;
}

// The five live in one function-local array, built behind the compiler's thread-safe guard
// and destroyed at process exit.
bool gcViewport::ConstructAll()
{
    // Each element is built in place from its initializer without a copy, so the address its
    // camera received remains the right one.
    static gcViewport s_all[kNumViewports] = {
        gcViewport(nullptr), gcViewport(nullptr), gcViewport(nullptr), gcViewport(nullptr), gcViewport(nullptr),
    };
    // Published before ResetAll, which would otherwise see a null array and skip every viewport.
    s_pViewports = s_all;
    ResetAll();
    return true;
}

gcViewport* gcViewport::Get(int index)
{
    if (s_pViewports == nullptr || index < 0 || index >= kNumViewports) {
        return nullptr;
    }
    return &s_pViewports[index];
}

// The lowest index wins when several active cameras follow the same entity; inactive viewports are
// passed over.
gcViewport* gcViewport::FindCameraFollowing(const gcEntity* entity)
{
    for (int i = 0; i < kNumViewports; ++i) {
        gcViewport* const viewport = Get(i);
        if (viewport != nullptr && viewport->IsActive() && viewport->m_camera.IsFollowing(entity)) {
            return viewport;
        }
    }
    return nullptr;
}

// Found by comparing addresses, so a viewport that is not an element of the array gives -1.
int gcViewport::GetIndex() const
{
    if (s_pViewports == nullptr) {
        return -1;
    }
    for (int i = 0; i < kNumViewports; ++i) {
        if (this == &s_pViewports[i]) {
            return i;
        }
    }
    return -1;
}

void gcViewport::ResetAll()
{
    if (s_pViewports != nullptr) {
        for (int i = 0; i < kNumViewports; ++i) {
            s_pViewports[i].Reset();
            s_pViewports[i].SetWorldDrawn(true);
        }
        // SetConfig sets the flags of the layout viewports alone, so the overlay has to be
        // switched off here.
        s_pViewports[kNumViewports - 1].m_bActive = 0;
    }
    gcUI::s_fullscreenUI.Reset();
    // This also saves the config in force before the reset, which a later LeaveFullscreenMode
    // brings back.
    EnterFullscreenMode();
}

void gcViewport::UpdateAll(cTimeValue dt)
{
    if (s_pViewports == nullptr) {
        return;
    }
    for (int i = 0; i < kNumViewports; ++i) {
        if (s_pViewports[i].IsActive()) {
            s_pViewports[i].m_camera.UpdateView(dt);
        }
    }
    // The fullscreen UI has no pause state of its own here; it stands still while the first
    // viewport's camera is paused.
    if (!s_pViewports[0].m_camera.IsPaused()) {
        gcUI::s_fullscreenUI.Update(dt);
    }
}

void gcViewport::SetConfig(gcConfig config)
{
    s_config = config;
    int width = 0;
    int height = 0;
    eVideo::GetMaxWidthHeight(&width, &height);
    // The count decides who is active below: k2x1 gives 2, so viewports 0 and 1 go on and 2 and 3
    // go off. Those that are off still receive a rectangle.
    s_nActive = LayOut(config, width, height, s_rects);
    SetShadowsFor(config);
    if (s_pViewports != nullptr) {
        for (int i = 0; i < kNumLayoutViewports; ++i) {
            s_pViewports[i].m_bActive = i < s_nActive ? 1 : 0;
            s_pViewports[i].m_camera.GetEngineCamera().SetViewport(&s_rects[i], true);
        }
    }
    // True for k1x1 and also for a config outside the table, whose count is 0. The two functions
    // below overwrite it after their call.
    s_bFullscreenMode = s_nActive <= 1;
}

void gcViewport::EnterFullscreenMode()
{
    // Must come before SetConfig, which replaces s_config. Calls do not nest: a second one in a
    // row saves k1x1, and leaving then restores that.
    s_savedConfig = s_config;
    SetConfig(k1x1);
    gcUI::s_fullscreenUI.Reset();
    s_bFullscreenMode = true;
}

void gcViewport::LeaveFullscreenMode()
{
    SetConfig(s_savedConfig);
    // Set last, because SetConfig would leave it true when the saved config is k1x1.
    s_bFullscreenMode = false;
}

void gcViewport::SetOverlay(const cHandleT<eRenderTarget>& target)
{
    if (s_pViewports == nullptr) {
        return;
    }
    gcViewport& overlay = s_pViewports[kNumViewports - 1];
    // An empty handle switches the overlay off, and storing it below also lets go of the previous
    // target.
    overlay.m_bActive = target.Get() != nullptr ? 1 : 0;
    overlay.m_renderTarget = target;
}

void gcViewport::CloseAllDialogs()
{
    // Inactive viewports are included, so no dialog waits in one that a later config turns on.
    for (int i = 0; s_pViewports != nullptr && i < kNumViewports; ++i) {
        s_pViewports[i].m_camera.GetUI().CloseAllDialogs();
    }
    gcUI::s_fullscreenUI.CloseAllDialogs();
}

void gcViewport::GetName(char* out) const
{
    if (out != nullptr) {
        // Names count from one: index 0 gives Viewport1, and a viewport outside the array gives
        // Viewport0. The buffer must hold cName::kTextSize characters.
        std::snprintf(out, cName::kTextSize, "Viewport%i", GetIndex() + 1);
    }
}

const cEnum* cGetEnum(gcViewport::gcConfig)
{
    static const cEnumTable s_table("Viewport Config", {
        {"1 x 1", gcViewport::k1x1},
        {"2 x 1", gcViewport::k2x1},
        {"1 x 2", gcViewport::k1x2},
        {"2 x 2", gcViewport::k2x2},
        {"1 x ( 3 x 1 )", gcViewport::k1x3x1},
    });
    return &s_table;
}
