#include "ScriptTestSupport.h"

template class cReflected<tConstant, gcValue>;
template class cReflected<tProbe, gcAction>;
template class cReflected<tParticipantRef, gcDesiredObject>;

const cEnum* cGetEnum(tProbe::tDoes)
{
    static const cEnumTable s_table("Probe Does", {
        {"Log", tProbe::kLog},
        {"Return", tProbe::kReturn},
        {"Break", tProbe::kBreak},
    });
    return &s_table;
}
