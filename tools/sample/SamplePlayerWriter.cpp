/*
 * Builds the game's player entity template as data: a rigid box model on a two-node skeleton, idle
 * and walk animations, and a state machine whose one update handler reads the input, steers, and
 * runs the hose. The script methods evaluate nothing themselves; they assemble expression trees
 * once, which the game runs later on the state update message. AddPlayerTemplate drives the order,
 * since the methods pass the model, the animations, their names and the hose's objects to each
 * other through members. The hose's sound, water drop template and fog particles are looked up in
 * the game, so whatever adds them has to run first.
 */
#include "sample/SamplePlayerWriter.h"

#include "sample/SampleImages.h"
#include "sample/SampleLayout.h"
#include "sample/SampleValues.h"

#include "builders/DynamicMeshBuilder.h"
#include "builders/StaticMeshBuilder.h"

#include "support/AnimationTestSupport.h"

#include "gcKernel/action/gcDoEntityCastRay.h"
#include "gcKernel/action/gcDoEntityPlayAnimation.h"
#include "gcKernel/action/gcDoEntityPlaySound.h"
#include "gcKernel/action/gcDoEntitySetNextProjectile.h"
#include "gcKernel/action/gcDoEntitySpawn.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoFireMgrApplyWater.h"
#include "gcKernel/action/gcDoParticleSpawn.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcExpressionList.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValCameraVariable.h"
#include "gcKernel/value/gcValControllerState.h"
#include "gcKernel/value/gcValEntityControllerVariable.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValKeyboardState.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValUnaryOp.h"
#include "gcKernel/value/gcValVariable.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/sound/eSoundData.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputKeyboard.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/physics/controller/eBipedControllerConfig.h"
#include "eRuntime/physics/controller/eBipedControllerTemplate.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eTextureMap.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"

#include <cmath>
#include <vector>

