#pragma once

// eSurfaceProperty: one entry of a surface property table, known by its name and by its
// id: the sub-handle through which surfaces name it ((tag << 16) | index in the table at
// the time the id was made). Owned by its table's entry array; one thread at a time.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cNamed.h"

#include <cstdint>

class eSurfaceProperty : public cReflected<eSurfaceProperty, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSurfaceProperty", .friendlyName = "Surface Property", .id = 695};
    static constexpr unsigned int kVersion = 1; // of the entry's own block, the only one read

    explicit eSurfaceProperty(cBase* owner) : cReflected(owner) {}

    // The sub-handle of the id; empty while the entry has none.
    cSubHandleT<eSurfaceProperty> GetHandle() const { return m_id; }
    // The entry's index as its id gives it (the low 16 bits).
    int GetValue() const { return m_id.GetIndex(); }
    void SetHandle(cSubHandleT<eSurfaceProperty> id) { m_id = id; }

    // The name, then the id as one 32-bit word; not shown.
    static const cFields& Fields();

private:
    cSubHandleT<eSurfaceProperty> m_id;
};

extern template class cReflected<eSurfaceProperty, cNamed>;
