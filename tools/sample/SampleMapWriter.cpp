/*
 * Fills a map with a yard, its fires, the player and scripted timers, as objects in the map's
 * groups and as actions on the events of the map and its timers. Add hands new objects to m_files,
 * which Save writes at the end; the actions take effect only when the map runs. On a map that is
 * played AddPlayScene comes first: AddQuitTimer and AddCrateFlameLog look up by GUID what it made,
 * and AddCrateFlameLog also needs the player from AddPlayer or AddFireTimers. A method that fails
 * leaves in the map what it had already added.
 */
#include "sample/SampleMapWriter.h"

#include "sample/SampleFiles.h"
#include "sample/SampleGameWriter.h"
#include "sample/SampleImages.h"
#include "sample/SampleLayout.h"
#include "sample/SampleRoundWriter.h"
#include "sample/SampleValues.h"

#include "builders/RoomBuilder.h"
#include "builders/StaticMeshBuilder.h"

#include "eRuntime/collision/shape/MeshColliderBuilder.h"

#include "gcKernel/action/gcDoCameraFollowEntity.h"
#include "gcKernel/action/gcDoConsoleOp.h"
#include "gcKernel/action/gcDoEntityActivate.h"
#include "gcKernel/action/gcDoEntityForEach.h"
#include "gcKernel/action/gcDoEntitySpawn.h"
#include "gcKernel/action/gcDoFireMgrApplyHeat.h"
#include "gcKernel/action/gcDoFireMgrRegisterSurfaces.h"
#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/action/gcDoPlay2dSound.h"
#include "gcKernel/action/gcDoLoadMap.h"
#include "gcKernel/action/gcDoPlayerSetEntity.h"
#include "gcKernel/action/gcDoPlayerSetViewport.h"
#include "gcKernel/action/gcDoSaveGameOp.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/action/gcDoTimerActivate.h"
#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/entity/controller/gcProjectileControllerTemplate.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityRumbleConfig.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireContDynamicObjTemplate.h"
#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameDynObjTemplate.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRoomInstance.h"
#include "gcKernel/map/gcStaticInstance.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValCameraVariable.h"
#include "gcKernel/value/gcValEntityDirection.h"
#include "gcKernel/value/gcValEntityDistance.h"
#include "gcKernel/value/gcValFireContVariable.h"
#include "gcKernel/value/gcValFireMgrVariable.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValSaveGame.h"
#include "gcKernel/value/gcValVariable.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/sound/eSoundData.h"
#include "eRuntime/world/eLightGrid.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eSky.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cGroup.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>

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
    // Corner 5, for example, is binary 101: max x, min y, max z. The face table below is written
    // in these numbers, so the order of the bits must not change without it.
    for (int corner = 0; corner < 8; ++corner) { // bit 0 picks the x of max, bit 1 y, bit 2 z
        faces.vertices.emplace_back((corner & 1) != 0 ? box.max.x : box.min.x,
            (corner & 2) != 0 ? box.max.y : box.min.y, (corner & 4) != 0 ? box.max.z : box.min.z);
    }
    // Each face's corners counter-clockwise seen from outside: -x, +x, -y, +y, -z, +z.
    constexpr uint16_t kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        // Each face is a fan around its first corner. The -x face {0, 4, 6, 2} gives (0, 4, 6) and
        // (0, 6, 2); facing inward, the last two corners swap and it gives (0, 6, 4) and (0, 2,
        // 6), which turns the normal round.
        for (const uint16_t third : {f[2], f[3]}) {
            const uint16_t second = third == f[2] ? f[1] : f[2];
            faces.triangles.push_back(inward ? std::array<uint16_t, 3> {f[0], third, second}
                                             : std::array<uint16_t, 3> {f[0], second, third});
        }
    }
    return faces;
}

// The quad of corner and its two edges as two triangles of the surface slot, facing along
// first × second.
void AddQuadFaces(MeshSource& faces, const mVec3& corner, const mVec3& first, const mVec3& second, uint8_t surface)
{
    // The index of the first new vertex, taken before the insertion. Indices are 16 bits wide, so
    // the whole mesh has to stay within 65536 vertices.
    const auto base = static_cast<uint16_t>(faces.vertices.size());
    // The corners run around the quad: corner, plus first, plus both, plus second. The fan below
    // needs this order, or its two triangles would overlap.
    mVec3 corners[4] = {corner, corner, corner, corner};
    corners[1].Add(first);
    corners[2].Add(first);
    corners[2].Add(second);
    corners[3].Add(second);
    faces.vertices.insert(faces.vertices.end(), std::begin(corners), std::end(corners));
    for (const uint16_t third : {uint16_t(2), uint16_t(3)}) {
        // Added to a box of 8 vertices, base is 8 and the triangles are (8, 9, 10) and (8, 10,
        // 11).
        faces.triangles.push_back({base, static_cast<uint16_t>(base + third - 1), static_cast<uint16_t>(base + third)});
    }
    // The first resize fills up the slots of triangles added without one, the second appends two
    // for this quad. After a box, that is 12 entries of slot 0 and then 2 of surface. When the
    // list is already complete, as after an earlier quad, the first resize changes nothing.
    faces.surfaces.resize(faces.triangles.size() - 2, 0); // the faces before it: slot 0
    faces.surfaces.resize(faces.triangles.size(), surface);
}

// The sum of the fire manager's counts of real and virtual flames: every burning node they
// count.
gcExpression* FlameSum(cMemPool* pool, gcFireMgr::EVar real, gcFireMgr::EVar virtualFlames)
{
    // This builds an expression and reads no count itself: the manager is asked when the
    // expression is evaluated in the running map. Each log or round that needs the number gets a
    // tree of its own from a new call.
    gcValBinaryOp* const sum = gcValBinaryOp::New(pool, nullptr);
    sum->SetOp(gcValBinaryOp::kAdd);
    const gcFireMgr::EVar counts[] = {real, virtualFlames};
    for (int operand = 0; operand < 2; ++operand) {
        gcValFireMgrVariable* const count = gcValFireMgrVariable::New(pool, sum);
        count->SetVar(counts[operand]);
        sum->SetChild(operand, count);
    }
    return sum;
}

// The flames of every fire kind.
gcExpression* FlameCount(cMemPool* pool)
{
    return FlameSum(pool, gcFireMgr::kRoFcRealFlameCount, gcFireMgr::kRoFcVirtualFlameCount);
}

