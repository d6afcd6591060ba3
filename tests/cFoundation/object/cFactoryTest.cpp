/*
 * Tests how a factory creates, finds, cleans, stores and reloads the objects of its groups, and
 * how stored references turn back into objects. The fixture ties one factory to one pool; a test
 * typically creates objects, saves them, calls Reload to get an empty factory with the same GUID,
 * and loads again. Other tests write reference records by hand, so that missing objects, unknown
 * types and odd block sizes can be read. Pool usage is measured around those reads to show that
 * the memory comes back. Clean callbacks and the packed-write switch are shared beyond one
 * fixture, so tests that change them put the old setting back.
 */
#include "cFoundation/object/cFactory.h"

#include "support/DataFileTestSupport.h"
#include "object/FactoryTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/text/cName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {


// A factory serving its pool in a fresh data folder; Reload() replaces it by an empty one
// with the same GUID, as a later run would have.
class cFactoryTest : public ::testing::Test {
protected:
    // The members are already initialised when this body runs, so the first Reload finds a usable
    // pool and a null factory, which delete ignores.
    cFactoryTest() { Reload(); }
    // The factory lives in m_pool. Destructor bodies run before members are destroyed, so it is
    // gone before its pool is.
    ~cFactoryTest() override { delete m_factory; }

    void Reload()
    {
        // The pool lets go of the old factory before that is deleted, so it does not point at a
        // dead object while the new one is made. Pointers to objects of the old factory must not
        // be used after this call.
        m_pool.SetFactory(nullptr);
        delete m_factory;
        m_factory = tFactory::New(&m_pool, nullptr);
        m_factory->SetGUID(cGUID(0xFAC, 1));
        m_pool.SetFactory(m_factory);
    }
    template <class T>
    T* Create(const cGUID& guid, const char* name = "", bool forceRef = false)
    {
        // The object's type comes from T, which is what makes the cast below valid. The factory
        // needs a group that takes T, otherwise CreateObject returns null.
        cObject* const o = m_factory->CreateObject(T::Type(), guid, false, 0, forceRef);
        EXPECT_NE(o, nullptr);
        o->SetName(name);
        return static_cast<T*>(o);
    }

    // A stored reference written field by field.
    static void WriteReference(cWriteBlock& block, short typeId, const cGUID& guid, unsigned int blockSize,
                               const char* name, bool embedded)
    {
        // The order and width of these writes are the record's layout: type id, a short of 1,
        // GUID, block size, name, then the embedded flag. The casts matter because the type of the
        // argument decides how many bytes are written.
        block.Write(typeId);
        block.Write(static_cast<short>(1));
        block.Write(guid);
        block.Write(blockSize);
        cName(name).Write(block);
        // For a tDatum a set flag means that the object's own block follows directly, and the
        // caller has to write it.
        block.Write(static_cast<unsigned char>(embedded ? 1 : 0));
    }

    // Declared before m_path, which is built from it; members are initialised in declaration
    // order.
    const TemporaryDataFolder m_folder;
    const std::string m_path = m_folder.Path("refs.dat");
    cDynamicMemPool m_pool {"cFactoryTest", 1024 * 1024, 0};
    tFactory* m_factory = nullptr;
};

cGroup* const* groupsOf(const cFactory* factory)
{
    int count = 0;
    return factory->GetGroups(&count);
}

// Global because the clean callback receives just the object and no context. Tests clear it before
// each clean they check.
std::vector<cObject*> g_asked;

bool AskAndAllow(cObject* object)
{
    g_asked.push_back(object);
    return true;
}

} // namespace

