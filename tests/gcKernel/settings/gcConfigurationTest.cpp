/*
 * Checks gcConfiguration, the object that owns one core, engine, network and game config and keeps
 * them together in a single file. Tests create the current configuration, save it, drop it and
 * load it again, or load from a missing or damaged file and look at what remains. The static Get
 * calls of gcConfig and nwConfigBase are expected to lead to the members of the current
 * configuration. Members have to fit the current platform, which Reset takes care of, and a copied
 * configuration has members of its own.
 */
#include "gcKernel/settings/gcConfiguration.h"

#include "gcKernel/settings/gcConfig.h"

#include "support/ConfigTestSupport.h"

#include "nwLink/config/nwLinkConfig.h"

#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/system/eConfigPS2.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/platform/cConfigPC.h"
#include "cFoundation/platform/cConfigPS2.h"
#include "cFoundation/system/cSetPlatform.h"
#include "cFoundation/text/cStr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Every test starts and ends without a current configuration, in a data folder of its own.
class gcConfigurationTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the configuration is dropped while the
    // data folder and the log capture still exist.
    ~gcConfigurationTest() override { gcConfiguration::Uninitialize(); }

    // The path the configuration's file has, made ready to be written.
    std::string FilePath() const
    {
        // The name comes from the current configuration, so one has to exist when this is called.
        cStr name;
        gcConfiguration::Get()->GetFilename(&name);
        std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
        return name.Get();
    }

    // Writes the current configuration's file and forgets the configuration.
    void SaveAndForget()
    {
        // Called only for its side effect, creating the folder that Save writes into.
        FilePath();
        ASSERT_TRUE(gcConfiguration::Get()->Save());
        gcConfiguration::Uninitialize();
        ASSERT_EQ(gcConfiguration::Get(), nullptr);
    }

    TemporaryDataFolder m_folder;
    LogCapture m_log;
};

} // namespace

TEST_F(gcConfigurationTest, NewConfigurationHoldsThePlatformsMembers)
{
    gcConfiguration* const configuration = gcConfiguration::Create();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(gcConfiguration::Get(), configuration);
    EXPECT_STREQ(configuration->GetName(), "pc");
    EXPECT_EQ(configuration->GetGUID(), cGUID(1, 1));
    EXPECT_EQ(configuration->GetCoreConfig()->GetType(), cConfigPC::Type());
    EXPECT_EQ(configuration->GetEngineConfig()->GetType(), eConfigBase::Type());
    EXPECT_EQ(configuration->GetNetworkConfig()->GetType(), nwConfigBase::Type());
    // The configs' static accessors and the configuration's members are the same objects, so a
    // change through either is seen by both.
    EXPECT_EQ(configuration->GetGameConfig(), gcConfig::Get());
    EXPECT_EQ(configuration->GetNetworkConfig(), nwConfigBase::Get());
    EXPECT_EQ(configuration->GetGameConfig()->GetOwner(), configuration);
    cStr name;
    configuration->GetRelativeFilename(&name);
    // The file is named after the GUID, both halves padded to eight digits: (1, 1) gives 00000001
    // twice.
    EXPECT_STREQ(name.Get(), "/Configurations/0000000100000001.cfg");
    EXPECT_EQ(gcConfiguration::Type()->GetTypeId(), 440u);
}

TEST_F(gcConfigurationTest, MissingFileFailsAndLeavesTheDefaults)
{
    // A false result does not mean that there is no configuration: one is created first and stays
    // current with its defaults when the file cannot be read.
    EXPECT_FALSE(gcConfiguration::Initialize());
    ASSERT_NE(gcConfiguration::Get(), nullptr);
    ASSERT_NE(gcConfig::Get(), nullptr);
    EXPECT_EQ(gcConfig::Get()->GetGameMain(), 0x300000u);
    EXPECT_EQ(gcConfig::Get()->GetProfileBufferSize(), 4096);
}

// The file is the game's one source of its budgets: saved and loaded again and again, it
// gives back what was saved.
TEST_F(gcConfigurationTest, SavedConfigurationLoadsWithoutDrift)
{
    gcConfiguration* const configuration = gcConfiguration::Create();
    ASSERT_NE(configuration, nullptr);
    gcConfig& game = *configuration->GetGameConfig();
    // Byte budgets are halved on disk, so the value must be even to survive: 0x345678 is stored as
    // 0x1A2B3C.
    ASSERT_TRUE(Property(game, "Fire 2").SetValue(game, uint32_t {0x345678}));
    nwConfigBase& network = *configuration->GetNetworkConfig();
    // A second member is changed too, so that the cycles show more than the game config going
    // through the file.
    ASSERT_TRUE(Property(network, "Port").SetValue(network, uint16_t {1234}));
    for (int cycle = 0; cycle < 3; ++cycle) {
        SaveAndForget();
        ASSERT_TRUE(gcConfiguration::Initialize()) << cycle;
        // Read through the static accessors, because SaveAndForget has dropped the configuration
        // that game and network refer to.
        EXPECT_EQ(gcConfig::Get()->GetFire2(), 0x345678u) << cycle;
        EXPECT_EQ(gcConfig::Get()->GetGameMain(), 0x300000u) << cycle;
        EXPECT_EQ(nwConfigBase::Get()->GetPort(), 1234) << cycle;
        EXPECT_EQ(gcConfiguration::Get()->GetNetworkConfig(), nwConfigBase::Get());
    }
}

