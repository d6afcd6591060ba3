/*
 * Checks eGeomMtl: its flag bits, enumeration tables and property records, its stored form, and
 * how it finds overrides and visits the materials it refers to. The stored-form tests write a
 * file, either with Write or by hand with WriteBlock, and read it into m_read through
 * WriteThenRead, which also checks that the enclosing block can be read on from there. WriteBlock
 * can leave out the cull mode or carry a version that Read refuses. The reference tests have a
 * fixture of their own, whose materials are in cManager, because overrides and multipass materials
 * are held as handles.
 */
#include "eRuntime/render/material/eGeomMtl.h"

#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"
#include "support/EnumTestSupport.h"

#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// m_mtl is the material that is edited and written, m_read the one that is loaded. Both start from
// the defaults in each test, since gtest builds a new fixture for every test.
class eGeomMtlTest : public ::testing::Test {
protected:
    // The geometry material's block of version around m_mtl's material block: layer, flags,
    // cull flags, the cull mode when withCullMode, then the two lists as counts of
    // unresolved handles.
    void WriteBlock(cFile& file, unsigned int version, bool withCullMode, int overrides) const
    {
        // version and withCullMode are separate, so the caller has to pair them: the cull mode
        // byte belongs to version 7 and not to version 6. With 4-byte ints, version 7 and two
        // overrides put 4 + 4 + 8 + 4 = 20 bytes after the material block.
        cWriteBlock block(file, version);
        m_mtl.eMaterial::Write(file);
        // 3 is kLayerOver. The layer and the flag bytes are written as chars, while the counts and
        // handles below are ints, so the type passed to Write decides the layout.
        block.Write(char {3});
        block.Write(static_cast<unsigned char>(eGeomMtl::kGlow));
        block.Write(static_cast<unsigned char>(eGeomMtl::kCullReflected));
        if (withCullMode) {
            block.Write(static_cast<unsigned char>(eGeomMtl::kCullOneSided));
        }
        block.Write(overrides);
        for (int i = 0; i < overrides; ++i) {
            block.Write(-1);
        }
        block.Write(0);
    }

    // What read(file) returns for the file write(file) made; the outer block's sentinel
    // must follow what read consumed.
    template <class Write, class Read>
    bool WriteThenRead(Write&& write, Read&& read)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("geom.mtl"), write, read);
    }

    TemporaryDataFolder m_folder;
    tCountingMtl m_mtl {nullptr};
    tCountingMtl m_read {nullptr};
};

TEST_F(eGeomMtlTest, TypeRecordAndDefaults)
{
    ExpectTypeRecord(eGeomMtl::Type(), {18, "eGeomMtl", "Geom Material", eMaterial::Type(), "Materials", "mtl", 5});

    EXPECT_EQ(m_mtl.GetLayer(), eGeomMtl::kLayerNormal);
    EXPECT_EQ(m_mtl.GetCullMode(), eGeomMtl::kCullDefault);
    EXPECT_EQ(m_mtl.GetGeometryCullFlags(), eGeomMtl::kCullNormal);
    // GetGeometryFlag is true when any bit of its mask is set, so false for 0xFF means that none
    // of the low eight bits is on.
    EXPECT_FALSE(m_mtl.GetGeometryFlag(0xFF));
    EXPECT_EQ(m_mtl.GetOverrides().GetSize(), 0);
    EXPECT_EQ(m_mtl.GetMultipassMaterials().GetSize(), 0);
}

