#pragma once

// gcDoUIShowDialog: the script statement that shows a dialog on an interface, hides one, or
// hides every dialog of one or all interfaces. Showing hands the dialog two participants and
// three parameters; hiding can hand back a return code. It can override the dialog's own
// transition and carries two events, applied when the dialog is shown and hidden. A dialog
// keeps a pointer to the action that opened or closed it and reads its transition, its flags
// and its events while it opens and closes; a pool reset drops the pointers of an action that
// goes (gcUIDialog::OnMemPoolReset). Main thread only.
//
// A show or hide-all that names neither the full-screen nor the current interface goes to the
// interface of the camera its camera reference names (the full-screen one when the camera does
// not resolve). Its block (version 12) begins with the camera reference's and the dialog
// reference's own blocks; versions 9 to 11 are read too.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/script/ref/gcDesiredUIDialog.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "cFoundation/object/cBasePtr.h"

#include "mAlgebra/mVec2.h"

#include <array>
#include <cstdint>

class eSpriteMtl;
class gcUI;

class gcDoUIShowDialog : public cReflected<gcDoUIShowDialog, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoUIShowDialog", .friendlyName = "UI Show Dialog", .id = 138};
    static constexpr unsigned int kVersion = 12;
    static constexpr unsigned int kOldestVersion = 9;

    enum gcFlags : uint32_t {
        kShow = 0x1,
        kResetOpacity = 0x2, // kept with the others; nothing reads it
        kDampened = 0x4,
        kNoFocus = 0x8,
        kResetFocus = 0x10,
        kFullscreenUI = 0x20, // the full-screen interface
        kCurrentUI = 0x40, // the interface whose dialog event runs
        kHideAll = 0x80, // closes every dialog, without transitions
        kOverrideTransition = 0x100,
        kNoParameters = 0x200,
    };
    static constexpr uint32_t kDefaultFlags = kShow | kResetFocus | kCurrentUI;

    explicit gcDoUIShowDialog(cBase* owner) : cReflected(owner) {}

    // Shows, hides or hides all; 0 when the dialog does not resolve or a "Fullscreen Fade"
    // has no material, else 1.
    float Evaluate() const override;
    unsigned int GetExprFlags() const override { return 11; }
    // "CurrentUI.Show( <dialog>, Trans=Scale, <participants>, Param1=1 ), onShown )" and the
    // like; "Hide( <dialog>, Return=2 )"; "CurrentUI.HideAll( )".
    void GetText(gcText& out) const override;
    // The dialog reference's text.
    void GetName(char* out) const override;

    bool GetFlag(int mask) const { return (m_Flags & static_cast<uint32_t>(mask)) != 0; }
    // Sets or clears the bits of mask; then the flag rule.
    void SetFlags(int mask, bool on);
    uint32_t GetFlags() const { return m_Flags; }
    // Each clears the other interface choice.
    void SetFullscreenUI(bool on) { SetInterface(kFullscreenUI, on); }
    void SetCurrentUI(bool on) { SetInterface(kCurrentUI, on); }
    bool IsFullscreenUI() const { return GetFlag(kFullscreenUI); }
    bool IsCurrentUI() const { return GetFlag(kCurrentUI); }
    void SetHideAll(bool on) { SetFlags(kHideAll, on); }
    bool IsHideAll() const { return GetFlag(kHideAll); }

    // The interface a show goes to: the current one, the full-screen one, or the camera's;
    // the full-screen one when the current one is asked for and none runs, or the camera
    // does not resolve.
    gcUI* GetTargetUI() const;

    gcDesiredCamera& GetCamera() { return m_Camera; }
    const gcDesiredCamera& GetCamera() const { return m_Camera; }

    gcDesiredUIDialog& GetDialog() { return m_Dialog; }
    const gcDesiredUIDialog& GetDialog() const { return m_Dialog; }

    gcUIDialog::gcTransition GetTransition() const { return m_Transition; }
    // Then the transition rule.
    void SetTransition(gcUIDialog::gcTransition transition);
    // Seconds; 0 when empty.
    float GetTransitionTime() const { return m_TransitionTime.Evaluate(); }
    gcDesiredValue& GetTransitionTimeValue() { return m_TransitionTime; }
    const gcDesiredValue& GetTransitionTimeValue() const { return m_TransitionTime; }
    const cHandleT<eSpriteMtl>& GetFadeMaterial() const { return m_FadeMaterial; }
    void SetFadeMaterial(const cHandleT<eSpriteMtl>& material) { m_FadeMaterial = material; }
    const mVec2& GetStartOffset() const { return m_StartOffset; }
    const mVec2& GetEndOffset() const { return m_EndOffset; }
    void SetOffsets(const mVec2& start, const mVec2& end)
    {
        m_StartOffset = start;
        m_EndOffset = end;
    }

    // index 0 to 2; the first is the return code of a hide.
    gcDesiredValue& GetParam(int index) { return *Params()[index]; }
    const gcDesiredValue& GetParam(int index) const { return *Params()[index]; }
    // index 0 or 1; owned from now on.
    void SetParticipant(int index, gcDesiredObject* participant);
    // index 0 or 1; null when empty.
    const gcDesiredObject* GetParticipant(int index) const
    {
        return index == 0 ? m_Participant1.Get() : index == 1 ? m_Participant2.Get() : nullptr;
    }
    bool IsAssignToTemp() const { return m_AssignToTemp; }
    gcEventStackData::gcTempObject GetTemp() const { return m_Temp; }

    void SetAssignToTemp(bool assign, gcEventStackData::gcTempObject temp)
    {
        m_AssignToTemp = assign;
        m_Temp = temp;
    }

    // Null when empty or without actions. The dialog applies them.
    gcEvent* GetOnShown() const { return NonEmpty(m_OnShown.Get()); }
    gcEvent* GetOnHidden() const { return NonEmpty(m_OnHidden.Get()); }
    // The slot's event; an empty one is made first when there is none.
    gcEvent* MakeOnShown() { return gcEvent::GetOrMake(m_OnShown, this); }
    gcEvent* MakeOnHidden() { return gcEvent::GetOrMake(m_OnHidden, this); }

    static const cFields& Fields();
    // A block older than 11 overrides the dialog's transition whenever it names one; the
    // events read are named "OnShown" and "OnHidden".
    bool OnRead(unsigned int version);