namespace sample {

namespace {

// The mesh's nodes: the root the capsule and the root motion ride on, and the nozzle ahead
// of it at chest height.
constexpr int kPlayerRootNode = 0;
// Measured from the root node. The model's nozzle node, both animations' rest poses and the drawn
// stub use this one value, so moving the nozzle here moves them together.
const mVec3 kNozzleRest(0.0f, kNozzleAhead, kNozzleHeight);
// Slots of the animation set, entries of "Player Animations".
constexpr int kIdleSlot = 0;
constexpr int kWalkSlot = 1;
// In slot order: AddAnimations adds the entries in this order, Play fetches one by its slot, and
// AddEntityTemplate files the animations under the same numbers. Another animation needs a slot
// constant, a name here, a larger set and a pair in AddEntityTemplate's loop.
constexpr const char* kAnimationNames[] = {"Idle", "Walk"};
// Below this length the pushed direction counts as none: the player stands and keeps its
// facing.
constexpr float kDeadZone = 0.1f;

// The body drawn on the root, about the capsule's centre and inside it: a trunk from the
// feet to the shoulders, a head above it, and the nozzle's stub ahead at chest height (so
// that its facing shows).
StaticMeshBuilder BodyQuads()
{
    const float r = kPlayerRadius;
    const float feet = -kPlayerStandingHeight;
    // The trunk ends and the head begins here, and the head ends at kPlayerStandingHeight - 0.05.
    // For the head to have any height, kPlayerStandingHeight must therefore exceed
    // kPlayerHalfHeight by more than 0.25.
    const float shoulders = kPlayerHalfHeight + 0.2f;
    StaticMeshBuilder body;
    body.AddBox(0, mBox(mVec3(-0.8f * r, -0.5f * r, feet), mVec3(0.8f * r, 0.5f * r, shoulders)));
    body.AddBox(0, mBox(mVec3(-0.45f * r, -0.45f * r, shoulders), mVec3(0.45f * r, 0.45f * r, kPlayerStandingHeight - 0.05f)));
    // The stub starts at the trunk's front face, 0.5 r ahead of the centre, and ends 0.1 beyond
    // the nozzle node, with a cross-section 0.2 square around the node's height.
    body.AddBox(0, mBox(mVec3(-0.1f, 0.5f * r, kNozzleRest.z - 0.1f), mVec3(0.1f, kNozzleRest.y + 0.1f, kNozzleRest.z + 0.1f)));
    return body;
}

// The animation's stored form, written to its own file and read back, so that it holds what
// the exporter would have made; its writer stores it again with the game.
bool ReadStored(eAnimation& animation, const StoredAnimation& stored, cMemPool* pool)
{
    cStr path;
    animation.GetFilename(&path);
    if (!MakeFolderOf(path.Get())) {
        return false;
    }
    {
        // The inner block ends the writing file's life before the same path is opened again for
        // reading below.
        cFile file;
        if (!file.Create(path.Get())) {
            cLogError_("emSampleData: [%s] cannot be written.", path.Get());
            return false;
        }
        stored.Write(file);
        file.Close(false);
    }
    const cStr name(animation.GetName()); // reading takes the stored object's, which has none
    cFile file;
    if (!file.Open(path.Get()) || !animation.Read(file, pool)) {
        cLogError_("emSampleData: the animation [%s] does not read.", path.Get());
        return false;
    }
    animation.SetName(name.Get());
    return true;
}

} // namespace

SamplePlayerWriter::SamplePlayerWriter(gcGame& game, FactoryFiles& files) : SampleGameWriter(game, files) {}

// The state machine comes after the three steps before it, because its actions take the animation
// name entries and the hose's variables, sound, fog and drop while they are being built. The
// entity template comes last, as it ties the model, the animations and the finished machine
// together. The first failure stops the rest.
bool SamplePlayerWriter::AddPlayerTemplate()
{
    if (!AddModel() || !AddAnimations() || !AddHoseObjects()) {
        return false;
    }
    gcStateMachine* const machine = AddStateMachine();
    return machine != nullptr && AddEntityTemplate(*machine);
}

// Makes every shared object first and checks them together, so that the wiring below can use them
// without further tests. The wiring then runs texture, material, material set, skin, model, while
// the mesh carries the nodes and the collision capsule.
bool SamplePlayerWriter::AddModel()
{
    eTextureMap* const texture = Add<eTextureMap>(gcGame::kTextures, guid::kPlayerTexture, kPlayerName);
    eOnePassModelMtl* const material = Add<eOnePassModelMtl>(gcGame::kMaterials, guid::kPlayerMaterial, kPlayerName);
    eModelMtlSet* const materials = Add<eModelMtlSet>(gcGame::kMaterialSets, guid::kPlayerMaterialSet, kPlayerName);
    eDynamicMesh* const mesh = Add<eDynamicMesh>(gcGame::kMeshes, guid::kPlayerMesh, kPlayerName);
    eSkin* const skin = Add<eSkin>(gcGame::kSkins, guid::kPlayerSkin, kPlayerName);
    m_model = Add<eDynamicModelTemplate>(gcGame::kGeomTemplates, guid::kPlayerModel, kPlayerName);
    if (texture == nullptr || material == nullptr || materials == nullptr || mesh == nullptr || skin == nullptr ||
        m_model == nullptr) {
        return false;
    }
    m_files.AddImage(texture, [](const char* path) { return WriteImage(Image::kPlayer, path); });
    material->SetTexture(0, cHandleT<eTexture>(texture));
    materials->GetMaterials().SetSize(1, cHandleT<eMaterial>(material));
    skin->GetMaterialSets().SetSize(1, cHandleT<eModelMtlSet>(materials));
    // All the quads are bound to the root, so the body moves as one piece and the nozzle node
    // carries no geometry of its own.
    BuildRigidMesh(*mesh, m_pool, kPlayerRootNode, BodyQuads());
    // A bound around the root that covers the trunk's and the head's corners. At the feet a corner
    // lies 0.8 r aside, 0.5 r out and the standing height H down, a distance of sqrt(H² + 0.89
    // r²), which is less than H + r.
    mesh->SetRadius(kPlayerStandingHeight + kPlayerRadius);
    cArray<eDynamicMeshNode>& nodes = mesh->EditNodes();
    nodes.SetSize(2, eDynamicMeshNode());
    nodes[kPlayerRootNode] = RestNode(-1, "Root", mVec3(0.0f, 0.0f, 0.0f));
    // The hose's ray, fog, drops and links find this node by kNozzleName, not by its index; the
    // index matters to the animations, whose rest positions come in the same order.
    nodes[1] = RestNode(kPlayerRootNode, kNozzleName, kNozzleRest);
    eCapsuleShape* const capsule = eCapsuleShape::New(m_pool, mesh);
    capsule->SetSize(kPlayerRadius, kPlayerHalfHeight);
    capsule->SetName(cName("Body"));
    capsule->SetNodeIndex(kPlayerRootNode);
    mesh->EditCollisionShapes().Add(capsule);

    m_model->SetMesh(cHandleT<eDynamicMesh>(mesh));
    // A model without a skin is not valid: it would neither pose nor place its collider.
    m_model->GetSkins().SetSize(1, cHandleT<eSkin>(skin));
    eBipedControllerTemplate* const biped = eBipedControllerTemplate::New(m_pool, m_model);
    eBipedControllerConfig* const body = eBipedControllerConfig::New(m_pool, biped);
    body->SetConfigName(cName("Body"));
    biped->GetBodyConfigs().Add(body);
    m_model->GetPhysicsControllerTemplates().Add(biped);
    // Runs once the mesh, the skin and the controller template are all in place; parts added to
    // the model belong above this line.
    m_model->Reset(m_pool, false);
    return true;
}

bool SamplePlayerWriter::AddAnimations()
{
    m_idle = AddCarried<eAnimation>(gcGame::kAnimations, guid::kPlayerIdle, "Player Idle");
    m_walk = AddCarried<eAnimation>(gcGame::kAnimations, guid::kPlayerWalk, "Player Walk");
    m_animationNames = Add<gcEnumeration>(gcGame::kEnumerations, guid::kPlayerAnimationNames, "Player Animations");
    if (m_idle == nullptr || m_walk == nullptr || m_animationNames == nullptr) {
        return false;
    }
    for (const char* name : kAnimationNames) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(m_pool, m_animationNames);
        entry->SetName(name);
        gcEnumEntryRef added;
        m_animationNames->AddNew(entry, &added);
    }
    // One rest position for each mesh node, in node order: the root, then the nozzle. The two
    // animations differ only in the root's motion: the idle's stays where it is, the walk's goes
    // along +y, the side the nozzle is on.
    const std::vector<mVec3> rest = {mVec3(0.0f, 0.0f, 0.0f), kNozzleRest};
    return ReadStored(*m_idle, MakeRootMotionAnimation(mVec3(0.0f, 0.0f, 0.0f), rest), m_pool)
        && ReadStored(*m_walk, MakeRootMotionAnimation(mVec3(0.0f, kPlayerWalkSpeed, 0.0f), rest), m_pool);
}

