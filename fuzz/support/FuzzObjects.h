#pragma once

// The data classes of the data-file and localised-file targets and of the seed writer that
// makes their corpus: a factory of two groups. Its data objects each hold a value, a handle
// to another object and one embedded object of any registered type (written by WriteBase,
// read by ReadBase), so a stored type id reaches every class the foundation registers; its
// documents are the external kind of data object, each in a file of its own, as the objects
// a localised file names are. Type ids 745 to 749: the fuzz programs link no test classes,
// so the test range is theirs to share.

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFactory.h"
#include "cFoundation/object/cGroup.h"
#include "cFoundation/object/cHandle.h"

class fDatum : public cReflected<fDatum, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fDatum", .friendlyName = "Fuzz Datum", .id = 745};

    explicit fDatum(cBase* owner) : cReflected(owner) {}
    ~fDatum() override { delete m_pEmbedded; }

    void Write(cFile& file) const override
    {
        cWriteBlock block(file, 1);
        cObject::Write(file);
        block.Write(m_value);
        m_ref.Write(block);
        block.WriteBase(m_pEmbedded);
    }
    bool Read(cFile& file, cMemPool* pool) override
    {
        cReadBlock block(file, 1, false);
        if (block.GetVersion() != 1 || !cObject::Read(file, pool)) {
            block.Skip();
            return false;
        }
        block.Read(m_value);
        m_ref.Read(block);
        return block.ReadBase(pool, this, m_pEmbedded);
    }

    // Takes ownership of embedded (null for none).
    void SetEmbedded(cBase* embedded)
    {
        delete m_pEmbedded;
        m_pEmbedded = embedded;
    }
    void SetValue(int value) { m_value = value; }
    void SetRef(const cHandle& ref) { m_ref = ref; }

private:
    int m_value = 0;
    cHandle m_ref;
    cBase* m_pEmbedded = nullptr; // owned
};

class fDoc : public cReflected<fDoc, fDatum> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fDoc", .friendlyName = "Fuzz Doc", .id = 748,
        .dataDirectory = "Docs", .fileExtension = "doc", .flags = cType::kFlag_External};

    explicit fDoc(cBase* owner) : cReflected(owner) {}
};

// A group of the objects of one managed type.
template <class T, class Managed, bool kForceRefed>
class fGroupOf : public cReflected<T, cGroup> {
public:
    explicit fGroupOf(cBase* owner) : cReflected<T, cGroup>(owner, kForceRefed) {}

    const cType* GetManagedType() const override { return Managed::Type(); }
    const char* GetDataDirectory() const override { return Managed::Type()->GetDataDirectory(); }
    const char* GetFileExtension() const override { return Managed::Type()->GetFileExtension(); }
    bool IsManagedTypeExternal() const override { return Managed::Type()->IsExternal(); }
};

class fDatumGroup : public fGroupOf<fDatumGroup, fDatum, false> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fDatumGroup",
        .friendlyName = cType::MakeFriendlyName("fDatumGroup"), .id = 746, .flags = 8};
    using fGroupOf::fGroupOf;
};

// Force-refed: a clean keeps its documents, and each is saved with the factory's references.
class fDocGroup : public fGroupOf<fDocGroup, fDoc, true> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fDocGroup",
        .friendlyName = cType::MakeFriendlyName("fDocGroup"), .id = 749, .flags = 8};
    using fGroupOf::fGroupOf;
};

class fFactory : public cReflected<fFactory, cFactory> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fFactory", .friendlyName = "Fuzz Factory", .id = 747,
        .dataDirectory = "Factories", .fileExtension = "fac", .flags = cType::kFlag_External};

    explicit fFactory(cBase* owner) : cReflected(owner)
    {
        // A group takes its managed type and the types derived from it: documents first.
        cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
        m_pGroups[0] = fDocGroup::New(pool, this);
        m_pGroups[1] = fDatumGroup::New(pool, this);
    }
    ~fFactory() override { DeleteGroups(); }

    cGroup** GetGroups(int* count) override
    {
        *count = kNumGroups;
        return m_pGroups;
    }

    void Write(cFile& file) const override
    {
        cWriteBlock block(file, 1);
        cFactory::Write(file);
        WriteGroups(block);
    }
    bool Read(cFile& file, cMemPool* pool) override
    {
        cReadBlock block(file, 1, false);
        if (block.GetVersion() != 1 || !cFactory::Read(file, pool)) {
            block.Skip();
            return false;
        }
        ReadGroups(block, pool);
        return true;
    }

private:
    static constexpr int kNumGroups = 2;
    cGroup* m_pGroups[kNumGroups] = {};
};

namespace fuzz {

// An empty factory with the seeds' GUID, serving pool.
fFactory* NewSeedFactory(cMemPool* pool);
// Fills the seeds' factory: data data objects (force-refed, each referring to the one before,
// the first two embedding a named object and a pc configuration), then docs documents, each
// language specific and saved to its own file below the data folder.
void AddSeedObjects(fFactory* factory, int data, int docs);

} // namespace fuzz

extern template class cReflected<fDatum, cObject>;
extern template class cReflected<fDoc, fDatum>;
extern template class cReflected<fDatumGroup, cGroup>;
extern template class cReflected<fDocGroup, cGroup>;
extern template class cReflected<fFactory, cFactory>;
