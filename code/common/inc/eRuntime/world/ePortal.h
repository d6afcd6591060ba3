#pragma once

// ePortal: a flat rectangular opening between two rooms (a doorway, a window). Room 0 lies
// in front of its plane, room 1 behind; the rooms fill their slots when they enter a world
// and empty them when they leave. It references the rooms by handle and owns nothing. The
// cull looks through active portals only. Loaded on the loader thread, used on the main
// thread.

#include "cFoundation/object/cObject.h"
#include "eRuntime/system/eResourceGroup.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mVec3.h"

class eRoom;
class mBox;
class mFrustum;
class mRay;
class mSphere;

class ePortal : public cReflected<ePortal, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "ePortal", .friendlyName = "Portal", .id = 542,
        .dataDirectory = "Portals", .fileExtension = "prt", .flags = 3};
    static constexpr unsigned int kVersion = 1; // of the portal's block, the only one read
    static constexpr int kNumCorners = 4;

    explicit ePortal(cBase* owner);
    ePortal(const ePortal&) = delete;
    ePortal& operator=(const ePortal& source) = default;

    // The opening stored, and the group "General" with "Name", shown but never editable.
    // Room slots and the active flag are not stored.
    static const cFields& Fields();
    // A loaded portal is active.
    bool OnRead(unsigned int version);

    // n·p − d, tested on the side of reverse: true when reverse and below 0, or not reverse
    // and at least 0.
    bool IsFacing(const mVec3& point, bool reverse) const;
    void Activate(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }

    // Stores room in slot 1 when reverse, else slot 0, unless that slot holds a live room.
    void ConnectRoom(cHandleT<eRoom> room, bool reverse);
    // Empties the same slot when it holds room.
    void DisconnectRoom(cHandleT<eRoom> room, bool reverse);
    // The room on the other side from a room with that reverse bit: room 0 when reverse.
    cHandleT<eRoom> GetConnectedRoom(bool reverse) const { return reverse ? m_rooms[0] : m_rooms[1]; }
    const cHandleT<eRoom>& GetRoom(int slot) const { return m_rooms[slot]; }

    // Narrows frustum, seen from eye in a room with that reverse bit, to the rectangle (in
    // the portal's plane) around the part of the opening it still sees: near and far
    // stay, the four sides pass through the eye (ePortalClip.cpp). False when fewer than
    // three corners of the opening survive its side planes.
    bool Clip(const mVec3& eye, const mFrustum& frustum, bool reverse, mFrustum* out) const;
    // Whether the sphere contains the whole opening.
    bool Clip(const mSphere& sphere) const;
    // Whether the corners' bounding box overlaps the box (touching counts).
    bool Clip(const mBox& box) const;
    // Whether the ray, or the ray swept by a sphere of radius, passes through the opening
    // from the side of reverse's room (the winding follows the viewing room).
    bool RayIntersects(const mRay& ray, float radius, bool reverse) const;

    const mVec3& GetCorner(int index) const { return m_corners[index]; }
    const mPlane& GetPlane() const { return m_plane; }
    const mOCS& GetFrame() const { return m_frame; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    // The opening spans local x 0 to width and z 0 to height of frame, at local y 0; the
    // corners and plane follow from it: (0,0,0), (0,0,h), (w,0,h), (w,0,0), normal Y.
    void SetGeometry(const mOCS& frame, float width, float height);

private:
    // The name as the "Name" record shows it.
    cName GetNameValue() const { return cName(GetName()); }
    // The ray's test against the two triangles of corners, wound for reverse.
    static bool IntersectOpening(const mRay& ray, const mVec3* corners, bool reverse);

    mVec3 m_corners[kNumCorners]; // world space, in order around the rectangle
    mPlane m_plane {0.0f, 1.0f, 0.0f, 0.0f}; // in front when n·p − d ≥ 0
    mOCS m_frame; // X along the width, Y the plane's normal, Z along the height
    float m_fHeight = 0.0f; // metres along Z
    float m_fWidth = 0.0f; // metres along X
    cHandleT<eRoom> m_rooms[2]; // 0 in front, 1 behind
    bool m_bActive = true;
};

class ePortalGroup : public eResourceGroup<ePortalGroup, ePortal, 543, "ePortalGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<ePortal, cObject>;
extern template class cReflected<ePortalGroup, cGroup>;
