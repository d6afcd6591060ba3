/*
 * Script action that shows a dialog, hides one, or closes all dialogs of an interface. The flags
 * choose between these and pick the target: the current UI, the fullscreen UI or a camera's UI.
 * Evaluate opens or closes the dialog, passing this action along with it. SetFlags, SetInterface
 * and SetTransition end in rules that clear settings the new state cannot use, so change the flags
 * and the transition through them.
 */
#include "gcKernel/action/gcDoUIShowDialog.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcViewport.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/render/material/eMaterial.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoUIShowDialog, gcAction>;

const cEnum* cGetEnum(gcDoUIShowDialog::gcFlags)
{
    // Lists the flags edited as a set. Hide-all and the two interface choices are absent because
    // they have properties of their own in Fields.
    static const cEnumTable s_table("Transitions", {
        {"Show", gcDoUIShowDialog::kShow},
        {"Reset Opacity", gcDoUIShowDialog::kResetOpacity},
        {"Dampened", gcDoUIShowDialog::kDampened},
        {"No Focus", gcDoUIShowDialog::kNoFocus},
        {"Reset Focus", gcDoUIShowDialog::kResetFocus},
        {"Override Dialog Transition", gcDoUIShowDialog::kOverrideTransition},
        {"No Parameters", gcDoUIShowDialog::kNoParameters},
    });
    return &s_table;
}

namespace {

constexpr cPropertyKind kOwnedObjectKind = cPropertyKind(24);
constexpr cPropertyKind kOwnedEventKind = cPropertyKind(156);

// Falls back to the fullscreen UI, so the result is not null.
gcUI* CurrentOrFullscreen()
{
    gcUI* const current = gcUI::GetCurrent();
    return current != nullptr ? current : &gcUI::s_fullscreenUI;
}

// An empty event slot is stored as the null object, like a slot whose event holds no action.
void WriteEvent(const cBasePtrT<gcEvent>& slot, cWriteBlock& block)
{
    const gcEvent* const event = slot.Get();
    block.WriteBase(event != nullptr && !event->IsEmpty() ? event : nullptr);
}

} // namespace

// The current-UI flag wins over the fullscreen flag, and both win over the camera. A camera that
// cannot be found falls back to the fullscreen UI, so callers use the result without a null test.
gcUI* gcDoUIShowDialog::GetTargetUI() const
{
    if (GetFlag(kCurrentUI)) {
        return CurrentOrFullscreen();
    }
    if (GetFlag(kFullscreenUI)) {
        return &gcUI::s_fullscreenUI;
    }
    gcCamera* const camera = m_Camera.Get(false);
    return camera != nullptr ? &camera->GetUI() : &gcUI::s_fullscreenUI;
}

void gcDoUIShowDialog::SetParticipant(int index, gcDesiredObject* participant)
{
    if (index == 0 || index == 1) {
        (index == 0 ? m_Participant1 : m_Participant2) = participant;
    }
}

// Index 0 is the first participant and any other index the second. The handle is empty if the
// participant is unset, finds nothing, or finds something that is not a cObject.
cHandle gcDoUIShowDialog::ResolveParticipant(int index) const
{
    const gcDesiredObject* const participant = (index == 0 ? m_Participant1 : m_Participant2).Get();
    const cBase* const object = participant != nullptr ? participant->GetObjectA(false) : nullptr;
    return object != nullptr && object->IsA(cObject::Type()) ? cHandle(static_cast<const cObject*>(object)) : cHandle();
}

// Does nothing unless assignment is on, an event frame is running and the index is from 0 to
// kNumTempObjects - 1. A null dialog clears the slot.
void gcDoUIShowDialog::AssignTemp(gcUIDialog* dialog) const
{
    gcEventStackData* const frame = gcEvent::GetCurStackData();
    if (!m_AssignToTemp || frame == nullptr || m_Temp < 0 || m_Temp >= gcEventStackData::kNumTempObjects) {
        return;
    }
    frame->tempObjects[m_Temp] = dialog;
}

void gcDoUIShowDialog::HideAll() const
{
    // Fullscreen hide-all reaches wider than one UI: it closes the dialogs on each active
    // viewport's camera, then those of the fullscreen UI itself. The other targets close just
    // their own.
    if (GetFlag(kFullscreenUI)) {
        for (int i = 0; i < gcViewport::kNumViewports; ++i) {
            gcViewport* const viewport = gcViewport::Get(i);
            if (viewport != nullptr && viewport->IsActive()) {
                viewport->GetCamera().GetUI().CloseAllDialogs();
            }
        }
        gcUI::s_fullscreenUI.CloseAllDialogs();
        return;
    }
    GetTargetUI()->CloseAllDialogs();
}

