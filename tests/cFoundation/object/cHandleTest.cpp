/*
 * Checks cHandle, a 32-bit value with a slot index in its low half and a tag in its high half,
 * together with its typed, sub and pair variants. Handles are made from objects that MakeAdded
 * registers with cManager, and they resolve for as long as the slot still carries the same tag.
 * Later tests store handles in two ways: as a key in a bit stream, and as a reference inside a
 * file block, where the object itself may be embedded. The object table outlives each test, so the
 * fixture destructor removes what was left in it.
 */
#include "cFoundation/object/cHandle.h"

#include "support/DataFileTestSupport.h"
#include "object/ObjectTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/io/cInStream.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/io/cOutStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>
#include <string>

namespace {

// Handles as the 32-bit values they are; the class offers no raw access.
uint32_t RawValue(const cHandle& handle)
{
    // bit_cast needs equal sizes and a trivially copyable type, so this stops compiling if cHandle
    // is ever more than 32 bits.
    return std::bit_cast<uint32_t>(handle);
}

cHandle FromRaw(uint32_t raw)
{
    return std::bit_cast<cHandle>(raw);
}

class cHandleTest : public ::testing::Test {
protected:
    template <class T = tItem>
    T* MakeAdded(const cGUID& guid, const char* name = "")
    {
        T* const item = T::New(&m_pool, nullptr);
        item->SetGUID(guid);
        item->SetName(name);
        EXPECT_TRUE(cManager::Add(item));
        return item;
    }

    // Objects a test leaves behind go before their pool, so no later test meets a slot
    // that points into freed memory.
    ~cHandleTest() override
    {
        std::vector<cObject*> left;
        // Objects are gathered first and deleted afterwards, because the walk needs the current
        // object alive to reach the next. Those from other pools are left alone.
        for (cObject* object = cManager::GetFirst(); object != nullptr; object = cManager::GetNext(object)) {
            if (cMemPool::GetPoolFromPtr(object) == &m_pool) {
                left.push_back(object);
            }
        }
        for (cObject* object : left) {
            delete object;
        }
    }

    cDynamicMemPool m_pool {"cHandleTest", 1024 * 1024, 0};
};

} // namespace

TEST_F(cHandleTest, ResolvesOnlyWhileTheSlotHoldsTheSameHandle)
{
    tItem* const item = MakeAdded(cGUID(1, 0));
    const cHandle handle(item);
    EXPECT_EQ(handle.Get(), item);
    EXPECT_EQ(static_cast<cObject*>(handle), item);
    EXPECT_EQ(cHandle().Get(), nullptr);
    EXPECT_EQ(cHandle(nullptr), cHandle());

    // Same slot, another tag: what an old copy of the handle looks like after reuse.
    const uint32_t otherTag = RawValue(handle) ^ 0x00020000u;
    // 0x00020000 changes one bit of the tag half, and the index half still names the item's slot.
    // Get compares the tag and refuses, while the arrow operator goes by the slot.
    EXPECT_EQ(FromRaw(otherTag).Get(), nullptr);
    EXPECT_EQ(FromRaw(otherTag).operator->(), item) << "no tag test";
}

TEST_F(cHandleTest, StaleAfterTheObjectIsDestroyedAndItsSlotReused)
{
    tItem* const item = MakeAdded(cGUID(1, 0), "Old");
    const cHandle old(item);
    const int slot = old.GetIndex();
    delete item;
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_STREQ(old.GetName(), "<none>");

    // Run the search past the end so that the slot comes back.
    tItem* reuser = nullptr;
    // The search for a free slot continues after the last one taken, so the freed slot returns
    // once it wraps round, within kMaxObjects additions. GUIDs start at 2 to keep clear of the
    // deleted object's (1, 0).
    for (int i = 0; i < cManager::kMaxObjects && reuser == nullptr; ++i) {
        tItem* const next = MakeAdded(cGUID(i + 2, 0));
        if (next->GetHandle().GetIndex() == slot) {
            reuser = next;
        }
    }
    ASSERT_NE(reuser, nullptr);
    const cHandle fresh(reuser);
    // With equal tags the old handle is the same value as the new one and would resolve to the new
    // object, so there is nothing left to check.
    if (fresh == old) {
        GTEST_SKIP() << "the 16-bit tags collided";
    }
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(fresh.Get(), reuser);
}

