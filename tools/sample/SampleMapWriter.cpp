#include "sample/SampleMapWriter.h"

#include "sample/SampleFiles.h"
#include "sample/SampleImages.h"
#include "sample/SampleLayout.h"

#include "builders/RoomBuilder.h"
#include "builders/StaticMeshBuilder.h"

#include "eRuntime/collision/shape/MeshColliderBuilder.h"

#include "gcKernel/action/gcDoCameraFollowEntity.h"
#include "gcKernel/action/gcDoConsoleOp.h"
#include "gcKernel/action/gcDoEntityActivate.h"
#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/action/gcDoPlayerSetEntity.h"
#include "gcKernel/action/gcDoPlayerSetViewport.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRoomInstance.h"
#include "gcKernel/map/gcStaticInstance.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValVariable.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/world/eLightGrid.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eSky.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cGroup.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace sample {

namespace {

mVec3 Vec(const Point& p)
{
    return mVec3(p.x, p.y, p.z);
}

mOCS PlacedAt(const Point& p)
{
    return mOCS(Vec(p), mBasis::Identity());
}

// A cube of half size about the model's origin.
mBox Cube(float half)
{
    return mBox(mVec3(-half, -half, -half), mVec3(half, half, half));
}

// The six faces of box as a collision mesh, two triangles to a face, facing out; or facing
// in, for a room closed around what stands in it.
MeshSource BoxFaces(const mBox& box, bool inward)
{
    MeshSource faces;
    for (int corner = 0; corner < 8; ++corner) { // bit 0 picks the x of max, bit 1 y, bit 2 z
        faces.vertices.emplace_back((corner & 1) != 0 ? box.max.x : box.min.x,
            (corner & 2) != 0 ? box.max.y : box.min.y, (corner & 4) != 0 ? box.max.z : box.min.z);
    }
    // Each face's corners counter-clockwise seen from outside: -x, +x, -y, +y, -z, +z.
    constexpr uint16_t kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        for (const uint16_t third : {f[2], f[3]}) {
            const uint16_t second = third == f[2] ? f[1] : f[2];
            faces.triangles.push_back(inward ? std::array<uint16_t, 3> {f[0], third, second}
                                             : std::array<uint16_t, 3> {f[0], second, third});
        }
    }
    return faces;
}

// The ambient light of the whole room: one sample of a plain light grey (5-6-5) at the
// centre of its box, which every point of the room is nearest to and near enough for.
// Player 1 is slot 0; it plays in the first viewport.
constexpr float kPlayerSlot = 0.0f;
constexpr float kPlayerViewport = 0.0f;

constexpr uint16_t kAmbientSample = (26u << 11) | (52u << 5) | 26u;

eLightGrid* MakeFlatLightGrid(cMemPool* pool, eRoom* room)
{
    eLightGrid* const grid = eLightGrid::New(pool, room);
    if (grid == nullptr) {
        return nullptr;
    }
    grid->SetNumNodes(1);
    grid->SetNumSamples(1);
    *grid->GetNode(0) = eLightGridNode::MakeLeaf(1, 0);
    eLightGridSample& sample = *grid->GetSample(0);
    const float centre[3] = {0.5f * (kRoomMin.x + kRoomMax.x), 0.5f * (kRoomMin.y + kRoomMax.y),
        0.5f * (kRoomMin.z + kRoomMax.z)}; // in the frame of the room, which is the world's
    for (int axis = 0; axis < 3; ++axis) {
        sample.pos[axis] = static_cast<int16_t>(std::lround(centre[axis] * kLightGridStepsPerUnit));
    }
    sample.colour = kAmbientSample;
    return grid;
}

} // namespace

SampleMapWriter::SampleMapWriter(gcMap& map) : m_map(map), m_pool(cMemPool::GetPoolFromPtr(&map)) {}

template <class T>
T* SampleMapWriter::Add(int group, const cGUID& guid, const char* name)
{
    return m_files.AddNew<T>(m_map.GetGroup(group), m_pool, guid, name);
}