TEST_F(eGeomMtlTest, EnumerationTables)
{
    // Entries are compared in order and text for text. The order is the table's own and need not
    // follow the values: Geometry Flags runs 1, 8, 16, 32, 2, 64.
    struct Table {
        const cEnum* table;
        const char* name;
        std::vector<EnumEntry> entries;
    };
    const Table tables[] = {
        {cGetEnum(eGeomMtl::eLayer {}), "Layer",
            {{"Under", "Use this layer for materials that need to draw before normal geometry", 1},
                {"Normal", "Use this layer for normal rendering", 2},
                {"Over", "Use this layer for materials that need to draw after normal geometry", 3}}},
        {cGetEnum(eGeomMtl::eCullMode {}), "Cull Mode",
            {{"Default", "The material will draw using the platform specific cull mode", 0},
                {"Two Sided", "The material will always draw two sided", 1},
                {"One Sided", "The material will always draw one sided", 2}}},
        {cGetEnum(eGeomMtl::eGeomMtlFlags {}), "Geometry Flags",
            {{"Alpha Test", "Geometry will not be drawn where alpha is 0.", 1},
                {"No Z-Write", "Geometry be rendered without writing to the depth buffer.", 8},
                {"No Z-Test", "Geometry be rendered regardless of depth buffer checks.", 16},
                {"Glow", "Geometry will be rendered into the glow buffer.", 32},
                {"Don't Fade MultiPass", "Multipass materials will not fade at the secondpass fade distance", 2},
                {"Doesn't Cast Static Shadows", "Will not cast shadows during lighting process", 64}}},
        {cGetEnum(eGeomMtl::eGeomCullFlags {}), "Geometry Cull Flags",
            {{"Normal", "Geometry with this flag will be drawn during normal rendering", 1},
                {"Receive Dynamic Light", "Geometry with this flag will be redrawn with dynamic lights", 16},
                {"Receive Dynamic Shadows", "Geometry with this flag will be redrawn with dynamic shadows", 2},
                {"Receive Dynamic Projectors", "Geometry with this flag will be redrawn with dynamic projectors", 4},
                {"Reflected", "Geometry will be drawn in a reflection", 8}}},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        EXPECT_STREQ(t.table->GetName(), t.name);
        EXPECT_EQ(EntriesOf(t.table), t.entries);
    }
}

TEST_F(eGeomMtlTest, PropertyRecordsEditTheFieldsAndRebuildTheData)
{
    const cPropertyGroup* const general = eGeomMtl::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), eMaterial::Properties());

    struct Record {
        const char* name;
        cPropertyKind kind;
        const char* description;
        const cEnum* table;
        bool list;
    };
    const Record expected[] = {
        {"Layer", cPropertyKind_Enum, "Layer that the material draws in.", cGetEnum(eGeomMtl::eLayer {}), false},
        {"Overrides", cPropertyKind_Material, "List of overrides for different drawing styles", nullptr, true},
        {"Multipass materials", cPropertyKind_Material, "List of additional materials to draw the model", nullptr,
            true},
        {"Cull Mode", cPropertyKind_Enum, "Marks a material as one sided or two sided.",
            cGetEnum(eGeomMtl::eCullMode {}), false},
    };
    // The records form a linked list. Walking it in step with expected checks their order, and the
    // null after the loop checks that there is no fifth.
    const cPropertyDesc* desc = general->GetFirst();
    for (const Record& r : expected) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->GetName(), r.name);
        EXPECT_EQ(desc->GetKind(), r.kind);
        EXPECT_STREQ(desc->GetDescription(), r.description);
        EXPECT_EQ(desc->GetEnum(), r.table);
        EXPECT_EQ(desc->IsList(), r.list);
        if (r.list) {
            ASSERT_NE(desc->GetParams(), nullptr);
            EXPECT_EQ(desc->GetParams()->acceptedType, eGeomMtl::Type());
        }
        desc = desc->GetNext();
    }
    EXPECT_EQ(desc, nullptr);

    const cPropertyDesc* const layer = general->FindProperty("Layer");
    EXPECT_TRUE(layer->SetValue(m_mtl, int32_t {eGeomMtl::kLayerOver}));
    // Each edit is paired with a NotifyChanged; the three pairs give the 3 rebuilds counted in
    // creates.
    layer->NotifyChanged(m_mtl);
    EXPECT_EQ(m_mtl.GetLayer(), eGeomMtl::kLayerOver);
    const cPropertyDesc* const overrides = general->FindProperty("Overrides");
    EXPECT_TRUE(overrides->InsertElement(m_mtl, 0));
    overrides->NotifyChanged(m_mtl);
    EXPECT_EQ(m_mtl.GetOverrides().GetSize(), 1);
    const cPropertyDesc* const cullMode = general->FindProperty("Cull Mode");
    EXPECT_TRUE(cullMode->SetValue(m_mtl, int32_t {eGeomMtl::kCullTwoSided}));
    cullMode->NotifyChanged(m_mtl);
    EXPECT_EQ(m_mtl.GetCullMode(), eGeomMtl::kCullTwoSided);
    EXPECT_EQ(m_mtl.creates, 3) << "each edit rebuilds the device data";
}

