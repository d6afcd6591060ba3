/*
 * These tests cover the sound data object: its registered type, its editable properties, its
 * stored form and the wave it loads. Most build a sound in a pool owned by the fixture, change it
 * through its properties or read it from a file written by hand, and compare all its settings at
 * once. The stored form is checked byte for byte and for each older version. The rest follow a
 * sound's name to a file under "WAVs", through platform and language folders, and check which wave
 * is decoded, into which pool, and which names are refused.
 */
#include "eRuntime/sound/eSoundData.h"

#include "eRuntime/sound/eAudioPoolId.h"
#include "eRuntime/sound/eSoundDataGroup.h"
#include "eRuntime/sound/eSoundDataMap.h"
#include "eRuntime/sound/eSoundWaveData.h"

#include "support/AdpcmTestSupport.h"
#include "support/ConfigTestSupport.h"
#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/platform/cConfigBase.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/system/cSetPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The stored settings of a sound, to compare whole.
struct Settings {
    // In time units of 600 to the second, so 1800 is 3 seconds.
    int length;
    float minVolume, maxVolume, minPitch, maxPitch;
    bool looping, streamed;
    float outer, inner;
    int maxInstances, priority, category;
    bool pause, controller;

    // Compares floats exactly. That works here because the values are stored and read back without
    // any arithmetic that could round them.
    bool operator==(const Settings&) const = default;
};

// The values are listed by position, so their order must follow the members of Settings. A swap of
// two of the same type would compile and go unnoticed.
Settings SettingsOf(const eSoundData& s)
{
    return {static_cast<int>(s.GetStoredLength()), s.GetMinVolume(), s.GetMaxVolume(), s.GetMinPitchSemitone(),
            s.GetMaxPitchSemitone(), s.IsLooping(), s.IsStreamed(), s.GetOuterRadius(), s.GetInnerRadius(),
            s.GetMaxInstances(), s.GetPriority(), s.GetCategory(), s.PausesWithGameplay(), s.PlaysOnController()};
}

// GoogleTest finds this function by its name and argument type and uses it to print both sides
// when a comparison of settings fails.
void PrintTo(const Settings& s, std::ostream* out)
{
    *out << "{" << s.length << ", vol " << s.minVolume << "-" << s.maxVolume << ", pitch " << s.minPitch << "-"
         << s.maxPitch << ", loop " << s.looping << ", streamed " << s.streamed << ", radii " << s.outer << "/"
         << s.inner << ", max " << s.maxInstances << ", priority " << s.priority << ", cat " << s.category
         << ", pause " << s.pause << ", controller " << s.controller << "}";
}

// The order is that of Settings: pitch from -2 to 2 semitones, outer radius 10 and inner radius
// 2.5, category 1 for effects, pausing with gameplay and not on the controller.
const Settings kDefaults = {0, 1.0f, 1.0f, -2.0f, 2.0f, false, false, 10.0f, 2.5f, 0, 0, 1, true, false};

class eSoundDataTest : public ::testing::Test {
protected:
    // Ties the audio pool to the pool the sounds are made in. Decoded waves go to m_soundPool
    // because of this, and a pool without the entry gets no wave data at all.
    eSoundDataTest() { m_pool.SetValue(kAudioPoolId, &m_soundPool); }

    // The sounds have to go before the pools they live in, and the body of a destructor runs
    // before the members are destroyed. Languages and platform are global, so they are put back
    // for the tests that follow.
    ~eSoundDataTest() override
    {
        for (eSoundData* sound : m_sounds) {
            delete sound;
        }
        cLanguage::SetCurrentLanguage(cLanguage::kText, cLanguage::kEnglish);
        cLanguage::SetCurrentLanguage(cLanguage::kVoice, cLanguage::kEnglish);
        cSetCurrentPlatform(0);
    }

    // The fixture owns the sound and deletes it at the end of the test. A test that has to delete
    // a sound earlier makes it with eSoundDataMap::New instead.
    eSoundDataMap& NewSound(const char* name = "")
    {
        eSoundDataMap* const sound = eSoundDataMap::New(&m_pool, nullptr);
        sound->SetName(name);
        m_sounds.push_back(sound);
        return *sound;
    }

    // A mono ADPCM wave of frames at 22050 per second as "WAVs/<relative>".
    void PutWave(const std::string& relative, size_t frames = 22050)
    {
        const std::string path = m_folder.Path("WAVs/" + relative);
        // The path may name language and platform folders such as "fre/pc", which have to exist
        // before the file can be written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, adpcm::Wave({}, adpcm::Sine(frames, 1, 22050, 440.0, 4000.0)));
    }

