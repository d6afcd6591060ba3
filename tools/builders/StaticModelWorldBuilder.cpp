#include "builders/StaticModelWorldBuilder.h"

#include "cFoundation/object/cManager.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/geom/eStaticModelTemplate.h"

StaticModelWorldBuilder::~StaticModelWorldBuilder()
{
    for (eStaticModel* const model : m_models) {
        model->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
        model->RemoveFromWorld();
        delete model;
    }
    for (auto object = m_objects.rbegin(); object != m_objects.rend(); ++object) {
        delete *object; // each leaves the object table as it goes
    }
}

eStaticModel& StaticModelWorldBuilder::AddModel(const StaticMeshBuilder& mesh, const mOCS& frame, uint32_t colour,
                                                bool colours, unsigned int geomFlags)
{
    eStaticMesh* const staticMesh = eStaticMesh::New(&m_pool, nullptr);
    mesh.Build(*staticMesh, &m_pool);
    staticMesh->SetUsesColorStream(colours);
    Register(staticMesh);
    eStaticModelTemplate* const modelTemplate = eStaticModelTemplate::New(&m_pool, nullptr);
    modelTemplate->SetMesh(cHandleT<eStaticMesh>(staticMesh));
    Register(modelTemplate);
    eGeom* geom = nullptr;
    eGeomTemplate::CreateAndResetInstance(&m_pool, nullptr, modelTemplate, &geom);
    auto* const model = static_cast<eStaticModel*>(geom);
    m_models.push_back(model);
    if (eStaticModelColorStream* const stream = model->GetColorStream()) {
        for (int i = 0; i < stream->GetCount(); ++i) {
            stream->GetColors()[i] = colour;
        }
    }
    model->AddToWorld(&m_world);
    model->SetLocalToWorld(frame);
    model->SetGeomFlagsOnOff(eGeom::kGeomPlaced | geomFlags, 0);
    return *model;
}

void StaticModelWorldBuilder::Register(cObject* object)
{
    object->SetGUID(cGUID(m_nGuidBase, static_cast<uint32_t>(m_objects.size() + 1)));
    cManager::Add(object);
    m_objects.push_back(object);
}
