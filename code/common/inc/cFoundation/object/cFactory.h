#pragma once

// cFactory: a data object that owns the objects of one scope (a game, a map, a region),
// sorted into one cGroup per managed type. Creates, copies, finds and loads objects by type
// and GUID, stores them as part of its own file, finds the unreferenced ones by visit marks
// and deletes them, and keeps the language-specific objects of its scope in a localised
// file. Factories nest: one may reach the groups of the factory that owns it. Derived
// factories hold the group list and delete it (DeleteGroups). One thread at a time.

#include "cFoundation/object/cObject.h"

class cGroup;
class cReadBlock;
class cWriteBlock;

class cFactory : public cReflected<cFactory, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cFactory", .friendlyName = "Factory", .id = 5, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the factory's block
    static constexpr unsigned int kLocalizedVersion = 2; // of a localised file's block
    static constexpr unsigned int kFlag_Reloaded = 1;
    static constexpr unsigned int kDefaultReferenceMask = 0x800;

    // Reloaded, reference mask 0x800.
    explicit cFactory(cBase* owner);

    // Types this factory has no group for are looked up in the owning factory.
    virtual bool AllowParentCreate() const { return false; }
    // The group slots (entries may be null), *count of them.
    virtual cGroup** GetGroups(int* count) = 0;
    // The factories this one holds (entries may be null: an empty slot), *count of them.
    virtual cFactory** GetContainedFactories(int* count);
    // Clears every mark, marks what is referenced and deletes the rest; checkOnly deletes
    // nothing. False when the clean notification vetoed.
    virtual bool Clean(bool checkOnly);

    void Write(cFile& file) const override;
    bool Read(cFile& file, cMemPool* pool) override;
    bool Load() override { return cObject::Load(); }
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;
    // Tells every object of its groups, then its contained factories, that pool is reset.
    void OnMemPoolReset(const cMemPool* pool, unsigned int flags) override;

    bool IsFactoryReloaded() const { return (m_factoryFlags & kFlag_Reloaded) != 0; }
    void SetFactoryReloaded(bool on)
    {
        m_factoryFlags = on ? (m_factoryFlags | kFlag_Reloaded) : (m_factoryFlags & ~kFlag_Reloaded);
    }
    unsigned int GetReferenceMask() const { return m_referenceMask; }
    void SetReferenceMask(unsigned int mask) { m_referenceMask = mask; }

    // The first owner (not the factory itself) that is a factory, or null.
    cFactory* GetParentFactory() const { return GetParentFactory(this); }
    static cFactory* GetParentFactory(const cBase* object);
    cGroup* const* GetGroups(int* count) const { return const_cast<cFactory*>(this)->GetGroups(count); }

    // The first group managing type or an ancestor of it; then the parent's when parent
    // creation is allowed; null when none.
    cGroup* FindGroup(const cType* type) const;
    cObject* FindObject(const cType* type, const cGUID& guid, bool searchParents) const;
    // A new object in the group of type (null when none), built in a block of blockSize
    // bytes of the group's pool when the size is known.
    cObject* CreateObject(const cType* type, const cGUID& guid, bool platformSpecific, unsigned int blockSize,
                          bool forceRef);
    // CreateObject, then the object's data: its own file for an external type outside a
    // packed file, else the embedded data in file. The object is returned, loaded or marked
    // load-failed; null when there is no group or no object could be made.
    cObject* LoadObject(const cType* type, const cGUID& guid, unsigned int blockSize, cFile* file, bool forceRef);
    cObject* CopyObject(const cObject* source, const cGUID& guid);
    // The parent's list, then the objects of this factory's own group that are a type, each
    // once. list holds room for all of them.
    void BuildObjectList(const cType* type, cObject** list, int* count) const;
    // Clears this factory's marks in its scope, then visits from it with them.
    void Visit(cVisitFunc visit, void* context, unsigned int flags);
    // Deletes objects without visit marks of the external groups that are not force-refed.
    bool CleanGroups(unsigned int mask, bool checkOnly);

    // The language-specific objects of the factory's scope, in path or the factory's
    // localised file.
    void SaveLocalized(const char* path);
    void SaveLocalized();
    void LoadLocalized(const char* path);
    void LoadLocalized();

protected:
    void ClearVisitedReferences(unsigned int mask);
    void MarkForClean(unsigned int mask);
    bool DeleteMarkedForClean(unsigned int mask, bool checkOnly);
    // The group list: slot count, then per slot a presence byte and the group.
    void WriteGroups(cWriteBlock& block) const;
    // A stored group that no slot of ours takes is skipped (logged); false when one of our
    // groups fails to read.
    bool ReadGroups(cReadBlock& block, cMemPool* pool);
    // Deletes every group and empties its slot.
    void DeleteGroups();
    // Removes every object of every group: nothing of a file that failed to read stays.
    void EmptyGroups();
    // The factory's pools take its name.
    void OnNameChanged() override;

private:
    // Calls visit for each contained factory, the empty slots left out.
    template <class F>
    void ForEachContainedFactory(F visit)
    {
        int count = 0;
        cFactory** const contained = GetContainedFactories(&count);
        for (int i = 0; i < count; ++i) {
            if (contained[i] != nullptr) {
                visit(*contained[i]);
            }
        }
    }

    template <class Fill>
    cObject* MakeInBlock(const cType* type, const cGUID& guid, bool platformSpecific, unsigned int blockSize,
                         bool forceRef, Fill&& fill);

    unsigned int m_factoryFlags = kFlag_Reloaded;
    unsigned int m_referenceMask = kDefaultReferenceMask;
};

extern template class cReflected<cFactory, cObject>;
