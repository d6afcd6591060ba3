/*
 * Builds meshes and templates, registers them in the object table and places models made from them
 * in the builder's own world. Both Add methods go through MakeTemplate and then Place; the
 * collidable one attaches its collision mesh and surfaces in between. Registered objects and
 * placed models are kept in separate lists because the destructor takes them down in different
 * ways, models first.
 */
#include "builders/StaticModelWorldBuilder.h"

#include "eRuntime/collision/shape/MeshColliderBuilder.h"

#include "cFoundation/object/cManager.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/geom/eStaticModelTemplate.h"

StaticModelWorldBuilder::~StaticModelWorldBuilder()
{
    // Models go before the templates and meshes they were made from. Each loses its placed flag
    // and leaves the world before it is deleted, so the world keeps no pointer to it.
    for (eStaticModel* const model : m_models) {
        model->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
        model->RemoveFromWorld();
        delete model;
    }
    // Reverse order deletes each template before the mesh it holds a handle to, as MakeTemplate
    // registers the mesh first.
    for (auto object = m_objects.rbegin(); object != m_objects.rend(); ++object) {
        delete *object; // each leaves the object table as it goes
    }
}

eStaticModel& StaticModelWorldBuilder::AddModel(const StaticMeshBuilder& mesh, const mOCS& frame, uint32_t colour,
                                                bool colours, unsigned int geomFlags)
{
    eStaticModel& model = Place(MakeTemplate(mesh, colours), frame, geomFlags);
    // There is a stream only if MakeTemplate was told the mesh uses one; otherwise colour goes
    // unused.
    if (eStaticModelColorStream* const stream = model.GetColorStream()) {
        for (int i = 0; i < stream->GetCount(); ++i) {
            stream->GetColors()[i] = colour;
        }
    }
    return model;
}

eStaticModel* StaticModelWorldBuilder::AddCollidableModel(const StaticMeshBuilder& mesh, const MeshSource& collision,
                                                          const eSurfaceSet& surfaces, const mOCS& frame,
                                                          int maxLeafTriangles)
{
    eStaticModelTemplate& modelTemplate = MakeTemplate(mesh, false);
    eStaticMesh* const staticMesh = modelTemplate.GetMesh().Get();
    eMeshShape* const shape = eMeshShape::New(&m_pool, staticMesh);
    staticMesh->SetCollisionShape(shape);
    if (!MeshColliderBuilder::Build(collision, shape, maxLeafTriangles)) {
        // No model has been placed at this point. The mesh and template are already registered, so
        // they stay until the destructor deletes them.
        return nullptr;
    }
    // The handle type wants a non-const pointer. The set is not registered here and stays the
    // caller's to delete.
    modelTemplate.SetSurfaceSet(cHandleT<eSurfaceSet>(const_cast<eSurfaceSet*>(&surfaces)));
    return &Place(modelTemplate, frame, eGeom::kGeomCollidable);
}

eStaticModelTemplate& StaticModelWorldBuilder::MakeTemplate(const StaticMeshBuilder& mesh, bool colours)
{
    eStaticMesh* const staticMesh = eStaticMesh::New(&m_pool, nullptr);
    mesh.Build(*staticMesh, &m_pool);
    staticMesh->SetUsesColorStream(colours);
    // Registered before a handle to it is made, so that the handle has a table entry to resolve
    // to.
    Register(staticMesh);
    eStaticModelTemplate* const modelTemplate = eStaticModelTemplate::New(&m_pool, nullptr);
    modelTemplate->SetMesh(cHandleT<eStaticMesh>(staticMesh));
    Register(modelTemplate);
    return *modelTemplate;
}

eStaticModel& StaticModelWorldBuilder::Place(const eStaticModelTemplate& modelTemplate, const mOCS& frame,
                                             unsigned int geomFlags)
{
    eGeom* geom = nullptr;
    eGeomTemplate::CreateAndResetInstance(&m_pool, nullptr, &modelTemplate, &geom);
    auto* const model = static_cast<eStaticModel*>(geom);
    m_models.push_back(model);
    model->AddToWorld(&m_world);
    model->SetLocalToWorld(frame);
    // The first argument names the flags to set, the second those to clear. The model is in the
    // world at its frame before it is marked as placed.
    model->SetGeomFlagsOnOff(eGeom::kGeomPlaced | geomFlags, 0);
    return *model;
}

void StaticModelWorldBuilder::Register(cObject* object)
{
    // Numbers start at 1 and follow the making order: the first model's mesh gets 1 and its
    // template 2, the next mesh 3. The GUID is set before the object enters the table.
    object->SetGUID(cGUID(m_nGuidBase, static_cast<uint32_t>(m_objects.size() + 1)));
    cManager::Add(object);
    m_objects.push_back(object);
}
