#pragma once

// cObject: a named data object identified on disk by its GUID and in memory by its handle in
// the object table (cManager). An object of an external type lives in a data file of its own
// (outer block, header block, its data, dependency table) named by its GUID in its type's
// folder; other objects are stored inside the file of the external object that holds them.
// Objects are made and owned by the cGroup of their type (cFactory). One thread at a time per
// object; the table's fields are written under the table's lock.

#include "cFoundation/container/cRing.h"
#include "cFoundation/system/cGUID.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/object/cNamed.h"

#include <cstddef>
#include <cstdint>

class cFilename;
class cGroup;
class cStr;

class cObject : public cReflected<cObject, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cObject", .friendlyName = "Object", .id = 3, .isAbstract = true};
    static constexpr unsigned int kVersion = 2; // of the object's own block
    static constexpr unsigned int kOldestVersion = 1; // read still: no stored flags
    static constexpr unsigned int kOuterVersion = 1; // of the block that holds a whole object file
    static constexpr unsigned int kHeaderVersion = 2;
    static constexpr unsigned int kDependencyVersion = 1;
    static constexpr uint32_t kExternalDependencyId = 0xFFFFFFFFu; // type id of a non-object file
    static constexpr int kDependencyNameSize = 256; // bytes of a stored dependency name

    // Flag bits.
    static constexpr uint16_t kFlag_Dirty = 0x0001; // changed since saved
    static constexpr uint16_t kFlag_PlatformSpecific = 0x0002; // its file lies in the platform folder
    static constexpr uint16_t kFlag_RefForced = 0x0004; // its group writes it as a reference
    static constexpr uint16_t kFlag_LoadFailed = 0x0008; // a placeholder whose data failed to load
    static constexpr uint16_t kFlag_Loaded = 0x0010;
    static constexpr uint16_t kFlag_NoEdit = 0x0020;
    static constexpr uint16_t kFlag_ForceExternal = 0x0040;
    static constexpr uint16_t kFlag_LanguageSpecific = 0x0080; // its file lies in the language folder
    static constexpr uint16_t kFlag_LanguageSpecificDependency = 0x0100;
    static constexpr uint16_t kFlag_VisitMarks = 0xFE00; // reference-visit marks
    static constexpr uint16_t kFlag_DynamicallyLoaded = 0x0600; // visit marks of dynamic loads
    static constexpr uint16_t kFlag_Stored = kFlag_NoEdit | kFlag_ForceExternal; // kept in the object's block

    // What a data file's header tells about its object. Stored as one 48-byte record.
    struct cFileInfo {
        cGUID guid;
        cName name;
        uint32_t typeId = 0;
        uint16_t fileVersion = 0; // the save tag
        uint32_t blockSize = 0; // bytes
        uint32_t userData = 0;
    };

    // All fields zero; tells the observers of the new object.
    explicit cObject(cBase* owner);
    // Leaves its group and the object table when it has a handle.
    ~cObject() override;
    // Copies the name and adds source's force-external flag; nothing else. Copy and the
    // groups copy through it (AssignCopy).
    cObject& operator=(const cObject& source);

    const cGUID& GetGUID() const { return m_guid; }
    void SetGUID(const cGUID& guid) { m_guid = guid; }
    cHandle GetHandle() const { return m_handle; }
    uint16_t GetFileVersion() const { return m_fileVersion; }
    uint32_t GetBlockSize() const { return m_blockSize; } // bytes, 0 when none was recorded

    bool IsDirty() const { return HasFlag(kFlag_Dirty); }
    bool IsPlatformSpecific() const { return HasFlag(kFlag_PlatformSpecific); }
    void ForcePlatformSpecific(bool on) { SetFlag(kFlag_PlatformSpecific, on); }
    bool IsRefForced() const { return HasFlag(kFlag_RefForced); }
    void ForceRef(bool on) { SetFlag(kFlag_RefForced, on); }
    bool DidLoadFail() const { return HasFlag(kFlag_LoadFailed); }
    bool IsLoaded() const { return HasFlag(kFlag_Loaded); }
    bool NonEditable() const { return HasFlag(kFlag_NoEdit); }
    void SetNoEdit(bool on) { SetFlag(kFlag_NoEdit, on); }
    bool IsForceExternal() const { return HasFlag(kFlag_ForceExternal); }
    void SetForceExternal(bool on) { SetFlag(kFlag_ForceExternal, on); }
    bool IsLanguageSpecific() const { return HasFlag(kFlag_LanguageSpecific); }
    void ForceLanguageSpecific(bool on) { SetFlag(kFlag_LanguageSpecific, on); }
    bool IsLanguageSpecificDependency() const { return HasFlag(kFlag_LanguageSpecificDependency); }
    void ForceLanguageSpecificDependency(bool on) { SetFlag(kFlag_LanguageSpecificDependency, on); }
    // Any visit mark of mask is set.
    bool WasReferenceVisited(unsigned int mask) const { return (m_flags & mask & kFlag_VisitMarks) != 0; }
    unsigned int GetDynamicallyLoadedFlags() const { return m_flags & kFlag_DynamicallyLoaded; }
    bool IsDynamicallyLoaded() const { return GetDynamicallyLoadedFlags() != 0; }
    // The object's type is external (its objects live in data files of their own).
    bool IsExternal() const { return GetType()->IsExternal(); }

    // A copy under a new GUID, made by the group of this type in the factory of pool;
    // owner is not used. Null when that factory has no such group.
    cBase* Copy(cMemPool* pool, cBase* owner) const override;
    // An external object marks itself; any other forwards to its owner.
    void SetDirty() override;
    bool IsEditable() const override;
    // Reports itself to visit, then, with a handle, takes the marks of mask.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;
    // The rule every referrer applies to an object it references: a data object already
    // carrying a mark of mask is only reported to visit; any other runs its own visit.
    // Nothing for null.
    static void VisitReferenced(cBase* object, unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                unsigned int flags);
    void Write(cFile& file) const override;
    // Versions 1 and 2; false, with the block skipped, for another or a failing name.
    bool Read(cFile& file, cMemPool* pool) override;

    // Writes the object's file (a load-failed placeholder is not written: true). False when
    // the file cannot be created.
    virtual bool Save();
    // Reads the object's file, the first variant found of platform and language folders;
    // false when none opens or Read fails.
    virtual bool Load();
    // Files that are not objects (a texture's image) this object needs; the base has none.
    virtual void GetExternalDependency(int index, cFilename* out) const;
    virtual int GetNumExternalDependencies() const { return 0; }
    // Written into the header; the base writes 0.
    virtual uint32_t GetUserData() const { return 0; }

    // Writes the header block with a fresh save tag, which becomes the file version;
    // returns the file position of the dependency-table offset word, patched later.
    unsigned int WriteHeader(cFile& file);
    // Reads a header block of version 0 to 2; false (skipped) for another version.
    static bool ReadHeader(cFile& file, cFileInfo* out);
    // False for a scorch file ("sch") or a file whose header cannot be read.
    static bool GetFileInfo(const char* path, cFileInfo* out);
    // The dependency table of an object file open at its start: entry i gets the type of
    // the stored id (null for a file that is not an object or an unknown type), GUID and
    // name when all three arrays are given (room for the count). Returns the count, -1 when
    // the file holds no readable table.
    static int GetDependencies(cFile& file, const cType** types, cGUID* guids, cStr* names);
    // The same for the object's own file; -1 when it cannot be opened.
    int GetDependencies(const cType** types, cGUID* guids, cStr* names) const;

    // "<data>/<folder>/[<platform>/][<language>/]<GUID>.<ext>".
    static void BuildFilename(const cType* type, const cGUID& guid, bool platformSpecific, bool languageSpecific,
                              cStr* out);
    void GetFilename(cStr* out) const;
    // GetFilename with an empty data folder: "/<folder>/...".
    void GetRelativeFilename(cStr* out) const;
    // "<data>/<folder>/<language>/<GUID>.loc".
    void GetLocalizedFilename(cStr* out) const;
    static void GetLocalizedFilename(const cType* type, const cGUID& guid, cStr* out);
    // The name stored in the object's file ("( Unnamed )" for none); false, with "<none>"
    // for the zero GUID and "<not found>" otherwise, when there is no file.
    static bool GetNameFromGUID(const cGUID& guid, const cType* type, bool platformSpecific, bool languageSpecific,
                                cName* out);
    // "Owner:Object" display names, outermost first, up to the first data object; "<none>"
    // for null. out holds at least 256 characters.
    static char* BuildFullName(const cBase* object, char* out);
    // The first of object and its owners that is a cObject (of an external type); null when
    // none.
    static cObject* GetObjectOwner(cBase* object);
    static cObject* GetExternalOwner(cBase* object);
    // One of the external dependencies has name as its file name (ASCII case ignored).
    bool HasExternalDependency(const cName& name) const;
    // True when object's memory is pool's, or, with a mask, when its data object carries
    // visit marks and all of them lie in mask.
    static bool WillBeDeleted(const cBase* object, const cMemPool* pool, unsigned int mask);