// A machine of a single state, "Control", with a single handler for the update message. That
// handler's event holds the input steps and then the hose's, so both run in one pass and in that
// order.
gcStateMachine* SamplePlayerWriter::AddStateMachine()
{
    // Resolved before the machine is made, so that a failure here leaves no machine without a
    // handler in the game.
    const gcEnumEntryRef update = gcStateMessages::GetSystemMessage(gcStateMessages::kStateUpdate);
    if (update.Get() == nullptr) {
        cLogError_("emSampleData: the game's system messages do not resolve.");
        return nullptr;
    }
    gcStateMachine* const machine =
        Add<gcStateMachine>(gcGame::kStateMachines, guid::kPlayerStateMachine, kPlayerStateMachineName);
    if (machine == nullptr) {
        return nullptr;
    }
    gcState* const state = gcState::New(m_pool, machine);
    state->SetName("Control");
    machine->AddState(state);
    // The reference is made of the machine and the state's handle, which is why the state joins
    // the machine first.
    machine->SetInitialStateRef(gcStateRef(machine, state->GetHandle()));
    gcStateHandler* const handler = gcStateHandler::New(m_pool, state);
    state->GetHandlers().Add(handler);
    handler->SetMessage(update);
    handler->SetAction(gcStateHandlerBase::kEvent);
    gcEvent* const event = handler->GetEvent();
    if (event == nullptr || !AddInputSteps(*event)) {
        return nullptr;
    }
    AddHoseSteps(*event);
    return machine;
}

