#pragma once

// The data classes of the data-file target and of the seed writer that makes its corpus:
// a factory of one group of data objects, each holding a value, a handle to another
// object and one embedded object of any registered type (written by WriteBase, read by
// ReadBase), so a stored type id reaches every class the foundation registers. Type ids
// 745 to 747: the fuzz programs link no test classes, so the test range is theirs to share.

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

class fDatumGroup : public cReflected<fDatumGroup, cGroup> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fDatumGroup",
        .friendlyName = cType::MakeFriendlyName("fDatumGroup"), .id = 746, .flags = 8};

    explicit fDatumGroup(cBase* owner) : cReflected(owner, false) {}

    const cType* GetManagedType() const override { return fDatum::Type(); }
    const char* GetDataDirectory() const override { return fDatum::Type()->GetDataDirectory(); }
    const char* GetFileExtension() const override { return fDatum::Type()->GetFileExtension(); }
    bool IsManagedTypeExternal() const override { return fDatum::Type()->IsExternal(); }
};

class fFactory : public cReflected<fFactory, cFactory> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fFactory", .friendlyName = "Fuzz Factory", .id = 747,
        .dataDirectory = "Factories", .fileExtension = "fac", .flags = cType::kFlag_External};

    explicit fFactory(cBase* owner) : cReflected(owner)
    {
        m_pGroup = fDatumGroup::New(cMemPool::GetPoolFromPtr(this), this);
    }
    ~fFactory() override { DeleteGroups(); }

    cGroup** GetGroups(int* count) override
    {
        *count = 1;
        return &m_pGroup;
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
    cGroup* m_pGroup = nullptr;
};

extern template class cReflected<fDatum, cObject>;
extern template class cReflected<fDatumGroup, cGroup>;
extern template class cReflected<fFactory, cFactory>;
