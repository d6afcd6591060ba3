#pragma once

// gcValUITextParam: one number a text control prints in place of its "^" marks, read and set
// by scripts: the control's float parameter Param (0 to 16). Reads 0.0 and takes nothing when
// the reference names no text control or the control has no such parameter. Main thread.

#include "gcKernel/script/ref/gcDesiredUIWidgetHelper.h"
#include "gcKernel/value/gcLValue.h"

#include <cstdint>

class gcUITextControl;

class gcValUITextParam : public cReflected<gcValUITextParam, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValUITextParam", .friendlyName = "UI Text Parameter", .id = 151};
    static constexpr unsigned int kVersion = 2; // written, and the only one read
    static constexpr int32_t kMaxParam = 16;

    explicit gcValUITextParam(cBase* owner) : cReflected(owner) {}

    // gcUITextControl::GetTextParam of the control.
    float Evaluate() const override;
    // gcUITextControl::SetTextParam of the control: a changed number marks its size dirty.
    void Set(float value) override;
    // The reference's text, then ".TextParam[%i]".
    void GetText(gcText& out) const override;

    void SetControl(const gcDesiredUIWidgetHelper& control) { m_Control = control; }
    const gcDesiredUIWidgetHelper& GetControl() const { return m_Control; }
    void SetParam(int32_t param) { m_Param = param; }
    int32_t GetParam() const { return m_Param; }

    static const cFields& Fields();

private:
    gcUITextControl* GetTextControl() const;

    gcDesiredUIWidgetHelper m_Control; // "Control"
    int32_t m_Param = 0; // "Param"
};

extern template class cReflected<gcValUITextParam, gcLValue>;
