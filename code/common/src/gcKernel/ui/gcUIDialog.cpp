/*
 * Runs a dialog that owns its controls through a table of slots, with a root group that arranges
 * them. A new control takes a free slot and gets a handle naming it; lookups go through that
 * handle, and a deleted control empties its slot, so handles elsewhere do not keep a dead pointer.
 * Copying and reading both size the table first and fill the root group after, because the widgets
 * claim their slots by handle. Offset and size are held as authored and as scaled to the
 * resolution. Messages go to the dialog's own handlers or, in a spawned copy, to those of its
 * source.
 */
#include "gcKernel/ui/gcUIDialog.h"

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcStateMessages.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/render/material/eMaterial.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>

template class cReflected<gcUIDialog, cObject>;
template class cReflected<gcUIDialogGroup, cGroup>;

gcUIDialog* gcUIDialog::s_pCurDialog = nullptr;

namespace {

// Block versions from which certain fields are stored. Fields passes them to Since, and OnRead
// supplies the spawn limit for blocks below kMaxSpawnedVersion.
constexpr unsigned int kMaxSpawnedVersion = 10;
constexpr unsigned int kTransitionFieldsVersion = 8;
constexpr unsigned int kFadeMaterialVersion = 9;

} // namespace

// Entries without a description are shown by name alone. The argument just selects the overload,
// as the enum type differs from that of the transitions below.
const cEnum* cGetEnum(gcUIDialog::gcUIDialogFlags)
{
    static const cEnumTable s_table("Dialog Flags", {
        {"Spawnable", "Showing this dialog will spawn a new copy", gcUIDialog::kSpawnable},
        {"Full Screen", "Sizes to the entire size of the viewport", gcUIDialog::kFullScreen},
        {"Hides Parents", gcUIDialog::kHidesParents},
        {"Always Draw Topmost", gcUIDialog::kAlwaysDrawTopmost},
        {"Always On Top", gcUIDialog::kAlwaysOnTop},
        {"Draws on top Fullscreen Fade", gcUIDialog::kDrawsOverFullscreenFade},
        {"Pauses Game", gcUIDialog::kPausesGame},
        {"Does Not Pause Net Game", gcUIDialog::kDoesNotPauseNetGame},
        {"Enable Backdrop", gcUIDialog::kEnableBackdrop},
        {"No Global OnConfirm", gcUIDialog::kNoGlobalOnConfirm},
        {"No Global OnBack", gcUIDialog::kNoGlobalOnBack},
        {"No Global Focus Changed", gcUIDialog::kNoGlobalFocusChanged},
        {"No Focus", gcUIDialog::kNoFocus},
        {"No SafeFrame", gcUIDialog::kNoSafeFrame},
        {"Respond to Mouse When Focused", gcUIDialog::kRespondToMouseWhenFocused},
        {"No Mouse", gcUIDialog::kNoMouse},
        {"No Transition Override", gcUIDialog::kNoTransitionOverride},
        {"Transition Dampened", gcUIDialog::kTransitionDampened},
        {"3x3 Resizable", gcUIDialog::kResizable3x3},
        {"3x3 Resizable Tile Textures", gcUIDialog::kResizable3x3Tiled},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcUIDialog::gcTransition)
{
    static const cEnumTable s_table("Transitions", {
        {"<none>", gcUIDialog::kNoTransition},
        {"Fullscreen Fade", gcUIDialog::kFullscreenFade},
        {"Opacity Fade", gcUIDialog::kOpacityFade},
        {"Scale", gcUIDialog::kScale},
        {"Offset", gcUIDialog::kOffset},
    });
    return &s_table;
}

void gcUIDialog::DialogResHandler::OnResChange(float factor) { m_dialog.ApplyResolution(factor); }

gcUIDialog::gcUIDialog(cBase* owner) : cReflected(owner)
{
    // Registers a pointer into this object; the destructor must remove it.
    eVideoPlatform::AddResChangeHandler(&m_resHandler);
    m_root.SetWidgetFlag(gcUIWidget::kInitiallyVisible, false); // shown when the dialog is
}

// The order matters: the resolution handler goes first, so no change reaches a dialog being torn
// down, then the dialog closes while its controls still exist, and the controls go last.
gcUIDialog::~gcUIDialog()
{
    eVideoPlatform::RemoveResChangeHandler(&m_resHandler);
    CloseAtDestruction();
    DeleteControls();
}

// The root group deletes the widgets placed in it, and the loop takes the rest. This relies on
// each placed widget having emptied its slot as it went, as ForgetControl does; a pointer left in
// the table would be deleted twice.
void gcUIDialog::DeleteControls()
{
    m_root.DeleteAllWidgets();
    // What no cell holds (made but never placed) goes with the table.
    for (int i = 0; i < m_controls.GetSize(); ++i) {
        gcUIWidget* const widget = m_controls[i];
        // The slot is emptied before the delete, so the table does not hold the pointer while the
        // widget is being destroyed.
        m_controls[i] = nullptr;
        delete widget;
    }
    m_controls.Clear();
    // The focus handle named a slot that is now gone.
    m_focused = cSubHandleT<gcUIWidget>();
}

gcUIDialog& gcUIDialog::operator=(const gcUIDialog& source)
{
    // Without this test DeleteControls below would destroy the very controls that are to be
    // copied.
    if (this == &source) {
        return *this;
    }
    cObject::operator=(source);
    DeleteControls();
    // Gives the table as many empty slots as the source has, before m_root is copied;
    // ReplaceControl ignores a widget whose index lies past the end.
    SetNumControls(source.GetNumControls());
    m_nSpawnSize = source.m_nSpawnSize;
    m_nFlags = source.m_nFlags;
    m_nMaxSpawned = source.m_nMaxSpawned;
    m_fOpacity = source.m_fOpacity;
    m_origin = source.m_origin;
    m_offset = source.m_offset;
    m_size = source.m_size;
    m_authoredOffset = source.m_authoredOffset;
    m_authoredSize = source.m_authoredSize;
    m_nLayoutRows = source.m_nLayoutRows;
    m_nLayoutCols = source.m_nLayoutCols;
    m_sprites = source.m_sprites;
    m_frameSprites = source.m_frameSprites;
    m_controlFrameSprites = source.m_controlFrameSprites;
    if (IsSpawned()) {
        m_nFlags &= ~kSpawnable; // a copy spawns nothing
        // A spawned copy points at its source's handler list instead of holding its own, so the
        // source must outlive the copy. Otherwise the list itself is copied.
        m_pTemplateHandlers = &const_cast<gcUIDialog&>(source).GetHandlers();
    } else {
        m_handlers = source.m_handlers;
    }
    m_root = source.m_root; // the copied widgets take their sources' handles in this table
    // Handles carry slot indices, and the copied widgets sit at the same indices as in the source,
    // so both handles can be taken over as they are.
    m_initiallyFocused = source.m_initiallyFocused;
    m_focused = source.m_focused;
    m_backdropMaterial = source.m_backdropMaterial;
    m_fBackdropOpacity = source.m_fBackdropOpacity;
    m_transition = source.m_transition;
    m_startOffset = source.m_startOffset;
    m_endOffset = source.m_endOffset;
    m_transitionTime = source.m_transitionTime;
    m_fadeMaterial = source.m_fadeMaterial;
    return *this;
}

namespace {

// The root group, which stands in no slot of the table and is shown by OnShown.
bool ReadRootGroup(gcUIWidgetGroup& root, cReadBlock& block)
{
    if (!root.Read(block.GetFile(), cMemPool::GetPoolFromPtr(&root))) {
        return false;
    }
    // Overrides what the read left behind. With an empty handle, ReplaceControl and ForgetControl
    // leave the table alone when given the root, so it cannot displace a control.
    root.SetHandle(cSubHandleT<gcUIWidget>());
    root.SetWidgetFlag(gcUIWidget::kInitiallyVisible, false);
    return true;
}

// One byte; a kind past the table is none.
void WriteTransition(const gcUIDialog::gcTransition& transition, cWriteBlock& block)
{
    block.Write(static_cast<uint8_t>(transition));
}

bool ReadTransition(gcUIDialog::gcTransition& transition, cReadBlock& block)
{
    uint8_t stored = gcUIDialog::kNoTransition;
    block.Read(stored);
    // kOffset has to stay the highest kind for this test: one added above it would be read back as
    // none.
    transition = stored <= gcUIDialog::kOffset ? static_cast<gcUIDialog::gcTransition>(stored)
                                               : gcUIDialog::kNoTransition;
    return true;
}

// In a block of its own, stepped over whole when read.
void WriteTransitionTime(const cBasePtrT<gcExpression>& time, cWriteBlock& block)
{
    cWriteBlock nested(block.GetFile(), gcUIDialog::kTransitionVersion);
    time.Write(nested);
}

bool ReadTransitionTime(cBasePtrT<gcExpression>& time, cReadBlock& block)
{
    cReadBlock nested(block.GetFile(), gcUIDialog::kTransitionVersion, false);
    // Lowest and highest accepted version are the same, so just that one is read. The && keeps the
    // expression from being read when the version is refused.
    const bool read = cAcceptBlockVersion(nested, gcUIDialog::kTypeInfo.name, gcUIDialog::kTransitionVersion,
                                          gcUIDialog::kTransitionVersion) &&
                      time.Read(nested);
    // Runs whether or not the read worked, which is why the result is kept in a variable first: a
    // refused or half-read expression still leaves the file at the end of the nested block.
    nested.Skip(); // leaving the block then lands after it
    return read;
}

} // namespace

const cFields& gcUIDialog::Fields()
{
    using D = gcUIDialog;
    // The StoredAt places, 0 to 18 and each used once, set the order in the block, and some of
    // that order is needed. The flags (0) come before the frame sprites (6), which are present
    // just when a flag says so. The control count (2) comes before the root group (4), whose
    // widgets need their slots. Fields marked Since are absent from older blocks and keep the
    // value they had.
    static const cFieldTable<40, 4> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Accessors<&D::SetFlag, &D::GetFlag>(cPropertyKind_Bool, "Flags", "")
            .Enum(cGetEnum(kSpawnable))),
        cProperty(cPropertyDesc::Field<&D::m_nMaxSpawned>(cPropertyKind_Int, "Max Spawned", "").Range(0.0, 64.0)),
        cProperty(cPropertyDesc::ListAccessors<&D::SetMessageHandler, &D::GetMessageHandler,
            &D::GetNumMessageHandlers>(cPropertyKind_SubObject, "Message Handlers", "", kMaxHandlers)
            .Accepts(gcMessageHandler::Type())),
        cGroupStart("Layout & Sprites"),
        cProperty(cPropertyDesc::Field<&D::m_origin>(cPropertyKind_Enum, "Origin",
            "Location around safe-frame to anchor dialog")),
        cProperty(cPropertyDesc::Field<&D::m_offset>(cPropertyKind_Vec2, "Offset", "Offset from dialog placement")
            .Range(-2048.0, 2048.0)),
        cProperty(cPropertyDesc::Field<&D::m_size>(cPropertyKind_Vec2, "Size", "Size of dialog").Range(0.0, 2048.0)),
        cProperty(cPropertyDesc::List<&D::m_sprites>(cPropertyKind_FirstReference, "Sprites",
            "Sprites for the current layout", kMaxLayout * kMaxLayout)
            .Accepts(eSprite::Type())
            .ApplicableIf<&D::ShouldDrawBackground>()),
        cProperty(cPropertyDesc::List<&D::m_frameSprites>(cPropertyKind_FirstReference, "3x3 Resizing Sprites",
            "Sprites for the 3x3 resizable layout", kNumFrameSprites)
            .Accepts(eSprite::Type())
            .ApplicableIf<&D::IsResizable3x3>()),
        cProperty(cPropertyDesc::Accessors<&D::SetControlResizablesEnabled, &D::GetControlResizablesEnabled>(
            cPropertyKind_Bool, "3x3 Resizing Sprites Controls Enabled",
            "Enables sprites for the 3x3 resizable layout for use by controls")),
        cProperty(cPropertyDesc::List<&D::m_controlFrameSprites>(cPropertyKind_FirstReference,
            "3x3 Resizing Sprites Controls", "Sprites for the 3x3 resizable layout for use by controls",
            kNumFrameSprites)
            .Accepts(eSprite::Type())),
        cGroupStart("Backdrop"),
        cProperty(cPropertyDesc::Field<&D::m_backdropMaterial>(cPropertyKind_Material, "Material", "Backdrop Material")
            .Accepts(eSpriteMtl::Type())
            .ApplicableIf<&D::IsBackdropEnabled>()),
        cProperty(cPropertyDesc::Field<&D::m_fBackdropOpacity>(cPropertyKind_Float, "Opacity", "Backdrop Opacity")
            .Range(0.0, 1.0)),
        cGroupStart("Transition"),
        cProperty(cPropertyDesc::SubObject<&D::m_transitionTime>("Transition Time", "Time to transition")
            .ApplicableIf<&D::HasTransition>()),
        cProperty(cPropertyDesc::Field<&D::m_startOffset>(cPropertyKind_Vec2, "Start Offset", "").Range(-2048.0, 2048.0)),
        cProperty(cPropertyDesc::Field<&D::m_endOffset>(cPropertyKind_Vec2, "End Offset", "").Range(-2048.0, 2048.0)),
        cProperty(cPropertyDesc::Field<&D::m_fadeMaterial>(cPropertyKind_Material, "Material", "Fade Material")
            .Accepts(eSpriteMtl::Type())
            .ApplicableIf<&D::HasFadeTransition>()),

        // The stored fields, shown above: first those the visit takes, in its order, then
        // the others; each at its place in the block.
        cField<&D::m_sprites>().NotStored(), // stored with the grid
        cField<&D::m_frameSprites>().NotStored(), // stored while "3x3 Resizable"
        cField<&D::m_controlFrameSprites>().StoredAt(7),
        cField<&D::m_handlers>().StoredAt(12),
        cField<&D::m_root>().ReadBy<&ReadRootGroup>().StoredAt(4),
        cField<&D::m_backdropMaterial>().ReadBy<&cReadLooseHandle<cHandleT<eSpriteMtl>>>().StoredAt(10),
        cField<&D::m_transitionTime>().WriteBy<&WriteTransitionTime>().ReadBy<&ReadTransitionTime>()
            .Since(kTransitionFieldsVersion).StoredAt(14),
        cField<&D::m_fadeMaterial>().ReadBy<&cReadLooseHandle<cHandleT<eSpriteMtl>>>()
            .Since(kFadeMaterialVersion).StoredAt(17),
        cField<&D::m_nFlags>().StoredAt(0),
        cField<&D::m_nMaxSpawned>().Since(kMaxSpawnedVersion).StoredAt(1),
        cStoredForm<&D::WriteControlCount, &D::ReadControlCount>().StoredAt(2),
        cField<&D::m_initiallyFocused>().StoredAt(3),
        cStoredForm<&D::WriteLayout, &D::ReadLayout>().StoredAt(5),
        cStoredForm<&D::WriteFrameSprites, &D::ReadFrameSprites>().StoredAt(6),
        cField<&D::m_origin>().StoredAt(8),
        cStoredForm<&D::WritePlacement, &D::ReadPlacement>().StoredAt(9),
        cField<&D::m_fBackdropOpacity>().StoredAt(11),
        cField<&D::m_transition>().WriteBy<&WriteTransition>().ReadBy<&ReadTransition>()
            .Since(kTransitionFieldsVersion).StoredAt(13),
        cField<&D::m_startOffset>().Since(kTransitionFieldsVersion).StoredAt(15),
        cField<&D::m_endOffset>().Since(kTransitionFieldsVersion).StoredAt(16),
        cField<&D::m_nSpawnSize>().StoredAt(18),
    });
    return s_fields;
}

