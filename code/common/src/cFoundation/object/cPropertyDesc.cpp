/*
 * Describes one property of a class. Chained setters fill in its parameters, enum table and list
 * settings, and the const methods then read, write, insert or remove elements of a given object
 * through the callbacks in m_access. Values travel as untyped pointers, so Get and Set compare the
 * caller's type_info with the stored one before touching the object. Failures are logged under the
 * property's name and returned as false.
 */
#include "cFoundation/object/cPropertyDesc.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/system/cLog.h"

cPropertyDesc& cPropertyDesc::Range(double minimum, double maximum, uint8_t precision)
{
    cPropertyParams& params = EditParams();
    params.minimum = minimum;
    params.maximum = maximum;
    params.precision = precision;
    return *this;
}

cPropertyDesc& cPropertyDesc::CharSet(const char* allowed)
{
    EditParams().charSet = allowed;
    return *this;
}

cPropertyDesc& cPropertyDesc::ColorSwitch(uint8_t on)
{
    EditParams().colorSwitch = on;
    return *this;
}

cPropertyDesc& cPropertyDesc::BitCount(uint8_t bits)
{
    EditParams().bitCount = bits;
    return *this;
}

cPropertyDesc& cPropertyDesc::Accepts(const cType* type, uint8_t flags, const cType* container)
{
    cPropertyParams& params = EditParams();
    params.acceptedType = type;
    params.referenceFlags = flags;
    params.containerType = container;
    return *this;
}

cPropertyDesc& cPropertyDesc::FileFilter(const char* description, const char* extension)
{
    cPropertyParams& params = EditParams();
    params.fileDescription = description;
    params.fileExtension = extension;
    return *this;
}

cPropertyDesc& cPropertyDesc::Enum(const cEnum* table)
{
    m_pEnum = table;
    return *this;
}

cPropertyDesc& cPropertyDesc::ListFlags(uint32_t flags)
{
    m_listParams.flags = flags;
    return *this;
}

cPropertyDesc& cPropertyDesc::Capped()
{
    m_bCapped = true;
    return *this;
}

int cPropertyDesc::GetCount(const cBase& object) const
{
    if (m_bList) {
        return m_access.getCount(object);
    }
    // An indexed property reports its declared count, for example 12; one with a count of 0, or a
    // property that is not indexed, reports 1.
    return m_bIndexed && m_listParams.count > 0 ? int(m_listParams.count) : 1;
}

bool cPropertyDesc::InsertElement(cBase& object, int index) const
{
    if (!m_bList) {
        cLogError_("cPropertyDesc: [%s] is not a list.", m_name);
        return false;
    }
    // For a capped list the declared count is the limit: with a count of 4, a list of 3 takes one
    // more and a list of 4 refuses.
    if (m_bCapped && m_access.getCount(object) >= static_cast<int>(m_listParams.count)) {
        cLogError_("cPropertyDesc: [%s] holds at most %u elements.", m_name, m_listParams.count);
        return false;
    }
    if (!m_access.insertElement(object, index)) {
        cLogError_("cPropertyDesc: no element inserted at [%i] into [%s].", index, m_name);
        return false;
    }
    return true;
}

bool cPropertyDesc::RemoveElement(cBase& object, int index) const
{
    if (!m_bList) {
        cLogError_("cPropertyDesc: [%s] is not a list.", m_name);
        return false;
    }
    if (!m_access.removeElement(object, index)) {
        cLogError_("cPropertyDesc: [%s] has no element [%i] to remove.", m_name, index);
        return false;
    }
    return true;
}

bool cPropertyDesc::GetElementLabel(const cBase& object, int index, char* out) const
{
    if (m_listParams.elementLabel == nullptr || out == nullptr) {
        return false;
    }
    // The callback is given no buffer size, so out must hold kLabelSize bytes. Emptying it first
    // yields an empty label if the callback writes nothing, and the last byte is set afterwards in
    // case the callback filled the buffer.
    out[0] = '\0';
    m_listParams.elementLabel(object, index, out);
    out[cPropertyListParams::kLabelSize - 1] = '\0';
    return true;
}

void cPropertyDesc::NotifyChanged(cBase& object) const
{
    if (m_onChanged != nullptr) {
        m_onChanged(object);
    }
}

bool cPropertyDesc::IsApplicable(const cBase& object) const
{
    return m_isApplicable == nullptr || m_isApplicable(object);
}

bool cPropertyDesc::HasElement(int index) const
{
    // Only properties indexed by a table are checked here, and without a table no index passes.
    // For the others the accessor itself decides.
    return !m_bIndexByTable || (m_pEnum != nullptr && m_pEnum->Find(index) != nullptr);
}

bool cPropertyDesc::Get(const cBase& object, int index, const std::type_info& type, void* out) const
{
    if (!HoldsType(type)) {
        return false;
    }
    if (!HasElement(index) || !m_access.get(object, index, out)) {
        cLogError_("cPropertyDesc: [%s] has no element [%i].", m_name, index);
        return false;
    }
    return true;
}

bool cPropertyDesc::Set(cBase& object, int index, const std::type_info& type, const void* value) const
{
    // Set does not call NotifyChanged; a caller that wants the change announced does so itself.
    if (IsReadOnly()) {
        cLogError_("cPropertyDesc: [%s] is read-only.", m_name);
        return false;
    }
    if (!HoldsType(type)) {
        return false;
    }
    if (!HasElement(index) || !m_access.set(object, index, value)) {
        cLogError_("cPropertyDesc: [%s] has no element [%i].", m_name, index);
        return false;
    }
    return true;
}

bool cPropertyDesc::HoldsType(const std::type_info& type) const
{
    // The match is exact and nothing is converted: an int offered to a float property is refused,
    // because the accessor would read its bytes as a float.
    if (type != *m_access.valueType) {
        cLogError_("cPropertyDesc: [%s] holds [%s], not [%s].", m_name, m_access.valueType->name(), type.name());
        return false;
    }
    return true;
}

cPropertyParams& cPropertyDesc::EditParams()
{
    // The setters that change m_params go through here, so the flag separates properties with
    // explicit parameters from those left at their defaults.
    m_bHasParams = true;
    return m_params;
}
