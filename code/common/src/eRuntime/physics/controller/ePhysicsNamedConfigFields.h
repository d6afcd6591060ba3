#pragma once

// The field table of ePhysicsNamedConfig<T>, for the source of each T, which instantiates
// it: `template class ePhysicsNamedConfig<T>;`.

#include "eRuntime/physics/controller/ePhysicsNamedConfig.h"

#include "cFoundation/object/cFieldTable.h"

template <class T>
const cFields& ePhysicsNamedConfig<T>::Fields()
{
    static const cFieldTable<1> s_fields("General", cBase::Properties(), {
        cField<&ePhysicsNamedConfig::m_name>(cPropertyKind_Name, T::kNameProperty, T::kNameDescription),
    });
    return s_fields;
}
