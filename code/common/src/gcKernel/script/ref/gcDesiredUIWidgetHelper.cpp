/*
 * Resolves a widget reference that is either explicit (a dialog handle plus a widget handle within
 * it) or a rule naming an object of the running event, the focused control or the control under
 * the mouse. GetWidget and GetDialog branch on m_Rule and share GetEventObject for the event
 * rules. Explicit lookups go through OpenCopyOf, so a reference to a spawnable template reaches
 * its open copy. The text methods name the reference for display, and Write and Read store the
 * rule and both handles.
 */
#include "gcKernel/script/ref/gcDesiredUIWidgetHelper.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcDesiredObjectHelper.h"
#include "gcKernel/script/ref/gcDesiredUIDialogHelper.h"
#include "gcKernel/ui/gcUI.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cLog.h"

#include <iterator>

using H = gcDesiredUIWidgetHelper;

namespace {

// Indexed by the rule's number, so the order must follow gcPrimary; the assert below catches a
// wrong count but not a wrong order.
constexpr const char* kPrimaryNames[] = {"<none>", "<Initiator>", "<Participant1>", "<Participant2>",
    "<Participant3>", "<Iterator>", "<TempObject1>", "???", "<TempObject2>", "<FocusedControl>", "<TempObject3>",
    "<TempObject4>", "<TempObject5>", "<MouseOverControl>"};
static_assert(std::size(kPrimaryNames) == H::kLastRule + 1);

// The rule of an ordinary reference that reads the same object of the frame as rule; "<none>"
// for the explicit rule and the interface's own.
gcDesiredObjectHelper::gcPrimary FrameRule(H::gcPrimary rule)
{
    using O = gcDesiredObjectHelper;
    switch (rule) {
    case H::kInitiator:
    case H::kParticipant1:
    case H::kParticipant2:
    case H::kParticipant3:
    case H::kIterator:
    case H::kTempObject1:
    case H::kTempObject2:
        return static_cast<O::gcPrimary>(rule);
    case H::kTempObject3:
    case H::kTempObject4:
    case H::kTempObject5:
        // These three rules have other numbers in the ordinary enumeration, so they map by offset:
        // kTempObject4, one past kTempObject3 here, becomes one past it there.
        return static_cast<O::gcPrimary>(O::kTempObject3 + (rule - H::kTempObject3));
    case H::kNone:
    case H::kExplicit:
    case H::kFocusedControl:
    case H::kMouseOverControl:
        break;
    }
    return O::kNone;
}

// The copy of a "Spawnable" dialog that is open (the template while none is); any other
// dialog as it is.
gcUIDialog* OpenCopyOf(gcUIDialog* dialog)
{
    return dialog->IsSpawnable() ? gcUI::GetActiveSpawnedDialog(dialog) : dialog;
}

gcUIWidget* AsWidget(cBase* object)
{
    return object != nullptr && object->IsA(gcUIWidget::Type()) ? static_cast<gcUIWidget*>(object) : nullptr;
}

} // namespace

const char* H::GetPrimaryText(gcPrimary rule)
{
    return rule <= kLastRule ? kPrimaryNames[rule] : "???";
}

gcUIWidget* H::GetExplicitWidget() const
{
    gcUIDialog* const dialog = m_Dialog.Get();
    return dialog != nullptr ? OpenCopyOf(dialog)->GetControl(m_Widget) : nullptr;
}

// Needs a running event with both parameters and stack data, even for the focus and mouse-over
// rules, which then read the current interface instead of the event.
cBase* H::GetEventObject() const
{
    if (gcEvent::GetCurParams() == nullptr || gcEvent::GetCurStackData() == nullptr) {
        return nullptr;
    }
    if (m_Rule != kFocusedControl && m_Rule != kMouseOverControl) {
        return gcDesiredObjectHelper::GetDesiredObject(FrameRule(m_Rule), cHandle());
    }
    const gcUI* const ui = gcUI::GetCurrent();
    const gcUIDialog* const focused = ui != nullptr ? ui->GetFocusedDialog() : nullptr;
    if (focused == nullptr) {
        return nullptr;
    }
    return m_Rule == kFocusedControl ? focused->GetControl(focused->GetFocusedControl())
                                     : focused->GetMouseOver().current;
}

// An object that is no widget, or a widget that is not of the wanted type, gives null.
gcUIWidget* H::GetWidget(const cType* type, bool /*report*/) const
{
    gcUIWidget* const widget = m_Rule == kExplicit ? GetExplicitWidget()
                               : m_Rule == kNone   ? nullptr
                                                   : AsWidget(GetEventObject());
    return widget != nullptr && widget->IsA(type) ? widget : nullptr;
}

// For an event rule a widget counts as its dialog. The result passes through OpenCopyOf in either
// case.
gcUIDialog* H::GetDialog(bool /*report*/) const
{
    gcUIDialog* const dialog = m_Rule == kExplicit ? m_Dialog.Get()
                               : m_Rule == kNone   ? nullptr
                                                   : gcDesiredUIDialogHelper::DialogOf(GetEventObject());
    return dialog != nullptr ? OpenCopyOf(dialog) : nullptr;
}

void H::GetText(gcText& out) const
{
    if (m_Rule != kExplicit) {
        out.Append(GetPrimaryText(m_Rule));
        return;
    }
    out.AppendReference(m_Dialog);
    if (const gcUIWidget* const widget = GetExplicitWidget()) {
        out.Append(".").Append(widget->GetName());
    } else if (!m_Widget.IsEmpty()) {
        out.Append(".???");
    }
}

void H::AppendName(char* out, int size) const
{
    gcText text(out, size);
    GetText(text);
}

// Writes nothing, not even the separator, when there is no rule or an explicit widget is not
// found; the caller can chain calls and put ", " only between real entries.
bool H::GetTextEx(gcText& out, bool separator) const
{
    if (m_Rule == kNone || (m_Rule == kExplicit && GetExplicitWidget() == nullptr)) {
        return false;
    }
    out.Append(separator ? ", " : "");
    GetText(out);
    return true;
}

void H::Write(cWriteBlock& owner) const
{
    cWriteBlock block(owner.GetFile(), kVersion);
    block.Write(static_cast<unsigned int>(m_Rule));
    m_Dialog.Write(block);
    block.Write(static_cast<unsigned int>(m_Widget.GetValue()));
}

// Reads into locals first, in the order Write stored them, and assigns the members after the
// checks, so a refused read leaves the old reference whole.
bool H::Read(cReadBlock& owner)
{
    cReadBlock block(owner.GetFile(), kVersion, false);
    if (block.GetVersion() == cReadBlock::kBadVersion) {
        return false;
    }
    unsigned int rule = 0;
    block.Read(rule);
    cHandleT<gcUIDialog> dialog;
    const bool read = dialog.ReadHeldBy(block, this);
    unsigned int widget = 0;
    block.Read(widget);
    // The rule indexes kPrimaryNames and drives the switches, so a number past kLastRule is
    // refused before the cast.
    if (rule > kLastRule) {
        cLogWarn_("gcDesiredUIWidgetHelper: rule [%u] refused in [%s].", rule, block.GetFile().GetFilename());
        block.Skip();
        return false;
    }
    if (!read) {
        return false;
    }
    m_Rule = static_cast<gcPrimary>(rule);
    m_Dialog = dialog;
    m_Widget = cSubHandleT<gcUIWidget>(widget);
    return true;
}
