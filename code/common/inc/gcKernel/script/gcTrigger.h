#pragma once

// gcTrigger: a designer's volume of a map or region (sphere, box or rectangle) that runs
// script events for the entities that enter it (OnEnter), are found inside it (OnInside) or
// leave it (OnExit). It owns its volume (eVolume), whose active bit is the trigger's, and its
// three events. The entities detect it: each asks the world's volume query as it moves, and
// Query runs the events for what the query found; the trigger decides which objects it
// answers ("Responds To", a specific entity, search categories). Main thread only; handlers
// may switch the trigger again. gcTriggerGroup holds the triggers of one map or region.

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEvent.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"

#include "eRuntime/system/eResourceGroup.h"
#include "eRuntime/view/eColor.h"
#include "eRuntime/world/eVolume.h"

#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eVolumeQuery;
class eWorld;
class gcEntity;

// The property kind of an entity handle.
inline constexpr cPropertyKind gcPropertyKind_EntityHandle = cPropertyKind(112);
// The property kind of a list of enumeration-entry references.
inline constexpr cPropertyKind gcPropertyKind_EnumEntryList = cPropertyKind(121);

class gcTrigger : public cReflected<gcTrigger, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTrigger", .friendlyName = "Trigger", .id = 155,
        .dataDirectory = "Triggers", .fileExtension = "trg"};
    static constexpr unsigned int kVersion = 4;
    static constexpr unsigned int kOldestVersion = 3; // no colour

    // Which kind of object sets the trigger off; also the category bits of volume queries.
    enum gcQueryMask : int32_t {
        kCameras = 1,
        kEntities = 2,
        kPlayers = 4,
    };
    // The categories a player entity queries with; any other entity queries kEntities.
    static constexpr unsigned int kPlayerQueryMask = kEntities | kPlayers;

    // How an entity queries: after a move (from the old to the new position), when it
    // arrives (becomes active or is placed: a volume holding it is entered and inside), when
    // it leaves (becomes inactive or leaves its old place: a volume holding it is exited).
    enum gcQueryMode : int32_t {
        kQueryMove = 0,
        kQueryArrive = 1,
        kQueryLeave = 2,
    };

    // Answers whether entity carries any of the count categories (the entity's
    // HasAnyCategory: its template's categories, false without a template).
    using gcCategoryTest = bool (*)(const cBase& entity, int count, const gcEnumEntryRef* categories);
    // Lets every active entity query trigger's volume where it stands (kQueryArrive when
    // activated, kQueryLeave when not), stopping once the trigger's active bit no longer
    // equals activated. The entities install theirs; without one nothing runs.
    using gcActivationHandler = void (*)(gcTrigger& trigger, bool activated);

    // An inactive trigger of the defaults.
    explicit gcTrigger(cBase* owner);
    // The cObject part, the events' expressions and names, the categories, colour, "Initially
    // Active", "Responds To", "Entity" and the volume (eVolume's assignment).
    gcTrigger& operator=(const gcTrigger& source) = default;

    // Switches the trigger on or off when that changes its active bit: on places the volume
    // in the current world and sets its filter from "Responds To"; then the activation
    // handler runs either way.
    void Activate(bool activate);
    bool IsActive() const { return (m_volume.GetVolumeFlags() & eVolume::kVolumeActive) != 0; }
    bool IsInitiallyActive() const { return m_bInitiallyActive; }
    cHandleT<gcEntity> GetEntity() const { return m_entity; }
    // The entity the "Entity" handle names while it names one; null otherwise.
    cObject* GetEntityObject() const;

    gcQueryMask GetRespondsTo() const { return m_RespondsTo; }
    eVolume::eVolumeType GetVolumeType() const { return m_volume.GetVolumeType(); }
    void SetVolumeType(eVolume::eVolumeType type);
    // The size vector; setting also makes the radius half its length.
    mVec3 GetVolumeBox() const { return m_volume.GetSize(); }
    void SetVolumeBox(mVec3 size);
    // x and y of the size vector; setting stores (x, y, 0) and makes the radius half its length.
    mVec2 GetVolumePlane() const { return mVec2(m_volume.GetSize().x, m_volume.GetSize().y); }
    void SetVolumePlane(mVec2 size);
    float GetVolumeRadius() const { return m_volume.GetRadius(); }
    void SetVolumeRadius(float radius);

    eVolume& GetVolume() { return m_volume; }
    const eVolume& GetVolume() const { return m_volume; }
    cArray<gcEnumEntryRef>& GetSearchCategories() { return m_SearchCategories; }
    const cArray<gcEnumEntryRef>& GetSearchCategories() const { return m_SearchCategories; }
    eColor GetColor() const { return m_Color; }
    gcEvent& GetOnEnter() { return m_OnEnter; }
    gcEvent& GetOnInside() { return m_OnInside; }
    gcEvent& GetOnExit() { return m_OnExit; }

    // Whether the trigger answers entity by its categories: always without categories.
    bool AnswersCategories(const cBase& entity, gcCategoryTest hasAnyCategory) const;

    // One entity's trigger query: the world's volume query over the move from, to in mode
    // with the entity's category mask (kPlayerQueryMask or kEntities), restricted to only's
    // volume when only is given; then, for the trigger that owns each volume found, OnExit
    // for every volume left (active or not), OnEnter for every volume entered and OnInside
    // for every volume it is inside (active triggers only), each with the entity as
    // initiator and the trigger as first participant, skipping triggers whose categories
    // the entity does not carry.
    static void Query(const eWorld& world, const mVec3& from, const mVec3& to, gcQueryMode mode, unsigned int mask,
                      const gcTrigger* only, cBase& entity, gcCategoryTest hasAnyCategory);
    // The events half of Query, for a query already made.
    static void RunQueryEvents(const eVolumeQuery& query, cBase& entity, gcCategoryTest hasAnyCategory);
    // The eVolumeQuery flags of mode.
    static unsigned int QueryFlags(gcQueryMode mode);

    // The world that activation places volumes in: the running map's; null while none runs.
    static void SetCurrentWorld(eWorld* world) { s_pCurrentWorld = world; }
    static eWorld* GetCurrentWorld() { return s_pCurrentWorld; }
    static void SetActivationHandler(gcActivationHandler handler) { s_pActivationHandler = handler; }

    static const cFields& Fields();

