#pragma once

// gcDoEntitySetSkin: the script statement that puts a skin, a material set and a surface set
// on an entity's model over a transition time; the skin is a slot of the model's template,
// another entity's current skin or a chosen skin object. Acts only on an entity controlled on
// this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredSkin.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class eDynamicModel;

class gcDoEntitySetSkin : public cReflected<gcDoEntitySetSkin, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySetSkin", .friendlyName = "Entity Set Skin", .id = 308};
    static constexpr unsigned int kVersion = 7; // written, and the newest read
    static constexpr unsigned int kOldestVersion = 6;
    static constexpr unsigned int kSkinReferenceSince = 7; // before: the desired skin's bare handle

    // "Set Skin From"; other numbers set nothing.
    enum gcDoSetSkinType : int32_t {
        kIndex = 0,
        kDesiredEntity = 1,
        kDesiredSkin = 2,
    };

    explicit gcDoEntitySetSkin(cBase* owner) : cReflected(owner) {}

    // 0 when the entity (or, from "Desired Entity", the skin's entity) does not resolve or is
    // controlled elsewhere; else the skin is set and the answer is 1.
    float Evaluate() const override;
    // "<entity>.SetSkin( <skin>, <material set>, <surface set>, over <time> seconds )", an
    // empty operand shown as "<unchanged>" and the time only when set.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    const gcDesiredEntity& GetEntity() const { return m_Entity; }
    gcDoSetSkinType GetSkinFromType() const { return m_SetSkinFrom; }
    // As the editor sets "Set Skin From": the value, and nothing else changes.
    gcDoSetSkinType SetSkinFromType(gcDoSetSkinType from)
    {
        m_SetSkinFrom = from;
        return m_SetSkinFrom;
    }
    gcDesiredValue& GetSkinSlot() { return m_SkinSlot; }
    const gcDesiredValue& GetSkinSlot() const { return m_SkinSlot; }
    gcDesiredEntity& GetSkinFromEntity() { return m_SkinFromEntity; }
    const gcDesiredEntity& GetSkinFromEntity() const { return m_SkinFromEntity; }
    gcDesiredSkin& GetDesiredSkin() { return m_DesiredSkin; }
    gcDesiredValue& GetMaterialSet() { return m_MaterialSet; }
    const gcDesiredValue& GetMaterialSet() const { return m_MaterialSet; }
    gcDesiredValue& GetSurfaceSet() { return m_SurfaceSet; }
    const gcDesiredValue& GetSurfaceSet() const { return m_SurfaceSet; }
    gcDesiredValue& GetTransitionTime() { return m_TransitionTime; }
    const gcDesiredValue& GetTransitionTime() const { return m_TransitionTime; }

    static const cFields& Fields();

private:
    bool ShowsSkinSlot() const { return m_SetSkinFrom == kIndex; }
    bool ShowsSkinFromEntity() const { return m_SetSkinFrom == kDesiredEntity; }
    bool ShowsDesiredSkin() const { return m_SetSkinFrom == kDesiredSkin; }
    // The operand truncated, or fallback when it is empty.
    static int IndexOr(const gcDesiredValue& operand, int fallback);
    // The skin the source names (for "Index" the slot skin), put on model; false when
    // "Desired Entity" finds no entity of this machine's.
    bool ApplySkin(eDynamicModel& model, int skin, int materialSet, int surfaceSet, cTimeValue transition) const;

    gcDesiredEntity m_Entity {this};
    gcDoSetSkinType m_SetSkinFrom = kIndex;
    gcDesiredValue m_SkinSlot {this}; // the template's skin number; negative keeps the skin
    gcDesiredEntity m_SkinFromEntity {this};
    gcDesiredSkin m_DesiredSkin {this};
    gcDesiredValue m_MaterialSet {this};
    gcDesiredValue m_SurfaceSet {this};
    gcDesiredValue m_TransitionTime {this}; // seconds
};

// The table "Skin".
const cEnum* cGetEnum(gcDoEntitySetSkin::gcDoSetSkinType);

extern template class cReflected<gcDoEntitySetSkin, gcAction>;
