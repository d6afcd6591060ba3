#include "gcKernel/action/gcDoUIShowDialog.h"

#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/render/eSpriteMtl.h"

#include "cFoundation/object/cEnum.h"

template class cReflected<gcDoUIShowDialog, gcAction>;

const cEnum* cGetEnum(gcDoUIShowDialog::gcFlags)
{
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

gcUI* CurrentOrFullscreen()
{
    gcUI* const current = gcUI::GetCurrent();
    return current != nullptr ? current : &gcUI::s_fullscreenUI;
}

} // namespace

gcUI* gcDoUIShowDialog::GetTargetUI() const
{
    return GetFlag(kCurrentUI) ? CurrentOrFullscreen() : &gcUI::s_fullscreenUI;
}

void gcDoUIShowDialog::SetParticipant(int index, gcDesiredObject* participant)
{
    if (index >= 0 && index < 2) {
        m_Participants[index] = participant;
    }
}

cHandle gcDoUIShowDialog::ResolveParticipant(int index) const
{
    const gcDesiredObject* const participant = m_Participants[index].Get();
    const cBase* const object = participant != nullptr ? participant->GetObjectA(false) : nullptr;
    return object != nullptr && object->IsA(cObject::Type()) ? cHandle(static_cast<const cObject*>(object)) : cHandle();
}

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
    const bool fadeWithoutMaterial = m_Transition == gcUIDialog::kFullscreenFade && m_FadeMaterial.Get() == nullptr;
    if (dialog == nullptr || fadeWithoutMaterial) {
        if (GetFlag(kShow)) {
            AssignTemp(nullptr);
        }
        return 0.0f;
    }
    if (!GetFlag(kShow)) {
        gcUI* const ui = dialog->IsSpawnable() ? gcUI::GetCurrent() : dialog->GetUI();
        if (ui != nullptr) {
            float returnCode = m_Params[0].Evaluate();
            ui->CloseDialog(dialog, this, m_Params[0].Get() != nullptr ? &returnCode : nullptr, true);
        }
        return 1.0f;
    }
    gcUIDialog* const opened = GetTargetUI()->OpenDialog(dialog, this, ResolveParticipant(0), ResolveParticipant(1),
        m_Params[0].Evaluate(), m_Params[1].Evaluate(), m_Params[2].Evaluate());
    AssignTemp(opened);
    return 1.0f;
}
