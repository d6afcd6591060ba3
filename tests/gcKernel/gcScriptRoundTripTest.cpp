// Every registered class of the libraries through its stored block and its copy, on its
// populated object (StoredTypesTestSupport.h): what reads back into a new object, and what
// a copy holds, writes the same bytes and, for a class with a typed sample, shows the same
// text; a block whose version word is raised past the one the class writes is refused.

#include "StoredTypesTestSupport.h"

#include "gcKernel/ui/gcUIDialog.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct tDeleteRoundTripObject {
    void operator()(cBase* object) const { delete object; }
};
using tRoundTripObject = std::unique_ptr<cBase, tDeleteRoundTripObject>;

// A class of the libraries, named, and why a list below holds it.
struct tRoundTripNote {
    const char* name;
    const char* reason;
};

// Classes whose read-back or copy does not keep what they write today, each with what
// goes wrong: each is a fault of its class, to be mended there.
const std::vector<tRoundTripNote> kRoundTripFaults = {
    {"eOnePassModelMtl", "read-back and copy write 124 bytes more: platform settings the populated one lacks"},
    {"eStandardSpriteMtl", "read-back and copy write 124 bytes more: platform settings the populated one lacks"},
    {"eLightEmitModelMtl", "read-back and copy write 124 bytes more: platform settings the populated one lacks"},
    {"eDynamicModelTemplate", "read-back writes 48 bytes more than the populated template"},
    {"eSprite", "read-back writes two sizes half as large again (256, 384 become 384, 576)"},
    {"eFont", "read-back writes a scale half as large again (1.259 becomes 1.888)"},
    {"eShadowVolumeModelMtl", "read-back and copy set bits 0x03 (and read-back 0x4000) of a flag word"},
    {"eExtrudedShadowVolumeModelMtl", "read-back and copy set bits 0x03 (and read-back 0x4000) of a flag word"},
    {"eSilhouetteModelMtl", "read-back sets bit 0x20 of a flag word"},
    {"gcEntityTemplate", "read-back writes 0x43c in a word the populated template writes as 0"},
    {"gcMap", "its assignment copies nothing, not even the name"},
    {"eHeightmapTemplate", "a new template writes 16 tiles a side and none stored, which its read refuses"},
    {"eConvexHullShape", "a new shape writes 0 vertices, which its read refuses (1 to 64)"},
    {"gcEnumeration", "a copy made after the object was written shows other entry handles"},
    {"gcStateMachine", "a copy made after the object was written shows other state handles"},
    {"gcStringTable", "a copy made after the object was written shows other string handles"},
};

// Classes whose copy takes nothing over by design: it writes what a new object writes.
const std::vector<tRoundTripNote> kCopiesNothing = {
    {"gcGame", "one game lives at a time: a copy stays the game it was built as"},
    {"gcLoadingScreen", "its groups belong to the pool it was made for: a copy stays the screen it was built as"},
};

// Classes whose read finishes the object with what no file gives, and how: the populated
// object is finished the same way before it goes round.
struct tFinishedByRead {
    const char* name;
    const char* reason;
    void (*finish)(cBase& object);
};
const std::vector<tFinishedByRead> kFinishedByRead = {
    {"gcUIDialog", "a read measures the spawn size this build's copies need",
        [](cBase& object) { static_cast<gcUIDialog&>(object).CalcInstanceSize(); }},
};

// Classes whose populated object the field filler leaves inconsistent, so that the read
// rightly refuses it: they go round on their new object.
const std::vector<tRoundTripNote> kInconsistentWhenFilled = {
    {"eAnimation", "the filler sets a count without the elements it counts"},
    {"eFireParticleSysSmokeSimpleTemplate", "the filler's rates and lives need more than 1000 particles"},
    {"eFireParticleSysGasJetTemplate", "the filler's rates and lives need more than 1000 particles"},
    {"eFireParticleSysGasJetStraightTemplate", "the filler's rates and lives need more than 1000 particles"},
};

bool IsNamedIn(const std::vector<tRoundTripNote>& notes, const cType& type)
{
    for (const tRoundTripNote& note : notes) {
        if (std::strcmp(note.name, type.GetName()) == 0) {
            return true;
        }
    }
    return false;
}

