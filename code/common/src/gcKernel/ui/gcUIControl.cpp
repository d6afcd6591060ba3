/*
 * Draws a widget from a small set of state sprites and reports the space it takes in a layout.
 * Drawing picks a sprite from the enabled and highlighted state, places it around a pivot, may lay
 * the focused sprite over it, and ends with the OnDraw hook. The size is held twice:
 * m_authoredSize is what the block stores, and m_size is that times the resolution factor, which
 * layout and drawing use. A read fills the authored size first, and OnRead then derives the live
 * one; a resolution change derives it again. Changes to sprites or size mark the layout dirty.
 */
#include "gcKernel/ui/gcUIControl.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <iterator>

template class cReflected<gcUIControl, gcUIWidget>;

// The unnamed argument just selects this overload by its enum type. The table is built on the
// first call and shared after that, so the returned pointer stays valid.
const cEnum* cGetEnum(gcUIControl::gcUIControlFlags)
{
    static const cEnumTable s_table("Control Flags", {
        {"Tile Textures", "Tile sprites instead of stretching them", gcUIControl::kTileTextures},
        {"Overlay Focus", "Overlays the focused sprite instead of replacing the enabled sprite",
            gcUIControl::kOverlayFocus},
        {"Use Sprite Size", "Uses the sprite size instead of the control size to size the control",
            gcUIControl::kUseSpriteSize},
        {"Drop Shadow Sprite", "Drop Shadows the sprite", gcUIControl::kDropShadowSprite},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcUIControl::gcUISprite)
{
    static const cEnumTable s_table("Control Sprites", {
        {"Enabled", "Drawn when the control is enabled and not focused", gcUIControl::kEnabledSprite},
        {"Disabled", "Drawn when the control is disabled", gcUIControl::kDisabledSprite},
        {"Focused", "Drawn when the control is focused", gcUIControl::kFocusedSprite},
    });
    return &s_table;
}

namespace {

// Slots arrive as plain ints or as enum values cast from them, so the range is checked before
// m_sprites is indexed.
bool IsSlot(int slot) { return slot >= 0 && slot < gcUIControl::kNumSprites; }

} // namespace

void gcUIControl::ControlResHandler::OnResChange(float factor) { m_control.ApplyResolution(factor); }

// The platform is handed a pointer to a member of this object, so the destructor has to take it
// back before the member goes.
gcUIControl::gcUIControl(cBase* owner) : cReflected(owner) { eVideoPlatform::AddResChangeHandler(&m_controlResHandler); }

gcUIControl::~gcUIControl() { eVideoPlatform::RemoveResChangeHandler(&m_controlResHandler); }

// m_controlResHandler is left out: it refers back to its own control and stays registered for it.
// Both sizes are copied, so the copy can rescale later without reading anything.
gcUIControl& gcUIControl::operator=(const gcUIControl& source)
{
    gcUIWidget::operator=(source);
    m_nControlFlags = source.m_nControlFlags;
    std::copy(std::begin(source.m_sprites), std::end(source.m_sprites), m_sprites);
    m_size = source.m_size;
    m_authoredSize = source.m_authoredSize;
    return *this;
}

namespace {

// Each sprite as far as it resolves: one that is not there leaves its slot empty.
bool ReadSprites(cHandleT<eSprite> (&sprites)[gcUIControl::kNumSprites], cReadBlock& block)
{
    for (cHandleT<eSprite>& sprite : sprites) {
        cReadLooseHandle(sprite, block);
    }
    // Success whatever the handles resolved to: a missing sprite does not fail the read of the
    // control.
    return true;
}

} // namespace

const cFields& gcUIControl::Fields()
{
    using C = gcUIControl;
    // The table order is the order shown; StoredAt gives the order in the block. There the sprite
    // count (3) comes just before the sprites (4), so it is checked before they are read. Opacity
    // and size go through stored forms because their stored values differ from the ones edited
    // here.
    static const cFieldTable<8, 2> s_fields("General", gcUIWidget::Properties(), {
        cField<&C::m_nControlFlags>(cPropertyDesc::Accessors<&C::SetControlFlag, &C::GetControlFlag>(
            cPropertyKind_Bool, "Control Flags", "")
            .Enum(cGetEnum(kTileTextures))).StoredAt(0),
        cGroupStart("Sprites"),
        cProperty(cPropertyDesc::Accessors<&gcUIWidget::SetOpacity, &gcUIWidget::GetOpacity>(cPropertyKind_Float,
            "Opacity", "")
            .Range(0.0, 1.0, 2)),
        cProperty(cPropertyDesc::Field<&C::m_size>(cPropertyKind_Vec2, "Size", "")
            .Range(0.0, 2048.0)
            .ApplicableIf<&C::EditsOwnSize>()
            .OnChanged<&gcUIWidget::SetSizeDirty>()),
        cField<&C::m_sprites>(cPropertyDesc::Array<&C::m_sprites>(cPropertyKind_FirstReference, "Control Sprites", "")
            .Accepts(eSprite::Type())
            .Enum(cGetEnum(kEnabledSprite))
            .OnChanged<&gcUIWidget::SetSizeDirty>())
            .ReadBy<&ReadSprites>()
            .StoredAt(4),
        cStoredForm<&C::WriteOpacity, &C::ReadOpacity>().StoredAt(1),
        cStoredForm<&C::WriteSize, &C::ReadSize>().StoredAt(2),
        cStoredForm<&C::WriteSpriteCount, &C::ReadSpriteCount>().StoredAt(3),
    });
    return s_fields;
}

void gcUIControl::SetControlFlag(int mask, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(mask);
    m_nControlFlags = on ? (m_nControlFlags | bits) : (m_nControlFlags & ~bits);
}

// A slot out of range gives an empty handle, the same as a slot with no sprite.
cHandleT<eSprite> gcUIControl::GetSprite(gcUISprite slot) const
{
    return IsSlot(slot) ? m_sprites[slot] : cHandleT<eSprite>();
}

void gcUIControl::SetSprite(gcUISprite slot, const cHandleT<eSprite>& sprite)
{
    // Setting the same sprite again changes nothing, so it does not force a new layout.
    if (IsSlot(slot) && m_sprites[slot] != sprite) {
        m_sprites[slot] = sprite;
        SetSizeDirty();
    }
}

// Asks whether a sprite resolves: a handle that is set but finds no sprite does not count.
bool gcUIControl::HasAnySprite() const
{
    return std::any_of(std::begin(m_sprites), std::end(m_sprites),
                       [](const cHandleT<eSprite>& sprite) { return sprite.Get() != nullptr; });
}

// Writes the control's own size, not that of a sprite. Axis 0 is x, 1 is y, and another axis is
// ignored. m_authoredSize stays as it was, so the next ApplyResolution replaces the value set
// here.
void gcUIControl::SetSpriteSize(int axis, float pixels)
{
    float* const component = axis == 0 ? &m_size.x : (axis == 1 ? &m_size.y : nullptr);
    if (component != nullptr && *component != pixels) {
        *component = pixels;
        SetSizeDirty();
    }
}

const char* gcUIControl::GetSpriteText(int slot)
{
    static const char* const s_names[] = {"Enabled", "Disabled", "Focused"};
    // Stops the build if a slot is added without a name; the names must also stand in the order of
    // the slot values.
    static_assert(std::size(s_names) == kNumSprites);
    return IsSlot(slot) ? s_names[slot] : "???";
}

// Scales from the authored size, not from the current one, so repeated changes do not build up: an
// authored width of 100 gives 150 at factor 1.5 and then 200 at factor 2, not 300.
void gcUIControl::ApplyResolution(float factor)
{
    m_size.Set(m_authoredSize.x * factor, m_authoredSize.y * factor);
    SetSizeDirty();
}

// A forced size pass goes by the state the control starts in, so the result does not depend on
// what has been enabled since.
bool gcUIControl::IsEnabledForDraw(unsigned int flags) const
{
    return (flags & kSizeForced) != 0 ? IsInitiallyEnabled() : IsEnabled();
}

// Disabled wins over highlighted. With the overlay flag a highlighted control keeps its enabled
// sprite here, and Draw adds the focused one on top.
const eSprite* gcUIControl::GetSpriteToDraw(unsigned int flags) const
{
    gcUISprite slot = kEnabledSprite;
    if (!IsEnabledForDraw(flags)) {
        slot = kDisabledSprite;
    } else if (!OverlaysFocusedSprite() && IsHighlighted()) {
        slot = kFocusedSprite;
    }
    if (const eSprite* const sprite = m_sprites[slot].Get()) {
        return sprite;
    }
    // The wanted slot is empty, so the first slot that resolves stands in: a highlighted control
    // with just an enabled sprite still shows that one. Null means no slot resolves.
    for (const cHandleT<eSprite>& fallback : m_sprites) {
        if (const eSprite* const sprite = fallback.Get()) {
            return sprite;
        }
    }
    return nullptr;
}

const eSprite* gcUIControl::GetFocusedSpriteToDraw() const { return m_sprites[kFocusedSprite].Get(); }

// Zero leaves the base size unchanged where OnGetSize and Draw take the larger of the two.
void gcUIControl::GetAdditionalDrawSize(mVec2* out, unsigned int /*flags*/) const { out->Set(0.0f, 0.0f); }

void gcUIControl::OnDraw(const eCamera& /*camera*/, const mVec2& /*position*/, const mVec2& /*size*/,
                         float /*opacity*/, float /*scale*/, float /*roll*/, unsigned int /*flags*/)
{
}

void gcUIControl::OnGetSize(mVec2* size, mVec2* content, unsigned int flags) const
{
    // A hidden control adds nothing to the layout unless it keeps its place or the pass is forced.
    if ((flags & kSizeForced) == 0 && !IsVisible() && !KeepsVisibleSize()) {
        return;
    }
    const eSprite* const sprite = GetSpriteToDraw(flags);
    const mVec2 base = sprite != nullptr && UsesSpriteSize() ? sprite->GetSize() : m_size;
    mVec2 extra;
    GetAdditionalDrawSize(&extra, flags);
    // The larger is taken per axis: a base of 100 x 20 with an extra of 60 x 30 needs 100 x 30. It
    // is then added to what the caller passed in, so size and content must be set beforehand.
    const mVec2 need(std::max(base.x, extra.x), std::max(base.y, extra.y));
    size->x += need.x;
    size->y += need.y;
    content->x += need.x;
    content->y += need.y;
}

void gcUIControl::DrawSprite(const eSprite& sprite, const eCamera& camera, const mOCS& frame, const mVec2& size,
                             float alpha) const
{
    // Tiling is tested first, so a control with both flags is tiled and gets no shadow.
    if (TilesTextures()) {
        sprite.DrawTiled(camera, frame, &size, alpha, 1.0f);
    } else if (ShadowSprite()) {
        sprite.DrawShadowed(camera, frame, &size, alpha, 1.0f);
    } else {
        sprite.Draw(camera, frame, &size, alpha, 1.0f);
    }
}

void gcUIControl::Draw(const eCamera& camera, const eRect& rect, const eRect& /*clip*/, float opacity, float scale,
                       float roll, unsigned int flags)
{
    if (((flags & kSizeForced) == 0 && !IsVisible()) || GetDialog() == nullptr) {
        return;
    }
    const float alpha = GetOpacity() * opacity;
    if (alpha == 0.0f) {
        return;
    }
    // A control without focus effects ignores the scale passed in but keeps its own.
    const float ownScale = GetScale() * (NoFocusedEffect() ? 1.0f : scale);
    if (ownScale == 0.0f) {
        return;
    }
    mVec2 position;
    mVec2 size;
    mVec2 contentPosition;
    mVec2 contentSize;
    GetScreenPos(&camera, rect, flags, &position, &size, &contentPosition, &contentSize);
    // Comes after the early returns, so a control that is hidden, fully transparent or scaled to
    // zero does not reach it in this pass.
    MouseOver(eRect(position, size));

    const eSprite* const sprite = GetSpriteToDraw(flags);
    mVec2 drawSize = sprite != nullptr && UsesSpriteSize() ? sprite->GetSize() : m_size;
    mVec2 extra;
    GetAdditionalDrawSize(&extra, flags);
    // A sprite drawn at its own size is not stretched to the extra size, though OnGetSize still
    // reserves that room: a 64 x 64 sprite with an extra of 200 x 30 takes 200 x 64 but is drawn
    // at 64 x 64.
    if (!UsesSpriteSize()) {
        drawSize.Set(std::max(drawSize.x, extra.x), std::max(drawSize.y, extra.y));
    }
    const float turned = WrapRoll(GetRoll() + roll);
    const bool pivots = turned != 0.0f || ownScale != 1.0f;
    const mVec2 offset = GetOffset();
    // The pivot is the offset negated, so an offset of (10, -4) gives (-10, 4). Without roll or
    // scale a null pivot is passed below instead.
    const mVec2 pivot = pivots ? mVec2(-offset.x, -offset.y) : mVec2(0.0f, 0.0f);

    if (ShowsResizableFrame()) {
        DrawResizable(camera, eRect(position, size), eRect(contentPosition, contentSize), GetResizableSprites(), alpha,
                      ownScale, turned, IsResizable3x3Tiled());
    }
    mOCS frame;
    if (sprite != nullptr) {
        eSprite::CalcPivotTransform(contentPosition, contentSize, turned, ownScale, pivots ? &pivot : nullptr, &frame);
        DrawSprite(*sprite, camera, frame, drawSize, alpha);
    }
    if (OverlaysFocusedSprite() && IsHighlighted() && IsEnabledForDraw(flags)) {
        const eSprite* const focused = GetFocusedSpriteToDraw();
        // The fallback in GetSpriteToDraw may already have returned the focused sprite; drawing it
        // again would blend it twice.
        if (focused != nullptr && focused != sprite) {
            eSprite::CalcPivotTransform(contentPosition, contentSize, turned, ownScale, pivots ? &pivot : nullptr,
                                        &frame);
            DrawSprite(*focused, camera, frame, drawSize, alpha);
        }
    }
    // Runs even when no sprite was found, so a control can draw its content without one.
    OnDraw(camera, contentPosition, contentSize, alpha, ownScale, turned, flags);
}

void gcUIControl::WriteOpacity(cWriteBlock& block) const { block.Write(GetOpacityByte()); }

bool gcUIControl::ReadOpacity(cReadBlock& block)
{
    uint8_t opacity = 255;
    block.Read(opacity);
    SetOpacityByte(opacity);
    return true;
}

// Hands over the live and the authored value per axis, because the Size property edits m_size
// while the block holds the authored size that ReadSize takes back.
void gcUIControl::WriteSize(cWriteBlock& block) const
{
    block.Write(eVideoPlatform::GetStoredScaled(m_size.x, m_authoredSize.x));
    block.Write(eVideoPlatform::GetStoredScaled(m_size.y, m_authoredSize.y));
}

// Leaves m_size stale until OnRead applies the resolution.
bool gcUIControl::ReadSize(cReadBlock& block)
{
    block.Read(m_authoredSize.x);
    block.Read(m_authoredSize.y);
    return true;
}

void gcUIControl::WriteSpriteCount(cWriteBlock& block) const { block.Write(int32_t {kNumSprites}); }

bool gcUIControl::ReadSpriteCount(cReadBlock& block)
{
    int32_t count = 0;
    block.Read(count);
    // The sprite array has a fixed length, so another count would make ReadSprites take the wrong
    // amount from the block.
    if (count != kNumSprites) {
        cLogError_("gcUIControl: [%s] has %d sprites, not %d.", GetName(), count, kNumSprites);
        return false;
    }
    return true;
}

bool gcUIControl::OnRead(unsigned int /*version*/)
{
    ApplyResolution(eVideoPlatform::GetResolutionMultiplier());
    return true;
}

// Puts flags, opacity and sprites back to defaults, so that a read that broke off does not leave
// half of the stored state behind.
void gcUIControl::OnReadFailed()
{
    m_nControlFlags = kDefaultControlFlags;
    SetOpacityByte(255);
    std::fill(std::begin(m_sprites), std::end(m_sprites), cHandleT<eSprite>());
    m_authoredSize = m_size;
}
