#pragma once

// eContactCollector: the sink into which shapes put the contacts of swept and resting
// spheres, in four bounded lists with their own rules for a new contact: list 0 keeps the
// earliest contacts of a sweep without repeats along shared triangle edges and vertices,
// list 1 distinct normals, list 2 one contact per owner and surface, list 3 all. One
// fixed-size object its handler builds and owns; adding never allocates. Main thread only.

#include "eRuntime/collision/eContact.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>

class eContactCollector {
public:
    static constexpr int kNumLists = 4;
    static constexpr int kMaxContacts = 32; // per list

    enum eList : int {
        eList_Swept = 0, // time-ordered
        eList_Normals = 1, // distinct normals
        eList_Surfaces = 2, // one per owner and surface; soft surfaces always land here
        eList_Plain = 3,
    };

    // The handler's consumer of a list; collector may be null (the soft list).
    using cCallback = void (*)(eContactCollector* collector, void* userData, eContact* contacts, int count);

    // Counts 0, identity frame, no sweep.
    eContactCollector();

    // The sweep's unit direction and length, and the frame of the shape asked next.
    void SetSweep(const mVec3& direction, float length);
    void SetFrame(const mOCS& frame) { m_frame = frame; }
    const mVec3& GetDirection() const { return m_direction; }
    float GetLength() const { return m_fLength; }
    const mOCS& GetFrame() const { return m_frame; }

    // Empties every list.
    void ResetCounts();
    int GetCount(int list) const { return m_counts[list]; }
    const eContact* GetContacts(int list) const { return m_lists[list]; }
    eContact* GetContacts(int list) { return m_lists[list]; }
    // For the handlers' own bookkeeping of a list, past the adding rules: keeps the first
    // count records (count not above the list's), or appends records as they are while
    // the list has room.
    void Truncate(int list, int count);
    void AppendRecords(int list, const eContact* records, int count);

    void SetCallback(cCallback callback, void* userData);
    cCallback GetCallback() const { return m_callback; }
    void* GetUserData() const { return m_pUserData; }

    // Adds record to list by that list's rule; keepAll keeps later times in list 0.
    void Add(int list, const eContact& record, bool keepAll);
    // A hit given in the shape's local frame: the normal (the triangle's plane normal for a
    // face hit outside list 1) and the point go to world space by the frame. A soft surface
    // sends the record to list 2.
    void AddHit(int list, const mVec3& point, const mVec3& normal, float time, const eGeom* geom, int collider,
                cBase* owner, const eSurface* surface, uint32_t location, const mTriangle& triangle, bool keepAll);
    // AddHit without a triangle (location 0); depth in the record's time.
    void AddPoint(int list, const mVec3& point, const mVec3& normal, float depth, const eGeom* geom, int collider,
                  cBase* owner, const eSurface* surface, bool keepAll);
    // Levels the walkable and the steep contacts of list 0 for a character: each contact
    // not on a "Force slide" surface whose elevation (degrees above the horizontal) lies in
    // minElevation to maxElevation, and, with faceOnly, that lies inside a triangle's face,
    // gets a copy appended (while the list has room) whose normal keeps its heading at
    // newElevation. Whether any contact qualified.
    bool AddSlopeContacts(float minElevation, float maxElevation, float newElevation, bool faceOnly);
    // Degrees above the horizontal of a unit normal, -90 to 90.
    static float GetElevation(const mVec3& normal);

private:
    void AddSwept(const eContact& record, bool keepAll);
    void AddDistinctNormal(const eContact& record);
    void AddPerSurface(const eContact& record);
    void AddPlain(const eContact& record);

    mVec3 m_direction; // unit
    float m_fLength = 0.0f;
    mOCS m_frame;
    eContact m_lists[kNumLists][kMaxContacts];
    int32_t m_counts[kNumLists];
    cCallback m_callback = nullptr;
    void* m_pUserData = nullptr;
};