float gcDoUIShowDialog::Evaluate() const
{
    if (GetFlag(kHideAll)) {
        HideAll();
        return 1.0f;
    }
    gcUIDialog* const dialog = m_Dialog.Get(false);
    // A fullscreen fade cannot be drawn without its material, so it fails like a missing dialog,
    // for hiding as well as showing.
    const bool fadeWithoutMaterial = m_Transition == gcUIDialog::kFullscreenFade && m_FadeMaterial.Get() == nullptr;
    if (dialog == nullptr || fadeWithoutMaterial) {
        // A failed show clears the temp, so later actions do not pick up a dialog left there
        // earlier. A failed hide leaves it as it was.
        if (GetFlag(kShow)) {
            AssignTemp(nullptr);
        }
        return 0.0f;
    }
    if (!GetFlag(kShow)) {
        // A spawnable dialog is closed through the current UI; any other dialog names the UI it is
        // on. With no UI there is nothing to close, and the action still answers 1.
        gcUI* const ui = dialog->IsSpawnable() ? gcUI::GetCurrent() : dialog->GetUI();
        if (ui != nullptr) {
            float returnCode = m_Param1.Evaluate();
            // The code is passed by pointer so that the UI can tell "no return code" from a code
            // of 0: an empty Param1 gives null, while a Param1 of 0 gives a pointer to 0.
            ui->CloseDialog(dialog, this, m_Param1.Get() != nullptr ? &returnCode : nullptr, true);
        }
        return 1.0f;
    }
    gcUIDialog* const opened = GetTargetUI()->OpenDialog(dialog, this, ResolveParticipant(0), ResolveParticipant(1),
        m_Param1.Evaluate(), m_Param2.Evaluate(), m_Param3.Evaluate());
    AssignTemp(opened);
    return 1.0f;
}