TEST_F(cHandleTest, SlotsOutsideTheTableResolveToNull)
{
    MakeAdded(cGUID(1, 0));
    // The first value has index kMaxObjects, one past the last slot; the other two have index
    // 0xFFFF with tags 3 and 0xFFFF. The arrow operator skips the tag test but not this range
    // test.
    for (const uint32_t raw : {0x00010000u | cManager::kMaxObjects, 0x0003FFFFu, 0xFFFFFFFFu}) {
        const cHandle handle = FromRaw(raw);
        EXPECT_EQ(handle.Get(), nullptr) << std::hex << raw;
        EXPECT_EQ(handle.operator->(), nullptr) << std::hex << raw;
        EXPECT_STREQ(handle.GetName(), "<none>");
    }
}

TEST_F(cHandleTest, ComparesRawValuesAndEmpties)
{
    cHandle a(MakeAdded(cGUID(1, 0)));
    const cHandle b(MakeAdded(cGUID(2, 0)));
    EXPECT_NE(a, b);
    EXPECT_EQ(a < b, RawValue(a) < RawValue(b));
    EXPECT_EQ(a > b, RawValue(a) > RawValue(b));
    EXPECT_EQ(a.GetIndex(), RawValue(a) & 0xFFFFu);
    // This holds when the neighbouring slot is free. From the last slot, kMaxObjects - 1, the
    // modulo gives 0.
    EXPECT_EQ(b.GetIndex(), (a.GetIndex() + 1) % cManager::kMaxObjects) << "the search goes on from the last slot taken";
    a.Empty();
    EXPECT_EQ(a, cHandle());
    EXPECT_EQ(a.Get(), nullptr);
}

TEST_F(cHandleTest, NameOfTheObject)
{
    EXPECT_STREQ(cHandle().GetName(), "<none>");
    EXPECT_STREQ(cHandle(MakeAdded(cGUID(1, 0))).GetName(), "( Unnamed )");
    EXPECT_STREQ(cHandle(MakeAdded(cGUID(2, 0), "Hydrant")).GetName(), "Hydrant");
}

TEST_F(cHandleTest, TypedHandleGivesTheClass)
{
    tItem* const item = MakeAdded(cGUID(1, 0));
    const cHandleT<tItem> typed(item);
    EXPECT_EQ(typed.Get(), item);
    EXPECT_EQ(typed->GetGUID(), cGUID(1, 0));
    EXPECT_EQ(static_cast<cHandle>(typed), cHandle(item));
    // A handle from a file may name an object of another class: it is never taken for one.
    const cHandleT<tExternalItem> other(static_cast<cHandle>(typed));
    // The typed Get and arrow check the class and give null, while the qualified call to the base
    // Get still finds the object, so the stored value itself was kept.
    EXPECT_EQ(other.Get(), nullptr);
    EXPECT_EQ(other.operator->(), nullptr);
    EXPECT_EQ(other.cHandle::Get(), item);
}

TEST_F(cHandleTest, StreamFormIsTheKeyAndReadsBackOnlyLoadedObjects)
{
    tItem* const loaded = MakeAdded(cGUID(0x1234, 0x10));
    loaded->MarkLoaded();
    tItem* const notLoaded = MakeAdded(cGUID(0x99, 0));

    unsigned char buffer[32] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    cHandle(loaded).Write(out);
    // Offsets count bits: 33 for each non-empty key here, so the three handles take 68 of the
    // buffer's 256 bits.
    EXPECT_EQ(out.GetCurrentOffset(), 33);
    cHandle(notLoaded).Write(out);
    cHandle().Write(out);
    EXPECT_EQ(out.GetCurrentOffset(), 33 + 33 + 2) << "an empty handle is key 0 in two bits";

    cInStream in(buffer, sizeof(buffer));
    cObjectKey key;
    key.Read(in);
    // The key is the two GUID halves combined by exclusive or: 0x1234 ^ 0x10 = 0x1224.
    EXPECT_EQ(static_cast<unsigned int>(key), 0x1234u ^ 0x10u);

    cInStream again(buffer, sizeof(buffer));
    cHandle first;
    // Both start out non-empty, so a Read that left its handle untouched would fail below.
    cHandle second(loaded);
    cHandle third(loaded);
    first.Read(again);
    second.Read(again);
    third.Read(again);
    EXPECT_EQ(first, cHandle(loaded));
    EXPECT_EQ(second, cHandle()) << "not loaded";
    EXPECT_EQ(third, cHandle());
}