// Changing a flag may drop data that depends on it. Without a backdrop its material is released,
// and without 3x3 resizing the frame sprites are discarded, so turning that flag off and on again
// leaves a full set of empty handles. The tests follow the bit change so that they see the new
// state.
void gcUIDialog::SetFlag(int mask, bool on)
{
    SetBits(m_nFlags, static_cast<uint32_t>(mask), on);
    if (!IsBackdropEnabled()) {
        m_backdropMaterial = cHandleT<eSpriteMtl>();
    }
    m_frameSprites.SetSize(IsResizable3x3() ? kNumFrameSprites : 0, cHandleT<eSprite>());
}

// These bits live apart from m_nFlags: Fields does not store them and operator= does not copy
// them, so they belong to this one instance.
void gcUIDialog::SetDynamicFlag(int mask, bool on) { SetBits(m_nDynamicFlags, static_cast<uint32_t>(mask), on); }

void gcUIDialog::SetParticipants(const cHandle& participant1, const cHandle& participant2)
{
    m_participants[0] = participant1;
    m_participants[1] = participant2;
}

void gcUIDialog::SetOpacity(float opacity) { m_fOpacity = std::clamp(opacity, 0.0f, 1.0f); }

// An index out of range reads as 0, and SetParam ignores it, so a caller with a bad index gets a
// harmless value instead of a stray access. The temps below work the same way.
float gcUIDialog::GetParam(int index) const { return index >= 0 && index < kNumParams ? m_params[index] : 0.0f; }