// Appends the steering steps to event. kTemp1 and kTemp2 hold the pushed direction, kTemp3 its
// length and kTemp4 the heading; AddHoseSteps shares the same event and keeps to kTemp5, so
// neither overwrites the other's values.
bool SamplePlayerWriter::AddInputSteps(gcEvent& event)
{
    const Values v(m_pool);
    using B = gcValBinaryOp;
    using U = gcValUnaryOp;
    using C = gcValEntityControllerVariable;
    using D = gcEventStackData;
    const auto step = [&](gcExpression* expression) { v.Append(event.GetExpressions(), &event, expression); };
    // The pushed direction of the keys and the stick together, x to the right and y ahead,
    // its length and the heading it points to, in the run's temporaries.
    const auto axis = [&](char positive, char negative, eInputJoystick::eButton stick) {
        // Opposite keys cancel out, and the stick's deflection is added to what is left of them.
        return v.Binary(B::kAdd, v.Binary(B::kSubtract, v.Key(positive), v.Key(negative)), v.Stick(stick));
    };
    step(v.Assign(v.Temp(D::kTemp1), axis('D', 'A', eInputJoystick::kLThumbX)));
    step(v.Assign(v.Temp(D::kTemp2), axis('W', 'S', eInputJoystick::kLThumbY)));
    step(v.Assign(v.Temp(D::kTemp3),
        v.Unary(U::kSqrt, v.Binary(B::kAdd, v.Unary(U::kSquare, v.Temp(D::kTemp1)), v.Unary(U::kSquare, v.Temp(D::kTemp2))))));
    // The cap keeps diagonals from being faster. If a held key counts as 1, D and W give (1, 1), a
    // length of about 1.41, and the scale becomes 1; a stick pushed halfway ahead gives 0.5 and
    // keeps it.
    step(v.Assign(v.Controller(C::DesiredMoveScale), v.Binary(B::kMin, v.Temp(D::kTemp3), v.Number(1.0f))));

    // While it walks, the player heads and turns where the direction points, seen from its
    // camera: the camera's heading and the angle from ahead, positive to the left, on the side
    // x is not on; the walk plays. While it stands
    // it keeps its headings, so that the walk easing out goes on ahead; the idle plays.
    gcDoEvaluation* const moving = gcDoEvaluation::New(m_pool, nullptr);
    moving->SetChild(0, v.Binary(B::kGreater, v.Temp(D::kTemp3), v.Number(kDeadZone)));
    // The length is above the dead zone here; arccos holds its argument to -1..1.
    gcExpression* const ahead = v.Binary(B::kDivide, v.Temp(D::kTemp2), v.Temp(D::kTemp3));
    // The arccosine gives only the size of the angle, so the sign of -x supplies the side. D alone
    // gives (1, 0): the ratio is 0, the arccosine a quarter turn and the sign -1, so the player
    // heads a quarter turn to the right of the camera.
    gcExpression* const local =
        v.Binary(B::kMultiply, v.Unary(U::kSign, v.Unary(U::kNegate, v.Temp(D::kTemp1))), v.Unary(U::kArcCos, ahead));
    // Kept in a temporary so that the move heading and the facing get the very same value. The
    // camera's heading is read again on each run, so a held key follows the camera as it turns.
    v.Append(moving->GetThen(), moving, v.Assign(v.Temp(D::kTemp4), v.Binary(B::kAdd, v.CameraHeading(), local)));
    v.Append(moving->GetThen(), moving, v.Assign(v.Controller(C::DesiredMoveHeading), v.Temp(D::kTemp4)));
    v.Append(moving->GetThen(), moving, v.Assign(v.Controller(C::DesiredRotHeading), v.Temp(D::kTemp4)));
    v.Append(moving->GetThen(), moving, Play(kWalkSlot));
    v.Append(moving->GetElse(), moving, Play(kIdleSlot));
    step(moving);
    return true;
}