TEST_F(cFactoryTest, ChildReachesTheParentsGroupsOnlyWhenAllowed)
{
    // The child shares the parent's pool but is linked to it by the second argument. It gets a
    // data group only, so a tNote has no place in it until the parent may be asked.
    tFactory* const child = tFactory::New(&m_pool, m_factory);
    child->MakeGroups(tFactory::kData);
    EXPECT_EQ(child->GetParentFactory(), m_factory);
    EXPECT_EQ(m_factory->GetParentFactory(), nullptr);
    EXPECT_EQ(child->FindGroup(tDatum::Type()), child->Data());
    EXPECT_EQ(child->FindGroup(tNote::Type()), nullptr);
    EXPECT_EQ(child->CreateObject(tNote::Type(), cGUID(1, 0), false, 0, false), nullptr);
    EXPECT_EQ(child->FindGroup(tDoc::Type()), child->Data()) << "a tDoc is a tDatum";
    child->allowParentCreate = true;
    // The parent's groups stand in the order docs, data, notes, so index 2 is the one for tNote.
    EXPECT_EQ(child->FindGroup(tNote::Type()), groupsOf(m_factory)[2]);

    cObject* const note = Create<tNote>(cGUID(5, 0));
    cObject* const datum = Create<tDatum>(cGUID(6, 0));
    EXPECT_EQ(child->FindObject(tNote::Type(), cGUID(5, 0), true), note);
    EXPECT_EQ(child->FindObject(tDatum::Type(), cGUID(6, 0), true), datum) << "the parent's, after the child's";
    // With the last argument false the search stays in the child, even though allowParentCreate is
    // set.
    EXPECT_EQ(child->FindObject(tDatum::Type(), cGUID(6, 0), false), nullptr);

    // The parent's list first, each object once.
    cObject* const own = child->CreateObject(tDatum::Type(), cGUID(7, 0), false, 0, false);
    cObject* list[8] = {};
    int count = 0;
    child->BuildObjectList(tDatum::Type(), list, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0], datum);
    EXPECT_EQ(list[1], own);
    // The count is both input and output. The parent's call lists datum; the child's call then
    // finds it already listed and adds just its own object, giving 2 and not 3.
    count = 0;
    m_factory->BuildObjectList(tDatum::Type(), list, &count);
    child->BuildObjectList(tDatum::Type(), list, &count);
    EXPECT_EQ(count, 2);
    // Deleted here, while the parent it points to still exists; the fixture deletes the parent
    // later.
    delete child;
}

TEST_F(cFactoryTest, CleanDeletesWhatNothingReferences)
{
    tDoc* const loose = Create<tDoc>(cGUID(1, 0), "Loose");
    tDoc* const kept = Create<tDoc>(cGUID(2, 0), "Kept");
    tDatum* const holder = Create<tDatum>(cGUID(3, 0));
    // This reference held by an object is what keeps the second tDoc. The holder has no reference
    // to itself, yet the callback is not asked about it.
    holder->ref = cHandle(kept);
    // A handle in local code does not keep its object: the clean still deletes it, and the handle
    // then reads null.
    const cHandle looseHandle(loose);
    // The callback is static and outlives the test, so the previous one is kept and set again at
    // the end.
    const auto previous = cGroup::SetCleanNotify(AskAndAllow);

    g_asked.clear();
    EXPECT_TRUE(m_factory->Clean(true));
    EXPECT_EQ(g_asked, std::vector<cObject*> {loose});
    EXPECT_EQ(looseHandle.Get(), loose) << "checking deletes nothing";

    g_asked.clear();
    EXPECT_TRUE(m_factory->Clean(false));
    EXPECT_EQ(g_asked, std::vector<cObject*> {loose});
    EXPECT_EQ(looseHandle.Get(), nullptr);
    EXPECT_EQ(m_factory->FindObject(tDoc::Type(), cGUID(2, 0), false), kept);
    EXPECT_EQ(holder->ref.Get(), kept);

    // A veto keeps the object and fails the clean.
    holder->ref.Empty();
    // With the holder's reference emptied, the second tDoc is now up for deletion too, and a
    // callback returning false stops it.
    cGroup::SetCleanNotify([](cObject*) { return false; });
    EXPECT_FALSE(m_factory->Clean(false));
    EXPECT_EQ(m_factory->FindObject(tDoc::Type(), cGUID(2, 0), false), kept);
    cGroup::SetCleanNotify(previous);
}