TEST_F(cHandleTest, SubHandlesCarryAnOddTagBelow0x8000AboveTheIndex)
{
    struct tEntry;
    for (int i = 0; i < 100; ++i) {
        // An odd tag keeps the value non-zero even for index 0: tag 1 would give 0x00010000.
        const cSubHandleT<tEntry> sub = cSubHandleT<tEntry>::Generate(i);
        EXPECT_EQ(sub.GetIndex(), i);
        const uint32_t tag = sub.GetValue() >> 16;
        EXPECT_EQ(tag & 1, 1u);
        EXPECT_LT(tag, 0x8000u);
    }
    cSubHandleT<tEntry> sub(0x00030002u);
    EXPECT_FALSE(sub.IsEmpty());
    EXPECT_EQ(sub, cSubHandleT<tEntry>(0x00030002u));
    EXPECT_NE(sub, cSubHandleT<tEntry>(0x00050002u));
    sub.Empty();
    EXPECT_TRUE(sub.IsEmpty());
}

TEST_F(cHandleTest, PairComparesBothPartsAndGivesTheContainer)
{
    struct tEntry;
    tItem* const table = MakeAdded(cGUID(1, 0));
    cHandlePairT<tItem, cSubHandleT<tEntry>> pair(cHandleT<tItem>(table), cSubHandleT<tEntry>(0x10001u));
    EXPECT_EQ(pair.Get(), table);
    auto other = pair;
    EXPECT_EQ(other, pair);
    other.sub = cSubHandleT<tEntry>(0x30001u);
    EXPECT_NE(other, pair);
    pair.Empty();
    EXPECT_EQ(pair.Get(), nullptr);
    EXPECT_TRUE(pair.sub.IsEmpty());
}

// The stored reference form inside a block. Each file holds one outer block: what the test
// writes, then a sentinel, so a reader that consumes too much or too little shows.
namespace {

class cHandleBlockTest : public cHandleTest {
protected:
    const TemporaryDataFolder m_folder;
    const std::string m_path = m_folder.Path("handles.dat");
};

} // namespace

TEST_F(cHandleBlockTest, EmptyAndStaleHandlesAreMinusOne)
{
    tItem* const item = MakeAdded(cGUID(1, 0));
    const cHandle stale(item);
    delete item;
    const Bytes bytes = WriteOuterBlock(m_path, [&](cWriteBlock& block) {
        // A null handle and one whose object is gone both store as a single word of all ones, so
        // the difference between them is lost in the file.
        cHandle().Write(block);
        stale.Write(block);
    });
    EXPECT_EQ(PayloadOfSingleBlock(bytes), Words({0xFFFFFFFF, 0xFFFFFFFF, kOuterSentinel}));

    EXPECT_EQ(ReadOuterBlock(m_path, [&](cReadBlock& block) {
        // Starts with a live object to show that -1 overwrites it and still counts as a successful
        // read. SkipRead must then consume the second word, or the sentinel check fails.
        cHandle first(MakeAdded(cGUID(2, 0)));
        EXPECT_TRUE(first.Read(block));
        EXPECT_EQ(first, cHandle());
        cHandle::SkipRead(block, &m_pool);
    }), kOuterSentinel);
}

