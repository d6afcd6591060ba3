#include "gcKernel/entity/gcEntityTemplate.h"

int gcEntityTemplate::FindRelationshipSetIndex(const cHandleT<gcEnumeration>&) const { return -1; }
void gcEntityTemplate::FindRelationshipSet(const gcEnumEntryRef&, bool, int* outSet, int* outEntry) const
{
    *outSet = -1;
    *outEntry = -1;
}
cObject* gcEntityTemplate::GetRelationship(const gcEnumEntryRef&) const { return nullptr; }
cObject* gcEntityTemplate::GetRelationship(int, int) const { return nullptr; }
int gcEntityTemplate::GetRelationships(const cHandleT<gcEnumeration>&, int, cObject**) const { return 0; }
int gcEntityTemplate::GetNumRelationships() const { return 0; }
bool gcEntityTemplate::GetRelationshipArrayIndex(int, int&, int&) const { return false; }
cHandle gcEntityTemplate::GetRelationshipData(int) const { return cHandle(); }
void gcEntityTemplate::SetRelationshipData(int, const cHandle&) {}
void gcEntityTemplate::GetRelationshipName(int, char*) const {}