void gcUIDialog::SetParam(int index, float value)
{
    if (index >= 0 && index < kNumParams) {
        m_params[index] = value;
    }
}

float gcUIDialog::GetTemp(int index) const { return index >= 0 && index < kNumParams ? m_temps[index] : 0.0f; }

void gcUIDialog::SetTemp(int index, float value)
{
    if (index >= 0 && index < kNumParams) {
        m_temps[index] = value;
    }
}

// Releases what the new kind does not use. Going from a fullscreen fade to a scale drops the fade
// material but keeps the time; going to none drops both.
void gcUIDialog::SetTransition(gcTransition transition)
{
    m_transition = transition;
    if (transition != kFullscreenFade) {
        m_fadeMaterial = cHandleT<eSpriteMtl>();
    }
    if (transition == kNoTransition) {
        m_transitionTime = nullptr;
    }
}

// Clamps before the cast, as -1 or 300 would otherwise wrap in a byte. The sprite list then has
// one entry per cell: 2 rows by 3 columns give 6, and a zero on either side gives none. ReadLayout
// insists on the same product.
void gcUIDialog::SetLayout(int rows, int cols)
{
    m_nLayoutRows = static_cast<uint8_t>(std::clamp(rows, 0, kMaxLayout));
    m_nLayoutCols = static_cast<uint8_t>(std::clamp(cols, 0, kMaxLayout));
    m_sprites.SetSize(m_nLayoutRows * m_nLayoutCols, cHandleT<eSprite>());
}