TEST_F(cHandleBlockTest, ReferenceLayoutWithoutEmbeddedData)
{
    tItem* const item = MakeAdded(cGUID(0x0A0B0C0D, 0x01020304), "Pump");
    const cName name("Pump");
    const Bytes bytes = WriteOuterBlock(m_path, [&](cWriteBlock& block) { cHandle(item).Write(block); });
    const Bytes payload = PayloadOfSingleBlock(bytes);
    // the type id of tItem and version 1 (16 bits each), GUID, block size 0, the name (28 bytes), a
    // zero byte (the holder is on the stack, the object in a pool), padding, the sentinel.
    ASSERT_EQ(payload.size(), 4u + 8 + 4 + 28 + 4 + 4);
    // By offset: type id and version at 0, GUID at 4, block size at 12, name from 16 to 43,
    // embedded byte at 44, padding up to 48, then the sentinel, 52 bytes in all.
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 16), Words({tItem::kTypeInfo.id | (1u << 16), 0x0A0B0C0D, 0x01020304, 0}));
    EXPECT_EQ(payload[16], 20) << "the name's stored form starts with its text size";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&payload[20])), "Pump");
    EXPECT_EQ(payload[44], 0) << "embedded";

    EXPECT_EQ(ReadOuterBlock(m_path, [&](cReadBlock& block) {
        cHandle read;
        EXPECT_TRUE(read.Read(block));
        EXPECT_EQ(read, cHandle(item));
    }), kOuterSentinel);
}

TEST_F(cHandleBlockTest, ObjectInTheHoldersPoolIsEmbeddedOnceAndSkippedWhenFound)
{
    tItem* const item = MakeAdded(cGUID(7, 8), "Hose");
    item->value = 42;
    tHolder* const holder = tHolder::New(&m_pool, nullptr);
    holder->handle = cHandle(item);
    LogCapture log;
    WriteOuterBlock(m_path, [&](cWriteBlock& block) {
        holder->handle.Write(block); // embedded
        holder->handle.Write(block); // already a dependency of the file: not again
    });

    EXPECT_EQ(ReadOuterBlock(m_path, [&](cReadBlock& block) {
        holder->handle.Empty();
        // The item is still alive, so the read resolves to it and passes over the embedded copy.
        // The second reference carries no copy, hence the single log message.
        EXPECT_TRUE(holder->handle.Read(block));
        EXPECT_EQ(holder->handle, cHandle(item));
        cHandle second;
        EXPECT_TRUE(second.Read(block));
        EXPECT_EQ(second, cHandle(item));
    }), kOuterSentinel);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "Duplicate instance found [Hose]. Skipping instance in file.");
    // The holder was not given to cManager::Add, and the fixture destructor walks just the
    // manager's objects, so the test deletes it itself.
    delete holder;
}

TEST_F(cHandleBlockTest, ExternalObjectIsAnIndirectReference)
{
    tExternalItem* const item = MakeAdded<tExternalItem>(cGUID(3, 4), "Truck");
    tHolder* const holder = tHolder::New(&m_pool, nullptr);
    holder->handle = cHandle(item);
    const Bytes bytes = WriteOuterBlock(m_path, [&](cWriteBlock& block) { holder->handle.Write(block); });
    const Bytes payload = PayloadOfSingleBlock(bytes);
    ASSERT_EQ(payload.size(), 4u + 8 + 4 + 28 + 4 + 4) << "nothing follows the embedded byte";
    // The byte is 1 although the payload has the same 52 bytes as a reference without data: for an
    // external object it does not promise that a block follows.
    EXPECT_EQ(payload[44], 1);
    EXPECT_EQ(ReadOuterBlock(m_path, [&](cReadBlock& block) {
        cHandle read;
        EXPECT_TRUE(read.Read(block));
        EXPECT_EQ(read, cHandle(item));
    }), kOuterSentinel);
    delete holder;
}

TEST_F(cHandleBlockTest, LanguageSpecificObjectIsNotEmbeddedOutsideALocalisedPack)
{
    tItem* const item = MakeAdded(cGUID(5, 6));
    item->MarkLanguageSpecific();
    tHolder* const holder = tHolder::New(&m_pool, nullptr);
    holder->handle = cHandle(item);
    const Bytes payload = PayloadOfSingleBlock(WriteOuterBlock(m_path, [&](cWriteBlock& block) { holder->handle.Write(block); }));
    ASSERT_GT(payload.size(), 44u);
    // Holder and item share a pool, which is enough to embed an ordinary item, but the language
    // mark overrides that.
    EXPECT_EQ(payload[44], 0);
    delete holder;
}

