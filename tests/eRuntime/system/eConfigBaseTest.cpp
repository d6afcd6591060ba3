/*
 * Checks the engine configuration through its registration, property records, platform defaults,
 * enumeration tables, stored form and timing. The tests reach fields by record name, and write
 * blocks of chosen versions by hand to read them back into a configuration object. Three pieces of
 * state lie outside the single object: the current platform, the newest configuration that Get
 * returns, and the update step. A platform therefore has to be set before the configuration whose
 * defaults depend on it is constructed, and the fixture puts the timing back after each test.
 */
#include "eRuntime/system/eConfigBase.h"

#include "support/ConfigTestSupport.h"
#include "support/EnumTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cSetPlatform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The update time and the longest frame are kept for the whole program: every test leaves
// them at the 30Hz values a default configuration gives.
class eConfigBaseTest : public testing::Test {
protected:
    // The Update Time field reaches GetUpdateTime and GetMaxFrameTime through a reset or a read,
    // so the fresh object's default has to be applied with Reset. Without this, a test that read a
    // 60Hz block would leave a step of 10 to a later test that expects 20. The framework runs it
    // even when an ASSERT ended the test early.
    void TearDown() override
    {
        eConfigBase defaults(nullptr);
        defaults.Reset(nullptr, false);
    }
};

// The stored values of a file written by hand, each unlike its default.
struct FileValues {
    // Enumerations are held as int, so they are written as 4-byte words and a test can also store
    // values outside the tables, such as 10 or -1.
    int updateTime = eConfigBase::k60Hz;
    int maxDynamicVertices = 30000;
    int maxSkinnedVertices = 10000;
    bool fullscreen = true;
    int resolution = eConfigBase::k1280x720;
    int safeFrameX = 16;
    int safeFrameY = 12;
    int imageFileFormat = eConfigBase::kPNG;
    bool fixedResolutionEnabled = true;
    bool preserveAspect = false;
    bool restrictAnchor = false;
    int fixedResolution = eConfigBase::k1024x768;
    // In stored order: horizontal FOV minimum and initial, near cull, far cull, far clip.
    float camera[5] = {10.0f, 80.0f, 0.25f, 500.0f, 900.0f};
    uint8_t thumbstickDeadZone = 30;
    uint8_t analogButtonDeadZone = 12;
    float pointerSpeedFactor = 0.5f;
    // In stored order: VO, 2D and 3D channels.
    int channels[3] = {4, 8, 16};
    // In stored order: collision tree nodes, collision pairs, maximum contacts.
    int collision[3] = {700, 2000, 3000};
};

// The block of version as the engine configuration laid it out, fields present as that
// version had them.
void WriteForm(cFile& f, unsigned int version, const FileValues& v = {})
{
    // The block closes when this local goes out of scope, so every field has to be written before
    // the function returns. The argument's type decides a field's width: an int or float takes 4
    // bytes, a bool or uint8_t takes 1.
    cWriteBlock block(f, version);
    block.Write(v.updateTime);
    block.Write(v.maxDynamicVertices);
    block.Write(v.maxSkinnedVertices);
    block.Write(v.fullscreen);
    block.Write(v.resolution);
    block.Write(v.safeFrameX);
    block.Write(v.safeFrameY);
    // The newest field sits in the middle of the block, not at its end. A reader that looked for
    // it after the collision fields would shift everything from here on.
    if (version >= 9) {
        block.Write(v.imageFileFormat);
    }
    // Versions 4 to 8 come out with the same layout, since no condition here tells them apart.
    if (version >= 4) {
        block.Write(v.fixedResolutionEnabled);
        block.Write(v.preserveAspect);
        block.Write(v.restrictAnchor);
        block.Write(v.fixedResolution);
    }
    block.Write(5, v.camera);
    block.Write(v.thumbstickDeadZone);
    block.Write(v.analogButtonDeadZone);
    // This field came with the same version as the fixed resolution fields but is stored after the
    // dead zones, so the two conditions cannot be merged without changing the order.
    if (version >= 4) {
        block.Write(v.pointerSpeedFactor);
    }
    if (version >= 2) {
        block.Write(3, v.channels);
    }
    if (version >= 3) {
        block.Write(3, v.collision);
    }
}

