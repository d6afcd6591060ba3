#include "gcKernel/entity/gcEntity.h"

void gcEntity::GetVecToEntity(const gcEntity*, mVec3*) const {}
void gcEntity::GetVecToEntityHelper(const cName&, const gcEntity*, const cName&, mVec3*) const {}
void gcEntity::GetVecToPoint(const cName&, const mVec3&, mVec3*) const {}
void gcEntity::GetLeadingVecToEntity(const cName&, const gcEntity*, const cName&, float, mVec3*) const {}
void gcEntity::CalcLeadingPosition(const mVec3&, const mVec3&, const mVec3& to, const mVec3&, float, mVec3* out)
{
    *out = to;
}
float gcEntity::CalcLobAngle(const mVec3&, const mVec3&, float, float, bool, bool, bool*) { return 0.0f; }
float gcEntity::GetRadius() const { return 0.0f; }
bool gcEntity::HasCategory(const gcEnumEntryRef&) const { return false; }
bool gcEntity::HasAnyCategory(int, const gcEnumEntryRef*) const { return false; }
bool gcEntity::HasAllCategories(int, const gcEnumEntryRef*) const { return false; }
void gcEntity::FindVariable(const gcEnumEntryRef&, bool, int* outSet, int* outIndex) const
{
    *outSet = -1;
    *outIndex = -1;
}
void gcEntity::FindConstant(const gcEnumEntryRef&, bool, int* outSet, int* outIndex) const
{
    *outSet = -1;
    *outIndex = -1;
}
void gcEntity::FindTimeSinceSet(const gcEnumEntryRef&, bool, int* outSet, int* outIndex) const
{
    *outSet = -1;
    *outIndex = -1;
}
float gcEntity::GetVariable(const gcEnumEntryRef&) const { return 0.0f; }
void gcEntity::SetVariable(const gcEnumEntryRef&, float) {}
bool gcEntity::HasVariables(const cHandleT<gcEnumeration>&) const { return false; }
float gcEntity::GetConstant(const gcEnumEntryRef&) const { return 0.0f; }
bool gcEntity::HasConstants(const cHandleT<gcEnumeration>&) const { return false; }
cTimeValue gcEntity::GetTimeSince(const gcEnumEntryRef&) const { return cTimeValue(); }
void gcEntity::SetTimeSince(const gcEnumEntryRef&, cTimeValue) {}
bool gcEntity::HasTimeSinceSet(const cHandleT<gcEnumeration>&) const { return false; }
gcPartialEntityController* gcEntity::GetPartialController(const gcEnumEntryRef&, gcPartialEntityController*,
                                                          const cType*, bool) const
{
    return nullptr;
}
void gcEntity::PlaySoundA(int, const eSoundData&) {}
void gcEntity::StopSound(int) {}
void gcEntity::SetNextProjectile(const cName&, gcEntity*) {}
void gcEntity::ClearNextProjectile() {}
void gcEntity::QueryTriggers(const mVec3&, const mVec3&, unsigned int, const gcTrigger*) {}
void gcEntity::QueryTriggersHere(unsigned int, const gcTrigger*) {}
void gcEntity::CalcRumble(const gcEntityRumbleConfig*, const gcPlayer*) const {}
