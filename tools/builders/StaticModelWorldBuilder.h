#pragma once

// StaticModelWorldBuilder: static models placed by hand in a world of their own, with no
// rooms, each made from a StaticMeshBuilder mesh that wants a colour stream and, for a
// collidable one, a collision mesh on a surface set, for the writing tools, tests and
// benchmarks of what darkens or burns static models. It owns the meshes,
// templates and models and enters them into the object table, so handles resolve; the models
// leave the world before they go. A plain object of one thread.

#include "builders/StaticMeshBuilder.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>
#include <vector>

class cObject;
class eStaticModel;
class eStaticModelTemplate;
class eSurfaceSet;
struct MeshSource;

class StaticModelWorldBuilder {
public:
    // Objects get GUIDs (guidBase, 1), (guidBase, 2), ...
    explicit StaticModelWorldBuilder(uint32_t guidBase) : m_nGuidBase(guidBase) {}
    ~StaticModelWorldBuilder();
    StaticModelWorldBuilder(const StaticModelWorldBuilder&) = delete;
    StaticModelWorldBuilder& operator=(const StaticModelWorldBuilder&) = delete;

    // A model of mesh placed at frame, its geometry flags with geomFlags set too; its colour
    // stream holds colour for every vertex, or it has none when colours is false.
    eStaticModel& AddModel(const StaticMeshBuilder& mesh, const mOCS& frame, uint32_t colour, bool colours = true,
                           unsigned int geomFlags = 0);
    // A collidable model of mesh without colours, colliding as collision (at most
    // maxLeafTriangles to a leaf), whose triangles' slots name surfaces of the caller's set;
    // null when the collision mesh does not build.
    eStaticModel* AddCollidableModel(const StaticMeshBuilder& mesh, const MeshSource& collision,
                                     const eSurfaceSet& surfaces, const mOCS& frame, int maxLeafTriangles);

    eWorld& World() { return m_world; }
    cDynamicMemPool& Pool() { return m_pool; }

private:
    eStaticModelTemplate& MakeTemplate(const StaticMeshBuilder& mesh, bool colours);
    eStaticModel& Place(const eStaticModelTemplate& modelTemplate, const mOCS& frame, unsigned int geomFlags);
    void Register(cObject* object);

    static constexpr unsigned int kPoolSize = 16u << 20; // bytes

    uint32_t m_nGuidBase;
    cDynamicMemPool m_pool {"StaticModelWorldBuilder", kPoolSize, 0};
    eWorld m_world;
    std::vector<cObject*> m_objects; // in making order; deleted in reverse
    std::vector<eStaticModel*> m_models;
};
