/*
 * Builds one projectile entity template from its parts upwards, each part registered in the game
 * under a fixed GUID and then tied to the next by handle. AddWaterDrop drives the work: it looks
 * up the existing stream, has AddModel make the visible cube and AddStateMachine the collision
 * response, then joins the three on the template with a projectile controller. A null from one
 * step skips the later ones and comes out as false; what was added before the failure is not taken
 * back here.
 */
#include "sample/SampleWaterDropWriter.h"

#include "sample/SampleLayout.h"
#include "sample/SampleValues.h"

#include "builders/DynamicMeshBuilder.h"
#include "builders/StaticMeshBuilder.h"

#include "gcKernel/action/gcDoEntityActivate.h"
#include "gcKernel/entity/controller/gcProjectileControllerTemplate.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcStateMessages.h"

#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eTextureMap.h"

#include "mAlgebra/mBox.h"

#include <cmath>

namespace sample {

namespace {

// Index into the mesh's node list, which AddModel fills with a single node; the cube is bound to
// it, so the two must change together.
constexpr int kDropRootNode = 0;

} // namespace

SampleWaterDropWriter::SampleWaterDropWriter(gcGame& game, FactoryFiles& files) : SampleGameWriter(game, files) {}

bool SampleWaterDropWriter::AddWaterDrop()
{
    // Looked up before anything is made, so a game without the stream fails with nothing added.
    eGeomTemplate* const stream = GameObject<eGeomTemplate>(gcGame::kGeomTemplates, guid::kWaterStreamParticles);
    eDynamicModelTemplate* const model = stream != nullptr ? AddModel() : nullptr;
    gcStateMachine* const machine = model != nullptr ? AddStateMachine() : nullptr;
    gcEntityTemplate* const drop =
        machine != nullptr ? Add<gcEntityTemplate>(gcGame::kEntityTemplates, guid::kWaterDropTemplate, kWaterDropName)
                           : nullptr;
    // Null here stands for a failure at any step above, since each one passes null down the chain.
    if (drop == nullptr) {
        return false;
    }
    drop->SetModelTemplate(cHandleT<eDynamicModelTemplate>(model));
    gcProjectileControllerTemplate* const flight = gcProjectileControllerTemplate::New(m_pool, drop);
    flight->SetFlag(gcProjectileControllerTemplate::kUseSphereCollision, true);
    SetNumber(*flight, "Gravity Scale", 0.0f); // straight along the hose's ray
    SetNumber(*flight, "Restitution", 0.0f);
    // The collision sphere touches the cube's faces from inside, so the corners reach past it.
    SetNumber(*flight, "Radius", kWaterDropHalfSize);
    flight->SetStateMachine(gcEntityControllerTemplate::kHighLevel, cHandleT<gcStateMachine>(machine));
    drop->GetControllers().Add(flight);
    drop->GetParticles().SetSize(1, cHandleT<eGeomTemplate>(stream));
    return true;
}

eDynamicModelTemplate* SampleWaterDropWriter::AddModel()
{
    // The sheet must already be in the game; the other five objects are made here, and one test
    // below covers all six.
    eTextureMap* const sheet = GameObject<eTextureMap>(gcGame::kTextures, guid::kParticleTexture);
    eOnePassModelMtl* const material =
        Add<eOnePassModelMtl>(gcGame::kMaterials, guid::kWaterDropMaterial, kWaterDropName);
    eModelMtlSet* const materials = Add<eModelMtlSet>(gcGame::kMaterialSets, guid::kWaterDropMaterialSet, kWaterDropName);
    eDynamicMesh* const mesh = Add<eDynamicMesh>(gcGame::kMeshes, guid::kWaterDropMesh, kWaterDropName);
    eSkin* const skin = Add<eSkin>(gcGame::kSkins, guid::kWaterDropSkin, kWaterDropName);
    eDynamicModelTemplate* const model =
        Add<eDynamicModelTemplate>(gcGame::kGeomTemplates, guid::kWaterDropModel, kWaterDropName);
    if (sheet == nullptr || material == nullptr || materials == nullptr || mesh == nullptr || skin == nullptr ||
        model == nullptr) {
        return nullptr;
    }
    material->SetTexture(0, cHandleT<eTexture>(sheet));
    // The OR forces the top byte to 0xFF and keeps the lower 24 bits: 0x00123456 would become
    // 0xFF123456.
    material->SetDiffuseColor(eColor(0xFF000000u | kWaterColour));
    materials->GetMaterials().SetSize(1, cHandleT<eMaterial>(material));
    skin->GetMaterialSets().SetSize(1, cHandleT<eModelMtlSet>(materials));
    StaticMeshBuilder cube;
    const float h = kWaterDropHalfSize;
    cube.AddBox(0, mBox(mVec3(-h, -h, -h), mVec3(h, h, h)));
    BuildRigidMesh(*mesh, m_pool, kDropRootNode, cube);
    // Distance from the centre to a corner, sqrt(h*h + h*h + h*h), so the radius encloses the
    // whole cube: h = 2 gives about 3.46.
    mesh->SetRadius(std::sqrt(3.0f) * h);
    // Parent -1 marks the root.
    mesh->EditNodes().SetSize(1, RestNode(-1, "Root", mVec3(0.0f, 0.0f, 0.0f)));
    model->SetMesh(cHandleT<eDynamicMesh>(mesh));
    model->GetSkins().SetSize(1, cHandleT<eSkin>(skin)); // a model without a skin is not valid
    model->Reset(m_pool, false);
    return model;
}

gcStateMachine* SampleWaterDropWriter::AddStateMachine()
{
    // Resolved before the machine is added, so a failure here leaves no machine behind.
    const gcEnumEntryRef collided = gcStateMessages::GetSystemMessage(gcStateMessages::kCollided);
    if (collided.Get() == nullptr) {
        cLogError_("emSampleData: the game's system messages do not resolve.");
        return nullptr;
    }
    gcStateMachine* const machine =
        Add<gcStateMachine>(gcGame::kStateMachines, guid::kWaterDropStateMachine, kWaterDropName);
    if (machine == nullptr) {
        return nullptr;
    }
    gcState* const state = gcState::New(m_pool, machine);
    state->SetName("Flying");
    machine->AddState(state);
    machine->SetInitialStateRef(gcStateRef(machine, state->GetHandle()));
    gcStateHandler* const handler = gcStateHandler::New(m_pool, state);
    state->GetHandlers().Add(handler);
    handler->SetMessage(collided);
    handler->SetAction(gcStateHandlerBase::kEvent);
    // Fetched only once the action is kEvent; null fails the whole drop.
    gcEvent* const event = handler->GetEvent();
    if (event == nullptr) {
        return nullptr;
    }
    // Made without an owner, because Append gives it to the event whose list holds it.
    gcDoEntityActivate* const destroy = gcDoEntityActivate::New(m_pool, nullptr);
    destroy->SetMode(gcDoEntityActivate::kSpecificEntity); // <Initiator>: the drop itself
    destroy->SetAction(gcDoEntityActivate::kDestroy);
    Values::Append(event->GetExpressions(), event, destroy);
    return machine;
}

} // namespace sample
