// eDynamicModel's life: construction, the reset from the template, the validity test, the
// copy and the destruction.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/ePhysicsController.h"
#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"
#include "eRuntime/render/material/eModelMtlSet.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"

// Instantiates the reflection base for this class in this translation unit.
template class cReflected<eDynamicModel, eDynamicGeom>;

namespace {

// Collision shape index of the mesh; null for an entry that is not a shape.
const eShape* ShapeOf(const eDynamicMesh& mesh, int index)
{
    // The type is tested before the cast, so an entry of another type gives a collider without a
    // shape instead of a wrong cast.
    const cBase* const shape = mesh.GetCollisionShape(index);
    return shape != nullptr && shape->IsA(eShape::Type()) ? static_cast<const eShape*>(shape) : nullptr;
}

// What a collider is, without the links that file it in a broadphase and its pairs: those
// belong to the collider copied, and a copy in no world is in no broadphase.
eRigidBodyState UnlinkedCopy(const eRigidBodyState& source)
{
    eRigidBodyState copy;
    copy.SetLocalToWorld(source.GetLocalToWorld(), false);
    copy.SetLinearVelocity(source.GetLinearVelocity());
    copy.SetAngularVelocity(source.GetAngularVelocity());
    copy.SetUnembedVelocity(source.GetUnembedVelocity());
    copy.SetShape(source.GetShape());
    // Takes over source's flags less kInWorld, since the copy has not been put in a world.
    copy.SetFlagsOnOff(source.GetFlags() & ~unsigned(eRigidBodyState::kInWorld), ~0u);
    // Geom and controller still name source's objects at this point. CopyControllers must run
    // afterwards to point them at the new model.
    copy.SetGeom(source.GetGeom());
    copy.SetController(source.GetController());
    copy.SetSubObjectIndex(source.GetSubObjectIndex());
    copy.SetSurface(source.GetSurface());
    copy.SetCollisionMask(source.GetCollisionMask());
    copy.SetSubObjectMask(source.GetSubObjectMask());
    return copy;
}

} // namespace

eDynamicModel::eDynamicModel(cBase* owner) : cReflected(owner), m_physicsControllers(this) {}

eDynamicModel::~eDynamicModel()
{
    // The keyframed controller is held by a raw pointer and belongs to this model, so it is
    // deleted here and in Empty.
    delete m_pKeyframedController;
    m_pKeyframedController = nullptr;
    PlatformFree();
}

// Null both without a template and with one of another type, so callers have a single case to
// test.
const eDynamicModelTemplate* eDynamicModel::GetDynamicModelTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eDynamicModelTemplate::Type())
        ? static_cast<const eDynamicModelTemplate*>(geomTemplate)
        : nullptr;
}

// A non-null mesh implies a non-null model template; Reset relies on this when it dereferences the
// template after testing just the mesh.
const eDynamicMesh* eDynamicModel::GetMesh() const
{
    const eDynamicModelTemplate* const modelTemplate = GetDynamicModelTemplate();
    return modelTemplate != nullptr ? modelTemplate->GetMesh().Get() : nullptr;
}

