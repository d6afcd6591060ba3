#pragma once

// gcDoPlayerAssignController: "Player Assign Controller", the front end's script statement
// and value that decides which input device drives which player: it binds the device that
// pressed start as the default controller, lets further devices join as local players,
// clears bindings, binds a controller to a player, stores a join parameter per local player,
// and reports which device pressed start (gcPlayer's controller assignment). Keeps no state;
// main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class gcDoPlayerAssignController : public cReflected<gcDoPlayerAssignController, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoPlayerAssignController",
        .friendlyName = "Player Assign Controller", .id = 331, .flags = 128};
    static constexpr unsigned int kVersion = 5;

    // "Operation".
    enum gcOperation : int32_t {
        kBindDefaultController = 0,
        kAssignNewPlayer = 1,
        kClearAllPlayerControllers = 2,
        kAssignLocalJoinParam = 3,
        kClearOtherPlayerControllers = 4,
        kAssignController = 5,
        kGetStartingController = 6,
    };

    explicit gcDoPlayerAssignController(cBase* owner) : cReflected(owner) {}

    // The controller bound or found, or the local slot assigned (-1 for none) for the
    // operations that choose one; 1 for the others.
    float Evaluate() const override;
    // "<operation>( <parameter1>, <parameter2> )" for the two operations that take them,
    // "<operation>( )" for the others.
    void GetText(gcText& out) const override;

    gcOperation GetOp() const { return m_Op; }
    // As the editor sets it: the parameters go unless the operation takes them.
    void SetOp(gcOperation op);
    gcDesiredValue& GetParameter1() { return m_Parameter1; }
    gcDesiredValue& GetParameter2() { return m_Parameter2; }

    static const cFields& Fields();

private:
    bool TakesParameters() const { return m_Op == kAssignLocalJoinParam || m_Op == kAssignController; }
    void OnOpChanged();

    gcOperation m_Op = kBindDefaultController;
    gcDesiredValue m_Parameter1 {this}; // local player slot, or player number
    gcDesiredValue m_Parameter2 {this}; // join parameter, or controller port
};

extern template class cReflected<gcDoPlayerAssignController, gcAction>;
