#pragma once

// For the tests of the values that address entities: entities in a world of their own, a
// script frame whose initiator is the entity, so that the values' "<Initiator>" reference
// finds it, the value's text and the names of its property records. Main test thread.

#include "../entity/EntityTestSupport.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/world/eWorld.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <string>
#include <vector>

// Entities made in a scope of their own and placed in a world; they leave the world before
// the scope deletes them.
class tEntitiesInWorld {
public:
    tEntitiesInWorld() = default;
    ~tEntitiesInWorld()
    {
        for (gcEntity* const entity : m_added) {
            entity->GetModel().RemoveFromWorld();
        }
    }
    tEntitiesInWorld(const tEntitiesInWorld&) = delete;
    tEntitiesInWorld& operator=(const tEntitiesInWorld&) = delete;

    // An entity named name of a new template named templateName, in the world.
    gcEntity* Add(const char* templateName, const char* name) { return Add(m_scope.MakeTemplate(templateName), name); }
    // An entity named name of entityTemplate (made by Scope()), in the world.
    gcEntity* Add(gcEntityTemplate* entityTemplate, const char* name)
    {
        gcEntity* const entity = m_scope.MakeEntity(entityTemplate, name);
        entity->AddToWorld(&m_world);
        m_added.push_back(entity);
        return entity;
    }
    tEntityScope& Scope() { return m_scope; }

private:
    eWorld m_world;
    tEntityScope m_scope;
    std::vector<gcEntity*> m_added;
};

// The running script's frame while the object lives, with entity as its initiator.
class tInitiatorFrame {
public:
    explicit tInitiatorFrame(gcEntity* entity) : m_params(entity, nullptr, nullptr), m_frame(nullptr, m_params, m_data) {}
    tInitiatorFrame(const tInitiatorFrame&) = delete;
    tInitiatorFrame& operator=(const tInitiatorFrame&) = delete;

private:
    gcEventParams m_params;
    gcEventStackData m_data;
    gcEvent::gcStack m_frame;
};

// The frame of an entity (or a point) at position, turned to heading degrees.
inline mOCS PlacedFrame(const mVec3& position, float heading = 0.0f)
{
    mOCS frame = mOCS::Identity();
    frame.basis.SetHPR(heading, 0.0f, 0.0f);
    frame.origin = position;
    return frame;
}

inline std::string ValueText(const gcExpression& value)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    value.GetText(text);
    return line;
}

// The names of the records a value's own property group shows, in order.
inline std::vector<std::string> RecordNames(const cPropertyGroup& group)
{
    std::vector<std::string> names;
    for (const cPropertyDesc* record = group.GetFirst(); record != nullptr; record = record->GetNext()) {
        names.emplace_back(record->GetName());
    }
    return names;
}