// Most state is assigned member by member. The colour stream, the colliders and the controllers
// need more, because they are owned, linked into a world or tied to one model.
eDynamicModel& eDynamicModel::operator=(const eDynamicModel& source)
{
    // Without this, PlatformFree would run on the very object that is about to be copied from.
    if (this == &source) {
        return *this;
    }
    eDynamicGeom::operator=(source);
    // The pool this model lives in, so that what the copy allocates comes from there and not from
    // source's pool.
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    PlatformFree();
    m_pColorStream = eStaticModelColorStream::Copy(pool, source.m_pColorStream);
    m_nLightingId = source.m_nLightingId;
    m_nodeFrames = source.m_nodeFrames;
    m_skin = source.m_skin;
    m_materialSet = source.m_materialSet;
    m_pendingMaterialSet = source.m_pendingMaterialSet;
    m_nTransitionTotal = source.m_nTransitionTotal;
    m_nTransitionRemaining = source.m_nTransitionRemaining;
    m_surfaceSet = source.m_surfaceSet;
    // Filled one by one through UnlinkedCopy; assigning the whole array would bring source's
    // broadphase links along.
    m_colliders.SetSize(source.m_colliders.GetSize(), eRigidBodyState());
    for (int i = 0; i < m_colliders.GetSize(); ++i) {
        m_colliders[i] = UnlinkedCopy(source.m_colliders[i]);
    }
    // Must follow the collider loop, as it rewrites the controller and geom pointers those copies
    // brought from source.
    CopyControllers(pool, source);
    m_animationStates = source.m_animationStates;
    m_partialControllers = source.m_partialControllers;
    m_lookAtControllers = source.m_lookAtControllers;
    m_nodeControllers = source.m_nodeControllers;
    m_morphState.setMask = source.m_morphState.setMask;
    m_morphState.weights = source.m_morphState.weights;
    m_nActiveStates = source.m_nActiveStates;
    m_fSecondPassOpacity = source.m_fSecondPassOpacity;
    m_objColor = source.m_objColor;
    m_shadowChunk = source.m_shadowChunk;
    m_skinnedChunks = source.m_skinnedChunks;
    return *this;
}

// Works in two stages: first it builds a controller for each slot of source, then it moves the
// colliders over to them. Slots keep their numbers, so the current index can be taken as it is.
void eDynamicModel::CopyControllers(cMemPool* pool, const eDynamicModel& source)
{
    // Controllers keep their model and point into its colliders: a copy of source's would
    // drive source. New ones of the same templates drive this model instead.
    const auto makeLike = [&](const ePhysicsController* like, ePhysicsController** slot) {
        ePhysicsControllerTemplate::CreateAndResetInstance(pool, this, like != nullptr ? like->GetTemplate() : nullptr,
            slot);
    };
    // Empties the slots first, so that no controller made from this model's earlier templates
    // survives under a new number.
    m_physicsControllers.RemoveAll();
    m_physicsControllers.SetSize(source.m_physicsControllers.GetSize());
    for (int i = 0; i < m_physicsControllers.GetSize(); ++i) {
        ePhysicsController* controller = nullptr;
        makeLike(source.m_physicsControllers.Get(i), &controller);
        m_physicsControllers.Set(i, controller);
    }
    makeLike(source.m_pKeyframedController, &m_pKeyframedController);
    m_nCurrentPhysicsController = source.m_nCurrentPhysicsController;

    // Each collider goes to this model's counterpart of its controller.
    for (int i = 0; i < m_colliders.GetSize(); ++i) {
        eRigidBodyState& collider = m_colliders[i];
        const ePhysicsController* const owner = collider.GetController();
        // Compares addresses with source's controllers: a collider driven by source's keyframed
        // controller goes to this model's keyframed one.
        ePhysicsController* counterpart = owner == source.m_pKeyframedController ? m_pKeyframedController : nullptr;
        for (int c = 0; c < source.m_physicsControllers.GetSize(); ++c) {
            // The null test keeps a collider without controller from matching an empty slot. A
            // collider driven by slot 2 of source ends up with slot 2 of this model.
            if (owner != nullptr && owner == source.m_physicsControllers.Get(c)) {
                counterpart = m_physicsControllers.Get(c);
            }
        }
        collider.SetController(counterpart);
        collider.SetGeom(this);
    }
}

