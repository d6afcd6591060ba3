/*
 * Implements the base behaviour of an interface widget that sits in nested groups under a dialog:
 * where it lies, how big it is, whether it shows or takes focus, and how it is stored. Much of its
 * state lives in one flag word; a layout change marks the widget and its enclosing groups dirty,
 * and the next GetSize recomputes and caches the result. Enabling and showing keep the widget's
 * own wish apart from the effective state, which also depends on the parent group. Messages go to
 * the widget's handlers, and SendRecursive climbs through the groups to the dialog until one
 * handles them. Offsets and pads exist twice, as authored and as scaled to the screen.
 */
#include "gcKernel/ui/gcUIWidget.h"

#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUIWidgetGroup.h"

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcStateMessages.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eViewport.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mVec4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

template class cReflected<gcUIWidget, cNamed>;

// Shared by all widgets. GetSize and GetScreenPos add these on top of a widget's own pads unless
// kSizeNoPads is given.
float gcUIWidget::s_extraPadLeft = 0.0f;
float gcUIWidget::s_extraPadTop = 0.0f;
float gcUIWidget::s_extraPadRight = 0.0f;
float gcUIWidget::s_extraPadBottom = 0.0f;

namespace {

// The effects ease towards their goal by this share of the way each step.
constexpr float kEaseKeep = 0.8f;
// Adds up to 1 with kEaseKeep, so a value at its goal stays there. A scale going from 1 to 2 runs
// through about 1.2, 1.36 and 1.488. The share is taken per call, not per unit of time.
constexpr float kEaseTake = 0.2f;
// The pulse's goal swings between 0.85 and 1.15; the eased scale trails it.
constexpr float kPulseAmplitude = 0.15f;
constexpr float kScaleUpGoal = 2.0f;
constexpr float kEffectEnd = 0.01f; // how near its goal an effect ends

// Half away from zero, into a 16-bit field.
int16_t RoundToInt16(float value) { return static_cast<int16_t>(std::lround(value)); }

// Truncated towards zero.
int16_t TruncateToInt16(float value) { return static_cast<int16_t>(static_cast<int>(value)); }

// Clamping comes first because converting an out-of-range float to a byte is undefined. The
// fraction is cut, so 0.5 becomes 127 and only a full 1.0 gives 255.
uint8_t ToOpacityByte(float opacity) { return static_cast<uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f); }

// Rounds to the nearest step but does not clamp, so the scaled value must fit 0 to 65535.
uint16_t ToScaleWord(float scale) { return static_cast<uint16_t>(std::lround(scale * gcUIWidget::kScaleUnit)); }

bool NameIs(const gcUIWidget& widget, const char* name) { return std::strcmp(widget.GetName(), name) == 0; }

} // namespace

