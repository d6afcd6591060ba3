#pragma once

// eCollisionIgnore: the geometry a world query or a collision handler leaves out: up to
// four entries, each a geometry (with, optionally, everything attached below it) or one
// collider of it. A plain value on the caller's stack that points at, never owns, the
// geometry. Main thread only.

#include <cstdint>

class eGeom;

class eCollisionIgnore {
public:
    static constexpr int kMaxEntries = 4;

    struct Entry {
        const eGeom* geom;
        int32_t collider; // −1: the whole geometry
        bool includeAttached; // also whatever hangs below geom
    };

    // Appends while fewer than kMaxEntries are in use; later ones are dropped.
    void AddIgnore(const eGeom* geom, int collider, bool includeAttached);
    int GetIgnoreCount() const { return m_nCount; }
    const Entry& GetIgnoreEntry(int index) const { return m_entries[index]; }

    // Answered by the first entry that matches geom: true when it leaves out the whole
    // geometry; false with *outCollider set when it names one collider of it (only when
    // outCollider is given; without it, such an entry leaves out the whole geometry). No
    // match: false, *outCollider −1.
    bool IsIgnored(const eGeom* geom, int* outCollider) const;

private:
    static bool Matches(const Entry& entry, const eGeom* geom);

    Entry m_entries[kMaxEntries] = {};
    int32_t m_nCount = 0;
};
