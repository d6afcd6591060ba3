// The sub-geometry controller base: its opacity fade over fixed update calls, the geometry it
// drives, and the opacity's network form.

#include "gcKernel/entity/controller/gcSubGeomController.h"

#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The smallest controller kind: the base's behaviour only.
class tSubGeomController : public cReflected<tSubGeomController, gcSubGeomController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tSubGeomController", .friendlyName = "Test Sub Geom Controller",
        .id = 398};
    explicit tSubGeomController(cBase* owner) : cReflected(owner) {}
};

class gcSubGeomControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fade takes its time over this step, so the counts below rest on it: 600 ticks / 20
        // make 30 update calls. A failed assertion here keeps the test body from running.
        ASSERT_EQ(int {eConfigBase::GetUpdateTime()}, 20) << "the fixed step of 30 Hz";
        controller.SetUp(nullptr, &model);
    }

    // Declared before the controller, so it is destroyed after the controller that was given its
    // address.
    eDynamicModel model {nullptr};
    tSubGeomController controller {nullptr};
};

TEST_F(gcSubGeomControllerTest, AFadeOfOneSecondEndsExactlyAtItsTargetAfterThirtyUpdates)
{
    controller.SetOpacity(0.0f, cTimeValue(600));
    EXPECT_FLOAT_EQ(controller.GetOpacityStep(), -1.0f / 30.0f);
    for (int call = 1; call < 30; ++call) {
        controller.Update(cTimeValue(1)); // the step is taken per call, whatever dt is
        // After 29 of the 30 steps about 1/30 is left, so reaching zero here would mean that dt
        // had entered the step.
        ASSERT_GT(controller.GetOpacity(), 0.0f) << call;
    }
    controller.Update(cTimeValue(1000));
    // The exact comparison needs the last step to land on the target itself, since thirty
    // subtractions of a rounded 1/30 need not sum to exactly one.
    EXPECT_EQ(controller.GetOpacity(), 0.0f);
    EXPECT_EQ(controller.GetOpacityStep(), 0.0f);
}

TEST_F(gcSubGeomControllerTest, AFadeUpwardStopsAtItsTarget)
{
    controller.SetOpacity(0.0f, cTimeValue());
    controller.SetOpacity(0.5f, cTimeValue(60)); // three update calls
    // Three calls of 0.5 / 3 reach the target; the fourth shows that the fade has stopped and does
    // not overshoot.
    for (int call = 0; call < 4; ++call) {
        controller.Update(cTimeValue(20));
    }
    EXPECT_EQ(controller.GetOpacity(), 0.5f);
    EXPECT_EQ(controller.GetOpacityStep(), 0.0f);
}

TEST_F(gcSubGeomControllerTest, AFadeTimeBelowOneTickSetsTheOpacityAtOnceAndStopsAFade)
{
    controller.SetOpacity(0.0f, cTimeValue(600));
    controller.Update(cTimeValue(20));
    controller.SetOpacity(0.5f, cTimeValue());
    EXPECT_EQ(controller.GetOpacity(), 0.5f);
    EXPECT_EQ(controller.GetOpacityStep(), 0.0f);
    // The first fade's step was -1/30, so a step left standing would move the opacity off 0.5
    // here.
    controller.Update(cTimeValue(20));
    EXPECT_EQ(controller.GetOpacity(), 0.5f);
}

TEST_F(gcSubGeomControllerTest, EachUpdateAppliesTheOpacityToTheGeometry)
{
    // Starts the model at a value other than the expected one, so 0.5 can only come from the
    // controller.
    model.SetOpacity(1.0f);
    controller.SetOpacity(0.5f, cTimeValue());
    controller.Update(cTimeValue(20));
    EXPECT_EQ(model.GetOwnOpacity(), 0.5f);
}

TEST_F(gcSubGeomControllerTest, WithoutAGeometryAnUpdateDoesNothing)
{
    tSubGeomController alone {nullptr};
    alone.SetOpacity(0.0f, cTimeValue(600));
    alone.Update(cTimeValue(20));
    // Without a geometry the update does not even advance the fade: one step would have given
    // about 0.967.
    EXPECT_EQ(alone.GetOpacity(), 1.0f);
}

TEST_F(gcSubGeomControllerTest, TheOpacityCrossesTheNetworkAsStepAndTargetWhileFadingElseAsOpacity)
{
    struct tCase {
        float opacity;
        cTimeValue fadeTime;
    };
    for (const tCase& sent : {tCase {0.25f, cTimeValue()}, tCase {0.0f, cTimeValue(600)}}) {
        tSubGeomController writer {nullptr};
        writer.SetOpacity(sent.opacity, sent.fadeTime);
        uint8_t buffer[64] = {};
        cOutStream out(buffer, sizeof(buffer), false);
        gcReplicationVisitor write(gcReplicationVisitor::MemCardWrite);
        write.SetMemCardStream(&out);
        writer.Replicate(&write);

        tSubGeomController reader {nullptr};
        // The stream counts its offset in bits, so it is rounded up to whole bytes: 13 bits give
        // 2.
        cInStream in(buffer, (out.GetCurrentOffset() + 7) / 8);
        gcReplicationVisitor read(gcReplicationVisitor::MemCardRead);
        read.SetMemCardStream(&in);
        reader.Replicate(&read);
        EXPECT_NEAR(reader.GetOpacityStep(), writer.GetOpacityStep(), 1.0f / 1024.0f) << sent.opacity;
        EXPECT_EQ(reader.GetTargetOpacity(), sent.fadeTime > 0 ? sent.opacity : 1.0f) << sent.opacity;
        // A fading writer sends no current opacity, so the reader keeps its own 1.0 and fades from
        // there.
        EXPECT_EQ(reader.GetOpacity(), sent.fadeTime > 0 ? 1.0f : sent.opacity) << sent.opacity;
    }
}

} // namespace

// Generates the members of the reflected base for the test's type in this file. It stands outside
// the unnamed namespace because an explicit instantiation must be in a namespace that encloses its
// template.
template class cReflected<tSubGeomController, gcSubGeomController>;