// In block order: the camera and dialog references, the flags, the transition, its time,
// material and offsets, the params, the events, the participants, the temp.
const cFields& gcDoUIShowDialog::Fields()
{
    using T = gcDoUIShowDialog;
    // The entries stand in display order, while StoredAt gives each stored field its place in the
    // block, from 0 to 16. Moving an entry is harmless, but changing its StoredAt number changes
    // the stored layout. The 24 counts 20 properties and 4 group starts. The hide-all and
    // interface properties have no stored place of their own.
    static const cFieldTable<24, 5> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Dialog>(gcPropertyKind_Dialog, "Dialog", "Dialog to Show or Hide")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsDialog>(); })
            .StoredAt(1),
        cField<&T::m_Camera>(gcPropertyKind_DesiredCamera, "Desired Camera", "Camera to open this dialog onto")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsCamera>(); })
            .StoredAt(0),
        cField<&T::m_AssignToTemp>(cPropertyKind_Bool, "Assign To Temp",
            "Set to allow spawned dialog to be assigned to stack temporary.")
            .Since(10)
            .StoredAt(15),
        cField<&T::m_Temp>(cPropertyKind_Enum, "Temp", "Assign the spawned dialog to a stack temporary.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTemp>(); })
            .Since(10)
            .StoredAt(16),
        cGroupStart("Transition"),
        cField<&T::m_Transition>(cPropertyKind_Enum, "Transition", "Type of transition")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::Overrides>().OnChanged<&T::ApplyTransitionRule>(); })
            .StoredAt(3),
        cField<&T::m_TransitionTime>(cPropertyKind_OwnedValue, "Transition Time", "Time to transition")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTransitionTime>(); })
            .StoredAt(4),
        cField<&T::m_FadeMaterial>(cPropertyKind_Material, "Material", "Fade Material")
            .Shown([](cPropertyDesc& d) { d.Accepts(eSpriteMtl::Type()).ApplicableIf<&T::ShowsFadeMaterial>(); })
            .StoredAt(5),
        cField<&T::m_StartOffset>(cPropertyKind_Vec2, "Start Offset", "")
            .Shown([](cPropertyDesc& d) { d.Range(-2048.0, 2048.0).ApplicableIf<&T::ShowsOffsets>(); })
            .StoredAt(6),
        cField<&T::m_EndOffset>(cPropertyKind_Vec2, "End Offset", "")
            .Shown([](cPropertyDesc& d) { d.Range(-2048.0, 2048.0).ApplicableIf<&T::ShowsOffsets>(); })
            .StoredAt(7),
        cGroupStart("Parameters"),
        cField<&T::m_Participant1>(kOwnedObjectKind, "Participant1",
            "Object passed into all dialog and control events as <Participant1>")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsParticipants>(); })
            .StoredAt(13),
        cField<&T::m_Participant2>(kOwnedObjectKind, "Participant2",
            "Object passed into all dialog and control events as <Participant2>")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsParticipants>(); })
            .Since(12)
            .StoredAt(14),
        cField<&T::m_Param1>(cPropertyKind_OwnedValue, "Param1 / Return Code",
            "Param1 for showing, Return Code for hiding")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsParams>(); })
            .StoredAt(8),
        cField<&T::m_Param2>(cPropertyKind_OwnedValue, "Param2", "Parameter for showing")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsParams>(); })
            .StoredAt(9),
        cField<&T::m_Param3>(cPropertyKind_OwnedValue, "Param3", "Parameter for showing")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsParams>(); })
            .StoredAt(10),
        cGroupStart("Flags"),
        cField<&T::m_Flags>(cPropertyDesc::Accessors<&T::SetFlags, &T::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
                .Enum(cGetEnum(kShow))
                .ApplicableIf<&T::ShowsDialog>())
            .StoredAt(2),
        cProperty(cPropertyDesc::Accessors<&T::SetHideAll, &T::IsHideAll>(cPropertyKind_Bool, "Hide All",
            "Hides all dialogs (with no transitions)")),
        cProperty(cPropertyDesc::Accessors<&T::SetFullscreenUI, &T::IsFullscreenUI>(cPropertyKind_Bool,
            "Fullscreen UI", "Fullscreen UI")),
        cProperty(cPropertyDesc::Accessors<&T::SetCurrentUI, &T::IsCurrentUI>(cPropertyKind_Bool, "Current UI",
            "Current UI")),
        cGroupStart("Events"),
        cField<&T::m_OnShown>(kOwnedEventKind, "OnShown", "Applied when the dialog is shown")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsOnShown>(); })
            .WriteBy<&WriteEvent>()
            .StoredAt(11),
        cField<&T::m_OnHidden>(kOwnedEventKind, "OnHidden", "Applied when the dialog is hidden")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsDialog>(); })
            .WriteBy<&WriteEvent>()
            .StoredAt(12),
    });
    return s_fields;
}

bool gcDoUIShowDialog::OnRead(unsigned int version)
{
    // Blocks before version 11 can hold a transition without the override flag. Without this step
    // the next rule pass would see no override and reset the transition to none.
    if (version < 11 && m_Transition != gcUIDialog::kNoTransition) {
        m_Flags |= kOverrideTransition;
    }
    // The event names are set again here after each read, for whichever events are present.
    if (m_OnShown.Get() != nullptr) {
        m_OnShown->SetEventName("OnShown");
    }
    if (m_OnHidden.Get() != nullptr) {
        m_OnHidden->SetEventName("OnHidden");
    }
    return true;
}

// The mask may hold several bits, and the others are kept: flags 0101 with mask 0100 turned off
// become 0001. The rule pass then drops whatever the new flags rule out.
void gcDoUIShowDialog::SetFlags(int mask, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(mask);
    m_Flags = on ? (m_Flags | bits) : (m_Flags & ~bits);
    ApplyFlagRule();
}

void gcDoUIShowDialog::SetInterface(uint32_t bit, bool on)
{
    // Both bits are cleared before one is set, so the two interface choices exclude each other.
    // Turning either one off leaves neither, and the camera then decides the target.
    m_Flags &= ~(kFullscreenUI | kCurrentUI);
    m_Flags |= on ? bit : 0u;
    ApplyFlagRule();
}

// The override flag must be on beforehand, or the rule below puts the transition straight back to
// none.
void gcDoUIShowDialog::SetTransition(gcUIDialog::gcTransition transition)
{
    m_Transition = transition;
    ApplyTransitionRule();
}

