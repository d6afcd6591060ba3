/*
 * Lists the registered types that can be stored and makes an object of each whose fields differ
 * from one another, then gives the bytes such an object writes. Types come from a walk over the
 * registry ids, less abstract ones and those whose name lies in the test program's own image. A
 * type with a typed sample uses it; for the rest a field filler walks the property records of a
 * new object. One counter, shared by the object and the objects inside it, supplies the values and
 * also tells whether anything was set.
 */
#include "StoredTypesTestSupport.h"

#include "eRuntime/view/eColor.h"

#include "cFoundation/container/cBitmask.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cTimeValue.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/text/cStr.h"
#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

#include <dlfcn.h>

#include <deque>
#include <typeinfo>

namespace {

// A class of the test program itself (a test's own probe or value) rather than of a
// library: its registration's name lies in the program's image.
bool IsTestProgramType(const cType& type)
{
    // Compares load addresses: the image that holds the type's name against the image that holds
    // this function. If either lookup fails the answer is true, so StoredTypes leaves out a type
    // whose origin can't be told.
    Dl_info registered {};
    Dl_info program {};
    const bool found = dladdr(type.GetName(), &registered) != 0 &&
                       dladdr(reinterpret_cast<const void*>(&IsTestProgramType), &program) != 0;
    return !found || registered.dli_fbase == program.dli_fbase;
}

// Sets every shown plain field of an object to a value of its own: the n-th field set takes
// a value derived from n, inside the record's range where it has one. Owned and embedded
// objects are filled the same way, a few levels deep.
class tFieldFiller {
public:
    // True when a field was set.
    bool Fill(cBase& object, int depth = 0)
    {
        // Inner objects advance the same counter, so an object whose only settable fields lie in
        // an embedded object still counts as filled. The walk starts at the object's own group and
        // goes on through the parents, which brings in inherited fields.
        const int before = m_nextField;
        for (const cPropertyGroup* group = object.GetProperties(); group != nullptr; group = group->GetParent()) {
            for (const cPropertyDesc* record = group->GetFirst(); record != nullptr; record = record->GetNext()) {
                FillRecord(object, *record, depth);
            }
        }
        return m_nextField != before;
    }

private:
    // The object passed in is depth 0, so objects up to three levels below it are filled. The
    // limit also ends the recursion when objects refer back to each other.
    static constexpr int kMaxDepth = 3;

    void FillRecord(cBase& object, const cPropertyDesc& record, int depth)
    {
        // Tested before the read-only check, because an object record is followed rather than
        // assigned: the inner object's fields can be set even where the record itself can't.
        if (record.GetValueType() == typeid(cBase*)) {
            cBase* inner = nullptr;
            if (depth < kMaxDepth && record.GetValue(object, inner) && inner != nullptr) {
                Fill(*inner, depth + 1);
            }
            return;
        }
        if (record.IsReadOnly() || record.IsList()) {
            return;
        }
        // An indexed record with a count takes indexes 0 to count - 1. Without a count, the values
        // of its enum serve as the indexes, which need not be contiguous. With neither, nothing is
        // set.
        if (!record.IsIndexed()) {
            SetElement(object, record, 0);
        } else if (record.GetListParams().count > 0) {
            for (int i = 0; i < static_cast<int>(record.GetListParams().count); ++i) {
                SetElement(object, record, i);
            }
        } else if (record.GetEnum() != nullptr) {
            const cEnum& table = *record.GetEnum();
            for (const cEnum::cEntry* entry = table.GetFirst(); entry != nullptr; entry = entry->GetNext()) {
                SetElement(object, record, entry->GetValue());
            }
        }
    }

    // A number for field n: inside the record's range, at one of seven steps across it,
    // or n itself (and a quarter for fractions) when the record gives no range.
    static double NumberFor(const cPropertyDesc& record, int n, double fraction)
    {
        // The seven steps stay strictly between the limits: for a range of 0 to 80, n = 0 gives
        // 10, n = 6 gives 70 and n = 7 starts again at 10. The fraction plays no part here.
        const cPropertyParams* const params = record.GetParams();
        if (params != nullptr && params->maximum > params->minimum) {
            return params->minimum + (params->maximum - params->minimum) * ((n % 7) + 1) / 8.0;
        }
        return n + 1 + fraction;
    }

    static float Component(const cPropertyDesc& record, int n, double fraction)
    {
        return static_cast<float>(NumberFor(record, n, fraction));
    }

    template <class V>
    bool SetNumber(cBase& object, const cPropertyDesc& record, int index, int n)
    {
        const V value = static_cast<V>(NumberFor(record, n, std::is_floating_point_v<V> ? 0.25 : 0.0));
        return record.SetValue(object, value, index);
    }

