#pragma once

// gcViewport: one of the five fixed screen areas, with its game camera (whose interface it
// owns), whether a layout made it active and whether the world is drawn into it; and the
// split-screen layout of them all: the current layout, the rectangle each of the first four
// covers, the layout to return to on leaving full-screen mode, and the full-screen mode. The
// five are built once, on the first ConstructAll, and live to process exit; the fifth has no
// place in layouts. Main thread only.

#include "gcKernel/camera/gcCamera.h"

#include "eRuntime/view/eViewport.h"

#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cEnum;
class eRenderTarget;
class gcEntity;

class gcViewport : public cReflected<gcViewport, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcViewport", .friendlyName = "Viewport", .id = 238};
    // One block around the base's data: a viewport stores nothing of its own in files;
    // version 1 only.
    static constexpr unsigned int kVersion = 1;

    static constexpr int kNumViewports = 5;
    static constexpr int kNumLayoutViewports = 4; // the fifth viewport has no place in layouts

    enum gcConfig : int32_t {
        k1x1 = 0,
        k2x1 = 1, // two bands, one above the other
        k1x2 = 2, // two columns
        k2x2 = 3,
        k1x3x1 = 4, // one large area and a column of three
    };

    // Inactive, world drawing on; the camera at its start state, its interface owned by the
    // new viewport.
    explicit gcViewport(cBase* owner);
    // Copies the active and world-drawing flags.
    gcViewport& operator=(const gcViewport& source);

    // Builds the five viewports the first time, then ResetAll. True.
    static bool ConstructAll();
    // Every viewport's camera reset and world drawing on, the fifth inactive, the full-screen
    // interface reset; the current layout saved and "1 x 1" applied; full-screen mode on.
    static void ResetAll();
    // The per-frame update: each active viewport's camera view, then the full-screen
    // interface unless the first viewport's camera is paused.
    static void UpdateAll(cTimeValue dt);

    // Remembers config as the current layout and lays the four viewports out for it at the
    // back buffer's size (eVideo::GetMaxWidthHeight): their rectangles, their engine
    // cameras' viewports and which are active. A value outside the table activates none and
    // gives default rectangles. Shadows are drawn only in "1 x 1" (and outside the table)
    // and not in a network game. Full-screen mode holds while at most one is active. Before
    // ConstructAll only the layout state changes.
    static void SetConfig(gcConfig config);
    // Saves the current layout, applies "1 x 1", resets the full-screen interface and turns
    // full-screen mode on.
    static void EnterFullscreenMode();
    // Applies the saved layout and turns full-screen mode off.
    static void LeaveFullscreenMode();
    // Closes every dialog of each viewport's interface, then of the full-screen interface,
    // at once (gcUI::CloseAllDialogs).
    static void CloseAllDialogs();
    // The overlay: the fifth viewport is made active exactly when target resolves, and draws
    // into target. Nothing before ConstructAll.
    static void SetOverlay(const cHandleT<eRenderTarget>& target);

    // The last layout given to SetConfig; "1 x 1" before any.
    static gcConfig GetConfig() { return s_config; }
    static gcConfig GetSavedConfig() { return s_savedConfig; }
    static int GetNumActive() { return s_nActive; }
    // index: 0 to kNumLayoutViewports - 1.
    static const eViewport& GetLayoutRect(int index) { return s_rects[index]; }
    static bool IsFullscreenMode() { return s_bFullscreenMode; }
    // One of the five; null before ConstructAll and for an index outside 0 to
    // kNumViewports - 1.
    static gcViewport* Get(int index);
    // The first of the five, in order, that is active and whose camera's top mode follows
    // entity; null for none (and for a null entity).
    static gcViewport* FindCameraFollowing(const gcEntity* entity);

    // The camera's start state, as ResetAll gives each viewport. The base's Reset(pool, flag)
    // stays as it is.
    void Reset() { m_camera.Reset(); }
    using cBase::Reset;

    bool IsActive() const { return m_bActive != 0; }
    bool IsWorldDrawn() const { return m_bDrawWorld != 0; }
    void SetWorldDrawn(bool drawn) { m_bDrawWorld = drawn ? 1 : 0; }
    gcCamera& GetCamera() { return m_camera; }
    const gcCamera& GetCamera() const { return m_camera; }
    // What the fifth viewport draws into (SetOverlay); empty for the other four.
    const cHandleT<eRenderTarget>& GetRenderTarget() const { return m_renderTarget; }
    // 0 to kNumViewports - 1 for one of the five; -1 for any other viewport.
    int GetIndex() const;

    // "Viewport1" to "Viewport5"; "Viewport0" for a viewport that is not one of the five.
    void GetName(char* out) const override;

private:
    gcCamera m_camera;
    uint8_t m_bActive; // set by the layout
    uint8_t m_bDrawWorld; // the world is culled into an active viewport only while set
    cHandleT<eRenderTarget> m_renderTarget; // the overlay's, not owned

    static gcViewport* s_pViewports; // the five, null before ConstructAll
    static gcConfig s_config;
    static gcConfig s_savedConfig;
    static int s_nActive;
    static eViewport s_rects[kNumLayoutViewports]; // pixels of the back buffer
    static bool s_bFullscreenMode;
};

// "Viewport Config".
const cEnum* cGetEnum(gcViewport::gcConfig);

extern template class cReflected<gcViewport, cBase>;