// The flames of one kind's containers.
gcExpression* FlameCount(cMemPool* pool, gcFireCont::EType kind)
{
    // The kind is used as an offset from the entry for dynamic objects, so the manager's variables
    // have to list the kinds in the order of gcFireCont::EType, with the dynamic object as kind 0.
    // A kind inserted in only one of the two enums would shift the counts to the wrong fires.
    const auto ofKind = [kind](gcFireMgr::EVar first) { return static_cast<gcFireMgr::EVar>(int(first) + int(kind)); };
    return FlameSum(pool, ofKind(gcFireMgr::kRoFcDynamicObjRealFlameCount), ofKind(gcFireMgr::kRoFcDynamicObjVirtualFlameCount));
}

// The ambient light of the whole room: one sample of a plain light grey (5-6-5) at the
// centre of its box, which every point of the room is nearest to and near enough for.
// Player 1 is slot 0; it plays in the first viewport.
constexpr float kPlayerSlot = 0.0f;
constexpr float kPlayerViewport = 0.0f;

// The wooden patch's slot in the solid surface set.
constexpr uint8_t kWoodSurfaceSlot = 1;

// Green has 6 bits against 5 for red and blue, so an even grey needs twice the number there: 26 of
// 31, 52 of 63 and 26 of 31, each a little over 0.8. Packed together they give 0xD69A.
constexpr uint16_t kAmbientSample = (26u << 11) | (52u << 5) | 26u;

eLightGrid* MakeFlatLightGrid(cMemPool* pool, eRoom* room)
{
    eLightGrid* const grid = eLightGrid::New(pool, room);
    if (grid == nullptr) {
        return nullptr;
    }
    // One node and one sample: the tree is a single leaf, with no split to choose between.
    grid->SetNumNodes(1);
    grid->SetNumSamples(1);
    *grid->GetNode(0) = eLightGridNode::MakeLeaf(1, 0);
    eLightGridSample& sample = *grid->GetSample(0);
    const float centre[3] = {0.5f * (kRoomMin.x + kRoomMax.x), 0.5f * (kRoomMin.y + kRoomMax.y),
        0.5f * (kRoomMin.z + kRoomMax.z)}; // in the frame of the room, which is the world's
    for (int axis = 0; axis < 3; ++axis) {
        // Positions are stored as whole steps in 16 bits. Rounding to the nearest step treats
        // negative coordinates like positive ones, where a plain cast would pull both towards
        // zero. The centre times kLightGridStepsPerUnit has to stay within -32768 to 32767 on each
        // axis.
        sample.pos[axis] = static_cast<int16_t>(std::lround(centre[axis] * kLightGridStepsPerUnit));
    }
    sample.colour = kAmbientSample;
    return grid;
}

// flame's particle systems, the game's geometry templates of particles, and its steam, the
// game's steam puff; false (logged) when the game holds one of them not.
bool NameFireParticles(gcFlameTemplate& flame, std::initializer_list<cGUID> particles)
{
    // The steam is looked up before the flame is touched, so a game without it leaves the flame as
    // it was. A particle system missing further on leaves the earlier ones in the list.
    eGeomTemplate* const steam = GameObject<eGeomTemplate>(gcGame::kGeomTemplates, guid::kSteamParticles);
    if (steam == nullptr) {
        return false;
    }
    flame.SetSteamTemplate(cHandleT<eGeomTemplate>(steam));
    for (const cGUID& guid : particles) {
        eGeomTemplate* const system = GameObject<eGeomTemplate>(gcGame::kGeomTemplates, guid);
        if (system == nullptr) {
            return false;
        }
        // Growing the list by one with a fill value appends that value; the entries before it
        // stay. The large flame's list goes from 0 to 1 to 2 entries this way, in the order given
        // by the caller.
        flame.GetFireParticleSysTemplates().SetSize(flame.GetFireParticleSysTemplates().GetSize() + 1,
            cHandleT<eGeomTemplate>(system));
    }
    return true;
}

} // namespace