TEST_F(cFactoryTest, GroupsAreStoredWithTheFactoryAndReadBack)
{
    tDatum* const forced = Create<tDatum>(cGUID(3, 0), "Forced");
    forced->value = 31;
    forced->ref = cHandle(Create<tDoc>(cGUID(4, 0), "Linked"));
    // The tDatum is stored with the factory, but the tDoc it refers to is saved by itself. Without
    // this step the reference would have nothing to load after Reload.
    static_cast<cObject*>(forced->ref.Get())->Save();
    ASSERT_TRUE(m_factory->Save());

    Reload();
    ASSERT_TRUE(m_factory->Load());
    const tDatum* const datum = static_cast<const tDatum*>(m_factory->FindObject(tDatum::Type(), cGUID(3, 0), false));
    ASSERT_NE(datum, nullptr);
    // The object was created with forceRef left false, yet it comes back with a forced reference.
    EXPECT_TRUE(datum->IsRefForced());
    EXPECT_EQ(datum->value, 31);
    ASSERT_NE(datum->ref.Get(), nullptr);
    EXPECT_EQ(std::string(datum->ref.GetName()), "Linked");
}

TEST_F(cFactoryTest, StoredGroupThatDoesNotMatchIsSkippedAndTheNextOneRead)
{
    Create<tDatum>(cGUID(3, 0), "Datum");
    cObject* const note = Create<tNote>(cGUID(5, 0), "Note", true);
    ASSERT_TRUE(note->Save());
    ASSERT_TRUE(m_factory->Save());

    Reload();
    // Slot 1 held data when the file was written and now expects notes. The stored data group does
    // not fit and is skipped; the stored notes that follow still land in slot 1.
    m_factory->MoveGroup(2, 1); // local groups: docs, notes, none
    LogCapture log;
    ASSERT_TRUE(m_factory->Load());
    EXPECT_EQ(std::count(log.Messages().begin(), log.Messages().end(),
                         "Read failed for previously saved group.  Group has been skipped."), 1);
    int count = 0;
    cGroup* const* const groups = m_factory->GetGroups(&count);
    ASSERT_NE(groups[1], nullptr);
    const cObject* const read = groups[1]->FindObject(cGUID(5, 0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(read->GetName()), "Note");
    EXPECT_TRUE(read->IsRefForced());
}

TEST_F(cFactoryTest, LocalisedObjectsAreSavedApartAndLoadedByReference)
{
    tDoc* const spoken = Create<tDoc>(cGUID(8, 0), "Spoken");
    spoken->ForceLanguageSpecific(true);
    ASSERT_TRUE(spoken->Save());
    // The language-specific tDoc is referenced by a tDatum; the plain one below serves as the
    // counterexample that must not be loaded.
    Create<tDatum>(cGUID(3, 0))->ref = cHandle(spoken);
    Create<tDoc>(cGUID(9, 0), "Plain")->SetName("Plain");
    m_factory->SaveLocalized();
    cStr path;
    m_factory->GetLocalizedFilename(&path);
    // The file name is the factory's GUID as two words of eight hex digits: 0xFAC and 1 give
    // 00000FAC and 00000001.
    EXPECT_EQ(std::string(path.Get()), m_folder.Path("Factories/eng/00000FAC00000001.loc"));

    Reload();
    // Load is not called after Reload, so an object found below can have come in only through the
    // localized file.
    m_factory->LoadLocalized();
    const cObject* const loaded = m_factory->FindObject(tDoc::Type(), cGUID(8, 0), false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->DidLoadFail());
    EXPECT_TRUE(loaded->IsLanguageSpecific());
    EXPECT_EQ(std::string(loaded->GetName()), "Spoken");
    EXPECT_EQ(m_factory->FindObject(tDoc::Type(), cGUID(9, 0), false), nullptr) << "not language specific";
}

TEST_F(cFactoryTest, MissingReferencesBecomeNamedPlaceholders)
{
    WriteOuterBlock(m_path, [&](cWriteBlock& block) {
        WriteReference(block, tDatum::kTypeInfo.id, cGUID(0x42, 0), 0, "ABCDEFGHIJKLMNOPQRS", false);
        WriteReference(block, tDoc::kTypeInfo.id, cGUID(0x43, 0), 0, "NoFile", true); // its own file is missing
    });
    tDatum* const holder = Create<tDatum>(cGUID(1, 0));
    LogCapture log;
    EXPECT_EQ(ReadOuterBlock(m_path, [&](cReadBlock& block) {
        EXPECT_TRUE(holder->ref.Read(block));
        // Skipping a reference still resolves it: the placeholder for 0x43 is found in the factory
        // afterwards, although no handle received it.
        cHandle::SkipRead(block, &m_pool);
    }), kOuterSentinel);
    const cObject* const placeholder = holder->ref.Get();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->DidLoadFail());
    // The stored name has 19 letters. The placeholder keeps the first 18 and ends in an asterisk,
    // so the result is again 19 long; the shorter NoFile simply gains the asterisk. The log shows
    // both names unmarked.
    EXPECT_EQ(std::string(placeholder->GetName()), "ABCDEFGHIJKLMNOPQR*");
    EXPECT_EQ(placeholder->GetOwner(), m_factory->Data());
    const cObject* const noFile = m_factory->FindObject(tDoc::Type(), cGUID(0x43, 0), false);
    ASSERT_NE(noFile, nullptr);
    EXPECT_TRUE(noFile->DidLoadFail());
    EXPECT_EQ(std::string(noFile->GetName()), "NoFile*");
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0], "Unable to load Datum: [ABCDEFGHIJKLMNOPQRS] [0x00000042, 0x00000000]");
    EXPECT_EQ(log.Messages()[1], "Unable to load Doc: [NoFile] [0x00000043, 0x00000000]");
}

