#include "gcKernel/entity/gcEntity.h"

bool gcEntity::HasRelationshipSet(const cHandleT<gcEnumeration>&) const { return false; }
void gcEntity::FindRelationshipSet(const gcEnumEntryRef&, bool, int* outSet, int* outEntry) const
{
    *outSet = -1;
    *outEntry = -1;
}
cObject* gcEntity::GetRelationship(const gcEnumEntryRef&) const { return nullptr; }
cObject* gcEntity::GetRelationship(int, int) const { return nullptr; }
void gcEntity::SetRelationship(const gcEnumEntryRef&, cObject*) {}
int gcEntity::GetRelationships(const cHandleT<gcEnumeration>&, int, cObject**) const { return 0; }
int gcEntity::GetNumRelationships() const { return 0; }
bool gcEntity::GetRelationshipArrayIndex(int, int&, int&) const { return false; }
cHandle gcEntity::GetRelationshipData(int) const { return cHandle(); }
void gcEntity::SetRelationshipData(int, const cHandle&) {}
void gcEntity::GetRelationshipName(int, char* out) const { out[0] = '\0'; }
void gcEntity::GetRelationshipEnumNameByParts(int, char* enumName, char* entryName) const
{
    enumName[0] = '\0';
    entryName[0] = '\0';
}
void gcEntity::ResetRelationships(const gcEntityTemplate&) {}
void gcEntity::RebuildRelationshipList() {}