// Tests in the order of dependence: template, mesh, skin, then materials. Each failure logs its
// own warning, and Update uses the result to leave out models that cannot be posed.
bool eDynamicModel::IsValid() const
{
    const eDynamicModelTemplate* const modelTemplate = GetDynamicModelTemplate();
    if (modelTemplate == nullptr) {
        cLogWarn_("DynamicModel has no assigned template!");
        return false;
    }
    const char* const templateName = modelTemplate->GetName();
    const eDynamicMesh* const mesh = GetMesh();
    if (mesh == nullptr || mesh->DidLoadFail()) {
        cLogWarn_("DynamicModel template [%s] uses an invalid mesh", templateName);
        return false;
    }
    if (m_skin.Get() == nullptr) {
        cLogWarn_("DynamicModel template [%s] is attempting to use an invalid skin", templateName);
        return false;
    }
    const int materialCount = mesh->GetNumMaterials();
    // A mesh without materials needs no material set, so neither set is looked at.
    if (materialCount == 0) {
        return true;
    }
    const eModelMtlSet* const materials = m_materialSet.Get();
    if (materials == nullptr) {
        cLogWarn_("DynamicModel template [%s] is attempting to use an invalid material set", templateName);
        return false;
    }
    // A set may hold more materials than the mesh uses, but not fewer: for a mesh with 3, a set of
    // 4 passes and a set of 2 fails.
    if (materials->GetMaterials().GetSize() < materialCount) {
        cLogWarn_("DynamicModel template [%s], with Mesh[%s] uses a material set [%s] that does not have an equal "
                  "number of materials",
            templateName, mesh->GetName(), materials->GetName());
        return false;
    }
    const eModelMtlSet* const pending = m_pendingMaterialSet.Get();
    // A pending set is optional, but if there is one it must fit as well, since Update makes it
    // the current set when the transition ends.
    if (pending != nullptr && pending->GetMaterials().GetSize() < materialCount) {
        cLogWarn_("DynamicModel template [%s], with Mesh[%s] uses a transition material set [%s] that does not have "
                  "an equal number of materials",
            templateName, mesh->GetName(), pending->GetName());
        return false;
    }
    return true;
}

// A full reset includes the base class; a partial one leaves that out and still rebuilds
// everything that depends on the mesh. The order is sizes, pose, controllers, colliders.
void eDynamicModel::Reset(cMemPool* pool, bool full)
{
    if (full) {
        eDynamicGeom::Reset(pool, full);
    }
    const eDynamicModelTemplate* const modelTemplate = GetDynamicModelTemplate();
    const eDynamicMesh* const mesh = GetMesh();
    PlatformReset(pool, full);
    // Without a usable mesh there is nothing to size by, so the model is emptied rather than left
    // with arrays from an earlier mesh.
    if (mesh == nullptr || mesh->DidLoadFail()) {
        Empty();
        return;
    }
    // Must precede UpdateStatic, which poses no more nodes than there are frames.
    m_nodeFrames.SetSize(mesh->GetNodeCount(), mOCS());
    SetVolume(mesh->GetRadius());
    SizeArrays(*modelTemplate, *mesh);

    // Gives the nodes their bind pose at once, so that the frames can be asked for before the
    // first Update.
    UpdateStatic(mesh);
    ResetAnimationState();
    for (int i = 0; i < m_partialControllers.GetSize(); ++i) {
        m_partialControllers[i].Reset();
    }
    for (int i = 0; i < m_lookAtControllers.GetSize(); ++i) {
        m_lookAtControllers[i].Reset();
    }
    for (int i = 0; i < m_nodeControllers.GetSize(); ++i) {
        m_nodeControllers[i].Reset();
    }
    // Cleared first so that all entries start at 0, not just the ones added by growing.
    m_skinnedChunks.Clear();
    if (mesh->HasSkin()) {
        m_skinnedChunks.SetSize(mesh->GetNumMaterials(), 0u);
    }
    if (modelTemplate->IsNeverDrawShadow()) {
        SetDynamicGeomFlagsOnOff(kDynGeomCullAlone, 0);
    }
    // Must precede ResetColliders, which hands the keyframed controller made here to each
    // collider.
    ResetControllers(pool, *modelTemplate);
    ResetColliders(*mesh);
    // UpdateStatic has cleared this flag; set again, it makes the next Update run in full.
    SetDynamicGeomFlagsOnOff(kDynGeomFrameChanged, 0);
}