// On gives a full set of handles to fill in; off discards the list.
void gcUIDialog::SetControlResizablesEnabled(bool on)
{
    m_controlFrameSprites.SetSize(on ? kNumFrameSprites : 0, cHandleT<eSprite>());
}

// Starts from the authored values, so rounding and earlier factors do not pile up: an authored
// offset of -40 becomes -60 at factor 1.5 and is -40 again at factor 1.
void gcUIDialog::ApplyResolution(float factor)
{
    m_offset.Set(m_authoredOffset.x * factor, m_authoredOffset.y * factor);
    m_size.Set(m_authoredSize.x * factor, m_authoredSize.y * factor);
}

// Takes the first empty slot and grows the table by one if there is none: with slots A, empty, C
// the new widget goes to 1. The dialog takes the widget over on success. An empty handle means it
// was not stored, and it still belongs to the caller.
cSubHandleT<gcUIWidget> gcUIDialog::CreateControl(gcUIWidget* widget)
{
    if (widget == nullptr) {
        return cSubHandleT<gcUIWidget>();
    }
    int slot = 0;
    while (slot < m_controls.GetSize() && m_controls[slot] != nullptr) {
        ++slot;
    }
    // Growing fails once the table holds kMaxControls slots, which is the case logged here.
    if (slot == m_controls.GetSize() && !SetNumControls(slot + 1)) {
        cLogError_("gcUIDialog: [%s] has no room for another control.", GetName());
        return cSubHandleT<gcUIWidget>();
    }
    const cSubHandleT<gcUIWidget> handle = cSubHandleT<gcUIWidget>::Generate(slot);
    m_controls[slot] = widget;
    // The widget has to know its own handle: GetControl compares it with the one asked for, and
    // ForgetControl finds the slot by it.
    widget->SetHandle(handle);
    return handle;
}