// Makes a new action that plays the slot's animation, named through its entry in "Player
// Animations". AddAnimations must have filled the enumeration by then.
gcExpression* SamplePlayerWriter::Play(int slot) const
{
    gcDoEntityPlayAnimation* const animation = gcDoEntityPlayAnimation::New(m_pool, nullptr);
    animation->GetAnimation().SetHelper(gcDesiredEnumerationEntryHelper(m_animationNames->Get(slot)));
    return animation;
}

// Makes the hose's variables and finds the objects it needs in the game. The sound and the water
// drop's template are required.
bool SamplePlayerWriter::AddHoseObjects()
{
    m_hoseHeld = AddCarried<gcVariable>(gcGame::kVariables, guid::kHoseHeld, kHoseHeldName);
    m_hoseOn = AddCarried<gcVariable>(gcGame::kVariables, guid::kHoseOn, kHoseOnName);
    m_hoseHits = AddCarried<gcVariable>(gcGame::kVariables, guid::kHoseHits, kHoseHitsName);
    m_hoseSoundSeconds = AddCarried<gcVariable>(gcGame::kVariables, guid::kHoseSoundSeconds, kHoseSoundSecondsName);
    cObject* const sound = m_game.GetGroup(gcGame::kSounds)->FindObject(guid::kHoseSound);
    if (m_hoseHeld == nullptr || m_hoseOn == nullptr || m_hoseHits == nullptr || m_hoseSoundSeconds == nullptr ||
        sound == nullptr || !sound->IsA(eSoundData::Type())) {
        cLogError_("emSampleData: the player's hose has no variables or no sound [%s].", kHoseSoundName);
        return false;
    }
    m_hoseSound = static_cast<eSoundData*>(sound);
    cObject* const fog = m_game.GetGroup(gcGame::kGeomTemplates)->FindObject(guid::kHoseFogParticles);
    // The fog is optional: when it is absent or of another type the member stays null, and
    // SprayFog then names no particle.
    m_hoseFog = fog != nullptr && fog->IsA(eGeomTemplate::Type()) ? static_cast<eGeomTemplate*>(fog) : nullptr;
    m_waterDrop = GameObject<gcEntityTemplate>(gcGame::kEntityTemplates, guid::kWaterDropTemplate);
    return m_waterDrop != nullptr;
}

// Appends the hose's steps: work out whether it is on, act on a change, then spray while it is on.
// For example, with "Hose On" at 0 and Space held for updates 10 to 12, update 10 starts the
// sound, 11 and 12 find no change, and 13 stops the sound and sends the last fog. Rays, fog and
// drops run on 10, 11 and 12.
void SamplePlayerWriter::AddHoseSteps(gcEvent& event) const
{
    const Values v(m_pool);
    using B = gcValBinaryOp;
    using D = gcEventStackData;
    const auto step = [&](gcExpression* expression) { v.Append(event.GetExpressions(), &event, expression); };
    gcExpression* const keys = v.Binary(B::kOr, v.Key(eInputKeyboard::kSpace), v.Button(eInputJoystick::kButton1));
    // Any value of "Hose Held" other than 0 works the hose without a key or button, which is how a
    // timer can hold it.
    step(v.Assign(v.Temp(D::kTemp5), v.Binary(B::kOr, keys, v.Binary(B::kNotEqual, v.Variable(m_hoseHeld), v.Number(0.0f)))));

    gcDoEvaluation* const changed = gcDoEvaluation::New(m_pool, nullptr);
    changed->SetChild(0, v.Binary(B::kNotEqual, v.Temp(D::kTemp5), v.Variable(m_hoseOn)));
    gcDoEvaluation* const pressed = gcDoEvaluation::New(m_pool, nullptr);
    pressed->SetChild(0, v.Temp(D::kTemp5));
    v.Append(pressed->GetThen(), pressed, StartHoseSound());
    v.Append(pressed->GetElse(), pressed, StopHoseSound());
    v.Append(pressed->GetElse(), pressed, SprayFog(true));
    v.Append(changed->GetThen(), changed, pressed);
    // Stored after the comparison, so that the next update compares with this one's state. Without
    // it the change branch would run again on each update that the hose is on, restarting the
    // sound.
    v.Append(changed->GetThen(), changed, v.Assign(v.Variable(m_hoseOn), v.Temp(D::kTemp5)));
    step(changed);

    gcDoEvaluation* const held = gcDoEvaluation::New(m_pool, nullptr);
    held->SetChild(0, v.Temp(D::kTemp5));
    v.Append(held->GetThen(), held, CastHose());
    v.Append(held->GetThen(), held, SprayFog(false));
    v.Append(held->GetThen(), held, SpawnDrop());
    // Has to follow SpawnDrop, which leaves the new drop in kTempObject1 for this step to pick up.
    v.Append(held->GetThen(), held, LinkDrop());
    step(held);
}