// Little-endian fields, to spell out a payload.
class PayloadBuilder {
public:
    // The conversion to unsigned keeps the bit pattern, so -1 becomes four bytes of 0xFF.
    // Returning the builder lets a whole payload be written as one chain in stored order.
    PayloadBuilder& Int(int32_t value)
    {
        AppendWord(m_bytes, static_cast<uint32_t>(value));
        return *this;
    }
    PayloadBuilder& Float(float value)
    {
        // Takes the float's bits and not its rounded value: 7.0f is 0x40E00000 and is stored as 00
        // 00 E0 40.
        AppendWord(m_bytes, std::bit_cast<uint32_t>(value));
        return *this;
    }
    PayloadBuilder& Byte(uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    // Zero bytes up to a multiple of 4, as the block closes.
    Bytes Padded() const
    {
        // Works on a copy, so the builder itself stays unpadded. The division rounds up: 86 bytes
        // give (86 + 3) / 4 = 22 words, hence 88 bytes, while 84 bytes stay 84.
        Bytes bytes = m_bytes;
        bytes.resize((bytes.size() + 3) / 4 * 4, 0);
        return bytes;
    }

private:
    Bytes m_bytes;
};

// Returns the bytes themselves, so a caller can keep an earlier form for comparison although each
// call uses the same file name in the folder.
Bytes StoredForm(const TemporaryDataFolder& folder, const cBase& object)
{
    return WriteDataFile(folder.Path("stored.dat"), [&](cFile& f) { object.Write(f); });
}

// The value of a number, flag or enumeration record, whatever type the record exposes.
double NumericValue(const cBase& object, const char* name)
{
    // PropertyValue has to be asked for the type the record exposes, so that type is looked up
    // first. Floats widen to double without loss, which lets the tables compare for equality as
    // long as they give float defaults with an f suffix: 0.12f matches, 0.12 would not.
    const std::type_info& type = Property(object, name).GetValueType();
    if (type == typeid(float)) {
        return PropertyValue<float>(object, name);
    }
    if (type == typeid(bool)) {
        return PropertyValue<bool>(object, name);
    }
    if (type == typeid(uint8_t)) {
        return PropertyValue<uint8_t>(object, name);
    }
    // Plain integers and enumeration records both end up here, because an enumeration's value is
    // exposed as int32_t.
    return PropertyValue<int32_t>(object, name);
}

// Keeps the order in which the group links its records, so a comparison with an expected list also
// catches a record that has moved.
std::vector<std::string> RecordNames(const cPropertyGroup& group)
{
    std::vector<std::string> names;
    for (const cPropertyDesc* desc = group.GetFirst(); desc != nullptr; desc = desc->GetNext()) {
        names.push_back(desc->GetName());
    }
    return names;
}

} // namespace

