/*
 * Checks the type record, stored form and reference walk of a material set. Sets are written
 * inside an outer block and read back, and ReadOuterBlock has to return kOuterSentinel whether the
 * inner read succeeds or fails. One set is the source and the other the target, so nothing read
 * can be mistaken for what was written.
 */
#include "eRuntime/render/material/eMaterialSet.h"

#include "render/material/MaterialTestSupport.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class eMaterialSetTest : public ::testing::Test {
protected:
    TemporaryDataFolder m_folder;
    eMaterialSet m_set {nullptr};
    eMaterialSet m_read {nullptr};
};

TEST_F(eMaterialSetTest, TypeRecord)
{
    const cType* const type = eMaterialSet::Type();
    EXPECT_EQ(cType::GetTypeFromId(35), type);
    EXPECT_STREQ(type->GetName(), "eMaterialSet");
    EXPECT_STREQ(type->GetFriendlyName(), "Material Set");
    EXPECT_EQ(type->GetParentType(), cObject::Type());
    EXPECT_TRUE(type->IsAbstract());
    EXPECT_STREQ(type->GetDataDirectory(), "MaterialSets");
    EXPECT_STREQ(type->GetFileExtension(), "ms");
    EXPECT_EQ(type->GetFlags(), 5u);
    // The set adds no property group of its own; it shares the one of cNamed.
    EXPECT_EQ(eMaterialSet::Properties(), cNamed::Properties());
}

// An empty set stores a count of 0 after its object block and reads back empty.
TEST_F(eMaterialSetTest, EmptySetRoundTrips)
{
    const Bytes written = WriteDataFile(m_folder.Path("set.ms"), [&](cFile& file) { m_set.Write(file); });
    // The expected bytes are put together by hand, which pins the format itself: a Write and Read
    // that changed together would still round-trip.
    const Bytes expected = WriteDataFile(m_folder.Path("expected.ms"), [&](cFile& file) {
        cWriteBlock block(file, 1);
        m_set.cObject::Write(file);
        block.Write(0);
    });
    EXPECT_EQ(written, expected);

    // Two empty handles go in first, so a size of 0 afterwards proves that Read replaces the old
    // elements.
    m_read.GetMaterials().SetSize(2, cHandleT<eMaterial> {});
    const std::string path = m_folder.Path("outer.ms");
    WriteOuterBlock(path, [&](cWriteBlock& outer) { m_set.Write(outer.GetFile()); });
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_TRUE(m_read.Read(outer.GetFile(), nullptr)); }),
              kOuterSentinel);
    EXPECT_EQ(m_read.GetMaterials().GetSize(), 0);
}

TEST_F(eMaterialSetTest, OtherVersionsAndBadCountsFail)
{
    const std::string path = m_folder.Path("outer.ms");
    // Version 2 carries a valid count and so fails by its version; version 1 is the right version
    // and fails by its count.
    for (const unsigned int version : {2u, 1u}) {
        SCOPED_TRACE(version);
        WriteOuterBlock(path, [&](cWriteBlock& outer) {
            cWriteBlock block(outer.GetFile(), version);
            m_set.cObject::Write(outer.GetFile());
            block.Write(version == 1 ? 5000000 : 0); // version 1: far more handles than bytes
        });
        LogCapture log;
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { EXPECT_FALSE(m_read.Read(outer.GetFile(), nullptr)); }),
                  kOuterSentinel);
        EXPECT_EQ(m_read.GetMaterials().GetSize(), 0);
        EXPECT_FALSE(log.Messages().empty());
    }
}

TEST_F(eMaterialSetTest, VisitReachesEachElementByRisingIndex)
{
    tCountingMtl first {nullptr};
    tCountingMtl second {nullptr};
    ASSERT_TRUE(cManager::Add(&first));
    ASSERT_TRUE(cManager::Add(&second));
    // SetSize fills all three elements with second; the next lines replace two, leaving first, an
    // empty handle, second. The empty one must not be reported.
    m_set.GetMaterials().SetSize(3, &second);
    m_set.GetMaterials()[0] = &first;
    m_set.GetMaterials()[1] = cHandleT<eMaterial> {};

    std::vector<cBase*> seen;
    // A lambda without captures converts to a plain function pointer, so the list travels through
    // the context argument.
    const auto collect = [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    };
    m_set.VisitReferences(0x800, nullptr, collect, &seen, 0);
    EXPECT_EQ(seen, (std::vector<cBase*> {&m_set, &first, &second}));
}

} // namespace
