#pragma once

// cPropertyDesc: the record of one editable property of a reflected class: the name shown,
// a description, the value kind (cPropertyKind), kind-specific parameters, an optional
// enumeration table, how the value is reached in an object, and the callbacks an editor
// runs. Records are made by the helpers below from member pointers; each helper bakes its
// member into small typed functions (no offsets, no member pointers kept as raw words), so
// a record reads and writes the value of an object of its class through GetValue and
// SetValue. A class keeps its records in the cPropertyTable of its group
// (cFoundation/cPropertyGroup.h); built once behind a static guard, read-only afterwards,
// so any thread may read them.
//
//     cPropertyDesc::Field<&cLight::m_fRadius>(cPropertyKind_Float, "Radius", "Reach of the light.")
//         .Range(0.0, 1000.0, 2)
//         .OnChanged<&cLight::OnRadiusChanged>()
//
// Helpers by access mode:
//   Field<&C::m>        a member of C; an enumerated member is exposed as int32_t and
//                       names the table of its type's cGetEnum;
//   Array<&C::m>        a member array V[N]: N elements addressed by index 0..N-1;
//   List<&C::m>         a member cArray<V>: a growable list (insert, remove, count);
//   Accessors<S, G>     a getter G (`V (C::*)() const`, or `V (C::*)(I) const` for a set of
//                       elements addressed by an index I, such as the values of an enumeration
//                       table) and a setter S (`(C::*)(V)` or `(C::*)(I, V)`), or nullptr for
//                       a read-only property. An indexed record takes only the indexes that
//                       are values of its enumeration table;
//   SubObject<&C::m>    an owned sub-object (a cBasePtrT<T> member), edited through its own
//                       records: the value is the sub-object as cBase*, null while there is
//                       none. Read-only: the owner decides when the sub-object exists.
//   Embedded<&C::m>     a member that is itself a reflected object (an event of a function),
//                       edited through its own records: the value is the member as cBase*.
//                       Read-only: the member is part of its object.
//   ListAccessors<S, G, N>  a list the object keeps its own way: getter G (`V (C::*)(int) const`),
//                       setter S (`(C::*)(int, V)` or nullptr) and count N (`int (C::*)() const`);
//                       the record neither inserts nor removes elements.

#include "cFoundation/object/cBase.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <typeinfo>

class cEnum;

// Value kinds of property records. The value type a record exposes follows its declaration
// (kind 4 over a float member exposes float); codes from 51 up each name references to one
// class and are defined by the library of that class.
enum cPropertyKind : int {
    cPropertyKind_Bool = 1, // with an index and an enumeration table: a set of flags
    cPropertyKind_Int = 2, // signed 32-bit
    cPropertyKind_UInt = 3, // unsigned 32-bit: sizes, slots, widths
    cPropertyKind_Float = 4,
    cPropertyKind_Text = 5, // names, descriptions, messages of the object
    cPropertyKind_Enum = 6, // a value of the record's enumeration table
    cPropertyKind_Time = 8, // cTimeValue
    cPropertyKind_Bitmask = 9, // collision and activation masks
    cPropertyKind_SiblingRef = 10, // an element of the same container, through accessors
    cPropertyKind_NetText = 11, // fixed text of the network configuration
    cPropertyKind_SmallInt = 12, // dead zone; maximum instances, 0 for no limit
    cPropertyKind_Port = 13,
    cPropertyKind_FixedText = 14, // a fixed character buffer
    cPropertyKind_PoolSize = 15, // bytes of a memory pool
    cPropertyKind_LocString = 16, // localised string, through accessors
    cPropertyKind_Name = 20, // cName
    cPropertyKind_FileName = 21, // 256 characters, through accessors
    cPropertyKind_SubObject = 22, // an owned sub-object, or a list of them
    cPropertyKind_ScriptParticipant = 23,
    cPropertyKind_ObjectRelationship = 24,
    cPropertyKind_EngineSetting = 30,
    cPropertyKind_Vec3 = 40,
    cPropertyKind_Vec2 = 41,
    cPropertyKind_TexCoordGen = 42, // indexed
    cPropertyKind_Color = 50, // eColor
    cPropertyKind_FirstReference = 51,
};

