#include "eRuntime/collision/eCollision.h"

#include "cFoundation/object/cObject.h"
#include "mAlgebra/mRay.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// One recorded list: fixed capacity, so that recording never allocates and a game that
// does not clear (paused) cannot grow it. Remembers whether its last add was dropped, so
// that a hit is never written onto an earlier cast's record.
template <class T>
class RecordList {
public:
    // The new record, or null when the list is full.
    T* Add()
    {
        m_bLastDropped = m_count == eCollision::kMaxRecords;
        return m_bLastDropped ? nullptr : &m_records[m_count++];
    }
    // The record of the last add; null when it was dropped or nothing was added.
    T* GetLast() { return m_bLastDropped || m_count == 0 ? nullptr : &m_records[m_count - 1]; }
    void Clear()
    {
        m_count = 0;
        m_bLastDropped = false;
    }
    std::span<const T> GetAll() const { return {m_records.data(), size_t(m_count)}; }

private:
    std::array<T, eCollision::kMaxRecords> m_records;
    int m_count = 0;
    bool m_bLastDropped = false;
};

struct Records {
    cSet<eCollisionViewStat> stats;
    RecordList<eCollision::RayCastRecord> rays;
    RecordList<eCollision::SphereCastRecord> spheres;
    RecordList<eCollision::ContactRecord> contacts;
    RecordList<eCollisionViewObject> objects;
};

// Made on first use, so that static initialisers elsewhere may already count.
Records& GetRecords()
{
    static Records s_records;
    return s_records;
}

} // namespace

void eCollision::IncrementStat(const char* name)
{
    // Pair tests count under literal names many times a step. Entries are never erased, so
    // the entry last found under a name's address stays valid; the name is still compared,
    // since a caller's buffer may hold another name at the same address.
    constexpr size_t kCacheSize = 64;
    static std::array<std::pair<const char*, const eCollisionViewStat*>, kCacheSize> s_cache {};
    auto& cached = s_cache[(reinterpret_cast<uintptr_t>(name) >> 3) % kCacheSize];
    if (cached.first == name && std::strcmp(cached.second->GetName(), name) == 0) {
        ++cached.second->m_value;
        return;
    }
    const eCollisionViewStat& stat = FindOrAddStat(name);
    ++stat.m_value;
    cached = {name, &stat};
}

const eCollisionViewStat& eCollision::FindOrAddStat(const char* name)
{
    return *GetRecords().stats.insert(eCollisionViewStat(name, 0)).first;
}

int eCollision::GetStat(const char* name)
{
    const cSet<eCollisionViewStat>& stats = GetRecords().stats;
    const auto at = stats.find(eCollisionViewStat(name, 0));
    return at != stats.end() ? at->GetValue() : 0;
}

const cSet<eCollisionViewStat>& eCollision::GetStats()
{
    return GetRecords().stats;
}

void eCollision::AddRayCast(const mRay& ray)
{
    if (RayCastRecord* const record = GetRecords().rays.Add()) {
        *record = RayCastRecord {.start = ray.origin, .direction = ray.direction, .length = ray.length,
            .hitPosition = mVec3(0.0f, 0.0f, 0.0f), .hitNormal = mVec3(0.0f, 0.0f, 0.0f), .hit = false};
    }
}

void eCollision::SetRayHit(const mVec3& position, const mVec3& normal)
{
    if (RayCastRecord* const record = GetRecords().rays.GetLast()) {
        record->hitPosition = position;
        record->hitNormal = normal;
        record->hit = true;
    }
}

void eCollision::AddSphereCast(const mRay& ray, float radius)
{
    if (SphereCastRecord* const record = GetRecords().spheres.Add()) {
        const mVec3 zero(0.0f, 0.0f, 0.0f);
        *record = SphereCastRecord {.start = ray.origin, .direction = ray.direction, .length = ray.length,
            .radius = radius, .contactPoint = zero, .hitCentre = zero, .hitNormal = zero, .hit = false};
    }
}

void eCollision::SetSphereHit(const mVec3& centre, const mVec3& normal, float radius)
{
    if (SphereCastRecord* const record = GetRecords().spheres.GetLast()) {
        record->contactPoint.AddScaled(centre, normal, -radius);
        record->hitCentre = centre;
        record->hitNormal = normal;
        record->hit = true;
    }
}

void eCollision::AddContact(const mVec3& position, const mVec3& normal)
{
    if (ContactRecord* const record = GetRecords().contacts.Add()) {
        *record = ContactRecord {.position = position, .normal = normal};
    }
}

void eCollision::AddObject(const cObject* object, bool active, const cName& shapeName, const cName& colliderName,
                           unsigned int mask, eObjectType type)
{
    if (object == nullptr) {
        return;
    }
    RecordList<eCollisionViewObject>& objects = GetRecords().objects;
    const std::span<const eCollisionViewObject> listed = objects.GetAll();
    if (std::any_of(listed.begin(), listed.end(),
            [&](const eCollisionViewObject& entry) { return entry.GetObject() == object; })) {
        return;
    }
    if (eCollisionViewObject* const entry = objects.Add()) {
        *entry = eCollisionViewObject(object, cName(object->GetName()), shapeName, colliderName, mask, type, active);
    }
}

std::span<const eCollision::RayCastRecord> eCollision::GetRayCasts()
{
    return GetRecords().rays.GetAll();
}

std::span<const eCollision::SphereCastRecord> eCollision::GetSphereCasts()
{
    return GetRecords().spheres.GetAll();
}

std::span<const eCollision::ContactRecord> eCollision::GetContacts()
{
    return GetRecords().contacts.GetAll();
}

std::span<const eCollisionViewObject> eCollision::GetObjects()
{
    return GetRecords().objects.GetAll();
}

void eCollision::ClearCollisionLists()
{
    Records& records = GetRecords();
    records.rays.Clear();
    records.spheres.Clear();
    records.contacts.Clear();
    records.objects.Clear();
    for (const eCollisionViewStat& stat : records.stats) {
        stat.m_value = 0;
    }
}
