#pragma once

// The property kinds of the references to script data, one code per referenced class and
// form (the foundation leaves the codes from 51 up to the libraries that define them). An
// owned script object is shown as cPropertyKind_ObjectRelationship, an owned value operand as
// cPropertyKind_OwnedValue (gcDesiredValue.h).

#include "cFoundation/object/cPropertyDesc.h"

// A handle to a data object the editor picks (a template, a sound, a light ...).
inline constexpr cPropertyKind gcPropertyKind_Handle = static_cast<cPropertyKind>(68);
// Handles to enumerations.
inline constexpr cPropertyKind gcPropertyKind_Enumeration = static_cast<cPropertyKind>(120);
// A string-table handle with the sub-handle of one of its strings.
inline constexpr cPropertyKind gcPropertyKind_String = static_cast<cPropertyKind>(165);
// The rule of a string reference.
inline constexpr cPropertyKind gcPropertyKind_DesiredString = static_cast<cPropertyKind>(166);
// The rule of a table-template reference.
inline constexpr cPropertyKind gcPropertyKind_DesiredTableTemplate = static_cast<cPropertyKind>(174);
// The rules of the typed references, one code per target class (the enumeration and the
// point share theirs).
inline constexpr cPropertyKind gcPropertyKind_DesiredPath = static_cast<cPropertyKind>(137);
inline constexpr cPropertyKind gcPropertyKind_DesiredEnumeration = static_cast<cPropertyKind>(140);
inline constexpr cPropertyKind gcPropertyKind_DesiredPoint = static_cast<cPropertyKind>(140);
inline constexpr cPropertyKind gcPropertyKind_DesiredUIDialog = static_cast<cPropertyKind>(148);
inline constexpr cPropertyKind gcPropertyKind_DesiredSprite = static_cast<cPropertyKind>(150);
inline constexpr cPropertyKind gcPropertyKind_DesiredEntityTemplate = static_cast<cPropertyKind>(155);
inline constexpr cPropertyKind gcPropertyKind_DesiredStringTable = static_cast<cPropertyKind>(158);
inline constexpr cPropertyKind gcPropertyKind_DesiredSoundData = static_cast<cPropertyKind>(160);
inline constexpr cPropertyKind gcPropertyKind_DesiredCustomAnimation = static_cast<cPropertyKind>(162);
inline constexpr cPropertyKind gcPropertyKind_DesiredSkin = static_cast<cPropertyKind>(164);
inline constexpr cPropertyKind gcPropertyKind_DesiredPortal = static_cast<cPropertyKind>(169);
inline constexpr cPropertyKind gcPropertyKind_DesiredCustomAttack = static_cast<cPropertyKind>(172);
inline constexpr cPropertyKind gcPropertyKind_DesiredFireDetector = static_cast<cPropertyKind>(192);
inline constexpr cPropertyKind gcPropertyKind_DesiredFireVolume = static_cast<cPropertyKind>(195);
// The rule of an enumeration-entry reference: an enumeration with one of its entries.
inline constexpr cPropertyKind gcPropertyKind_DesiredEnumerationEntry = static_cast<cPropertyKind>(141);
// The rule of a widget reference: a dialog with one of its widgets.
inline constexpr cPropertyKind gcPropertyKind_DesiredUIWidget = static_cast<cPropertyKind>(142);
// An enumeration's handle with the id of one of its entries.
inline constexpr cPropertyKind gcPropertyKind_EnumEntryRef = static_cast<cPropertyKind>(141);
// Handles to string tables.
inline constexpr cPropertyKind gcPropertyKind_StringTable = static_cast<cPropertyKind>(167);
// A string of a string table shown by its text (the game settings' title and description).
inline constexpr cPropertyKind gcPropertyKind_TableString = static_cast<cPropertyKind>(132);
// An enumeration entry picked from its enumeration's entries (the profile list values).
inline constexpr cPropertyKind gcPropertyKind_EnumerationEntry = static_cast<cPropertyKind>(121);
// Handles to table templates.
inline constexpr cPropertyKind gcPropertyKind_TableTemplate = static_cast<cPropertyKind>(168);
// GUID references to maps, and to loading screens.
inline constexpr cPropertyKind gcPropertyKind_Map = static_cast<cPropertyKind>(100);
inline constexpr cPropertyKind gcPropertyKind_LoadingScreen = static_cast<cPropertyKind>(151);
// A dialog with one of its controls (the game's voice-over controls).
inline constexpr cPropertyKind gcPropertyKind_VoiceOverControl = static_cast<cPropertyKind>(109);
// Handles to dialogs.
inline constexpr cPropertyKind gcPropertyKind_Dialog = static_cast<cPropertyKind>(147);
// The game settings embedded in the game object.
inline constexpr cPropertyKind gcPropertyKind_GameSettings = static_cast<cPropertyKind>(113);