    // The bytes of the sound data map's block holding an eSoundData block of version, whose
    // fields fill writes after the object part of sound, then the platform chunk of
    // platformVersion: empty, as this platform writes it, for version 1; for another, two
    // words that another writer stored.
    void WriteMap(cFile& file, const eSoundData& sound, unsigned int mapVersion, unsigned int version,
                  const std::function<void(cWriteBlock&)>& fill, unsigned int platformVersion = 1)
    {
        // The three block objects live until the function returns and are destroyed in the reverse
        // order, so the platform chunk is nested in the sound's block and that one in the map's.
        cWriteBlock map(file, mapVersion);
        cWriteBlock data(file, version);
        // The qualified call writes the object part alone. A plain Write would bring in the
        // current version's fields, which fill is there to supply.
        sound.cObject::Write(file);
        fill(data);
        cWriteBlock platform(file, platformVersion);
        if (platformVersion != 1) {
            platform.Write(0x0BADF00Du);
            platform.Write(0x0BADF00Du);
        }
    }

    // Stores a block under storedName and reads it into target, returning what the read returned.
    // The name comes from a second sound, so target itself is untouched before the read.
    bool ReadMap(eSoundData& target, unsigned int mapVersion, unsigned int version,
                 const std::function<void(cWriteBlock&)>& fill, unsigned int platformVersion = 1,
                 const char* storedName = "old")
    {
        const eSoundDataMap& named = NewSound(storedName);
        return WriteThenReadInOuterBlock(
            m_folder.Path("sound.snd"), [&](cFile& file) { WriteMap(file, named, mapVersion, version, fill, platformVersion); },
            [&](cFile& file) { return target.Read(file, &m_pool); });
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"eSoundDataTest", 1024 * 1024, 0};
    cDynamicMemPool m_soundPool {"eSoundDataTest audio", 1024 * 1024, 0};
    std::vector<eSoundData*> m_sounds;
};

// A null folder or extension means that the type itself has none, and hasFactory is false for a
// type whose New gives back null.
struct TypeRecord {
    const cType* type;
    const char* name;
    const char* friendlyName;
    unsigned int id;
    const cType* parent;
    const char* folder;
    const char* extension;
    bool hasFactory;
};

TEST_F(eSoundDataTest, TypesAreRegistered)
{
    const TypeRecord records[] = {
        {eSoundData::Type(), "eSoundData", "SoundBase", 38, cObject::Type(), "Sounds", "snd", false},
        {eSoundDataMap::Type(), "eSoundDataMap", "Sound Data", 42, eSoundData::Type(), "Sounds", "snd", true},
        {eSoundDataGroup::Type(), "eSoundDataGroup", cType::MakeFriendlyName("eSoundDataGroup"), 39, cGroup::Type(),
            nullptr, nullptr, true},
    };
    for (const TypeRecord& r : records) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(cType::GetTypeFromId(r.id), r.type);
        EXPECT_STREQ(r.type->GetName(), r.name);
        EXPECT_STREQ(r.type->GetFriendlyName(), r.friendlyName);
        EXPECT_EQ(r.type->GetParentType(), r.parent);
        EXPECT_STREQ(r.type->GetDataDirectory(), r.folder);
        EXPECT_STREQ(r.type->GetFileExtension(), r.extension);
        // Null for a type without a factory; deleting null does nothing, so the line after the
        // check needs no condition.
        cBase* const made = r.type->New(&m_pool, nullptr);
        EXPECT_EQ(made != nullptr, r.hasFactory);
        delete made;
    }
    EXPECT_TRUE(eSoundData::Type()->IsExternal());
    // The group's type has no folder or extension of its own, as the null entries above show,
    // while a group object answers with those of the type it manages.
    eSoundDataGroup group(nullptr, false);
    EXPECT_EQ(group.GetManagedType(), eSoundData::Type());
    EXPECT_STREQ(group.GetDataDirectory(), "Sounds");
    EXPECT_STREQ(group.GetFileExtension(), "snd");
    EXPECT_FALSE(group.IsForceRefed());
}

TEST_F(eSoundDataTest, DefaultsAndCategoryTable)
{
    const eSoundDataMap& sound = NewSound();
    EXPECT_EQ(SettingsOf(sound), kDefaults);
    EXPECT_EQ(sound.GetWaveData(), nullptr);
    EXPECT_EQ(sound.GetInstanceCount(), 0);
    EXPECT_FALSE(sound.WasDropped());
    EXPECT_FALSE(sound.IsVoiceOver());
    EXPECT_STREQ(cGetEnum(eSoundData::ECat {})->GetName(), "Category");
    EXPECT_EQ(EntriesOf(cGetEnum(eSoundData::ECat {})),
              (std::vector<EnumEntry> {{"Music", "<null>", 0}, {"SFX", "<null>", 1}, {"VO", "<null>", 2}}));
}