// The pool is found from the map's own address, so the map has to have been allocated from a
// cMemPool, and what is made here shares that pool with it.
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
            // The image's number is captured by copy, because the function runs at Save, when this
            // lambda's parameter is long gone.
            m_files.AddImage(made.texture, [image](const char* path) { return WriteImage(image, path); });
        }
        return made;
    };
    const Surface concrete = surface(Image::kConcrete, guid::kConcreteTexture, guid::kConcreteMaterial, "Concrete");
    const Surface wood = surface(Image::kWood, guid::kWoodTexture, guid::kWoodMaterial, "Wood");
    const Surface crate = surface(Image::kCrate, guid::kCrateTexture, guid::kCrateMaterial, "Crate");
    const Surface sky = surface(Image::kSky, guid::kSkyTexture, guid::kSkyMaterial, "Sky");
    if (sky.texture != nullptr && sky.material != nullptr) {
        // Lit by its own light alone, every face of the sky's box as bright as the next; its
        // image shown once, not tiled into its edges.
        sky.material->SetEmissiveColor(eColor(0xFFFFFFFFu));
        sky.texture->SetWrapMode(eTexture::kClampXY);
    }

    // The one collision surface the solid models are made of, which the player and the
    // camera keep out of (the default collision mask).
    // The wooden patch is of a surface of its own, as solid, which its fire burns on.
    gcSurface* const solid = Add<gcSurface>(gcMap::kSurfaces, guid::kSolidSurface, "Solid");
    gcSurface* const woodSurface = Add<gcSurface>(gcMap::kSurfaces, guid::kWoodSurface, "Wood");
    eSurfaceSet* const solidSet = Add<eSurfaceSet>(gcMap::kSurfaceSets, guid::kSolidSurfaceSet, "Solid");
    if (solid == nullptr || woodSurface == nullptr || solidSet == nullptr) {
        return false;
    }
    // The order here is the numbering of the collision slots. Solid takes slot 0, which
    // AddQuadFaces gives to faces without a slot, and wood takes slot 1, which is
    // kWoodSurfaceSlot. Swapping the two would set the patch's fire template on a surface that the
    // patch's faces do not name.
    solidSet->GetSurfaces().SetSize(1, cHandleT<eSurface>(solid));
    solidSet->GetSurfaces().SetSize(2, cHandleT<eSurface>(woodSurface));

    // The three models: the room's floor with its patch, the crate, the sky around its viewer.
    // The room collides as its box from the floor up, the crate as its cube; the sky not.
    const auto model = [&](const cGUID& meshId, const cGUID& setId, const cGUID& modelId, const char* name,
                           std::initializer_list<const Surface*> surfaces, const StaticMeshBuilder& builder,
                           const MeshSource* collision) {
        // All three parts are requested before the test, so one failure can leave the others in
        // the map. The caller sees only a null model, which it tests further down where the model
        // is first needed.
        eStaticMesh* const mesh = Add<eStaticMesh>(gcMap::kMeshes, meshId, name);
        eModelMtlSet* const set = Add<eModelMtlSet>(gcMap::kMaterialSets, setId, name);
        eStaticModelTemplate* const made = Add<eStaticModelTemplate>(gcMap::kGeomTemplates, modelId, name);
        if (mesh == nullptr || set == nullptr || made == nullptr) {
            return static_cast<eStaticModelTemplate*>(nullptr);
        }
        builder.Build(*mesh, m_pool);
        if (collision != nullptr) {
            // The shape is made with the mesh as its parent and then built in place from the
            // collision source. The sky passes no source and so gets neither a shape nor a surface
            // set.
            eMeshShape* const shape = eMeshShape::New(m_pool, mesh);
            mesh->SetCollisionShape(shape);
            if (!MeshColliderBuilder::Build(*collision, shape)) {
                cLogError_("emSampleData: the collision mesh of [%s] does not build.", name);
                return static_cast<eStaticModelTemplate*>(nullptr);
            }
            made->SetSurfaceSet(cHandleT<eSurfaceSet>(solidSet));
        }
        // A material's place in this list is the number that the builder's quads and boxes refer
        // to. For the yard 0 is concrete and 1 is wood, matching the first arguments of the two
        // AddQuad calls, so the list and those calls have to change together.
        for (const Surface* s : surfaces) {
            set->GetMaterials().SetSize(set->GetMaterials().GetSize() + 1, cHandleT<eMaterial>(s->material));
        }
        made->SetMesh(cHandleT<eStaticMesh>(mesh));
        made->SetMaterialSet(cHandleT<eModelMtlSet>(set));
        // Reset comes last because it works from the mesh, which has to be set by then.
        made->Reset(m_pool, false); // one fade-out distance for the mesh's one level
        return made;
    };
    StaticMeshBuilder ground;
    const mVec3 floorSize(kRoomMax.x - kRoomMin.x, kRoomMax.y - kRoomMin.y, 0.0f);
    ground.AddQuad(0, mVec3(kRoomMin.x, kRoomMin.y, kFloorHeight), mVec3(0.0f, floorSize.y, 0.0f),
        mVec3(floorSize.x, 0.0f, 0.0f), mVec2(floorSize.x / kTileSize, floorSize.y / kTileSize));
    // The patch is drawn at the height of kPatchMin, while its collision faces below use
    // kFloorHeight; the two heights are separate on purpose of the collision staying flat.
    ground.AddQuad(1, Vec(kPatchMin), mVec3(0.0f, kPatchSize, 0.0f), mVec3(kPatchSize, 0.0f, 0.0f),
        mVec2(kPatchSize / kPatchTileSize, kPatchSize / kPatchTileSize));
    // The patch collides flush with the floor, so nothing steps over its edge.
    MeshSource roomSolid = BoxFaces(mBox(mVec3(kRoomMin.x, kRoomMin.y, kFloorHeight), Vec(kRoomMax)), true);
    // The x edge crossed with the y edge gives +z, so these faces look up. The visible quads above
    // name the y edge first, so the arguments of one call cannot be copied into the other.
    AddQuadFaces(roomSolid, mVec3(kPatchMin.x, kPatchMin.y, kFloorHeight), mVec3(kPatchSize, 0.0f, 0.0f),
        mVec3(0.0f, kPatchSize, 0.0f), kWoodSurfaceSlot);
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
    // The sky's model was made above but is tested only here, where it is first used. The room's
    // and the crate's models are tested in the same way further down.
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
    // The room's box goes down to kRoomMin.z, while its collision box starts at kFloorHeight.
    BuildBoxRoom(*room, mBox(Vec(kRoomMin), Vec(kRoomMax)), m_pool);
    room->SetFrame(mOCS::Identity());
    room->SetStaticModelTemplate(cHandleT<eGeomTemplate>(roomModel));
    room->SetLightGrid(MakeFlatLightGrid(m_pool, room));
    room->Reset(m_pool, false);
    cArray<cHandleT<eRoom>> rooms;
    rooms.SetSize(1, cHandleT<eRoom>(room));
    // The tree is built over a list holding the one room. A further room would have to go into
    // this list as well as into the map's group.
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
    // Reset gives the instance its geometry from the template, so the template is set before it
    // and the position only after it. Without geometry there would be nothing to place, hence the
    // test that follows.
    crateInstance->Reset(m_pool, false);
    if (crateInstance->GetGeom() == nullptr) {
        return false;
    }
    crateInstance->GetGeom()->SetLocalToWorld(PlacedAt(kCrateCentre));
    start->SetFrame(mOCS::Identity());
    if (!AddCrateEntity()) {
        return false;
    }

    // The patch's fire has to get the very surface that sits in slot 1 of the solid set, since
    // that is how the fire template and the patch's collision faces meet.
    if (!AddPatchFire(woodSurface)) {
        return false;
    }

    // Appended last, the line stands in the start event behind the crate's activation, the
    // registration of the patch and its heating.
    AddLog(m_map.GetEvent(gcMap::kOnMapStarted), "Sample map started.");
    AddLog(m_map.GetEvent(gcMap::kOnMapEnded), "Sample map ended.");
    return true;
}

void SampleMapWriter::AddHandOver()
{
    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    AddLog(start, kFrontStartedLogLine);
    gcDoLoadMap* const load = gcDoLoadMap::New(m_pool, &start);
    // This map exists only to pass on to the next one: its start event sets the map to load and
    // ends this one.
    load->SetAction(gcDoLoadMap::kSetNextMapAndExit);
    load->SetMapByIndex(true);
    // Values in expressions are floats. An index converts exactly as long as it is small, which a
    // map index is.
    load->GetMapIndex() = gcValNumber::Make(m_pool, float(kPlayMapIndex));
    load->SetLoadingScreenByIndex(true);
    load->GetLoadingScreenIndex() = gcValNumber::Make(m_pool, 0.0f);
    Append(start, load);
    AddLog(m_map.GetEvent(gcMap::kOnMapEnded), kFrontEndedLogLine);
}

