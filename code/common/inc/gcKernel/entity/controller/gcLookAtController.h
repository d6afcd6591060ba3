#pragma once

// gcLookAtController: a partial controller that turns one look-at node of its entity's model
// (a head, the eyes) to set angles, toward a node of another entity, toward a point, or along
// one of the entity's own nodes. Made by gcLookAtControllerTemplate, owned by the entity.
// Main thread only.
//
// The look-at entry is the template's "Controller". While that entry is not valid for the
// entity's model (the default -1 included) the controller keeps its mode and targets but
// never reaches the model's look-at slots: the angles read 0, setting them only changes the
// mode, and replication leaves the look-at data out.

#include "gcKernel/entity/controller/gcPartialEntityController.h"

#include "cFoundation/object/cHandle.h"

#include <cstdint>

class cInStream;
class cName;
class cOutStream;
class ePoint;
class mVec3;

class gcLookAtController : public cReflected<gcLookAtController, gcPartialEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcLookAtController", .friendlyName = "Look At Controller",
        .id = 270};

    // m_nMode.
    enum gcMode : uint16_t {
        kFixedAngles = 0,
        kEntityNode = 1, // a node of the entity target
        kPoint = 2, // the point target
        kOwnNode = 3, // straight along a node of the entity's own model
    };

    explicit gcLookAtController(cBase* owner) : cReflected(owner) {}
    gcLookAtController& operator=(const gcLookAtController& source) = default;

    gcMode GetMode() const { return static_cast<gcMode>(m_nMode); }
    // The node of modes 1 and 3; -1 for the model's own frame.
    int GetNode() const { return m_nNode; }
    const cHandleT<gcEntity>& GetEntityTarget() const { return m_hEntityTarget; }
    const cHandleT<ePoint>& GetPointTarget() const { return m_hPointTarget; }

    // The model's current look-at angles (degrees); 0 without a valid look-at entry.
    float GetHeading() const;
    float GetPitch() const;
    // Fixed angles: mode 0, both targets dropped, then the angle is set.
    void SetHeading(float heading);
    void SetPitch(float pitch);
    // Both angles; snap turns the node there at once.
    void SetHeadingPitch(float heading, float pitch, bool snap);
    // True when the template's look-at entry is not below the count of look-at entries of the
    // model template it refers to (none counts 0): the script walk over an entity's look-at
    // controllers stops at such a controller.
    bool IsLookAtEntryBeyondModel() const;

    // Mode 1: target's node named node (-1 when the target does not resolve or has none);
    // the point target is dropped.
    void SetTargetEntityNode(const cHandleT<gcEntity>& target, const cName& node);
    // Mode 2; the entity target is dropped, the node index stays.
    void SetTargetPoint(const cHandleT<ePoint>& point);
    // Mode 3: the entity's own node named node (-1 when its model has none); both targets
    // dropped.
    void SetAlignToNode(const cName& node);

    // The state machine, then the look toward the target; a target that no longer resolves
    // returns the look to straight ahead (mode 0, angles 0).
    void Update(cTimeValue step) override;
    // The base's part, then (with a valid look-at entry) the mode and its target.
    void Replicate(gcReplicationVisitor* visitor) override;
    // Enables the model's look-at entry; an invalid entry is logged instead.
    void OnActivated() override;
    void OnDeactivated() override;

private:
    // The model's look-at slot, -1 when the template's entry is not valid for the entity's
    // model template or beyond the model's own slots.
    int GetLookAtSlot() const;
    // The target's point in the world; false when it no longer resolves (modes 1 and 2) or
    // the mode has none (mode 0).
    bool GetTargetPoint(mVec3* outPoint) const;
    void DropTargets();
    void WriteLook(cOutStream& out, int slot) const;
    void ReadLook(cInStream& in, bool snap);

    cHandleT<ePoint> m_hPointTarget; // mode 2
    cHandleT<gcEntity> m_hEntityTarget; // mode 1
    uint16_t m_nMode = kFixedAngles; // gcMode
    int16_t m_nNode = -1; // modes 1 and 3
    gcReplicationGroup m_lookReplication;
};

extern template class cReflected<gcLookAtController, gcPartialEntityController>;
