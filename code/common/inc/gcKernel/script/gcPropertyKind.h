#pragma once

// The property kinds of the script classes' records beyond the foundation's value kinds:
// owned script objects, and the references to script data, one code per referenced class
// and form (the foundation leaves the codes from 51 up to the libraries that define them).

#include "cFoundation/object/cPropertyDesc.h"

// An owned script object: an operand, a string value, an object reference.
inline constexpr cPropertyKind gcPropertyKind_OwnedObject = cPropertyKind_ObjectRelationship;
// An owned value that moves a reference by a number of entries.
inline constexpr cPropertyKind gcPropertyKind_Offset = static_cast<cPropertyKind>(107);
// Handles to enumerations.
inline constexpr cPropertyKind gcPropertyKind_Enumeration = static_cast<cPropertyKind>(120);
// A string-table handle with the sub-handle of one of its strings.
inline constexpr cPropertyKind gcPropertyKind_String = static_cast<cPropertyKind>(165);
// The rule of a string reference.
inline constexpr cPropertyKind gcPropertyKind_DesiredString = static_cast<cPropertyKind>(166);
// The rule of a table-template reference.
inline constexpr cPropertyKind gcPropertyKind_DesiredTableTemplate = static_cast<cPropertyKind>(174);