TEST_F(eSoundDataTest, PropertyRecordsInOrder)
{
    struct Record {
        const char* name;
        cPropertyKind kind;
        const char* description;
        double minimum, maximum;
        int precision;
    };
    // The order counts, since the list of properties is walked in step with this table. A maximum
    // of 0 marks a record whose range is not checked.
    const Record records[] = {
        {"Name", cPropertyKind_FileName, "Wave file. ( .wav )", 0, 0, 0},
        {"Length", cPropertyKind_Time, "Length in Seconds", 0, 10000, 0},
        {"Min Volume", cPropertyKind_Float, "Min Volume", 0, 1, 2},
        {"Max Volume", cPropertyKind_Float, "Max Volume", 0, 1, 2},
        {"Min Pitch Semitone", cPropertyKind_Float, "Min Pitch Semitone", -1000, 1000, 2},
        {"Max Pitch Semitone", cPropertyKind_Float, "Max Pitch Semitone", -1000, 1000, 2},
        {"Category", cPropertyKind_Enum, "Category used for volume and group pausing.", 0, 0, 0},
        {"Looping", cPropertyKind_Bool, "Looping?", 0, 0, 0},
        {"Streamed", cPropertyKind_Bool, "Sound is streamed from disk", 0, 0, 0},
        {"Pause With Gameplay", cPropertyKind_Bool, "Pause the sound whenever the gameplay is paused", 0, 0, 0},
        {"Play On Controller", cPropertyKind_Bool, "Attempt to play the sound on the controller speaker", 0, 0, 0},
        {"Priority", cPropertyKind_Int, "Priority: Bigger numbers are higher priority", -1000, 1000, 0},
        {"Outer Radius", cPropertyKind_Float, "Radius at which the sound will be cut off", 0, 1000, 2},
        {"Inner Radius", cPropertyKind_Float, "Radius at which the sound will be full volume", 0, 1000, 2},
        {"Maximum Instances", cPropertyKind_SmallInt, "0=infinite", 0, 255, 0},
    };
    const cPropertyGroup* const group = eSoundDataMap::Properties();
    ASSERT_STREQ(group->GetName(), "General");
    EXPECT_EQ(group->GetParent(), cNamed::Properties());
    const cPropertyDesc* desc = group->GetFirst();
    for (const Record& r : records) {
        ASSERT_NE(desc, nullptr) << r.name;
        EXPECT_STREQ(desc->GetName(), r.name);
        EXPECT_EQ(desc->GetKind(), r.kind) << r.name;
        EXPECT_STREQ(desc->GetDescription(), r.description) << r.name;
        if (r.maximum != 0) {
            ASSERT_NE(desc->GetParams(), nullptr) << r.name;
            EXPECT_EQ(desc->GetParams()->minimum, r.minimum) << r.name;
            EXPECT_EQ(desc->GetParams()->maximum, r.maximum) << r.name;
            EXPECT_EQ(desc->GetParams()->precision, r.precision) << r.name;
        }
        desc = desc->GetNext();
    }
    // The walk must end together with the table, so a property added at the end without a record
    // here fails the test.
    EXPECT_EQ(desc, nullptr);
    const cPropertyParams* const file = group->GetFirst()->GetParams();
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->fileDescription, "WAVs");
    EXPECT_STREQ(file->fileExtension, "wav");
    EXPECT_EQ(group->FindProperty("Category")->GetEnum(), cGetEnum(eSoundData::ECat {}));
}

