#pragma once

// gcValBestAimBase<T>: what the two best-aim values share, fields and evaluation: the turn
// (degrees) that player 1's character needs to aim at a target entity, the heading of the
// target seen from the model's "mh_sp1" node minus the heading the model faces, plus the
// correction for a muzzle 0.3077 units off that node, which shrinks with the distance and
// is at most 90 degrees. The source entity must resolve but enters nothing. No block level
// of its own: T stores the fields through its table built from the rows below. Main thread.

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cName.h"

// The turn of player 1's character toward the entity to finds; 0 when from, player 1's
// entity or to's entity does not resolve.
float gcBestAimTurn(const gcDesiredEntity& from, const gcDesiredEntity& to);

template <class T>
class gcValBestAimBase : public cReflected<T, gcValue> {
public:
    float Evaluate() const override { return gcBestAimTurn(m_FromEntity, m_ToEntity); }
    // The class's name for the query alone (T::kText); the fields are not shown.
    void GetText(gcText& out) const override { out.Append(T::kText); }

    gcDesiredEntity& GetFromEntity() { return m_FromEntity; }
    gcDesiredEntity& GetToEntity() { return m_ToEntity; }
    void SetFromNode(const cName& node) { m_FromEntityNode = node; }

protected:
    explicit gcValBestAimBase(cBase* owner) : cReflected<T, gcValue>(owner) {}

    // The three rows of T's table, in property, block and visit order.
    static auto FromEntityField()
    {
        return cField<&gcValBestAimBase::m_FromEntity>(gcPropertyKind_DesiredEntity, "From Entity", "");
    }
    static auto FromNodeField()
    {
        return cField<&gcValBestAimBase::m_FromEntityNode>(cPropertyKind_Name, "From Entity Node",
            "Source object node");
    }
    static auto ToEntityField()
    {
        return cField<&gcValBestAimBase::m_ToEntity>(gcPropertyKind_DesiredEntity, "To Entity", "Target entity");
    }

    gcDesiredEntity m_FromEntity {this};
    cName m_FromEntityNode; // kept and stored; the aim does not use it
    gcDesiredEntity m_ToEntity {this};
};
