/*
 * Runs one of two eUser calls, chosen by m_Op, on a user number that comes from evaluating m_Param
 * each time the action runs. The same two fields produce the script text, with the operation's
 * name taken from the enum table.
 */
#include "gcKernel/action/gcDoUserOp.h"

#include "gcKernel/script/gcText.h"

#include "eRuntime/system/eUser.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoUserOp, gcAction>;

const cEnum* cGetEnum(gcDoUserOp::gcOp)
{
    static const cEnumTable s_table("Operation", {
        {"SignIn", gcDoUserOp::kSignIn},
        {"SetUser", gcDoUserOp::kSetUser},
    });
    return &s_table;
}

const cFields& gcDoUserOp::Fields()
{
    using T = gcDoUserOp;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Op>(cPropertyKind_Enum, "Operation", ""),
        cField<&T::m_Param>(cPropertyKind_OwnedValue, "Param", "User id or number of users"),
    });
    return s_fields;
}

float gcDoUserOp::Evaluate() const
{
    // The value is cut to an integer and keeps its low 16 bits: 2.9 becomes user 2, 65537 becomes
    // user 1.
    const auto user = static_cast<unsigned short>(static_cast<uint32_t>(cTruncateToInt32(m_Param.Evaluate())));
    switch (m_Op) {
    case kSignIn: eUser::SignIn(user); break;
    case kSetUser: eUser::SetUser(user); break;
    }
    return 0.0f;
}

void gcDoUserOp::GetText(gcText& out) const
{
    out.Append("User.").AppendEnum(m_Op).Append("( ");
    m_Param.GetText(out);
    out.Append(" )");
}