    // An entry of the table other than the current one, chosen by n.
    static bool SetEnum(cBase& object, const cPropertyDesc& record, int index, int n)
    {
        int32_t current = 0;
        record.GetValue(object, current, index);
        std::vector<int32_t> others;
        for (const cEnum::cEntry* entry = record.GetEnum()->GetFirst(); entry != nullptr; entry = entry->GetNext()) {
            if (entry->GetValue() != current) {
                others.push_back(entry->GetValue());
            }
        }
        // With others {1, 2, 4} and n = 5 the index is 5 % 3 = 2, so 4 is set. A table that holds
        // nothing but the current value gives false, and the field counts as not set.
        return !others.empty() && record.SetValue(object, others[static_cast<size_t>(n) % others.size()], index);
    }

    void SetElement(cBase& object, const cPropertyDesc& record, int index)
    {
        // The number is used up only if the set succeeds; after a refused or unsupported field the
        // next one gets the same n.
        const int n = m_nextField;
        const std::type_info& type = record.GetValueType();
        bool set = false;
        if (type == typeid(bool)) {
            bool current = false;
            // A bool has no room for a value derived from n, so it is flipped, which makes it
            // differ from what the new object held.
            set = record.GetValue(object, current, index) && record.SetValue(object, !current, index);
        } else if (type == typeid(int32_t) && record.GetEnum() != nullptr) {
            set = SetEnum(object, record, index, n);
        } else if (type == typeid(int32_t)) {
            set = SetNumber<int32_t>(object, record, index, n);
        } else if (type == typeid(uint32_t)) {
            set = SetNumber<uint32_t>(object, record, index, n);
        } else if (type == typeid(int16_t)) {
            set = SetNumber<int16_t>(object, record, index, n);
        } else if (type == typeid(uint16_t)) {
            set = SetNumber<uint16_t>(object, record, index, n);
        } else if (type == typeid(int8_t)) {
            set = SetNumber<int8_t>(object, record, index, n);
        } else if (type == typeid(uint8_t)) {
            set = SetNumber<uint8_t>(object, record, index, n);
        } else if (type == typeid(float)) {
            set = SetNumber<float>(object, record, index, n);
        } else if (type == typeid(cTimeValue)) {
            set = record.SetValue(object, cTimeValue(static_cast<int>(NumberFor(record, n, 0.0))), index);
        } else if (type == typeid(cBitmask)) {
            // Bit 0 is set in every mask, with one more bit chosen by n: n = 3 gives 9, while n =
            // 0 and n = 31 both give 1.
            set = record.SetValue(object, cBitmask((1u << (n % 31)) | 1u), index);
        } else if (type == typeid(eColor)) {
            set = record.SetValue(object, eColor(0x80000000u | static_cast<uint32_t>(n + 1) * 0x00030507u), index);
        } else if (type == typeid(mVec3)) {
            // Without a range, n = 4 gives (5.25, 6.5, 7.75), so swapped components show. The
            // counter still moves by one for the whole vector.
            const mVec3 value(Component(record, n, 0.25), Component(record, n + 1, 0.5), Component(record, n + 2, 0.75));
            set = record.SetValue(object, value, index);
        } else if (type == typeid(mVec2)) {
            const mVec2 value(Component(record, n, 0.25), Component(record, n + 1, 0.5));
            set = record.SetValue(object, value, index);
        } else if (type == typeid(cName)) {
            set = record.SetValue(object, cName(TextFor(n)), index);
        } else if (type == typeid(cStr)) {
            set = record.SetValue(object, cStr("%s", TextFor(n)), index);
        } else if (type == typeid(cFilename)) {
            set = record.SetValue(object, cFilename("%s.dat", TextFor(n)), index);
        } else if (type == typeid(const char*)) {
            set = record.SetValue(object, TextFor(n), index);
        }
        if (set) {
            ++m_nextField;
        }
    }

    // A text naming field n, kept while the filler lives.
    const char* TextFor(int n)
    {
        return m_texts.emplace_back("Field " + std::to_string(n)).c_str();
    }

    int m_nextField = 0;
    // A deque, since adding at its end leaves the existing strings in place and the pointers
    // TextFor has returned stay valid. A vector could move them as it grows.
    std::deque<std::string> m_texts;
};

} // namespace

std::vector<tStoredType> StoredTypes()
{
    std::vector<tStoredType> types;
    // Id 0 is passed over, and an id without a type is skipped.
    for (unsigned int id = 1; id < cType::kNumTypes; ++id) {
        const cType* const type = cType::GetTypeFromId(id);
        if (type != nullptr && !type->IsAbstract() && !IsTestProgramType(*type)) {
            types.push_back({type, HasTypedSample(*type)});
        }
    }
    return types;
}

cBase* MakePopulated(const tStoredType& type, cMemPool* pool)
{
    if (type.hasSample) {
        return MakeTypedSample(*type.type, pool);
    }
    cBase* const object = type.type->New(pool, nullptr);
    // An object in which nothing could be set is deleted here, so the caller gets either a filled
    // object to own or null.
    if (object != nullptr && !tFieldFiller().Fill(*object)) {
        delete object;
        return nullptr;
    }
    return object;
}

Bytes StoredBytes(const cBase& object, const std::string& path)
{
    return WriteDataFile(path, [&](cFile& file) { object.Write(file); });
}
