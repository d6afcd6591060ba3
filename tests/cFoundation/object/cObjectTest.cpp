/*
 * Tests objects that live in files of their own: how they are named, saved, loaded, copied,
 * assigned and marked for deletion. The fixture creates objects through a factory in a temporary
 * data folder, saves them, then calls Reload to drop the factory and load from disk with an empty
 * one. Several tests read the saved bytes directly or change single bytes at offsets worked out
 * from the block headers, so they depend on the exact file layout. A failed load still returns an
 * object, which has to be asked with DidLoadFail.
 */
#include "cFoundation/object/cObject.h"

#include "io/DataFileTestSupport.h"
#include "object/FactoryTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/platform/cLanguage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A datum whose copy takes only its own count instead of running its assignment. Not
// registered (it answers tDatum's type): only its copy matters here.
class tTally : public tDatum {
public:
    explicit tTally(cBase* owner) : tDatum(owner) {}

    int count = 0;

private:
    // The cast is unchecked, so this may run only with a tTally as the source. Assigning a plain
    // tDatum through cObject must therefore not lead here.
    void AssignCopy(const cBase* source) override { count = static_cast<const tTally*>(source)->count; }
};

// A factory in its own pool, serving that pool, inside a fresh data folder. Reload() gives a
// second, empty factory with the first one's GUID, as a later run would have.
class cObjectTest : public ::testing::Test {
protected:
    // The factory gets its GUID before the pool starts to serve objects through it.
    cObjectTest()
    {
        m_factory = tFactory::New(&m_pool, nullptr);
        m_factory->SetGUID(cGUID(0xFAC, 1));
        m_pool.SetFactory(m_factory);
    }
    // The destructor body runs before the members are destroyed, so the factory is deleted while
    // its pool and the data folder still exist.
    ~cObjectTest() override { delete m_factory; }

    // Creates the object through the factory, not with tDoc::New. EXPECT is used because the
    // ASSERT macros cannot return from a function that has a result.
    tDoc* NewDoc(const cGUID& guid, const char* name = "")
    {
        cObject* const doc = m_factory->CreateObject(tDoc::Type(), guid, false, 0, false);
        EXPECT_NE(doc, nullptr);
        doc->SetName(name);
        return static_cast<tDoc*>(doc);
    }
    tDatum* NewDatum(const cGUID& guid, const char* name = "")
    {
        cObject* const datum = m_factory->CreateObject(tDatum::Type(), guid, false, 0, false);
        EXPECT_NE(datum, nullptr);
        datum->SetName(name);
        return static_cast<tDatum*>(datum);
    }
    // The pool lets go of the factory before it is deleted, so it does not point at a dead one in
    // between. Tests take what they need from old objects, such as the save tag, before calling
    // this.
    void Reload()
    {
        m_pool.SetFactory(nullptr);
        delete m_factory;
        m_factory = tFactory::New(&m_pool, nullptr);
        m_factory->SetGUID(cGUID(0xFAC, 1));
        m_pool.SetFactory(m_factory);
    }
    // A failed load also comes back as a tDoc, so a pointer that is not null does not mean the
    // file was read.
    tDoc* LoadDoc(const cGUID& guid)
    {
        return static_cast<tDoc*>(m_factory->LoadObject(tDoc::Type(), guid, 0, nullptr, false));
    }

    // The declaration order matters: the folder is made first and removed last, after the pool is
    // gone.
    const TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"cObjectTest", 1024 * 1024, 0};
    tFactory* m_factory = nullptr;
};

// Reads four bytes, lowest first, as a word on any host: AB 12 00 00 gives 0x12AB. An offset past
// the end throws instead of reading beyond the buffer.
uint32_t WordAt(const Bytes& bytes, size_t offset)
{
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) {
        word = (word << 8) | bytes.at(offset + i);
    }
    return word;
}

} // namespace