// Parameters by kind; a record holds them when one of its parameter helpers was called.
struct cPropertyParams {
    // Numbers (integers, floats, times in seconds, vector components): the closed range of
    // the value, which double holds exactly for every 32-bit type, and the decimals shown.
    double minimum = 0.0;
    double maximum = 0.0;
    uint8_t precision = 0;
    const char* charSet = nullptr; // names: the characters allowed
    uint8_t colorSwitch = 0; // colours: 1 for the material classes' colours
    uint8_t bitCount = 0; // bit masks: the bits shown, at most 32
    // Object and handle references: flags, the class referenced and, for references into a
    // container object, the container's class.
    uint8_t referenceFlags = 0;
    const cType* acceptedType = nullptr;
    const cType* containerType = nullptr;
    // File names: the filter offered.
    const char* fileDescription = nullptr;
    const char* fileExtension = nullptr; // without the dot
};

// What fixed arrays and growable lists say to the editor.
struct cPropertyListParams {
    static constexpr int kLabelSize = 256; // characters an element label may write, its zero included

    uint32_t count = 0; // fixed array: its elements; growable list: the most an editor offers
    uint32_t flags = 0; // the list's option word
    // Writes the display name of element index into out (kLabelSize characters); null for
    // elements shown by number.
    void (*elementLabel)(const cBase& object, int index, char* out) = nullptr;
};

// How a record reaches its value: functions made by the helpers for one member. The object
// is always of the class that declared the record; the pointers are of valueType.
struct cPropertyAccess {
    const std::type_info* valueType = nullptr; // of one value, or of one element
    bool (*get)(const cBase& object, int index, void* out) = nullptr;
    bool (*set)(cBase& object, int index, const void* value) = nullptr; // null: read-only
    // Growable lists only.
    int (*getCount)(const cBase& object) = nullptr;
    bool (*insertElement)(cBase& object, int index) = nullptr; // a default element at index
    bool (*removeElement)(cBase& object, int index) = nullptr;
};

namespace cPropertyDetail {

// Enumerated values travel as the 32-bit values of their tables.
template <class V>
using cExposed = std::conditional_t<std::is_enum_v<V>, int32_t, V>;

template <class M>
struct cMemberOf;
template <class C, class V>
struct cMemberOf<V C::*> {
    using Class = C;
    using Value = V;
};

template <class G>
struct cGetterOf;
template <class C, class R>
struct cGetterOf<R (C::*)() const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
    using Index = void;
};
template <class C, class R, class I>
struct cGetterOf<R (C::*)(I) const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
    using Index = I;
};

// The class of any member function.
template <class F>
struct cClassOf;
template <class C, class R, class... A>
struct cClassOf<R (C::*)(A...)> {
    using Class = C;
};
template <class C, class R, class... A>
struct cClassOf<R (C::*)(A...) const> {
    using Class = C;
};

template <class C>
const C& ObjectOf(const cBase& object)
{
    assert(object.IsA(C::Type()) && "cPropertyDesc: record used on an object of another class");
    return static_cast<const C&>(object);
}
template <class C>
C& ObjectOf(cBase& object)
{
    assert(object.IsA(C::Type()) && "cPropertyDesc: record used on an object of another class");
    return static_cast<C&>(object);
}

template <class To, class From>
void Assign(To& to, const From& from)
{
    if constexpr (std::is_array_v<To>) {
        std::copy(std::begin(from), std::end(from), std::begin(to));
    } else {
        to = static_cast<To>(from);
    }
}

// The table of an enumerated V, found by argument-dependent lookup: cGetEnum(V) is declared
// in V's namespace, before the records that use V. Null for other types.
template <class V>
const cEnum* EnumOf()
{
    if constexpr (std::is_enum_v<V>) {
        static_assert(requires { cGetEnum(V {}); }, "cPropertyDesc: declare cGetEnum for this enumerated type");
        return cGetEnum(V {});
    } else {
        return nullptr;
    }
}

template <auto M>
struct cFieldAccess {
    using C = typename cMemberOf<decltype(M)>::Class;
    using V = typename cMemberOf<decltype(M)>::Value;
    using E = cExposed<V>;

    static bool Get(const cBase& object, int, void* out)
    {
        Assign(*static_cast<E*>(out), ObjectOf<C>(object).*M);
        return true;
    }
    static bool Set(cBase& object, int, const void* value)
    {
        Assign(ObjectOf<C>(object).*M, *static_cast<const E*>(value));
        return true;
    }
    static cPropertyAccess Make() { return {&typeid(E), &Get, &Set}; }
};

