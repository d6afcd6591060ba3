/*
 * Tests a surface's defaults, flags and file format, including blocks in the layouts of older
 * versions. The fixture registers a property table with cManager, so that a surface type read from
 * a file can find its table again. Round trips write m_surface and read into m_read; ReadOld
 * instead builds a block by hand from a version number and a callback that writes the fields.
 * m_read is reused within a test, so a later read starts from the values the earlier one left.
 */
#include "eRuntime/collision/eSurface.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/collision/eSurfacePropertyTable.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The surface type has no creation function, so the tests construct surfaces through this
// subclass.
class tSurface : public eSurface {
public:
    tSurface() : eSurface(nullptr) {}
};

class eSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_table.SetGUID(cGUID(0x696, 1));
        ASSERT_TRUE(cManager::Add(&m_table));
        // Both calls get the same m_type, so the tests use it as the second call leaves it.
        m_table.AddNew(eSurfaceProperty::New(&m_pool, nullptr), &m_type);
        m_table.AddNew(eSurfaceProperty::New(&m_pool, nullptr), &m_type);
    }
    // The table is a member of the fixture, so it must leave the manager before it is destroyed.
    void TearDown() override { cManager::Remove(&m_table); }

    // A surface block of an old version, written field by field as that version stored it.
    bool ReadOld(unsigned int version, const std::function<void(cWriteBlock&)>& fields)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("old.srf"),
            [&](cFile& file) {
                cWriteBlock block(file, version);
                // The qualified call writes the cObject part alone; the callback then supplies the
                // surface's own fields in the old layout.
                m_surface.cObject::Write(file);
                fields(block);
            },
            [&](cFile& file) { return m_read.Read(file, nullptr); });
    }

    TemporaryDataFolder m_folder;
    // Declared before the table so that it is destroyed after it: the table's properties are
    // allocated from this pool.
    cDynamicMemPool m_pool {"eSurfaceTest", 64 * 1024, 0};
    eSurfacePropertyTable m_table {nullptr};
    eSurface::cSurfaceType m_type;
    tSurface m_surface;
    tSurface m_read;
};

} // namespace

TEST_F(eSurfaceTest, TypeRecordAndProperties)
{
    const cType* const type = eSurface::Type();
    EXPECT_EQ(cType::GetTypeFromId(57), type);
    EXPECT_STREQ(type->GetFriendlyName(), "Surface");
    EXPECT_EQ(eSurface::GetNewFunc(), nullptr);
    const cPropertyGroup* const properties = eSurface::Properties();
    struct Case {
        const char* name;
        cPropertyKind kind;
    };
    const Case cases[] = {
        {"Collision Mask", cPropertyKind_Bitmask},
        {"Debug Draw Color", cPropertyKind_Color},
        {"Slide Gravity Scale", cPropertyKind_Float},
        {"Slide Max Speed", cPropertyKind_Float},
        {"Force Heading", cPropertyKind_Float},
        {"Force Magnitude", cPropertyKind_Float},
        {"Surface Type", ePropertyKind_SurfaceType},
    };
    for (const Case& c : cases) {
        const cPropertyDesc* const desc = properties->FindProperty(c.name);
        ASSERT_NE(desc, nullptr) << c.name;
        EXPECT_EQ(desc->GetKind(), c.kind) << c.name;
    }
}

TEST_F(eSurfaceTest, DefaultsAndFlags)
{
    EXPECT_EQ(m_surface.GetCollisionMask(), 1u);
    EXPECT_EQ(m_surface.GetFlags(), 0u);
    EXPECT_EQ(uint32_t(m_surface.GetDebugDrawColor()), 0xFFA0A0A0u);
    EXPECT_EQ(m_surface.GetSlideGravityScale(), 1.0f);
    EXPECT_EQ(m_surface.GetSlideMaxSpeed(), 5.0f);
    EXPECT_EQ(m_surface.GetForceHeading(), 0.0f);
    EXPECT_EQ(m_surface.GetForceMagnitude(), 0.0f);

    m_surface.SetSurfaceFlag(eSurface::kSoftContact | eSurface::kForceRelative, true);
    EXPECT_TRUE(m_surface.IsSoft());
    // kForceSlide was not set, but kForceRelative was, and one matching bit is enough for true.
    EXPECT_TRUE(m_surface.GetSurfaceFlag(eSurface::kForceSlide | eSurface::kForceRelative)) << "any bit of the mask";
    m_surface.SetSurfaceFlag(eSurface::kSoftContact, false);
    EXPECT_FALSE(m_surface.IsSoft());
    EXPECT_EQ(m_surface.GetFlags(), eSurface::kForceRelative);
}

