#pragma once

// gcUIControl: the widget that draws a picture: one of three sprites chosen by its state
// (enabled, disabled, focused), of its own size or its sprite's, tiled, shadowed or with the
// focused sprite laid over it, inside the widget's optional 3x3 frame. The base of every
// text-bearing widget: its Draw is the one drawing frame they share, and they change only
// the sprite drawn, the room their content needs and what they draw on top (OnDraw). Owned
// by its dialog's group like any widget; keeps its own resolution handler, which holds the
// size at the authored one times the back buffer's height / 720. Main thread only.
//
// Its 3x3 frame draws the sprites GetResizableSprites gives, which are the dialog's frame
// sprites for controls once the widget base returns them.

#include "gcKernel/ui/gcUIWidget.h"

class gcUIControl : public cReflected<gcUIControl, gcUIWidget> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcUIControl", .friendlyName = "UI Control", .id = 513};
    static constexpr unsigned int kVersion = 7; // of the stored block; the only one read
    static constexpr int kNumSprites = 3;
    static constexpr float kDefaultSize = 32.0f; // pixels each way

    enum gcUIControlFlags : uint32_t {
        kTileTextures = 0x1,
        kOverlayFocus = 0x2,
        kUseSpriteSize = 0x4,
        kDropShadowSprite = 0x40,
    };
    static constexpr uint32_t kDefaultControlFlags = kUseSpriteSize;

    enum gcUISprite : int32_t {
        kEnabledSprite = 0,
        kDisabledSprite = 1,
        kFocusedSprite = 2,
    };

    // Keeps its control's size at the authored one times the factor.
    class ControlResHandler : public eResChangeHandler {
    public:
        explicit ControlResHandler(gcUIControl& control) : m_control(control) {}
        void OnResChange(float factor) override;

    private:
        gcUIControl& m_control;
    };

    // 32 x 32, authored so too, sized by its sprite, no sprites; the handler joins the video
    // platform's list.
    explicit gcUIControl(cBase* owner);
    // The handler leaves the list.
    ~gcUIControl() override;
    // The widget part, then flags, sprites and both sizes; each control keeps its own
    // resolution handler.
    gcUIControl& operator=(const gcUIControl& source);

    // "General": "Control Flags"; "Sprites": "Opacity", "Size" (while the size is the
    // control's own), "Control Sprites". The block (version 7 only) around the widget's:
    // flags, opacity, the size in 720-line pixels (eVideoPlatform::GetStoredScaled), the sprite count (3)
    // and the sprites. A count other than 3 fails the read, logged; a sprite that is not
    // there leaves its slot empty. The size read is the authored one; the live size is it
    // times the back buffer's height / 720. The visit: the widget's, then the three sprites.
    static const cFields& Fields();
    // After the fields: the live size from the authored one.
    bool OnRead(unsigned int version);
    // After a block that does not read: what the block stores (the widget's opacity too) at
    // its defaults, but for the size: the live one is kept and becomes the authored one.
    void OnReadFailed();

    // Flags.
    bool GetControlFlag(int mask) const { return (m_nControlFlags & static_cast<uint32_t>(mask)) != 0; }
    void SetControlFlag(int mask, bool on);
    bool TilesTextures() const { return GetControlFlag(kTileTextures); }
    bool OverlaysFocusedSprite() const { return GetControlFlag(kOverlayFocus); }
    bool UsesSpriteSize() const { return GetControlFlag(kUseSpriteSize); }
    bool ShadowSprite() const { return GetControlFlag(kDropShadowSprite); }

    // Sprites and size.
    // The handle in slot (kEnabledSprite to kFocusedSprite); an empty one outside.
    cHandleT<eSprite> GetSprite(gcUISprite slot) const;
    // A changed handle is stored and marks the size dirty; a slot outside is ignored.
    void SetSprite(gcUISprite slot, const cHandleT<eSprite>& sprite);
    // Any slot resolves.
    bool HasAnySprite() const;
    // The live size, pixels.
    const mVec2* GetSpriteSize() const { return &m_size; }
    // A changed live width (axis 0) or height (1), size dirty; the authored size stays.
    void SetSpriteSize(int axis, float pixels);
    const mVec2& GetAuthoredSize() const { return m_authoredSize; }
    // "Enabled", "Disabled", "Focused"; "???" for any other value.
    static const char* GetSpriteText(int slot);

    // Drawing. flags is the dialog's draw word (gcSizeFlags): kSizeForced draws a control
    // that is not shown and judges it by its own enabled bit (the editor's preview),
    // kSizeMeasureChildren asks the content to measure afresh, kSizeNoPads goes to the
    // placement.
    // The slot of the state: "Disabled" when not enabled; else "Focused" for a highlighted
    // control without "Overlay Focus"; else "Enabled". That slot's sprite, else the first
    // slot's that resolves; null when none does.
    virtual const eSprite* GetSpriteToDraw(unsigned int flags) const;
    // The "Focused" sprite, null when it does not resolve.
    virtual const eSprite* GetFocusedSpriteToDraw() const;
    // The room the content needs beyond the sprite; none here.
    virtual void GetAdditionalDrawSize(mVec2* out, unsigned int flags) const;
    // Draws the content over the sprite into the content rectangle; nothing here.
    virtual void OnDraw(const eCamera& camera, const mVec2& position, const mVec2& size, float opacity, float scale,
                        float roll, unsigned int flags);
    // In a dialog and shown (or previewed), with opacity and scale not 0: the pointer test on
    // its rectangle, the 3x3 frame, the state's sprite, the focused overlay, then OnDraw.
    void Draw(const eCamera& camera, const eRect& rect, const eRect& clip, float opacity, float scale, float roll,
              unsigned int flags) override;