bool SampleMapWriter::AddRound()
{
    // The round writer is a temporary that works with this writer's m_files, so what it records
    // there is written by the same Save. It is handed a tree counting flames of all kinds, not
    // only those of the patch.
    return SampleRoundWriter(m_map, m_files).AddRound(FlameCount(m_pool));
}

bool SampleMapWriter::AddCrateEntity()
{
    // The model belongs to the game, not to the map, so the game has to hold it before the map is
    // filled. The template and the entity below are the map's own.
    eDynamicModelTemplate* const model = GameObject<eDynamicModelTemplate>(gcGame::kGeomTemplates, guid::kCrateEntityModel);
    gcFireContDynamicObjTemplate* const fire = AddCrateFire();
    gcEntityTemplate* const crateTemplate =
        Add<gcEntityTemplate>(gcMap::kEntityTemplates, guid::kCrateTemplate, kCrateTemplateName);
    gcEntity* const crate = Add<gcEntity>(gcMap::kEntities, guid::kCrateEntity, kCrateTemplateName);
    if (model == nullptr || fire == nullptr || crateTemplate == nullptr || crate == nullptr) {
        return false;
    }
    crateTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(model));
    crateTemplate->SetFireContTemplate(cHandle(fire));
    crate->SetTemplate(cHandleT<gcEntityTemplate>(crateTemplate));
    crate->SetLocalToWorld(PlacedAt(kCrateEntityCentre));
    // Only an active entity takes heat.
    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    // The entity is not made active here. The action does it each time the map starts, and names
    // this one entity rather than its template.
    gcDoEntityActivate* const activate = gcDoEntityActivate::New(m_pool, &start);
    activate->SetMode(gcDoEntityActivate::kSpecificEntity);
    activate->GetEntity().SetHelper(gcDesiredEntityHelper {cHandle(crate)});
    activate->SetAction(gcDoEntityActivate::kActivate);
    Append(start, activate);
    return true;
}

bool SampleMapWriter::AddPatchFire(gcSurface* woodSurface)
{
    gcFlammableMaterial* const wood = Add<gcFlammableMaterial>(gcMap::kFlammableMaterials, guid::kFlammableWood, "Wood");
    gcFlameSurfaceTemplate* const small = Add<gcFlameSurfaceTemplate>(gcMap::kFlameTemplates, guid::kSmallFlame, "Small");
    gcFlameSurfaceTemplate* const large = Add<gcFlameSurfaceTemplate>(gcMap::kFlameTemplates, guid::kLargeFlame, "Large");
    gcFireContSurfaceTemplate* const patch =
        Add<gcFireContSurfaceTemplate>(gcMap::kFireControllerTemplates, guid::kPatchFire, "Wooden Patch");
    ePoint* const heated = Add<ePoint>(gcMap::kPoints, guid::kFireStartPoint, "Fire Start");
    if (wood == nullptr || small == nullptr || large == nullptr || patch == nullptr || heated == nullptr) {
        return false;
    }
    SetNumber(*wood, "Ignition Temp", kWoodIgnitionTemp);
    SetNumber(*wood, "Cooldown Rate", kWoodCooldownRate);
    SetNumber(*wood, "Max Temp", kWoodMaxTemp);
    SetNumber(*patch, "Spread Delay", kWoodSpreadDelay);
    // Heat, radius and spread radius of each level, the small flames first.
    struct Level {
        gcFlameSurfaceTemplate* flame;
        float heat, radius, spread;
    };
    // The large flames, about a metre high, warm what stands within a metre of them.
    const Level levels[kFlameLevels] = {{small, 2.0f, 0.25f, 0.5f}, {large, 4.0f, 1.0f, 0.75f}};
    // Small flames; large ones, with smoke above them; steam from both.
    if (!NameFireParticles(*small, {guid::kFlameParticles}) ||
        !NameFireParticles(*large, {guid::kLargeFlameParticles, guid::kSmokeParticles})) {
        return false;
    }
    // The position in the list is the flame's level, so small has to come before large. Each entry
    // of the array is dereferenced: kFlameLevels has to be 2, because a larger number would leave
    // entries with a null flame.
    for (const Level& level : levels) {
        SetNumber(*level.flame, "Heat", level.heat);
        SetNumber(*level.flame, "Radius", level.radius);
        SetNumber(*level.flame, "Spread Radius", level.spread);
        patch->GetFlameTemplates().SetSize(patch->GetFlameTemplates().GetSize() + 1,
            cHandleT<gcFlameSurfaceTemplate>(level.flame));
    }
    patch->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(wood));
    patch->SetSurfaceType(cHandleT<eSurface>(woodSurface));
    heated->SetFrame(PlacedAt(kFireStart));

    // The start registers the template, and heats the patch once the surfaces are built.
    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    gcDoFireMgrRegisterSurfaces* const registers = gcDoFireMgrRegisterSurfaces::New(m_pool, &start);
    registers->GetTemplates().SetSize(1, cHandleT<gcFireContSurfaceTemplate>(patch));
    // The registration stands before the heating in the start event. The heat also comes with a
    // delay, which leaves time for the registered surfaces to be built.
    Append(start, registers);
    HeatAtStart(*heated, kFireHeat, kFireHeatDelay);
    return true;
}

// Adds one heating action to the start event. Called several times it adds several, each with its
// own point, so fires can be lit at different places by the same start.
void SampleMapWriter::HeatAtStart(ePoint& point, float amount, float delaySeconds)
{
    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    gcDoFireMgrApplyHeat* const heat = gcDoFireMgrApplyHeat::New(m_pool, &start);
    heat->SetLocationType(kFireLocationPoint);
    heat->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(&point)));
    heat->GetAmount() = gcValNumber::Make(m_pool, amount);
    heat->GetRadius() = gcValNumber::Make(m_pool, kFireHeatRadius);
    heat->GetDelay() = gcValNumber::Make(m_pool, delaySeconds);
    Append(start, heat);
}