template <auto M>
struct cArrayAccess {
    using C = typename cMemberOf<decltype(M)>::Class;
    using A = typename cMemberOf<decltype(M)>::Value;
    using V = std::remove_extent_t<A>;
    using E = cExposed<V>;
    static constexpr int kCount = int(std::extent_v<A>);

    static bool Get(const cBase& object, int index, void* out)
    {
        if (index < 0 || index >= kCount) {
            return false;
        }
        Assign(*static_cast<E*>(out), (ObjectOf<C>(object).*M)[index]);
        return true;
    }
    static bool Set(cBase& object, int index, const void* value)
    {
        if (index < 0 || index >= kCount) {
            return false;
        }
        Assign((ObjectOf<C>(object).*M)[index], *static_cast<const E*>(value));
        return true;
    }
    static cPropertyAccess Make() { return {&typeid(E), &Get, &Set}; }
};

template <auto M>
struct cListAccess {
    using C = typename cMemberOf<decltype(M)>::Class;
    using L = typename cMemberOf<decltype(M)>::Value;
    using V = std::remove_cvref_t<decltype(std::declval<L&>()[0])>;
    using E = cExposed<V>;

    static bool Get(const cBase& object, int index, void* out)
    {
        const L& list = ObjectOf<C>(object).*M;
        if (index < 0 || index >= list.GetSize()) {
            return false;
        }
        Assign(*static_cast<E*>(out), list[index]);
        return true;
    }
    static bool Set(cBase& object, int index, const void* value)
    {
        L& list = ObjectOf<C>(object).*M;
        if (index < 0 || index >= list.GetSize()) {
            return false;
        }
        Assign(list[index], *static_cast<const E*>(value));
        return true;
    }
    static int GetCount(const cBase& object) { return (ObjectOf<C>(object).*M).GetSize(); }
    static bool Insert(cBase& object, int index)
    {
        L& list = ObjectOf<C>(object).*M;
        const int count = list.GetSize();
        if (index < 0 || index > count) {
            return false;
        }
        list.SetSize(count + 1, V {});
        if (list.GetSize() != count + 1) {
            return false;
        }
        for (int i = count; i > index; --i) {
            list[i] = list[i - 1];
        }
        list[index] = V {};
        return true;
    }
    static bool Remove(cBase& object, int index)
    {
        L& list = ObjectOf<C>(object).*M;
        if (index < 0 || index >= list.GetSize()) {
            return false;
        }
        list.RemoveAt(index);
        return true;
    }
    static cPropertyAccess Make() { return {&typeid(E), &Get, &Set, &GetCount, &Insert, &Remove}; }
};

template <auto S, auto G>
struct cAccessorAccess {
    using Getter = cGetterOf<decltype(G)>;
    using C = typename Getter::Class;
    using I = typename Getter::Index;
    using V = typename Getter::Value;
    using E = cExposed<V>;
    static constexpr bool kIndexed = !std::is_void_v<I>;

    static bool Get(const cBase& object, int index, void* out)
    {
        const C& o = ObjectOf<C>(object);
        if constexpr (kIndexed) {
            Assign(*static_cast<E*>(out), (o.*G)(static_cast<I>(index)));
        } else {
            Assign(*static_cast<E*>(out), (o.*G)());
        }
        return true;
    }
    static bool Set(cBase& object, int index, const void* value)
    {
        C& o = ObjectOf<C>(object);
        const E& v = *static_cast<const E*>(value);
        if constexpr (kIndexed) {
            (o.*S)(static_cast<I>(index), static_cast<V>(v));
        } else {
            (o.*S)(static_cast<V>(v));
        }
        return true;
    }
    static cPropertyAccess Make()
    {
        if constexpr (std::is_null_pointer_v<decltype(S)>) {
            return {&typeid(E), &Get, nullptr};
        } else {
            return {&typeid(E), &Get, &Set};
        }
    }
};

template <auto M>
struct cSubObjectAccess {
    using C = typename cMemberOf<decltype(M)>::Class;
    using Held = std::remove_pointer_t<decltype((std::declval<const C&>().*M).Get())>;

