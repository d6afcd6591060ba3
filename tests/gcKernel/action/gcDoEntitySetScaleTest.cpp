// Entity Set Scale: the scale and axes it gives the entity's model, the smallest scale it
// raises nothing, negatives and values that are not numbers to, the entities it refuses and
// its listing.

#include "../entity/controller/ControllerTestSupport.h"
#include "../value/EntityValueTestSupport.h"

#include "gcKernel/action/gcDoEntitySetScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The fixture spawns one walker and makes it the initiator of each run, which is the entity a new
// action addresses by default. Every scale is therefore read back from that walker's model. The
// action has no other owner and is deleted with the fixture.
class gcDoEntitySetScaleTest : public tControllerTest {
protected:
    ~gcDoEntitySetScaleTest() override { delete m_action; }

    float Run()
    {
        const tInitiatorFrame frame(m_walker);
        return m_action->Evaluate();
    }
    // Keeps only the axis bits of the geometry flags, so other flags on the model cannot upset the
    // comparison.
    unsigned int Axes() const { return m_walker->GetModel().GetGeomFlags() & eGeom::kGeomScaleAxes; }

    gcEntity* m_walker = Spawn(MakeWalkerTemplate("Walker"), "Walker01");
    gcDoEntitySetScale* m_action = gcDoEntitySetScale::New(&m_pool, nullptr);
};

TEST_F(gcDoEntitySetScaleTest, TheModelTakesTheScaleAlongTheTypesAxes)
{
    using S = gcDoEntitySetScale;
    struct tCase {
        int type;
        float scale;
        unsigned int axes;
        float scaled;
    };
    // A comparison with a NaN is false, so a bare "less than the minimum" test would let it
    // through. It needs its own row for that reason.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The single-axis rows give the bits: X is 0x20, Y is 0x40 and Z is 0x80. The others are sums,
    // such as 0x60 for XY and 0xE0 for uniform. Types 7 and -1 lie on both sides of the table and
    // act as uniform. The last three rows end at the minimum scale but keep their type's axes.
    const tCase cases[] = {
        {S::kUniform, 2.0f, 0xE0u, 2.0f},
        {S::kX, 0.5f, 0x20u, 0.5f},
        {S::kY, 3.0f, 0x40u, 3.0f},
        {S::kZ, 1.5f, 0x80u, 1.5f},
        {S::kXY, 2.0f, 0x60u, 2.0f},
        {S::kYZ, 2.0f, 0xC0u, 2.0f},
        {S::kXZ, 2.0f, 0xA0u, 2.0f},
        {7, 2.0f, 0xE0u, 2.0f}, // past the table: uniform
        {-1, 2.0f, 0xE0u, 2.0f},
        {S::kX, -2.0f, 0x20u, eGeom::kMinScale},
        {S::kUniform, 0.0f, 0xE0u, eGeom::kMinScale},
        {S::kUniform, nan, 0xE0u, eGeom::kMinScale},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " scale " << c.scale);
        m_action->SetScaleType(static_cast<S::gcGeomScaleType>(c.type));
        m_action->GetScale() = tConstant::Make(&m_pool, c.scale);
        EXPECT_EQ(Run(), 1.0f);
        EXPECT_EQ(m_walker->GetModel().GetScale(), c.scaled);
        EXPECT_EQ(Axes(), c.axes);
    }
    EXPECT_EQ(gcDoEntitySetScale::RaisedScale(nan), eGeom::kMinScale);
}

TEST_F(gcDoEntitySetScaleTest, AnEntityNotFoundOrControlledElsewhereKeepsItsScale)
{
    // The requested 4 differs from the walker's starting scale of 1, so an action that wrongly
    // went ahead would show.
    m_action->GetScale() = tConstant::Make(&m_pool, 4.0f);
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    m_walker->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Run(), 0.0f);
    EXPECT_EQ(m_walker->GetModel().GetScale(), 1.0f);
}

TEST_F(gcDoEntitySetScaleTest, ANewActionIsUniformAndTheListingNamesTheAxes)
{
    EXPECT_EQ(m_action->GetScaleType(), gcDoEntitySetScale::kUniform);
    EXPECT_EQ(m_action->GetScale().Get(), nullptr);
    EXPECT_EQ(RecordNames(*gcDoEntitySetScale::Properties()),
        (std::vector<std::string> {"Entity", "Scale", "Scale Type"}));
    // An empty scale operand is listed as 0, without the decimals a constant gets.
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetScaleUniform( 0 )");
    m_action->SetScaleType(gcDoEntitySetScale::kYZ);
    m_action->GetScale() = tConstant::Make(&m_pool, 2.0f);
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetScaleYZ( 2.000 )");
    m_action->SetScaleType(static_cast<gcDoEntitySetScale::gcGeomScaleType>(9));
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetScale???" "( 2.000 )");
}

} // namespace