// Playing on the controller forces its settings and greys out the ones it fixes; streaming
// greys out the instance limit; the length is never edited.
TEST_F(eSoundDataTest, ControllerSettingsAndWhatTheyGreyOut)
{
    const LogCapture quiet; // the nameless sound has no wave to decode
    eSoundDataMap& sound = NewSound();
    const char* const fixed[] = {"Min Pitch Semitone", "Max Pitch Semitone", "Looping", "Streamed",
                                 "Pause With Gameplay", "Outer Radius", "Inner Radius"};
    for (const char* name : fixed) {
        EXPECT_TRUE(Property(sound, name).IsApplicable(sound)) << name;
    }
    EXPECT_FALSE(Property(sound, "Length").IsApplicable(sound));
    EXPECT_TRUE(Property(sound, "Maximum Instances").IsApplicable(sound));
    // Both are set to the opposite of what the controller asks for, so the checks below can tell a
    // forced value from one that was right already.
    SetProperty(sound, "Looping", true);
    SetProperty(sound, "Pause With Gameplay", false);
    SetProperty(sound, "Play On Controller", true);
    // Setting the property only stores the flag. It is the change notice that forces the other
    // settings, so without this call they would stay as they were.
    Property(sound, "Play On Controller").NotifyChanged(sound);
    for (const char* name : fixed) {
        EXPECT_FALSE(Property(sound, name).IsApplicable(sound)) << name;
    }
    // This one is greyed out indirectly: the controller forces streaming on, and streaming rules
    // out the limit.
    EXPECT_FALSE(Property(sound, "Maximum Instances").IsApplicable(sound));
    EXPECT_TRUE(Property(sound, "Min Volume").IsApplicable(sound));
    EXPECT_EQ(sound.GetMinPitchSemitone(), 0.0f);
    EXPECT_EQ(sound.GetMaxPitchSemitone(), 0.0f);
    EXPECT_FALSE(sound.IsLooping());
    EXPECT_TRUE(sound.IsStreamed());
    EXPECT_TRUE(sound.PausesWithGameplay());
}

// Sets every stored field to a value other than its default.
void SetEverything(eSoundData& sound)
{
    SetProperty(sound, "Min Volume", 0.25f);
    SetProperty(sound, "Max Volume", 0.75f);
    SetProperty(sound, "Min Pitch Semitone", -3.5f);
    SetProperty(sound, "Max Pitch Semitone", 4.5f);
    SetProperty(sound, "Category", int32_t {eSoundData::kCatMusic});
    SetProperty(sound, "Looping", true);
    SetProperty(sound, "Streamed", true);
    SetProperty(sound, "Pause With Gameplay", false);
    // No change notice follows, so pitch and looping keep the values given here although the
    // controller flag is on. The tests of the stored form rely on that.
    SetProperty(sound, "Play On Controller", true);
    SetProperty(sound, "Priority", int32_t {-7});
    SetProperty(sound, "Outer Radius", 40.0f);
    SetProperty(sound, "Inner Radius", 5.0f);
    SetProperty(sound, "Maximum Instances", uint8_t {3});
    // Set by hand, because there is no wave in these tests that the length could be taken from.
    SetProperty(sound, "Length", cTimeValue(1234));
}

TEST_F(eSoundDataTest, StoredFormRoundTripsEveryField)
{
    const LogCapture quiet; // the named wave does not exist
    eSoundDataMap& source = NewSound("roundtrip");
    SetEverything(source);
    // The target starts with the defaults, and the source differs from them in every field, so a
    // field lost on the way shows up in the comparison.
    eSoundDataMap& target = NewSound();
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("sound.snd"), [&](cFile& file) { source.Write(file); },
                                          [&](cFile& file) { return target.Read(file, &m_pool); }));
    EXPECT_STREQ(target.GetName(), "roundtrip");
    // The wave is missing, so the stored length stays.
    EXPECT_EQ(SettingsOf(target), SettingsOf(source));
}

// The map's block of version 2 around the sound's block of version 10: its fields in order,
// then the empty platform chunk of version 1.
TEST_F(eSoundDataTest, StoredFormIsExact)
{
    eSoundDataMap& source = NewSound();
    SetEverything(source);
    const std::string path = m_folder.Path("sound.snd");
    const Bytes written = WriteDataFile(path, [&](cFile& file) { source.Write(file); });
    const Bytes expected = WriteDataFile(m_folder.Path("expected.snd"), [&](cFile& file) {
        // The expected bytes use the same source for the object part, so a difference can only lie
        // in the blocks, their versions or the fields written below.
        WriteMap(file, source, 2, 10, [](cWriteBlock& b) {
            b.Write(1234);
            for (const float f : {0.25f, 0.75f, -3.5f, 4.5f}) {
                b.Write(f);
            }
            b.Write(true);
            b.Write(true);
            b.Write(40.0f);
            b.Write(5.0f);
            // The cast matters: a bare 3 is an int and would not have the stored type of this
            // field.
            b.Write(static_cast<unsigned char>(3));
            b.Write(-7);
            b.Write(0); // Music
            b.Write(false);
            b.Write(true);
        });
    });
    EXPECT_EQ(written, expected);
}

