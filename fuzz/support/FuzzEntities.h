#pragma once

// The scene of the entity replication target and of the seed writer that makes its corpus:
// a running map of the game without regions and, in its groups under fixed GUIDs, one
// enumeration of three entries and two entity templates: "Crate", whose variables, time-since
// counters and relationships are keyed by the enumeration, and "Marker" without script data.
// Dynamic instances of them live in the game's "Dynamic Instances" pool. Each crate has two
// primary controllers whose state replicates with it, fController (the first, whose template
// holds an animation set of kAnimations configs and an attack set of one attack) and a
// rigid-body controller, a partial body controller on slot 0 with sets of the same sizes, and
// a look-at controller on the one look-at entry of the crate's model, whose mesh has the nodes
// "Root" and "Head".

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"

// A primary controller that only plays its animations; type ids 722 and 726: the fuzz
// programs link no test classes.
class fController : public cReflected<fController, gcEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fController", .friendlyName = "Fuzz Controller", .id = 723};

    explicit fController(cBase* owner) : cReflected(owner) {}

    void Move(cTimeValue step) override { HandleNextAnimation(step); }
};

class fControllerTemplate : public cReflected<fControllerTemplate, gcEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fControllerTemplate",
        .friendlyName = "Fuzz Controller Template", .id = 726};

    explicit fControllerTemplate(cBase* owner) : cReflected(owner) {}

    const cType* GetControllerType() const override { return fController::Type(); }
};

namespace fuzz {

class EntityScene {
public:
    static constexpr int kNumTemplates = 2;
    static constexpr int kAnimations = 2;
    static constexpr int kLookAtPartial = 1; // the crate's look-at controller among its partial ones

    // The map in game's "Map" pool, running; null map when the pools or the configuration
    // refuse.
    explicit EntityScene(gcGame& game);
    // Every dynamic entity is deleted, then the map.
    ~EntityScene();
    EntityScene(const EntityScene&) = delete;
    EntityScene& operator=(const EntityScene&) = delete;

    gcMap* GetMap() const { return m_pMap; }
    gcEntityTemplate* GetTemplate(int index) const { return m_pTemplates[index]; }
    // A new dynamic instance of template index under the GUID (0xD1, id); null when refused.
    gcEntity* Spawn(int index, uint32_t id) const;
    // Destroys every dynamic entity and deletes them.
    static void RemoveDynamic();

private:
    gcMap* m_pMap = nullptr;
    gcEntityTemplate* m_pTemplates[kNumTemplates] = {};
};

} // namespace fuzz

extern template class cReflected<fController, gcEntityController>;
extern template class cReflected<fControllerTemplate, gcEntityControllerTemplate>;
