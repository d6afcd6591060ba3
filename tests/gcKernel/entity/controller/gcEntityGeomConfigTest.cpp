// The sub-geometry configuration base: its stored block, its name and its property table.

#include "ScriptDataTestSupport.h"

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

#include "eRuntime/model/eDynamicModelTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test starts from a config whose settings have been given distinct values by the
// constructor; a round trip compared with a fresh config then shows what was really carried over.
class gcEntityGeomConfigTest : public ScriptDataTest {
protected:
    gcEntityGeomConfigTest()
    {
        config->SetGeomTemplate(cHandle(model));
        config->SetAttachNode(cName("Hand"));
        config->SetStartDelay(cTimeValue(1200));
        config->SetOffset(mVec3 {1.0f, -2.0f, 0.5f});
        config->SetHPR(mVec3 {90.0f, -45.0f, 10.0f});
        config->SetControllable(true);
    }

    eDynamicModelTemplate* model = MakeLive<eDynamicModelTemplate>("Lamp");
    gcEntityGeomConfig* config = gcEntityGeomConfig::New(&m_pool, nullptr);
};

TEST_F(gcEntityGeomConfigTest, TheBlockCarriesEverySetting)
{
    // A fresh object without the fixture's settings, so the values checked below can come from the
    // stored block alone.
    gcEntityGeomConfig* const read = gcEntityGeomConfig::New(&m_pool, nullptr);
    ASSERT_TRUE(RoundTrip(*config, *read));
    EXPECT_EQ(read->GetGeomTemplate(), config->GetGeomTemplate());
    EXPECT_TRUE(read->GetAttachNode() == "Hand");
    EXPECT_EQ(int {read->GetStartDelay()}, 1200);
    EXPECT_EQ(read->GetOffset(), config->GetOffset());
    EXPECT_EQ(read->GetHPR(), config->GetHPR());
    EXPECT_TRUE(read->IsControllable());
}

TEST_F(gcEntityGeomConfigTest, TheNameIsTheTemplatesMarkedWhenControllable)
{
    char name[64] = "";
    config->GetName(name);
    EXPECT_STREQ(name, "Lamp [Controllable]");
    config->SetControllable(false);
    config->SetGeomTemplate(cHandle());
    config->GetName(name);
    EXPECT_STREQ(name, "<none>");
}

TEST_F(gcEntityGeomConfigTest, ThePropertiesComeInTheEditorsOrder)
{
    std::vector<std::string> names;
    for (const cPropertyDesc* desc = config->GetProperties()->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
        names.emplace_back(desc->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Geom Template", "Controllable", "Attach Node", "Start Delay",
                                                  "Offset", "HPR"}));
    // The property is listed in the table and yet not applicable here, although the flag itself
    // can be set, as the fixture does.
    EXPECT_FALSE(config->GetProperties()->FindProperty("Controllable")->IsApplicable(*config))
        << "the generic kind has no controller";
}

} // namespace
