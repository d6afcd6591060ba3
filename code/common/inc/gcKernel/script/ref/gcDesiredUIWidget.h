#pragma once

// gcDesiredUIWidget: a reference to a widget, found by the widget rule alone
// (gcDesiredUIWidgetHelper): the running event's initiator unless a designer chose another,
// the focused control, the widget under the mouse or an explicit widget of a dialog. The
// relationship that every reference holds is kept and stored but never asked: it is dropped
// when the rule is chosen. Embedded in its owner; main thread.

#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/script/ref/gcDesiredUIWidgetHelper.h"

class gcDesiredUIWidget : public cReflected<gcDesiredUIWidget, gcDesiredObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredUIWidget", .friendlyName = "Desired UIWidget", .id = 489};
    static constexpr unsigned int kVersion = 1;

    // The initiator.
    explicit gcDesiredUIWidget(cBase* owner) : cReflected(owner) {}

    // The rule's widget; null when it finds none.
    gcUIWidget* Get(bool report) const { return m_Helper.GetWidget(gcUIWidget::Type(), report); }
    cBase* GetObjectA(bool report) const override { return Get(report); }
    void GetText(gcText& out) const override { m_Helper.GetText(out); }
    const cType* GetDesiredType() const override { return gcUIWidget::Type(); }

    const gcDesiredUIWidgetHelper& GetHelper() const { return m_Helper; }
    // As the editor sets it: the relationship goes.
    void SetHelper(const gcDesiredUIWidgetHelper& helper);
    // No relationship, the initiator.
    void Clear();

    static const cFields& Fields();

private:
    void OnUIWidgetSet() { m_Relationship = nullptr; }

    gcDesiredUIWidgetHelper m_Helper; // "UIWidget"
};

extern template class cReflected<gcDesiredUIWidget, gcDesiredObject>;
