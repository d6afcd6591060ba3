// User Operation: the parameter's low 16 bits as the number of users signed in or as the
// current user, the listing and the block read.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoUserOp.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/system/eUser.h"

#include <gtest/gtest.h>

namespace {

// Checks that the user action cuts its float parameter to a whole number's low 16 bits and hands
// it to eUser as the signed-in count or the current user. Both values are static, so the fixture
// notes them before the test body runs and its destructor puts them back.
class gcDoUserOpTest : public ScriptDataTest {
protected:
    ~gcDoUserOpTest() override
    {
        delete m_action;
        eUser::SetUser(m_savedUser);
        eUser::SignIn(m_savedUsers);
    }

    gcDoUserOp& Action(gcDoUserOp::gcOp op, float param)
    {
        // One action lives at a time; a reference from an earlier call dangles after the next.
        delete m_action;
        m_action = gcDoUserOp::New(&m_pool, nullptr);
        m_action->SetOp(op);
        m_action->GetParam() = gcValNumber::Make(&m_pool, param);
        return *m_action;
    }

    gcDoUserOp* m_action = nullptr;
    const unsigned short m_savedUser = eUser::GetUser();
    const unsigned short m_savedUsers = eUser::s_nNumUsers;
};

TEST_F(gcDoUserOpTest, TakesTheParametersLow16BitsAndListsIt)
{
    // 70000 is 65536 + 4464, so 4464 is what 16 bits keep.
    EXPECT_EQ(Action(gcDoUserOp::kSignIn, 70000.0f).Evaluate(), 0.0f);
    EXPECT_EQ(eUser::s_nNumUsers, 4464);
    Action(gcDoUserOp::kSetUser, 2.9f).Evaluate();
    EXPECT_EQ(eUser::GetUser(), 2);
    char buffer[64] = {};
    gcText text(buffer);
    m_action->GetText(text);
    EXPECT_STREQ(buffer, "User.SetUser( 2.900 )");
    const unsigned short user = eUser::GetUser();
    Action(static_cast<gcDoUserOp::gcOp>(5), 7.0f).Evaluate();
    EXPECT_EQ(eUser::GetUser(), user) << "another code does nothing";
}

} // namespace
