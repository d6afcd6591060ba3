// The reference visits of the movement actions: each reports its references and values in
// the order the action's stored form gives them, not the order the editor shows them.

#include "../entity/controller/SubGeomTestSupport.h"
#include "../ScriptTestSupport.h"

#include "gcKernel/action/gcDoEntityApplyRigidBodyImpulse.h"
#include "gcKernel/action/gcDoEntityAssignPath.h"
#include "gcKernel/action/gcDoEntitySetGeomCurveTarget.h"
#include "gcKernel/action/gcDoEntitySetLookAtTarget.h"

#include "eRuntime/nav/ePoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares visits by address: each test case lists the objects an action should report, and
// Visited cuts the real visit down to those before the two lists are compared.
class EntityMovementVisitTest : public ScriptTest {
protected:
    // What action visits, among expected (the members' objects visit more in turn).
    static std::vector<cBase*> Visited(cBase& action, const std::vector<cBase*>& expected)
    {
        std::vector<cBase*> visited;
        // The callback captures nothing and gets the result list through the context argument.
        action.VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
            static_cast<std::vector<cBase*>*>(context)->push_back(object);
        }, &visited, 0);
        // Erasing keeps the order and any repeats, so an object that is missed, visited twice or
        // out of turn makes the result differ from expected.
        std::erase_if(visited, [&](cBase* object) {
            return std::find(expected.begin(), expected.end(), object) == expected.end();
        });
        return visited;
    }
    gcExpression* Value(gcDesiredValue& value)
    {
        // Gives the operand an expression of its own, so there is an object whose address can be
        // expected.
        value = tConstant::Make(&m_pool, 1.0f);
        return value.Get();
    }

    // A fixture member, so it outlives the test body's locals, among them the action that holds a
    // handle to the point.
    SubGeomScope scope;
};

TEST_F(EntityMovementVisitTest, EachActionVisitsInItsStoredOrder)
{
    ePoint* const point = scope.MakeLive<ePoint>("Mark");
    struct tCase {
        const char* what;
        std::unique_ptr<cBase> action;
        // Mostly addresses inside the action, valid while the case owns it. Growth of the vector
        // moves the owning pointer, not the action.
        std::vector<cBase*> expected;
    };
    std::vector<tCase> cases;

    auto* const path = gcDoEntityAssignPath::New(&m_pool, nullptr);
    path->SetFlag(gcDoEntityAssignPath::kStartClosestOnPath, false);
    cases.push_back({"assign path", std::unique_ptr<cBase>(path),
        {&path->GetEntity(), &path->GetPath(), Value(path->GetStartOnPath()), Value(path->GetDestinationOnPath()),
            &path->GetOnCompleted()}});

    auto* const look = gcDoEntitySetLookAtTarget::New(&m_pool, nullptr);
    // The point itself is expected, not the member that holds its handle.
    look->SetPoint(cHandleT<ePoint>(point));
    cases.push_back({"look at", std::unique_ptr<cBase>(look),
        {&look->GetEntity(), &look->GetController(), point, &look->GetTargetEntity()}});

    auto* const curve = gcDoEntitySetGeomCurveTarget::New(&m_pool, nullptr);
    cases.push_back({"curve", std::unique_ptr<cBase>(curve),
        {&curve->GetEntity(), &curve->GetPoint(), &curve->GetTargetEntity()}});

    // The nine operands all hold 1.0, yet a swap of two still shows, as their addresses are
    // compared, not their values.
    auto* const push = gcDoEntityApplyRigidBodyImpulse::New(&m_pool, nullptr);
    cases.push_back({"impulse", std::unique_ptr<cBase>(push),
        {&push->GetEntity(), Value(push->GetImpulseHeading()), Value(push->GetImpulsePitch()),
            Value(push->GetImpulseForce()), Value(push->GetAngularAxisHeading()), Value(push->GetAngularAxisPitch()),
            Value(push->GetAngularAmount()), Value(push->GetLinearX()), Value(push->GetLinearY()),
            Value(push->GetLinearZ())}});

    for (const tCase& c : cases) {
        // Names the action in a failure message; the loop then goes on to the remaining cases.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Visited(*c.action, c.expected), c.expected);
    }
}

} // namespace