protected:
    bool HasFlag(uint16_t mask) const { return (m_flags & mask) != 0; }
    void SetFlag(uint16_t mask, bool on) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }
    // The size of the block an instance was made in (one spawned into a block of its own).
    void SetBlockSize(uint32_t bytes) { m_blockSize = bytes; }

private:
    friend class cManager;
    friend class cGroup;
    friend class cFactory;
    friend class cHandle;

    cGUID m_guid;
    uint16_t m_flags = 0;
    uint16_t m_fileVersion = 0; // the save tag of the file last read or written
    uint32_t m_blockSize = 0;
    cHandle m_handle; // set by cManager::Add; resolving threads read it unlocked, so an object is added once
    cObject* m_pGroupNext = nullptr; // ring of the owning cGroup, null while in none
    cObject* m_pGroupPrev = nullptr;
    cObject* m_pBinNext = nullptr; // ring of one cManager bin, null while not in the table
    cObject* m_pBinPrev = nullptr;

    using GroupRing = cRing<cObject, cRingFields<&cObject::m_pGroupNext, &cObject::m_pGroupPrev>>;
    using BinRing = cRing<cObject, cRingFields<&cObject::m_pBinNext, &cObject::m_pBinPrev>>;
};

static_assert(offsetof(cObject::cFileInfo, guid) == 0 && offsetof(cObject::cFileInfo, name) == 8 &&
                  offsetof(cObject::cFileInfo, typeId) == 32 && offsetof(cObject::cFileInfo, fileVersion) == 36 &&
                  offsetof(cObject::cFileInfo, blockSize) == 40 && offsetof(cObject::cFileInfo, userData) == 44 &&
                  sizeof(cObject::cFileInfo) == 48,
              "cFileInfo keeps its record layout");

extern template class cReflected<cObject, cNamed>;