bool SampleMapWriter::AddFireTimers()
{
    gcTimer* const count = AddTimer(guid::kFlameCountTimer, "Flame Count", kCiFlameFrames);
    gcTimer* const hoseOn = AddTimer(guid::kHoseOnTimer, "Hose On", kCiHoseOnFrames);
    // Started by "Hose On"'s completion, within that frame's update, which counts as its first.
    gcTimer* const hoseOff = AddTimer(guid::kHoseOffTimer, "Hose Off", kCiHoseOffFrames - kCiHoseOnFrames + 1);
    gcVariable* const held = FindInGame<gcVariable>(gcGame::kVariables, guid::kHoseHeld);
    // The two calls at the end add objects and start actions of their own. They run only when the
    // timers and the variable are there, and the ambience only when the player could be placed.
    if (count == nullptr || hoseOn == nullptr || hoseOff == nullptr || held == nullptr || !AddCiPlayer() ||
        !AddAmbience()) {
        return false;
    }
    for (int i = 0; i < int(std::size(kCiFireSeeds)); ++i) {
        ePoint* const seed = Add<ePoint>(gcMap::kPoints, kCiFireSeeds[i], "Fire Seed");
        if (seed == nullptr) {
            return false;
        }
        // The bits of i pick a quadrant around kFireStart: seed 0 lies at (-quarter, -quarter), 1
        // at (+, -), 2 at (-, +) and 3 at (+, +). With a patch 4 units wide, quarter is 1. The
        // pattern is made for four seeds; a fifth would land on the place of seed 2.
        const float quarter = 0.25f * kPatchSize;
        seed->SetFrame(PlacedAt({kFireStart.x + (i % 2 == 0 ? -quarter : quarter),
            kFireStart.y + (i < 2 ? -quarter : quarter), kFireStart.z}));
        HeatAtStart(*seed, kCiFullFireHeat, kFireHeatDelay);
    }
    AddLog(count->GetOnCompleted(), kCiFlamesLogLine, FlameCount(m_pool));
    // The player's hose, held from the frame after the flames are counted until the fire is out.
    SetVariable(hoseOn->GetOnCompleted(), *held, 1.0f);
    // AddTimer makes timers that run from the start, so this one has to be switched off until the
    // hose is on. If the hose went on at frame 100 and off at 160, its length would be 61 updates:
    // frame 100 is the first of them and frame 160 the sixty-first.
    hoseOff->SetFlag(gcTimer::kFlag_InitiallyActive, false);
    gcDoTimerActivate* const startHoseOff = gcDoTimerActivate::New(m_pool, &hoseOn->GetOnCompleted());
    // The reset lets the timer count its full length from this moment.
    startHoseOff->SetReset(true);
    startHoseOff->GetTimer().SetHelper(gcDesiredTimerHelper(cHandleT<gcTimer>(hoseOff)));
    Append(hoseOn->GetOnCompleted(), startHoseOff);
    // The same variable that the first timer sets to 1 goes back to 0 here, so the hose is let go
    // without any input from a player.
    SetVariable(hoseOff->GetOnCompleted(), *held, 0.0f);
    return true;
}

gcTimer* SampleMapWriter::AddTimer(const cGUID& guid, const char* name, int frames)
{
    gcTimer* const timer = Add<gcTimer>(gcMap::kTimers, guid, name);
    if (timer == nullptr) {
        return nullptr;
    }
    // Completes when its time alive passes its length: on the frames-th update at the
    // fixed update rate.
    const cTimeValue step = gcConfig::GetScaledUpdateTime();
    // For 100 frames the length is 99 steps: after 99 updates the time alive only equals it, and
    // the 100th goes past. One frame gives a length of zero, which the first update passes. The
    // product is taken in whole time units, so no rounding builds up over many frames. frames has
    // to be at least 1.
    timer->SetLength(cTimeValue(static_cast<int>(step) * (frames - 1)));
    timer->SetFlag(gcTimer::kFlag_InitiallyActive, true);
    return timer;
}

// Both this method and AddFireTimers place the player under the same GUID and add the ambience, so
// a map takes one of the two. This one also sets up the view and a camera that follows.
bool SampleMapWriter::AddPlayer()
{
    gcEntity* const player = PlacePlayer(PlacedAt(kPlayerStart));
    if (player == nullptr || !AddAmbience()) {
        return false;
    }
    // Player 1 plays in the first viewport, whose camera follows the player, keeping clear
    // of the walls and the crate, and far enough from the player that its body leaves the
    // view room: where the walls hold the camera closer, it rises and looks down.
    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    gcDoPlayerSetViewport* const view = gcDoPlayerSetViewport::New(m_pool, &start);
    view->GetPlayer() = gcValNumber::Make(m_pool, kPlayerSlot);
    view->GetViewport() = gcValNumber::Make(m_pool, kPlayerViewport);
    Append(start, view);
    gcDoCameraFollowEntity* const follow = gcDoCameraFollowEntity::New(m_pool, &start);
    follow->GetCamera().SetCameraType(gcDesiredCamera::kViewport1);
    follow->GetEntity().SetHelper(gcDesiredEntityHelper {cHandle(player)});
    follow->SetMode(gcDoCameraFollowEntity::kWithAvoidance);
    Append(start, follow);
    // Child 0 is the variable to be set and child 1 its new value. The smallest follow distance
    // belongs to the camera of the running game and not to an object of the map, so it is set by
    // an action at the start.
    gcDoSetValue* const nearest = gcDoSetValue::New(m_pool, &start);
    gcValCameraVariable* const minDistance = gcValCameraVariable::New(m_pool, nearest);
    minDistance->GetCamera().SetCameraType(gcDesiredCamera::kViewport1);
    minDistance->SetVar(gcValCameraVariable::MinFollowDistance);
    nearest->SetChild(0, minDistance);
    nearest->SetChild(1, gcValNumber::Make(m_pool, kCameraNearest, nearest));
    Append(start, nearest);
    return true;
}

