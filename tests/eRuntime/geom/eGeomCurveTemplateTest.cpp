/*
 * Checks eGeomCurveTemplate's registered type, its property sheet, its assignment and its stored
 * form for versions 1 to 3. The tests compare the curve's settings as one CurveFields value, read
 * through the getters, against the defaults or against what SetAll put in. For the stored form,
 * WriteOldForm spells a block by hand and ReadForm feeds it to the template's Read, so a test sees
 * both the result and which fields changed. The values in SetAll, kAllSet and WriteOldForm have to
 * agree for this.
 */
#include "eRuntime/geom/eGeomCurveTemplate.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/geom/eGeomCurve.h"
#include "eRuntime/render/material/eGeomTrailMtl.h"
#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The curve's own fields, compared whole.
struct CurveFields {
    int subdivisions;
    float trailWidth;
    bool tileOverDistance;
    float textureTile;
    float offset0, offset1, segmentJitter, controlPointJitter;
    int jitterRate;
    bool taper;
    float taperPercent;
    uint32_t taperType;
    float fadeDistance;

    // Floats are compared exactly, so a stored or copied value must come back as the same number;
    // no tolerance hides a loss.
    bool operator==(const CurveFields&) const = default;
};

CurveFields CurveFieldsOf(const eGeomCurveTemplate& t)
{
    return {t.GetSubdivisions(), t.GetTrailWidth(), t.GetTileTextureOverDistance(), t.GetTextureTile(),
        t.GetControlPointOffset0(), t.GetControlPointOffset1(), t.GetSegmentJitter(), t.GetControlPointJitter(),
        t.GetControlJitterRate(), t.GetTaperCurve(), t.GetTaperPercentOfWidth(), t.GetTaperType(),
        t.GetFadeDistance()};
}

// GoogleTest finds this by argument-dependent lookup and prints both sides of a failed comparison
// with it; otherwise they would show as raw bytes.
void PrintTo(const CurveFields& f, std::ostream* out)
{
    *out << "{" << f.subdivisions << ", " << f.trailWidth << ", " << f.tileOverDistance << ", " << f.textureTile
         << ", " << f.offset0 << ", " << f.offset1 << ", " << f.segmentJitter << ", " << f.controlPointJitter << ", "
         << f.jitterRate << ", " << f.taper << ", " << f.taperPercent << ", " << f.taperType << ", "
         << f.fadeDistance << "}";
}

// The taper type starts at 1, End in the enum table, although tapering itself is off.
constexpr CurveFields kCurveDefaults {10, 0.25f, true, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0, false, 0.0f, 1, 1000.0f};

// Every field away from its default.
void SetAll(eGeomCurveTemplate& t)
{
    // The fade distance is stored by the base template. Setting it here shows that copying and
    // storing carry the base part too.
    t.SetFadeDistance(40.0f);
    t.SetSubdivisions(7);
    t.SetTrailWidth(0.5f);
    t.SetTileTextureOverDistance(false);
    t.SetTextureTile(3.0f);
    t.SetControlPointOffsets(2.0f, -4.0f);
    t.SetSegmentJitter(0.125f);
    t.SetControlPointJitter(0.75f);
    t.SetControlJitterRate(300);
    t.SetTaper(true, 25.0f, eGeomCurveTemplate::kTaperStart);
}
constexpr CurveFields kAllSet {7, 0.5f, false, 3.0f, 2.0f, -4.0f, 0.125f, 0.75f, 300, true, 25.0f, 0, 40.0f};

// The fields every version stores, after the base block, as a block of version would.
struct OldForm {
    unsigned int version;
    int32_t subdivisions;
    bool tileOverDistance;
};

// Lays the block out in the order Read has to take it, with what later versions added at the end.
// Only the values in form vary; the rest are fixed and match SetAll, except for the texture tile,
// which is 6 here and 3 there.
void WriteOldForm(cFile& file, const eGeomCurveTemplate& base, const OldForm& form)
{
    cWriteBlock own(file, form.version);
    // The qualified call skips eGeomCurveTemplate's own Write, so only the base part goes in; own
    // is already open, which puts the base block inside it.
    base.eDynamicGeomTemplate::Write(file);
    cHandleT<eGeomTrailMtl>().Write(own);
    own.Write(form.subdivisions);
    own.Write(0.5f); // trail width
    own.Write(form.tileOverDistance);
    for (const float value : {2.0f, -4.0f, 0.125f, 0.75f}) {
        own.Write(value);
    }
    cTimeValue(300).Write(own);
    // A field once added stays in later versions. Version 4 therefore gets a full version 3 body
    // and version 0 a version 1 body, so that the version number alone gives a reason to refuse
    // them.
    if (form.version >= 2) {
        own.Write(6.0f); // texture tile
    }
    if (form.version >= 3) {
        own.Write(true);
        own.Write(25.0f);
        own.Write(0u);
    }
}

