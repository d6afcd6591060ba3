#pragma once

// gcDoEntityFindAttachedBase: the abstract base of the script actions that search the
// entities attached to a parent, or chained as siblings of one entity. It owns the search:
// from the parent's first child or from the entity itself, it walks the sibling ring forward
// or backward, collects the entities that pass the active and category or template filters
// into a list of at most kMaxCollected, and hands each still-existing one of that list, in
// order, to the subclass's step. Never made itself; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/action/gcEntityFilter.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"

#include "cFoundation/container/cArray.h"

#include <cstdint>

class gcEntity;
class gcEntityTemplate;
class gcIterationFrame;

class gcDoEntityFindAttachedBase : public cReflected<gcDoEntityFindAttachedBase, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityFindAttachedBase",
        .friendlyName = "Entity Find Attached Base", .id = 343, .isAbstract = true};
    static constexpr unsigned int kVersion = 2; // of its own block, the only one read
    static constexpr int kMaxCollected = 1000; // entities one search collects at most

    // "Start From": where the walk begins.
    enum gcStartFrom : int32_t {
        kFirstAttached = 0, // the entity is the parent; the walk starts at its first child
        kSpecificSibling = 1, // the walk starts at the entity itself
    };
    // "Filter": which entities are collected; the first three as gcEntityFilter's kinds.
    enum gcFilterType : int32_t {
        kMatchAnyCategory = gcEntityFilter::kMatchAnyCategory,
        kMatchAllCategories = gcEntityFilter::kMatchAllCategories,
        kEntityTemplate = gcEntityFilter::kEntityTemplate,
        kAll = 3,
    };
    // "Active Filter".
    enum gcActiveFilter : int32_t { kOnlyActive = 0, kOnlyInactive = 1, kActiveAndInactive = 2 };
    // "Direction": next siblings or previous ones.
    enum gcLoopDirection : int32_t { kForward = 0, kBackward = 1 };

    explicit gcDoEntityFindAttachedBase(cBase* owner) : cReflected(owner) {}

    // The step for one collected entity, in the frame the action opened; false ends the
    // search.
    virtual bool VisitMatch(gcIterationFrame& frame, gcEntity& entity, const gcEntity& start) const = 0;

    gcStartFrom GetStartFrom() const { return m_StartFrom; }
    void SetStartFrom(gcStartFrom startFrom) { m_StartFrom = startFrom; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    // As the editor sets "Filter By": what the new filter does not use is emptied.
    void SetFilterBy(gcFilterType filter);
    void SetActiveFilter(gcActiveFilter filter) { m_ActiveFilter = filter; }
    void SetDirection(gcLoopDirection direction) { m_Direction = direction; }
    gcDesiredEntityTemplate& GetEntityTemplate() { return m_EntityTemplate; }
    cArray<gcEnumEntryRef>& GetSearchCategories() { return m_SearchCategories; }

    static const cFields& Fields();

protected:
    // Collects, then runs VisitMatch for each collected entity that still exists until one
    // answers false.
    void Search(gcIterationFrame& frame) const;
    // "%s( " with verb, the start, the direction when asked for, the active filter, the
    // categories or the template, " )".
    void AppendSearchText(gcText& out, const char* verb, bool showDirection) const;

private:
    // After "Filter By" changed.
    void OnFilterChanged();
    bool ShowsTemplate() const { return m_FilterBy == kEntityTemplate; }
    bool ShowsCategories() const { return gcEntityFilter::UsesCategories(m_FilterBy); }
    // The first entity the walk takes; null when there is none.
    gcEntity* FindStart() const;
    bool Passes(const gcEntity& entity, const gcEntityTemplate* entityTemplate) const;
    // Into out (kMaxCollected entries): the entities of the walk from start that pass, in
    // order; the count.
    int Collect(gcEntity* start, gcEntity** out) const;

    gcStartFrom m_StartFrom = kFirstAttached;
    gcDesiredEntity m_Entity {this}; // "<Initiator>"
    gcFilterType m_FilterBy = kAll;
    gcActiveFilter m_ActiveFilter = kActiveAndInactive;
    gcLoopDirection m_Direction = kForward;
    gcDesiredEntityTemplate m_EntityTemplate {this};
    cArray<gcEnumEntryRef> m_SearchCategories;
};

// The tables "Start From", "Filter", "Active Filter" and "Direction".
const cEnum* cGetEnum(gcDoEntityFindAttachedBase::gcStartFrom);
const cEnum* cGetEnum(gcDoEntityFindAttachedBase::gcFilterType);
const cEnum* cGetEnum(gcDoEntityFindAttachedBase::gcActiveFilter);
const cEnum* cGetEnum(gcDoEntityFindAttachedBase::gcLoopDirection);

extern template class cReflected<gcDoEntityFindAttachedBase, gcAction>;
