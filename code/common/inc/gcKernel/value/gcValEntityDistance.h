#pragma once

// gcValEntityDistance: how far a node of one entity is from another entity's node, a point or
// the current event's location (world units): in space, on the ground plane or along one
// signed axis, optionally squared and in the source entity's own axes; or how far the mesh
// under the entity lies below its node. What does not resolve reads 0. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class mVec3;

class gcValEntityDistance : public cReflected<gcValEntityDistance, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityDistance", .friendlyName = "Entity Distance To", .id = 229};
    static constexpr unsigned int kVersion = 7; // written, and the only one read

    // "TargetType": what the distance is measured to.
    enum gcTargetType : uint32_t {
        kEntity = 0,
        kPoint = 1,
        kEventLocation = 2,
        kHeightOverNavMesh = 3,
        kNumTargetTypes = 4,
    };
    // "Axis": which part of the line to the target is measured.
    enum gcAxis : uint32_t {
        kXAxis = 0,
        kYAxis = 1,
        kZAxis = 2,
        kShortest = 3,
        kXYPlane = 4,
        kNumAxes = 5,
    };
    // The answer when no navigation mesh takes the entity's position.
    static constexpr float kNoNavMesh = -1.0f;

    explicit gcValEntityDistance(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // As Player.Hand.RelativeSquaredDistanceToX( Enemy.Head ).
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetFromEntity() { return m_FromEntity; }
    gcDesiredEntity& GetToEntity() { return m_ToEntity; }
    gcDesiredPoint& GetToPoint() { return m_ToPoint; }
    void SetFromNode(const cName& node) { m_FromNode = node; }
    void SetToNode(const cName& node) { m_ToNode = node; }
    gcDesiredValue& GetFromNodeIndex() { return m_FromNodeIndex; }
    gcDesiredValue& GetToNodeIndex() { return m_ToNodeIndex; }
    void SetTargetType(gcTargetType type) { m_TargetType = type; }
    void SetAxis(gcAxis axis) { m_Axis = axis; }
    void SetSquared(bool squared) { m_DistSquared = squared; }
    void SetRelative(bool relative) { m_Relative = relative; }

    static const cFields& Fields();

private:
    // The line from the source's node to the target; false when the target does not resolve.
    bool LineToTarget(const gcEntity& source, const cName& fromNode, mVec3* out) const;
    float MeasuredAlongAxis(const mVec3& line) const;
    float HeightOverNavMesh(const gcEntity& source) const;
    float Squared(float length) const { return m_DistSquared ? length * length : length; }

    gcDesiredEntity m_FromEntity {this};
    gcDesiredEntity m_ToEntity {this};
    gcDesiredPoint m_ToPoint {this};
    cName m_FromNode;
    cName m_ToNode;
    gcTargetType m_TargetType = kEntity;
    gcAxis m_Axis = kShortest;
    bool m_DistSquared = false;
    bool m_Relative = false;
    gcDesiredValue m_FromNodeIndex {this};
    gcDesiredValue m_ToNodeIndex {this};
};

const cEnum* cGetEnum(gcValEntityDistance::gcTargetType);
const cEnum* cGetEnum(gcValEntityDistance::gcAxis);

extern template class cReflected<gcValEntityDistance, gcValue>;
