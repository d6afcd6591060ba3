/*
 * Supplies what reflection needs for the script tests' own types: explicit instantiations,
 * property tables and the names of a probe's actions. Each table is a local static, built on the
 * first call and linked to the properties of a base type, so a lookup also reaches inherited ones.
 */
#include "ScriptTestSupport.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<tConstant, gcValue>;
template class cReflected<tProbe, gcAction>;
template class cReflected<tParticipantRef, gcDesiredObject>;

const cFields& tConstant::Fields()
{
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&tConstant::m_fValue>(cPropertyKind_Float, "Value", "The number."),
    });
    return s_fields;
}

const cFields& tCell::Fields()
{
    static const cFieldTable<1> s_fields("General", gcLValue::Properties(), {
        cField<&tCell::m_fValue>(cPropertyKind_Float, "Value", "The number."),
    });
    return s_fields;
}

const cFields& tProbe::Fields()
{
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&tProbe::m_nTag>(cPropertyKind_Int, "Tag", "Logged when run."),
        cField<&tProbe::m_Does>(),
        cField<&tProbe::m_Branch>(),
    });
    return s_fields;
}

const cFields& tParticipantRef::Fields()
{
    static const cFieldTable<1> s_fields("General", cBase::Properties(), {
        cField<&tParticipantRef::m_nNumber>(),
    });
    return s_fields;
}

// The overload is picked by the argument's type alone and its value is ignored, so a caller can
// pass a default-made tDoes.
const cEnum* cGetEnum(tProbe::tDoes)
{
    static const cEnumTable s_table("Probe Does", {
        {"Log", tProbe::kLog},
        {"Return", tProbe::kReturn},
        {"Break", tProbe::kBreak},
    });
    return &s_table;
}