TEST_F(cObjectTest, FileIsNamedByGUIDInTheTypesFolderWithHeaderAtFixedPlaces)
{
    // The file name is both GUID halves as eight hex digits each: 000012AB and then 00000005.
    tDoc* const doc = NewDoc(cGUID(0x12AB, 0x5), "Pump");
    doc->userData = 0xC0FFEE;
    ASSERT_TRUE(doc->Save());
    cStr name;
    doc->GetFilename(&name);
    EXPECT_EQ(std::string(name.Get()), m_folder.Path("Docs/000012AB00000005.doc"));
    doc->GetRelativeFilename(&name);
    EXPECT_EQ(std::string(name.Get()), "/Docs/000012AB00000005.doc");

    const Bytes bytes = ReadFileBytes(m_folder.Path("Docs/000012AB00000005.doc"));
    // The last fixed field is the word at 84, which ends at byte 88.
    ASSERT_GT(bytes.size(), 88u);
    // magic, platform, outer block (marker, end, version 1), header block (marker, end, version 2)
    EXPECT_EQ(WordAt(bytes, 0), cFile::kMagic);
    EXPECT_EQ(WordAt(bytes, 16), 1u);
    EXPECT_EQ(WordAt(bytes, 28), 2u);
    // The header stores where the dependency table starts, so the table can be found without
    // reading the object's own data.
    const uint32_t tableAt = WordAt(bytes, 32);
    EXPECT_EQ(WordAt(bytes, 36), doc->GetFileVersion()) << "the save tag, high half zero";
    EXPECT_EQ(WordAt(bytes, 40), 0x12ABu);
    EXPECT_EQ(WordAt(bytes, 44), 0x5u);
    // A length of 20 followed by the text at 52. The text ends in a zero byte, so it can be
    // compared as a C string.
    EXPECT_EQ(WordAt(bytes, 48), 20u) << "the stored name";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[52])), "Pump");
    EXPECT_EQ(WordAt(bytes, 76), tDoc::kTypeInfo.id);
    EXPECT_EQ(WordAt(bytes, 80), 0xC0FFEEu);
    EXPECT_EQ(WordAt(bytes, 84), 0u) << "block size";
    // The dependency table block: marker, end, version 1, count 1, the object itself.
    ASSERT_LT(tableAt + 24 + 256, bytes.size());
    EXPECT_EQ(WordAt(bytes, tableAt), 0xBBBBBBBBu);
    EXPECT_EQ(WordAt(bytes, tableAt + 8), 1u);
    EXPECT_EQ(WordAt(bytes, tableAt + 12), 1u);
    // An entry is a type id, two GUID words and a file name: 16 + 4 + 8 puts the name at 28 from
    // the table's start.
    EXPECT_EQ(WordAt(bytes, tableAt + 16), tDoc::kTypeInfo.id);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[tableAt + 28])), "./Docs/000012AB00000005.doc");

    cObject::cFileInfo info;
    // Reads the same header fields back from the path alone, without loading an object.
    ASSERT_TRUE(cObject::GetFileInfo(m_folder.Path("Docs/000012AB00000005.doc").c_str(), &info));
    EXPECT_EQ(info.guid, cGUID(0x12AB, 0x5));
    EXPECT_EQ(info.name, cName("Pump"));
    EXPECT_EQ(info.typeId, tDoc::kTypeInfo.id);
    EXPECT_EQ(info.fileVersion, doc->GetFileVersion());
    EXPECT_EQ(info.userData, 0xC0FFEEu);
}

TEST_F(cObjectTest, PlatformAndLanguageFoldersComeBeforeTheName)
{
    cStr name;
    // With both flags set the platform folder comes first and the language folder inside it.
    cObject::BuildFilename(tDoc::Type(), cGUID(1, 2), true, true, &name);
    EXPECT_EQ(std::string(name.Get()), m_folder.Path("Docs/pc/eng/0000000100000002.doc"));
    cObject::GetLocalizedFilename(tDoc::Type(), cGUID(1, 2), &name);
    EXPECT_EQ(std::string(name.Get()), m_folder.Path("Docs/eng/0000000100000002.loc"));

    // The folders follow the current text language and the platform written for.
    const cLanguage::cLanguages language = cLanguage::GetCurrentLanguage(cLanguage::kText);
    cLanguage::SetCurrentLanguage(cLanguage::kText, cLanguage::kSpanish);
    // The setter returns the previous platform, which is kept so it can be put back below.
    const unsigned int platform = cFile::SetTargetPlatformId(3);
    cObject::BuildFilename(tDoc::Type(), cGUID(1, 2), true, true, &name);
    EXPECT_EQ(std::string(name.Get()), m_folder.Path("Docs/ps2/spa/0000000100000002.doc"));
    // Language and platform are set through static functions, not on an object, so the old values
    // are restored by hand.
    cFile::SetTargetPlatformId(platform);
    cLanguage::SetCurrentLanguage(cLanguage::kText, language);
}