// Builds the ray that does the hose's work: it runs from the nozzle along kHosePitch for at most
// kHoseReach, and its collide event puts water on the fires around the hit. The drops and the fog
// are launched from the same node at the same pitch, so what is seen follows the ray.
gcExpression* SamplePlayerWriter::CastHose() const
{
    const Values v(m_pool);
    gcDoEntityCastRay* const ray = gcDoEntityCastRay::New(m_pool, nullptr);
    ray->SetMode(gcDoEntityCastRay::kFromEntity); // the player running the machine
    ray->SetFromNode(cName(kNozzleName));
    ray->GetDistance() = v.Number(kHoseReach);
    ray->GetPitchOffset() = v.Number(kHosePitch);
    ray->GetIgnoreEntities().SetSize(1, gcDesiredEntityHelper()); // its own body, which holds the nozzle
    gcEvent& hit = ray->GetOnCollide();
    gcDoFireMgrApplyWater* const water = gcDoFireMgrApplyWater::New(m_pool, nullptr);
    water->SetLocationType(kFireLocationEvent); // the hit
    water->GetAmount() = v.Number(kHoseWater);
    water->GetRadius() = v.Number(kHoseWaterRadius);
    v.Append(hit.GetExpressions(), &hit, water);
    // Adds 1 on each run of the hit event, so the variable counts hits, not presses: a hose held
    // on a target for three updates, with one hit each, adds 3.
    v.Append(hit.GetExpressions(), &hit, v.Assign(v.Variable(m_hoseHits), v.Number(1.0f), gcDoSetValue::kAdd));
    return ray;
}

// Each call makes a separate action, as AddHoseSteps needs two: one with last false for each
// update the hose is on, and one with last true for the update it goes off.
gcExpression* SamplePlayerWriter::SprayFog(bool last) const
{
    const Values v(m_pool);
    gcDoParticleSpawn* const fog = gcDoParticleSpawn::New(m_pool, nullptr);
    fog->SetLocation(gcDoParticleSpawn::kFogNozzle); // of the player running the machine
    if (m_hoseFog != nullptr) {
        fog->SetParticle(cHandleT<eGeomTemplate>(m_hoseFog));
    }
    fog->SetFromNode(cName(kNozzleName));
    fog->GetPitch() = v.Number(kHosePitch);
    // Along the ray from the nozzle at standing height down to the floor.
    const float nozzleHeight = kPlayerStandingHeight + kNozzleHeight;
    // The slanted distance to the floor is the height over the sine of the downward angle: a
    // nozzle 1.5 m up, pitched at -30 degrees, would give 1.5 / 0.5 = 3 m. kHosePitch must stay
    // below 0, since 0 would divide by zero and an upward pitch would make the length negative.
    fog->GetMaxLength() = v.Number(nozzleHeight / std::sin(-kHosePitch * gcDoParticleSpawn::kDegreesToRadians));
    fog->SetLastSpawned(last);
    return fog;
}