// Makes a widget of a type known at run time, in the memory pool the dialog itself lives in. A
// null type, a failed creation or an object that is no widget gives an empty handle, and whatever
// was made is deleted.
cSubHandleT<gcUIWidget> gcUIDialog::CreateControl(const cType* type)
{
    cBase* const object = type != nullptr ? type->New(cMemPool::GetPoolFromPtr(this), this) : nullptr;
    if (object == nullptr || !object->IsA(gcUIWidget::Type())) {
        delete object;
        return cSubHandleT<gcUIWidget>();
    }
    gcUIWidget* const widget = static_cast<gcUIWidget*>(object);
    widget->InsertIntoDialog(this);
    // The handle is read back from the widget after it has been inserted. If it is still empty,
    // the widget found no place and is deleted here, as nothing else would own it.
    const cSubHandleT<gcUIWidget> handle = widget->GetHandle();
    if (handle.IsEmpty()) {
        delete widget;
    }
    return handle;
}

void gcUIDialog::DestroyControl(cSubHandleT<gcUIWidget> handle)
{
    gcUIWidget* const widget = GetControl(handle);
    if (widget == nullptr) {
        return;
    }
    // Taken out of its group before the delete, and the focus dropped, so neither refers to a
    // widget that is gone.
    widget->Detach();
    if (m_focused == handle) {
        m_focused = cSubHandleT<gcUIWidget>();
    }
    delete widget; // it leaves its slot, and a group's widgets theirs
    int count = m_controls.GetSize();
    // Trims empty slots from the end alone: A, empty, C, empty shrinks to three slots. The gap in
    // the middle stays, because moving C would break the handles that carry its index;
    // CreateControl fills it later.
    while (count > 0 && m_controls[count - 1] == nullptr) {
        --count;
    }
    SetNumControls(count);
}