// The unnamed parameter only selects the overload by its type; its value is ignored. The table is
// built on the first call and lives until the program ends, so the pointer may be kept.
const cEnum* cGetEnum(gcUIWidget::gcUIWidgetFlags)
{
    // Holds the bits that can be set by name. Bits worked out at run time, such as kEnabled,
    // kVisible, kFocused and kSizeDirty, are left out.
    static const cEnumTable s_table("Widget Flags", {
        {"Initially Enabled", gcUIWidget::kInitiallyEnabled},
        {"Initially Visible", gcUIWidget::kInitiallyVisible},
        {"Focusable", gcUIWidget::kFocusable},
        {"NoFocusedEffect", gcUIWidget::kNoFocusedEffect},
        {"Keep Visible Size", gcUIWidget::kKeepVisibleSize},
        {"No Confirm", gcUIWidget::kNoConfirm},
        {"No Mouse", gcUIWidget::kNoMouse},
        {"3x3 Resizable", gcUIWidget::kResizable3x3},
        {"3x3 Resizable Tile Textures", gcUIWidget::kResizable3x3Tiled},
        {"3x3 Resizable Focused", gcUIWidget::kResizable3x3Focused},
        {"3x3 Resizable MouseOver", gcUIWidget::kResizable3x3MouseOver},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcUIWidget::gcUIEffect)
{
    static const cEnumTable s_table("UIEffect", {
        {"None", gcUIWidget::kNone},
        {"ScalePulse", gcUIWidget::kScalePulse},
        {"ScalePulseWhenFocused", gcUIWidget::kScalePulseWhenFocused},
        {"ScaleUpAndFade", gcUIWidget::kScaleUpAndFade},
        {"FadeOut", gcUIWidget::kFadeOut},
        {"Typewriter", gcUIWidget::kTypewriter},
    });
    return &s_table;
}

const char* GetNeighborText(int direction)
{
    static const char* const s_names[] = {"Left", "Right", "Up", "Down"};
    static_assert(std::size(s_names) == gcUIWidget::kNumNeighbors);
    return direction >= 0 && direction < gcUIWidget::kNumNeighbors ? s_names[direction] : "???";
}

// Passes a resolution change on to the widget, which rescales itself from its authored values.
void gcUIWidget::WidgetResHandler::OnResChange(float factor) { m_widget.ApplyResolution(factor); }

// The dialog is found by climbing the owners, so it is known here only if the owner chain already
// leads to it. Otherwise it stays null until InsertIntoDialog sets it.
gcUIWidget::gcUIWidget(cBase* owner) : cReflected(owner), m_pDialog(GetParentDialog())
{
    for (gcNeighbor& neighbor : m_neighbors) {
        neighbor.handle = cHandleT<gcUIDialog>(m_pDialog);
    }
    // Registers the address of a member, so the destructor has to take it out again before the
    // widget's memory goes.
    eVideoPlatform::AddResChangeHandler(&m_resHandler);
}

gcUIWidget::~gcUIWidget()
{
    // Runs before ForgetControl because links from neighbours are recognised by resolving their
    // handles through the dialog.
    Detach();
    if (m_pDialog != nullptr) {
        m_pDialog->ForgetControl(this);
    }
    eVideoPlatform::RemoveResChangeHandler(&m_resHandler);
}

gcUIWidget& gcUIWidget::operator=(const gcUIWidget& source)
{
    cNamed::operator=(source);
    m_nFlags = source.m_nFlags;
    m_origin = source.m_origin;
    std::copy(std::begin(source.m_offset), std::end(source.m_offset), m_offset);
    std::copy(std::begin(source.m_pads), std::end(source.m_pads), m_pads);
    std::copy(std::begin(source.m_authoredOffset), std::end(source.m_authoredOffset), m_authoredOffset);
    std::copy(std::begin(source.m_authoredPads), std::end(source.m_authoredPads), m_authoredPads);
    m_fRoll = source.m_fRoll;
    m_nOpacity = source.m_nOpacity;
    m_handlers = source.m_handlers;
    // A neighbour is stored as a handle that means something only within one dialog. Within the
    // same dialog the handles can be copied as they are; a widget copied into a different dialog
    // keeps them only if it also takes over its source's slot, and otherwise starts without
    // neighbours.
    if (source.m_pDialog == m_pDialog) {
        for (int i = 0; i < kNumNeighbors; ++i) {
            m_neighbors[i].sub = source.m_neighbors[i].sub;
        }
    } else if (m_pDialog != nullptr && GetParentGroup() != nullptr && !gcUIWidgetGroup::IsInteractiveCopy() &&
               !source.m_handle.IsEmpty()) {
        // A copy of a whole dialog: each widget stands in its source's slot, so the
        // neighbours' handles hold in the copy too.
        m_handle = source.m_handle;
        m_pDialog->ReplaceControl(this);
        for (int i = 0; i < kNumNeighbors; ++i) {
            m_neighbors[i].sub = source.m_neighbors[i].sub;
        }
    } else {
        for (gcNeighbor& neighbor : m_neighbors) {
            neighbor.sub = cSubHandleT<gcUIWidget>();
        }
    }
    // Whichever branch ran, the dialog half points to this widget's own dialog and never to the
    // source's.
    for (gcNeighbor& neighbor : m_neighbors) {
        neighbor.handle = cHandleT<gcUIDialog>(m_pDialog);
    }
    SetSizeDirty();
    return *this;
}

namespace {

// What a read sets for the first updates is no part of the widget's stored state.
void WriteStoredFlags(const uint32_t& flags, cWriteBlock& block)
{
    block.Write(flags & ~(gcUIWidget::kInitialUpdatePending | gcUIWidget::kInitialUpdateUIPending));
}

// The dialog half of each neighbour is stepped over: it becomes the owning dialog.
bool ReadNeighbors(gcUIWidget::gcNeighbor (&neighbors)[gcUIWidget::kNumNeighbors], cReadBlock& block)
{
    for (gcUIWidget::gcNeighbor& neighbor : neighbors) {
        // The skipped handle must still be consumed, or the read of the widget half below would
        // start in the wrong place.
        cHandle::SkipRead(block, cMemPool::GetPoolFromPtr(&neighbor));
        uint32_t widget = 0;
        block.Read(widget);
        neighbor.sub = cSubHandleT<gcUIWidget>(widget);
    }
    return true;
}

} // namespace

const cFields& gcUIWidget::Fields()
{
    using W = gcUIWidget;
    // Serves both property editing and storage. StoredAt gives the place in the stored form, 0 to
    // 7 with each used once, so it is independent of the order of the property entries. The first
    // template argument matches the fourteen entries listed.
    static const cFieldTable<14, 2> s_fields("General", cNamed::Properties(), {
        cField<&W::m_nFlags>(cPropertyDesc::Accessors<&W::SetWidgetFlag, &W::GetWidgetFlag>(cPropertyKind_Bool,
            "Widget Flags", "")
            .Enum(cGetEnum(kInitiallyEnabled)))
            .WriteBy<&WriteStoredFlags>()
            .StoredAt(0),
        cGroupStart("Positioning"),
        cProperty(cPropertyDesc::Field<&W::m_origin>(cPropertyKind_Enum, "Origin", "Anchor within widget group")),
        cProperty(cPropertyDesc::Accessors<&W::SetOffset, &W::GetOffset>(cPropertyKind_Vec2, "Offset", "Pixel offset")
            .Range(-2048.0, 2048.0)),
        cProperty(cPropertyDesc::Accessors<&W::SetRoll, &W::GetRoll>(cPropertyKind_Float, "Roll", "Roll")
            .Range(-180.0, 180.0)),
        cProperty(cPropertyDesc::Accessors<&W::SetCellPadLeftTop, &W::GetCellPadLeftTop>(cPropertyKind_Vec2,
            "Left/Top Pad", "")
            .Range(0.0, 2048.0)),
        cProperty(cPropertyDesc::Accessors<&W::SetCellPadRightBottom, &W::GetCellPadRightBottom>(cPropertyKind_Vec2,
            "Right/Bottom Pad", "")
            .Range(0.0, 2048.0)),

        // The stored fields, in the order the visit takes them, each at its place.
        cField<&W::m_handle>().StoredAt(1),
        cField<&W::m_neighbors>().ReadBy<&ReadNeighbors>().StoredAt(2),
        cStoredForm<&W::WriteOrigin, &W::ReadOrigin>().StoredAt(3),
        cField<&W::m_authoredOffset>().StoredAt(4), // SetOffset keeps it; the live one follows
        cStoredForm<&W::WritePads, &W::ReadPads>().StoredAt(5),
        cField<&W::m_fRoll>().Since(6).StoredAt(6),
        cField<&W::m_handlers>().ReadBy<&cReadWholeArray<cBaseArrayT<gcMessageHandler>>>().StoredAt(7),
    });
    return s_fields;
}

// The mask may hold several bits, and the others stay untouched. Nobody is told of the change, so
// a caller that has to inform the dialog saves the old flags first and then calls NotifyDialog.
void gcUIWidget::SetFlagBits(uint32_t bits, bool on)
{
    m_nFlags = on ? (m_nFlags | bits) : (m_nFlags & ~bits);
}

// Setter behind the flag properties. It writes the raw bit only: unlike Enable and Show, it
// neither recomputes the effective state nor sends a message.
void gcUIWidget::SetWidgetFlag(int mask, bool on) { SetFlagBits(static_cast<uint32_t>(mask), on); }

// A widget that cannot take focus is never highlighted, even under the mouse. For a focusable one,
// the mouse counts only if the widget uses it.
bool gcUIWidget::IsHighlighted() const
{
    if (!IsFocusable()) {
        return false;
    }
    return IsFocused() || (UsesMouse() && IsMouseOver());
}

// The setting is inherited: it holds if the widget itself or a group anywhere above it carries the
// flag.
bool gcUIWidget::KeepsVisibleSize() const
{
    for (const gcUIWidget* widget = this; widget != nullptr; widget = widget->GetParentGroup()) {
        if (widget->Has(kKeepVisibleSize)) {
            return true;
        }
    }
    return false;
}

gcUIDialog* gcUIWidget::GetParentDialog() const
{
    const cBase* outermost = this;
    // The cast holds because outermost is either this widget or a group reached from it, and a
    // group is a widget too. The loop ends at the topmost group, whose owner is then tested for
    // being a dialog.
    while (const gcUIWidgetGroup* const group = static_cast<const gcUIWidget*>(outermost)->GetParentGroup()) {
        outermost = group;
    }
    cBase* const owner = outermost->GetOwner();
    return owner != nullptr && owner->IsA(gcUIDialog::Type()) ? static_cast<gcUIDialog*>(owner) : nullptr;
}

// Rebinds the neighbours as well, since their handles are resolved through the dialog stored
// beside them. A null dialog clears the links and registers the widget nowhere.
void gcUIWidget::InsertIntoDialog(gcUIDialog* dialog)
{
    m_pDialog = dialog;
    for (gcNeighbor& neighbor : m_neighbors) {
        neighbor.handle = cHandleT<gcUIDialog>(dialog);
    }
    if (dialog != nullptr) {
        dialog->CreateControl(this);
    }
}

gcUIWidgetGroup* gcUIWidget::GetParentGroup() const
{
    cBase* const owner = GetOwner();
    return owner != nullptr && owner->IsA(gcUIWidgetGroup::Type()) ? static_cast<gcUIWidgetGroup*>(owner) : nullptr;
}

// Finds the top of the nearest unbroken run of focusable groups, which need not be the outermost
// one overall. With focusable A in focusable B, in a plain C, in a focusable D, a widget inside A
// gets B. The climb also ends at a group owned directly by stop. Without a focusable group the
// answer is the widget itself, or null if it cannot take focus.
gcUIWidget* gcUIWidget::GetOuterMostFocusable(const gcUIWidget* stop)
{
    for (gcUIWidgetGroup* group = GetParentGroup(); group != nullptr; group = group->GetParentGroup()) {
        if (!group->IsFocusable()) {
            continue;
        }
        const gcUIWidgetGroup* const outer = group->GetParentGroup();
        if (group->GetOwner() == stop || outer == nullptr || !outer->IsFocusable()) {
            return group;
        }
    }
    return IsFocusable() ? this : nullptr;
}

// Trades places with another widget in the group's draw order. Outside a group there is no order
// to change, and the result is false.
bool gcUIWidget::PushPull(bool back)
{
    gcUIWidgetGroup* const group = GetParentGroup();
    return group != nullptr && group->SwapInDrawOrder(this, back);
}

// Resolves the handles on each call instead of keeping a pointer, so the result may be null and
// should not be held for long. The direction is not checked here and must be below kNumNeighbors.
gcUIWidget* gcUIWidget::GetNeighborWidget(gcUINeighbor direction) const
{
    const gcNeighbor& neighbor = m_neighbors[direction];
    const gcUIDialog* const dialog = neighbor.handle.Get();
    return dialog != nullptr ? dialog->GetOpenControl(neighbor.sub) : nullptr;
}

void gcUIWidget::Detach()
{
    // A null link is taken to mean that the widget stands in no group, and then the search for
    // neighbour links is skipped as well.
    if (m_pNextZ == nullptr) {
        return;
    }
    gcUIWidgetGroup* const group = GetParentGroup();
    gcUICell cell;
    if (group != nullptr && group->FindWidgetCell(this, &cell)) {
        group->RemoveCellWidget(cell, this);
    }
    ForgetAsNeighbor();
}

// Compares each of the dialog's controls in each direction, because a widget does not know who
// points at it. Empty slots in the control list are passed over, and only the widget half of a
// matching link is cleared.
void gcUIWidget::ForgetAsNeighbor()
{
    for (int i = 0; m_pDialog != nullptr && i < m_pDialog->GetNumControls(); ++i) {
        gcUIWidget* const other = m_pDialog->GetControlByIndex(i);
        for (int direction = 0; other != nullptr && other != this && direction < kNumNeighbors; ++direction) {
            if (other->GetNeighborWidget(static_cast<gcUINeighbor>(direction)) == this) {
                other->m_neighbors[direction].sub = cSubHandleT<gcUIWidget>();
            }
        }
    }
}

// Returns the live offset, in pixels, from its fixed-point form. At a resolution multiplier of 2,
// an ordinary widget given the offset (10, 5) answers (20, 10).
mVec2 gcUIWidget::GetOffset() const
{
    return mVec2(static_cast<float>(m_offset[0]) / kOffsetUnit, static_cast<float>(m_offset[1]) / kOffsetUnit);
}

mVec2 gcUIWidget::GetCellPadLeftTop() const { return mVec2(m_pads[0], m_pads[1]); }

mVec2 gcUIWidget::GetCellPadRightBottom() const { return mVec2(m_pads[2], m_pads[3]); }

// A few authored layouts depend on offsets that do not follow the screen: the two damage
// sprites stay where they are authored, and the scroll window at height 130 keeps its
// height and moves down by 20 authored lines' worth.
void gcUIWidget::SetOffset(const mVec2& pixels)
{
    // The live offset starts as the authored one, so a case below that assigns nothing leaves the
    // widget unscaled.
    for (int axis = 0; axis < 2; ++axis) {
        m_authoredOffset[axis] = RoundToInt16((axis == 0 ? pixels.x : pixels.y) * kOffsetUnit);
        m_offset[axis] = m_authoredOffset[axis];
    }
    const float factor = eVideoPlatform::GetResolutionMultiplier();
    // An exact comparison: for a y of precisely 130, a widget with any other name than the scroll
    // window's keeps both axes as authored.
    if (pixels.y != 130.0f) {
        if (!NameIs(*this, "UISprElecDamageL") && !NameIs(*this, "UISprElecDamageR")) {
            m_offset[0] = RoundToInt16(factor * pixels.x * kOffsetUnit);
            m_offset[1] = RoundToInt16(factor * pixels.y * kOffsetUnit);
        }
    } else if (NameIs(*this, "UIGrpScrollWindow")) {
        m_offset[0] = RoundToInt16(factor * pixels.x * kOffsetUnit);
        m_offset[1] = TruncateToInt16(factor * 20.0f + static_cast<float>(m_offset[1]));
    }
    SetSizeDirty();
}

// Changes the live pads only and cuts fractions, so 7.9 becomes 7. WritePads works the stored
// value back from the live one.
void gcUIWidget::SetCellPadLeftTop(const mVec2& pixels)
{
    m_pads[0] = TruncateToInt16(pixels.x);
    m_pads[1] = TruncateToInt16(pixels.y);
}

void gcUIWidget::SetCellPadRightBottom(const mVec2& pixels)
{
    m_pads[2] = TruncateToInt16(pixels.x);
    m_pads[3] = TruncateToInt16(pixels.y);
}

// Roll affects layout because GetSize returns the upright box around the turned widget.
void gcUIWidget::SetRoll(float degrees)
{
    m_fRoll = WrapRoll(degrees);
    SetSizeDirty();
}

// Sets the live and the authored scale alike without marking the size dirty; SetScale is the
// variant that does both.
void gcUIWidget::SetScaleBoth(float scale)
{
    m_nScale = ToScaleWord(scale);
    m_nAuthoredScale = m_nScale;
}

void gcUIWidget::SetScale(float scale)
{
    SetScaleBoth(scale);
    SetSizeDirty();
}

// PlayEffect and the fading effects write the same field, so a value set here does not outlast
// them.
void gcUIWidget::SetOpacity(float opacity) { m_nOpacity = ToOpacityByte(opacity); }

void gcUIWidget::SetEffectOpacity(float opacity) { m_nEffectOpacity = ToOpacityByte(opacity); }

void gcUIWidget::SetFocusable(bool focusable, bool notify)
{
    if (IsFocusable() == focusable) {
        return;
    }
    // Taken before the change, so that the dialog can compare the flags before and after.
    const unsigned int oldFlags = m_nFlags;
    SetFlagBits(kFocusable, focusable);
    if (notify) {
        NotifyDialog(oldFlags);
    }
}

// Must be called after the change, since the new flags are read here while the old ones come from
// the caller.
void gcUIWidget::NotifyDialog(unsigned int oldFlags)
{
    if (gcUIDialog* const dialog = GetDialog()) {
        dialog->OnControlChanged(this, oldFlags, m_nFlags);
    }
}

// A group's size depends on what it holds, so the whole chain upwards is marked. GetSize clears
// the mark one widget at a time.
void gcUIWidget::SetSizeDirty()
{
    for (gcUIWidget* widget = this; widget != nullptr; widget = widget->GetParentGroup()) {
        widget->SetFlagBits(kSizeDirty, true);
    }
}

// The components follow the order of a widget's own pads: left, top, right, bottom.
void gcUIWidget::SetExtraCellPadding(const mVec4& pixels)
{
    s_extraPadLeft = pixels.x;
    s_extraPadTop = pixels.y;
    s_extraPadRight = pixels.z;
    s_extraPadBottom = pixels.w;
}

// Starts from the authored values each time, not from the previous live ones, so repeated changes
// of resolution do not pile up rounding. An authored pad of 5 becomes 7 at a factor of 1.5 and is
// 5 again at a factor of 1.
void gcUIWidget::ApplyResolution(float factor)
{
    for (int axis = 0; axis < 2; ++axis) {
        m_offset[axis] = TruncateToInt16(static_cast<float>(m_authoredOffset[axis]) * factor);
    }
    for (int side = 0; side < 4; ++side) {
        m_pads[side] = TruncateToInt16(static_cast<float>(m_authoredPads[side]) * factor);
    }
    SetSizeDirty();
}

// Records only the widget's own wish; HandleEnable decides whether it takes effect. Inside a
// disabled group the wish is kept while the widget stays disabled.
void gcUIWidget::Enable(bool on)
{
    if (IsInitiallyEnabled() == on) {
        return;
    }
    SetFlagBits(kInitiallyEnabled, on);
    SetSizeDirty();
    HandleEnable(true);
}

// Works like Enable, with HandleShow deriving the effective state and keeping the group's count.
void gcUIWidget::Show(bool on)
{
    if (IsInitiallyVisible() == on) {
        return;
    }
    SetFlagBits(kInitiallyVisible, on);
    SetSizeDirty();
    HandleShow(true);
}

// Effective means wished for here and in force in the parent group. The result is true only if the
// effective bit changed.
bool gcUIWidget::HandleEnable(bool notify)
{
    const gcUIWidgetGroup* const group = GetParentGroup();
    const bool effective = IsInitiallyEnabled() && (group == nullptr || group->IsEnabled());
    if (effective == IsEnabled()) {
        return false;
    }
    const unsigned int oldFlags = m_nFlags;
    SetFlagBits(kEnabled, effective);
    if (notify) {
        NotifyDialog(oldFlags);
    }
    return true;
}

bool gcUIWidget::HandleShow(bool notify)
{
    gcUIWidgetGroup* const group = GetParentGroup();
    const bool effective = IsInitiallyVisible() && (group == nullptr || group->IsVisible());
    if (effective == IsVisible()) {
        return false;
    }
    // The early return above lets only real changes through, so a widget is counted once when it
    // appears and once when it goes.
    if (group != nullptr && effective) {
        ++group->m_nVisibleChildren;
        // Every group above that showed nothing now shows one.
        for (gcUIWidgetGroup* above = group->GetParentGroup(); above != nullptr && above->m_nVisibleChildren == 0;
             above = above->GetParentGroup()) {
            above->m_nVisibleChildren = 1;
        }
    } else if (group != nullptr && group->m_nVisibleChildren > 0) {
        --group->m_nVisibleChildren;
    }
    const unsigned int oldFlags = m_nFlags;
    SetFlagBits(kVisible, effective);
    // Sent after the flag is set, so handlers already see the new state. It goes out even when
    // notify is false, which silences only the dialog.
    SendSystem(effective ? gcStateMessages::kUIShown : gcStateMessages::kUIHidden, gcEventStackData());
    if (notify) {
        NotifyDialog(oldFlags);
    }
    return true;
}

// Losing focus is possible at any time, but gaining it needs CanFocus. The flag changes before the
// message goes out, and asking for the present state sends nothing.
void gcUIWidget::Focus(bool focus, bool /*notify*/)
{
    if (IsFocused() == focus || (focus && !CanFocus())) {
        return;
    }
    SetFlagBits(kFocused, focus);
    SendSystem(focus ? gcStateMessages::kUIFocused : gcStateMessages::kUIUnfocused, gcEventStackData());
}

// Capture can be switched on only while the widget has focus, but switched off at any time.
void gcUIWidget::CaptureFocus(bool on)
{
    if (!on || IsFocused()) {
        SetFlagBits(kCapturesFocus, on);
    }
}

// Starts the effect from phase zero. With kNone the widget is not reset at once: the playing flag
// stays up until UpdateEffect finds effect opacity and scale both at 1.
void gcUIWidget::PlayEffect(gcUIEffect effect)
{
    m_nEffectPhase = 0;
    m_effect = effect;
    if (effect == kNone) {
        UpdateEffect(cTimeValue(0));
        return;
    }
    // Leaves a mark on each enclosing group that something inside it is playing an effect.
    for (gcUIWidgetGroup* group = GetParentGroup(); group != nullptr; group = group->GetParentGroup()) {
        group->m_nGroupFlags |= gcUIWidgetGroup::kChildPlayingEffect;
    }
    SetFlagBits(kPlayingEffect, true);
    // The fades work by shrinking the current opacity, so they need a full starting value; an
    // opacity set earlier is overwritten.
    if (effect == kScaleUpAndFade) {
        SetScale(1.0f);
        m_nOpacity = 255;
    } else if (effect == kFadeOut) {
        m_nOpacity = 255;
    }
}

// One pulse lasts a second, and the phase wraps at that many ticks, which must fit the 16-bit
// field. At a quarter of the way the sine is 1 and the goal 1.15, so a scale of 1.0 moves to 1.0 *
// 0.8 + 1.15 * 0.2 = 1.03.
void gcUIWidget::StepScalePulse(cTimeValue dt)
{
    constexpr int kTicks = cTimeValue::TICKS_PER_SECOND;
    m_nEffectPhase = static_cast<uint16_t>((m_nEffectPhase + (static_cast<int>(dt) & 0xFFFF)) % kTicks);
    const float turn = static_cast<float>(m_nEffectPhase) / static_cast<float>(kTicks) * 2.0f * 3.14159265f;
    SetScale((std::sin(turn) * kPulseAmplitude + 1.0f) * kEaseTake + GetScale() * kEaseKeep);
}

void gcUIWidget::UpdateEffect(cTimeValue dt)
{
    // Read once before the switch, so each case computes from the values before this step even if
    // it changes them on the way.
    const float e = GetEffectOpacity();
    const float o = static_cast<float>(m_nOpacity) / 255.0f;
    const float s = GetScale();
    switch (m_effect) {
    case kNone:
        if (e != 1.0f) {
            m_nEffectOpacity = ToOpacityByte(e * kEaseKeep + kEaseTake);
        } else if (s == 1.0f) {
            SetFlagBits(kPlayingEffect, false);
        } else {
            SetScale(s * kEaseKeep + kEaseTake);
        }
        break;
    case kScalePulse:
        StepScalePulse(dt);
        break;
    case kScalePulseWhenFocused:
        // A dialog's focus joins the test once dialogs hold widgets.
        if (IsHighlighted() && !NoFocusedEffect()) {
            StepScalePulse(dt);
        }
        break;
    case kScaleUpAndFade: {
        float scale = s * kEaseKeep + kScaleUpGoal * kEaseTake;
        float alpha = e * o * kEaseKeep;
        if (std::fabs(scale - kScaleUpGoal) <= kEffectEnd) {
            // PlayEffect calls UpdateEffect again for kNone, which may move the scale. The final
            // values are therefore written after it: scale 1 and opacity 0.
            PlayEffect(kNone);
            scale = 1.0f;
            alpha = 0.0f;
        }
        SetScale(scale);
        m_nOpacity = ToOpacityByte(alpha);
        break;
    }
    // Loses a fifth per step and cuts the fraction, so at full effect opacity the byte goes 255,
    // 204, 163, 130. At 3 the next value would be about 0.009, below kEffectEnd, and the effect
    // ends at 0. The widget is then transparent, yet its visible flag stays set.
    case kFadeOut: {
        const float alpha = e * o * kEaseKeep;
        if (std::fabs(alpha) <= kEffectEnd) {
            PlayEffect(kNone);
            m_nOpacity = 0;
        } else {
            m_nOpacity = ToOpacityByte(alpha);
        }
        break;
    }
    case kTypewriter:
        break;
    }
}

// Remembers whether a handler takes the update message, so that Update need not ask each time. If
// the handlers change later, the pending flag has to be set again, as OnRead does.
void gcUIWidget::InitialUpdate()
{
    SetFlagBits(kUpdateEmpty, !ProcessesMessage(gcStateMessages::GetSystemMessage(gcStateMessages::kUIUpdate)));
}

void gcUIWidget::InitialUpdateUI()
{
    SetFlagBits(kUpdateUIEmpty, !ProcessesMessage(gcStateMessages::GetSystemMessage(gcStateMessages::kUIUpdateUI)));
}

void gcUIWidget::Update(cTimeValue /*dt*/, const gcEventStackData& frame)
{
    // Has to come before the test below, which relies on the flag that InitialUpdate works out.
    if (Has(kInitialUpdatePending)) {
        SetFlagBits(kInitialUpdatePending, false);
        InitialUpdate();
    }
    if (IsFocused() && !UpdateEmpty()) {
        SendSystem(gcStateMessages::kUIUpdate, frame);
    }
}

// Unlike Update, this runs without regard to focus. The effect is stepped first, so handlers see
// the values of the current step.
void gcUIWidget::UpdateUI(cTimeValue dt, const gcEventStackData& frame)
{
    if (Has(kInitialUpdateUIPending)) {
        SetFlagBits(kInitialUpdateUIPending, false);
        InitialUpdateUI();
    }
    if (IsPlayingEffect()) {
        UpdateEffect(dt);
    }
    if (!UpdateUIEmpty()) {
        SendSystem(gcStateMessages::kUIUpdateUI, frame);
    }
}

// With confirming switched off, no message is sent and the answer is a fixed 1.
float gcUIWidget::OnConfirm(const gcEventStackData& frame)
{
    return NoConfirm() ? 1.0f : SendSystem(gcStateMessages::kUIConfirm, frame);
}

float gcUIWidget::OnBack(const gcEventStackData& frame) { return SendSystem(gcStateMessages::kUIBack, frame); }

bool gcUIWidget::IsUpdateEmpty(bool ui, bool /*self*/) const { return ui ? UpdateUIEmpty() : UpdateEmpty(); }

// Reaches this widget's own handlers and nobody else; SendRecursive is the form that passes a
// message upwards.
float gcUIWidget::Send(const gcEnumEntryRef& message, const gcEventParams& params, const gcEventStackData& frame)
{
    return gcMessageHandler::Send(m_handlers, message, params, frame);
}

bool gcUIWidget::ProcessesMessage(const gcEnumEntryRef& message) const
{
    return gcMessageHandler::AnyProcesses(m_handlers, message);
}

// Tries the widget's handlers first, then the parent group, and the dialog last. The separate
// handled flag is needed because the returned number does not tell whether anyone took the
// message. Parameters are filled in anew at each level instead of being passed along.
float gcUIWidget::SendRecursive(const gcEnumEntryRef& message, const gcEventStackData& frame)
{
    gcEventParams params;
    GetEventParams(&params);
    params.eventHandled = 0;
    bool handled = false;
    const float result = gcMessageHandler::Send(m_handlers, message, params, frame, &handled);
    if (handled) {
        return result;
    }
    if (gcUIWidgetGroup* const group = GetParentGroup()) {
        return group->SendRecursive(message, frame);
    }
    if (m_pDialog == nullptr) {
        return result;
    }
    gcEventParams dialogParams;
    m_pDialog->GetEventParams(&dialogParams);
    return m_pDialog->Send(message, dialogParams, frame);
}

// Resets the whole structure first, so nothing of a reused one survives. Without a dialog the
// participants keep their default values.
void gcUIWidget::GetEventParams(gcEventParams* out) const
{
    *out = gcEventParams();
    out->initiator = const_cast<gcUIWidget*>(this);
    if (m_pDialog != nullptr) {
        out->participants[0] = m_pDialog->GetParticipant1().Get();
        out->participants[1] = m_pDialog->GetParticipant2().Get();
    }
}

float gcUIWidget::SendSystem(int message, const gcEventStackData& frame)
{
    gcEventParams params;
    GetEventParams(&params);
    // Handlers are given this local copy, not a reference to the caller's frame.
    const gcEventStackData copy = frame;
    return Send(gcStateMessages::GetSystemMessage(static_cast<gcStateMessages::gcSystemMessage>(message)), params,
                copy);
}

// Adds up pads, frame borders and content, then turns the sum and caches it. A widget that is not
// dirty answers from the cache, unless kSizeForced asks for a fresh result that also counts a
// hidden widget.
void gcUIWidget::GetSize(mVec2* size, mVec2* content, unsigned int flags) const
{
    if (!IsSizeDirty() && (flags & kSizeForced) == 0) {
        *size = m_cachedSize;
        *content = m_cachedContentSize;
        return;
    }
    content->Set(0.0f, 0.0f);
    // A hidden widget adds no pads or frame of its own unless its size is to be kept. The shared
    // extra padding below is added either way.
    const bool countsVisible = (flags & kSizeForced) != 0 || IsVisible() || KeepsVisibleSize();
    size->Set(0.0f, 0.0f);
    if ((flags & kSizeNoPads) == 0) {
        if (countsVisible) {
            size->Set(static_cast<float>(m_pads[0] + m_pads[2]), static_cast<float>(m_pads[1] + m_pads[3]));
        }
        size->x += s_extraPadLeft + s_extraPadRight;
        size->y += s_extraPadTop + s_extraPadBottom;
    }
    if (countsVisible && (flags & kSizeNoContent) == 0 && HasResizableFrame()) {
        float widths[3];
        float heights[3];
        // Asks with empty content because only the outer rows and columns matter here. Two 8-pixel
        // side columns add 16 to the width; the middle is content, which OnGetSize accounts for.
        GetResizableSizes(GetResizableSprites(), mVec2(0.0f, 0.0f), widths, heights);
        size->x += widths[0] + widths[2];
        size->y += heights[0] + heights[2];
    }
    if ((flags & kSizeNoContent) == 0) {
        OnGetSize(size, content, flags);
    }
    // Comes after all the parts are added, so the box encloses the turned pads and frame as well.
    RotateSize(size, content, m_fRoll);
    m_cachedSize = *size;
    m_cachedContentSize = *content;
    const_cast<gcUIWidget*>(this)->SetFlagBits(kSizeDirty, false);
}

void gcUIWidget::GetScreenPos(const eCamera* camera, const eRect& rect, unsigned int flags, mVec2* position,
                              mVec2* size, mVec2* contentPosition, mVec2* contentSize) const
{
    // The size has to be known first, because the anchor places the widget by it.
    GetSize(size, contentSize, flags);
    eSprite::GetScreenPos(camera, m_origin, GetOffset(), *size, position, &rect);
    if ((flags & kSizeNoPads) == 0) {
        position->x += static_cast<float>(m_pads[0]) + s_extraPadLeft;
        // The position is the lower-left corner and y grows upwards, so the bottom pad shifts it
        // and not the top one. The returned size still includes the pads.
        position->y += static_cast<float>(m_pads[3]) + s_extraPadBottom;
    }
    *contentPosition = *position;
    if (HasResizableFrame()) {
        float widths[3];
        float heights[3];
        GetResizableSizes(GetResizableSprites(), *contentSize, widths, heights);
        contentPosition->x += widths[0];
        contentPosition->y += heights[2]; // the bottom row: interface y grows upwards
    }
}

const cArray<cHandleT<eSprite>>& gcUIWidget::GetResizableSprites() const
{
    // Static, so the returned reference stays valid for a widget without a dialog.
    static const cArray<cHandleT<eSprite>> s_none;
    return m_pDialog != nullptr ? m_pDialog->GetControlResizableSprites() : s_none;
}

// The sprites form a 3x3 grid, row by row from the top. A column is as wide as its widest sprite
// and a row as high as its tallest, but the middle ones take the content's size. With nine 8x8
// sprites and content of 100x40, the widths are 8, 100, 8 and the heights 8, 40, 8. Missing
// sprites count as zero.
void gcUIWidget::GetResizableSizes(const cArray<cHandleT<eSprite>>& sprites, const mVec2& content, float widths[3],
                                   float heights[3])
{
    for (int i = 0; i < 3; ++i) {
        widths[i] = 0.0f;
        heights[i] = 0.0f;
    }
    for (int i = 0; i < sprites.GetSize() && i < 9; ++i) {
        if (const eSprite* const sprite = sprites[i].Get()) {
            widths[i % 3] = std::max(widths[i % 3], sprite->GetSize().x);
            heights[i / 3] = std::max(heights[i / 3], sprite->GetSize().y);
        }
    }
    widths[1] = content.x;
    heights[1] = content.y;
}

// A plain widget has no content and adds nothing to either size.
void gcUIWidget::OnGetSize(mVec2* /*size*/, mVec2* /*content*/, unsigned int /*flags*/) const {}

// Returns the authored value exactly as long as the live one is still its scaled form, because
// dividing back can lose a step. At a factor of 0.5, an authored 5 lives as 2, which would come
// back as 4. A live value edited to 10 is stored as 20. A factor of zero or less cannot be divided
// by and gives the authored value.
int16_t gcUIWidget::GetStoredScaled(int16_t live, int16_t authored)
{
    const float factor = eVideoPlatform::GetResolutionMultiplier();
    if (factor <= 0.0f || live == TruncateToInt16(static_cast<float>(authored) * factor)) {
        return authored;
    }
    return RoundToInt16(static_cast<float>(live) / factor);
}

// Corrects by a single turn, so only input from -540 to 540 is sure to land in range. 190 becomes
// -170, while 180 and -180 both stay as they are.
float gcUIWidget::WrapRoll(float degrees)
{
    if (degrees > 180.0f) {
        return degrees - 360.0f;
    }
    if (degrees < -180.0f) {
        return degrees + 360.0f;
    }
    return degrees;
}

// Replaces each size with that of the upright box around the turned rectangle; at 90 degrees,
// 100x20 becomes 20x100. Two corners are enough, since the other two mirror them through the
// centre. A null size is skipped, and a roll of zero leaves the values exactly as they were.
void gcUIWidget::RotateSize(mVec2* size, mVec2* content, float roll)
{
    if (roll == 0.0f) {
        return;
    }
    mBasis rotation;
    rotation.SetHPR(0.0f, 0.0f, roll);
    // The interface plane is the basis' x-z plane (a sprite lies in (x, 0, y)).
    for (mVec2* extent : {size, content}) {
        if (extent == nullptr) {
            continue;
        }
        mVec3 corner1;
        mVec3 corner2;
        corner1.Xform(mVec3(extent->x * 0.5f, 0.0f, extent->y * 0.5f), rotation);
        corner2.Xform(mVec3(extent->x * 0.5f, 0.0f, -extent->y * 0.5f), rotation);
        extent->Set(std::max(2.0f * std::fabs(corner1.x), 2.0f * std::fabs(corner2.x)),
                    std::max(2.0f * std::fabs(corner1.z), 2.0f * std::fabs(corner2.z)));
    }
}

void gcUIWidget::MouseOver(const eRect& rect)
{
    // The top-left corner, as y grows upwards. It is kept even if the widget takes no mouse input.
    m_mouseOverCorner.Set(rect.x, rect.GetY2());
    if (!UsesMouse() || m_pDialog == nullptr) {
        return;
    }
    const gcUI* const ui = m_pDialog->GetUI();
    if (ui == nullptr) {
        return;
    }
    bool over = false;
    if (ui->IsMouseAvailable() && m_pDialog->HandlesMouse()) {
        // The place from the top-left corner, y down.
        const auto mark = [&](gcUIDialog::gcMouseOver& record, const mVec2& pointer) {
            if (!rect.Contains(pointer)) {
                return;
            }
            // Overwrites whatever an earlier widget left in the record, so the last one tested
            // under a pointer wins. With the corner at (100, 300), a pointer at (110, 290) gives
            // the relative place (10, 10).
            record.next = this;
            record.relative.Set(pointer.x - m_mouseOverCorner.x, m_mouseOverCorner.y - pointer.y);
            over = true;
        };
        if (eInputMouse::IsPresent()) {
            mark(m_pDialog->GetMouseOver(), ui->GetMousePos());
        }
        // A negative id accepts the pointers of all slots; otherwise only the dialog's own
        // controller counts.
        const int controller = m_pDialog->GetControllerId();
        for (int slot = 0; slot < gcUI::kNumPointers; ++slot) {
            if ((controller < 0 || slot == controller) && eInputJoystick::IsPointerEnabled(slot)) {
                mark(m_pDialog->GetMouseOver(slot), ui->GetPointerPos(slot));
            }
        }
    }
    SetFlagBits(kMouseOver, over);
}

void gcUIWidget::GetScissor(const eCamera& camera, const eRect& rect, eRect* out)
{
    eViewport viewport;
    eVideo::GetViewport(&viewport);
    mVec3 lower;
    mVec3 upper;
    camera.XformWorldToScreen(mVec3(rect.x, 0.0f, rect.y), &lower, viewport.width, viewport.height);
    camera.XformWorldToScreen(mVec3(rect.GetX2(), 0.0f, rect.GetY2()), &upper, viewport.width, viewport.height);
    const float width = upper.x - lower.x;
    const float height = upper.y - lower.y;
    const float halfWidth = static_cast<float>(viewport.width) * 0.5f;
    const float halfHeight = static_cast<float>(viewport.height) * 0.5f;
    // Moves from centred coordinates with y up to a top-left origin with y down. In a 640x480
    // viewport at the origin, corners at (-100, -50) and (100, 50) give x 220, y 190, width 200
    // and height 100.
    out->Set(lower.x + halfWidth, halfHeight - (lower.y + height), width, height);
    out->Clamp(eRect(static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                     static_cast<float>(viewport.width), static_cast<float>(viewport.height)));
}

void gcUIWidget::DrawResizable(const eCamera& camera, const eRect& frame, const eRect& content,
                               const cArray<cHandleT<eSprite>>& sprites, float opacity, float scale, float roll,
                               bool tiled)
{
    if (sprites.GetSize() == 0) {
        return;
    }
    float widths[3];
    float heights[3];
    GetResizableSizes(sprites, mVec2(content.width, content.height), widths, heights);
    // The pivot matters only when the frame is turned or scaled, so an upright frame at normal
    // size does without it.
    const bool turned = roll != 0.0f || scale != 1.0f;
    const mVec2 frameCentre(frame.x + frame.width * 0.5f, frame.y + frame.height * 0.5f);
    float y = frame.y;
    // Starts with the bottom row, because y grows upwards while the sprites are listed from the
    // top.
    for (int row = 2; row >= 0; --row) {
        float x = frame.x;
        for (int col = 0; col < 3; ++col) {
            const int index = row * 3 + col;
            const eSprite* const sprite = index < sprites.GetSize() ? sprites[index].Get() : nullptr;
            const mVec2 position(x, y);
            const mVec2 size(widths[col], heights[row]);
            // Advances before the test for a missing sprite, so a gap keeps its width and the next
            // cell stays in place.
            x += widths[col];
            if (sprite == nullptr) {
                continue;
            }
            // The pivot is the frame's centre seen from the cell's centre.
            const mVec2 pivot = turned ? mVec2(frameCentre.x - (position.x + size.x * 0.5f),
                                               frameCentre.y - (position.y + size.y * 0.5f))
                                       : mVec2(0.0f, 0.0f);
            mOCS transform;
            eSprite::CalcPivotTransform(position, size, roll, scale, &pivot, &transform);
            // Only the edges and the middle stretch with the content and can be tiled; the four
            // corners are drawn whole.
            if (tiled && (row == 1 || col == 1)) {
                sprite->DrawTiled(camera, transform, &size, opacity, 1.0f);
            } else {
                sprite->Draw(camera, transform, &size, opacity, 1.0f);
            }
        }
        y += heights[row];
    }
}

// Written as 32 bits whatever the size of the enum, which is what ReadOrigin expects.
void gcUIWidget::WriteOrigin(cWriteBlock& block) const { block.Write(static_cast<int32_t>(m_origin)); }

bool gcUIWidget::ReadOrigin(cReadBlock& block)
{
    int32_t origin = 0;
    block.Read(origin);
    // Checked before the cast, so a bad number never becomes an enum value. On failure the present
    // origin is kept and the read reports false.
    if (origin < eSprite::kNoOrigin || origin > eSprite::kLowerRight) {
        cLogError_("gcUIWidget: [%s] has no origin %d.", GetName(), origin);
        return false;
    }
    m_origin = static_cast<eSprite::eOrigin>(origin);
    return true;
}

// The pads are edited live.
void gcUIWidget::WritePads(cWriteBlock& block) const
{
    int16_t pads[4];
    for (int side = 0; side < 4; ++side) {
        // Stores the pads as they would be authored, so the stored form does not depend on the
        // screen it was saved on.
        pads[side] = GetStoredScaled(m_pads[side], m_authoredPads[side]);
    }
    block.Write(4, pads);
}

// Fills the authored pads only; OnRead derives the live ones from them.
bool gcUIWidget::ReadPads(cReadBlock& block)
{
    block.Read(4, m_authoredPads);
    return true;
}

// Turns freshly read data into a working state. Focus is never taken over from storage, the size
// must be computed anew, and both initial updates are due again because the handlers may differ.
bool gcUIWidget::OnRead(unsigned int /*version*/)
{
    m_nFlags = (m_nFlags & ~kFocused) | kSizeDirty | kInitialUpdatePending | kInitialUpdateUIPending;
    for (gcNeighbor& neighbor : m_neighbors) {
        neighbor.handle = cHandleT<gcUIDialog>(m_pDialog);
    }
    m_nAuthoredScale = m_nScale;
    // Needs the authored offsets and pads to be read already, since the live ones are computed
    // from them here.
    ApplyResolution(eVideoPlatform::GetResolutionMultiplier());
    return true;
}

// Drops the handlers, the widget's own handle and its neighbours, so that nothing half read is
// called or resolved later. The neighbours stay bound to the present dialog but point to no
// widget.
void gcUIWidget::OnReadFailed()
{
    m_handlers.RemoveAll();
    m_handle = cSubHandleT<gcUIWidget>();
    for (gcNeighbor& neighbor : m_neighbors) {
        neighbor = gcNeighbor(cHandleT<gcUIDialog>(m_pDialog), cSubHandleT<gcUIWidget>());
    }
}