// Brings each array to the length the template or the mesh asks for. Entries that were there
// before may keep their contents, so Reset resets them afterwards.
void eDynamicModel::SizeArrays(const eDynamicModelTemplate& modelTemplate, const eDynamicMesh& mesh)
{
    m_animationStates.SetSize(kNumAnimationStates, eModelAnimationState());
    m_partialControllers.SetSize(modelTemplate.GetPartialAnimationControllerCount(),
        eModelPartialAnimationController());
    m_lookAtControllers.SetSize(mesh.GetLookAtCount(), eModelLookAtController());
    m_nodeControllers.SetSize(modelTemplate.GetNodeControllerNames().GetSize(), eModelNodeController());
    m_morphState.weights.SetSize(mesh.GetMorphTargetCount(), 0.0f);
    m_physicsControllers.SetSize(modelTemplate.GetPhysicsControllerTemplates().GetSize());
    // An index still in range is kept. With index 2 and a new size of 2 it becomes -1, for none.
    if (m_nCurrentPhysicsController >= m_physicsControllers.GetSize()) {
        // Its controller went with the surplus.
        m_nCurrentPhysicsController = -1;
    }
    // Marks where the new bodies begin: growing from 2 to 5 renews the ids of bodies 2, 3 and 4,
    // and shrinking renews none.
    const int kept = m_colliders.GetSize();
    m_colliders.SetSize(mesh.GetCollisionShapeCount(), eRigidBodyState());
    // The new bodies are copies of one fill, and a body's pairs are told apart by its id.
    for (int i = kept; i < m_colliders.GetSize(); ++i) {
        m_colliders[i].RenewId();
    }
}

// Leaves a model that can still be asked and updated: with no node frames UpdateStatic returns at
// once, and the copying GetSubObjectToWorld falls back to the model's own frame.
void eDynamicModel::Empty()
{
    SetVolume(-1.0f);
    SetGeomCullFlags(0);
    m_nodeFrames.Clear();
    m_animationStates.Clear();
    m_nActiveStates = 0;
    m_partialControllers.Clear();
    m_lookAtControllers.Clear();
    m_nodeControllers.Clear();
    m_morphState.weights.Clear();
    m_skinnedChunks.Clear();
    m_colliders.Clear();
    m_physicsControllers.RemoveAll();
    m_nCurrentPhysicsController = -1;
    delete m_pKeyframedController;
    m_pKeyframedController = nullptr;
    SetDynamicGeomFlagsOnOff(kDynGeomFrameChanged, 0);
}

// Relies on SizeArrays having given the slots and the template list the same length.
void eDynamicModel::ResetControllers(cMemPool* pool, const eDynamicModelTemplate& modelTemplate)
{
    const cBaseArrayT<ePhysicsControllerTemplate>& templates = modelTemplate.GetPhysicsControllerTemplates();
    for (int i = 0; i < m_physicsControllers.GetSize(); ++i) {
        // Taken out of its slot while the call works on it through the local pointer; whatever
        // pointer comes back is then stored in the same slot.
        ePhysicsController* controller = m_physicsControllers.Take(i);
        ePhysicsControllerTemplate::CreateAndResetInstance(pool, this, templates.Get(i), &controller);
        m_physicsControllers.Set(i, controller);
    }
    ePhysicsControllerTemplate::CreateAndResetInstance(pool, this, modelTemplate.GetKeyframedControllerTemplate(),
        &m_pKeyframedController);
}

// Puts each collider under the keyframed controller, with no simulated or biped flag and marked as
// not placed.
void eDynamicModel::ResetColliders(const eDynamicMesh& mesh)
{
    const bool collidable = (GetGeomFlags() & kGeomCollidable) != 0;
    for (int i = 0; i < m_colliders.GetSize(); ++i) {
        eRigidBodyState& collider = m_colliders[i];
        collider.SetController(m_pKeyframedController);
        collider.SetFlagsOnOff(0, eRigidBodyState::kSimulated | eRigidBodyState::kBiped);
        if (collidable) {
            collider.InvalidatePairs();
        }
        collider.SetFlagsOnOff(eRigidBodyState::kNotPlaced, 0);
        collider.SetShape(ShapeOf(mesh, i));
        collider.SetGeom(this);
    }
}