gcExpression* SamplePlayerWriter::SpawnDrop() const
{
    const Values v(m_pool);
    gcDoEntitySpawn* const spawn = gcDoEntitySpawn::New(m_pool, nullptr);
    spawn->GetTemplate().SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(m_waterDrop)));
    spawn->SetLocation(gcDoEntitySpawn::kFromEntity); // the player running the machine
    spawn->SetOnFromNode(cName(kNozzleName));
    spawn->GetInitialSpeed() = v.Number(kWaterDropSpeed);
    spawn->GetPitchOffset() = v.Number(kHosePitch); // as the ray's; no random spread
    // Hands the drop on to LinkDrop, later in the same run.
    spawn->SetAssignToTemp(true, gcEventStackData::kTempObject1);
    return spawn;
}

// Links the drop just spawned to the player at the nozzle, rather than to the drop before it, so
// each drop's segment of the jet leads straight back to the nozzle.
gcExpression* SamplePlayerWriter::LinkDrop() const
{
    gcDoEntitySetNextProjectile* const link = gcDoEntitySetNextProjectile::New(m_pool, nullptr);
    link->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
    link->GetNextProjectile().SetHelper(gcDesiredEntityHelper()); // <Initiator>, the player
    link->SetNode(cName(kNozzleName));
    return link;
}

// The play action is the right-hand side of an assignment, so running the step starts the sound
// and also stores the action's result in m_hoseSoundSeconds.
gcExpression* SamplePlayerWriter::StartHoseSound() const
{
    const Values v(m_pool);
    gcDoEntityPlaySound* const play = gcDoEntityPlaySound::New(m_pool, nullptr); // on <Initiator>, the player
    play->GetChannel() = v.Number(float(kHoseSoundChannel));
    gcDesiredSoundData* const sound = gcDesiredSoundData::New(m_pool, play);
    sound->SetHelper(gcDesiredSoundDataHelper(cHandleT<eSoundData>(m_hoseSound)));
    play->GetSounds().Add(sound);
    return v.Assign(v.Variable(m_hoseSoundSeconds), play);
}

// Names only the channel, not a sound, so it has to be the channel StartHoseSound plays on;
// whatever is playing there is stopped.
gcExpression* SamplePlayerWriter::StopHoseSound() const
{
    const Values v(m_pool);
    gcDoEntityPlaySound* const stop = gcDoEntityPlaySound::New(m_pool, nullptr);
    stop->GetChannel() = v.Number(float(kHoseSoundChannel));
    stop->SetStopChannel(true);
    return stop;
}

// Ties the parts together: the model for the body, the state machine as the controller's
// high-level one, and the animation set that turns the name entries Play uses into actual
// animations.
bool SamplePlayerWriter::AddEntityTemplate(gcStateMachine& machine)
{
    gcEntityTemplate* const playerTemplate = Add<gcEntityTemplate>(gcGame::kEntityTemplates, guid::kPlayerTemplate, kPlayerName);
    if (playerTemplate == nullptr) {
        return false;
    }

    playerTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(m_model));
    gcPCBipedControllerTemplate* const controller = gcPCBipedControllerTemplate::New(m_pool, playerTemplate);
    playerTemplate->GetControllers().Add(controller);
    controller->SetStateMachine(gcEntityControllerTemplate::kHighLevel, cHandleT<gcStateMachine>(&machine));
    gcEntityAnimationConfigSet* const set = gcEntityAnimationConfigSet::New(m_pool, controller);
    set->SetEnumeration(cHandleT<gcEnumeration>(m_animationNames));
    // Sized before the loop, which places each config at its slot, 0 and 1, instead of appending
    // it.
    set->SetSize(2);
    for (const auto& [slot, animation] : {std::pair {kIdleSlot, m_idle}, std::pair {kWalkSlot, m_walk}}) {
        gcEntityAnimationConfig* const config = gcEntityAnimationConfig::New(m_pool, set);
        config->SetAnimation(cHandleT<eAnimation>(animation));
        set->SetObject(slot, config);
    }
    controller->GetAnimationSets().Add(set);
    return true;
}

} // namespace sample