// A stored block size is a hint measured by another build: too large a size gets no block,
// too small a one gives up the rest to the pool.
TEST_F(cFactoryTest, EmbeddedObjectsLoadWhateverTheStoredBlockSize)
{
    const unsigned int sizes[] = {0, 8, 4096, 0x7FFFFFF0u};
    WriteOuterBlock(m_path, [&](cWriteBlock& block) {
        uint32_t word0 = 0x50;
        for (const unsigned int size : sizes) {
            // The counter is raised before use, so the four objects get 0x51 to 0x54, matching
            // sizes[0] to sizes[3]. Each also stores its number as its value, which shows that
            // every block reached the right object.
            WriteReference(block, tDatum::kTypeInfo.id, cGUID(++word0, 0), size, "Sized", true);
            tDatum data(nullptr);
            data.value = static_cast<int>(word0);
            data.Write(block.GetFile());
        }
        WriteReference(block, 0x7FFF, cGUID(0x60, 0), 0, "Ghost", true); // a type id beyond the table
        // Stands for the unknown object's data. The reader cannot interpret it but must step over
        // the whole block, or the outer sentinel would not be found.
        cWriteBlock data(block.GetFile(), 1);
        data.Write(1234);
    });
    LogCapture log;
    const unsigned int usedBefore = m_pool.GetAllocator()->GetUsedSize();
    EXPECT_EQ(ReadOuterBlock(m_path, [&](cReadBlock& block) {
        for (uint32_t word0 = 0x51; word0 <= 0x54; ++word0) {
            cHandle::SkipRead(block, &m_pool);
            const tDatum* const read =
                static_cast<const tDatum*>(m_factory->FindObject(tDatum::Type(), cGUID(word0, 0), false));
            ASSERT_NE(read, nullptr) << word0;
            EXPECT_EQ(read->value, static_cast<int>(word0));
            // The size from the file is kept as it was, even where the pool could not supply it:
            // 0x53 gives sizes[2], 4096, and 0x54 gives 0x7FFFFFF0.
            EXPECT_EQ(read->GetBlockSize(), sizes[word0 - 0x51]);
            EXPECT_TRUE(read->IsLoaded());
            EXPECT_FALSE(read->DidLoadFail());
        }
        tDatum* const holder = Create<tDatum>(cGUID(0x70, 0));
        // An unknown type gives no placeholder: the read reports failure and the handle stays
        // empty.
        EXPECT_FALSE(holder->ref.Read(block));
        EXPECT_EQ(holder->ref, cHandle());
    }), kOuterSentinel);
    EXPECT_EQ(m_factory->FindObject(tDatum::Type(), cGUID(0x60, 0), false), nullptr);
    m_factory->Data()->RemoveAll();
    EXPECT_EQ(m_pool.GetAllocator()->GetUsedSize(), usedBefore) << "every object and chunk given back";
}