bool SampleMapWriter::AddQuitTimer(int frames)
{
    gcVariable* const count = Add<gcVariable>(gcMap::kVariables, guid::kFrameCount, "Map Frames");
    gcTimer* const timer = AddTimer(guid::kQuitTimer, "Quit", frames);
    if (count == nullptr || timer == nullptr) {
        return false;
    }
    const Values v(m_pool);
    // The frame count is raised in both events, so that the completing update is counted too. If
    // that update raises only the completed event, 100 frames are 99 updates and 1 completion.
    const auto countFrame = [&](gcEvent& event) {
        Values::Append(event.GetExpressions(), &event, v.Assign(v.Variable(count), v.Number(1.0f), gcDoSetValue::kAdd));
    };
    countFrame(timer->GetOnUpdated());
    gcEvent& completed = timer->GetOnCompleted();
    // This has to stand before the log of the count, or the line would miss the last frame.
    countFrame(completed);
    AddLog(completed, kCiLogLine, v.Variable(count));
    AddLog(completed, kCiFlamesLeftLogLine, FlameCount(m_pool));
    gcValFireMgrVariable* const extinguished = gcValFireMgrVariable::New(m_pool, nullptr);
    extinguished->SetVar(gcFireMgr::kRoExtinguishedCount);
    AddLog(completed, kCiExtinguishedLogLine, extinguished);
    gcVariable* const hits = FindInGame<gcVariable>(gcGame::kVariables, guid::kHoseHits);
    if (hits == nullptr) {
        return false;
    }
    AddLog(completed, kCiHoseHitsLogLine, v.Variable(hits));
    gcVariable* const soundSeconds = FindInGame<gcVariable>(gcGame::kVariables, guid::kHoseSoundSeconds);
    if (soundSeconds == nullptr) {
        return false;
    }
    AddLog(completed, kCiHoseSoundLogLine, v.Variable(soundSeconds));
    gcVariable* const crates = Add<gcVariable>(gcMap::kVariables, guid::kCrateCount, kCrateCountName);
    const cGroup* const templates = m_map.GetGroup(gcMap::kEntityTemplates);
    // The template was made by AddPlayScene and is found again by its GUID. Without it there is
    // nothing to count by, and the method fails.
    cObject* const crateTemplate = templates != nullptr ? templates->FindObject(guid::kCrateTemplate) : nullptr;
    if (crates == nullptr || crateTemplate == nullptr) {
        return false;
    }
    gcDoEntityForEach* const countCrates = gcDoEntityForEach::New(m_pool, &completed);
    countCrates->SetLoopType(gcDoEntityForEach::kEntityTemplate);
    countCrates->GetEntityTemplate().SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(
        static_cast<gcEntityTemplate*>(crateTemplate))));
    // The body runs once for each entity the loop finds and adds 1, so three crates raise the
    // variable by 3.
    Values::Append(countCrates->GetBody(), countCrates, v.Assign(v.Variable(crates), v.Number(1.0f), gcDoSetValue::kAdd));
    // The loop goes into the event before the log that shows its result.
    Append(completed, countCrates);
    AddLog(completed, kCiCratesLogLine, v.Variable(crates));
    gcDoConsoleOp* const quit = gcDoConsoleOp::New(m_pool, &completed);
    quit->SetOp(gcDoConsoleOp::kQuit);
    // Quitting is the last action of the event, behind all the log lines, so that they are out
    // before the game is told to end. A new line for the report belongs above it.
    Append(completed, quit);
    return true;
}

void SampleMapWriter::Append(gcEvent& event, gcExpression* expression)
{
    // The expression goes to the end of the event's list, so the order of the calls in this class
    // is the order of the actions.
    event.GetExpressions().AddExpression(expression);
}

void SampleMapWriter::AddLog(gcEvent& event, const char* message, gcExpression* number) const
{
    gcDoLog* const log = gcDoLog::New(m_pool, &event);
    log->SetLogType(gcDoLog::kLogInfo);
    log->SetMessage(message);
    // The number is optional; without one the line is the message alone. It is evaluated when the
    // event fires and becomes a child of this log, so an expression made for one line is not to be
    // used for a second.
    if (number != nullptr) {
        log->SetChild(0, number);
    }
    Append(event, log);
}

bool SampleMapWriter::Save() const
{
    return m_files.Save(m_map);
}

template <class T>
T* SampleMapWriter::FindInGame(int group, const cGUID& guid)
{
    // A missing game, a missing group, an unknown GUID and an object of another class all end in
    // the same log line and a null. The class is tested before the cast because a GUID alone does
    // not tell the type.
    const gcGame* const game = gcGame::Get();
    const cGroup* const objects = game != nullptr ? game->GetGroup(group) : nullptr;
    cObject* const found = objects != nullptr ? objects->FindObject(guid) : nullptr;
    if (found == nullptr || !found->IsA(T::Type())) {
        cLogError_("emSampleData: the game holds no [%s] of [%08X %08X].", T::kTypeInfo.name, guid.word0, guid.word1);
        return nullptr;
    }
    return static_cast<T*>(found);
}

gcEntity* SampleMapWriter::PlacePlayer(const mOCS& frame)
{
    gcEntityTemplate* const playerTemplate = FindInGame<gcEntityTemplate>(gcGame::kEntityTemplates, guid::kPlayerTemplate);
    gcEntity* const player = Add<gcEntity>(gcMap::kEntities, guid::kPlayerEntity, kPlayerName);
    if (playerTemplate == nullptr || player == nullptr) {
        return nullptr;
    }
    player->SetTemplate(cHandleT<gcEntityTemplate>(playerTemplate));
    player->SetLocalToWorld(frame);

    // Player 1 (slot 0) takes the player, which wakes.
    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    // Both actions below name the same entity through this helper. The player's slot is bound
    // first, and then the body is activated.
    const gcDesiredEntityHelper body {cHandle(player)};
    gcDoPlayerSetEntity* const bind = gcDoPlayerSetEntity::New(m_pool, &start);
    bind->GetPlayer() = gcValNumber::Make(m_pool, kPlayerSlot);
    bind->GetEntity().SetHelper(body);
    Append(start, bind);
    gcDoEntityActivate* const activate = gcDoEntityActivate::New(m_pool, &start);
    activate->SetMode(gcDoEntityActivate::kSpecificEntity);
    activate->GetEntity().SetHelper(body);
    activate->SetAction(gcDoEntityActivate::kActivate);
    Append(start, activate);
    return player;
}

