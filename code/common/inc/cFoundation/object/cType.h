#pragma once

// cType: the record of one reflected class: its fixed id, class and friendly names, base
// type, factory, data folder and file extension, flags, and the ring of its derived types.
// All records live in one table indexed by type id; they are filled while the libraries
// load (on the loading thread, before other threads start), read-only after that, and
// never freed. Classes register through cReflected (cFoundation/cReflected.h).

#include "cFoundation/container/cRing.h"

class cBase;
class cMemPool;

class cType {
public:
    using cNewFunc = cBase* (*)(cMemPool* pool, cBase* owner);

    static constexpr unsigned int kNumTypes = 750; // ids 1 to 749; 0 is no class

    // Flag bits. The others (4, 8, 128 ...) are categories chosen by the registering
    // classes; listings filter on them, the registry gives them no meaning.
    static constexpr unsigned int kFlag_External = 1; // objects live in data files of their own
    static constexpr unsigned int kFlag_NotInteractive = 2; // editors do not offer the type for creation

    virtual ~cType() = default;
    cType(const cType&) = delete;
    cType& operator=(const cType&) = delete;

    // Registers a class and returns its record. The first registration of an id wins:
    // later ones return that record unchanged, whatever their arguments. A null folder or
    // extension is taken from the parent; flags of 0 take the parent's flags, other flags
    // replace them. The record joins the end of its parent's children. Null (logged) for
    // an id outside 1 to kNumTypes - 1. Strings are kept, not copied.
    static const cType* InitializeType(const char* name, const char* friendlyName, unsigned int id,
                                       const cType* parent, cNewFunc newFunc, const char* dataDirectory,
                                       const char* fileExtension, unsigned int flags);
    // The registered record of id; null for an id outside the table or nobody registered,
    // as ids read from files may be.
    static const cType* GetTypeFromId(unsigned int id);

    // The class name after its leading run of 'a' to 'z' (the library prefix):
    // "eTextureGroup" gives "TextureGroup", an all lower-case name the empty text at its
    // end, null gives null.
    static constexpr const char* MakeFriendlyName(const char* className)
    {
        if (className == nullptr) {
            return nullptr;
        }
        while (*className >= 'a' && *className <= 'z') {
            ++className;
        }
        return className;
    }

    const char* GetName() const { return m_name; }
    const char* GetFriendlyName() const { return m_friendlyName; }
    unsigned int GetTypeId() const { return m_id; }
    unsigned int GetFlags() const { return m_flags; }
    // True when any bit of mask is set.
    bool GetFlag(int mask) const { return (m_flags & static_cast<unsigned int>(mask)) != 0; }
    void SetFlag(int mask, bool on);
    const char* GetDataDirectory() const { return m_dataDirectory; }
    const char* GetFileExtension() const { return m_fileExtension; }

    // Children form a ring in registration order: start at GetFirstChildType() and follow
    // GetNextSiblingType() until the first child comes round again.
    const cType* GetParentType() const { return m_pParent; }
    const cType* GetFirstChildType() const { return m_pFirstChild; }
    const cType* GetPrevSiblingType() const { return m_pPrevSibling; }
    const cType* GetNextSiblingType() const { return m_pNextSibling; }

    bool IsAbstract() const { return m_newFunc == nullptr; }
    bool IsExternal() const { return GetFlag(kFlag_External); }
    bool CreatesInteractive() const { return !GetFlag(kFlag_NotInteractive); }
    // Whether an editor's menu of types that asks for requiredFlags offers this type: it is
    // not abstract, it creates interactively and its flags hold every bit of requiredFlags
    // (0 asks for none).
    bool IsOffered(unsigned int requiredFlags) const
    {
        return !IsAbstract() && CreatesInteractive() && (m_flags & requiredFlags) == requiredFlags;
    }
    // visit(const cType&) for this type and every type below it that IsOffered(requiredFlags),
    // depth first, each type before its children, children in registration order.
    template <class Visit>
    void VisitOffered(unsigned int requiredFlags, Visit&& visit) const
    {
        if (IsOffered(requiredFlags)) {
            visit(*this);
        }
        const cType* const first = m_pFirstChild;
        for (const cType* child = first; child != nullptr;) {
            child->VisitOffered(requiredFlags, visit);
            child = child->m_pNextSibling;
            if (child == first) {
                break;
            }
        }
    }
    // True when other is this type or one of its ancestors; false for null.
    bool IsDerivedFrom(const cType* other) const;

    // A new object from the factory; null (logged) for an abstract type.
    cBase* New(cMemPool* pool, cBase* owner) const;

private:
    constexpr cType() = default;

    static bool IsRegistered(unsigned int id);
    // The table's record of a registered type, which the registry may link into.
    static cType& RecordOf(const cType& type) { return s_types[type.m_id]; }

    unsigned int m_flags = 0;
    unsigned int m_id = 0;
    const char* m_name = nullptr;
    const char* m_friendlyName = nullptr;
    cNewFunc m_newFunc = nullptr; // null for an abstract class
    const char* m_dataDirectory = nullptr; // folder name, or null
    const char* m_fileExtension = nullptr; // without the dot, or null
    const cType* m_pParent = nullptr; // null only for the root
    cType* m_pFirstChild = nullptr;
    cType* m_pPrevSibling = nullptr;
    cType* m_pNextSibling = nullptr;

    static cType s_types[kNumTypes]; // indexed by type id, all zero until registered

    using SiblingRing = cRing<cType, cRingFields<&cType::m_pNextSibling, &cType::m_pPrevSibling>>;
};
