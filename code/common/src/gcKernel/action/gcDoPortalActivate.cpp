/*
 * Script action that switches a portal on or off according to its flag. Evaluate resolves the
 * portal reference and passes it the flag; a reference that resolves to nothing is skipped, and
 * the result is still 1.
 */
#include "gcKernel/action/gcDoPortalActivate.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoPortalActivate, gcAction>;

// Property order by the rows; the block holds the flag first.
const cFields& gcDoPortalActivate::Fields()
{
    using T = gcDoPortalActivate;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Portal>(gcPropertyKind_DesiredPortal, "Portal", "Portal").StoredAt(1),
        cField<&T::m_bActivate>(cPropertyKind_Bool, "Activate", "Activate").StoredAt(0),
    });
    return s_fields;
}

float gcDoPortalActivate::Evaluate() const
{
    if (ePortal* const portal = m_Portal.Get(true)) {
        portal->Activate(m_bActivate);
    }
    return 1.0f;
}

void gcDoPortalActivate::GetText(gcText& out) const
{
    // The two words share the tail "ctivatePortal", so the flag only picks the front: "A" or
    // "Dea".
    out.AppendF("%sctivatePortal( ", m_bActivate ? "A" : "Dea");
    m_Portal.GetText(out);
    out.Append(" )");
}