// An object read while another's block is open gets no share of that chunk when it has
// none of its own (no size, one the pool refuses, one it does not fit): the reader's
// deletion frees the whole chunk, and what was carved from it with it.
TEST_F(cFactoryTest, ObjectReadInsideAnotherOutlivesItWithoutAChunkOfItsOwn)
{
    const cGUID readerGuid(0x81, 0);
    const cGUID nestedGuid(0x82, 0);
    for (const unsigned int nestedSize : {0u, 8u, 0x7FFFFFF0u}) {
        SCOPED_TRACE(nestedSize);
        WriteOuterBlock(m_path, [&](cWriteBlock& block) {
            WriteReference(block, tDatum::kTypeInfo.id, readerGuid, 4096, "Reader", true);
            cWriteBlock reader(block.GetFile(), 1); // as tDatum::Write, with the reference embedded
            // The qualified call writes the cObject part alone. The tDatum part is then written by
            // hand, so that its reference can carry an embedded object.
            tDatum(nullptr).cObject::Write(block.GetFile());
            reader.Write(0x81);
            WriteReference(reader, tDatum::kTypeInfo.id, nestedGuid, nestedSize, "Nested", true);
            tDatum nested(nullptr);
            nested.value = 0x82;
            nested.Write(block.GetFile());
        });
        // Taken anew in each round, so each nested size must by itself give back all it used.
        const unsigned int usedBefore = m_pool.GetAllocator()->GetUsedSize();
        EXPECT_EQ(ReadOuterBlock(m_path, [&](cReadBlock& block) { cHandle::SkipRead(block, &m_pool); }),
                  kOuterSentinel);
        cObject* const reader = m_factory->FindObject(tDatum::Type(), readerGuid, false);
        const tDatum* const nested =
            static_cast<const tDatum*>(m_factory->FindObject(tDatum::Type(), nestedGuid, false));
        ASSERT_NE(reader, nullptr);
        ASSERT_NE(nested, nullptr);
        ASSERT_EQ(static_cast<const tDatum*>(reader)->ref.Get(), nested);

        const uintptr_t chunk = reinterpret_cast<uintptr_t>(reader); // the reader opens its chunk
        const uintptr_t at = reinterpret_cast<uintptr_t>(nested);
        // The range is the 4096 bytes stored as the reader's block size. An address inside it
        // would die with the reader.
        EXPECT_FALSE(chunk <= at && at < chunk + 4096) << "carved from the reader's chunk";
        // The reader is deleted first, with its chunk; the nested object must still be whole.
        m_factory->Data()->RemoveAll();
        EXPECT_EQ(m_pool.GetAllocator()->GetUsedSize(), usedBefore) << "every object and chunk given back";
    }
}

