#pragma once

// The property kinds of the references to script data, one code per referenced class and
// form (the foundation leaves the codes from 51 up to the libraries that define them). An
// owned script object is shown as cPropertyKind_ObjectRelationship, an owned value operand as
// cPropertyKind_OwnedValue (gcDesiredValue.h).

#include "cFoundation/object/cPropertyDesc.h"

// Handles to enumerations.
inline constexpr cPropertyKind gcPropertyKind_Enumeration = static_cast<cPropertyKind>(120);
// A string-table handle with the sub-handle of one of its strings.
inline constexpr cPropertyKind gcPropertyKind_String = static_cast<cPropertyKind>(165);
// The rule of a string reference.
inline constexpr cPropertyKind gcPropertyKind_DesiredString = static_cast<cPropertyKind>(166);
// The rule of a table-template reference.
inline constexpr cPropertyKind gcPropertyKind_DesiredTableTemplate = static_cast<cPropertyKind>(174);
// Handles to string tables.
inline constexpr cPropertyKind gcPropertyKind_StringTable = static_cast<cPropertyKind>(167);