// Finds the widget a handle names, or the one offset slots away from it. The result may be null
// for an empty slot as well as for a bad handle.
gcUIWidget* gcUIDialog::GetControl(cSubHandleT<gcUIWidget> handle, int offset) const
{
    if (handle.IsEmpty()) {
        return nullptr;
    }
    const int index = handle.GetIndex();
    if (index >= m_controls.GetSize() || index + offset < 0 || index + offset >= m_controls.GetSize()) {
        return nullptr;
    }
    const gcUIWidget* const named = m_controls[index];
    // With no offset the widget must still carry this very handle, so a handle whose slot has
    // since gone to another widget finds nothing. With an offset the handle serves just as a
    // starting index: slot 4 and offset 2 give whatever is in slot 6.
    if (offset == 0 && (named == nullptr || named->GetHandle() != handle)) {
        return nullptr;
    }
    return m_controls[index + offset];
}

// Goes by slot and checks no handle, which suits a walk over the table; callers must expect null
// for empty slots.
gcUIWidget* gcUIDialog::GetControlByIndex(int index) const
{
    return index >= 0 && index < m_controls.GetSize() ? m_controls[index] : nullptr;
}

gcUIWidget* gcUIDialog::FindControl(unsigned int flags) const
{
    for (int i = 0; i < m_controls.GetSize(); ++i) {
        gcUIWidget* const widget = m_controls[i];
        // A widget must have all the bits asked for, not just one of them. The lowest slot wins,
        // and flags of 0 match the first widget there is.
        if (widget != nullptr && (widget->GetWidgetFlags() & flags) == flags) {
            return widget;
        }
    }
    return nullptr;
}