TEST_F(eSurfaceTest, TheCurrentBlockRoundTripsAndVisitsTheTable)
{
    // The numbers and flags set here differ from the defaults, so a field lost in writing or
    // reading would show up below.
    m_surface.SetCollisionMask(0x81);
    m_surface.SetSurfaceFlag(eSurface::kForceSlide | eSurface::kNoWallWalking, true);
    m_surface.SetDebugDrawColor(eColor(0x80102030u));
    m_surface.SetSurfaceType(m_type);
    m_surface.SetSlide(2.5f, 7.0f);
    m_surface.SetForce(-45.0f, 3.0f);
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("surface.srf"), [&](cFile& file) { m_surface.Write(file); },
        [&](cFile& file) { return m_read.Read(file, nullptr); }));
    EXPECT_EQ(m_read.GetCollisionMask(), 0x81u);
    EXPECT_EQ(m_read.GetFlags(), eSurface::kForceSlide | eSurface::kNoWallWalking);
    EXPECT_EQ(uint32_t(m_read.GetDebugDrawColor()), 0x80102030u);
    EXPECT_EQ(m_read.GetSurfaceType(), m_type);
    EXPECT_EQ(m_read.GetSlideGravityScale(), 2.5f);
    EXPECT_EQ(m_read.GetSlideMaxSpeed(), 7.0f);
    EXPECT_EQ(m_read.GetForceHeading(), -45.0f);
    EXPECT_EQ(m_read.GetForceMagnitude(), 3.0f);

    std::vector<cBase*> visited;
    const auto collect = [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    };
    // The table is reached through the surface type's handle, after the surface itself.
    m_read.VisitReferences(0x0200, nullptr, collect, &visited, 0);
    EXPECT_EQ(visited, (std::vector<cBase*> {&m_read, &m_table}));
}

TEST_F(eSurfaceTest, OldVersionsDropWhatTheyNoLongerKeep)
{
    const auto common = [](cWriteBlock& block) {
        block.Write(0x3u); // mask
        block.Write(0x8u); // flags
    };
    // The third value comes back as the force heading (90) and the fourth as the force magnitude
    // (4).
    const auto biped = [](cWriteBlock& block) {
        for (const float value : {2.0f, 6.0f, 90.0f, 4.0f}) {
            block.Write(value);
        }
    };
    // Version 6 has four floats ahead of the colour that are no longer kept. If the reader skipped
    // too few of them, the colour would come out as the bits of 99.0f.
    ASSERT_TRUE(ReadOld(6, [&](cWriteBlock& block) {
        common(block);
        for (int i = 0; i < 4; ++i) {
            block.Write(99.0f);
        }
        block.Write(0xFF112233u);
    }));
    EXPECT_EQ(m_read.GetCollisionMask(), 3u);
    EXPECT_EQ(m_read.GetFlags(), 8u);
    EXPECT_EQ(uint32_t(m_read.GetDebugDrawColor()), 0xFF112233u);
    EXPECT_EQ(m_read.GetSlideMaxSpeed(), 5.0f) << "not stored before version 11";

    for (const unsigned int version : {10u, 11u}) {
        SCOPED_TRACE(version);
        // Here the colour comes before the dropped floats, three of them, and version 11 adds four
        // values after these. Were the three not skipped, those four would read as 99, 99, 99, 2
        // and the heading would be 99 instead of 90.
        ASSERT_TRUE(ReadOld(version, [&](cWriteBlock& block) {
            common(block);
            block.Write(0xFF445566u);
            for (int i = 0; i < 3; ++i) {
                block.Write(99.0f);
            }
            if (version == 11) {
                biped(block);
            }
        }));
        EXPECT_EQ(uint32_t(m_read.GetDebugDrawColor()), 0xFF445566u);
    }
    EXPECT_EQ(m_read.GetForceHeading(), 90.0f);

    // The true pass must come last: the rewrite below expects m_read to hold the relative flag.
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative);
        ASSERT_TRUE(ReadOld(13, [&](cWriteBlock& block) {
            common(block);
            block.Write(0xFF000000u);
            m_type.handle.Write(block);
            block.Write(m_type.sub.GetValue());
            biped(block);
            // The flags word is 0x8 in both passes, so the difference in kForceRelative comes from
            // this trailing bool, which the reader turns into a flag.
            block.Write(relative);
        }));
        EXPECT_EQ(m_read.GetSurfaceType(), m_type);
        EXPECT_EQ(m_read.GetForceMagnitude(), 4.0f);
        EXPECT_EQ(m_read.GetSurfaceFlag(eSurface::kForceRelative), relative);
    }

    // Written again it is the current version, the flag kept in the flags word.
    WriteDataFile(m_folder.Path("again.srf"), [&](cFile& file) { m_read.Write(file); });
    ReadFirstBlock(m_folder.Path("again.srf"), [](cReadBlock& block) { EXPECT_EQ(block.GetVersion(), 14u); });
    // A fresh surface, because m_read already has the flag and would hide its loss.
    tSurface reread;
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("reread.srf"), [&](cFile& file) { m_read.Write(file); },
        [&](cFile& file) { return reread.Read(file, nullptr); }));
    EXPECT_TRUE(reread.GetSurfaceFlag(eSurface::kForceRelative));
}

TEST_F(eSurfaceTest, VersionsOutsideTheRangeAreSkipped)
{
    // These are the neighbours of the accepted range: 6 is read above and 14 is what Write
    // produces.
    for (const unsigned int version : {5u, 15u}) {
        SCOPED_TRACE(version);
        const LogCapture log;
        EXPECT_FALSE(ReadOld(version, [](cWriteBlock& block) { block.Write(0x3u); }));
    }
}
