#pragma once

// gcDoUIShowDialog: the script statement that shows a dialog on an interface, hides one, or
// hides every dialog of one or all interfaces. Showing hands the dialog two participants and
// three parameters; hiding can hand back a return code. It can override the dialog's own
// transition and carries two events, applied when the dialog is shown and hidden. A dialog
// keeps a pointer to the action that opened or closed it and reads its transition, its flags
// and its events while it opens and closes; a pool reset drops the pointers of an action that
// goes (gcUIDialog::OnMemPoolReset). Main thread only.
//
// Built ahead of its own issue: what dialogs read (flags, transition, time, material,
// offsets, the two events) and Evaluate. Waiting: the camera reference (a show or hide that
// names no interface uses the full-screen one until cameras can be referenced), the
// participants' references, the stored block, the editor's properties with their rules and
// the script text.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/script/ref/gcDesiredUIDialog.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "cFoundation/object/cBasePtr.h"

#include "mAlgebra/mVec2.h"

#include <cstdint>

class eSpriteMtl;
class gcUI;

class gcDoUIShowDialog : public gcScriptClass<gcDoUIShowDialog, gcAction> {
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

    explicit gcDoUIShowDialog(cBase* owner) : gcScriptClass(owner) {}

    // Shows, hides or hides all; 0 when the dialog does not resolve or a "Fullscreen Fade"
    // has no material, else 1.
    float Evaluate() const override;

    bool GetFlag(uint32_t mask) const { return (m_Flags & mask) != 0; }
    void SetFlags(uint32_t mask, bool on) { m_Flags = on ? (m_Flags | mask) : (m_Flags & ~mask); }
    uint32_t GetFlags() const { return m_Flags; }

    // The interface a show goes to: the current one, the full-screen one, or the full-screen
    // one when the current one is asked for and none runs.
    gcUI* GetTargetUI() const;

    gcDesiredUIDialog& GetDialog() { return m_Dialog; }
    const gcDesiredUIDialog& GetDialog() const { return m_Dialog; }

    gcUIDialog::gcTransition GetTransition() const { return m_Transition; }
    void SetTransition(gcUIDialog::gcTransition transition) { m_Transition = transition; }
    // Seconds; 0 when empty.
    float GetTransitionTime() const { return m_TransitionTime.Evaluate(); }
    gcDesiredValue& GetTransitionTimeValue() { return m_TransitionTime; }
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
    gcDesiredValue& GetParam(int index) { return m_Params[index]; }
    void SetParticipant(int index, gcDesiredObject* participant);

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

private:
    static gcEvent* NonEmpty(gcEvent* event) { return event != nullptr && !event->IsEmpty() ? event : nullptr; }
    cHandle ResolveParticipant(int index) const;
    void HideAll() const;
    void AssignTemp(gcUIDialog* dialog) const;

    gcDesiredUIDialog m_Dialog {this};
    uint32_t m_Flags = kDefaultFlags; // gcFlags
    gcUIDialog::gcTransition m_Transition = gcUIDialog::kNoTransition; // with kOverrideTransition
    gcDesiredValue m_TransitionTime {this}; // seconds
    cHandleT<eSpriteMtl> m_FadeMaterial; // of a "Fullscreen Fade"
    mVec2 m_StartOffset {0.0f, 0.0f}; // of an "Offset" transition
    mVec2 m_EndOffset {0.0f, 0.0f};
    gcDesiredValue m_Params[gcUIDialog::kNumParams] {gcDesiredValue {this}, gcDesiredValue {this},
                                                     gcDesiredValue {this}};
    cBasePtrT<gcDesiredObject> m_Participants[2] {cBasePtrT<gcDesiredObject> {this},
                                                  cBasePtrT<gcDesiredObject> {this}};
    bool m_AssignToTemp = false;
    gcEventStackData::gcTempObject m_Temp = gcEventStackData::kTempObject1;
    cBasePtrT<gcEvent> m_OnShown {this};
    cBasePtrT<gcEvent> m_OnHidden {this};
};

// The table "Transitions" of the flags a designer sets.
const cEnum* cGetEnum(gcDoUIShowDialog::gcFlags);

extern template class cReflected<gcDoUIShowDialog, gcAction>;
