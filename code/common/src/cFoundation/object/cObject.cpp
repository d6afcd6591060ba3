/*
 * Saves, loads and locates objects that are identified by a GUID and stored in files of their own.
 * A file is an outer block holding a header, the object's data and, for platform 0, a table of
 * dependencies whose position is patched into the header afterwards. Filenames are built from the
 * shared data directory, the type's folder, optional platform and language folders and the GUID.
 * The rest keeps objects in step with the manager and their group, marks references during a visit
 * and answers questions about owners.
 */
#include "cFoundation/object/cObject.h"

#include "cFoundation/object/cBaseNotify.h"
#include "cFoundation/object/cFactory.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/object/cGroup.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/system/cSetPlatform.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/io/cWriteBlock.h"

template class cReflected<cObject, cNamed>;

namespace {

// Folder names of the platforms, by platform id.
// Files written for another platform go to that platform's folder; an id without a name
// falls back to the PC's.
const char* GetTargetPlatformFolder()
{
    const char* const name = cGetPlatformName(cFile::GetTargetPlatformId());
    return name != nullptr ? name : cGetPlatformName(0);
}

const char* GetTextLanguageFolder()
{
    return cLanguage::GetLanguageShortName(cLanguage::GetCurrentLanguage(cLanguage::kText));
}

const char* FolderOf(const cType* type)
{
    return type->GetDataDirectory() != nullptr ? type->GetDataDirectory() : "";
}

const char* ExtensionOf(const cType* type)
{
    return type->GetFileExtension() != nullptr ? type->GetFileExtension() : "";
}

// The bytes one stored dependency takes: type id, GUID and name.
constexpr unsigned int kDependencyEntrySize = 4 + 8 + cObject::kDependencyNameSize;

void WriteDependency(cWriteBlock& block, uint32_t typeId, const cGUID& guid, const char* name)
{
    // The whole buffer is written whatever the name's length, so entries all have the same size,
    // on which the count check in GetDependencies relies. Zeroing it first keeps leftover stack
    // bytes out of the file.
    char text[cObject::kDependencyNameSize] = {};
    cStrCopy(text, name, cObject::kDependencyNameSize);
    block.Write(typeId);
    block.Write(guid);
    block.Write(cObject::kDependencyNameSize, text);
}

// Each recorded object, followed by its external dependencies, under a data folder of ".".
void WriteDependencyTable(cFile& file)
{
    const int numObjects = file.GetNumDependencies();
    // The count is stored ahead of the entries, so the external dependencies are added up before
    // anything is written.
    int count = numObjects;
    for (int i = 0; i < numObjects; ++i) {
        count += file.GetDependency(i)->GetNumExternalDependencies();
    }
    cWriteBlock block(file, cObject::kDependencyVersion);
    block.Write(count);
    // The data directory is shared state, so the old value is copied here and must be put back on
    // every way out. With "." in place, names come out like "./tex/GUID.ext" and don't depend on
    // where the data lies.
    const cStr dataDir("%s", cFile::GetDataDirectory());
    cFile::SetDataDirectory(".");
    for (int i = 0; i < numObjects; ++i) {
        const cObject* const object = file.GetDependency(i);
        cStr name;
        object->GetFilename(&name);
        WriteDependency(block, object->GetType()->GetTypeId(), object->GetGUID(), name);
        for (int d = 0; d < object->GetNumExternalDependencies(); ++d) {
            cFilename dependency;
            object->GetExternalDependency(d, &dependency);
            WriteDependency(block, cObject::kExternalDependencyId, cGUID(), dependency);
        }
    }
    cFile::SetDataDirectory(dataDir);
}

} // namespace

cObject::cObject(cBase* owner) : cReflected(owner)
{
    // Sent before any derived constructor has run, so a virtual call made by a listener reaches
    // the version in cObject.
    cBaseNotify::Notify(cBaseNotify::kObjectCreated, this);
}

