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
#include <string>
#include <utility>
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

// Classes whose copy is by design a new object of the class: their assignment takes
// nothing of the source.
const std::vector<tRoundTripNote> kCopiesNothing = {
    {"gcMap", "at most one map exists; a copy of one starts as a new map"},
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

// Classes whose read, and whose copy through the rebuild of its device data, bring the
// object to the form the class keeps by design, which the field filler's edits (made
// without the records' change callbacks) leave: they go round from their read-back.
const std::vector<tRoundTripNote> kFixedByTheirRead = {
    {"eOnePassModelMtl", "a Texture Matrix type gets its generator"},
    {"eLightEmitModelMtl", "a Texture Matrix type gets its generator"},
    {"eStandardSpriteMtl", "a Texture Matrix type gets its generator"},
    {"eShadowVolumeModelMtl", "no fade transition in the cull flags, the layer of its choice"},
    {"eExtrudedShadowVolumeModelMtl", "no fade transition in the cull flags, the layer of its choice"},
    {"eSilhouetteModelMtl", "its platform chunk marks the cull flags with bit 0x20"},
    {"eDynamicModelTemplate", "a read ends with Reset, which makes the keyframed controller template there is none of"},
    {"eHeightmapTemplate", "a read makes the collision shape of zero heights a template without one lacks"},
    {"gcEntityTemplate", "the read measures the instance size afresh; the stored one is never used"},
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
        if (!IsNamedIn(kFixedByTheirRead, *stored.type)) {
            return object;
        }
        const std::string path = m_folder.Path("fixed.dat");
        StoredBytes(*object, path);
        tRoundTripObject read = ReadBack(*stored.type, path);
        return read != nullptr ? std::move(read) : std::move(object); // a failing read is reported below
    }

    // A copy as the class's users make one: Copy, or, for a data object, whose Copy goes
    // through its group, the new object and assignment the group makes it from.
    tRoundTripObject CopyOf(const cBase& object)
    {
        return tRoundTripObject(object.IsA(cObject::Type()) ? object.cBase::Copy(&m_pool, nullptr)
                                                            : object.Copy(&m_pool, nullptr));
    }

    // The bytes of written that other makings of the object (made by make) write differently.
    template <class Make>
    std::vector<bool> DrawnBytesOf(const Bytes& written, Make&& make)
    {
        std::vector<bool> drawn(written.size(), false);
        for (int making = 0; making < 3; ++making) {
            const Bytes other = StoredBytes(*make(), m_path);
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
        SCOPED_TRACE(stored.type->GetName());
        const tRoundTripObject object = MakeObject(stored);
        const Bytes bytes = StoredBytes(*object, m_path);
        const std::vector<bool> drawn = DrawnBytesOf(bytes, [&] { return MakeObject(stored); });
        WriteFileBytes(m_path, bytes); // the other makings wrote theirs, with other drawn ids, over it
        const std::string text = stored.hasSample ? SampleTextOf(*object) : std::string();

        if (const tRoundTripObject read = ReadBack(*stored.type, m_path)) {
            EXPECT_EQ(WhereStoredFormsPart(bytes, StoredBytes(*read, m_path), drawn), "") << "what was read differs";
            EXPECT_EQ(stored.hasSample ? SampleTextOf(*read) : std::string(), text);
        } else {
            ADD_FAILURE() << "the read failed: "
                          << (m_quiet.Messages().empty() ? std::string("nothing logged") : m_quiet.Messages().back());
        }
        if (const tRoundTripObject copy = CopyOf(*object)) {
            if (IsNamedIn(kCopiesNothing, *stored.type)) {
                const auto makeNew = [&] { return tRoundTripObject(stored.type->New(&m_pool, nullptr)); };
                const Bytes fresh = StoredBytes(*makeNew(), m_path);
                EXPECT_EQ(WhereStoredFormsPart(fresh, StoredBytes(*copy, m_path), DrawnBytesOf(fresh, makeNew)), "")
                    << "the copy is no new object";
            } else {
                EXPECT_EQ(WhereStoredFormsPart(bytes, StoredBytes(*copy, m_path), drawn), "") << "the copy differs";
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
