/*
 * Tests a surface set's type record, its round trip through a file and its refusal of malformed
 * blocks. The fixture gives two surfaces distinct GUIDs and registers them with cManager before
 * each test, so that handles read from a file can find the same objects again. Data goes one way:
 * m_set is written, or a block is built by hand in its place, and m_read takes in the result.
 */
#include "eRuntime/collision/eSurfaceSet.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A surface of the surface class's own type.
class tSetSurface : public eSurface {
public:
    tSetSurface() : eSurface(nullptr) {}
};

class eSurfaceSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (tSetSurface* surface : {&m_first, &m_second}) {
            surface->SetGUID(cGUID(0x59, static_cast<uint32_t>(surface == &m_first ? 1 : 2)));
            ASSERT_TRUE(cManager::Add(surface));
        }
    }

    TemporaryDataFolder m_folder;
    tSetSurface m_first;
    tSetSurface m_second;
    eSurfaceSet m_set {nullptr};
    eSurfaceSet m_read {nullptr};
};

} // namespace

TEST_F(eSurfaceSetTest, TypeRecordsAndProperties)
{
    const cType* const set = eSurfaceSet::Type();
    EXPECT_EQ(cType::GetTypeFromId(59), set);
    EXPECT_STREQ(set->GetFriendlyName(), "Surface Set");
    EXPECT_STREQ(set->GetDataDirectory(), "SurfaceSets");
    EXPECT_STREQ(set->GetFileExtension(), "ss");
    EXPECT_FALSE(set->IsAbstract());
    const cType* const surface = eSurface::Type();
    EXPECT_EQ(cType::GetTypeFromId(57), surface);
    EXPECT_STREQ(surface->GetDataDirectory(), "Surfaces");
    EXPECT_STREQ(surface->GetFileExtension(), "srf");
    EXPECT_TRUE(surface->IsAbstract());
    const cPropertyDesc* const surfaces = eSurfaceSet::Properties()->FindProperty("Surfaces");
    ASSERT_NE(surfaces, nullptr);
    EXPECT_TRUE(surfaces->IsList());
    EXPECT_STREQ(surfaces->GetDescription(), "List of surfaces for this set.");
}

TEST_F(eSurfaceSetTest, TheSurfacesRoundTripInOrder)
{
    // The fill value lands in all three slots and the next two lines replace slots 0 and 1, giving
    // first, null, second. The null in the middle shows that an empty handle keeps its place.
    m_set.GetSurfaces().SetSize(3, cHandleT<eSurface>(&m_second));
    m_set.GetSurfaces()[0] = cHandleT<eSurface>(&m_first);
    m_set.GetSurfaces()[1] = cHandleT<eSurface>();
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("set.ss"), [&](cFile& file) { m_set.Write(file); },
        [&](cFile& file) { return m_read.Read(file, nullptr); }));
    ASSERT_EQ(m_read.GetSurfaces().GetSize(), 3);
    EXPECT_EQ(m_read.GetSurfaces()[0].Get(), &m_first);
    EXPECT_EQ(m_read.GetSurfaces()[1].Get(), nullptr);
    EXPECT_EQ(m_read.GetSurfaces()[2].Get(), &m_second);

    std::vector<cBase*> visited;
    const auto collect = [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    };
    // The set reports itself first, then its surfaces in list order; the null slot yields no call.
    m_read.VisitReferences(0x0200, nullptr, collect, &visited, 0);
    EXPECT_EQ(visited, (std::vector<cBase*> {&m_read, &m_first, &m_second}));
}

TEST_F(eSurfaceSetTest, OtherVersionsAndBadCountsFail)
{
    // Version 2 carries a count of 0, so the failure must come from its number; version 1 promises
    // 5000000 handles and ends there, and the list must still be empty afterwards.
    for (const unsigned int version : {2u, 1u}) {
        SCOPED_TRACE(version);
        const LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("bad.ss"),
            [&](cFile& file) {
                cWriteBlock block(file, version);
                m_set.cObject::Write(file);
                block.Write(version == 1 ? 5000000 : 0); // version 1: far more handles than bytes
            },
            [&](cFile& file) { return m_read.Read(file, nullptr); }));
        EXPECT_EQ(m_read.GetSurfaces().GetSize(), 0);
        EXPECT_FALSE(log.Messages().empty());
    }
}