TEST_F(cFactoryTest, DefaultsAndNameOfItsPools)
{
    EXPECT_TRUE(m_factory->IsFactoryReloaded());
    EXPECT_EQ(m_factory->GetReferenceMask(), 0x800u);
    m_factory->SetFactoryReloaded(false);
    EXPECT_FALSE(m_factory->IsFactoryReloaded());
    // Naming the factory also names the pool it serves.
    m_factory->SetName("Region");
    EXPECT_EQ(std::string(m_pool.GetName()), "Region");
    EXPECT_EQ(m_factory->CopyObject(Create<tDatum>(cGUID(1, 0)), cGUID(2, 0))->GetOwner(), m_factory->Data());
    // Leaves the factory with a docs group, so loading a tDatum below finds no group and returns
    // null.
    m_factory->MakeGroups(tFactory::kDocs);
    EXPECT_EQ(m_factory->CopyObject(Create<tDoc>(cGUID(1, 0)), cGUID(2, 0))->GetGUID(), cGUID(2, 0));
    EXPECT_EQ(m_factory->LoadObject(tDatum::Type(), cGUID(3, 0), 0, nullptr, false), nullptr) << "no group";
}

// The contained slots are a map's region slots: an empty one is passed over.
TEST_F(cFactoryTest, PoolResetIsToldToTheObjectsOfItsGroupsAndContainedFactories)
{
    tFactory* const inner = tFactory::New(&m_pool, m_factory);
    // Slot 0 stays null while the count is 2, so the walk has to pass over it to reach inner in
    // slot 1.
    m_factory->contained[1] = inner;
    m_factory->numContained = 2;
    tDatum* const own = Create<tDatum>(cGUID(1, 0));
    tDoc* const doc = Create<tDoc>(cGUID(2, 0));
    tDatum* const nested = static_cast<tDatum*>(inner->CreateObject(tDatum::Type(), cGUID(3, 0), false, 0, false));
    cDynamicMemPool other("other", 4096, 0);
    m_factory->OnMemPoolReset(&other, 0x800);
    const tDatum* const told[] = {own, doc, nested};
    for (const tDatum* const object : told) {
        EXPECT_EQ(object->resetPool, &other);
        EXPECT_EQ(object->resetFlags, 0x800u);
    }
    EXPECT_TRUE(m_factory->Clean(false));
    // Takes inner out of the walk before it is deleted, so the outer factory does not visit a dead
    // one later.
    m_factory->numContained = 0;
    delete inner;
}

// In a packed file an external object of another pool is stored with the reference only
// while the factory of its pool is marked reloaded.
TEST_F(cFactoryTest, PackedFileEmbedsObjectsOfAnotherPoolOnlyFromAReloadedFactory)
{
    cDynamicMemPool otherPool("other", 64 * 1024, 0);
    tFactory* const other = tFactory::New(&otherPool, nullptr);
    // The link from pool to factory is needed for the reloaded mark to be found from the object
    // being written.
    otherPool.SetFactory(other);
    cObject* const doc = other->CreateObject(tDoc::Type(), cGUID(4, 0), false, 0, false);
    tDatum* const holder = Create<tDatum>(cGUID(1, 0));
    holder->ref = cHandle(doc);
    // The switch is static, so its old state is kept and restored after the loop.
    const bool wasPacked = cFile::EnablePackedWrites(true);
    for (const bool reloaded : {false, true}) {
        other->SetFactoryReloaded(reloaded);
        cFile file;
        ASSERT_TRUE(file.Create(m_path.c_str()));
        {
            // The inner scope ends the block before the file is closed.
            cWriteBlock block(file, 1);
            holder->ref.Write(block);
        }
        ASSERT_TRUE(file.Close(false));
        const Bytes payload = PayloadOfSingleBlock(ReadFileBytes(m_path));
        ASSERT_GT(payload.size(), 16u);
        // The flag follows the type id (2 bytes), the short (2), the GUID (8) and the block size
        // (4), which puts it at offset 16 when no name is stored.
        EXPECT_EQ(payload[16], reloaded ? 1 : 0) << "embedded, no name in a packed file";
    }
    cFile::EnablePackedWrites(wasPacked);
    // Deleted before otherPool, which holds its memory, goes out of scope.
    delete other;
}
