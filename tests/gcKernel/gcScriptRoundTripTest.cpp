// Every registered class of the libraries through its stored block and its copy, on its
// populated object (StoredTypesTestSupport.h): what reads back into a new object, and what
// a copy holds, writes the same bytes and, for a class with a typed sample, shows the same
// text; a block whose version word is raised past the one the class writes is refused.

#include "StoredTypesTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct tDeleteRoundTripObject {
    void operator()(cBase* object) const { delete object; }
};
using tRoundTripObject = std::unique_ptr<cBase, tDeleteRoundTripObject>;

// Classes whose read-back or copy does not keep what they write today, each with why.
struct tRoundTripFault {
    const char* name;
    const char* reason;
};
const std::vector<tRoundTripFault> kRoundTripFaults = {
};

bool HasKnownRoundTripFault(const cType& type)
{
    for (const tRoundTripFault& fault : kRoundTripFaults) {
        if (std::strcmp(fault.name, type.GetName()) == 0) {
            return true;
        }
    }
    return false;
}

class gcScriptRoundTripTest : public testing::Test {
protected:
    // The populated object of stored, or its new object when it has none.
    tRoundTripObject MakeObject(const tStoredType& stored)
    {
        cBase* const populated = MakePopulated(stored, &m_pool);
        return tRoundTripObject(populated != nullptr ? populated : stored.type->New(&m_pool, nullptr));
    }

    // A copy as the class's users make one: Copy, or, for a data object, whose Copy goes
    // through its group, the new object and assignment the group makes it from.
    tRoundTripObject CopyOf(const cBase& object)
    {
        return tRoundTripObject(object.IsA(cObject::Type()) ? object.cBase::Copy(&m_pool, nullptr)
                                                            : object.Copy(&m_pool, nullptr));
    }

    // Reads the file at path into a new object of type; null when the read fails.
    tRoundTripObject ReadBack(const cType& type, const std::string& path)
    {
        tRoundTripObject read(type.New(&m_pool, nullptr));
        cFile file;
        if (!file.Open(path.c_str()) || !read->Read(file, &m_pool)) {
            return nullptr;
        }
        return read;
    }

    const TemporaryDataFolder m_folder;
    const std::string m_path = m_folder.Path("object.dat");
    const LogCapture m_quiet;
    cDynamicMemPool m_pool {"gcScriptRoundTripTest", 1u << 26, 0};
};

TEST_F(gcScriptRoundTripTest, ReadsBackAndCopiesWithTheSameBytesAndText)
{
    for (const tStoredType& stored : StoredTypes()) {
        if (HasKnownRoundTripFault(*stored.type)) {
            continue;
        }
        SCOPED_TRACE(stored.type->GetName());
        const tRoundTripObject object = MakeObject(stored);
        const Bytes bytes = StoredBytes(*object, m_path);
        const std::string text = stored.hasSample ? SampleTextOf(*object) : std::string();

        if (const tRoundTripObject read = ReadBack(*stored.type, m_path)) {
            EXPECT_EQ(StoredBytes(*read, m_path), bytes) << "what was read writes other bytes";
            EXPECT_EQ(stored.hasSample ? SampleTextOf(*read) : std::string(), text);
        } else {
            ADD_FAILURE() << "the read failed";
        }
        if (const tRoundTripObject copy = CopyOf(*object)) {
            EXPECT_EQ(StoredBytes(*copy, m_path), bytes) << "the copy writes other bytes";
            EXPECT_EQ(stored.hasSample ? SampleTextOf(*copy) : std::string(), text);
        } else {
            ADD_FAILURE() << "no copy";
        }
    }
}

TEST_F(gcScriptRoundTripTest, ABlockNewerThanTheClassWritesIsRefused)
{
    // The file's magic and platform words, then the class's block: its start marker, the
    // offset of its end, its version.
    constexpr size_t kMarkerAt = 8;
    constexpr size_t kVersionAt = 16;
    for (const tStoredType& stored : StoredTypes()) {
        SCOPED_TRACE(stored.type->GetName());
        const tRoundTripObject object = MakeObject(stored);
        Bytes bytes = StoredBytes(*object, m_path);
        uint32_t marker = 0;
        uint32_t version = 0;
        if (bytes.size() < kVersionAt + sizeof(version)) {
            continue; // the class writes nothing of its own
        }
        std::memcpy(&marker, &bytes[kMarkerAt], sizeof(marker));
        std::memcpy(&version, &bytes[kVersionAt], sizeof(version));
        if (marker != cWriteBlock::kStartMarker) {
            continue;
        }
        ++version;
        std::memcpy(&bytes[kVersionAt], &version, sizeof(version));
        WriteFileBytes(m_path, bytes);
        EXPECT_EQ(ReadBack(*stored.type, m_path), nullptr) << "version " << version << " was read";
    }
}

} // namespace