TEST_F(eConfigBaseTest, RegisteredAsTheEngineConfiguration)
{
    const cType* const type = eConfigBase::Type();
    EXPECT_EQ(type->GetTypeId(), 651u);
    EXPECT_STREQ(type->GetName(), "eConfigBase");
    EXPECT_STREQ(type->GetFriendlyName(), "Engine Config");
    EXPECT_EQ(type->GetParentType(), cBase::Type());
    EXPECT_EQ(type->GetFlags(), 0u);

    // Declared before the objects made from it, and both of them are deleted before it goes out of
    // scope.
    cDynamicMemPool pool("eConfigBaseTest", 64 * 1024, 0);
    eConfigBase* const config = eConfigBase::New(&pool, nullptr);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(eConfigBase::Get(), config);
    // Any value other than the default of 1000 will do; it shows that Copy carries over the fields
    // and does not just build a default object.
    SetProperty(*config, "Max Contacts", int32_t(4321));

    // The copy is the newest configuration, holding every field of the first.
    cBase* const copy = config->Copy(&pool, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(eConfigBase::Get(), copy);
    EXPECT_EQ(PropertyValue<int32_t>(*copy, "Max Contacts"), 4321);
    delete copy;
    delete config;
}

TEST_F(eConfigBaseTest, GroupsChainInTheirOrderWithTheirRecords)
{
    struct Group {
        std::string name;
        std::vector<std::string> records;
    };
    const std::vector<Group> expected = {
        {"Video", {"Update Time", "Fullscreen", "Resolution", "Safe Frame X", "Safe Frame Y", "Image File Format"}},
        {"Orthomatrix", {"Fixed Resolution Enabled", "Preserve Aspect", "Restrict Anchor", "Fixed Resolution"}},
        {"Buffers", {"Max Dynamic Vertices", "Max Skinned Vertices"}},
        {"Camera", {"Horizontal FOV Minimum", "Horizontal FOV Initial", "Near Cull", "Far Cull", "Far Clip"}},
        {"Input", {"Thumbstick Dead Zone", "Analog Button Dead Zone", "Simulated Pointer Speed Factor"}},
        {"Audio", {"VO Channels", "2D Channels", "3D Channels"}},
        {"Physics", {"Collision Tree Nodes", "Collision Pairs", "Max Contacts"}},
    };
    std::vector<const cPropertyGroup*> chain;
    // Properties returns the last group of the chain and GetParent leads back towards the first,
    // so each group is inserted at the front. The walk meets Physics first and Video last, and the
    // vector ends up running from Video to Physics.
    for (const cPropertyGroup* g = eConfigBase::Properties(); g != nullptr; g = g->GetParent()) {
        chain.insert(chain.begin(), g);
    }
    // A fatal check, because the loop below indexes the expected list with positions from the
    // chain.
    ASSERT_EQ(chain.size(), expected.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i]->GetName(), expected[i].name);
        EXPECT_EQ(RecordNames(*chain[i]), expected[i].records) << expected[i].name;
    }
}

