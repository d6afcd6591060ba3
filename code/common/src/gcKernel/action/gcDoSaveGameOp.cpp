/*
 * Script action that runs one save-game, profile or memory-card operation, chosen by m_Op. The
 * Uses predicates tell which optional operands an operation reads; Evaluate relies on them to
 * choose values, and OnOpChanged to clear operands that no longer apply. Operations on a single
 * profile go through RunProfileOp, and the others are dispatched in Evaluate's own switch. Empty
 * operands fall back to defaults that differ by operation.
 */
#include "gcKernel/action/gcDoSaveGameOp.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/settings/gcGameSettings.h"
#include "gcKernel/settings/gcProfile.h"

#include "eRuntime/system/eMemCard.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

#include <utility>

template class cReflected<gcDoSaveGameOp, gcAction>;

namespace {

// The value's result truncated; fallback when it is empty.
int IntegerOr(const gcDesiredValue& value, int fallback)
{
    // A value that evaluates to 0 is not empty and does not give the fallback. With a fallback of
    // -1, a value of 2.7 gives 2 and an empty one gives -1.
    return value.Get() != nullptr ? cTruncateToInt32(value.Evaluate()) : fallback;
}

} // namespace

const cEnum* cGetEnum(gcDoSaveGameOp::gcOp)
{
    using O = gcDoSaveGameOp;
    static const cEnumTable s_table("SaveGameOps", {
        {"Capture", "Saves the current state of the game", O::kCapture},
        {"Restore", "Restores the state of the game to the previous save", O::kRestore},
        {"ClearCapture", "Clears all capture state", O::kClearCapture},
        {"ClearRegionSetCapture", "Clears the capture state of a region set", O::kClearRegionSetCapture},
        {"Profile Create", "Creates an empty profile", O::kProfileCreate},
        {"Profile Create Overwrite", "Creates an empty profile with overwrite", O::kProfileCreateOverwrite},
        {"Profile Save", "Saves a profile", O::kProfileSave},
        {"Profile Save Overwrite", "Saves a profile without overwrite check", O::kProfileSaveOverwrite},
        {"Profile Load", "Loads a profile", O::kProfileLoad},
        {"Profile Reset", "Resets a profile", O::kProfileReset},
        {"Profile Reset Save Game", "Resets profile save game variables", O::kProfileResetSaveGame},
        {"Profile List", "List profiles from memory card", O::kProfileList},
        {"Profile Delete", "Deletes the save file", O::kProfileDelete},
        {"Profile Delete Force", "Deletes the save file regardless of file existing", O::kProfileDeleteForce},
        {"Memory Card Save", "Saves the current state to the memory card", O::kMemoryCardSave},
        {"Memory Card Save Overwrite", "Saves the current state to the memory card without overwrite check",
            O::kMemoryCardSaveOverwrite},
        {"Memory Card Load", "Loads the current state from the memory card", O::kMemoryCardLoad},
        {"Memory Card Format", "Formats the entire memory card", O::kMemoryCardFormat},
        {"Memory Card List Games", "List games from memory card", O::kMemoryCardListGames},
        {"Memory Card List Delete", "List games for deletion", O::kMemoryCardListDelete},
        {"Memory Card Save Lock File", "Creates Lock file", O::kMemoryCardSaveLockFile},
        {"Memory Card Check Lock File", "Checks for the existance of the lock file", O::kMemoryCardCheckLockFile},
        {"Memory Card Set Slot", "Sets the memory card slot to use", O::kMemoryCardSetSlot},
        {"Memory Card AutoSave Enabled", "Sets auto save enabled or disabled", O::kMemoryCardAutoSaveEnabled},
        {"Memory Card Reset", "Resets the memory cards to initial state", O::kMemoryCardReset},
        {"Memory Card Spoof Data Corrupt", "Spoofs memory card data corruption", O::kMemoryCardSpoofDataCorrupt},
        {"Memory Card Spoof NAND Corrupt", "Spoofs console NAND memory corruption", O::kMemoryCardSpoofNANDCorrupt},
        {"Memory Card Spoof NAND Busy", "Spoofs console NAND busy", O::kMemoryCardSpoofNANDBusy},
        {"Memory Card Spoof NAND No Access", "Spoofs console NAND no access", O::kMemoryCardSpoofNANDNoAccess},
    });
    return &s_table;
}

