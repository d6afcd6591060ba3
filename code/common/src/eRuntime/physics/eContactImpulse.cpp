/*
 * Hands out contact records from one shared array through a free list threaded through their next
 * fields, so Take and Give only relink a record and allocate nothing.
 */
#include "eRuntime/physics/eContactImpulse.h"

#include "cFoundation/system/cLog.h"

#include <new>

namespace {

eContactImpulse* s_pRecords = nullptr; // the array of every record
eContactImpulse* s_pFree = nullptr;
int s_nFree = 0;

} // namespace

bool eContactImpulseStore::Create(int count)
{
    // Frees the former array, so records taken from it must no longer be in use.
    Destroy();
    s_pRecords = count >= 0 ? new (std::nothrow) eContactImpulse[count] : nullptr;
    if (s_pRecords == nullptr) {
        cLogError_("eContactImpulseStore: %d contact records cannot be allocated.", count);
        return false;
    }
    // Pushed in array order, so that the last record is the first one handed out.
    for (int i = 0; i < count; ++i) {
        Give(&s_pRecords[i]);
    }
    return true;
}

void eContactImpulseStore::Destroy()
{
    delete[] s_pRecords;
    s_pRecords = nullptr;
    s_pFree = nullptr;
    s_nFree = 0;
}

eContactImpulse* eContactImpulseStore::Take()
{
    eContactImpulse* const record = s_pFree;
    if (record == nullptr) {
        return nullptr;
    }
    s_pFree = record->next;
    --s_nFree;
    *record = {nullptr, 0.0f, 0, 0};
    return record;
}

// Overwrites next, so a record must be out of its contact list before it comes here.
void eContactImpulseStore::Give(eContactImpulse* record)
{
    record->next = s_pFree;
    s_pFree = record;
    ++s_nFree;
}

void eContactImpulseStore::GiveAll(eContactImpulse** list)
{
    // The list head moves on before Give reuses the record's next; the list ends up null.
    while (eContactImpulse* const record = *list) {
        *list = record->next;
        Give(record);
    }
}

int eContactImpulseStore::GetNumFree()
{
    return s_nFree;
}