bool SampleMapWriter::AddCiPlayer()
{
    mOCS frame;
    // PlacedAt would leave the player unrotated. This one has to face a given heading, as no one
    // is there to turn it, so the frame is put together by hand.
    frame.basis.SetH(kCiPlayerHeading);
    const Point start = CiPlayerStart();
    frame.origin = mVec3(start.x, start.y, start.z);
    return PlacePlayer(frame) != nullptr;
}

// The sound is the game's own and only named here. The method fails before it touches the start
// event when the game does not hold it.
bool SampleMapWriter::AddAmbience()
{
    eSoundData* const ambience = FindInGame<eSoundData>(gcGame::kSounds, guid::kAmbientSound);
    if (ambience == nullptr) {
        return false;
    }
    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    gcDoPlay2dSound* const play = gcDoPlay2dSound::New(m_pool, &start);
    play->SetAction(gcDoPlay2dSound::kPlaySound);
    play->GetSound().SetHelper(gcDesiredSoundDataHelper(cHandleT<eSoundData>(ambience)));
    Append(start, play);
    return true;
}

void SampleMapWriter::SetVariable(gcEvent& event, gcVariable& variable, float value) const
{
    const Values v(m_pool);
    // The assignment is built now and carried out when the event fires. The variable may belong to
    // the map or to the game.
    Values::Append(event.GetExpressions(), &event, v.Assign(v.Variable(&variable), v.Number(value)));
}

bool SampleMapWriter::AddSaveGame()
{
    // The variable shows whether a restore worked. It is set to 1 just before the capture and to 2
    // just before the restore. If the log timer then shows 1, the captured state came back; 2
    // means it did not. This needs the capture, restore and log frames to follow each other in
    // that order.
    gcVariable* const saved = Add<gcVariable>(gcMap::kVariables, guid::kSaved, kSavedName);
    gcTimer* const capture = AddTimer(guid::kCaptureTimer, "Capture", kCiCaptureFrames);
    gcTimer* const restore = AddTimer(guid::kRestoreTimer, "Restore", kCiRestoreFrames);
    gcTimer* const log = AddTimer(guid::kSaveLogTimer, "Save Game Log", kCiSaveLogFrames);
    gcVariable* const restores = FindInGame<gcVariable>(gcGame::kVariables, guid::kRestores);
    if (saved == nullptr || capture == nullptr || restore == nullptr || log == nullptr || restores == nullptr) {
        return false;
    }
    const Values v(m_pool);
    const auto saveGameOp = [&](gcDoSaveGameOp::gcOp op) {
        gcDoSaveGameOp* const action = gcDoSaveGameOp::New(m_pool, nullptr);
        action->SetOp(op);
        // The capture, the restore and the question whether a capture is available all have to
        // name the same buffer.
        action->GetSaveBufferIndex() = v.Number(float(kCiSaveBuffer));
        return action;
    };
    gcEvent& captured = capture->GetOnCompleted();
    // The value is set before the capture in the same event, so that the captured state already
    // holds the 1.
    SetVariable(captured, *saved, 1.0f);
    Values::Append(captured.GetExpressions(), &captured, saveGameOp(gcDoSaveGameOp::kCapture));

    // The capture brings this timer back running: only the first time does it restore.
    gcEvent& restored = restore->GetOnCompleted();
    // The switch has a case for 0 and no other, so any other value of restores does nothing. The
    // variable has to differ from 0 after the first restore, or the map would go on restoring
    // without end.
    gcDoSwitch* const once = gcDoSwitch::New(m_pool, nullptr);
    once->SetChild(0, v.Variable(restores));
    gcDoSwitchCase* const none = gcDoSwitchCase::New(m_pool, nullptr);
    none->SetChild(0, v.Number(0.0f));
    // The 2 has to be set before the restore. Set after it, the value would overwrite what the
    // restore had brought back.
    Values::Append(none->GetBody(), none, v.Assign(v.Variable(saved), v.Number(2.0f)));
    Values::Append(none->GetBody(), none, saveGameOp(gcDoSaveGameOp::kRestore));
    Values::Append(once->GetCases(), once, none);
    Values::Append(restored.GetExpressions(), &restored, once);

    gcEvent& logged = log->GetOnCompleted();
    AddLog(logged, kCiSavedLogLine, v.Variable(saved));
    gcValSaveGame* const available = gcValSaveGame::New(m_pool, nullptr);
    available->SetSetting(gcValSaveGame::kSaveGameAvailable);
    available->GetIndex() = v.Number(float(kCiSaveBuffer));
    AddLog(logged, kCiCaptureAvailableLogLine, available);
    return true;
}

gcFireContDynamicObjTemplate* SampleMapWriter::AddCrateFire()
{
    gcFlammableMaterial* const wood = Add<gcFlammableMaterial>(gcMap::kFlammableMaterials, guid::kCrateWood, "Crate Wood");
    gcFlameDynObjTemplate* const flame = Add<gcFlameDynObjTemplate>(gcMap::kFlameTemplates, guid::kCrateFlame, "Crate");
    gcFireContDynamicObjTemplate* const fire =
        Add<gcFireContDynamicObjTemplate>(gcMap::kFireControllerTemplates, guid::kCrateFire, "Crate");
    // The flame's particles are named only once all three objects are there, as the call works on
    // the flame.
    if (wood == nullptr || flame == nullptr || fire == nullptr || !NameFireParticles(*flame, {guid::kFlameParticles})) {
        return nullptr;
    }
    // It lights at the patch's edge and keeps burning: it cools slowly and fire never
    // wears it away.
    SetNumber(*wood, "Ignition Temp", kCrateIgnitionTemp);
    SetNumber(*wood, "Cooldown Rate", 0.2f);
    SetNumber(*wood, "Max Temp", kWoodMaxTemp);
    flame->SetNodeName(cName(kCrateFlameNodeName));
    SetNumber(*flame, "Heat", 8.0f);
    // Three half sizes are more than the diagonal of a cube's face, about 2.83 half sizes, and
    // less than the one through its middle, about 3.46. With a half size of 0.5 the radius is 1.5.
    SetNumber(*flame, "Radius", 3.0f * kCrateHalfSize); // one burning node soon lights the others
    fire->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(wood));
    // The property is looked up by its text and used at once, so the name has to match the class's
    // property to the letter.
    fire->GetProperties()->FindProperty("Damaged By Fire")->SetValue(*fire, false);
    // The crate has a single flame level, where the patch has two.
    fire->GetFlameTemplates().SetSize(1, cHandleT<gcFlameDynObjTemplate>(flame));
    return fire;
}