// Shrinking deletes the controls in the slots cut off, last one first; growing adds empty slots. A
// count outside 0 to kMaxControls is refused and changes nothing.
bool gcUIDialog::SetNumControls(int n)
{
    if (n < 0 || n > kMaxControls) {
        return false;
    }
    while (m_controls.GetSize() > n) {
        const int last = m_controls.GetSize() - 1;
        gcUIWidget* const widget = m_controls[last];
        // The slot goes before the widget does, so ForgetControl then finds the index past the end
        // and touches nothing.
        m_controls.RemoveAt(last);
        delete widget;
    }
    m_controls.SetSize(n, nullptr);
    return m_controls.GetSize() == n;
}

// Puts a widget that already carries a handle into the slot it names and deletes the one it
// displaces. Nothing happens if the handle is empty, the slot lies past the table or the widget is
// already there; without that last test it would delete itself.
void gcUIDialog::ReplaceControl(gcUIWidget* widget)
{
    const int index = widget->GetHandle().GetIndex();
    if (widget->GetHandle().IsEmpty() || index >= m_controls.GetSize() || m_controls[index] == widget) {
        return;
    }
    gcUIWidget* const previous = m_controls[index];
    // Written before the delete: when the old widget leaves, ForgetControl sees another pointer in
    // the slot and does not clear it.
    m_controls[index] = widget;
    delete previous;
}

// Empties the slot just when it still holds this widget, since another one may have taken it over
// under the same index. The mouse-over state is dropped in either case.
void gcUIDialog::ForgetControl(const gcUIWidget* widget)
{
    const int index = widget->GetHandle().GetIndex();
    if (!widget->GetHandle().IsEmpty() && index < m_controls.GetSize() && m_controls[index] == widget) {
        m_controls[index] = nullptr;
    }
    ForgetMouseOver(widget);
}

float gcUIDialog::Send(const gcEnumEntryRef& message, const gcEventParams& params, const gcEventStackData& frame)
{
    // A named local, so that it lasts until the handlers have returned; an unnamed temporary would
    // end before Send is called.
    const gcSetCurrent current(this);
    return gcMessageHandler::Send(GetHandlers(), message, params, frame);
}

// Works on the dialog's own list, unlike Send and ProcessesMessage, which use GetHandlers and so
// reach the source's handlers in a spawned copy.
gcMessageHandler* gcUIDialog::GetMessageHandler(int index) const
{
    return index >= 0 && index < m_handlers.GetSize() ? const_cast<gcMessageHandler*>(m_handlers.Get(index)) : nullptr;
}

void gcUIDialog::SetMessageHandler(int index, gcMessageHandler* handler)
{
    // Replaces an entry that exists; it does not lengthen the list.
    if (index >= 0 && index < m_handlers.GetSize()) {
        m_handlers.Set(index, handler);
    }
}

bool gcUIDialog::ProcessesMessage(const gcEnumEntryRef& message) const
{
    return gcMessageHandler::AnyProcesses(GetHandlers(), message);
}

// True when no handler takes the update message, so that the update can be skipped. The ui
// argument chooses which of the two update messages is looked up.
bool gcUIDialog::IsUpdateEmpty(bool ui) const
{
    return !ProcessesMessage(gcStateMessages::GetSystemMessage(ui ? gcStateMessages::kUIUpdateUI
                                                                  : gcStateMessages::kUIUpdate));
}

// Starts from fresh parameters, so nothing from an earlier use of out remains. The participants
// are kept as handles and resolved at the time of the call.
void gcUIDialog::GetEventParams(gcEventParams* out) const
{
    *out = gcEventParams();
    out->initiator = const_cast<gcUIDialog*>(this);
    out->participants[0] = m_participants[0].Get();
    out->participants[1] = m_participants[1].Get();
}