void gcDoUIShowDialog::ApplyFlagRule()
{
    // This comes first because it clears kShow, which the parameter test further down depends on.
    // Hide-all uses no transition, so its time and material go too.
    if (IsHideAll()) {
        m_Flags &= ~kShow;
        m_TransitionTime.Clear();
        m_FadeMaterial = cHandleT<eSpriteMtl>();
    }
    // A hide-all on the camera keeps it: it closes that camera's dialogs.
    if (!ShowsCamera()) {
        m_Camera.Empty();
    }
    // Param1 is cleared only here. A plain hide keeps it, as it then holds the return code.
    if (GetFlag(kNoParameters)) {
        m_Participant1 = nullptr;
        m_Participant2 = nullptr;
        m_Param1.Clear();
    }
    // Participants, Param2 and Param3 have a use only when showing, so any hide drops them as
    // well.
    if (GetFlag(kNoParameters) || !GetFlag(kShow)) {
        m_Participant1 = nullptr;
        m_Participant2 = nullptr;
        m_Param2.Clear();
        m_Param3.Clear();
    }
    ApplyTransitionRule();
}

// The order matters: the transition is settled first, and the later tests clean up after its final
// value. Turning the override off during a fullscreen fade gives no transition, so the material,
// the time and the dampened flag all go. A scale with the override on loses only the material. The
// offsets are left as they are.
void gcDoUIShowDialog::ApplyTransitionRule()
{
    const bool overrides = GetFlag(kOverrideTransition);
    if (!overrides) {
        m_Transition = gcUIDialog::kNoTransition;
    }
    if (m_Transition != gcUIDialog::kFullscreenFade) {
        m_FadeMaterial = cHandleT<eSpriteMtl>();
    }
    if (m_Transition == gcUIDialog::kNoTransition) {
        m_TransitionTime.Clear();
    }
    if (m_Transition != gcUIDialog::kScale && m_Transition != gcUIDialog::kOffset) {
        m_Flags &= ~kDampened;
    }
}

// The buffer must hold at least gcEvent::kNameSize characters. It is terminated first, so the name
// is a valid empty string even if the reference adds no text.
void gcDoUIShowDialog::GetName(char* out) const
{
    out[0] = '\0';
    gcText text(out, gcEvent::kNameSize);
    m_Dialog.GetText(text);
}

void gcDoUIShowDialog::AppendInterface(gcText& out) const
{
    if (IsFullscreenUI()) {
        out.Append("FullscreenUI");
    } else if (IsCurrentUI()) {
        out.Append("CurrentUI");
    } else {
        m_Camera.GetText(out);
    }
}

// Builds text such as "CurrentUI.Show( Menu, Param1=2 )" or "Hide( Menu, Return=2 )". A plain hide
// prints no interface, since Evaluate takes the UI from the dialog or the current UI there.
void gcDoUIShowDialog::GetText(gcText& out) const
{
    if (IsHideAll()) {
        AppendInterface(out);
        // No space after the parenthesis, because the closing text brings its own: the result ends
        // in ".HideAll( )".
        out.Append(".HideAll(");
    } else {
        const bool show = GetFlag(kShow);
        if (m_AssignToTemp) {
            out.AppendF("%s = ", cGetEnum(m_Temp)->GetEntryName(m_Temp));
        }
        if (show) {
            AppendInterface(out);
            out.Append(".Show( ");
        } else {
            out.Append("Hide( ");
        }
        m_Dialog.GetText(out);
        // The transition is printed only when it overrides the dialog's own.
        if (GetFlag(kOverrideTransition)) {
            out.AppendF(", Trans=%s", cGetEnum(m_Transition)->GetEntryName(m_Transition));
        }
        for (const cBasePtrT<gcDesiredObject>* participant : {&m_Participant1, &m_Participant2}) {
            if (participant->Get() != nullptr) {
                out.Append(", ");
                (*participant)->GetText(out);
            }
        }
        // The labels match Params() by position, so their number and order must follow kNumParams.
        // The first changes with the mode because Param1 serves as the return code when hiding.
        const char* const labels[] = {show ? ", Param1=" : ", Return=", ", Param2=", ", Param3="};
        for (int i = 0; i < gcUIDialog::kNumParams; ++i) {
            if (Params()[i]->Get() != nullptr) {
                out.Append(labels[i]);
                Params()[i]->GetText(out);
            }
        }
    }
    // Outside the branches above, so the events are listed for hide-all too.
    if (GetOnShown() != nullptr) {
        out.Append(", onShown");
    }
    if (GetOnHidden() != nullptr) {
        out.Append(", onHidden");
    }
    out.Append(" )");
}
