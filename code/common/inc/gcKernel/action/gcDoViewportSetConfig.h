#pragma once

// gcDoViewportSetConfig: the script statement that shapes the screen: it chooses the
// split-screen layout, switches to one full-screen view and back to the layout remembered,
// gives the fifth (overlay) viewport its render target, and switches a viewport's world
// drawing and its camera's projection. It keeps no state: the viewports (gcViewport) hold
// what it sets. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/ui/gcViewport.h"

#include "cFoundation/object/cHandle.h"

#include <cstdint>

class eRenderTarget;

class gcDoViewportSetConfig : public cReflected<gcDoViewportSetConfig, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoViewportSetConfig", .friendlyName = "Viewport Set Config", .id = 169};
    static constexpr unsigned int kVersion = 3;

    // "Set Configuration": what the action does.
    enum gcSetConfig : int32_t {
        kSetConfiguration = 0, // the layout m_Configuration
        kPushFullscreen = 1, // remember the layout, one full-screen view
        kPopConfiguration = 2, // back to the remembered layout
        kEnableOverlay = 3, // the fifth viewport draws into m_RenderTarget
        kEnable3D = 4, // of viewport m_Viewport
        kDisable3D = 5,
        kSetOrtho = 6, // viewport m_Viewport's camera
        kSetPerspective = 7,
        kNumSetConfigs = 8,
    };

    explicit gcDoViewportSetConfig(cBase* owner) : cReflected(owner) {}

    // Does what the action names; a viewport outside 0 to 4 and an action outside the table
    // change nothing. Always 1.
    float Evaluate() const override;
    // The action's name, "( ", the layout's name, the render target's name or the viewport's
    // text as the action takes, " )": "ViewportSetConfiguration( 2 x 2 )".
    void GetText(gcText& out) const override;

    gcSetConfig GetAction() const { return m_Action; }
    // As the editor sets it: the render target goes unless the action enables the overlay,
    // the viewport unless the action addresses one.
    void SetAction(gcSetConfig action);
    gcViewport::gcConfig GetConfiguration() const { return m_Configuration; }
    void SetConfiguration(gcViewport::gcConfig configuration) { m_Configuration = configuration; }
    const cHandleT<eRenderTarget>& GetRenderTarget() const { return m_RenderTarget; }
    void SetRenderTarget(const cHandleT<eRenderTarget>& target) { m_RenderTarget = target; }
    // 0 to 4, truncated.
    gcDesiredValue& GetViewport() { return m_Viewport; }

    static const cFields& Fields();

private:
    // Shown-when tests of the editor's records.
    bool TakesConfiguration() const { return m_Action == kSetConfiguration; }
    bool TakesRenderTarget() const { return m_Action == kEnableOverlay; }
    bool TakesViewport() const { return m_Action >= kEnable3D && m_Action <= kSetPerspective; }
    // After "Action" changed: what the action takes no use of is emptied.
    void OnActionChanged();
    // The viewport m_Viewport names; null outside 0 to 4.
    gcViewport* TargetViewport() const;

    gcSetConfig m_Action = kSetConfiguration;
    gcViewport::gcConfig m_Configuration = gcViewport::k1x1; // for kSetConfiguration
    cHandleT<eRenderTarget> m_RenderTarget; // for kEnableOverlay; not owned
    gcDesiredValue m_Viewport {this}; // 0 to 4, for kEnable3D to kSetPerspective
};

const cEnum* cGetEnum(gcDoViewportSetConfig::gcSetConfig);

extern template class cReflected<gcDoViewportSetConfig, gcAction>;