bool SampleMapWriter::AddPlayScene()
{
    // The images and their materials.
    struct Surface {
        eTextureMap* texture;
        eOnePassModelMtl* material;
    };
    const auto surface = [&](Image image, const cGUID& texture, const cGUID& material, const char* name) {
        Surface made {Add<eTextureMap>(gcMap::kTextures, texture, name),
            Add<eOnePassModelMtl>(gcMap::kMaterials, material, name)};
        if (made.texture != nullptr && made.material != nullptr) {
            made.material->SetTexture(0, cHandleT<eTexture>(made.texture));
            m_files.AddImage(made.texture, [image](const char* path) { return WriteImage(image, path); });
        }
        return made;
    };
    const Surface concrete = surface(Image::kConcrete, guid::kConcreteTexture, guid::kConcreteMaterial, "Concrete");
    const Surface wood = surface(Image::kWood, guid::kWoodTexture, guid::kWoodMaterial, "Wood");
    const Surface crate = surface(Image::kCrate, guid::kCrateTexture, guid::kCrateMaterial, "Crate");
    const Surface sky = surface(Image::kSky, guid::kSkyTexture, guid::kSkyMaterial, "Sky");

    // The one collision surface the solid models are made of, which the player and the
    // camera keep out of (the default collision mask).
    gcSurface* const solid = Add<gcSurface>(gcMap::kSurfaces, guid::kSolidSurface, "Solid");
    eSurfaceSet* const solidSet = Add<eSurfaceSet>(gcMap::kSurfaceSets, guid::kSolidSurfaceSet, "Solid");
    if (solid == nullptr || solidSet == nullptr) {
        return false;
    }
    solidSet->GetSurfaces().SetSize(1, cHandleT<eSurface>(solid));

    // The three models: the room's floor with its patch, the crate, the sky around its viewer.
    // The room collides as its box from the floor up, the crate as its cube; the sky not.
    const auto model = [&](const cGUID& meshId, const cGUID& setId, const cGUID& modelId, const char* name,
                           std::initializer_list<const Surface*> surfaces, const StaticMeshBuilder& builder,
                           const MeshSource* collision) {
        eStaticMesh* const mesh = Add<eStaticMesh>(gcMap::kMeshes, meshId, name);
        eModelMtlSet* const set = Add<eModelMtlSet>(gcMap::kMaterialSets, setId, name);
        eStaticModelTemplate* const made = Add<eStaticModelTemplate>(gcMap::kGeomTemplates, modelId, name);
        if (mesh == nullptr || set == nullptr || made == nullptr) {
            return static_cast<eStaticModelTemplate*>(nullptr);
        }
        builder.Build(*mesh, m_pool);
        if (collision != nullptr) {
            eMeshShape* const shape = eMeshShape::New(m_pool, mesh);
            mesh->SetCollisionShape(shape);
            if (!MeshColliderBuilder::Build(*collision, shape)) {
                cLogError_("emSampleData: the collision mesh of [%s] does not build.", name);
                return static_cast<eStaticModelTemplate*>(nullptr);
            }
            made->SetSurfaceSet(cHandleT<eSurfaceSet>(solidSet));
        }
        for (const Surface* s : surfaces) {
            set->GetMaterials().SetSize(set->GetMaterials().GetSize() + 1, cHandleT<eMaterial>(s->material));
        }
        made->SetMesh(cHandleT<eStaticMesh>(mesh));
        made->SetMaterialSet(cHandleT<eModelMtlSet>(set));
        made->Reset(m_pool, false); // one fade-out distance for the mesh's one level
        return made;
    };
    StaticMeshBuilder ground;
    const mVec3 floorSize(kRoomMax.x - kRoomMin.x, kRoomMax.y - kRoomMin.y, 0.0f);
    ground.AddQuad(0, mVec3(kRoomMin.x, kRoomMin.y, kFloorHeight), mVec3(0.0f, floorSize.y, 0.0f),
        mVec3(floorSize.x, 0.0f, 0.0f), mVec2(floorSize.x / kTileSize, floorSize.y / kTileSize));
    ground.AddQuad(1, Vec(kPatchMin), mVec3(0.0f, kPatchSize, 0.0f), mVec3(kPatchSize, 0.0f, 0.0f),
        mVec2(kPatchSize / kPatchTileSize, kPatchSize / kPatchTileSize));
    const MeshSource roomSolid =
        BoxFaces(mBox(mVec3(kRoomMin.x, kRoomMin.y, kFloorHeight), Vec(kRoomMax)), true);
    eStaticModelTemplate* const roomModel =
        model(guid::kRoomMesh, guid::kRoomMaterialSet, guid::kRoomModel, "Yard", {&concrete, &wood}, ground, &roomSolid);
    StaticMeshBuilder box;
    box.AddBox(0, Cube(kCrateHalfSize));
    const MeshSource crateSolid = BoxFaces(Cube(kCrateHalfSize), false);
    eStaticModelTemplate* const crateModel =
        model(guid::kCrateMesh, guid::kCrateMaterialSet, guid::kCrateModel, "Crate", {&crate}, box, &crateSolid);
    StaticMeshBuilder dome;
    dome.AddBox(0, Cube(kSkyHalfSize), true);
    eStaticModelTemplate* const skyModel =
        model(guid::kSkyMesh, guid::kSkyMaterialSet, guid::kSkyModel, "Sky", {&sky}, dome, nullptr);

    // The sky and the environment it belongs to.
    eSky* const daylight = Add<eSky>(gcMap::kSkies, guid::kSky, "Daylight");
    eRoomEnvironment* const environment = Add<eRoomEnvironment>(gcMap::kRoomEnvironments, guid::kEnvironment, "Yard");
    if (daylight == nullptr || environment == nullptr || skyModel == nullptr) {
        return false;
    }
    daylight->GetPreSceneTemplates().SetSize(1, cHandleT<eStaticGeomTemplate>(skyModel));
    daylight->Reset(m_pool, false);
    environment->SetSky(cHandleT<eSky>(daylight));

    // The room, its set, and the room instance that gives it the environment when the map
    // is read (so the room's own file names none).
    eRoom* const room = Add<eRoom>(gcMap::kRooms, guid::kRoom, "Yard");
    eRoomSet* const roomSet = Add<eRoomSet>(gcMap::kRoomSets, guid::kRoomSet, "Yard");
    gcRoomInstance* const roomInstance = Add<gcRoomInstance>(gcMap::kRoomInstances, guid::kRoomInstance, "Yard");
    if (room == nullptr || roomSet == nullptr || roomInstance == nullptr || roomModel == nullptr) {
        return false;
    }
    BuildBoxRoom(*room, mBox(Vec(kRoomMin), Vec(kRoomMax)), m_pool);
    room->SetFrame(mOCS::Identity());
    room->SetStaticModelTemplate(cHandleT<eGeomTemplate>(roomModel));
    room->SetLightGrid(MakeFlatLightGrid(m_pool, room));
    room->Reset(m_pool, false);
    cArray<cHandleT<eRoom>> rooms;
    rooms.SetSize(1, cHandleT<eRoom>(room));
    if (!BuildRoomTree(roomSet->GetRoomTree(), rooms)) {
        return false;
    }
    roomInstance->SetRoom(cHandleT<eRoom>(room));
    roomInstance->SetRoomEnvironment(cHandleT<eRoomEnvironment>(environment));
    m_map.SetRoomSet(cHandleT<eRoomSet>(roomSet));
    m_map.SetDefaultEnvironment(cHandleT<eRoomEnvironment>(environment));

    // The crate, and the point where the camera stands.
    gcStaticInstance* const crateInstance = Add<gcStaticInstance>(gcMap::kStaticInstances, guid::kCrate, "Crate");
    ePoint* const start = Add<ePoint>(gcMap::kPoints, guid::kStartPoint, "Camera Start");
    if (crateInstance == nullptr || start == nullptr || crateModel == nullptr) {
        return false;
    }
    crateInstance->SetTemplate(cHandleT<eStaticGeomTemplate>(crateModel));
    crateInstance->Reset(m_pool, false);
    if (crateInstance->GetGeom() == nullptr) {
        return false;
    }
    crateInstance->GetGeom()->SetLocalToWorld(PlacedAt(kCrateCentre));
    start->SetFrame(mOCS::Identity());
    if (!AddCrateEntity()) {
        return false;
    }

    AddLog(m_map.GetEvent(gcMap::kOnMapStarted), "Sample map started.");
    AddLog(m_map.GetEvent(gcMap::kOnMapEnded), "Sample map ended.");
    return true;
}