    static bool Get(const cBase& object, int, void* out)
    {
        *static_cast<cBase**>(out) = (ObjectOf<C>(object).*M).Get();
        return true;
    }
    static cPropertyAccess Make() { return {&typeid(cBase*), &Get, nullptr}; }
};

template <auto M>
struct cEmbeddedAccess {
    using C = typename cMemberOf<decltype(M)>::Class;
    using V = typename cMemberOf<decltype(M)>::Value;

    // The editor edits the member through the record it is given, as it edits an owned
    // sub-object: the member is handed out writable, as the sub-object's pointer is.
    static bool Get(const cBase& object, int, void* out)
    {
        *static_cast<cBase**>(out) = const_cast<V*>(&(ObjectOf<C>(object).*M));
        return true;
    }
    static cPropertyAccess Make() { return {&typeid(cBase*), &Get, nullptr}; }
};

template <auto S, auto G, auto N>
struct cListAccessorAccess {
    using Elements = cAccessorAccess<S, G>;
    using C = typename Elements::C;
    using V = typename Elements::V;
    using E = typename Elements::E;

    static int GetCount(const cBase& object) { return (ObjectOf<C>(object).*N)(); }
    static bool Get(const cBase& object, int index, void* out)
    {
        return index >= 0 && index < GetCount(object) && Elements::Get(object, index, out);
    }
    static bool Set(cBase& object, int index, const void* value)
    {
        return index >= 0 && index < GetCount(object) && Elements::Set(object, index, value);
    }
    static bool Refuse(cBase& /*object*/, int /*index*/) { return false; }
    static cPropertyAccess Make()
    {
        if constexpr (std::is_null_pointer_v<decltype(S)>) {
            return {&typeid(E), &Get, nullptr, &GetCount, &Refuse, &Refuse};
        } else {
            return {&typeid(E), &Get, &Set, &GetCount, &Refuse, &Refuse};
        }
    }
};

} // namespace cPropertyDetail

class cPropertyDesc {
public:
    using cChangedFunc = void (*)(cBase& object);
    using cApplicableFunc = bool (*)(const cBase& object);

    template <auto M>
        requires std::is_member_object_pointer_v<decltype(M)>
    static cPropertyDesc Field(cPropertyKind kind, const char* name, const char* description)
    {
        using Access = cPropertyDetail::cFieldAccess<M>;
        cPropertyDesc desc(kind, name, description, Access::Make());
        desc.m_pEnum = cPropertyDetail::EnumOf<typename Access::V>();
        return desc;
    }

    template <auto M>
        requires std::is_member_object_pointer_v<decltype(M)>
    static cPropertyDesc Array(cPropertyKind kind, const char* name, const char* description)
    {
        using Access = cPropertyDetail::cArrayAccess<M>;
        cPropertyDesc desc(kind, name, description, Access::Make());
        desc.m_pEnum = cPropertyDetail::EnumOf<typename Access::V>();
        desc.m_bIndexed = true;
        desc.m_listParams.count = uint32_t(Access::kCount);
        return desc;
    }

    // limit: the most elements an editor offers.
    template <auto M>
        requires std::is_member_object_pointer_v<decltype(M)>
    static cPropertyDesc List(cPropertyKind kind, const char* name, const char* description, uint32_t limit)
    {
        using Access = cPropertyDetail::cListAccess<M>;
        return MakeList<typename Access::V>(kind, name, description, Access::Make(), limit);
    }

    template <auto S, auto G>
        requires std::is_member_function_pointer_v<decltype(G)>
    static cPropertyDesc Accessors(cPropertyKind kind, const char* name, const char* description)
    {
        using Access = cPropertyDetail::cAccessorAccess<S, G>;
        cPropertyDesc desc(kind, name, description, Access::Make());
        desc.m_pEnum = cPropertyDetail::EnumOf<typename Access::V>();
        desc.m_bIndexed = Access::kIndexed;
        desc.m_bIndexByTable = Access::kIndexed;
        return desc;
    }

