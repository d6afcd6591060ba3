/*
 * Lets a script name a value through an entity template: a rule picks the template, a key picks
 * one of its default relationships, and Get returns the object stored there. The value can be read
 * but not changed this way.
 */
#include "gcKernel/entity/gcEntityTemplateRelationship.h"

#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcEntityTemplateRelationship, gcObjectRelationship>;

const cFields& gcEntityTemplateRelationship::Fields()
{
    static const cFieldTable<2> s_fields("General", gcObjectRelationship::Properties(), {
        cField<&gcEntityTemplateRelationship::m_template>(gcPropertyKind_DesiredEntityTemplate, "Entity Template",
            "The entity template containing the requested object.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcEntityTemplate::Type(), 1); }),
        cProperty(RelationshipRecord()),
    });
    return s_fields;
}

gcEntityTemplate* gcEntityTemplateRelationship::GetTemplate() const
{
    return m_template.Get(false);
}

cObject* gcEntityTemplateRelationship::Get(bool /*report*/, const cType* type) const
{
    // Null covers several cases alike: no template, no value under the key, or a value that is not
    // of the requested type. A null type accepts whatever object is stored.
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    if (entityTemplate == nullptr) {
        return nullptr;
    }
    cObject* const value = entityTemplate->GetRelationship(GetKey());
    return value != nullptr && (type == nullptr || value->IsA(type)) ? value : nullptr;
}

void gcEntityTemplateRelationship::Set(cObject* /*value*/) const
{
    // A template's defaults are the designer's: a script changes none of them.
}

void gcEntityTemplateRelationship::GetText(gcText& out) const
{
    // An explicitly chosen template is shown by its own name; for the other rules the text of the
    // rule is used, since the template is known only when the rule is resolved.
    if (m_template.GetRule() == gcDesiredObjectHelper::kExplicit) {
        out.Append(m_template.GetExplicit().GetName());
    } else {
        out.Append(gcDesiredObjectHelper::GetPrimaryText(m_template.GetRule()));
    }
    AppendRelationshipText(out);
}