TEST_F(cObjectTest, SavedObjectLoadsBackByGUIDWithItsReferencesResolved)
{
    // The target is saved separately because the doc's file will hold only a reference to it.
    // Without a file of its own it could not be loaded after Reload.
    tDoc* const target = NewDoc(cGUID(0x20, 0), "Target");
    target->value = 9;
    ASSERT_TRUE(target->Save());
    tDoc* const doc = NewDoc(cGUID(0x10, 0), "Main");
    doc->value = 123;
    doc->SetNoEdit(true);
    tDatum* const inner = NewDatum(cGUID(0x30, 0), "Inner");
    inner->value = 77;
    // The chain is doc to inner to target. inner is not saved itself and travels inside the doc's
    // file.
    inner->ref = cHandle(target);
    doc->ref = cHandle(inner);
    ASSERT_TRUE(doc->Save());
    const uint16_t tag = doc->GetFileVersion();

    Reload();
    tDoc* const loaded = LoadDoc(cGUID(0x10, 0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->DidLoadFail());
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_FALSE(loaded->IsDirty());
    EXPECT_TRUE(loaded->NonEditable());
    EXPECT_EQ(loaded->GetFileVersion(), tag);
    EXPECT_EQ(std::string(loaded->GetName()), "Main");
    EXPECT_EQ(loaded->value, 123);
    // The datum came embedded in the doc's file, the target from a file of its own.
    const tDatum* const loadedInner = static_cast<const tDatum*>(loaded->ref.Get());
    ASSERT_NE(loadedInner, nullptr);
    EXPECT_EQ(loadedInner->GetGUID(), cGUID(0x30, 0));
    EXPECT_EQ(loadedInner->value, 77);
    // An embedded datum belongs to the factory's data group after loading, not to the doc that
    // refers to it.
    EXPECT_EQ(loadedInner->GetOwner(), m_factory->Data());
    const tDoc* const loadedTarget = static_cast<const tDoc*>(loadedInner->ref.Get());
    ASSERT_NE(loadedTarget, nullptr);
    EXPECT_EQ(loadedTarget->value, 9);
    // The reference and a lookup by GUID give the same object, so the target was loaded into the
    // factory and not as a private copy.
    EXPECT_EQ(m_factory->FindObject(tDoc::Type(), cGUID(0x20, 0), false), loadedTarget);
}

// An external object referenced from a file of another is loaded from its own file: only
// the objects stored in this file are listed after it.
TEST_F(cObjectTest, DependencyTableListsTheObjectThenEachReferenceWithItsExternalFiles)
{
    tDoc* const doc = NewDoc(cGUID(0x10, 0));
    doc->numDependencies = 2;
    doc->dependencies[0] = cFilename("Art/Flame.png");
    doc->dependencies[1] = cFilename("Art/Smoke.png");
    tDatum* const inner = NewDatum(cGUID(0x30, 0));
    inner->ref = cHandle(NewDoc(cGUID(0x20, 0)));
    doc->ref = cHandle(inner);
    ASSERT_TRUE(doc->Save());

    // With null arrays the call just returns the count, so a caller can size its arrays first. The
    // four are the doc, its two art files and inner. The doc with GUID 0x20 is not among them,
    // having a file of its own.
    EXPECT_EQ(doc->GetDependencies(nullptr, nullptr, nullptr), 4);
    const cType* types[4] = {};
    cGUID guids[4];
    cStr names[4];
    ASSERT_EQ(doc->GetDependencies(types, guids, names), 4);
    EXPECT_EQ(types[0], tDoc::Type());
    EXPECT_EQ(guids[0], cGUID(0x10, 0));
    EXPECT_EQ(std::string(names[0].Get()), "./Docs/0000001000000000.doc");
    // An external file has no type and an empty GUID, which is how a caller tells it from an
    // object entry.
    EXPECT_EQ(types[1], nullptr) << "an external dependency";
    EXPECT_EQ(guids[1], cGUID());
    EXPECT_EQ(std::string(names[1].Get()), "Art/Flame.png");
    EXPECT_EQ(std::string(names[2].Get()), "Art/Smoke.png");
    // inner comes at 3 because the doc's external files directly follow the doc.
    EXPECT_EQ(types[3], tDatum::Type());
    EXPECT_EQ(guids[3], cGUID(0x30, 0));
    // The match is on the file name without its folder and ignores case, so "Art" alone finds
    // nothing.
    EXPECT_TRUE(doc->HasExternalDependency(cName("SMOKE.PNG")));
    EXPECT_FALSE(doc->HasExternalDependency(cName("Art")));
    EXPECT_FALSE(inner->HasExternalDependency(cName("Smoke.png")));

    EXPECT_EQ(NewDoc(cGUID(0x99, 0))->GetDependencies(nullptr, nullptr, nullptr), -1) << "no file";
}

TEST_F(cObjectTest, EverySaveGivesANewSaveTag)
{
    tDoc* const doc = NewDoc(cGUID(0x10, 0));
    ASSERT_TRUE(doc->Save());
    const uint16_t first = doc->GetFileVersion();
    bool changed = false;
    // One equal tag is possible by chance. The test fails only if all four new saves repeat the
    // first tag.
    for (int i = 0; i < 4 && !changed; ++i) { // a new random tag equals the old one once in 65536
        ASSERT_TRUE(doc->Save());
        changed = doc->GetFileVersion() != first;
    }
    EXPECT_TRUE(changed);
    const uint16_t last = doc->GetFileVersion();
    Reload();
    EXPECT_EQ(LoadDoc(cGUID(0x10, 0))->GetFileVersion(), last);
}

TEST_F(cObjectTest, LoadTakesTheFirstFolderVariantThatExists)
{
    tDoc* const doc = NewDoc(cGUID(0x10, 0), "Spoken");
    // Makes Save write into the language folder, with no file in the plain one.
    doc->ForceLanguageSpecific(true);
    ASSERT_TRUE(doc->Save());
    ASSERT_TRUE(cFileSystem::Exists(m_folder.Path("Docs/eng/0000001000000000.doc").c_str()));
    Reload();
    // The load is given just a type and a GUID, so it has to try the folder variants itself, and
    // the loaded object reports the variant that was found.
    tDoc* const loaded = LoadDoc(cGUID(0x10, 0));
    ASSERT_FALSE(loaded->DidLoadFail());
    EXPECT_TRUE(loaded->IsLanguageSpecific());
    EXPECT_FALSE(loaded->IsPlatformSpecific());
    EXPECT_EQ(std::string(loaded->GetName()), "Spoken");
}

// Each damaged file leaves a load-failed placeholder that is never written.
TEST_F(cObjectTest, DamagedOrMissingFilesFailToLoad)
{
    const std::string path = m_folder.Path("Docs/0000001000000000.doc");
    {
        tDoc* const doc = NewDoc(cGUID(0x10, 0), "Good");
        ASSERT_TRUE(doc->Save());
    }
    const Bytes good = ReadFileBytes(path);
    struct cCase {
        const char* what;
        Bytes bytes;
    };
    // Byte 28 is the low byte of the header block's version, changed from 2 to 3.
    Bytes badHeader = good;
    badHeader[28] = 3; // header version
    Bytes badOuter = good;
    // Byte 16 is the low byte of the outer block's version, changed from 1 to 2.
    badOuter[16] = 2;
    // The truncated file ends at byte 60, in the middle of the name stored from 52 to 71.
    const cCase cases[] = {
        {"truncated", Bytes(good.begin(), good.begin() + 60)},
        {"header version", badHeader},
        {"outer version", badOuter},
        {"empty", Bytes()},
    };
    for (const cCase& c : cases) {
        // A fresh factory for each case, otherwise the load could find the object of the case
        // before instead of reading the file.
        Reload();
        WriteFileBytes(path, c.bytes);
        LogCapture log;
        tDoc* const doc = LoadDoc(cGUID(0x10, 0));
        ASSERT_NE(doc, nullptr) << c.what;
        EXPECT_TRUE(doc->DidLoadFail()) << c.what;
        // The placeholder counts as loaded, so IsLoaded alone does not tell success from failure.
        EXPECT_TRUE(doc->IsLoaded()) << c.what;
        EXPECT_FALSE(doc->IsEditable()) << c.what;
        // Save reports success without writing, which the unchanged bytes below confirm.
        EXPECT_TRUE(doc->Save()) << c.what;
        EXPECT_EQ(ReadFileBytes(path), c.bytes) << c.what << ": a placeholder is not saved";
    }
    Reload();
    EXPECT_TRUE(LoadDoc(cGUID(0x77, 0))->DidLoadFail()) << "missing file";
}

TEST_F(cObjectTest, FileOfAnotherTypeFailsToRead)
{
    // tNote shares the folder and extension of tDoc, so the same GUID leads both types to the same
    // file. The type id in the header is what tells them apart.
    cObject* const note = m_factory->CreateObject(tNote::Type(), cGUID(0x10, 0), false, 0, false);
    ASSERT_TRUE(note->Save());
    // Removed from memory so that the load below has to go to the file.
    delete note;
    cObject::cFileInfo info;
    ASSERT_TRUE(cObject::GetFileInfo(m_folder.Path("Docs/0000001000000000.doc").c_str(), &info));
    EXPECT_EQ(info.typeId, tNote::kTypeInfo.id);
    EXPECT_TRUE(LoadDoc(cGUID(0x10, 0))->DidLoadFail());
}

TEST_F(cObjectTest, DependencyCountBeyondTheBlockIsRefused)
{
    tDoc* const doc = NewDoc(cGUID(0x10, 0));
    ASSERT_TRUE(doc->Save());
    const std::string path = m_folder.Path("Docs/0000001000000000.doc");
    Bytes bytes = ReadFileBytes(path);
    const uint32_t tableAt = WordAt(bytes, 32);
    // The count word is at 12 from the table's start and its top byte 3 further on. Setting that
    // to 0x10 turns a count of 1 into 0x10000001, far more entries than the block holds.
    bytes[tableAt + 12 + 3] = 0x10; // count 0x10000001
    WriteFileBytes(path, bytes);
    LogCapture log;
    // The table is read from the file at this call, so the change shows without a Reload.
    EXPECT_EQ(doc->GetDependencies(nullptr, nullptr, nullptr), -1);
}

TEST_F(cObjectTest, StoredFlagsReplaceOnlyNoEditAndForceExternal)
{
    tDoc* const doc = NewDoc(cGUID(0x10, 0));
    ASSERT_TRUE(doc->Save());
    const std::string path = m_folder.Path("Docs/0000001000000000.doc");
    Bytes bytes = ReadFileBytes(path);
    // cObject's block follows tDatum's block header, which follows the header block.
    const uint32_t headerEnd = WordAt(bytes, 24) + 4;
    const uint32_t objectBlock = headerEnd + 12;
    // A block header is marker, end and version, 12 bytes in all. Behind the object's own header
    // sits the block with the name, whose end word is 4 bytes in. The stored flags come right
    // after that block.
    const uint32_t namedEnd = WordAt(bytes, objectBlock + 12 + 4) + 4;
    // Sets all sixteen flag bits, so any flag that is taken from the file without being meant to
    // will show up below.
    bytes[namedEnd] = 0xFF;
    bytes[namedEnd + 1] = 0xFF;
    WriteFileBytes(path, bytes);
    Reload();
    tDoc* const loaded = LoadDoc(cGUID(0x10, 0));
    ASSERT_FALSE(loaded->DidLoadFail());
    EXPECT_TRUE(loaded->NonEditable());
    EXPECT_TRUE(loaded->IsForceExternal());
    // These flags describe the object in memory, so the bits in the file must not switch them on.
    EXPECT_FALSE(loaded->IsDirty());
    EXPECT_FALSE(loaded->WasReferenceVisited(cObject::kFlag_VisitMarks));
    EXPECT_FALSE(loaded->IsRefForced());
}

TEST_F(cObjectTest, FileInfoAndNamesFromGUIDs)
{
    cObject::cFileInfo info;
    EXPECT_FALSE(cObject::GetFileInfo("anything.sch", &info));
    EXPECT_FALSE(cObject::GetFileInfo(m_folder.Path("none.doc").c_str(), &info));
    tDoc* const doc = NewDoc(cGUID(0x10, 0));
    ASSERT_TRUE(doc->Save());
    cName name;
    // The three texts tell apart a file without a name, an empty GUID and a file that is not
    // there. The result is true only for the first.
    EXPECT_TRUE(cObject::GetNameFromGUID(cGUID(0x10, 0), tDoc::Type(), false, false, &name));
    EXPECT_EQ(name, cName("( Unnamed )"));
    EXPECT_FALSE(cObject::GetNameFromGUID(cGUID(), tDoc::Type(), false, false, &name));
    EXPECT_EQ(name, cName("<none>"));
    EXPECT_FALSE(cObject::GetNameFromGUID(cGUID(0x11, 0), tDoc::Type(), false, false, &name));
    EXPECT_EQ(name, cName("<not found>"));
}

TEST_F(cObjectTest, DirtinessAndOwnersFollowTheExternalObject)
{
    tDoc* const doc = NewDoc(cGUID(0x10, 0), "Doc");
    // Made directly with doc as its owner and not through the factory, so the test deletes it
    // itself.
    tDatum* const part = tDatum::New(&m_pool, doc);
    part->SetName("Part");
    part->SetDirty();
    // The mark goes to the external owner, the object whose file would have to be saved, and not
    // to the part.
    EXPECT_TRUE(doc->IsDirty());
    EXPECT_FALSE(part->IsDirty());
    // The search for the owning object starts with the object itself, while the external owner is
    // the one with a file.
    EXPECT_EQ(cObject::GetObjectOwner(part), part);
    EXPECT_EQ(cObject::GetExternalOwner(part), doc);
    EXPECT_EQ(cObject::GetObjectOwner(m_factory->Docs()), m_factory);
    char full[256];
    EXPECT_EQ(std::string(cObject::BuildFullName(part, full)), "Part");
    EXPECT_EQ(std::string(cObject::BuildFullName(nullptr, full)), "<none>");
    m_factory->SetName("Scope");
    // The group has no name of its own to give, so the name comes from the factory that owns it.
    EXPECT_EQ(std::string(cObject::BuildFullName(m_factory->Docs(), full)), "Scope");
    EXPECT_TRUE(part->IsEditable()) << "its external owner's file does not exist";
    delete part;
}

TEST_F(cObjectTest, ReadOnlyFileMakesTheObjectNotEditable)
{
    tDoc* const doc = NewDoc(cGUID(0x10, 0));
    // An object without a file counts as editable; the file's permissions matter once it exists.
    EXPECT_TRUE(doc->IsEditable());
    ASSERT_TRUE(doc->Save());
    std::filesystem::permissions(m_folder.Path("Docs/0000001000000000.doc"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(doc->IsEditable());
    EXPECT_FALSE(doc->Save()) << "a read-only file cannot be replaced";
}

TEST_F(cObjectTest, CopyGetsANewGUIDInTheGroupOfItsType)
{
    tDoc* const doc = NewDoc(cGUID(0x10, 0), "Original");
    doc->value = 5;
    doc->SetForceExternal(true);
    cObject* const copy = static_cast<cObject*>(doc->Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetGUID(), doc->GetGUID());
    // No owner was passed, so the copy goes into the group for its type in the factory that the
    // pool serves.
    EXPECT_EQ(copy->GetOwner(), m_factory->Docs());
    EXPECT_EQ(static_cast<tDoc*>(copy)->value, 5);
    EXPECT_TRUE(copy->IsForceExternal());
    EXPECT_EQ(std::string(copy->GetName()), "Original");
    // This pool has no factory set, and a copy needs one for its GUID and group, so the result is
    // null.
    cDynamicMemPool bare("bare", 4096, 0);
    EXPECT_EQ(doc->Copy(&bare, nullptr), nullptr) << "a pool without a factory";
}

// Assignment does the object's part itself: a class whose copy is its assignment (tDatum)
// does not come back into its copy, and one whose copy is not (tTally) still gets the name
// and the flag. The force-external flag is added, never taken away; the rest stays.
TEST_F(cObjectTest, AssignmentCopiesTheNameAndAddsForceExternalWhateverTheClassCopies)
{
    tTally source(nullptr);
    source.SetName("Source");
    source.SetForceExternal(true);
    // The no-edit flag and the GUID are set so the checks below can show that assignment leaves
    // them behind.
    source.SetNoEdit(true);
    source.SetGUID(cGUID(1, 2));
    source.value = 4;
    source.count = 9;

    tDatum datum(nullptr);
    // Uses tDatum's assignment, so value arrives but count has nowhere to go.
    datum = source;
    EXPECT_STREQ(datum.GetName(), "Source");
    EXPECT_TRUE(datum.IsForceExternal());
    EXPECT_FALSE(datum.NonEditable());
    EXPECT_EQ(datum.GetGUID(), cGUID());
    EXPECT_EQ(datum.value, 4);

    tTally tally(nullptr);
    tally = source;
    EXPECT_STREQ(tally.GetName(), "Source");
    EXPECT_TRUE(tally.IsForceExternal());
    EXPECT_FALSE(tally.NonEditable());
    EXPECT_EQ(tally.value, 4);
    EXPECT_EQ(tally.count, 9);

    tDatum plain(nullptr);
    plain.SetName("Plain");
    // The reference to cObject selects the base assignment. It brings the name, while value stays
    // at 4 because that belongs to tDatum.
    static_cast<cObject&>(tally) = plain;
    EXPECT_STREQ(tally.GetName(), "Plain");
    EXPECT_TRUE(tally.IsForceExternal()) << "added, never cleared";
    EXPECT_EQ(tally.value, 4) << "the object's part only";
}

TEST_F(cObjectTest, WillBeDeletedByPoolOrByMarks)
{
    tDoc* const doc = NewDoc(cGUID(0x10, 0));
    cDynamicMemPool other("other", 4096, 0);
    EXPECT_FALSE(cObject::WillBeDeleted(nullptr, &m_pool, 0));
    // Being in the given pool is enough, even with no marks asked for.
    EXPECT_TRUE(cObject::WillBeDeleted(doc, &m_pool, 0));
    // In another pool the marks decide, and the doc has not been visited with 0x0800 yet.
    EXPECT_FALSE(cObject::WillBeDeleted(doc, &other, 0x0800));
    doc->VisitReferences(0x0800, nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(cObject::WillBeDeleted(doc, &other, 0x0800));
    EXPECT_TRUE(doc->WasReferenceVisited(0x0800));
    // A visit with another mark replaces the earlier one, so 0x0800 no longer matches.
    doc->VisitReferences(0x1000, nullptr, nullptr, nullptr, 0);
    EXPECT_FALSE(cObject::WillBeDeleted(doc, &other, 0x0800));
    // 0x0600 sets two bits, and GetDynamicallyLoadedFlags returns both of them.
    doc->VisitReferences(0x0600, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(doc->GetDynamicallyLoadedFlags(), 0x0600u);
    EXPECT_TRUE(doc->IsDynamicallyLoaded());
}