    template <auto M>
        requires std::is_member_object_pointer_v<decltype(M)>
    static cPropertyDesc SubObject(const char* name, const char* description)
    {
        return SubObject<M>(cPropertyKind_SubObject, name, description);
    }
    // The same under a kind of its own library (an owned script operand, say).
    template <auto M>
        requires std::is_member_object_pointer_v<decltype(M)>
    static cPropertyDesc SubObject(cPropertyKind kind, const char* name, const char* description)
    {
        using Access = cPropertyDetail::cSubObjectAccess<M>;
        cPropertyDesc desc(kind, name, description, Access::Make());
        desc.Accepts(Access::Held::Type());
        return desc;
    }

    template <auto M>
        requires std::is_member_object_pointer_v<decltype(M)>
    static cPropertyDesc Embedded(cPropertyKind kind, const char* name, const char* description)
    {
        using Access = cPropertyDetail::cEmbeddedAccess<M>;
        cPropertyDesc desc(kind, name, description, Access::Make());
        desc.Accepts(Access::V::Type());
        return desc;
    }

    // limit: the most elements an editor offers.
    template <auto S, auto G, auto N>
        requires std::is_member_function_pointer_v<decltype(G)> && std::is_member_function_pointer_v<decltype(N)>
    static cPropertyDesc ListAccessors(cPropertyKind kind, const char* name, const char* description, uint32_t limit)
    {
        using Access = cPropertyDetail::cListAccessorAccess<S, G, N>;
        return MakeList<typename Access::V>(kind, name, description, Access::Make(), limit);
    }

    // Parameters and callbacks, chained after a helper.
    cPropertyDesc& Range(double minimum, double maximum, uint8_t precision = 0);
    cPropertyDesc& CharSet(const char* allowed);
    cPropertyDesc& ColorSwitch(uint8_t on);
    cPropertyDesc& BitCount(uint8_t bits);
    cPropertyDesc& Accepts(const cType* type, uint8_t flags = 0, const cType* container = nullptr);
    cPropertyDesc& FileFilter(const char* description, const char* extension);
    // The table that names the values (enumerations) or the elements (flag sets).
    cPropertyDesc& Enum(const cEnum* table);
    cPropertyDesc& ListFlags(uint32_t flags);
    // A growable list that never holds more than its limit: InsertElement refuses past it.
    cPropertyDesc& Capped();
    // F: `X (C::*)(int index, char* out) const`, writing the display name of element index.
    template <auto F>
    cPropertyDesc& ElementLabels()
    {
        using C = ClassOf<decltype(F)>;
        m_listParams.elementLabel = [](const cBase& object, int index, char* out) {
            (cPropertyDetail::ObjectOf<C>(object).*F)(index, out);
        };
        return *this;
    }
    // F: `int (C::*)(char** list) const`, writing the names of the values the property may
    // take into list and returning their count: choices that depend on the object (its
    // template's controllers, say).
    template <auto F>
    cPropertyDesc& Choices()
    {
        m_buildChoices = [](const cBase& object, char** list) {
            return (cPropertyDetail::ObjectOf<ClassOf<decltype(F)>>(object).*F)(list);
        };
        return *this;
    }
    // F: a member `void (C::*)()` of the object, or `void (*)(cBase&)`.
    template <auto F>
    cPropertyDesc& OnChanged()
    {
        if constexpr (std::is_member_function_pointer_v<decltype(F)>) {
            m_onChanged = [](cBase& object) { (cPropertyDetail::ObjectOf<ClassOf<decltype(F)>>(object).*F)(); };
        } else {
            m_onChanged = F;
        }
        return *this;
    }
    // F: a member `bool (C::*)() const` of the object, or `bool (*)(const cBase&)`.
    template <auto F>
    cPropertyDesc& ApplicableIf()
    {
        if constexpr (std::is_member_function_pointer_v<decltype(F)>) {
            m_isApplicable = [](const cBase& object) {
                return (cPropertyDetail::ObjectOf<ClassOf<decltype(F)>>(object).*F)();
            };
        } else {
            m_isApplicable = F;
        }
        return *this;
    }