class eGeomCurveTemplateTest : public ::testing::Test {
protected:
    // Returns what Read returned. The base carries a fade distance of 40 against a default of
    // 1000, so the caller can tell from into whether the base block was read.
    bool ReadForm(const OldForm& form, eGeomCurveTemplate* into)
    {
        eGeomCurveTemplate base;
        base.SetFadeDistance(40.0f);
        return WriteThenReadInOuterBlock(
            folder.Path("curve.gt"), [&](cFile& file) { WriteOldForm(file, base, form); },
            [&](cFile& file) { return into->Read(file, nullptr); });
    }

    TemporaryDataFolder folder;
};

} // namespace

TEST_F(eGeomCurveTemplateTest, TypeDefaultsAndTaperTable)
{
    const cType* const type = eGeomCurveTemplate::Type();
    EXPECT_EQ(cType::GetTypeFromId(467), type);
    EXPECT_STREQ(type->GetName(), "eGeomCurveTemplate");
    EXPECT_STREQ(type->GetFriendlyName(), "Geom Curve Template");
    EXPECT_EQ(type->GetParentType(), eDynamicGeomTemplate::Type());
    EXPECT_STREQ(type->GetDataDirectory(), "GeomTemplates");
    EXPECT_STREQ(type->GetFileExtension(), "gt");
    EXPECT_EQ(cType::GetTypeFromId(468), eGeomCurve::Type());

    const eGeomCurveTemplate curveTemplate;
    EXPECT_EQ(CurveFieldsOf(curveTemplate), kCurveDefaults);
    EXPECT_EQ(curveTemplate.GetMaterial(), cHandleT<eGeomTrailMtl>());
    EXPECT_EQ(curveTemplate.GetInstanceType(), eGeomCurve::Type());

    const cEnum* const table = cGetEnum(eGeomCurveTemplate::kTaperEnd);
    EXPECT_STREQ(table->GetName(), "Taper Type");
    const std::vector<EnumEntry> expected = {
        {"Start", "The Start of the trail will be tapered.", 0},
        {"End", "The End of the trail will be tapered.", 1},
    };
    EXPECT_EQ(EntriesOf(table), expected);
}

TEST_F(eGeomCurveTemplateTest, PropertyGroupsInOrderWithTheirRanges)
{
    struct Row {
        std::string group;
        std::string name;
        cPropertyKind kind;
        double minimum, maximum; // both 0: no range
    };
    const std::vector<Row> expected = {
        {"Taper", "Taper curve", cPropertyKind_Bool, 0, 0},
        {"Taper", "Taper percent of width", cPropertyKind_Float, 0, 100},
        {"Taper", "Taper type", cPropertyKind_Enum, 0, 0},
        {"General", "Material", cPropertyKind_Material, 0, 0},
        {"General", "Tile Texture over distance", cPropertyKind_Bool, 0, 0},
        {"General", "Texture Tile", cPropertyKind_Float, 0, 100},
        {"General", "Trail Width", cPropertyKind_Float, 0, 10},
        {"General", "Subdivisions", cPropertyKind_Int, 1, 100},
        {"General", "Control Point Offset 0", cPropertyKind_Float, -128, 128},
        {"General", "Control Point Offset 1", cPropertyKind_Float, -128, 128},
        {"General", "Segment Jitter", cPropertyKind_Float, 0, 10},
        {"General", "Control Point Jitter", cPropertyKind_Float, 0, 10},
        {"General", "Control Jitter Rate", cPropertyKind_Time, 0, 10},
    };
    std::vector<Row> rows;
    const cPropertyGroup* group = eGeomCurveTemplate::Properties();
    // Properties() gives the taper group; GetParent leads from there to General and then to the
    // base template's group, where the walk stops. That is why the taper rows come first in
    // expected.
    for (; group != eDynamicGeomTemplate::Properties(); group = group->GetParent()) {
        // A chain that misses the base group ends in null; the assertion leaves the test before
        // GetFirst is called on it.
        ASSERT_NE(group, nullptr) << "the groups chain after LOD";
        for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
            const cPropertyParams* const params = desc->GetParams();
            rows.push_back({group->GetName(), desc->GetName(), desc->GetKind(), params ? params->minimum : 0.0,
                params ? params->maximum : 0.0});
        }
    }
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].group, expected[i].group);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].minimum, expected[i].minimum);
        EXPECT_EQ(rows[i].maximum, expected[i].maximum);
    }

    const cPropertyGroup* const general = eGeomCurveTemplate::Properties()->GetParent();
    EXPECT_STREQ(general->FindProperty("Tile Texture over distance")->GetDescription(),
        "Tile the texture every N meters instead of N times over the length of the trail");
    EXPECT_STREQ(general->FindProperty("Trail Width")->GetDescription(), "");
}

