#pragma once

// gcDoPlayerSetViewport: the script statement that tells a player slot which of the five
// viewports shows it. A viewport no layout has made active is still taken, with a warning.
// Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

class gcDoPlayerSetViewport : public cReflected<gcDoPlayerSetViewport, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoPlayerSetViewport", .friendlyName = "Player Set Viewport", .id = 168};
    static constexpr unsigned int kVersion = 4;

    explicit gcDoPlayerSetViewport(cBase* owner) : cReflected(owner) {}

    // Sets the slot's viewport index; a slot outside 0 to 7 or a viewport outside 0 to 4
    // changes nothing. Always 0.
    float Evaluate() const override;
    // "Player[<player>].SetViewport( <viewport> )".
    void GetText(gcText& out) const override;

    // The slot index itself, 0 to 7, truncated.
    gcDesiredValue& GetPlayer() { return m_Player; }
    // 0 to 4, truncated.
    gcDesiredValue& GetViewport() { return m_Viewport; }

    static const cFields& Fields();

private:
    gcDesiredValue m_Player {this}; // slot 0 to 7
    gcDesiredValue m_Viewport {this}; // viewport 0 to 4
};

extern template class cReflected<gcDoPlayerSetViewport, gcAction>;
