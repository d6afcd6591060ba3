/*
 * Checks that updating a model logs the reason when its skin or material set does not suit its
 * mesh, and logs no such warning when they do. Each case starts from the same valid skin, makes
 * one change, updates the model and searches the captured log for the expected text.
 */
#include "eRuntime/model/eDynamicModel.h"

#include "model/DynamicModelSample.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class eDynamicModelValidityTest : public ::testing::Test {
protected:
    // The three material sets hold 3, 2 and 4 materials. The mesh has 3, so set 0 matches, set 1
    // is too small and set 2 has one to spare.
    void SetUp() override { m_scene.Build(SampleMeshParts(), {3, 2, 4}); }
    eDynamicModel& model() const { return *m_scene.model; }

    DynamicModelScene m_scene {0x7061};
};

} // namespace

// The update of a model with a mesh runs the validity test, which names what is wrong.
TEST_F(eDynamicModelValidityTest, TheUpdateLogsWhyAModelIsInvalid)
{
    struct Case {
        const char* what;
        std::function<void(DynamicModelScene&)> change;
        std::string warning; // empty: valid
    };
    // Index 7 lies past the three sets. A time of 0 switches to a set at once, whereas 60 makes
    // set 1 the target of a transition that is still running at the update with time 1, hence the
    // different message.
    const Case cases[] = {
        {"a valid model", [](DynamicModelScene&) {}, ""},
        {"a material set with more materials than the mesh",
            [](DynamicModelScene& scene) { scene.model->SetMaterialSet(2, cTimeValue(0)); }, ""},
        {"a skin that does not resolve",
            [](DynamicModelScene& scene) { scene.model->SetSkin(cHandleT<eSkin>(), 0, 0, cTimeValue(0)); },
            "DynamicModel template [SampleTemplate] is attempting to use an invalid skin"},
        {"no material set",
            [](DynamicModelScene& scene) { scene.model->SetMaterialSet(7, cTimeValue(0)); },
            "DynamicModel template [SampleTemplate] is attempting to use an invalid material set"},
        {"a material set of fewer materials",
            [](DynamicModelScene& scene) { scene.model->SetMaterialSet(1, cTimeValue(0)); },
            "DynamicModel template [SampleTemplate], with Mesh[SampleMesh] uses a material set [Set1] that does "
            "not have an equal number of materials"},
        {"a transition to a set of fewer materials",
            [](DynamicModelScene& scene) { scene.model->SetMaterialSet(1, cTimeValue(60)); },
            "DynamicModel template [SampleTemplate], with Mesh[SampleMesh] uses a transition material set [Set1] "
            "that does not have an equal number of materials"},
    };
    // The messages quote the set's name, so the sets need known ones.
    for (int i = 0; i < 3; ++i) {
        m_scene.materialSets[size_t(i)]->SetName(("Set" + std::to_string(i)).c_str());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the change of the previous case, for the skin as well as for the material set.
        model().SetSkin(0, 0, 0, cTimeValue(0));
        c.change(m_scene);
        model().SetDynamicGeomFlagsOnOff(eDynamicGeom::kDynGeomFrameChanged, 0);
        const LogCapture log;
        model().Update(cTimeValue(1));
        // Every warning in the table begins with this word, so its absence means that none of them
        // was logged.
        if (c.warning.empty()) {
            EXPECT_FALSE(log.Contains("DynamicModel")) << (log.Messages().empty() ? "" : log.Messages()[0]);
        } else {
            EXPECT_TRUE(log.Contains(c.warning)) << (log.Messages().empty() ? "(nothing)" : log.Messages()[0]);
        }
    }
}

// A mesh without materials needs no material set, only a skin.
TEST_F(eDynamicModelValidityTest, AMeshWithoutMaterialsNeedsOnlyASkin)
{
    m_scene.mesh->SetNumMaterials(0);
    // The same index gives a warning in the test above, where the mesh has materials.
    model().SetMaterialSet(7, cTimeValue(0));
    model().SetDynamicGeomFlagsOnOff(eDynamicGeom::kDynGeomFrameChanged, 0);
    const LogCapture log;
    model().Update(cTimeValue(1));
    EXPECT_FALSE(log.Contains("DynamicModel"));
}