    const char* GetName() const { return m_name; }
    const char* GetDescription() const { return m_description; } // may be null
    cPropertyKind GetKind() const { return m_kind; }
    const cEnum* GetEnum() const { return m_pEnum; } // null when the kind names no table
    const cPropertyDesc* GetNext() const { return m_pNext; } // null for the group's last
    // Null when the record has no parameters.
    const cPropertyParams* GetParams() const { return m_bHasParams ? &m_params : nullptr; }
    const cPropertyListParams& GetListParams() const { return m_listParams; }
    // The value is a set of elements addressed by an index: a fixed array, a list, or the
    // values of the enumeration table (flag sets and other indexed accessors).
    bool IsIndexed() const { return m_bIndexed; }
    // The elements form a growable list.
    bool IsList() const { return m_bList; }
    bool IsReadOnly() const { return m_access.set == nullptr; }
    // The type GetValue and SetValue take: the member's, or int32_t for an enumerated one.
    const std::type_info& GetValueType() const { return *m_access.valueType; }

    // Copies the value (element index of an indexed record) of object, which is of the
    // record's class, into out. False, logged, when V is not the value type or there is no
    // element index.
    template <class V>
    bool GetValue(const cBase& object, V& out, int index = 0) const
    {
        return Get(object, index, typeid(V), &out);
    }
    // Stores value; the editor calls NotifyChanged afterwards. False, logged, as for GetValue
    // and for a read-only record.
    template <class V>
    bool SetValue(cBase& object, const V& value, int index = 0) const
    {
        return Set(object, index, typeid(V), &value);
    }
    // Texts through accessors take const char*.
    bool SetValue(cBase& object, const char* text, int index = 0) const
    {
        return Set(object, index, typeid(const char*), &text);
    }

    // Elements: a list's current count, a fixed array's size, 1 for any other record.
    int GetCount(const cBase& object) const;
    // Lists only: a default element at index (0 to the count), or the element at index
    // removed. False, logged, otherwise, when the pool refuses or when a capped list is full.
    bool InsertElement(cBase& object, int index) const;
    bool RemoveElement(cBase& object, int index) const;
    // The display name of element index into out, which holds cPropertyListParams::kLabelSize
    // characters; false when the record names no elements.
    bool GetElementLabel(const cBase& object, int index, char* out) const;

    // Runs the change callback, if any.
    void NotifyChanged(cBase& object) const;
    // True unless the record's predicate says the property does not apply to object now.
    bool IsApplicable(const cBase& object) const;
    // The names of object's choices into list, and their count; 0 for a record without.
    int BuildChoices(const cBase& object, char** list) const
    {
        return m_buildChoices != nullptr ? m_buildChoices(object, list) : 0;
    }
    bool HasChoices() const { return m_buildChoices != nullptr; }

private:
    template <int N>
    friend class cPropertyTable;
    template <int N>
    friend class cPropertyList;

    template <class F>
    using ClassOf = typename cPropertyDetail::cClassOf<F>::Class;

    cPropertyDesc(cPropertyKind kind, const char* name, const char* description, const cPropertyAccess& access)
        : m_name(name), m_description(description), m_kind(kind), m_access(access)
    {
    }

    template <class V>
    static cPropertyDesc MakeList(cPropertyKind kind, const char* name, const char* description,
                                  const cPropertyAccess& access, uint32_t limit)
    {
        cPropertyDesc desc(kind, name, description, access);
        desc.m_pEnum = cPropertyDetail::EnumOf<V>();
        desc.m_bIndexed = true;
        desc.m_bList = true;
        desc.m_listParams.count = limit;
        return desc;
    }

    bool Get(const cBase& object, int index, const std::type_info& type, void* out) const;
    bool Set(cBase& object, int index, const std::type_info& type, const void* value) const;
    bool HoldsType(const std::type_info& type) const;
    // Arrays and lists check their own bounds; an indexed accessor has the elements its
    // table names.
    bool HasElement(int index) const;
    cPropertyParams& EditParams();

    const char* m_name = nullptr;
    const char* m_description = nullptr;
    cPropertyKind m_kind {};
    const cEnum* m_pEnum = nullptr;
    const cPropertyDesc* m_pNext = nullptr; // set by the record's table
    cPropertyParams m_params;
    bool m_bHasParams = false;
    cPropertyAccess m_access;
    cChangedFunc m_onChanged = nullptr;
    cApplicableFunc m_isApplicable = nullptr;
    int (*m_buildChoices)(const cBase& object, char** list) = nullptr;
    bool m_bIndexed = false;
    bool m_bIndexByTable = false; // an indexed accessor: its indexes are its table's values
    bool m_bList = false;
    bool m_bCapped = false; // a list's limit is the most it holds
    cPropertyListParams m_listParams;
};
