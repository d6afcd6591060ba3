#pragma once

// gcDoQueryNavMesh: "NavMesh Query", the script action that asks the world's navigation
// meshes about an object and answers as its result: how far the object can walk straight
// toward another object or along its heading turned by an offset; a random reachable
// position near it (or near another object), stored as the entity's nav-mesh destination;
// or whether two objects stand on the same mesh. Owns its two object references and its two
// operands. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/text/cName.h"

#include "mAlgebra/mVec3.h"

#include <cstdint>

class cObject;
class gcEntity;
struct eNavMeshPos;

class gcDoQueryNavMesh : public cReflected<gcDoQueryNavMesh, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoQueryNavMesh", .friendlyName = "NavMesh Query", .id = 413,
        .flags = 128};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read
    static constexpr float kNoOffset = 0.00001f; // degrees: a heading offset within this is none

    // "Info": which question.
    enum gcNavMeshInfoFlags : int32_t {
        kCastRay = 0,
        kRandomOnSourceMesh = 1,
        kVerifySameMesh = 2,
        kRandomOnLinkedMesh = 4,
    };

    explicit gcDoQueryNavMesh(cBase* owner) : cReflected(owner) {}

    // The answer of Query Type; 0.0 without a source, for a type outside the table, for an
    // operand that is not finite, and whenever a position cannot be found.
    float Evaluate() const override;
    // "<Initiator>.CastNavMeshRay( Towards [Entity( <Participant1> )] dist 3.000m  )",
    // "<Initiator>.FindRandomNavMeshPos( 2.000 m )", "???" for a type outside the table.
    void GetText(gcText& out) const override;

    // The position and forward axis (out, when forward is not null) of an entity (or its
    // node), a point, a trigger, a fire detector or a fire volume; false for any other.
    static bool GetObjectPosition(const cObject& object, const cName& node, mVec3* position, mVec3* forward);
    // Where object stands on the meshes: an entity's own current nav-mesh position while it
    // keeps one, else the mesh under its position; false when there is none.
    static bool GetObjectNavMeshPos(const cObject& object, eNavMeshPos* out, const cName& node);
    // The distance walked from the source toward destination (or along the source's heading
    // turned by offset degrees when there is none) before the mesh ends; distance itself
    // when the walk reaches its end.
    float CastNavMeshRay(const cObject& source, const cObject* destination, float distance, float offset) const;
    // A random position about radius away from the source entity (or from destination),
    // biased toward the source's heading turned by offset, stored as the entity's nav-mesh
    // destination: 1.0 when found and stored.
    float FindRandomNavMeshPos(gcEntity& source, const cObject* destination, float radius, float offset) const;
    // 1.0 when both objects stand on one mesh.
    float VerifySameNavMesh(const cObject& source, const cObject& destination) const;

    gcNavMeshInfoFlags GetQueryType() const { return m_QueryType; }
    void SetQueryType(gcNavMeshInfoFlags type) { m_QueryType = type; }
    const gcDesiredObject* GetSourceObject() const { return m_SourceObject.Get(); }
    // Takes object (owned from now on; null deletes the one held).
    void SetSourceObject(gcDesiredObject* object) { m_SourceObject = object; }
    const gcDesiredObject* GetDestObject() const { return m_DestObject.Get(); }
    void SetDestObject(gcDesiredObject* object) { m_DestObject = object; }
    gcDesiredValue& GetHeadingOffset() { return m_HeadingOffset; }
    gcDesiredValue& GetDistance() { return m_Distance; }
    const cName& GetSourceNode() const { return m_SourceNode; }
    void SetSourceNode(const cName& node) { m_SourceNode = node; }
    const cName& GetDestNode() const { return m_DestNode; }
    void SetDestNode(const cName& node) { m_DestNode = node; }

    static const cFields& Fields();

private:
    static cObject* Resolve(const cBasePtrT<gcDesiredObject>& reference);

    // The editor's conditions.
    bool IsRandomPick() const { return m_QueryType == kRandomOnSourceMesh || m_QueryType == kRandomOnLinkedMesh; }
    bool OffersDestNode() const { return !IsRandomPick(); }
    bool IsRay() const { return m_QueryType == kCastRay; }

    cBasePtrT<gcDesiredObject> m_SourceObject {this};
    cBasePtrT<gcDesiredObject> m_DestObject {this};
    gcDesiredValue m_HeadingOffset {this}; // degrees
    gcDesiredValue m_Distance {this}; // m
    cName m_SourceNode;
    cName m_DestNode;
    gcNavMeshInfoFlags m_QueryType = kCastRay;
};

const cEnum* cGetEnum(gcDoQueryNavMesh::gcNavMeshInfoFlags);

extern template class cReflected<gcDoQueryNavMesh, gcAction>;