TEST_F(eGeomMtlTest, FlagsSetAndTestAnyOfTheirBits)
{
    m_mtl.SetGeometryFlag(eGeomMtl::kNoZWrite | eGeomMtl::kNoZTest, true);
    EXPECT_TRUE(m_mtl.GetGeometryFlag(eGeomMtl::kNoZWrite));
    EXPECT_TRUE(m_mtl.GetGeometryFlag(eGeomMtl::kNoZTest));
    m_mtl.SetGeometryFlag(eGeomMtl::kNoZWrite, false);
    // After the clear only kNoZTest (16) is left. The mask 1 | 16 still hits it, while 1 | 8 on
    // the next line hits nothing.
    EXPECT_TRUE(m_mtl.GetGeometryFlag(eGeomMtl::kAlphaTest | eGeomMtl::kNoZTest)) << "any bit of the mask";
    EXPECT_FALSE(m_mtl.GetGeometryFlag(eGeomMtl::kAlphaTest | eGeomMtl::kNoZWrite));

    EXPECT_FALSE(m_mtl.GetNoFadeTransition());
    m_mtl.SetNoFadeTransition();
    EXPECT_TRUE(m_mtl.GetNoFadeTransition());
    // The no-fade mark is bit 64 of the cull flags: 1 | 64 = 65 here, and clearing kCullNormal
    // leaves 64. Code that compares the whole byte has to allow for that bit.
    EXPECT_TRUE(m_mtl.GetGeometryCullFlag(64));
    m_mtl.SetGeometryCullFlag(eGeomMtl::kCullNormal, false);
    EXPECT_EQ(m_mtl.GetGeometryCullFlags(), 64);
}

// Byte for byte: the material's block, then layer, flags, cull flags, cull mode and the two
// counted lists (an unresolved handle stores as -1).
TEST_F(eGeomMtlTest, StoredFormIsExactAndRoundTrips)
{
    // The values set here have to match the constants in WriteBlock. The name and the rest of the
    // material part match anyway, because WriteBlock writes that part from m_mtl too.
    m_mtl.SetName("Bark");
    m_mtl.SetLayer(eGeomMtl::kLayerOver);
    m_mtl.SetGeometryFlag(eGeomMtl::kGlow, true);
    m_mtl.SetGeometryCullFlag(eGeomMtl::kCullNormal, false);
    m_mtl.SetGeometryCullFlag(eGeomMtl::kCullReflected, true);
    m_mtl.SetCullMode(eGeomMtl::kCullOneSided);
    m_mtl.GetOverrides().SetSize(2, cHandleT<eGeomMtl> {});

    const Bytes written = WriteDataFile(m_folder.Path("written.mtl"), [&](cFile& file) { m_mtl.Write(file); });
    const Bytes expected =
        WriteDataFile(m_folder.Path("expected.mtl"), [&](cFile& file) { WriteBlock(file, 7, true, 2); });
    EXPECT_EQ(written, expected);

    EXPECT_TRUE(WriteThenRead([&](cFile& file) { m_mtl.Write(file); },
                              [&](cFile& file) { return m_read.Read(file, nullptr); }));
    EXPECT_STREQ(m_read.GetName(), "Bark");
    EXPECT_EQ(m_read.GetLayer(), eGeomMtl::kLayerOver);
    EXPECT_TRUE(m_read.GetGeometryFlag(eGeomMtl::kGlow));
    EXPECT_EQ(m_read.GetGeometryCullFlags(), eGeomMtl::kCullReflected);
    EXPECT_EQ(m_read.GetCullMode(), eGeomMtl::kCullOneSided);
    EXPECT_EQ(m_read.GetOverrides().GetSize(), 2);
    EXPECT_EQ(m_read.GetMultipassMaterials().GetSize(), 0);
    EXPECT_EQ(WriteDataFile(m_folder.Path("again.mtl"), [&](cFile& file) { m_read.Write(file); }), written);
}

TEST_F(eGeomMtlTest, VersionSixHasNoCullModeByte)
{
    // Without the cull mode byte the override count follows the cull flags directly. A reader that
    // still took a byte there would swallow the first byte of the count, and neither the single
    // override nor the sentinel would come out right.
    EXPECT_TRUE(WriteThenRead([&](cFile& file) { WriteBlock(file, 6, false, 1); },
                              [&](cFile& file) { return m_read.Read(file, nullptr); }));
    EXPECT_EQ(m_read.GetLayer(), eGeomMtl::kLayerOver);
    EXPECT_EQ(m_read.GetCullMode(), eGeomMtl::kCullDefault);
    EXPECT_EQ(m_read.GetOverrides().GetSize(), 1);
}

