#pragma once

// gcUI: the interface of one screen area: its two faders (the letterbox bars and the
// full-screen fade) and its flags, among them whether a pointer is available to its dialogs.
// Each viewport's game camera holds one, owned by the viewport; s_fullscreenUI is drawn over
// all viewports. What lives here yet is what the viewports call: construction, the reset of
// the faders, the per-frame update of the pointer's availability and the stored block; the
// dialog stack, fading and drawing come with the dialogs. Main thread only.

#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

// gcUIFader: one cover of an interface's screen area and how far it is drawn. A plain value.
class gcUIFader {
public:
    enum gcFaderFlags : uint32_t {
        kFading = 0x1,
        kFadingIn = 0x2, // towards full cover; clear: back to clear
        kSkipUpdate = 0x4,
    };

    // Idle: no fade under way, the cover clear, a duration of one second.
    void Reset();

    bool IsFading() const { return (m_nFlags & kFading) != 0; }
    bool IsFadingIn() const { return (m_nFlags & kFadingIn) != 0; }
    float GetOpacity() const { return m_fLevel; } // 0 clear to 1 fully covered

private:
    uint32_t m_nFlags = 0; // gcFaderFlags
    cTimeValue m_duration = cTimeValue::TICKS_PER_SECOND; // from one end to the other
    cTimeValue m_remaining = 0; // of the current fade
    float m_fLevel = 0.0f; // 0 to 1
};

class gcUI : public cReflected<gcUI, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcUI", .friendlyName = "UI", .id = 237};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    enum gcUIFlags : uint32_t {
        kGeom = 0x1, // the interface of a geometry in the world
        kMouseAvailable = 0x80000000u,
    };
    enum gcFader : int {
        kLetterboxFader = 0,
        kFullscreenFader = 1,
    };
    static constexpr int kNumFaders = 2;

    // owner: the viewport, an interface geometry, or null for the full-screen interface.
    explicit gcUI(cBase* owner, uint32_t flags = 0);
    gcUI& operator=(const gcUI&) = default;

    // The per-frame update: recomputes whether a pointer is available.
    void Update(cTimeValue dt);
    // Both faders back to idle. The base's Reset(pool, flag) stays as it is.
    void Reset();
    using cBase::Reset;

    bool IsGeom() const { return (m_nFlags & kGeom) != 0; }
    // Set by Update while the mouse is present and not dragging a box, or else while any
    // present controller has its simulated pointer on.
    bool IsMouseAvailable() const { return (m_nFlags & kMouseAvailable) != 0; }
    const gcUIFader& GetFader(gcFader fader) const { return m_faders[fader]; }

    // One block around the base's data; the interface stores nothing of its own in files.
    void Write(cFile& file) const override;
    // Version 1 only; any other is skipped and refused.
    bool Read(cFile& file, cMemPool* pool) override;

    static gcUI s_fullscreenUI;

private:
    gcUIFader m_faders[kNumFaders];
    uint32_t m_nFlags; // gcUIFlags
};

extern template class cReflected<gcUI, cBase>;