TEST_F(eConfigBaseTest, RecordsHoldTheirDefaultsRangesAndDescriptions)
{
    // The defaults for the resolution and the safe frame depend on the platform at construction.
    // On platform 4, for instance, the safe frame would be 2 by 2 and not the zeros listed here.
    cSetPlatform pc(0);
    const eConfigBase config(nullptr);
    struct Record {
        const char* name;
        cPropertyKind kind;
        double value; // the default
        double minimum, maximum; // both 0: no range
        int precision;
        const char* description;
    };
    const Record records[] = {
        {"Update Time", cPropertyKind_Enum, 0, 0, 0, 0, "Delta time between frames"},
        {"Max Dynamic Vertices", cPropertyKind_Int, 65536, 0, 65536, 0, ""},
        {"Max Skinned Vertices", cPropertyKind_Int, 20000, 0, 65536, 0, ""},
        {"Fullscreen", cPropertyKind_Bool, 0, 0, 0, 0, "Initially fullscreen"},
        {"Resolution", cPropertyKind_Enum, 0, 0, 0, 0, "Initial Resolution"},
        {"Safe Frame X", cPropertyKind_Int, 0, 0, 128, 0, ""},
        {"Safe Frame Y", cPropertyKind_Int, 0, 0, 128, 0, ""},
        {"Image File Format", cPropertyKind_Enum, 0, 0, 0, 0, "Specifies the file type to use for source image files."},
        {"Fixed Resolution Enabled", cPropertyKind_Bool, 0, 0, 0, 0, ""},
        {"Preserve Aspect", cPropertyKind_Bool, 1, 0, 0, 0, ""},
        {"Restrict Anchor", cPropertyKind_Bool, 1, 0, 0, 0, "Used by UI to restrict anchoring to the desired resolution"},
        {"Fixed Resolution", cPropertyKind_Enum, 0, 0, 0, 0, ""},
        {"Horizontal FOV Minimum", cPropertyKind_Float, 7.0f, 1, 89, 2, ""},
        {"Horizontal FOV Initial", cPropertyKind_Float, 75.0f, 1, 120, 2, ""},
        {"Near Cull", cPropertyKind_Float, 0.05f, 0.001, 5, 2, ""},
        {"Far Cull", cPropertyKind_Float, 600.0f, 0, 2048, 2, ""},
        {"Far Clip", cPropertyKind_Float, 1024.0f, 0, 2048, 2, ""},
        {"Thumbstick Dead Zone", cPropertyKind_SmallInt, 25, 0, 64, 0, ""},
        {"Analog Button Dead Zone", cPropertyKind_SmallInt, 10, 0, 64, 0, ""},
        {"Simulated Pointer Speed Factor", cPropertyKind_Float, 0.12f, 0.01, 6, 2, ""},
        {"VO Channels", cPropertyKind_Int, 2, 1, 32, 0, "Number of VO channels"},
        {"2D Channels", cPropertyKind_Int, 6, 1, 32, 0, "Number of 2D channels"},
        {"3D Channels", cPropertyKind_Int, 22, 1, 32, 0, "Number of 3D channels"},
        {"Collision Tree Nodes", cPropertyKind_Int, 500, 1, 10000, 0, "Number of nodes to preallocate to store collision tree"},
        {"Collision Pairs", cPropertyKind_Int, 1000, 1, 100000, 0, "Number of pairs of potentially colliding objects"},
        {"Max Contacts", cPropertyKind_Int, 1000, 1, 10000, 0, "Maximum number of contacts"},
    };
    for (const Record& r : records) {
        const cPropertyDesc& desc = Property(config, r.name);
        EXPECT_EQ(desc.GetKind(), r.kind) << r.name;
        EXPECT_STREQ(desc.GetDescription(), r.description) << r.name;
        EXPECT_EQ(NumericValue(config, r.name), r.value) << r.name;
        const cPropertyParams* const params = desc.GetParams();
        // A record without a range must have no parameters at all, not parameters filled with
        // zeros. A minimum of 0 alone still counts as a range, as in the 0 to 128 of the safe
        // frame.
        if (r.minimum == 0 && r.maximum == 0) {
            EXPECT_EQ(params, nullptr) << r.name;
            continue;
        }
        ASSERT_NE(params, nullptr) << r.name;
        EXPECT_EQ(params->minimum, r.minimum) << r.name;
        EXPECT_EQ(params->maximum, r.maximum) << r.name;
        EXPECT_EQ(params->precision, r.precision) << r.name;
    }
    // The empty enumeration value only selects the overload of cGetEnum. Pointers are compared, so
    // a record must use that very table and not an equal copy, and both resolution records share
    // one.
    EXPECT_EQ(Property(config, "Update Time").GetEnum(), cGetEnum(eConfigBase::eUpdateTime {}));
    EXPECT_EQ(Property(config, "Resolution").GetEnum(), cGetEnum(eConfigBase::eResolution {}));
    EXPECT_EQ(Property(config, "Fixed Resolution").GetEnum(), cGetEnum(eConfigBase::eResolution {}));
    EXPECT_EQ(Property(config, "Image File Format").GetEnum(), cGetEnum(eConfigBase::eImageFileFormat {}));
}