// Every accepted version, written as its writer once did; the fields it lacks come from the
// rules for old files.
TEST_F(eSoundDataTest, ReadsEveryOldVersion)
{
    struct Case {
        unsigned int version;
        bool streamed;
        Settings expected;
    };
    // Up to version 7 one volume serves as minimum and maximum, and the streamed flag decides the
    // rest: a streamed sound gets no pitch range and becomes voice (2), another gets -2 to 2 and
    // becomes an effect (1). Before version 4 the inner radius is a quarter of the outer, 8 / 4 =
    // 2. Priority is 0 before version 7, pausing is on before 8, and the controller flag is off
    // before 10.
    const Case cases[] = {
        {2, false, {600, 0.5f, 0.5f, -2, 2, true, false, 8, 2, 0, 0, 1, true, false}},
        {3, true, {600, 0.5f, 0.5f, 0, 0, true, true, 8, 2, 9, 0, 2, true, false}},
        {4, false, {600, 0.5f, 0.5f, -2, 2, true, false, 8, 3, 9, 0, 1, true, false}},
        {5, false, {600, 0.5f, 0.5f, -2, 2, true, false, 8, 3, 9, 0, 1, true, false}},
        {6, false, {600, 0.5f, 0.5f, -2, 2, true, false, 8, 3, 9, 0, 1, true, false}},
        {7, true, {600, 0.5f, 0.5f, 0, 0, true, true, 8, 3, 9, 11, 2, true, false}},
        {8, true, {600, 0.5f, 0.75f, -1, 1, true, true, 8, 3, 9, 11, 0, false, false}},
        {9, false, {600, 0.5f, 0.75f, -1, 1, true, false, 8, 3, 9, 11, 0, false, false}},
        {10, false, {600, 0.5f, 0.75f, -1, 1, true, false, 8, 3, 9, 11, 0, false, true}},
    };
    const LogCapture quiet; // the named wave does not exist
    for (const Case& c : cases) {
        const unsigned int v = c.version;
        eSoundDataMap& target = NewSound();
        ASSERT_TRUE(ReadMap(target, 2, v, [&](cWriteBlock& b) {
            b.Write(600);
            // Two words of old files that the reader passes over. Their values turn up in none of
            // the expected settings, so reading them as a field would be noticed.
            if (v <= 8) {
                b.Write(77);
                b.Write(78);
            }
            // The single volume of the old form; from version 8 on there are four floats, the
            // ranges of volume and pitch.
            if (v <= 7) {
                b.Write(0.5f);
            } else {
                for (const float f : {0.5f, 0.75f, -1.0f, 1.0f}) {
                    b.Write(f);
                }
            }
            b.Write(true);
            // An extra flag found only in versions 5 and 6. It is true while the streamed flag
            // after it is false in both cases, so taking one for the other would give a streamed
            // sound.
            if (v == 5 || v == 6) {
                b.Write(true);
            }
            b.Write(c.streamed);
            b.Write(8.0f);
            if (v >= 4) {
                b.Write(3.0f);
            }
            if (v >= 3) {
                b.Write(static_cast<unsigned char>(9));
            }
            // Not the priority, though it stands just before it: version 6 holds this word and
            // still expects priority 0, and version 7 holds both and expects 11.
            if (v == 6 || v == 7) {
                b.Write(55);
            }
            if (v >= 7) {
                b.Write(11);
            }
            // From here on the category is stored and no longer derived from the streamed flag.
            if (v >= 8) {
                b.Write(0);
                b.Write(false);
            }
            if (v >= 10) {
                b.Write(true);
            }
        })) << v;
        EXPECT_EQ(SettingsOf(target), c.expected) << "version " << v;
        EXPECT_STREQ(target.GetName(), "old");
    }
}

// Unaccepted versions and categories beyond the table fail the read, logged, with the block
// stepped over and the settings as they were.
TEST_F(eSoundDataTest, RefusesBadVersionsAndCategories)
{
    // Gives a writer for the fields of version 10 in which only the category varies. The inner
    // function keeps its own copy of the category, since it is used after the outer one has
    // returned.
    const auto fields = [](int category) {
        return [category](cWriteBlock& b) {
            b.Write(600);
            for (const float f : {0.5f, 0.75f, -1.0f, 1.0f}) {
                b.Write(f);
            }
            b.Write(true);
            b.Write(false);
            b.Write(8.0f);
            b.Write(3.0f);
            b.Write(static_cast<unsigned char>(9));
            b.Write(11);
            b.Write(category);
            b.Write(false);
            b.Write(true);
        };
    };
    struct Case {
        const char* what;
        unsigned int mapVersion, version;
        int category;
        const char* logged;
        // The default lets the cases about versions and categories leave the name out.
        const char* name = "old";
    };
    // The versions lie just outside the accepted ones, which are 2 alone for the map and 2 to 10
    // for the sound. The categories lie on either side of 0 to 2. The last two cases have valid
    // versions and fields and fail by their name alone.
    const Case cases[] = {
        {"map version 1", 1, 10, 0, "eSoundDataMap"},
        {"map version 3", 3, 10, 0, "eSoundDataMap"},
        {"sound version 1", 2, 1, 0, "eSoundData"},
        {"sound version 11", 2, 11, 0, "eSoundData"},
        {"category 3", 2, 10, 3, "category 3"},
        {"category -1", 2, 10, -1, "category -1"},
        {"a name leading out of the waves", 2, 10, 0, "names no wave", "../../Outside"},
        {"a name with a backslash", 2, 10, 0, "names no wave", "..\\Outside"},
    };
    for (const Case& c : cases) {
        eSoundDataMap& target = NewSound();
        const LogCapture log;
        EXPECT_FALSE(ReadMap(target, c.mapVersion, c.version, fields(c.category), 1, c.name)) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        // The stored fields differ from the defaults, so a read that filled in the sound before
        // refusing it would be caught here.
        EXPECT_EQ(SettingsOf(target), kDefaults) << c.what;
        EXPECT_EQ(target.GetWaveData(), nullptr) << c.what;
    }
}

