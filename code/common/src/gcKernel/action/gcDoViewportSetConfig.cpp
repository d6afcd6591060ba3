/*
 * Changes viewport state from a script: the action value selects a layout change, entering or
 * leaving fullscreen, the overlay's render target, or 3D drawing and projection on a single
 * viewport. The Takes predicates tie each operand to its actions: they decide when the property
 * list offers it, and for the render target and the viewport expression also whether it survives a
 * change of action.
 */
#include "gcKernel/action/gcDoViewportSetConfig.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/render/material/eRenderTarget.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

#include <type_traits>

template class cReflected<gcDoViewportSetConfig, gcAction>;

using SetConfig = gcDoViewportSetConfig;

const cEnum* cGetEnum(gcDoViewportSetConfig::gcSetConfig)
{
    static const cEnumTable s_table("Set Configuration", {
        {"ViewportSetConfiguration", SetConfig::kSetConfiguration},
        {"ViewportPushFullscreen", SetConfig::kPushFullscreen},
        {"ViewportPopConfiguration", SetConfig::kPopConfiguration},
        {"ViewportEnableOverlay", "Sets the render target for the extra overlay viewport", SetConfig::kEnableOverlay},
        {"ViewportEnable3D", SetConfig::kEnable3D},
        {"ViewportDisable3D", SetConfig::kDisable3D},
        {"ViewportSetOrtho", SetConfig::kSetOrtho},
        {"ViewportSetPrespective", SetConfig::kSetPerspective},
    });
    // The table's size is deduced from its entries, so an action added to the enum without a name
    // here stops the build.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<SetConfig::kNumSetConfigs>>, "one name for every action");
    return &s_table;
}

const cFields& gcDoViewportSetConfig::Fields()
{
    static const cFieldTable<4> s_fields("General", gcAction::Properties(), {
        cField<&SetConfig::m_Action>(cPropertyKind_Enum, "Action", "Set Viewport Configuration")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&SetConfig::OnActionChanged>(); }),
        cField<&SetConfig::m_Configuration>(cPropertyKind_Enum, "Configuration", "Viewport layout")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&SetConfig::TakesConfiguration>(); }),
        cField<&SetConfig::m_RenderTarget>(cPropertyKind_FirstReference, "Render Target", "")
            .Shown([](cPropertyDesc& d) { d.Accepts(eRenderTarget::Type()).ApplicableIf<&SetConfig::TakesRenderTarget>(); }),
        cField<&SetConfig::m_Viewport>(cPropertyKind_OwnedValue, "Viewport", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&SetConfig::TakesViewport>(); }),
    });
    return s_fields;
}

// Runs the same cleanup as an edit in the property list. Set the action first and its operands
// afterwards, or an operand the new action does not take is lost.
void gcDoViewportSetConfig::SetAction(gcSetConfig action)
{
    m_Action = action;
    OnActionChanged();
}

void gcDoViewportSetConfig::OnActionChanged()
{
    // A reference or expression the action has no use for is dropped, so it does not linger unseen
    // behind a hidden property.
    if (!TakesRenderTarget()) {
        m_RenderTarget = cHandleT<eRenderTarget>();
    }
    if (!TakesViewport()) {
        m_Viewport.Clear();
    }
}

// Evaluates the expression anew on each call and cuts it to a whole number, 1.9 becoming 1.
// Callers must test the result for null.
gcViewport* gcDoViewportSetConfig::TargetViewport() const
{
    return gcViewport::Get(cTruncateToInt32(m_Viewport.Evaluate()));
}

float gcDoViewportSetConfig::Evaluate() const
{
    switch (m_Action) {
    case kSetConfiguration: gcViewport::SetConfig(m_Configuration); break;
    case kPushFullscreen: gcViewport::EnterFullscreenMode(); break;
    case kPopConfiguration: gcViewport::LeaveFullscreenMode(); break;
    case kEnableOverlay: gcViewport::SetOverlay(m_RenderTarget); break;
    case kEnable3D:
    case kDisable3D:
        if (gcViewport* const viewport = TargetViewport()) {
            // The comparison lets both actions share this body: true for kEnable3D, false for
            // kDisable3D.
            viewport->SetWorldDrawn(m_Action == kEnable3D);
        }
        break;
    case kSetOrtho:
    case kSetPerspective:
        if (gcViewport* const viewport = TargetViewport()) {
            viewport->GetCamera().SetOrtho(m_Action == kSetOrtho);
        }
        break;
    default: break;
    }
    // The result is 1 even when no viewport was found, so it does not tell whether anything
    // changed.
    return 1.0f;
}

void gcDoViewportSetConfig::GetText(gcText& out) const
{
    out.AppendF("%s( ", cGetEnum(m_Action)->GetEntryName(m_Action));
    // This is a range over the enum's order: an action inserted between the two ends would print
    // the configuration name too.
    if (m_Action >= kSetConfiguration && m_Action <= kPopConfiguration) {
        out.Append(cGetEnum(m_Configuration)->GetEntryName(m_Configuration));
    } else if (TakesRenderTarget()) {
        out.Append(m_RenderTarget.GetName());
    } else if (TakesViewport()) {
        m_Viewport.GetText(out);
    }
    out.Append(" )");
}