bool SampleMapWriter::AddCrateEntity()
{
    gcEntityTemplate* const crateTemplate =
        Add<gcEntityTemplate>(gcMap::kEntityTemplates, guid::kCrateTemplate, kCrateTemplateName);
    gcEntity* const crate = Add<gcEntity>(gcMap::kEntities, guid::kCrateEntity, kCrateTemplateName);
    if (crateTemplate == nullptr || crate == nullptr) {
        return false;
    }
    crate->SetTemplate(cHandleT<gcEntityTemplate>(crateTemplate));
    crate->SetLocalToWorld(PlacedAt(kCrateCentre));
    return true;
}

bool SampleMapWriter::AddPlayer()
{
    const gcGame* const game = gcGame::Get();
    const cGroup* const templates = game != nullptr ? game->GetGroup(gcGame::kEntityTemplates) : nullptr;
    cObject* const found = templates != nullptr ? templates->FindObject(guid::kPlayerTemplate) : nullptr;
    gcEntity* const player = Add<gcEntity>(gcMap::kEntities, guid::kPlayerEntity, kPlayerName);
    if (found == nullptr || !found->IsA(gcEntityTemplate::Type()) || player == nullptr) {
        cLogError_("emSampleData: the game holds no player template for [%s].", kPlayerName);
        return false;
    }
    player->SetTemplate(cHandleT<gcEntityTemplate>(static_cast<gcEntityTemplate*>(found)));
    player->SetLocalToWorld(PlacedAt(kPlayerStart));

    // Player 1 (slot 0) takes the player and the first viewport; the player wakes, and the
    // viewport's camera follows it.
    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    const gcDesiredEntityHelper body {cHandle(player)};
    gcDoPlayerSetEntity* const bind = gcDoPlayerSetEntity::New(m_pool, &start);
    bind->GetPlayer() = gcValNumber::Make(m_pool, kPlayerSlot);
    bind->GetEntity().SetHelper(body);
    Append(start, bind);
    gcDoPlayerSetViewport* const view = gcDoPlayerSetViewport::New(m_pool, &start);
    view->GetPlayer() = gcValNumber::Make(m_pool, kPlayerSlot);
    view->GetViewport() = gcValNumber::Make(m_pool, kPlayerViewport);
    Append(start, view);
    gcDoEntityActivate* const activate = gcDoEntityActivate::New(m_pool, &start);
    activate->SetMode(gcDoEntityActivate::kSpecificEntity);
    activate->GetEntity().SetHelper(body);
    activate->SetAction(gcDoEntityActivate::kActivate);
    Append(start, activate);
    // The first viewport's camera follows it, keeping clear of the walls and the crate.
    gcDoCameraFollowEntity* const follow = gcDoCameraFollowEntity::New(m_pool, &start);
    follow->GetCamera().SetCameraType(gcDesiredCamera::kViewport1);
    follow->GetEntity().SetHelper(body);
    follow->SetMode(gcDoCameraFollowEntity::kWithAvoidance);
    Append(start, follow);
    return true;
}