protected:
    // The live and the authored size at once: a subclass's default.
    void SetDefaultSize(const mVec2& pixels)
    {
        m_size = pixels;
        m_authoredSize = pixels;
    }
    // Judged by the own enabled bit under kSizeForced, else by the effective one.
    bool IsEnabledForDraw(unsigned int flags) const;
    // The larger, on each axis, of the base size (the drawn sprite's with "Use Sprite Size",
    // else the control's) and the content's, added to both; nothing for a control that is
    // not shown and keeps no visible size, unless kSizeForced.
    void OnGetSize(mVec2* size, mVec2* content, unsigned int flags) const override;

private:
    // Live size = authored x factor; size dirty.
    void ApplyResolution(float factor);
    // The stored forms of the widget's opacity, of the size and of the sprite count.
    void WriteOpacity(cWriteBlock& block) const;
    bool ReadOpacity(cReadBlock& block);
    void WriteSize(cWriteBlock& block) const;
    bool ReadSize(cReadBlock& block);
    void WriteSpriteCount(cWriteBlock& block) const;
    bool ReadSpriteCount(cReadBlock& block);
    // "Size" is edited only while the control's own size counts.
    bool EditsOwnSize() const { return !UsesSpriteSize() || !HasAnySprite(); }
    void DrawSprite(const eSprite& sprite, const eCamera& camera, const mOCS& frame, const mVec2& size,
                    float alpha) const;

    uint32_t m_nControlFlags = kDefaultControlFlags; // gcUIControlFlags
    cHandleT<eSprite> m_sprites[kNumSprites]; // by gcUISprite
    mVec2 m_size {kDefaultSize, kDefaultSize}; // live pixels
    mVec2 m_authoredSize {kDefaultSize, kDefaultSize}; // for a 720-line screen
    ControlResHandler m_controlResHandler {*this};
};

// The tables "Control Flags" and "Control Sprites".
const cEnum* cGetEnum(gcUIControl::gcUIControlFlags);
const cEnum* cGetEnum(gcUIControl::gcUISprite);

extern template class cReflected<gcUIControl, gcUIWidget>;