TEST_F(eGeomMtlTest, OtherVersionsKeepTheFieldsAndBadCountsTheOnesAfterTheList)
{
    struct Case {
        const char* what;
        unsigned int version;
        int overrides; // a count past the block's end when negative
    };
    const Case cases[] = {{"version 5", 5, 0}, {"version 8", 8, 0}, {"a count the block cannot hold", 7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither value is in the file, which has layer 3 and cull mode 2 or 0, so finding them
        // afterwards shows that no field was read. They are set again in each round because the
        // cases share m_read.
        m_read.SetLayer(eGeomMtl::kLayerUnder);
        m_read.SetCullMode(eGeomMtl::kCullTwoSided);
        LogCapture log;
        EXPECT_FALSE(WriteThenRead(
            [&](cFile& file) {
                if (c.overrides < 0) {
                    // Written by hand, since WriteBlock writes as many handles as it counts. This
                    // block claims a million overrides and ends right after the count.
                    cWriteBlock block(file, c.version);
                    m_mtl.eMaterial::Write(file);
                    // field is a char, so each value is stored as one byte, as the layout needs.
                    for (const char field : {3, 0, 0, 0}) { // layer, flags, cull flags, cull mode
                        block.Write(field);
                    }
                    block.Write(1000000);
                } else {
                    WriteBlock(file, c.version, true, c.overrides);
                }
            },
            [&](cFile& file) { return m_read.Read(file, nullptr); }));
        // A refused version reads nothing; a list that does not read fails after the bytes
        // before it were read.
        const bool bytesRead = c.overrides < 0;
        EXPECT_EQ(m_read.GetLayer(), bytesRead ? eGeomMtl::kLayerOver : eGeomMtl::kLayerUnder);
        EXPECT_EQ(m_read.GetCullMode(), bytesRead ? eGeomMtl::kCullDefault : eGeomMtl::kCullTwoSided);
        EXPECT_EQ(m_read.GetOverrides().GetSize(), 0);
    }
}

// Materials in the object table, so that handles to them resolve.
class eGeomMtlReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (tCountingMtl* m : {&m_base, &m_night, &m_pass1, &m_pass2}) {
            ASSERT_TRUE(cManager::Add(m));
        }
    }

    tCountingMtl m_base {nullptr};
    tCountingMtl m_night {nullptr};
    tCountingMtl m_pass1 {nullptr};
    tCountingMtl m_pass2 {nullptr};
};

TEST_F(eGeomMtlReferenceTest, OverrideIsFoundByStyleUnlessAMaterialWasChosen)
{
    // Entry 0 stays empty and entry 1 is m_night. The style is the index into this list, so style
    // 1 finds m_night, while 2 and -1 are out of range and give null.
    m_base.GetOverrides().SetSize(2, cHandleT<eGeomMtl> {});
    m_base.GetOverrides()[1] = &m_night;
    struct Case {
        int style;
        const eGeomMtl* explicitMaterial;
        const eGeomMtl* expected;
    };
    const Case cases[] = {
        {1, nullptr, &m_night},
        {0, nullptr, nullptr}, // an empty override
        {2, nullptr, nullptr}, // the count itself
        {-1, nullptr, nullptr},
        {1, &m_pass1, nullptr}, // an explicit material is never overridden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(eGeomMtl::GetOverrideMaterial(nullptr, c.style, &m_base, c.explicitMaterial), c.expected);
    }
}

// The material itself, its textures, then the overrides and the multipass materials by
// rising index; unresolved entries are passed over, visited ones only reported.
TEST_F(eGeomMtlReferenceTest, VisitGoesThroughOverridesThenMultipass)
{
    m_base.GetOverrides().SetSize(2, cHandleT<eGeomMtl> {});
    m_base.GetOverrides()[1] = &m_night;
    // SetSize puts m_pass1 in all three entries and the next two lines replace 1 and 2, which
    // gives m_pass1, m_pass2, m_night.
    m_base.GetMultipassMaterials().SetSize(3, &m_pass1);
    m_base.GetMultipassMaterials()[1] = &m_pass2;
    m_base.GetMultipassMaterials()[2] = &m_night;

    std::vector<cBase*> seen;
    // The lambda captures nothing, so it can be passed as a plain function pointer; the vector
    // travels through the context argument instead.
    const auto collect = [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    };
    m_base.VisitReferences(0x400, nullptr, collect, &seen, 0);
    // m_night appears twice, once as override 1 and once as multipass material 2. The empty
    // override 0 has no entry.
    EXPECT_EQ(seen, (std::vector<cBase*> {&m_base, &m_night, &m_pass1, &m_pass2, &m_night}));
    // 0x400 is the mark the walk was started with, and it is still on a visited material after the
    // walk ends.
    EXPECT_TRUE(m_pass2.WasReferenceVisited(0x400));
}

} // namespace