// The hex digits of up to 16 bytes of bytes from at.
std::string StoredBytesFrom(const Bytes& bytes, size_t at)
{
    std::string hex;
    for (size_t i = at; i < bytes.size() && i < at + 16; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        hex += digits;
    }
    return hex;
}

// Where actual parts from expected, at a byte that is not drawn (made at random, as an
// event's identity is when it is first written or copied), and what each holds there;
// empty when they agree.
std::string WhereStoredFormsPart(const Bytes& expected, const Bytes& actual, const std::vector<bool>& drawn)
{
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && (expected[at] == actual[at] || drawn[at])) {
        ++at;
    }
    if (at == expected.size() && at == actual.size()) {
        return std::string();
    }
    return "from byte " + std::to_string(at) + " of " + std::to_string(expected.size()) + ": " +
           StoredBytesFrom(expected, at) + " written first, " + StoredBytesFrom(actual, at) + " now (" +
           std::to_string(actual.size()) + " bytes)";
}

class gcScriptRoundTripTest : public testing::Test {
protected:
    // The populated object of stored, or its new object when it has none or an
    // inconsistent one.
    tRoundTripObject MakeObject(const tStoredType& stored)
    {
        cBase* const populated =
            IsNamedIn(kInconsistentWhenFilled, *stored.type) ? nullptr : MakePopulated(stored, &m_pool);
        tRoundTripObject object(populated != nullptr ? populated : stored.type->New(&m_pool, nullptr));
        for (const tFinishedByRead& note : kFinishedByRead) {
            if (std::strcmp(note.name, stored.type->GetName()) == 0) {
                note.finish(*object);
            }
        }
        return object;
    }

    // A copy as the class's users make one: Copy, or, for a data object, whose Copy goes
    // through its group, the new object and assignment the group makes it from.
    tRoundTripObject CopyOf(const cBase& object)
    {
        return tRoundTripObject(object.IsA(cObject::Type()) ? object.cBase::Copy(&m_pool, nullptr)
                                                            : object.Copy(&m_pool, nullptr));
    }

    // The bytes of written that other makings of stored's object (new ones with fresh)
    // write differently.
    std::vector<bool> DrawnBytesOf(const tStoredType& stored, const Bytes& written, bool fresh = false)
    {
        std::vector<bool> drawn(written.size(), false);
        for (int making = 0; making < 3; ++making) {
            const tRoundTripObject made =
                fresh ? tRoundTripObject(stored.type->New(&m_pool, nullptr)) : MakeObject(stored);
            const Bytes other = StoredBytes(*made, m_path);
            for (size_t at = 0; at < written.size() && at < other.size(); ++at) {
                drawn[at] = drawn[at] || other[at] != written[at];
            }
        }
        return drawn;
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
        if (IsNamedIn(kRoundTripFaults, *stored.type)) {
            continue;
        }
        SCOPED_TRACE(stored.type->GetName());
        const tRoundTripObject object = MakeObject(stored);
        const Bytes bytes = StoredBytes(*object, m_path);
        const std::vector<bool> drawn = DrawnBytesOf(stored, bytes);
        const std::string text = stored.hasSample ? SampleTextOf(*object) : std::string();

        if (const tRoundTripObject read = ReadBack(*stored.type, m_path)) {
            EXPECT_EQ(WhereStoredFormsPart(bytes, StoredBytes(*read, m_path), drawn), "") << "what was read differs";
            EXPECT_EQ(stored.hasSample ? SampleTextOf(*read) : std::string(), text);
        } else {
            ADD_FAILURE() << "the read failed: "
                          << (m_quiet.Messages().empty() ? std::string("nothing logged") : m_quiet.Messages().back());
        }
        if (const tRoundTripObject copy = CopyOf(*object)) {
            const Bytes copied = StoredBytes(*copy, m_path);
            if (IsNamedIn(kCopiesNothing, *stored.type)) {
                const Bytes fresh = StoredBytes(*tRoundTripObject(stored.type->New(&m_pool, nullptr)), m_path);
                EXPECT_EQ(WhereStoredFormsPart(fresh, copied, DrawnBytesOf(stored, fresh, true)), "")
                    << "the copy took something over";
            } else {
                EXPECT_EQ(WhereStoredFormsPart(bytes, copied, drawn), "") << "the copy differs";
                EXPECT_EQ(stored.hasSample ? SampleTextOf(*copy) : std::string(), text);
            }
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