// What the version-0 chunk holds is stepped over with it: the read ends where the map's
// block does.
TEST_F(eSoundDataTest, PlatformChunkOfVersionZeroIsSteppedOver)
{
    const LogCapture quiet; // the named wave does not exist
    eSoundDataMap& target = NewSound();
    // The fields are those of version 2: length, two words that are passed over, one volume,
    // looping, streamed and the outer radius. The last argument gives the platform chunk version 0
    // and with it two words of content.
    EXPECT_TRUE(ReadMap(target, 2, 2, [](cWriteBlock& b) {
        b.Write(600);
        b.Write(0);
        b.Write(0);
        b.Write(0.5f);
        b.Write(false);
        b.Write(false);
        b.Write(4.0f);
    }, 0));
    // Version 2 stores no inner radius, so it comes out as a quarter of the outer: 4 / 4 = 1.
    EXPECT_EQ(target.GetInnerRadius(), 1.0f);
}

TEST_F(eSoundDataTest, FileNames)
{
    eSoundDataMap& sound = NewSound("Bang");
    EXPECT_EQ(std::string(sound.GetFilename().Get()), std::string(cFile::GetDataDirectory()) + "/WAVs/Bang.wav");
    struct Case {
        unsigned int platform;
        cLanguage::cLanguages language;
        const char* expected;
    };
    // The language folder comes before the platform folder, and a part that is not asked for
    // leaves no gap in the path.
    const Case cases[] = {
        {eSoundData::kNoPlatform, eSoundData::kNoLanguage, "WAVs/Bang.wav"},
        {0, eSoundData::kNoLanguage, "WAVs/pc/Bang.wav"},
        {7, cLanguage::kGerman, "WAVs/ger/x360/Bang.wav"},
        {eSoundData::kNoPlatform, cLanguage::kFrench, "WAVs/fre/Bang.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(sound.GetRelativeFilename(c.platform, c.language).Get(), c.expected);
    }
    // The position in the list is the platform's number, and the first number past the end gives
    // null.
    const char* const folders[] = {"pc", "gc", "xbox", "ps2", "psp", "pcr", "ps3", "x360", "wii", "switch", "ps4", "xb1"};
    for (unsigned int platform = 0; platform < 12; ++platform) {
        EXPECT_STREQ(eSoundData::GetPlatformFolder(platform), folders[platform]);
    }
    EXPECT_EQ(eSoundData::GetPlatformFolder(12), nullptr);

    // Without a name there is no path at all, not even the bare folder, and so no file to depend
    // on.
    eSoundDataMap& nameless = NewSound();
    EXPECT_STREQ(nameless.GetFilename().Get(), "");
    EXPECT_STREQ(nameless.GetRelativeFilename(0, cLanguage::kEnglish).Get(), "");
    EXPECT_EQ(nameless.GetNumExternalDependencies(), 0);
    EXPECT_EQ(sound.GetNumExternalDependencies(), 1);
}

TEST_F(eSoundDataTest, SetFilenameNamesTheSoundAfterTheWaveAndDecodesIt)
{
    PutWave("Crash.wav");
    eSoundDataMap& sound = NewSound();
    // The path is reduced to "Crash" for the name, without folder or extension, and the wave is
    // loaded in the same call.
    sound.SetFilename(cFilename("%s/WAVs/Crash.wav", cFile::GetDataDirectory()));
    EXPECT_STREQ(sound.GetName(), "Crash");
    ASSERT_NE(sound.GetWaveData(), nullptr);
    EXPECT_TRUE(sound.GetWaveData()->HasSamples());
    EXPECT_EQ(cMemPool::GetPoolFromPtr(sound.GetWaveData()), &m_soundPool);
    // One second of samples in whole blocks of 500: not a thousandth of it.
    EXPECT_NEAR(static_cast<int>(sound.GetStoredLength()), 600, 14);
    cFilename dependency;
    sound.GetExternalDependency(0, &dependency);
    EXPECT_STREQ(dependency.Get(), "WAVs/Crash.wav");
}

// A sound's name comes from data and names a wave in "WAVs": a name holding a path names
// no file at all, so a wave beside the folder, or outside the data folder, is never read.
// The variants are tried for platform and language, platform alone, language alone and
// neither; one found in a language folder marks the sound.
TEST_F(eSoundDataTest, FindsTheWaveOfPlatformAndVoiceLanguage)
{
    const cConfigBase config(nullptr); // voice language i for text language i
    // The settings are global; the fixture's destructor turns both back to English.
    cLanguage::SetCurrentLanguage(cLanguage::kText, cLanguage::kFrench);
    cLanguage::SetCurrentLanguage(cLanguage::kVoice, cLanguage::kFrench);
    struct Case {
        std::vector<std::pair<std::string, size_t>> waves; // relative path, frames
        size_t loadedFrames;
        bool languageMarked;
    };
    // Each case takes away the variant that won the case before, so the next in order has to be
    // found. All have different lengths, and the size of the loaded data tells which file it was.
    const Case cases[] = {
        {{{"fre/pc/Boom.wav", 1000}, {"pc/Boom.wav", 2000}, {"fre/Boom.wav", 3000}, {"Boom.wav", 4000}}, 1000, true},
        {{{"pc/Boom.wav", 2000}, {"fre/Boom.wav", 3000}, {"Boom.wav", 4000}}, 2000, false},
        {{{"fre/Boom.wav", 3000}, {"Boom.wav", 4000}}, 3000, true},
        {{{"Boom.wav", 4000}}, 4000, false},
    };
    for (const Case& c : cases) {
        // Waves left over from the case before would otherwise still be found first.
        std::filesystem::remove_all(m_folder.Path("WAVs"));
        for (const auto& [relative, frames] : c.waves) {
            PutWave(relative, frames);
        }
        eSoundDataMap& sound = NewSound("Boom");
        sound.CreateData();
        ASSERT_NE(sound.GetWaveData(), nullptr);
        // Rounded up to whole blocks of 500 frames with 256 bytes each: 1000 frames give (1000 +
        // 499) / 500 = 2 blocks, or 512 bytes.
        const size_t blocks = (c.loadedFrames + 499) / 500;
        EXPECT_EQ(sound.GetWaveData()->GetDataSize(), blocks * 256) << c.loadedFrames;
        EXPECT_EQ(sound.IsLanguageSpecificDependency(), c.languageMarked) << c.loadedFrames;
        cFilename dependency;
        sound.GetExternalDependency(0, &dependency);
        // The dependency names the language folder but not the platform folder, even in the first
        // two cases, where the wave was loaded from a "pc" folder.
        EXPECT_STREQ(dependency.Get(), c.languageMarked ? "WAVs/fre/Boom.wav" : "WAVs/Boom.wav");
    }
}

TEST_F(eSoundDataTest, NothingIsDecodedWithoutTheSoundPoolOrTheWave)
{
    PutWave("Hum.wav");
    // This pool has no audio pool tied to it, so the sound keeps a null wave although "Hum.wav"
    // exists.
    cDynamicMemPool plain("eSoundDataTest plain", 64 * 1024, 0);
    eSoundDataMap* const outside = eSoundDataMap::New(&plain, nullptr);
    outside->SetName("Hum");
    outside->CreateData();
    EXPECT_EQ(outside->GetWaveData(), nullptr);
    // Deleted here because the fixture does not know this sound, and its pool ends with the test.
    delete outside;

    eSoundDataMap& nameless = NewSound();
    {
        const LogCapture quiet;
        nameless.CreateData();
    }
    // Unlike the sound in the plain pool, this one does get a wave record, only without samples. A
    // null wave and an empty one are different results.
    EXPECT_FALSE(nameless.GetWaveData()->HasSamples());
    EXPECT_FALSE(nameless.IsLanguageSpecificDependency());

    eSoundDataMap& missing = NewSound("Nowhere");
    const LogCapture log;
    missing.CreateData();
    ASSERT_NE(missing.GetWaveData(), nullptr);
    EXPECT_FALSE(missing.GetWaveData()->HasSamples());
    EXPECT_TRUE(log.Contains("Unable to load WAV file: " + m_folder.Path("WAVs/Nowhere.wav")));
}

// A name made in code is kept from leaving "WAVs" too: a wave it would lead to outside is
// never read, and the sound names no file, no variant and no dependency.
TEST_F(eSoundDataTest, ANameWithAFolderSeparatorNamesNoWave)
{
    // The first two names in the list lead to waves that really exist, so a name that slipped
    // through would load samples and fail the test, not merely miss a file.
    PutWave("../Outside.wav"); // in the data folder, beside "WAVs"
    PutWave("sub/Inside.wav");
    for (const char* name : {"../Outside", "sub/Inside", "..\\Outside", "/tmp/Outside"}) {
        SCOPED_TRACE(name);
        eSoundDataMap& sound = NewSound(name);
        const LogCapture log;
        sound.CreateData();
        EXPECT_TRUE(log.Contains("names no wave"));
        ASSERT_NE(sound.GetWaveData(), nullptr);
        EXPECT_FALSE(sound.GetWaveData()->HasSamples());
        EXPECT_FALSE(sound.NamesWave());
        EXPECT_STREQ(sound.GetFilename().Get(), "");
        EXPECT_STREQ(sound.GetRelativeFilename(0, cLanguage::kEnglish).Get(), "");
        EXPECT_EQ(sound.GetNumExternalDependencies(), 0);
    }
    // The bare name is accepted even though the file written above lies outside the folder: the
    // path is always formed below "WAVs".
    const eSoundDataMap& outside = NewSound("Outside");
    EXPECT_TRUE(outside.NamesWave());
    EXPECT_STREQ(outside.GetRelativeFilename(eSoundData::kNoPlatform, eSoundData::kNoLanguage).Get(), "WAVs/Outside.wav");
}

TEST_F(eSoundDataTest, LengthAtAPitch)
{
    eSoundDataMap& sound = NewSound();
    SetProperty(sound, "Length", cTimeValue(1800)); // 3 seconds
    // The pitch works as a speed. Twice as fast turns 3 seconds into 1.5, or 900 units, and half
    // as fast turns them into 6, or 3600 units.
    EXPECT_FLOAT_EQ(sound.GetLengthInSeconds(2.0f), 1.5f);
    EXPECT_EQ(static_cast<int>(sound.GetLength(2.0f)), 900);
    EXPECT_EQ(static_cast<int>(sound.GetLength(0.5f)), 3600);
}

// Each sound frees its own wave, so a copy must not hold the source's record.
TEST_F(eSoundDataTest, CopyHoldsAWaveOfItsOwn)
{
    PutWave("Ring.wav");
    // Made without NewSound, since this test deletes it itself and the fixture would delete it a
    // second time.
    eSoundDataMap* const source = eSoundDataMap::New(&m_pool, nullptr);
    source->SetFilename(cFilename("%s/WAVs/Ring.wav", cFile::GetDataDirectory()));
    SetEverything(*source);
    // The instance count and the dropped mark are state of the running game and not settings, yet
    // a copy is expected to take them over as well.
    source->AddInstance();
    source->SetDropped(true);
    ASSERT_NE(source->GetWaveData(), nullptr);
    // The samples and settings are saved before the source goes. The checks after the delete then
    // look at the copy alone, which would be left with freed memory if it had shared the source's
    // record.
    const Bytes samples(source->GetWaveData()->GetData(),
                        source->GetWaveData()->GetData() + source->GetWaveData()->GetDataSize());
    eSoundDataMap& copy = NewSound();
    copy = *source;
    const Settings settings = SettingsOf(*source);
    EXPECT_NE(copy.GetWaveData(), source->GetWaveData());
    delete source;
    EXPECT_EQ(SettingsOf(copy), settings);
    EXPECT_STREQ(copy.GetName(), "Ring");
    EXPECT_EQ(copy.GetInstanceCount(), 1);
    EXPECT_TRUE(copy.WasDropped());
    ASSERT_NE(copy.GetWaveData(), nullptr);
    ASSERT_EQ(copy.GetWaveData()->GetDataSize(), samples.size());
    EXPECT_EQ(std::memcmp(copy.GetWaveData()->GetData(), samples.data(), samples.size()), 0);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(copy.GetWaveData()), &m_soundPool);
}

TEST_F(eSoundDataTest, DependencyInThePlatformFolder)
{
    eSoundDataMap& sound = NewSound("Zap");
    // By itself a dependency leaves the platform folder out; marked like this it holds the folder
    // of the current platform, and number 3 is "ps2". No wave has to exist for that.
    sound.ForcePlatformSpecific(true);
    cSetCurrentPlatform(3);
    cFilename dependency;
    sound.GetExternalDependency(0, &dependency);
    EXPECT_STREQ(dependency.Get(), "WAVs/ps2/Zap.wav");
}

} // namespace