TEST_F(eConfigBaseTest, EnumerationTablesKeepTheirExactNames)
{
    // The names are compared character for character, including the runs of spaces that line up
    // the aspect ratios of the resolutions.
    EXPECT_STREQ(cGetEnum(eConfigBase::eUpdateTime {})->GetName(), "Update Time");
    EXPECT_EQ(EntriesOf(cGetEnum(eConfigBase::eUpdateTime {})),
        (std::vector<EnumEntry> {{"30Hz", "<null>", 0}, {"60Hz", "<null>", 1}}));
    EXPECT_STREQ(cGetEnum(eConfigBase::eImageFileFormat {})->GetName(), "Image File Format");
    EXPECT_EQ(EntriesOf(cGetEnum(eConfigBase::eImageFileFormat {})),
        (std::vector<EnumEntry> {{"TGA", "<null>", 0}, {"PNG", "<null>", 1}}));

    const cEnum* const resolutions = cGetEnum(eConfigBase::eResolution {});
    EXPECT_STREQ(resolutions->GetName(), "Resolution");
    const std::vector<EnumEntry> expected = {
        {"640x480   (4:3)", "<null>", 0},
        {"800x600   (4:3)", "<null>", 1},
        {"1024x768  (4:3)", "<null>", 2},
        {"1280x1024 (5:4)", "<null>", 3},
        {"640x360   (16:9)", "<null>", 4},
        {"800x450   (16:9)", "<null>", 5},
        {"1024x576  (16:9)", "<null>", 6},
        {"1280x720  (16:9)", "<null>", 7},
        {"1920x1080 (16:9)", "<null>", 8},
        {"480x272   (PSP)", "<null>", 9},
    };
    // Fatal, since the loop below takes its entries from the expected list and would say nothing
    // about the real table if the two differed.
    ASSERT_EQ(EntriesOf(resolutions), expected);
    // Each name begins with the size its entry has in the tables.
    for (const EnumEntry& entry : expected) {
        int width = 0;
        int height = 0;
        eConfigBase::GetResolution(static_cast<eConfigBase::eResolution>(entry.value), &width, &height);
        // The text before the first space is the size, so "1024x768  (4:3)" gives "1024x768". The
        // lookup by that size must then lead back to the same entry, which also requires that no
        // size occurs twice.
        EXPECT_EQ(entry.name.substr(0, entry.name.find(' ')), std::to_string(width) + "x" + std::to_string(height));
        EXPECT_EQ(eConfigBase::FindResolution(width, height), entry.value);
    }
}