// An object its group made but the table refused has no handle, yet is in the group's ring.
cObject::~cObject()
{
    cBase* const owner = GetOwner();
    if (m_pGroupNext != nullptr && owner != nullptr && owner->IsA(cGroup::Type())) {
        static_cast<cGroup*>(owner)->OnObjectDeleted(this);
    }
    // Done while the members are still alive, since Remove works out the bin from the object's
    // key.
    if (m_handle != cHandle()) {
        cManager::Remove(this);
    }
}

// Not through AssignCopy: a derived class's AssignCopy runs its own assignment, which
// comes here.
cObject& cObject::operator=(const cObject& source)
{
    cNamed::operator=(source);
    // Forced externality can be gained by assignment but not lost. The handle and the GUID stay
    // this object's own.
    m_flags |= source.m_flags & kFlag_ForceExternal;
    return *this;
}

cBase* cObject::Copy(cMemPool* pool, cBase* /*owner*/) const
{
    // The copy is made by the pool's factory under a fresh GUID. Without a pool, or with a pool
    // that has no factory, the result is null.
    cFactory* const factory = pool != nullptr ? pool->GetFactory() : nullptr;
    return factory != nullptr ? factory->CopyObject(this, cGUID::Generate()) : nullptr;
}

void cObject::SetDirty()
{
    // An external object carries the dirty mark itself; for others the base class decides where
    // the change is recorded.
    if (IsExternal()) {
        SetFlag(kFlag_Dirty, true);
    } else {
        cNamed::SetDirty();
    }
}

bool cObject::IsEditable() const
{
    if (HasFlag(kFlag_NoEdit | kFlag_LoadFailed)) {
        return false;
    }
    if (!IsExternal()) {
        return cNamed::IsEditable();
    }
    cStr name;
    GetFilename(&name);
    return !cFileSystem::IsReadOnly(name);
}

void cObject::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                              unsigned int /*flags*/)
{
    if (visit != nullptr) {
        visit(referrer, this, context);
    }
    // Only objects with a handle are marked; one outside the table is therefore entered anew each
    // time it is referenced.
    if (m_handle != cHandle()) {
        m_flags |= static_cast<uint16_t>(mask & kFlag_VisitMarks);
    }
}

void cObject::VisitReferenced(cBase* object, unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                              unsigned int flags)
{
    if (object == nullptr) {
        return;
    }
    // An object already marked for this mask is reported but not entered again, which ends cycles:
    // if A and B refer to each other, the way back from B only reports A.
    if (object->IsA(cObject::Type()) && static_cast<cObject*>(object)->WasReferenceVisited(mask)) {
        if (visit != nullptr) {
            visit(referrer, object, context);
        }
    } else {
        object->VisitReferences(mask, referrer, visit, context, flags);
    }
}

void cObject::Write(cFile& file) const
{
    WriteBlock(file, kVersion,
        [&](cWriteBlock& block) { block.Write(static_cast<unsigned short>(m_flags & kFlag_Stored)); });
}

// Only the stored bits are taken from the file: the others are this object's state.
bool cObject::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        // Blocks older than version 2 hold no flags, so the current ones are kept.
        if (block.GetVersion() >= 2) {
            unsigned short stored = 0;
            block.Read(stored);
            m_flags = static_cast<uint16_t>((m_flags & ~kFlag_Stored) | (stored & kFlag_Stored));
        }
        if (file.IsPacked()) {
            SetFlag(kFlag_Dirty, true);
        }
        return true;
    });
}

bool cObject::Save()
{
    // Reports success without touching the file, so an object that failed to load can't overwrite
    // the data it was meant to hold.
    if (DidLoadFail()) {
        return true;
    }
    cStr name;
    GetFilename(&name);
    cFile file;
    if (!file.Create(name)) {
        return false;
    }
    // Recorded before the table is written, so the object itself is among its entries.
    file.AddDependency(this);
    {
        // The inner scope ends this block before the file is closed below.
        cWriteBlock outer(file, kOuterVersion);
        const unsigned int offsetAt = WriteHeader(file);
        Write(file);
        if (cFile::GetTargetPlatformId() == 0) {
            const unsigned int tableAt = file.GetCurrentPos();
            // Goes back to overwrite the placeholder from WriteHeader, then returns to the end.
            // With the field at 12 and the table at 900, the value 900 is written at 12 and
            // writing resumes at 900. The header block has ended by now, so the outer one does the
            // writing.
            file.SetCurrentPos(offsetAt);
            outer.Write(tableAt);
            file.SetCurrentPos(tableAt);
            WriteDependencyTable(file);
        }
    }
    SetFlag(kFlag_Dirty, false);
    return file.Close(false);
}