private:
    // After "Flags", "Hide All", "Fullscreen UI" or "Current UI" changed: what hiding all,
    // hiding, a named interface and No Parameters leave no use for is emptied or reset; then
    // the transition rule.
    void ApplyFlagRule();
    // Without the override the transition is none, the material goes without a fade, the
    // time without a transition, Dampened without "Scale" or "Offset".
    void ApplyTransitionRule();
    void SetInterface(uint32_t bit, bool on);
    // Shown-when tests of the editor's records.
    bool ShowsDialog() const { return !IsHideAll(); }
    bool ShowsCamera() const { return !IsFullscreenUI() && !IsCurrentUI() && (GetFlag(kShow) || IsHideAll()); }
    bool ShowsTemp() const { return m_AssignToTemp && GetFlag(kShow); }
    bool Overrides() const { return GetFlag(kOverrideTransition) && !IsHideAll(); }
    bool ShowsTransitionTime() const { return Overrides() && m_Transition != gcUIDialog::kNoTransition; }
    bool ShowsFadeMaterial() const { return Overrides() && m_Transition == gcUIDialog::kFullscreenFade; }
    bool ShowsOffsets() const { return Overrides() && m_Transition == gcUIDialog::kOffset; }
    bool ShowsParticipants() const { return GetFlag(kShow) && !GetFlag(kNoParameters); }
    bool ShowsParams() const { return !GetFlag(kNoParameters) && !IsHideAll(); }
    bool ShowsOnShown() const { return GetFlag(kShow); }
    // The three parameters in order.
    std::array<gcDesiredValue*, 3> Params() { return {&m_Param1, &m_Param2, &m_Param3}; }
    std::array<const gcDesiredValue*, 3> Params() const { return {&m_Param1, &m_Param2, &m_Param3}; }
    static gcEvent* NonEmpty(gcEvent* event) { return event != nullptr && !event->IsEmpty() ? event : nullptr; }
    cHandle ResolveParticipant(int index) const;
    void HideAll() const;
    // "FullscreenUI", "CurrentUI" or the camera reference's text.
    void AppendInterface(gcText& out) const;
    void AssignTemp(gcUIDialog* dialog) const;

    gcDesiredCamera m_Camera {this}; // without Fullscreen UI and Current UI
    gcDesiredUIDialog m_Dialog {this};
    uint32_t m_Flags = kDefaultFlags; // gcFlags
    gcUIDialog::gcTransition m_Transition = gcUIDialog::kNoTransition; // with kOverrideTransition
    gcDesiredValue m_TransitionTime {this}; // seconds
    cHandleT<eSpriteMtl> m_FadeMaterial; // of a "Fullscreen Fade"
    mVec2 m_StartOffset {0.0f, 0.0f}; // of an "Offset" transition
    mVec2 m_EndOffset {0.0f, 0.0f};
    gcDesiredValue m_Param1 {this}; // the return code of a hide
    gcDesiredValue m_Param2 {this};
    gcDesiredValue m_Param3 {this};
    cBasePtrT<gcDesiredObject> m_Participant1 {this};
    cBasePtrT<gcDesiredObject> m_Participant2 {this};
    bool m_AssignToTemp = false;
    gcEventStackData::gcTempObject m_Temp = gcEventStackData::kTempObject1;
    cBasePtrT<gcEvent> m_OnShown {this};
    cBasePtrT<gcEvent> m_OnHidden {this};
};

// The table "Transitions" of the flags a designer sets.
const cEnum* cGetEnum(gcDoUIShowDialog::gcFlags);

extern template class cReflected<gcDoUIShowDialog, gcAction>;