const cFields& gcDoSaveGameOp::Fields()
{
    using T = gcDoSaveGameOp;
    // Rows follow the display order, while StoredAt fixes each field's place in the stored block:
    // the group is shown third but stored at 1. Rows can be moved freely only if their StoredAt
    // numbers stay.
    static const cFieldTable<5> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Op>(cPropertyKind_Enum, "Operation", "").StoredAt(0).Shown([](cPropertyDesc& d) {
            // A change made through the property runs the same clean-up as SetOp.
            d.OnChanged<&T::OnOpChanged>();
        }),
        cField<&T::m_ProfileSlot>(cPropertyKind_OwnedValue, "Profile / Slot", "").StoredAt(2).Shown(
            [](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsProfileSlot>(); }),
        cField<&T::m_SaveGameGroup>(cPropertyKind_OwnedValue, "Save Game / Region Set Group", "")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsGroup>(); }),
        cField<&T::m_SaveBufferIndex>(cPropertyKind_OwnedValue, "Save Buffer / Region Set Index", "")
            .StoredAt(4)
            .Since(6)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsBuffer>(); }),
        cField<&T::m_LoadProfile>(cPropertyKind_OwnedValue, "Load Profile", "Profile to load from list")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsLoadProfile>(); }),
    });
    return s_fields;
}

// Evaluate sends exactly these operations to RunProfileOp, so one added here needs its case there
// and not in Evaluate's switch. The delete operations are absent because they take their index
// from m_LoadProfile.
bool gcDoSaveGameOp::UsesProfile(int32_t op)
{
    switch (op) {
    case kProfileSave:
    case kProfileLoad:
    case kProfileReset:
    case kProfileSaveOverwrite:
    case kProfileCreate:
    case kProfileCreateOverwrite:
    case kProfileResetSaveGame:
        return true;
    default:
        return false;
    }
}

bool gcDoSaveGameOp::UsesGroup(int32_t op)
{
    switch (op) {
    case kMemoryCardSave:
    case kMemoryCardSaveOverwrite:
    case kMemoryCardLoad:
    case kClearRegionSetCapture:
    // Auto save has no group; it borrows this operand as its on/off value.
    case kMemoryCardAutoSaveEnabled:
        return true;
    default:
        return false;
    }
}

bool gcDoSaveGameOp::UsesLoadProfile(int32_t op)
{
    return op == kProfileLoad || op == kProfileDelete || op == kProfileDeleteForce;
}

bool gcDoSaveGameOp::UsesBuffer(int32_t op)
{
    switch (op) {
    case kCapture:
    case kRestore:
    case kMemoryCardSave:
    case kMemoryCardSaveOverwrite:
    case kMemoryCardLoad:
    // Here the operand is the index of a region set, not of a save buffer.
    case kClearRegionSetCapture:
        return true;
    default:
        return false;
    }
}

void gcDoSaveGameOp::SetOp(gcOp op)
{
    m_Op = op;
    // The clean-up reads m_Op, so the new operation must be in place first.
    OnOpChanged();
}

// Clears operands the new operation does not use, so set the operation before its operands. This
// matters for kMemoryCardSetSlot too: it reads m_ProfileSlot but is not in UsesProfile, so
// choosing it clears the slot. m_SaveBufferIndex keeps its value through a change.
void gcDoSaveGameOp::OnOpChanged()
{
    if (!UsesProfile(m_Op)) {
        m_ProfileSlot.Clear();
    }
    if (!UsesGroup(m_Op)) {
        m_SaveGameGroup.Clear();
    }
    if (!UsesLoadProfile(m_Op)) {
        m_LoadProfile.Clear();
    }
}

gcProfile* gcDoSaveGameOp::ChosenProfile(const gcGameSettings& settings) const
{
    // An empty slot means the current profile. Either index is then checked: with 4 profiles, 3 is
    // accepted, while 4 and -1 give null.
    const int index = IntegerOr(m_ProfileSlot, settings.GetCurProfileIndex());
    return index >= 0 && index < settings.GetNumProfiles() ? settings.GetProfile(index) : nullptr;
}

// Returns whether a profile was found, not whether the operation on it succeeded. load matters
// only to kProfileLoad.
bool gcDoSaveGameOp::RunProfileOp(gcGameSettings& settings, int load) const
{
    gcProfile* const profile = ChosenProfile(settings);
    if (profile == nullptr) {
        return false;
    }
    switch (m_Op) {
    // In these four ProfileSave calls the third argument is true for the overwrite variants and
    // the fourth for the create variants.
    case kProfileCreate: settings.ProfileSave(profile, true, false, true); break;
    case kProfileCreateOverwrite: settings.ProfileSave(profile, true, true, true); break;
    case kProfileSave: settings.ProfileSave(profile, true, false, false); break;
    case kProfileSaveOverwrite: settings.ProfileSave(profile, true, true, false); break;
    case kProfileLoad: settings.ProfileLoad(profile, load); break;
    case kProfileReset:
        settings.ProfileResetOptions(profile, true);
        cLogInfo_("Profile [%s] reset.", profile->GetName());
        break;
    case kProfileResetSaveGame:
        profile->ResetSaveGameVars(true);
        cLogInfo_("Profile [%s] reset save game vars.", profile->GetName());
        break;
    default: break;
    }
    return true;
}

