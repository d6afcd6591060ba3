// The sound and rumble configurations of an entity template: their records, properties,
// stored blocks and the versions they refuse, their copies, and the sound a sound
// configuration names.

#include "../ScriptDataTestSupport.h"
#include "support/EnumTestSupport.h"

#include "gcKernel/entity/gcEntityRumbleConfig.h"
#include "gcKernel/entity/gcEntitySoundConfig.h"

#include "eRuntime/sound/eSoundDataMap.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Both configuration classes go through one table: ConfigCases gives each a builder, a way to
// render its fields as text and the versions to refuse, and the tests compare those texts instead
// of single getters. Objects are made in the inherited m_pool and each test deletes what it made.
class gcEntitySoundConfigTest : public ScriptDataTest {};

// One configuration class: a filled object, how to tell two apart, the versions it refuses.
struct tConfigCase {
    const char* name;
    unsigned int id;
    const char* friendlyName;
    // Compared as a whole list with the walk over GetFirst and GetNext, so the names must stand in
    // the order of the property group.
    std::vector<std::string> properties;
    // The sound may be null, as in the version test; the rumble builder ignores it.
    std::function<cBase*(cMemPool*, eSoundData*)> makeFilled;
    // Equality of two objects means equality of these texts, so a field missing here is not
    // covered by the round trip, copy and version checks.
    std::function<std::string(const cBase&)> describe;
    // A block of one of these versions must make Read return false and leave the object as it was.
    std::vector<unsigned int> refusedVersions;
};

std::vector<tConfigCase> ConfigCases()
{
    return {
        {"gcEntitySoundConfig", 161, "Entity Sound Config", {"Sound", "Attach Node", "Start Delay", "Flags"},
         [](cMemPool* pool, eSoundData* sound) -> cBase* {
             gcEntitySoundConfig* const config = gcEntitySoundConfig::New(pool, nullptr);
             config->SetSound(cHandleT<eSoundData>(sound));
             // The other three fields are set through their property records by name, which tests
             // the records' setters too. The checks are EXPECT, not ASSERT, because a failed
             // ASSERT returns without a value and this lambda must return an object.
             const cPropertyGroup& records = *gcEntitySoundConfig::Properties();
             EXPECT_TRUE(records.FindProperty("Attach Node")->SetValue(*config, cName("Siren")));
             EXPECT_TRUE(records.FindProperty("Start Delay")->SetValue(*config, cTimeValue::FromSeconds(2.5f)));
             // A new configuration has kReplicate set, so the flag has to be cleared here to
             // differ from the default.
             EXPECT_TRUE(records.FindProperty("Flags")->SetValue(*config, false, gcEntitySoundConfig::kReplicate));
             return config;
         },
         [](const cBase& object) {
             const auto& c = static_cast<const gcEntitySoundConfig&>(object);
             // The delay is compared as an int, so whatever that conversion drops would go
             // unnoticed.
             return std::string(c.GetSound().GetName()) + "|" + c.GetAttachNode().Get() + "|" +
                    std::to_string(int(c.GetStartDelay())) + "|" + std::to_string(c.GetFlags());
         },
         {1, 3}},
        {"gcEntityRumbleConfig", 162, "Entity Rumble Config",
         {"Start Delay", "LifeTime", "Radius", "Controller Intensity", "Camera Intensity"},
         [](cMemPool* pool, eSoundData*) -> cBase* {
             gcEntityRumbleConfig* const config = gcEntityRumbleConfig::New(pool, nullptr);
             config->SetStartDelay(cTimeValue::FromSeconds(0.5f));
             config->SetLifeTime(cTimeValue::FromSeconds(4.0f));
             config->SetRadius(120.0f);
             config->SetControllerIntensity(0.25f);
             config->SetCameraIntensity(0.75f);
             return config;
         },
         [](const cBase& object) {
             const auto& c = static_cast<const gcEntityRumbleConfig&>(object);
             return std::to_string(int(c.GetStartDelay())) + "|" + std::to_string(int(c.GetLifeTime())) +
                    "|" + std::to_string(c.GetRadius()) + "|" + std::to_string(c.GetControllerIntensity()) + "|" +
                    std::to_string(c.GetCameraIntensity());
         },
         {0, 2}},
    };
}

