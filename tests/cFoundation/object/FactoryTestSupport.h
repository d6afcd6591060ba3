#pragma once

// Data objects, groups and a factory for the tests of objects, groups and factories.
// Ids 706 to 709 and 713 to 715:
//   tDatum (706) : cObject         a value and one reference, stored in one block of version 1
//   tDoc (707) : tDatum            external, folder "Docs", extension "doc", with external
//                                  dependencies and user data of its own
//   tDatumGroup (708) : cGroup     the tDatum objects, force-refed
//   tDocGroup (709) : cGroup       the tDoc objects, not force-refed
//   tFactory (713) : cFactory      external, folder "Factories", extension "fac": slots for a
//                                  doc group, a datum group and a note group, any left empty
//   tNote (714) : cObject          external, the same folder and extension as tDoc, stored in
//                                  a block of version 9 that tDoc does not read
//   tNoteGroup (715) : cGroup      the tNote objects

#include "cFoundation/object/cFactory.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/object/cGroup.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

class tDatum : public cReflected<tDatum, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tDatum", .friendlyName = "Datum", .id = 706};

    explicit tDatum(cBase* owner) : cReflected(owner) {}

    void Write(cFile& file) const override
    {
        WriteBlock(file, 1, [&](cWriteBlock& block) {
            block.Write(value);
            ref.Write(block);
        });
    }
    bool Read(cFile& file, cMemPool* pool) override
    {
        return ReadBlock(file, pool, 1, 1, [&](cReadBlock& block) {
            block.Read(value);
            ref.Read(block);
            return true;
        });
    }
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override
    {
        cObject::VisitReferences(mask, referrer, visit, context, flags);
        VisitReferenced(ref.Get(), mask, this, visit, context, flags);
    }
    void OnMemPoolReset(const cMemPool* pool, unsigned int flags) override
    {
        resetPool = pool;
        resetFlags = flags;
    }

    int value = 0;
    cHandle ref;
    const cMemPool* resetPool = nullptr; // as last told by OnMemPoolReset
    unsigned int resetFlags = 0;
};

class tDoc : public cReflected<tDoc, tDatum> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tDoc", .friendlyName = "Doc", .id = 707,
        .dataDirectory = "Docs", .fileExtension = "doc", .flags = cType::kFlag_External};

    explicit tDoc(cBase* owner) : cReflected(owner) {}

    void GetExternalDependency(int index, cFilename* out) const override { *out = dependencies[index]; }
    int GetNumExternalDependencies() const override { return numDependencies; }
    uint32_t GetUserData() const override { return userData; }

    cFilename dependencies[2];
    int numDependencies = 0;
    uint32_t userData = 0;
};

class tNote : public cReflected<tNote, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tNote", .friendlyName = "Note", .id = 714,
        .dataDirectory = "Docs", .fileExtension = "doc", .flags = cType::kFlag_External};

    explicit tNote(cBase* owner) : cReflected(owner) {}

    void Write(cFile& file) const override { WriteBlock(file, 9); }
    bool Read(cFile& file, cMemPool* pool) override { return ReadBlock(file, pool, 9, 9); }
};

// A group of one managed type.
template <class T, class Managed, bool kForceRefed>
class tGroupOf : public cReflected<T, cGroup> {
public:
    explicit tGroupOf(cBase* owner) : cReflected<T, cGroup>(owner, kForceRefed) {}

    const cType* GetManagedType() const override { return Managed::Type(); }
    const char* GetDataDirectory() const override { return Managed::Type()->GetDataDirectory(); }
    const char* GetFileExtension() const override { return Managed::Type()->GetFileExtension(); }
    bool IsManagedTypeExternal() const override { return Managed::Type()->IsExternal(); }
};

class tDatumGroup : public tGroupOf<tDatumGroup, tDatum, true> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tDatumGroup", .friendlyName = cType::MakeFriendlyName("tDatumGroup"),
        .id = 708, .flags = 8};
    using tGroupOf::tGroupOf;
};

class tDocGroup : public tGroupOf<tDocGroup, tDoc, false> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tDocGroup", .friendlyName = cType::MakeFriendlyName("tDocGroup"),
        .id = 709, .flags = 8};
    using tGroupOf::tGroupOf;
};

class tNoteGroup : public tGroupOf<tNoteGroup, tNote, false> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tNoteGroup", .friendlyName = cType::MakeFriendlyName("tNoteGroup"),
        .id = 715, .flags = 8};
    using tGroupOf::tGroupOf;
};

class tFactory : public cReflected<tFactory, cFactory> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tFactory", .friendlyName = "Test Factory", .id = 713,
        .dataDirectory = "Factories", .fileExtension = "fac", .flags = cType::kFlag_External};
    enum : unsigned int { kDocs = 1, kData = 2, kNotes = 4, kAll = 7 };

    explicit tFactory(cBase* owner) : cReflected(owner) { MakeGroups(kAll); }
    ~tFactory() override { DeleteGroups(); }

    // Replaces the groups by those of which.
    void MakeGroups(unsigned int which)
    {
        DeleteGroups();
        cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
        m_groups[0] = (which & kDocs) != 0 ? tDocGroup::New(pool, this) : nullptr;
        m_groups[1] = (which & kData) != 0 ? tDatumGroup::New(pool, this) : nullptr;
        m_groups[2] = (which & kNotes) != 0 ? tNoteGroup::New(pool, this) : nullptr;
    }

    void MoveGroup(int from, int to)
    {
        delete m_groups[to];
        m_groups[to] = m_groups[from];
        m_groups[from] = nullptr;
    }

    bool AllowParentCreate() const override { return allowParentCreate; }
    cGroup** GetGroups(int* count) override
    {
        *count = 3;
        return m_groups;
    }
    cFactory** GetContainedFactories(int* count) override
    {
        *count = numContained;
        return contained;
    }

    void Write(cFile& file) const override
    {
        WriteBlock(file, 1, [&](cWriteBlock& block) { WriteGroups(block); });
    }
    bool Read(cFile& file, cMemPool* pool) override
    {
        return ReadBlock(file, pool, 1, 1, [&](cReadBlock& block) {
            ReadGroups(block, pool);
            return true;
        });
    }

    using cFactory::ClearVisitedReferences;
    using cFactory::GetGroups;
    using cFactory::ReadGroups;
    using cFactory::WriteGroups;

    tDocGroup* Docs() const { return static_cast<tDocGroup*>(m_groups[0]); }
    tDatumGroup* Data() const { return static_cast<tDatumGroup*>(m_groups[1]); }

    bool allowParentCreate = false;
    cFactory* contained[2] = {};
    int numContained = 0;

private:
    // Its own assignment would share the groups: a copy takes the object's part only.
    void AssignCopy(const cBase* source) override { cObject::AssignCopy(source); }

    cGroup* m_groups[3] = {};
};