float gcDoSaveGameOp::Evaluate() const
{
    gcGameSettings* const settings = gcGameSettings::Get();
    // A pure client never reaches the save calls, and neither does a call made while there are no
    // settings; both give 0.
    if (gcNetIsPureClient() || settings == nullptr) {
        return 0.0f;
    }
    // -1 stands for no profile chosen, either because the operand is empty or because the
    // operation does not use it.
    const int load = UsesLoadProfile(m_Op) ? IntegerOr(m_LoadProfile, -1) : -1;
    if (UsesProfile(m_Op)) {
        return RunProfileOp(*settings, load) ? 1.0f : 0.0f;
    }
    // Operands the operation does not use are not evaluated at all; they count as 0, as do empty
    // ones.
    const int group = UsesGroup(m_Op) ? IntegerOr(m_SaveGameGroup, 0) : 0;
    const int buffer = UsesBuffer(m_Op) ? IntegerOr(m_SaveBufferIndex, 0) : 0;
    switch (m_Op) {
    case kCapture: settings->SaveGameCapture(buffer); break;
    case kRestore: settings->SaveGameRestore(buffer); break;
    case kClearCapture: settings->SaveGameClear(-1, -1); break;
    // The operand is read again instead of using buffer, where an empty index has already become
    // 0. Here empty must arrive as -1, the value kClearCapture passes to clear everything, so that
    // it is not taken for index 0.
    case kClearRegionSetCapture: settings->SaveGameClear(group, IntegerOr(m_SaveBufferIndex, -1)); break;
    case kProfileList: settings->ProfileList(); break;
    case kProfileDelete: settings->ProfileDelete(load, false); break;
    case kProfileDeleteForce: settings->ProfileDelete(load, true); break;
    case kMemoryCardSave: settings->SaveGameSaveFile(group, buffer, false); break;
    case kMemoryCardSaveOverwrite: settings->SaveGameSaveFile(group, buffer, true); break;
    case kMemoryCardLoad: settings->SaveGameLoadFile(group, buffer); break;
    case kMemoryCardFormat: gcGameSettings::SaveGameFormat(); break;
    case kMemoryCardListGames: settings->SaveGameListGames(); break;
    case kMemoryCardListDelete: eMemCard::DeleteList(); break;
    case kMemoryCardSaveLockFile: gcGameSettings::SaveLockFile(); break;
    case kMemoryCardCheckLockFile: gcGameSettings::CheckLockFile(); break;
    // The slot is read directly because UsesProfile leaves this operation out; an empty one
    // selects slot 0.
    case kMemoryCardSetSlot: eMemCard::SetSlot(IntegerOr(m_ProfileSlot, 0)); break;
    // Any value that truncates to something other than 0 enables auto save. An empty operand or
    // 0.5 disables it.
    case kMemoryCardAutoSaveEnabled: eMemCard::SetAutoSaveEnabled(group != 0); break;
    case kMemoryCardReset: eMemCard::Reset(); break;
    case kMemoryCardSpoofDataCorrupt: settings->ProfileSpoofDataCorrupt(0); break;
    case kMemoryCardSpoofNANDCorrupt: settings->ProfileSpoofNANDCorrupt(0); break;
    case kMemoryCardSpoofNANDBusy: settings->ProfileSpoofNANDBusy(0); break;
    case kMemoryCardSpoofNANDNoAccess: settings->ProfileSpoofNANDNoAccess(0); break;
    default: break;
    }
    // 1 means the operation was passed on, not that it succeeded; the calls' own results are not
    // looked at.
    return 1.0f;
}

void gcDoSaveGameOp::GetText(gcText& out) const
{
    out.Append("SaveGameOp( ").AppendEnum(m_Op);
    // The order of this table is the order in the text. Operands that the current operation does
    // not show are left out together with their comma.
    const std::pair<bool, const gcDesiredValue*> parts[] = {
        {ShowsProfileSlot(), &m_ProfileSlot},
        {ShowsGroup(), &m_SaveGameGroup},
        {ShowsLoadProfile(), &m_LoadProfile},
        {ShowsBuffer(), &m_SaveBufferIndex},
    };
    for (const auto& [shown, value] : parts) {
        if (shown) {
            out.Append(", ");
            value->GetText(out);
        }
    }
    out.Append(" )");
}