bool SampleMapWriter::AddCrateFlameLog()
{
    gcTimer* const timer = AddTimer(guid::kCrateFlameTimer, "Crate Flame Count", kCiFlameFrames);
    if (timer == nullptr) {
        return false;
    }
    // Counts the containers of dynamic objects only, so the burning patch does not come into this
    // number. The timer has the same length as the one for all flames in AddFireTimers, so both
    // report on the same frame.
    AddLog(timer->GetOnCompleted(), kCiCrateFlamesLogLine, FlameCount(m_pool, gcFireCont::kDynamicObject));
    // The same flames as the crate entity's own container counts them.
    cObject* const crate = m_map.GetGroup(gcMap::kEntities)->FindObject(guid::kCrateEntity);
    if (crate == nullptr) {
        return false;
    }
    // The count is asked of one entity here, not of the manager. While the crate is the only
    // dynamic object on fire, the two lines should show the same number.
    gcValFireContVariable* const crateFlames = gcValFireContVariable::New(m_pool, nullptr);
    crateFlames->GetEntityReference().SetHelper(gcDesiredEntityHelper(cHandle(crate)));
    crateFlames->SetVariable(gcValFireContVariable::kRoFlameCount);
    AddLog(timer->GetOnCompleted(), kCiCrateContainerFlamesLogLine, crateFlames);
    // How far the player stands from the crate entity on the ground plane.
    cObject* const player = m_map.GetGroup(gcMap::kEntities)->FindObject(guid::kPlayerEntity);
    if (player == nullptr) {
        return false;
    }
    gcValEntityDistance* const playerToCrate = gcValEntityDistance::New(m_pool, nullptr);
    playerToCrate->GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(player)));
    playerToCrate->GetToEntity().SetHelper(gcDesiredEntityHelper(cHandle(crate)));
    // Height is left out, so the different heights of the two origins do not add to the distance.
    playerToCrate->SetAxis(gcValEntityDistance::kXYPlane);
    AddLog(timer->GetOnCompleted(), kCiPlayerToCrateLogLine, playerToCrate);
    // Where the player faces: the heading of its forward axis.
    gcValEntityDirection* const playerHeading = gcValEntityDirection::New(m_pool, nullptr);
    playerHeading->GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(player)));
    playerHeading->SetDirection(gcValEntityDirection::kHeading);
    AddLog(timer->GetOnCompleted(), kCiPlayerHeadingLogLine, playerHeading);
    return true;
}


bool SampleMapWriter::AddCrateShot()
{
    eDynamicModelTemplate* const model = GameObject<eDynamicModelTemplate>(gcGame::kGeomTemplates, guid::kCrateEntityModel);
    gcEntityTemplate* const shot = Add<gcEntityTemplate>(gcMap::kEntityTemplates, guid::kShotTemplate, kShotTemplateName);
    ePoint* const from = Add<ePoint>(gcMap::kPoints, guid::kShotStartPoint, "Shot Start");
    gcTimer* const timer = AddTimer(guid::kShotTimer, "Shot", kCiShotFrames);
    if (model == nullptr || shot == nullptr || from == nullptr || timer == nullptr) {
        return false;
    }
    shot->SetModelTemplate(cHandleT<eDynamicModelTemplate>(model));
    // It falls, and stops where it first hits: on the floor, its cube's half size above it.
    gcProjectileControllerTemplate* const flight = gcProjectileControllerTemplate::New(m_pool, shot);
    // The sphere just fits inside the cube and touches its faces, so a shot lying flat rests at
    // the right height. The cube's corners reach past the sphere by about 0.73 half sizes and do
    // not collide.
    flight->SetFlag(gcProjectileControllerTemplate::kUseSphereCollision, true);
    SetNumber(*flight, "Gravity Scale", 1.0f);
    SetNumber(*flight, "Restitution", 0.0f);
    SetNumber(*flight, "Radius", kCrateHalfSize);
    shot->GetControllers().Add(flight);
    gcEntityRumbleConfig* const rumble = gcEntityRumbleConfig::New(m_pool, shot);
    rumble->SetLifeTime(cTimeValue::FromSeconds(kShotShakeSeconds));
    rumble->SetRadius(kShotShakeRadius);
    // Only the camera shakes; the controller's share is zero.
    rumble->SetControllerIntensity(0.0f);
    rumble->SetCameraIntensity(1.0f);
    shot->GetRumbles().Add(rumble);
    mOCS aim = PlacedAt(kShotStart);
    // The point carries the direction of the shot as well as its place: the spawn takes both from
    // it, so the aim is changed here and not in the action.
    aim.basis.SetHP(kShotHeading, kShotPitch);
    from->SetFrame(aim);

    gcEvent& completed = timer->GetOnCompleted();
    gcDoEntitySpawn* const spawn = gcDoEntitySpawn::New(m_pool, &completed);
    spawn->GetTemplate().SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(shot)));
    spawn->SetLocation(gcDoEntitySpawn::kPoint);
    spawn->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(from)));
    spawn->GetInitialSpeed() = gcValNumber::Make(m_pool, kShotSpeed, spawn);
    // The two variances scatter the shots about the aim, so the place where one lands is not the
    // same from run to run.
    spawn->GetRandomHeadingVariance() = gcValNumber::Make(m_pool, kShotHeadingSpread, spawn);
    spawn->GetRandomPitchVariance() = gcValNumber::Make(m_pool, kShotPitchSpread, spawn);
    spawn->GetInitialPitch() = gcValNumber::Make(m_pool, 0.0f, spawn); // it flies level, and lands flat
    Append(completed, spawn);

    gcEvent& start = m_map.GetEvent(gcMap::kOnMapStarted);
    // Placing the player does not give it a viewport, and AddFireTimers adds none, so it is done
    // here. AddPlayer adds the same action for the map it sets up.
    gcDoPlayerSetViewport* const view = gcDoPlayerSetViewport::New(m_pool, &start);
    view->GetPlayer() = gcValNumber::Make(m_pool, kPlayerSlot);
    view->GetViewport() = gcValNumber::Make(m_pool, kPlayerViewport);
    Append(start, view);
    return true;
}

} // namespace sample