private:
    // "Responds To" changed in the editor: only Entities keeps the "Entity" handle.
    void OnRespondsToChanged();
    bool RespondsToEntities() const { return m_RespondsTo == kEntities; }
    bool IsSphere() const { return GetVolumeType() == eVolume::kSphere; }
    bool IsBox() const { return GetVolumeType() == eVolume::kBox; }
    bool IsPlane() const { return GetVolumeType() == eVolume::kPlane; }
    // The trigger whose volume this is; null for a volume of another owner.
    static gcTrigger* OwnerOf(const eVolume* volume);
    void Apply(gcEvent& event, cBase& entity);

    gcEvent m_OnEnter {this, "OnEnter"};
    gcEvent m_OnInside {this, "OnInside"};
    gcEvent m_OnExit {this, "OnExit"};
    cArray<gcEnumEntryRef> m_SearchCategories; // empty: any entity the mask admits
    eColor m_Color {0xFFFFFFFFu};
    bool m_bInitiallyActive = true;
    gcQueryMask m_RespondsTo = kPlayers;
    cHandleT<gcEntity> m_entity;
    eVolume m_volume {this};

    static inline eWorld* s_pCurrentWorld = nullptr; // not owned
    static inline gcActivationHandler s_pActivationHandler = nullptr;
};

const cEnum* cGetEnum(gcTrigger::gcQueryMask);

class gcTriggerGroup : public eResourceGroup<gcTriggerGroup, gcTrigger, 156, "gcTriggerGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcTrigger, cObject>;
extern template class cReflected<gcTriggerGroup, cGroup>;