// A file of another block version, or whose member is of a class that cannot stand in its
// place, fails; the configuration keeps all four members at their defaults.
TEST_F(gcConfigurationTest, DamagedFileFailsWithEveryMemberAtItsDefaults)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the writers below cannot capture anything; they reach the
        // configuration through gcConfiguration::Get().
        void (*write)(cFile& file);
    };
    const Case cases[] = {
        {"version 2", [](cFile& file) { cWriteBlock block(file, 2); }},
        {"a game configuration where the core one stands",
         [](cFile& file) {
             cWriteBlock block(file, gcConfiguration::kVersion);
             // The object block precedes the members, so it has to be written for the reader to
             // arrive at the first member, where the wrong class then stands.
             gcConfiguration::Get()->cObject::Write(file); // the object block
             gcConfig wrong(nullptr);
             block.WriteBase(&wrong);
         }},
    };
    for (const Case& c : cases) {
        // This first configuration serves only to find the path and create its folder; the second
        // one, writer, supplies the header of the damaged file.
        gcConfiguration* const configuration = gcConfiguration::Create();
        ASSERT_NE(configuration, nullptr);
        const std::string path = FilePath();
        gcConfiguration::Uninitialize();
        gcConfiguration* const writer = gcConfiguration::Create();
        ASSERT_NE(writer, nullptr);
        WriteDataFile(path, [&](cFile& file) {
            // Builds the frame of a real file, an outer block with the object's header inside, so
            // that loading gets as far as the damage the case adds.
            cWriteBlock outer(file, cObject::kOuterVersion);
            writer->WriteHeader(file);
            c.write(file);
        });
        gcConfiguration::Uninitialize();
        EXPECT_FALSE(gcConfiguration::Initialize()) << c.what;
        const gcConfiguration* const loaded = gcConfiguration::Get();
        ASSERT_NE(loaded, nullptr);
        // The types and defaults are checked on the configuration left after the failure: no
        // member may be null, of the wrong class or half read.
        EXPECT_EQ(loaded->GetCoreConfig()->GetType(), cConfigPC::Type()) << c.what;
        EXPECT_NE(loaded->GetEngineConfig(), nullptr);
        EXPECT_EQ(loaded->GetNetworkConfig()->GetPort(), 9876) << c.what;
        EXPECT_EQ(loaded->GetGameConfig()->GetGameMain(), 0x300000u) << c.what;
        EXPECT_EQ(loaded->GetGameConfig(), gcConfig::Get());
    }
}

// Another platform's reset replaces the members that are not of its classes.
TEST_F(gcConfigurationTest, ResetTakesTheCurrentPlatformsClasses)
{
    gcConfiguration* const configuration = gcConfiguration::Create();
    ASSERT_NE(configuration, nullptr);
    // Kept to compare addresses: the game config has the same class on both platforms, so Reset
    // must leave that very object in place.
    const gcConfig* const game = configuration->GetGameConfig();
    {
        // The platform is changed for this scope only, and the previous one is back when the
        // object is destroyed at the closing brace.
        const cSetPlatform ps2(3);
        configuration->Reset(nullptr, false);
        EXPECT_EQ(configuration->GetCoreConfig()->GetType(), cConfigPS2::Type());
        EXPECT_EQ(configuration->GetEngineConfig()->GetType(), eConfigPS2::Type());
        EXPECT_EQ(configuration->GetNetworkConfig()->GetType(), nwConfigPS2::Type());
        EXPECT_EQ(configuration->GetGameConfig(), game);
    }
    // Going back to the first platform does not touch the members by itself; they are exchanged
    // only by this second Reset.
    configuration->Reset(nullptr, false);
    EXPECT_EQ(configuration->GetCoreConfig()->GetType(), cConfigPC::Type());
    EXPECT_EQ(configuration->GetNetworkConfig(), nwConfigBase::Get());
}

TEST_F(gcConfigurationTest, ReloadWithoutAFileWarnsAndMarksTheObject)
{
    // The result is false as for Initialize, but here the defaults are also marked platform
    // specific and dirty, so that they count as not yet saved.
    EXPECT_FALSE(gcConfiguration::LoadPlatform());
    const gcConfiguration* const configuration = gcConfiguration::Get();
    ASSERT_NE(configuration, nullptr);
    EXPECT_TRUE(m_log.Contains("gcConfiguration: [pc] does not yet exist. Using defaults."));
    EXPECT_TRUE(configuration->IsPlatformSpecific());
    EXPECT_TRUE(configuration->IsDirty());
    EXPECT_EQ(gcConfig::Get()->GetGameMain(), 0x300000u);
}

// A copy holds copies of the members: both objects can go, in either order.
TEST_F(gcConfigurationTest, CopyOwnsMembersOfItsOwn)
{
    gcConfiguration* const configuration = gcConfiguration::Create();
    ASSERT_NE(configuration, nullptr);
    gcConfig& game = *configuration->GetGameConfig();
    ASSERT_TRUE(Property(game, "Region").SetValue(game, uint32_t {0x70000}));
    // Made with New and not Create, so it stands beside the current configuration and has to be
    // deleted by the test.
    gcConfiguration* const copy = gcConfiguration::New(cMemPool::GetGlobalPool(), nullptr);
    ASSERT_NE(copy, nullptr);
    *copy = *configuration;
    EXPECT_NE(copy->GetGameConfig(), configuration->GetGameConfig());
    EXPECT_NE(copy->GetCoreConfig(), configuration->GetCoreConfig());
    EXPECT_EQ(copy->GetGameConfig()->GetRegion(), 0x70000u);
    // The copied member must name the copy as its owner, not the configuration it was copied from.
    EXPECT_EQ(copy->GetGameConfig()->GetOwner(), copy);
    // The copy goes first here and the original later, in the fixture's destructor. If they shared
    // a member, the read below would touch freed memory and the destructor would free it a second
    // time.
    delete copy;
    EXPECT_EQ(configuration->GetGameConfig()->GetRegion(), 0x70000u);
}
