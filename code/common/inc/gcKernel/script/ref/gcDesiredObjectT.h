#pragma once

// gcDesiredObjectT<T, Helper, Target>: what the typed references share: the rule of Helper
// (gcDesiredObjectHelperT<Target, default rule>) or the relationship finds an object, which
// must be a Target (a class, or the gcTargetRecord of one not built yet). The reference class
// T adds its registration, its block version and the name and kind of its rule's property:
//
//     class gcDesiredTableTemplate
//         : public gcDesiredObjectT<gcDesiredTableTemplate, gcDesiredTableTemplateHelper, gcTableTemplate> {
//     public:
//         static constexpr cTypeInfo kTypeInfo {...};
//         static constexpr unsigned int kVersion = 1;
//         static constexpr const char* kRuleName = "TableTemplate";
//         static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredTableTemplate;
//         using gcDesiredObjectT::gcDesiredObjectT;
//     };
//
// A member with fields of its own builds its table from RuleField() and RelationshipRecord().
// Helper may be a rule class of its own (the entity rule) with the same members: its gcPrimary
// codes with kNone, GetRule, Get, GetText, ReadExplicit and the block forms. A T that drops
// more than the relationship when its rule is set, or keeps more of its rule when a
// relationship is chosen, declares a public OnHelperSet or OnRelationshipSet of its own.

#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/script/ref/gcDesiredObjectHelper.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"

template <class T, class Helper, class Target>
class gcDesiredObjectT : public cReflected<T, gcDesiredObject> {
public:
    using gcPrimary = typename Helper::gcPrimary;
    using Object = gcTargetObject<Target>;

    // The class's default rule.
    explicit gcDesiredObjectT(cBase* owner) : cReflected<T, gcDesiredObject>(owner) {}
    gcDesiredObjectT(cBase* owner, gcPrimary rule) : cReflected<T, gcDesiredObject>(owner), m_Helper(rule) {}

    // The relationship's object when there is a relationship, else the rule's; a Target or
    // null.
    Object* Get(bool report) const
    {
        if (const gcObjectRelationship* const relationship = this->m_Relationship.Get()) {
            return static_cast<Object*>(relationship->Get(report, Target::Type()));
        }
        return m_Helper.Get(report);
    }
    cBase* GetObjectA(bool report) const override { return Get(report); }
    void GetText(gcText& out) const override
    {
        if (const gcObjectRelationship* const relationship = this->m_Relationship.Get()) {
            relationship->GetText(out);
        } else {
            m_Helper.GetText(out);
        }
    }
    const cType* GetDesiredType() const override { return Target::Type(); }

    const Helper& GetHelper() const { return m_Helper; }
    // As the editor sets it: the relationship goes (and whatever else T's OnHelperSet
    // drops).
    void SetHelper(const Helper& helper)
    {
        m_Helper = helper;
        static_cast<T*>(this)->OnHelperSet();
    }
    // No relationship, and the class's default rule (or rule) with an empty handle.
    void Clear() { Clear(Helper().GetRule()); }
    void Clear(gcPrimary rule)
    {
        this->m_Relationship = nullptr;
        m_Helper = Helper(rule);
    }

    // Reads the reference from its owner's block: in full from version fullSince of that
    // block on, before it as the bare handle that older blocks stored (the explicit rule).
    bool ReadHandle(cReadBlock& block, unsigned int fullSince)
    {
        if (block.GetVersion() < fullSince) {
            return m_Helper.ReadExplicit(block);
        }
        return this->Read(block.GetFile(), cMemPool::GetPoolFromPtr(this));
    }

    // The rule, stored after the base's block, and the relationship, stored in it.
    static const cFields& Fields()
    {
        static const cFieldTable<2> s_fields("General", gcDesiredObject::Properties(), {
            RuleField(),
            cProperty(RelationshipRecord()),
        });
        return s_fields;
    }

protected:
    // The rule's entry (T's name and kind) and the relationship's record, as the editor
    // shows them.
    static auto RuleField()
    {
        return cField<&gcDesiredObjectT::m_Helper>(T::kRuleKind, T::kRuleName, "").Shown([](cPropertyDesc& record) {
            record.Accepts(Target::Type(), 1).template OnChanged<&T::OnHelperSet>();
        });
    }
    static cPropertyDesc RelationshipRecord()
    {
        return cPropertyDesc::SubObject<&gcDesiredObjectT::m_Relationship>(cPropertyKind_ObjectRelationship,
                                                                          "Object Relationship", "")
            .Accepts(gcObjectRelationship::Type(), 1)
            .template OnChanged<&T::OnRelationshipSet>();
    }

    // Choosing a rule drops the relationship; choosing a relationship turns the rule off.
    void OnHelperSet() { this->m_Relationship = nullptr; }
    void OnRelationshipSet() { m_Helper = Helper(Helper::kNone); }

    Helper m_Helper;
};
