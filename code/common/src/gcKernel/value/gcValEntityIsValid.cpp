/*
 * Tells whether an entity reference resolves and, if asked, whether the entity was made from a
 * given template.
 */
#include "gcKernel/value/gcValEntityIsValid.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityIsValid, gcValue>;

// Properties by the rows; the block holds Template before by Template.
const cFields& gcValEntityIsValid::Fields()
{
    using T = gcValEntityIsValid;
    static const cFieldTable<3> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_ByTemplate>(cPropertyKind_Bool, "by Template", "Entity must of a certain template type")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnByTemplateChanged>(); })
            .StoredAt(2),
        cField<&T::m_Template>(gcPropertyKind_DesiredEntityTemplate, "Template",
            "Validate an entity of this template type")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::OffersTemplate>(); })
            .StoredAt(1),
    });
    return s_fields;
}

void gcValEntityIsValid::OnByTemplateChanged()
{
    // Switching the option off drops the chosen template, so no stale choice stays behind in the
    // property; switching it on leaves m_Template as it is.
    if (!m_ByTemplate) {
        m_Template.Clear();
    }
}

float gcValEntityIsValid::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(false);
    if (entity == nullptr) {
        return 0.0f;
    }
    if (!m_ByTemplate) {
        return 1.0f;
    }
    // Compares template pointers, so only the very same template object matches, not one with
    // equal contents.
    return Truth(m_Template.Get(false) == entity->GetTemplate());
}

void gcValEntityIsValid::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".IsValidEntity( ");
    // Without the option the text is ".IsValidEntity( )"; with it, the template's text and a space
    // go before the closing bracket.
    if (m_ByTemplate) {
        m_Template.GetText(out);
        out.Append(" ");
    }
    out.Append(")");
}