void gcUIDialog::WriteControlCount(cWriteBlock& block) const { block.Write(static_cast<int32_t>(m_controls.GetSize())); }

bool gcUIDialog::ReadControlCount(cReadBlock& block)
{
    // Clears first, as the dialog may already hold controls from before the read.
    DeleteControls();
    int32_t controls = 0;
    block.Read(controls);
    // Each control is stored in the root group, a type id at least.
    if (controls < 0 || controls > kMaxControls || static_cast<unsigned int>(controls) > block.GetBytesLeft() / 4u) {
        cLogError_("gcUIDialog: [%s] has %d controls.", GetName(), controls);
        return false;
    }
    return SetNumControls(controls);
}

void gcUIDialog::WriteLayout(cWriteBlock& block) const
{
    block.Write(m_nLayoutRows);
    block.Write(m_nLayoutCols);
    m_sprites.Write(block);
}

bool gcUIDialog::ReadLayout(cReadBlock& block)
{
    block.Read(m_nLayoutRows);
    block.Read(m_nLayoutCols);
    // Both are unsigned bytes, so just the upper limit needs a test.
    if (m_nLayoutRows > kMaxLayout || m_nLayoutCols > kMaxLayout) {
        cLogError_("gcUIDialog: [%s] has a %d x %d background.", GetName(), m_nLayoutRows, m_nLayoutCols);
        return false;
    }
    // The list carries its own length, which must match the grid: a 2 x 3 background with 5
    // sprites is refused, since a cell would have no entry.
    if (!m_sprites.Read(block) || m_sprites.GetSize() != m_nLayoutRows * m_nLayoutCols) {
        cLogError_("gcUIDialog: [%s] has no sprites for its %d x %d background.", GetName(), m_nLayoutRows,
                   m_nLayoutCols);
        return false;
    }
    return true;
}

// Writes nothing without the flag, not even an empty list. The reader makes the same test, and the
// two must agree or what follows would be read from the wrong place.
void gcUIDialog::WriteFrameSprites(cWriteBlock& block) const
{
    if (IsResizable3x3()) {
        m_frameSprites.Write(block);
    }
}

// Having no frame sprites to read counts as success.
bool gcUIDialog::ReadFrameSprites(cReadBlock& block) { return !IsResizable3x3() || m_frameSprites.Read(block); }

// Both are edited live: in 720-line pixels, as they are read.
void gcUIDialog::WritePlacement(cWriteBlock& block) const
{
    block.Write(eVideoPlatform::GetStoredScaled(m_offset.x, m_authoredOffset.x));
    block.Write(eVideoPlatform::GetStoredScaled(m_offset.y, m_authoredOffset.y));
    block.Write(eVideoPlatform::GetStoredScaled(m_size.x, m_authoredSize.x));
    block.Write(eVideoPlatform::GetStoredScaled(m_size.y, m_authoredSize.y));
}

// Fills the authored values in the order WritePlacement wrote them. The live offset and size stay
// stale until OnRead applies the resolution.
bool gcUIDialog::ReadPlacement(cReadBlock& block)
{
    block.Read(m_authoredOffset.x);
    block.Read(m_authoredOffset.y);
    block.Read(m_authoredSize.x);
    block.Read(m_authoredSize.y);
    return true;
}

bool gcUIDialog::OnRead(unsigned int version)
{
    // Such a block has no stored limit, so the dialog gets 1 instead of keeping whatever value it
    // had.
    if (version < kMaxSpawnedVersion) {
        m_nMaxSpawned = 1;
    }
    ApplyResolution(eVideoPlatform::GetResolutionMultiplier());
    CalcInstanceSize(); // what the file says is not what this build's copies need
    return true;
}

// Drops the controls read so far along with the table and the focus, so a partly filled root group
// is not left in use.
void gcUIDialog::OnReadFailed() { DeleteControls(); }
