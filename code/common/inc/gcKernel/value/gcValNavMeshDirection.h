#pragma once

// gcValNavMeshDirection: the steering value of walkers on navigation meshes: the heading
// (degrees) in which an entity must set off to reach a target entity or point (or the
// destination saved in its movement record) over the linked meshes. On the way it may store
// the horizontal distance between the route's ends in an event temporary and save the
// destination in the entity's record. Without a route it sends the entity "NavMeshFailed"
// and gives the heading the entity already wants. Main thread; evaluating it changes the
// entities' state as said.

#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/text/cName.h"

#include <cstdint>

struct eNavMeshPos;

class gcValNavMeshDirection : public cReflected<gcValNavMeshDirection, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValNavMeshDirection", .friendlyName = "NavMesh Object Direction", .id = 250};
    static constexpr unsigned int kVersion = 10; // written, and the only one read

    // Bits of "Flags" (table "Direction").
    enum gcNavDirFlags : uint32_t {
        kStoreXYDistanceInTemp = 1u << 0,
        kFindPointOnSourceNavMesh = 1u << 1,
        kSaveDestinationInEntity = 1u << 2,
        kUseStoredDestination = 1u << 3, // the record's destination: To and To Node are not read
        kNumNavDirFlags = 4,
    };
    static constexpr int kDefaultIterations = 15; // meshes searched beyond the source's
    // What the temporary holds when no route is found.
    static constexpr float kNoRoute = -1.0f;

    explicit gcValNavMeshDirection(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // As Player.NavMeshHeading[Entity( Enemy )]( store dist in Temp2 ).
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetFrom() { return m_From; }
    const gcDesiredObject* GetTo() const { return m_To.Get(); }
    // Takes to (owned from now on; null empties the slot).
    void SetTo(gcDesiredObject* to);
    void SetToNode(const cName& node) { m_ToNode = node; }
    void SetIterations(int iterations) { m_Iterations = iterations; }
    void SetTemp(gcEventStackData::gcTemp temp) { m_TempVariable = temp; }
    // The editor's flag accessors: mask's bits set or cleared; ticked when any is set.
    void SetFlag(int mask, bool on);
    bool GetFlag(int mask) const { return (m_Flags & static_cast<uint32_t>(mask)) != 0; }

    static const cFields& Fields();

private:
    // Where the route ends: the record's saved destination, or the target (an entity's node
    // or its current mesh position, a point) put on a mesh; false when there is none.
    bool FindDestination(gcEntity& source, const cBase* target, const eNavMeshPos& start, bool startIsOwn,
                         eNavMeshPos* out) const;
    bool EntityDestination(const gcEntity& target, const eNavMeshPos& start, eNavMeshPos* out) const;
    // Puts position on the start's mesh under or over it (with kFindPointOnSourceNavMesh), or
    // on the closest active mesh.
    bool PutOnMesh(const eNavMeshPos& start, bool ontoStartsMesh, eNavMeshPos* position) const;
    // The temporary, when the flag asks for it and an event runs.
    void StoreDistance(float distance) const;
    // "NavMeshFailed" to the source; the heading it already wants.
    float Fail(gcEntity& source) const;

    gcDesiredEntity m_From {this};
    cBasePtrT<gcDesiredObject> m_To {this};
    int32_t m_Iterations = kDefaultIterations;
    uint32_t m_Flags = 0; // gcNavDirFlags
    cName m_ToNode; // entity targets only
    gcEventStackData::gcTemp m_TempVariable = gcEventStackData::kTemp1;
};

const cEnum* cGetEnum(gcValNavMeshDirection::gcNavDirFlags);

extern template class cReflected<gcValNavMeshDirection, gcValue>;