TEST_F(eGeomCurveTemplateTest, TaperDetailsAreEditableOnlyWhileTapering)
{
    eGeomCurveTemplate curveTemplate;
    const cPropertyGroup* const taper = eGeomCurveTemplate::Properties();
    // Each round starts and ends with tapering off, so the second name is also checked in both
    // states.
    for (const char* name : {"Taper percent of width", "Taper type"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(taper->FindProperty(name)->IsApplicable(curveTemplate));
        curveTemplate.SetTaper(true, 0.0f, eGeomCurveTemplate::kTaperEnd);
        EXPECT_TRUE(taper->FindProperty(name)->IsApplicable(curveTemplate));
        curveTemplate.SetTaper(false, 0.0f, eGeomCurveTemplate::kTaperEnd);
    }
    // Tapering is off again here; the switch itself has to stay editable then, or it could not be
    // turned on.
    EXPECT_TRUE(taper->FindProperty("Taper curve")->IsApplicable(curveTemplate));
}

// The assignment the groups' copies go through.
TEST_F(eGeomCurveTemplateTest, AssignmentTakesEveryField)
{
    eGeomCurveTemplate source;
    SetAll(source);
    eGeomCurveTemplate copy;
    copy = source;
    EXPECT_EQ(CurveFieldsOf(copy), kAllSet);
}

TEST_F(eGeomCurveTemplateTest, StoredFormRoundTripsAndIsSpelledOut)
{
    eGeomCurveTemplate source;
    SetAll(source);
    eGeomCurveTemplate read;
    EXPECT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("curve.gt"), [&](cFile& file) { source.Write(file); },
        [&](cFile& file) { return read.Read(file, nullptr); }));
    EXPECT_EQ(CurveFieldsOf(read), kAllSet);

    // Version 3 as the hand-built form spells it, texture tile 3 rather than the form's 6.
    source.SetTextureTile(6.0f);
    // Reading back alone would pass if Write and Read shared a mistake; comparing bytes with the
    // hand-built block pins the layout itself. The same source serves as the base there, so both
    // base blocks hold the same values.
    const Bytes written = WriteDataFile(folder.Path("written.gt"), [&](cFile& file) { source.Write(file); });
    const Bytes spelled = WriteDataFile(folder.Path("spelled.gt"), [&](cFile& file) {
        WriteOldForm(file, source, {3, 7, false});
    });
    EXPECT_EQ(written, spelled);
}

// Old blocks leave what they lack as it was; version 1 takes its texture tile from the
// subdivision count when it tiles over distance.
TEST_F(eGeomCurveTemplateTest, OldVersionsKeepWhatTheyLack)
{
    struct Case {
        OldForm form;
        float textureTile;
        bool taper;
        float taperPercent;
        uint32_t taperType;
    };
    // With 12 subdivisions, version 1 gives a tile of 12 when tiling over distance and keeps the
    // default 1 when not. Version 2 stores 6, which is taken as it is. Only version 3 brings the
    // taper; the others keep off, 0 and End.
    const Case cases[] = {
        {{1, 12, true}, 12.0f, false, 0.0f, 1},
        {{1, 12, false}, 1.0f, false, 0.0f, 1},
        {{2, 12, true}, 6.0f, false, 0.0f, 1},
        {{3, 12, true}, 6.0f, true, 25.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.form.version << " tiling " << c.form.tileOverDistance);
        eGeomCurveTemplate read;
        ASSERT_TRUE(ReadForm(c.form, &read));
        const CurveFields expected {12, 0.5f, c.form.tileOverDistance, c.textureTile, 2.0f, -4.0f, 0.125f, 0.75f,
            300, c.taper, c.taperPercent, c.taperType, 40.0f};
        EXPECT_EQ(CurveFieldsOf(read), expected);
    }
}

// A version outside 1 to 3, or a count of subdivisions the ribbon cannot be drawn with,
// refuses the block: the reader ends where the block does and keeps its own fields.
TEST_F(eGeomCurveTemplateTest, RefusedBlocksLeaveTheFieldsAsTheyWere)
{
    struct Case {
        OldForm form;
        const char* logged; // null: a version refusal, logged by the block
    };
    // 0 and 101 lie just outside the property's range of 1 to 100. The last case is a version 1
    // block, where the count would also become the texture tile; it is refused there as well.
    const Case cases[] = {
        {{0, 10, true}, nullptr},
        {{4, 10, true}, nullptr},
        {{3, 0, true}, "0 subdivisions"},
        {{3, -1, true}, "-1 subdivisions"},
        {{3, 101, true}, "101 subdivisions"},
        {{1, 0x40000000, true}, "1073741824 subdivisions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.form.version << " subdivisions " << c.form.subdivisions);
        LogCapture log;
        eGeomCurveTemplate kept;
        EXPECT_FALSE(ReadForm(c.form, &kept));
        // A refused version is turned away before the base block is read, so even the fade
        // distance stays at 1000.
        CurveFields expected = kCurveDefaults;
        if (c.logged != nullptr) {
            expected.fadeDistance = 40.0f; // the base block read before the count was seen
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(CurveFieldsOf(kept), expected);
    }
}
