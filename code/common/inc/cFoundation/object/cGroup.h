#pragma once

// cGroup: the objects of one managed type inside one cFactory, kept in a ring through the
// objects' group links, stored in one folder with one extension. Owns its objects: deleting
// the group deletes them. Creates, copies and finds them for its factory, writes the
// reference-forced ones as stored references, and deletes the unreferenced ones when the
// factory cleans. Used by one thread at a time (the thread that loads into its pool).

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class cFactory;
class cGUID;
class cObject;
class cReadBlock;

class cGroup : public cReflected<cGroup, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cGroup", .friendlyName = "Group", .id = 4, .isAbstract = true};
    static constexpr unsigned int kVersion = 2; // of the stored group
    static constexpr unsigned int kLocalizedVersion = 1; // of a group's block in a localised file

    // Asked before an unreferenced object is deleted; false keeps it and stops the clean.
    using cCleanNotify = bool (*)(cObject* object);

    // owner is the factory. forceRefed: objects added get the reference-forced flag.
    cGroup(cBase* owner, bool forceRefed);
    // Deletes every object of the group.
    ~cGroup() override;
    cGroup& operator=(const cGroup& source);

    virtual const cType* GetManagedType() const = 0;
    virtual const char* GetDataDirectory() const = 0;
    virtual const char* GetFileExtension() const = 0;
    virtual bool IsManagedTypeExternal() const = 0;

    // Links o at the end of the ring with guid and this group as owner, sets its platform
    // and reference-forced flags, and files it in the object table; false when the table
    // is full.
    bool AddObject(cObject* o, const cGUID& guid, bool platformSpecific, bool forceRef);
    // The first object with guid, or null.
    cObject* FindObject(const cGUID& guid) const;
    cObject* GetFirst() const { return m_pFirst; }
    // The next object of the ring, null after the last.
    cObject* GetNext(const cObject* o) const;
    void RemoveAll();

    bool IsForceRefed() const { return m_bForceRefed; }
    void SetForceRefed(bool on) { m_bForceRefed = on; }

    // Reports itself, then its objects: an object already carrying a mark of mask is only
    // reported. With flags bit 1, an external group that is not force-refed stops at itself.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;
    // A stored reference per reference-forced object.
    void Write(cFile& file) const override;
    // Version 2 only (else skipped, false); every object that resolves is reference-forced.
    bool Read(cFile& file, cMemPool* pool) override;
    // A group's block of a localised file; every object that resolves becomes language
    // specific.
    static bool ReadLocalized(cFile& file, cMemPool* pool);

    // Returns the previous predicate; null removes it.
    static cCleanNotify SetCleanNotify(cCleanNotify notify);

private:
    friend class cObject;
    friend class cFactory;

    cObject* CreateObject(const cType* type, const cGUID& guid, cMemPool* pool, bool platformSpecific, bool forceRef);
    cObject* CopyObject(const cObject* source, const cGUID& guid, cMemPool* pool);
    void OnObjectDeleted(cObject* o);
    void ClearVisitedReferences(unsigned int mask);
    // An external group that is not force-refed deletes the objects without visit marks
    // (after removing mask's); false when the clean notification vetoes.
    bool Clean(unsigned int mask, bool checkOnly);
    // The language-specific objects whose marks equal mask, as stored references.
    void WriteLocalized(cFile& file, unsigned int mask) const;
    // Deletes o inside a block context of its pool, so a chunk it was built in goes with it.
    static void DeleteObject(cObject* o);
    // Stored references while the next byte is not 0; each object that resolves gets flag.
    static void ReadReferences(cReadBlock& block, cMemPool* pool, uint16_t flag);

    bool m_bForceRefed;
    cObject* m_pFirst = nullptr; // ring through the objects' group links

    static cCleanNotify s_CleanNotify;
};

extern template class cReflected<cGroup, cBase>;