bool SampleMapWriter::AddQuitTimer(int frames)
{
    gcVariable* const count = Add<gcVariable>(gcMap::kVariables, guid::kFrameCount, "Map Frames");
    gcTimer* const timer = Add<gcTimer>(gcMap::kTimers, guid::kQuitTimer, "Quit");
    if (count == nullptr || timer == nullptr) {
        return false;
    }
    // Completes when its time alive passes its length: on the frames-th update at the
    // fixed update rate.
    const cTimeValue step = gcConfig::GetScaledUpdateTime();
    timer->SetLength(cTimeValue(static_cast<int>(step) * (frames - 1)));
    timer->SetFlag(gcTimer::kFlag_InitiallyActive, true);
    const auto countFrame = [&](gcEvent& event) {
        gcDoSetValue* const add = gcDoSetValue::New(m_pool, &event);
        gcValVariable* const target = gcValVariable::New(m_pool, add);
        target->SetData(count);
        add->SetOp(gcDoSetValue::kAdd);
        add->SetChild(0, target);
        add->SetChild(1, gcValNumber::Make(m_pool, 1.0f, add));
        Append(event, add);
    };
    countFrame(timer->GetOnUpdated());
    gcEvent& completed = timer->GetOnCompleted();
    countFrame(completed);
    gcValVariable* const counted = gcValVariable::New(m_pool, nullptr);
    counted->SetData(count);
    AddLog(completed, kCiLogLine, counted);
    gcDoConsoleOp* const quit = gcDoConsoleOp::New(m_pool, &completed);
    quit->SetOp(gcDoConsoleOp::kQuit);
    Append(completed, quit);
    return true;
}

void SampleMapWriter::Append(gcEvent& event, gcExpression* expression)
{
    event.GetExpressions().AddExpression(expression);
}

void SampleMapWriter::AddLog(gcEvent& event, const char* message, gcExpression* number) const
{
    gcDoLog* const log = gcDoLog::New(m_pool, &event);
    log->SetLogType(gcDoLog::kLogInfo);
    log->SetMessage(message);
    if (number != nullptr) {
        log->SetChild(0, number);
    }
    Append(event, log);
}

bool SampleMapWriter::Save() const
{
    return m_files.Save(m_map);
}

} // namespace sample