TEST_F(eConfigBaseTest, FindResolutionFallsBackOnEntryZero)
{
    // FindResolution reports no failure: a size missing from the table gives the same result as
    // 640x480, so a caller cannot tell the two apart from the return value.
    EXPECT_EQ(eConfigBase::FindResolution(720, 480), eConfigBase::k640x480);
    EXPECT_EQ(eConfigBase::FindResolution(480, 640), eConfigBase::k640x480);
    int width = 0;
    int height = 0;
    // The table has entries 0 to 9, so 10 is the first index past its end and -1 the nearest one
    // before its start. Both yield the size of entry 0.
    eConfigBase::GetResolution(static_cast<eConfigBase::eResolution>(10), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    eConfigBase::GetResolution(static_cast<eConfigBase::eResolution>(-1), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST_F(eConfigBaseTest, DefaultsFollowTheCurrentPlatform)
{
    struct Case {
        unsigned int platform;
        int width, height;
        int safeX, safeY;
    };
    const Case cases[] = {
        {0, 640, 480, 0, 0},
        {1, 640, 480, 48, 40},
        {2, 640, 480, 48, 36},
        {3, 640, 480, 48, 36},
        {4, 480, 272, 2, 2},
        {5, 640, 480, 0, 0},
        {6, 640, 480, 48, 36}, // 720x480 is not in the table: entry 0
        {7, 640, 480, 48, 36},
        {8, 640, 480, 48, 40},
        {9, 1280, 720, 0, 0},
        {10, 1920, 1080, 48, 36},
        {11, 1920, 1080, 48, 36},
    };
    for (const Case& c : cases) {
        // The order matters: the configuration takes its defaults from the platform that is
        // current while it is constructed.
        const cSetPlatform platform(c.platform);
        const eConfigBase config(nullptr);
        int width = 0;
        int height = 0;
        config.GetResolution(&width, &height);
        EXPECT_EQ(width, c.width) << c.platform;
        EXPECT_EQ(height, c.height) << c.platform;
        // With no field changed, the orthomatrix resolution must equal the screen resolution on
        // every platform in the table.
        config.GetOrthoResolution(&width, &height);
        EXPECT_EQ(width, c.width) << c.platform;
        EXPECT_EQ(height, c.height) << c.platform;
        EXPECT_EQ(PropertyValue<int32_t>(config, "Safe Frame X"), c.safeX) << c.platform;
        EXPECT_EQ(PropertyValue<int32_t>(config, "Safe Frame Y"), c.safeY) << c.platform;
    }
}

TEST_F(eConfigBaseTest, EnabledTestsFollowThePlatformAndTheFlags)
{
    for (unsigned int platform = 0; platform < cNumPlatforms; ++platform) {
        const cSetPlatform current(platform);
        const eConfigBase config(nullptr);
        // The screen settings can be edited on platforms 0 and 5 only, while Update Time stays
        // editable on all of them.
        const bool editable = platform == 0 || platform == 5;
        EXPECT_EQ(eConfigBase::IsResolutionEnabled(), editable) << platform;
        EXPECT_EQ(Property(config, "Fullscreen").IsApplicable(config), editable) << platform;
        EXPECT_EQ(Property(config, "Resolution").IsApplicable(config), editable) << platform;
        EXPECT_TRUE(Property(config, "Update Time").IsApplicable(config));
    }

    eConfigBase config(nullptr);
    // The descriptors are fetched once and asked again after each change, since IsApplicable looks
    // at the object it is given at that moment.
    const cPropertyDesc& preserve = Property(config, "Preserve Aspect");
    const cPropertyDesc& anchor = Property(config, "Restrict Anchor");
    const cPropertyDesc& fixed = Property(config, "Fixed Resolution");
    EXPECT_FALSE(preserve.IsApplicable(config));
    EXPECT_FALSE(fixed.IsApplicable(config));
    EXPECT_TRUE(anchor.IsApplicable(config)); // it asks "Preserve Aspect", set by default
    SetProperty(config, "Fixed Resolution Enabled", true);
    EXPECT_TRUE(preserve.IsApplicable(config));
    EXPECT_TRUE(fixed.IsApplicable(config));
    // Restrict Anchor follows Preserve Aspect alone, so clearing that flag disables it. Fixed
    // Resolution follows Fixed Resolution Enabled, which is still set, and is unaffected.
    SetProperty(config, "Preserve Aspect", false);
    EXPECT_FALSE(anchor.IsApplicable(config));
    EXPECT_TRUE(fixed.IsApplicable(config));
}

TEST_F(eConfigBaseTest, VersionNineStoredFormByteForByte)
{
    const TemporaryDataFolder folder;
    const cSetPlatform pc(0);
    eConfigBase config(nullptr);
    // Eight fields are moved off their defaults and the others stay as constructed, so the payload
    // below mixes changed values with the defaults of platform 0.
    SetProperty(config, "Update Time", int32_t(eConfigBase::k60Hz));
    SetProperty(config, "Fullscreen", true);
    SetProperty(config, "Resolution", int32_t(eConfigBase::k1920x1080));
    SetProperty(config, "Image File Format", int32_t(eConfigBase::kPNG));
    SetProperty(config, "Restrict Anchor", false);
    SetProperty(config, "Fixed Resolution", int32_t(eConfigBase::k480x272));
    SetProperty(config, "Thumbstick Dead Zone", uint8_t(40));
    SetProperty(config, "Collision Pairs", int32_t(77777));

    const Bytes file = StoredForm(folder, config);
    // The version word takes up bytes 16 to 19, so the file must have at least 20 bytes before it
    // is indexed.
    ASSERT_GE(file.size(), 20u);
    EXPECT_EQ(file[16], 9); // the block's version word
    // Fields follow one another without alignment: the fullscreen byte is at offset 12, so the
    // resolution starts at 13. The fields add up to 86 bytes and the closing block pads them to
    // 88.
    const Bytes expected = PayloadBuilder()
                               .Int(1) // 60Hz
                               .Int(65536)
                               .Int(20000)
                               .Byte(1) // fullscreen
                               .Int(8) // 1920x1080
                               .Int(0)
                               .Int(0)
                               .Int(1) // PNG
                               .Byte(0)
                               .Byte(1)
                               .Byte(0) // restrict anchor
                               .Int(9) // 480x272
                               .Float(7.0f)
                               .Float(75.0f)
                               .Float(0.05f)
                               .Float(600.0f)
                               .Float(1024.0f)
                               .Byte(40)
                               .Byte(10)
                               .Float(0.12f)
                               .Int(2)
                               .Int(6)
                               .Int(22)
                               .Int(500)
                               .Int(77777)
                               .Int(1000)
                               .Padded();
    EXPECT_EQ(PayloadOfSingleBlock(file), expected);

    eConfigBase back(nullptr);
    ASSERT_TRUE(RoundTrip(folder, config, back));
    // Writing the object that was read must give the same file again, which covers every stored
    // field without naming any.
    EXPECT_EQ(StoredForm(folder, back), file);
}

TEST_F(eConfigBaseTest, EachVersionReadsTheFieldsItHasAndKeepsTheRest)
{
    const TemporaryDataFolder folder;
    const cSetPlatform pc(0);
    const FileValues file;
    struct Field {
        const char* name;
        double fromFile;
        double byDefault;
        unsigned int since; // the first version that stores it
    };
    // Far Clip, 3D Channels and Max Contacts each end an array, so their values also depend on all
    // fields before them having been read at the right width.
    const Field fields[] = {
        {"Update Time", 1, 0, 1},
        {"Max Dynamic Vertices", 30000, 65536, 1},
        {"Fullscreen", 1, 0, 1},
        {"Resolution", 7, 0, 1},
        {"Safe Frame Y", 12, 0, 1},
        {"Image File Format", 1, 0, 9},
        {"Fixed Resolution Enabled", 1, 0, 4},
        {"Preserve Aspect", 0, 1, 4},
        {"Restrict Anchor", 0, 1, 4},
        {"Fixed Resolution", 2, 0, 4},
        {"Far Clip", 900, 1024, 1},
        {"Analog Button Dead Zone", 12, 10, 1},
        {"Simulated Pointer Speed Factor", 0.5, 0.12f, 4},
        {"3D Channels", 16, 22, 2},
        {"Collision Tree Nodes", 700, 500, 3},
        {"Max Contacts", 3000, 1000, 3},
    };
    for (unsigned int version = 1; version <= 9; ++version) {
        // A new object for each version, so that a field missing from the block shows its default
        // and not what an earlier pass read.
        eConfigBase config(nullptr);
        ASSERT_TRUE(ReadBackFrom(folder, [&](cFile& f) { WriteForm(f, version, file); }, config)) << version;
        for (const Field& field : fields) {
            // For example, 3D Channels is 22 after version 1 and 16 from version 2 on, while Image
            // File Format stays 0 up to version 8 and becomes 1 with version 9.
            EXPECT_EQ(NumericValue(config, field.name), version >= field.since ? field.fromFile : field.byDefault)
                << field.name << " in version " << version;
        }
    }
}

TEST_F(eConfigBaseTest, VersionThreeKeepsTheNewerDefaults)
{
    const TemporaryDataFolder folder;
    eConfigBase config(nullptr);
    // Version 3 is the last one before the fixed resolution fields and the pointer speed factor,
    // and it already has the channels and the collision sizes. Both sides of the boundary can be
    // seen in one object.
    ASSERT_TRUE(ReadBackFrom(folder, [](cFile& f) { WriteForm(f, 3); }, config));
    EXPECT_EQ(config.GetImageFileFormat(), eConfigBase::kTGA);
    EXPECT_FALSE(PropertyValue<bool>(config, "Fixed Resolution Enabled"));
    EXPECT_TRUE(PropertyValue<bool>(config, "Preserve Aspect"));
    EXPECT_EQ(PropertyValue<float>(config, "Simulated Pointer Speed Factor"), 0.12f);
    EXPECT_EQ(PropertyValue<int32_t>(config, "VO Channels"), 4);
    EXPECT_EQ(config.GetCollisionTreeNodes(), 700);
    EXPECT_EQ(config.GetCollisionPairs(), 2000);
    EXPECT_EQ(config.GetMaxContacts(), 3000);
}

TEST_F(eConfigBaseTest, ReadingSixtyHertzSetsTheUpdateStep)
{
    const TemporaryDataFolder folder;
    // Relies on the 30Hz timing that the fixture leaves behind; nothing in this test has set it
    // yet.
    EXPECT_EQ(eConfigBase::GetUpdateTime(), 20);
    EXPECT_EQ(eConfigBase::GetMaxFrameTime(), 0.033366700033366704);

    eConfigBase config(nullptr);
    SetProperty(config, "Update Time", int32_t(eConfigBase::k60Hz));
    EXPECT_EQ(eConfigBase::GetUpdateTime(), 20); // not before a reset or a read
    eConfigBase back(nullptr);
    // The read into the second object is what changes the step from 20 to 10. The longest frame
    // halves with it, and both are compared as exact doubles.
    ASSERT_TRUE(RoundTrip(folder, config, back));
    EXPECT_EQ(eConfigBase::GetUpdateTime(), 10);
    EXPECT_EQ(eConfigBase::GetMaxFrameTime(), 0.016683350016683352);
    EXPECT_FALSE(eConfigBase::Is30Hz());

    // Any value but 60Hz runs at 30Hz.
    SetProperty(back, "Update Time", int32_t(5));
    back.Reset(nullptr, true);
    EXPECT_EQ(eConfigBase::GetUpdateTime(), 20);
    EXPECT_EQ(eConfigBase::GetMaxFrameTime(), 0.033366700033366704);
}

TEST_F(eConfigBaseTest, DestroyingTheConfigurationLeavesNoneAndThirtyHertz)
{
    cDynamicMemPool pool("eConfigBaseTest", 64 * 1024, 0);
    eConfigBase* const config = eConfigBase::New(&pool, nullptr);
    ASSERT_NE(config, nullptr);
    SetProperty(*config, "Update Time", int32_t(eConfigBase::k60Hz));
    // Is30Hz already follows the changed field without a reset or a read, unlike GetUpdateTime,
    // which keeps its old step until one of them happens.
    EXPECT_FALSE(eConfigBase::Is30Hz());
    EXPECT_EQ(eConfigBase::Get(), config);
    delete config;
    // With no configuration left, Get returns null and Is30Hz must still give an answer, which is
    // the default rate.
    EXPECT_EQ(eConfigBase::Get(), nullptr);
    EXPECT_TRUE(eConfigBase::Is30Hz());
}

TEST_F(eConfigBaseTest, RejectedBlocksLeaveTheObjectAsItWas)
{
    const TemporaryDataFolder folder;
    const cSetPlatform pc(0);
    eConfigBase config(nullptr);
    // One object serves all cases, and its stored form is the reference: if a rejected block
    // changed any stored field, the comparison would fail in that case.
    const Bytes before = StoredForm(folder, config);
    struct Case {
        const char* what;
        unsigned int version;
        int resolution;
        int fixedResolution;
    };
    // Each case has a single reason for rejection. The first two use valid resolutions with a
    // version outside 1 to 9, the last two use version 9 with an index outside 0 to 9.
    const Case cases[] = {
        {"version 10", 10, 1, 1},
        {"version 0", 0, 1, 1},
        {"resolution past the table", 9, 10, 1},
        {"negative fixed resolution", 9, 1, -1},
    };
    for (const Case& c : cases) {
        FileValues values;
        values.resolution = c.resolution;
        values.fixedResolution = c.fixedResolution;
        // Created anew for each case, so the count of one message belongs to this read alone.
        const LogCapture log;
        // The block asks for 60Hz and places other changed fields ahead of the resolution. A
        // reader that stored fields before checking them all would show up in the stored form or
        // in the step.
        EXPECT_FALSE(ReadBackFrom(folder, [&](cFile& f) { WriteForm(f, c.version, values); }, config)) << c.what;
        EXPECT_EQ(log.Messages().size(), 1u) << c.what;
        EXPECT_EQ(StoredForm(folder, config), before) << c.what;
        EXPECT_EQ(eConfigBase::GetUpdateTime(), 20) << c.what;
    }
}

TEST_F(eConfigBaseTest, ImageFileFormatName)
{
    eConfigBase config(nullptr);
    EXPECT_STREQ(config.GetImageFileFormatName(), "TGA");
    SetProperty(config, "Image File Format", int32_t(eConfigBase::kPNG));
    EXPECT_STREQ(config.GetImageFileFormatName(), "PNG");
    // The value 2 lies just past the last entry and gives a placeholder text, not a null pointer.
    SetProperty(config, "Image File Format", int32_t(2));
    EXPECT_STREQ(config.GetImageFileFormatName(), "???");
}
