/*
 * Describes a script's widget reference to the property system and runs OnUIWidgetSet when its
 * helper is edited or replaced.
 */
#include "gcKernel/script/ref/gcDesiredUIWidget.h"

#include "gcKernel/script/gcPropertyKind.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDesiredUIWidget, gcDesiredObject>;

const cFields& gcDesiredUIWidget::Fields()
{
    static const cFieldTable<1> s_fields("General", gcDesiredObject::Properties(), {
        cField<&gcDesiredUIWidget::m_Helper>(gcPropertyKind_DesiredUIWidget, "UIWidget", "")
            .Shown([](cPropertyDesc& record) {
                record.Accepts(gcUIWidget::Type(), 1, gcUIDialog::Type())
                    .OnChanged<&gcDesiredUIWidget::OnUIWidgetSet>();
            }),
    });
    return s_fields;
}

void gcDesiredUIWidget::SetHelper(const gcDesiredUIWidgetHelper& helper)
{
    m_Helper = helper;
    OnUIWidgetSet();
}

// Unlike SetHelper, this drops the relationship and empties the helper without running
// OnUIWidgetSet.
void gcDesiredUIWidget::Clear()
{
    m_Relationship = nullptr;
    m_Helper = gcDesiredUIWidgetHelper();
}
