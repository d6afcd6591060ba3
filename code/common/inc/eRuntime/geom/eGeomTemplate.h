#pragma once

// eGeomTemplate: the data object that describes one kind of placeable geometry, and the one
// factory through which holders (rooms, the sky, entities, effects) turn a template into a
// live geometry. A template is owned by its group and outlives the instances made from it;
// it owns none of them. Loaded on the loader thread, used on the main thread.

#include "cFoundation/object/cObject.h"

class eGeom;

class eGeomTemplate : public cReflected<eGeomTemplate, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeomTemplate", .friendlyName = "Geom Template", .id = 32,
        .dataDirectory = "GeomTemplates", .fileExtension = "gt", .flags = 5, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the template's own block, the only one read

    explicit eGeomTemplate(cBase* owner) : cReflected(owner) {}
    ~eGeomTemplate() override = default;

    // The type of geometry the template makes.
    virtual const cType* GetInstanceType() const = 0;

    // Makes *ioGeom the instance of geomTemplate, reset from it: a geometry of another
    // template is destroyed and replaced, one of this template is kept and only reset; a
    // null template destroys the geometry and leaves null. The geometry is made in pool
    // with owner; *ioGeom stays null when none can be made or the template has no room
    // for another instance.
    static void CreateAndResetInstance(cMemPool* pool, cBase* owner, const eGeomTemplate* geomTemplate,
                                       eGeom** ioGeom);

protected:
    // Whether another instance may be made now; always here. A family whose instances
    // take a slot of a fixed table refuses while the table is full.
    virtual bool HasRoomForInstance() const { return true; }

private:
    void AssignCopy(const cBase* source) override = 0;
};

extern template class cReflected<eGeomTemplate, cObject>;
