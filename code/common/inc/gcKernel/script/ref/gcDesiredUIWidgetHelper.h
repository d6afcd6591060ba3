#pragma once

// gcDesiredUIWidgetHelper: the rule by which interface scripts find a widget: an object of
// the running script (the initiator, a participant, the iterator, a temporary object), the
// focused control or the widget under the mouse in the current interface's focused dialog,
// or the widget chosen in the editor, named by its dialog's handle and its sub-handle in
// that dialog's control table. The explicit widget of a "Spawnable" dialog is looked up in
// the copy that is open, the template itself while none is. Plain values, stored in a block
// of their own inside the owner's; held by widget references and by the interface's values
// and actions. Main thread.

#include "gcKernel/script/ref/gcDesiredObjectHelper.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUIWidget.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cHandle.h"

#include <cstddef>
#include <cstdint>

class cReadBlock;
class cType;
class cWriteBlock;
class gcText;

using gcUIWidgetRef = cHandlePairT<gcUIDialog, cSubHandleT<gcUIWidget>>;

class gcDesiredUIWidgetHelper {
public:
    static constexpr unsigned int kVersion = 1; // of the stored rule

    // The rules; the numbers are stored. Up to kTempObject2 they are those of
    // gcDesiredObjectHelper; from there on the interface's own take their places.
    enum gcPrimary : uint32_t {
        kNone = gcDesiredObjectHelper::kNone,
        kInitiator = gcDesiredObjectHelper::kInitiator,
        kParticipant1 = gcDesiredObjectHelper::kParticipant1,
        kParticipant2 = gcDesiredObjectHelper::kParticipant2,
        kParticipant3 = gcDesiredObjectHelper::kParticipant3,
        kIterator = gcDesiredObjectHelper::kIterator,
        kTempObject1 = gcDesiredObjectHelper::kTempObject1,
        // The explicit widget of the explicit dialog; shown by their names.
        kExplicit = gcDesiredObjectHelper::kExplicit,
        kTempObject2 = gcDesiredObjectHelper::kTempObject2,
        kFocusedControl = 9,
        kTempObject3 = 10,
        kTempObject4 = 11,
        kTempObject5 = 12,
        kMouseOverControl = 13,
    };
    static constexpr uint32_t kLastRule = kMouseOverControl;

    // The initiator, the empty pair.
    gcDesiredUIWidgetHelper() = default;
    // The empty pair.
    explicit gcDesiredUIWidgetHelper(gcPrimary rule) : m_Rule(rule) {}
    // The explicit rule with widget.
    explicit gcDesiredUIWidgetHelper(const gcUIWidgetRef& widget)
        : m_Rule(kExplicit), m_Dialog(widget.handle), m_Widget(widget.sub)
    {
    }
    gcDesiredUIWidgetHelper(const gcUIDialog* dialog, cSubHandleT<gcUIWidget> widget)
        : m_Rule(kExplicit), m_Dialog(dialog), m_Widget(widget)
    {
    }

    gcPrimary GetRule() const { return m_Rule; }
    // The explicit dialog, or null.
    gcUIDialog* Get() const { return m_Dialog.Get(); }
    operator gcUIWidgetRef() const { return gcUIWidgetRef(m_Dialog, m_Widget); }

    // The widget the rule names when it is a type (or derived); null otherwise. The flag
    // changes nothing.
    gcUIWidget* GetWidget(const cType* type, bool report) const;
    // The dialog the rule names, or the dialog of the widget it names; for a "Spawnable"
    // dialog the open copy. Null when none. The flag changes nothing.
    gcUIDialog* GetDialog(bool report) const;

    // For the explicit rule the dialog's name, then "." and the widget's name, or ".???" for
    // a sub-handle that names no widget of the dialog; else the rule's name.
    void GetText(gcText& out) const;
    // The text alone in out, whatever it held.
    template <std::size_t N>
    void GetName(char (&out)[N]) const
    {
        out[0] = '\0';
        AppendName(out, static_cast<int>(N));
    }
    // Nothing, and false, for "<none>" and for an explicit widget that is not found;
    // otherwise ", " (separator) and the text, and true.
    bool GetTextEx(gcText& out, bool separator) const;

    bool operator==(const gcDesiredUIWidgetHelper& other) const
    {
        return m_Rule == other.m_Rule && m_Dialog == other.m_Dialog && m_Widget == other.m_Widget;
    }
    bool operator!=(const gcDesiredUIWidgetHelper& other) const { return !(*this == other); }

    // A block of kVersion: the rule as a 32-bit word, the dialog's handle, the sub-handle.
    void Write(cWriteBlock& owner) const;
    // The same from a block of any version; a rule without a number above fails the read
    // (logged), the rule as it was.
    bool Read(cReadBlock& owner);
    // What its owner's field table visits: the explicit dialog.
    static constexpr auto ReferencedMember() { return &gcDesiredUIWidgetHelper::m_Dialog; }

    // The rule's name; "???" for the explicit rule and numbers without one.
    static const char* GetPrimaryText(gcPrimary rule);

private:
    // The widget of the explicit pair, looked up in the open copy of a "Spawnable" dialog:
    // null when the dialog does not resolve or the sub-handle names none of its widgets.
    gcUIWidget* GetExplicitWidget() const;
    // What a rule other than "<none>" and the explicit one names in the running script;
    // null while none runs.
    cBase* GetEventObject() const;
    void AppendName(char* out, int size) const;

    gcPrimary m_Rule = kInitiator;
    cHandleT<gcUIDialog> m_Dialog; // the explicit pair
    cSubHandleT<gcUIWidget> m_Widget;
};