bool cObject::Load()
{
    struct cVariant {
        bool platformSpecific;
        bool languageSpecific;
    };
    // Ordered from the most specific file to the plain one, and the first that exists wins. If
    // none does, the plain name is left and opening it fails.
    static constexpr cVariant kVariants[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    cStr name;
    for (const cVariant& variant : kVariants) {
        BuildFilename(GetType(), m_guid, variant.platformSpecific, variant.languageSpecific, &name);
        // The flags follow the variant being tried, so a later GetFilename leads to the file that
        // was found.
        ForcePlatformSpecific(variant.platformSpecific);
        ForceLanguageSpecific(variant.languageSpecific);
        if (cFileSystem::Exists(name)) {
            break;
        }
    }
    cFile file;
    if (!file.Open(name)) {
        return false;
    }
    bool read = false;
    cFileInfo info;
    {
        cReadBlock outer(file, kOuterVersion, false);
        if (outer.GetVersion() == kOuterVersion && ReadHeader(file, &info)) {
            // Must come before Read, which sets the flag again for packed files; clearing it
            // afterwards would lose that mark.
            SetFlag(kFlag_Dirty, false);
            read = Read(file, cMemPool::GetPoolFromPtr(this));
        } else {
            cLogWarn_("cObject: [%s] is not an object file.", name.Get());
        }
        // Passes over what was not read, such as the dependency table after the object's data.
        outer.Skip();
    }
    // Tells that a file was opened and gone through, not that reading worked; the return value
    // tells that.
    SetFlag(kFlag_Loaded, true);
    m_fileVersion = info.fileVersion;
    file.Close(true);
    return read;
}

void cObject::GetExternalDependency(int /*index*/, cFilename* /*out*/) const {}

unsigned int cObject::WriteHeader(cFile& file)
{
    cWriteBlock block(file, kHeaderVersion);
    // The position of the table is not known yet, so its field is filled with its own offset and
    // that offset is returned for Save to patch. The field comes first because GetDependencies
    // reads it and skips the rest. The order of the writes must match ReadHeader.
    const unsigned int offsetAt = file.GetCurrentPos();
    block.Write(offsetAt);
    // Each save draws a new 16-bit tag from a fresh GUID, so two saves of one object will usually
    // differ: 0xABCD1234 gives 0x1234.
    m_fileVersion = static_cast<uint16_t>(cGUID::Generate().word1 & 0xFFFFu);
    block.Write(static_cast<unsigned int>(m_fileVersion));
    block.Write(m_guid);
    cName(GetName()).Write(block);
    block.Write(static_cast<unsigned int>(GetType()->GetTypeId()));
    block.Write(static_cast<unsigned int>(GetUserData()));
    block.Write(static_cast<unsigned int>(m_blockSize));
    return offsetAt;
}

bool cObject::ReadHeader(cFile& file, cFileInfo* out)
{
    cReadBlock block(file, kHeaderVersion, false);
    // A header newer than this code is refused, while older ones are accepted.
    if (block.GetVersion() > kHeaderVersion) {
        block.Skip();
        return false;
    }
    unsigned int ignoredOffset = 0;
    unsigned int saveTag = 0;
    block.Read(ignoredOffset);
    block.Read(saveTag);
    block.Read(out->guid);
    out->name.Read(block);
    block.Read(out->typeId);
    block.Read(out->userData);
    // The block size came with version 2, so older headers report 0.
    out->blockSize = 0;
    if (block.GetVersion() >= 2) {
        block.Read(out->blockSize);
    }
    out->fileVersion = static_cast<uint16_t>(saveTag);
    return true;
}

bool cObject::GetFileInfo(const char* path, cFileInfo* out)
{
    // Refused by extension, before the file is opened.
    if (cCheckFileExt(path, "sch")) {
        return false;
    }
    cFile file;
    if (!file.Open(path)) {
        return false;
    }
    cReadBlock outer(file, kOuterVersion, false);
    return outer.GetVersion() == kOuterVersion && ReadHeader(file, out);
}

int cObject::GetDependencies(cFile& file, const cType** types, cGUID* guids, cStr* names)
{
    // Reading starts at the current position, so the file must stand at its beginning, also for a
    // second call. Failures give -1, which differs from 0 for a table without entries.
    cReadBlock outer(file, kOuterVersion, false);
    if (outer.GetVersion() != kOuterVersion) {
        return -1;
    }
    unsigned int tableAt = 0;
    {
        cReadBlock header(file, kHeaderVersion, false);
        if (header.GetVersion() > kHeaderVersion) {
            return -1;
        }
        header.Read(tableAt);
        header.Skip();
    }
    // The header scope has closed, so the position can be moved freely to the table.
    file.SetCurrentPos(tableAt);
    cReadBlock table(file, kDependencyVersion, false);
    int count = -1;
    if (table.GetVersion() == kDependencyVersion) {
        table.Read(count);
    }
    // A count the block cannot hold is damage, not a table.
    if (count < 0 || static_cast<unsigned int>(count) > table.GetBytesLeft() / kDependencyEntrySize) {
        cLogWarn_("cObject: [%s] holds no readable dependency table.", file.GetFilename());
        table.Skip();
        return -1;
    }
    // Without all three arrays only the count is returned. A caller can ask for it first and then
    // pass arrays with room for that many entries, as their size is not checked here.
    if (types != nullptr && guids != nullptr && names != nullptr) {
        for (int i = 0; i < count; ++i) {
            unsigned int typeId = 0;
            char text[kDependencyNameSize] = {};
            table.Read(typeId);
            table.Read(guids[i]);
            table.Read(kDependencyNameSize, text);
            // A stored name may fill every byte, so the end is forced before the text is used as a
            // string.
            text[kDependencyNameSize - 1] = '\0';
            types[i] = cType::GetTypeFromId(typeId);
            names[i].Set("%s", text);
        }
    }
    table.Skip();
    return count;
}

int cObject::GetDependencies(const cType** types, cGUID* guids, cStr* names) const
{
    cStr name;
    GetFilename(&name);
    cFile file;
    if (!file.Open(name)) {
        return -1;
    }
    return GetDependencies(file, types, guids, names);
}

void cObject::BuildFilename(const cType* type, const cGUID& guid, bool platformSpecific, bool languageSpecific,
                            cStr* out)
{
    char text[cGUID::kTextLength + 1];
    // Platform comes before language: with both set, a path looks like "data/tex/pc/en/GUID.ext".
    // With neither, the file lies directly in the type's folder.
    out->Set("%s/%s/", cFile::GetDataDirectory(), FolderOf(type));
    if (platformSpecific) {
        out->Append("%s/", GetTargetPlatformFolder());
    }
    if (languageSpecific) {
        out->Append("%s/", GetTextLanguageFolder());
    }
    out->Append("%s.%s", guid.GetText(text), ExtensionOf(type));
}

void cObject::GetFilename(cStr* out) const
{
    BuildFilename(GetType(), m_guid, IsPlatformSpecific(), IsLanguageSpecific(), out);
}

void cObject::GetRelativeFilename(cStr* out) const
{
    // Swaps the shared data directory for the length of one call, so a filename built elsewhere in
    // between would also see the changed one.
    const cStr dataDir("%s", cFile::GetDataDirectory());
    cFile::SetDataDirectory("");
    GetFilename(out);
    cFile::SetDataDirectory(dataDir);
}

void cObject::GetLocalizedFilename(cStr* out) const
{
    GetLocalizedFilename(GetType(), m_guid, out);
}

void cObject::GetLocalizedFilename(const cType* type, const cGUID& guid, cStr* out)
{
    char text[cGUID::kTextLength + 1];
    // Localized files lie under the language folder whatever the object's flags say, and have no
    // platform folder.
    out->Set("%s/%s/%s/%s.loc", cFile::GetDataDirectory(), FolderOf(type), GetTextLanguageFolder(),
             guid.GetText(text));
}

bool cObject::GetNameFromGUID(const cGUID& guid, const cType* type, bool platformSpecific, bool languageSpecific,
                              cName* out)
{
    cStr name;
    BuildFilename(type, guid, platformSpecific, languageSpecific, &name);
    cFileInfo info;
    // The output is filled in either case, so it can be displayed without looking at the result.
    // An unnamed object still counts as found.
    if (!GetFileInfo(name, &info)) {
        *out = cName(guid.IsValid() ? "<not found>" : "<none>");
        return false;
    }
    *out = info.name.IsEmpty() ? cName("( Unnamed )") : info.name;
    return true;
}

char* cObject::BuildFullName(const cBase* object, char* out)
{
    static constexpr int kMaxDepth = 64;
    static constexpr int kOutSize = 256;
    if (object == nullptr) {
        cStrCopy(out, "<none>", kOutSize);
        return out;
    }
    const cBase* chain[kMaxDepth];
    int depth = 0;
    // Collects from the object upwards and stops at the nearest cObject, which is included.
    // Printing in reverse puts the outermost first, as in "Door:Hinge:Pin". Nameless links are
    // left out along with their colon, and the output must have room for kOutSize characters.
    for (const cBase* b = object; b != nullptr && depth < kMaxDepth; b = b->GetOwner()) {
        chain[depth++] = b;
        if (b->IsA(cObject::Type())) {
            break;
        }
    }
    out[0] = '\0';
    for (int i = depth - 1; i >= 0; --i) {
        char name[kOutSize] = {};
        chain[i]->GetName(name);
        if (name[0] == '\0') {
            continue;
        }
        cStrAppend(out, kOutSize, out[0] == '\0' ? "%s" : ":%s", name);
    }
    return out;
}

cObject* cObject::GetObjectOwner(cBase* object)
{
    // Starts at the object itself, so a cObject is its own answer.
    for (cBase* b = object; b != nullptr; b = b->GetOwner()) {
        if (b->IsA(cObject::Type())) {
            return static_cast<cObject*>(b);
        }
    }
    return nullptr;
}

cObject* cObject::GetExternalOwner(cBase* object)
{
    for (cBase* b = object; b != nullptr; b = b->GetOwner()) {
        // Unlike GetObjectOwner, this climbs past objects that are not external.
        if (b->IsA(cObject::Type()) && static_cast<cObject*>(b)->IsExternal()) {
            return static_cast<cObject*>(b);
        }
    }
    return nullptr;
}

bool cObject::HasExternalDependency(const cName& name) const
{
    for (int i = 0; i < GetNumExternalDependencies(); ++i) {
        cFilename dependency;
        GetExternalDependency(i, &dependency);
        cStr file;
        // The comparison is against the filename without its folders, so the name must not hold a
        // path.
        cGetFilenameAndExt(dependency, &file);
        if (cStrCompare(file, name.Get(), true) == 0) {
            return true;
        }
    }
    return false;
}

bool cObject::WillBeDeleted(const cBase* object, const cMemPool* pool, unsigned int mask)
{
    if (object == nullptr) {
        return false;
    }
    // Memory inside the pool's allocator goes with the pool, whatever the marks say.
    if (pool != nullptr && pool->GetAllocator() != nullptr && pool->GetAllocator()->Contains(object)) {
        return true;
    }
    if (mask == 0) {
        return false;
    }
    const cObject* const owner = GetObjectOwner(const_cast<cBase*>(object));
    const unsigned int marks = owner != nullptr ? (owner->m_flags & kFlag_VisitMarks) : 0u;
    // True only if the owner has a mark and has none outside the mask. With mask 3, marks of 1
    // qualify, but marks of 5 do not, since bit 4 shows a reference from elsewhere. No owner or no
    // marks gives false.
    return marks != 0 && (marks & ~mask) == 0;
}
