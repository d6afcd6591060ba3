#pragma once

// Stand-ins for the geometry tests, ids 626 to 628:
//   tTestDynamicGeom (626) : eDynamicGeom           counts resets, records its culls
//   tTestDynamicGeomTemplate (627) : eDynamicGeomTemplate   makes tTestDynamicGeom
//   tOtherDynamicGeom (628) : tTestDynamicGeom      a second kind for type filters
// PlainGeom is a geometry of no registered kind. RecordingPlacement stands in for the
// world's side of placement and records what geometry asks of it; worlds and rooms are
// addresses only, since geometry never looks inside them.

#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "support/QueuedGeom.h"

#include <string>
#include <vector>

class PlainGeom : public QueuedGeom {
public:
    void Draw(const eDrawInfo&) const override {}

    void SetRadius(float radius) { SetVolume(radius); }
    void OnAddedToWorld() override { ++added; }
    void OnRemovedFromWorld() override { ++removed; }

    int added = 0;
    int removed = 0;
};

class tTestDynamicGeom : public cReflected<tTestDynamicGeom, eDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTestDynamicGeom", .friendlyName = "Test Dynamic Geom",
        .id = 626};

    explicit tTestDynamicGeom(cBase* owner = nullptr) : cReflected(owner) {}

    void Reset(cMemPool* /*pool*/, bool full) override { resets += full ? 1 : 0; }
    void Update(cTimeValue /*elapsed*/) override {}
    void Cull(unsigned int, const eCamera&, const mFrustum&, eCameraBins*, unsigned int, int,
              const cHandleT<eMaterial>*, float) const override
    {
        if (culled != nullptr) {
            culled->push_back(this);
        }
    }
    void Draw(const eDrawInfo&) const override {}

    void SetRadius(float radius) { SetVolume(radius); }
    void MarkChildren() { InvalidateChildrenLocalToWorld(); }

    int resets = 0;
    std::vector<const tTestDynamicGeom*>* culled = nullptr; // every Cull, in order, when set
};

class tOtherDynamicGeom : public cReflected<tOtherDynamicGeom, tTestDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tOtherDynamicGeom", .friendlyName = "Other Dynamic Geom",
        .id = 628};

    explicit tOtherDynamicGeom(cBase* owner = nullptr) : cReflected(owner) {}
};

class tTestDynamicGeomTemplate : public cReflected<tTestDynamicGeomTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTestDynamicGeomTemplate",
        .friendlyName = "Test Dynamic Geom Template", .id = 627};

    explicit tTestDynamicGeomTemplate(cBase* owner = nullptr) : cReflected(owner) {}

    const cType* GetInstanceType() const override { return tTestDynamicGeom::Type(); }
};

// Installed while it lives; each request is recorded as "room" / "world" / "update", with
// the geometry it came from.
class RecordingPlacement : public eGeomPlacement {
public:
    struct Request {
        std::string what;
        const eGeom* geom;
        bool operator==(const Request&) const = default;
    };

    RecordingPlacement() : m_previous(Install(this)) {}
    ~RecordingPlacement() { Install(m_previous); }

    void RemoveGeom(eRoom& /*room*/, eGeom& geom) override
    {
        requests.push_back({"room", &geom});
        SetPrimaryRoom(geom, nullptr);
    }
    void RemoveGeom(eWorld& /*world*/, eGeom& geom) override { requests.push_back({"world", &geom}); }
    void UpdateGeomLocation(eWorld& /*world*/, eGeom& geom) override { requests.push_back({"update", &geom}); }

    // As the world's placement would, when it puts the geometry's centre into a room.
    static void PutIntoRoom(eGeom& geom, eRoom* room) { SetPrimaryRoom(geom, room); }

    std::vector<Request> requests;

private:
    eGeomPlacement* m_previous;
};

// A distinct address standing for world or room which.
template <class T>
T* StandIn(int which)
{
    alignas(16) static unsigned char s_slots[4][16];
    return reinterpret_cast<T*>(s_slots[which]);
}

extern template class cReflected<tTestDynamicGeom, eDynamicGeom>;
extern template class cReflected<tOtherDynamicGeom, tTestDynamicGeom>;
extern template class cReflected<tTestDynamicGeomTemplate, eDynamicGeomTemplate>;