TEST_F(cHandleBlockTest, UnknownTypeIdFailsCleanlyAndSkipsTheEmbeddedData)
{
    LogCapture log;
    WriteOuterBlock(m_path, [&](cWriteBlock& block) {
        // The references are written by hand, in the field order of a real one, because there is
        // no class with these ids whose object could write them.
        for (const short typeId : {short(749), short(0x7FFF)}) { // unregistered; beyond the table
            block.Write(typeId);
            block.Write(static_cast<short>(1));
            block.Write(cGUID(1, 2));
            block.Write(0u);
            cName("Ghost").Write(block);
            block.Write(static_cast<unsigned char>(1));
            // The nested block closes at the end of the loop body, before the next reference
            // starts. The reader must step over it to reach the second reference and then the
            // sentinel.
            cWriteBlock data(block.GetFile(), 3);
            data.Write(1234);
        }
    });
    EXPECT_EQ(ReadOuterBlock(m_path, [&](cReadBlock& block) {
        for (int i = 0; i < 2; ++i) {
            cHandle read(MakeAdded(cGUID(10 + i, 0)));
            EXPECT_FALSE(read.Read(block));
            EXPECT_EQ(read, cHandle());
        }
    }), kOuterSentinel);
    const std::string unknown = "Unable to create ???: [Ghost] [0x00000001, 0x00000002]";
    EXPECT_EQ(log.Messages(), (std::vector<std::string> {unknown, unknown}));
}

TEST_F(cHandleBlockTest, ReferenceToAnObjectThatIsNotThereGivesTheEmptyHandle)
{
    tItem* const item = MakeAdded(cGUID(0x77, 0), "Gone");
    WriteOuterBlock(m_path, [&](cWriteBlock& block) { cHandle(item).Write(block); });
    delete item;
    LogCapture log;
    EXPECT_EQ(ReadOuterBlock(m_path, [&](cReadBlock& block) {
        cHandle read;
        EXPECT_FALSE(read.Read(block));
        EXPECT_EQ(read, cHandle());
    }), kOuterSentinel);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "Unable to create Item: [Gone] [0x00000077, 0x00000000]");
}

// Test class, id 716: tVoiceLine : tItem, registered under the friendly name of sound data.
namespace {

class tVoiceLine : public cReflected<tVoiceLine, tItem> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tVoiceLine", .friendlyName = "Sound Data", .id = 716};

    explicit tVoiceLine(cBase* owner) : cReflected(owner) {}
};

void CollectWarnings(void* user, cLogType kind, const char* text)
{
    // The user pointer must lead to a vector of strings. Other kinds of message are dropped, so
    // the count in the test is of warnings alone.
    if (kind == cLogType_Warning) {
        static_cast<std::vector<std::string>*>(user)->push_back(text);
    }
}

} // namespace

// Only voiced sound data (language specific, or a dependency of such) ties the file to a
// language; an effect's sound and any other object write without a word.
TEST_F(cHandleBlockTest, ReferenceToVoicedSoundDataNamesTheVoiceLanguage)
{
    tVoiceLine* const line = MakeAdded<tVoiceLine>(cGUID(7, 7), "Alarm");
    line->ForceLanguageSpecific(true);
    tVoiceLine* const hiss = MakeAdded<tVoiceLine>(cGUID(9, 9), "Hiss");
    tItem* const item = MakeAdded(cGUID(8, 8), "Pump");
    std::vector<std::string> warnings;
    const cLogCallback previous = cLogSetCallback(CollectWarnings, &warnings);
    WriteOuterBlock(m_path, [&](cWriteBlock& block) {
        cHandle(line).Write(block);
        cHandle(hiss).Write(block);
        cHandle(item).Write(block);
    });
    // The callback writes into a local vector, so the earlier callback has to be back in place
    // before the test returns.
    cLogSetCallback(previous, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Sound Data [Alarm] being written to file [" + m_path + "] for language [English]");
}
