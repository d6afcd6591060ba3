#pragma once

// gcDoInputOp: "Input Op", the script statement that configures one game controller (capture,
// bindings, motion and pointer tuning, pointer and aiming modes, the pointer cursor) or
// switches the simulated pointer. The controller is the main one, the one of the player
// driving an entity, or one by number. Keeps no state; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredSprite.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "eRuntime/input/eInputJoystick.h"

#include <cstdint>

class gcDoInputOp : public cReflected<gcDoInputOp, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoInputOp", .friendlyName = "Input Op", .id = 529};
    static constexpr unsigned int kVersion = 5;
    // Before 5 without Source and Index; before 4 without the cursor; before 3 without the
    // parameters. OnRead turns the two old controller-numbered operations into their forms.
    static constexpr unsigned int kOldestVersion = 2;

    // "Operation". 11 and 13 are old codes that reading converts.
    enum gcOp : int32_t {
        kCaptureJoystick = 0,
        kBindAnalog = 1,
        kBindButton = 2,
        kBindButtonClear = 3,
        kBindReset = 4,
        kSetAccelSensitivity = 5,
        kSetPointerSensitivity = 6,
        kZeroMainAccelPosVel = 7,
        kZeroExtAccelPosVel = 8,
        kEnablePointer = 9,
        kEnableAimingMode = 10,
        kOldEnablePointer = 11, // controller number in the first parameter
        kSetPointerCursor = 12,
        kOldSetPointerCursor = 13, // controller number in the first parameter
        kEnableSimulatedPointer = 14, // needs no controller
        kSetHorizonSensitivity = 15,
    };
    // "Source": where the controller comes from; another number means the main controller.
    enum gcSource : int32_t {
        kDefault = 0, // the game's main controller
        kPlayerEntity = 1, // the controller of the player driving the entity
        kSpecific = 2, // the Index, truncated
    };

    explicit gcDoInputOp(cBase* owner) : cReflected(owner) {}

    // The operation on the resolved controller, nothing when that is not a slot 0 to 3
    // (EnableSimulatedPointer needs none). Always 0.
    float Evaluate() const override;
    // "<controller>.Input.<operation>( <arguments> )".
    void GetText(gcText& out) const override;

    gcOp GetOp() const { return m_Op; }
    // As the editor sets "Operation": any but SetPointerCursor resets the cursor.
    void SetOp(gcOp op);
    gcSource GetSource() const { return m_Source; }
    void SetSource(gcSource source) { m_Source = source; }
    void SetButton(eInputJoystick::eButton button) { m_Button = button; }
    void SetAnalog(eInputJoystick::eAnalog thumb, eInputJoystick::eAxis axis, eInputJoystick::eAxisElement element)
    {
        m_AnalogThumb = thumb;
        m_ThumbAxis = axis;
        m_AxisElement = element;
    }
    gcDesiredEntity& GetPlayerEntity() { return m_PlayerEntity; }
    gcDesiredValue& GetIndex() { return m_Index; }
    gcDesiredValue& GetParam1() { return m_Param1; }
    gcDesiredValue& GetParam2() { return m_Param2; }
    gcDesiredSprite& GetCursor() { return m_Cursor; }

    bool OnRead(unsigned int version);

    static const cFields& Fields();

private:
    void OnOpChanged();
    // The controller the operation is meant for; may be outside the slots.
    int ResolveController() const;
    void Apply(int controller) const;
    void AppendController(gcText& out) const;
    void AppendArguments(gcText& out) const;

    bool ShowsSource() const { return m_Op != kEnableSimulatedPointer; }
    bool ShowsPlayerEntity() const { return ShowsSource() && m_Source == kPlayerEntity; }
    bool ShowsAnalog() const { return m_Op == kBindAnalog; }
    bool ShowsButton() const { return m_Op == kBindButton || m_Op == kBindButtonClear; }
    bool ShowsFirstParameter() const { return ShowsSecondParameter() || UsesSwitch(m_Op); }
    bool ShowsSecondParameter() const { return IsTuning(m_Op); }
    bool ShowsCursor() const { return m_Op == kSetPointerCursor; }
    static bool IsTuning(gcOp op)
    {
        return op == kSetAccelSensitivity || op == kSetPointerSensitivity || op == kSetHorizonSensitivity;
    }
    static bool UsesSwitch(gcOp op)
    {
        return op == kEnablePointer || op == kEnableAimingMode || op == kEnableSimulatedPointer;
    }

    gcDesiredEntity m_PlayerEntity {this}; // "<Initiator>"
    gcSource m_Source = kPlayerEntity;
    gcOp m_Op = kCaptureJoystick;
    eInputJoystick::eAnalog m_AnalogThumb = eInputJoystick::kLThumb;
    eInputJoystick::eAxis m_ThumbAxis = eInputJoystick::kXAxis;
    eInputJoystick::eAxisElement m_AxisElement = eInputJoystick::kMin;
    eInputJoystick::eButton m_Button = eInputJoystick::kButton1;
    gcDesiredValue m_Index {this}; // controller number for Source Specific
    gcDesiredValue m_Param1 {this};
    gcDesiredValue m_Param2 {this};
    gcDesiredSprite m_Cursor {this};
};

// The tables "Operation" and "Source".
const cEnum* cGetEnum(gcDoInputOp::gcOp);
const cEnum* cGetEnum(gcDoInputOp::gcSource);

extern template class cReflected<gcDoInputOp, gcAction>;