TEST_F(gcEntitySoundConfigTest, RecordsAndPropertiesAreTheSystems)
{
    for (const tConfigCase& c : ConfigCases()) {
        // The type is looked up by its number and then used to make the object, so the
        // registration is tested along with the names.
        const cType* const type = cType::GetTypeFromId(c.id);
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_STREQ(type->GetName(), c.name);
        EXPECT_STREQ(type->GetFriendlyName(), c.friendlyName);
        cBase* const object = type->New(&m_pool, nullptr);
        ASSERT_NE(object, nullptr) << c.name;
        const cPropertyGroup* const group = object->GetProperties();
        EXPECT_STREQ(group->GetName(), "General");
        std::vector<std::string> names;
        for (const cPropertyDesc* p = group->GetFirst(); p != nullptr; p = p->GetNext()) {
            names.emplace_back(p->GetName());
        }
        EXPECT_EQ(names, c.properties) << c.name;
        delete object;
    }
    EXPECT_EQ(EntriesOf(cGetEnum(gcEntitySoundConfig::kReplicate)),
        (std::vector<EnumEntry> {
            {"Replicate", "Enables replication of sound for memory card save and network play.", 1}}));
    EXPECT_STREQ(cGetEnum(gcEntitySoundConfig::kReplicate)->GetName(), "EntitySoundConfigFlags");
    const gcEntitySoundConfig fresh(nullptr);
    EXPECT_EQ(fresh.GetFlags(), gcEntitySoundConfig::kReplicate) << "a new configuration replicates";
}

TEST_F(gcEntitySoundConfigTest, ABlockAndACopyKeepEveryField)
{
    eSoundDataMap* const sound = MakeLive<eSoundDataMap>("Horn");
    for (const tConfigCase& c : ConfigCases()) {
        cBase* const filled = c.makeFilled(&m_pool, sound);
        cBase* const fresh = filled->GetType()->New(&m_pool, nullptr);
        // If both texts were equal from the start, a Read that did nothing would pass the
        // comparison below.
        ASSERT_NE(c.describe(*filled), c.describe(*fresh)) << c.name << ": every field away from its default";
        EXPECT_TRUE(RoundTrip(*filled, *fresh)) << c.name;
        EXPECT_EQ(c.describe(*fresh), c.describe(*filled)) << c.name;

        cBase* const copy = filled->Copy(&m_pool, nullptr);
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(c.describe(*copy), c.describe(*filled)) << c.name;
        delete copy;
        delete fresh;
        delete filled;
    }
}

TEST_F(gcEntitySoundConfigTest, BlocksOfOtherVersionsAreSkipped)
{
    for (const tConfigCase& c : ConfigCases()) {
        // No sound is needed: only the object that reads is compared, and it must not change.
        cBase* const filled = c.makeFilled(&m_pool, nullptr);
        for (const unsigned int version : c.refusedVersions) {
            cBase* const read = filled->GetType()->New(&m_pool, nullptr);
            // Taken from a new object, so values loaded before a refusal would show as a changed
            // text.
            const std::string before = c.describe(*read);
            const bool result = WriteThenReadInOuterBlock(
                m_folder.Path("config.dat"),
                [&](cFile& file) {
                    cWriteBlock block(file, version);
                    // The qualified call writes the base part alone. A virtual Write would run the
                    // class's own, not the hand-made content that belongs under the version chosen
                    // here.
                    filled->cBase::Write(file);
                    block.Write(0x12345678);
                },
                [&](cFile& file) { return read->Read(file, &m_pool); });
            EXPECT_FALSE(result) << c.name << " version " << version;
            EXPECT_EQ(c.describe(*read), before) << c.name << " version " << version;
            delete read;
        }
        delete filled;
    }
}

TEST_F(gcEntitySoundConfigTest, ASoundConfigurationIsNamedAndVisitedByItsSound)
{
    eSoundDataMap* const sound = MakeLive<eSoundDataMap>("Horn");
    gcEntitySoundConfig config(nullptr);
    char name[cName::kTextSize] = "x";
    config.GetName(name);
    EXPECT_STREQ(name, "<none>");
    config.SetSound(cHandleT<eSoundData>(sound));
    config.GetName(name);
    EXPECT_STREQ(name, "Horn");

    std::vector<cBase*> visited;
    // The lambda captures nothing; the list travels through the context pointer and is cast back
    // inside. Only the presence of the sound is checked, so further visited objects do no harm.
    config.VisitReferences(0x100, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    EXPECT_NE(std::find(visited.begin(), visited.end(), sound), visited.end());
}

} // namespace
