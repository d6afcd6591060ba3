#pragma once

// gcDoObjectForEachRelationship: the script loop that runs its body once for each object
// (at most kMaxRelated) that an object's relationship set names, with the object as the
// frame's iterator. Only references to entities have relationships. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcExpressionList.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredObject.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoObjectForEachRelationship : public cReflected<gcDoObjectForEachRelationship, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoObjectForEachRelationship",
        .friendlyName = "Object For Each Relationship", .id = 420};
    static constexpr unsigned int kVersion = 2; // written, and the newest read
    static constexpr unsigned int kOldestVersion = 1; // the set as a bare enumeration handle
    static constexpr int kMaxRelated = 100; // objects one run visits at most

    explicit gcDoObjectForEachRelationship(cBase* owner) : cReflected(owner) {}

    // The body's last answer; 0 without an object, without related objects or outside a
    // running event.
    float Evaluate() const override;
    int GetMaxBranches() const override { return 1; }
    // Every index is the body.
    gcExpression* GetBranch(int /*index*/) const override { return m_Body.GetHead(); }
    void SetBranch(int /*index*/, gcExpression* first) override { m_Body.SetHead(first); }
    // "ForEachRelationship( Entity( <reference> ), <set> )", "<none>" without an object.
    void GetText(gcText& out) const override;

    // object is owned from now on; null for none.
    void SetObject(gcDesiredObject* object);
    gcDesiredEnumerationEntry& GetRelationshipSet() { return m_RelationshipSet; }
    gcExpressionList& GetBody() { return m_Body; }

    static const cFields& Fields();

private:
    // Version 1 stored the set's enumeration handle alone: it becomes the explicit set.
    static bool ReadRelationshipSet(gcDesiredEnumerationEntry& set, cReadBlock& block);

    cBasePtrT<gcDesiredObject> m_Object {this};
    gcDesiredEnumerationEntry m_RelationshipSet {this};
    gcExpressionList m_Body {this};
};

extern template class cReflected<gcDoObjectForEachRelationship, gcAction>;
