// Writes the seed corpus of every fuzz target with the system's own writers:
//   emFuzzSeeds <folder>    fills <folder>/<target>/ (fuzz/corpus in the source tree).
// Each seed is small and valid, so the fuzzer starts from forms the readers accept.

#include "eRuntime/collision/shape/MeshColliderBuilder.h"
#include "eRuntime/model/DynamicMeshSample.h"
#include "support/AdpcmTestSupport.h"
#include "support/AnimationTestSupport.h"
#include "support/FireParticleStandIn.h"
#include "support/FuzzFontText.h"
#include "support/FuzzGeoms.h"
#include "support/FuzzMaterials.h"
#include "support/FuzzObjects.h"
#include "support/FuzzSettings.h"
#include "support/FuzzSupport.h"
#include "SeedFolder.h"
#include "support/FuzzSurfaces.h"
#include "builders/StaticMeshBuilder.h"
#include "support/StoredMesh.h"
#include "support/StoredRoom.h"

#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/world/eVolume.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eCompoundShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMultiSphereShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/collision/shape/eTriangleShape.h"
#include "eRuntime/effect/eFluidVolume.h"
#include "eRuntime/effect/eCameraEffect.h"
#include "eRuntime/view/eCameraEffectMgr.h"
#include "eRuntime/effect/eDecalSystem.h"
#include "eRuntime/effect/eLensFlare.h"
#include "eRuntime/effect/eWeatherEffect.h"
#include "eRuntime/effect/eWeatherEffectTemplate.h"
#include "eRuntime/effect/eWeatherSystem.h"
#include "eRuntime/geom/eGeomCurve.h"
#include "eRuntime/geom/eGeomCurveTemplate.h"
#include "eRuntime/render/light/eDynamicLight.h"
#include "eRuntime/render/light/eDynamicLightTemplate.h"
#include "eRuntime/render/light/eProjector.h"
#include "eRuntime/render/light/eProjectorTemplate.h"
#include "eRuntime/render/light/eShadow.h"
#include "eRuntime/render/light/eShadowTemplate.h"
#include "eRuntime/render/material/eProjectedDynamicMtl.h"
#include "eRuntime/render/material/eDynamicLightHeightmapMtl.h"
#include "eRuntime/render/material/eProjectedHeightmapMtl.h"
#include "eRuntime/render/material/eStandardHeightmapMtl.h"
#include "eRuntime/render/material/eProjectedModelMtl.h"
#include "eRuntime/render/material/eStandardParticleSystemMtl.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFogTemplate.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseTemplate.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimpleTemplate.h"
#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"
#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysFireGroundTemplate.h"
#include "eRuntime/geom/eStaticGeomTemplate.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/ePath.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/physics/controller/eBipedController.h"
#include "eRuntime/physics/controller/eBipedControllerConfig.h"
#include "eRuntime/physics/controller/eBipedControllerTemplate.h"
#include "eRuntime/physics/controller/eBodyWorldConstraint.h"
#include "eRuntime/physics/controller/eBodyWorldConstraintConfig.h"
#include "eRuntime/physics/controller/eKeyframedController.h"
#include "eRuntime/physics/controller/eKeyframedControllerConfig.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/controller/eSimulatedControllerTemplate.h"
#include "eRuntime/physics/controller/eSimpleMotor.h"
#include "eRuntime/physics/controller/eSimpleMotorConfig.h"
#include "eRuntime/collision/eSurfacePropertyTable.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/terrain/eHeightFile.h"
#include "eRuntime/terrain/eHeightmap.h"
#include "eRuntime/terrain/eHeightmapTemplate.h"
#include "eRuntime/terrain/eHeightmapTemplateData.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eFontDraw.h"
#include "eRuntime/world/eSky.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eSpriteMtlSet.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/world/eLightGrid.h"
#include "eRuntime/render/light/eStaticPointLight.h"
#include "eRuntime/render/light/eStaticSkyLight.h"
#include "eRuntime/render/light/eStaticSpotLight.h"
#include "eRuntime/render/light/eStaticSunLight.h"
#include "eRuntime/render/light/eStaticSurfaceLight.h"
#include "eRuntime/render/material/eBumpOffsetMap.h"
#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/render/material/eExtrudedShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eFilteredTexture.h"
#include "eRuntime/render/eFrameBufferTexture.h"
#include "eRuntime/render/material/eGeomMtlSet.h"
#include "eRuntime/render/material/eLightEmitModelMtl.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/ePerPixelSpecularModelMtl.h"
#include "eRuntime/render/material/eReflectionModelMtl.h"
#include "eRuntime/render/light/eReflectionTexture.h"
#include "eRuntime/render/material/eRefractionModelMtl.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"
#include "eRuntime/render/material/eShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eShadowVolumeTexture.h"
#include "eRuntime/render/material/eSilhouetteModelMtl.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/render/material/eTwoPassModelMtl.h"
#include "eRuntime/sound/eSoundDataMap.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/system/eConfigPS2.h"
#include "eRuntime/system/eConfigPS3.h"
#include "eRuntime/system/eConfigPSP.h"
#include "eRuntime/system/eConfigXbox.h"
#include "eRuntime/system/eMemCard.h"
#include "eRuntime/system/eSaveFile.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"

#include "cFoundation/debug/cView.h"
#include "cFoundation/debug/cViewMgr.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/io/cXML.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/platform/cConfigGC.h"
#include "cFoundation/platform/cConfigPC.h"
#include "cFoundation/platform/cConfigPS2.h"
#include "cFoundation/platform/cConfigPSP.h"
#include "cFoundation/platform/cConfigWii.h"
#include "cFoundation/platform/cRegistryKey.h"
#include "mAlgebra/mBasis.h"
#include "settings/osSettingsFile.h"
#include "settings/osSettingsNode.h"
#include "eRuntime/particle/eFireParticleSysGasJetStraightTemplate.h"
#include "eRuntime/particle/eFireParticleSysGasJetTemplate.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each object written twice in a row, as the targets that read each object twice take them.
void WriteEachTwice(cFile& file, std::initializer_list<const cBase*> objects)
{
    for (const cBase* object : objects) {
        object->Write(file);
        object->Write(file);
    }
}

std::string WrittenXml(const cXML& xml)
{
    std::vector<char> buffer(4096);
    return xml.ToString(buffer.data(), static_cast<int>(buffer.size())) < 0 ? std::string() : buffer.data();
}

// Three documents as our writer writes them, each with a query path into it.
struct SeedDocument {
    const char* name;
    const char* query;
    std::string text;
};
std::vector<SeedDocument> SeedDocuments()
{
    cXML config;
    config.SetText("config.video@width", "640", true);
    config.SetText("config.video@height", "480", true);
    config.SetText("config.audio.volume", "0.8", true);

    cXML list;
    list.SetText("menu.item[0]@id", "start", true);
    list.SetText("menu.item[1]@id", "load", true);
    list.SetText("menu.item[1]", "Load <saved> game & \"go\"", true);
    list.SetText("menu.item[2]@id", "quit", true);

    cXML nested;
    nested.SetText("a.b.c.d@e", "deep", true);
    nested.SetText("a.b.c.d.f", "text", true);
    return {{"config", "config.video@width", WrittenXml(config)},
        {"repeats", "menu.item[@id=\"load\"]", WrittenXml(list)}, {"nested", "a.b[0].c", WrittenXml(nested)}};
}

// The XML text target's input: the query path on the first line, then the document.
void WriteXmlSeeds(const SeedFolder& seeds)
{
    for (const SeedDocument& document : SeedDocuments()) {
        seeds.Write(document.name, std::string(document.query) + "\n" + document.text);
    }
}

// The XML file target's input: each document as a file of 8-bit text, and as UTF-16
// little-endian behind its byte-order mark.
void WriteXmlFileSeeds(const SeedFolder& seeds)
{
    for (const SeedDocument& document : SeedDocuments()) {
        seeds.Write(document.name, document.text);
        seeds.Write((std::string(document.name) + "Utf16").c_str(), fuzz::AsUtf16File(document.text));
    }
}

// A factory with force-refed data objects (a group stores only those) whose embedded
// objects are of several registered types, saved as its own file, and the file's bytes kept.
void WriteDataFileSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    cFile::SetDataDirectory(folder.GetRoot().c_str());
    cFileSystem::EnableBackups(false);
    cDynamicMemPool pool("emFuzzSeeds", 1024 * 1024, 0);

    struct Case {
        const char* name;
        int objects;
        int docs;
    };
    for (const Case& seed : {Case {"empty", 0, 0}, Case {"one", 1, 0}, Case {"three", 3, 0}, Case {"withDocs", 2, 2}}) {
        fFactory* const factory = fuzz::NewSeedFactory(&pool);
        fuzz::AddSeedObjects(factory, seed.objects, seed.docs);
        cStr path;
        factory->GetFilename(&path);
        factory->Save();
        std::ifstream in(path.Get(), std::ios::binary);
        seeds.Write(seed.name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        pool.SetFactory(nullptr);
        delete factory;
    }
}

// The localised files of the seeds' factory, as the localised-file target reads them: one
// naming one document and one naming three, with data objects beside them.
void WriteLocalizedSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    cFile::SetDataDirectory(folder.GetRoot().c_str());
    cFileSystem::EnableBackups(false);
    cDynamicMemPool pool("emFuzzSeeds localised", 1024 * 1024, 0);
    for (const int docs : {1, 3}) {
        fFactory* const factory = fuzz::NewSeedFactory(&pool);
        fuzz::AddSeedObjects(factory, 2, docs);
        cStr path;
        factory->GetLocalizedFilename(&path);
        factory->SaveLocalized(path);
        std::ifstream in(path.Get(), std::ios::binary);
        seeds.Write(docs == 1 ? "oneDoc" : "threeDocs",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        pool.SetFactory(nullptr);
        delete factory;
    }
}

// The model materials of the material-block target, each twice, and a model material set:
// with defaults, or with generators, settings and set entries.
void WriteModelMaterials(cFile& file, bool withOptions)
{
    // The materials make their generators and settings in the pool that holds them.
    cDynamicMemPool pool("seeds materialBlocks", 64 * 1024, 0);
    eOnePassModelMtl& onePass = *eOnePassModelMtl::New(&pool, nullptr);
    eTwoPassModelMtl& twoPass = *eTwoPassModelMtl::New(&pool, nullptr);
    eModelMtlSet set(nullptr);
    if (withOptions) {
        onePass.SetMaterialType(eOnePassModelMtl::kTextureMatrix);
        onePass.SetDiffuseColor(eColor(0x80FF8040u));
        onePass.SetXboxSettings(ePerPixelSpecularModelMtl::New(&pool, &onePass));
        onePass.CreateData();
        twoPass.SetMaterialType(eTwoPassModelMtl::kTextureMatrixTextureMatrix);
        twoPass.SetTwoPassBlendMode(eTwoPassModelMtl::kAddAdd);
        twoPass.SetXboxSettings(ePerPixelSpecularModelMtl::New(&pool, &twoPass));
        twoPass.CreateData();
        set.GetMaterials().SetSize(2, cHandleT<eMaterial> {});
    }
    for (const eModelMtl* material : {static_cast<const eModelMtl*>(&onePass), static_cast<const eModelMtl*>(&twoPass)}) {
        material->Write(file);
        material->Write(file);
    }
    set.Write(file);
    delete &twoPass;
    delete &onePass;
}

// The other model material kinds after them, each twice: with defaults, or with settings,
// generators and choices away from the defaults; then the standard and dynamic-light
// heightmap materials, each twice.
void WriteModelMaterialKinds(cFile& file, bool withOptions)
{
    cDynamicMemPool pool("seeds materialBlocks kinds", 64 * 1024, 0);
    eReflectionModelMtl& reflection = *eReflectionModelMtl::New(&pool, nullptr);
    eRefractionModelMtl& refraction = *eRefractionModelMtl::New(&pool, nullptr);
    eSilhouetteModelMtl& silhouette = *eSilhouetteModelMtl::New(&pool, nullptr);
    eLightEmitModelMtl& emitter = *eLightEmitModelMtl::New(&pool, nullptr);
    eDynamicLightModelMtl& light = *eDynamicLightModelMtl::New(&pool, nullptr);
    eShadowVolumeModelMtl& volume = *eShadowVolumeModelMtl::New(&pool, nullptr);
    eExtrudedShadowVolumeModelMtl& extruded = *eExtrudedShadowVolumeModelMtl::New(&pool, nullptr);
    eShadowFillModelMtl& fill = *eShadowFillModelMtl::New(&pool, nullptr);
    if (withOptions) {
        reflection.SetReflectionBlendMode(eReflectionModelMtl::kAddAdd);
        reflection.GetTexCoordGen().SetMode(eTexCoordGen::kFrameAnimation);
        refraction.SetIndexOfRefraction(1.33f);
        refraction.SetXboxSettings(ePerPixelSpecularModelMtl::New(&pool, &refraction));
        silhouette.SetDistances(1.0f, 0.01f, 10.0f, 0.02f);
        emitter.SetMaterialType(eOnePassModelMtl::kTextureMatrix);
        emitter.SetIntensity(40.0f);
        emitter.CreateData();
        volume.SetDrawAsShadowVolume(false);
        extruded.SetDrawFrontFaces(false);
    }
    const eModelMtl* const kinds[] = {&reflection, &refraction, &silhouette, &emitter, &light, &volume, &extruded,
        &fill};
    for (const eModelMtl* material : kinds) {
        material->Write(file);
        material->Write(file);
    }
    eStandardHeightmapMtl terrain(nullptr);
    eDynamicLightHeightmapMtl terrainLight(nullptr);
    if (withOptions) {
        terrain.SetDiffuseColor(eColor(0xFF80C040u));
        terrainLight.SetDiffuseColor(eColor(0x80FFFFFFu));
    }
    for (const eHeightmapMtl* material : {static_cast<const eHeightmapMtl*>(&terrain),
                                          static_cast<const eHeightmapMtl*>(&terrainLight)}) {
        material->Write(file);
        material->Write(file);
    }
    for (const eModelMtl* material : kinds) {
        delete material;
    }
}

// A geometry material followed by a geometry material set and the model materials, as the
// material-block target reads them: one with defaults and empty lists, one with unresolved
// entries in every list and the model materials' options.
void WriteMaterialBlockSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.mtl").string();
    for (const bool withLists : {false, true}) {
        fGeomMtl material(nullptr);
        eGeomMtlSet set(nullptr);
        if (withLists) {
            material.SetName("lists");
            material.SetLayer(eGeomMtl::kLayerOver);
            material.SetGeometryFlag(eGeomMtl::kAlphaTest | eGeomMtl::kGlow, true);
            material.SetCullMode(eGeomMtl::kCullTwoSided);
            material.GetOverrides().SetSize(2, cHandleT<eGeomMtl> {});
            material.GetMultipassMaterials().SetSize(1, cHandleT<eGeomMtl> {});
            set.GetMaterials().SetSize(3, cHandleT<eMaterial> {});
        }
        cFile file;
        file.Create(path.c_str());
        material.Write(file);
        set.Write(file);
        WriteModelMaterials(file, withLists);
        WriteModelMaterialKinds(file, withLists);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(withLists ? "lists" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// A navigation mesh twice, a path twice (the default one, then two points as the tools
// store them) and a point twice, as the navigation target reads them: one seed of a basic
// mesh, one with a named mesh linked to another.
void WriteNavDataSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.nav").string();
    for (const bool linked : {false, true}) {
        eNavMesh mesh(nullptr);
        eNavMesh target(nullptr);
        mesh.CreateBasicNavMesh(1);
        if (linked) {
            mesh.SetName("linked");
            mesh.CreateBasicNavMesh(1);
            mesh.AddLink(1, eNavMesh::Edge12, &target, 0);
        }
        ePath route(nullptr);
        ePoint point(nullptr);
        cFile file;
        file.Create(path.c_str());
        mesh.Write(file);
        mesh.Write(file);
        route.Write(file);
        {
            // A path of two points, as the tools store one.
            cWriteBlock block(file, ePath::kVersion);
            route.cObject::Write(file);
            ePathPoint ends[2];
            ends[1].pos.y = 5.0f;
            ends[1].distance = 5.0f;
            ends[1].roll = linked ? 90.0f : 0.0f;
            block.Write(2);
            ends[0].Write(block);
            ends[1].Write(block);
            block.Write(5.0f);
        }
        point.Write(file);
        point.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(linked ? "linked" : "basic",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// Two render targets and two framebuffer textures in a row, as the render-target target
// reads them: one seed with defaults, one sized with every option on (the framebuffer
// texture keeps its alpha).
void WriteRenderTargetSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.txr").string();
    for (const bool withOptions : {false, true}) {
        eRenderTarget target(nullptr);
        eFrameBufferTexture texture(nullptr);
        eFilteredTexture filtered(nullptr);
        eShadowVolumeTexture shadow(nullptr);
        eReflectionTexture reflection(nullptr);
        if (withOptions) {
            reflection.SetPlane(mVec3(0.0f, 0.6f, 0.8f), -12.5f);
            reflection.SetClearColor(eColor(0x80204060u));
            // A filter of each kind the file can hold: one that reads and an empty slot.
            fTextureFilter* const filter = fTextureFilter::New(cMemPool::GetGlobalPool(), &filtered);
            filter->SetOutputRenderTarget(cHandleT<eRenderTarget>(&target));
            filtered.GetFilters().Add(filter);
            filtered.GetFilters().Add(nullptr);
            shadow.SetName("shade");
            texture.GetProperties()->FindProperty("Clear Alpha Channel")->SetValue(texture, false);
            target.SetName("options");
            target.SetSize(256, 128);
            target.SetWrapMode(eTexture::kClampXRepeatY);
            for (const char* option : {"Depth Buffer", "Use Stencil Buffer", "Enable Alpha Writes"}) {
                target.GetProperties()->FindProperty(option)->SetValue(target, true);
            }
        }
        cFile file;
        file.Create(path.c_str());
        target.Write(file);
        target.Write(file);
        texture.Write(file);
        texture.Write(file);
        filtered.Write(file);
        filtered.Write(file);
        shadow.Write(file);
        shadow.Write(file);
        reflection.Write(file);
        reflection.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(withOptions ? "options" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// A standard sprite material twice, a sprite material set and a sprite, as the sprite target
// reads them: one seed with defaults, one animated (with its generator) holding a set of
// two, and a turned sprite that refers to the material.
void WriteSpriteMtlSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.mtl").string();
    // The material makes its generator in the pool that holds it.
    cDynamicMemPool pool("seeds spriteMtlBlocks", 64 * 1024, 0);
    for (const bool animated : {false, true}) {
        eStandardSpriteMtl& material = *eStandardSpriteMtl::New(&pool, nullptr);
        eSpriteMtlSet set(nullptr);
        eSprite& sprite = *eSprite::New(&pool, nullptr);
        if (animated) {
            material.SetGUID(cGUID {0x5EEDu, 0x5u});
            cManager::Add(&material);
            sprite.SetMaterial(&material);
            sprite.SetOrientation(eSprite::kRotateClockwise);
            sprite.SetSize(mVec2(64.0f, 16.0f));
            sprite.SetNormalizedTexCoords(mVec2(0.25f, 0.0f), mVec2(0.75f, 0.5f));
            sprite.SetHotspot(mVec2(2.0f, 1.0f));
            material.SetName("animated");
            material.SetSpriteFlag(eSpriteMtl::kAlphaTest, true);
            material.SetBlendMode(eMaterial::kBlendAdd);
            material.SetMaterialType(eStandardSpriteMtl::kTextureMatrix);
            material.CreateData();
            set.GetMaterials().SetSize(2, cHandleT<eMaterial> {});
        }
        cFile file;
        file.Create(path.c_str());
        material.Write(file);
        material.Write(file);
        set.Write(file);
        sprite.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(animated ? "animated" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        delete &sprite;
        cManager::Remove(&material);
        delete &material;
    }
}

// Wave files as the sound assets name them: mono and stereo ADPCM (the stereo one with a
// chunk the reader steps over) and a PCM file, which the reader refuses.
void WriteWaveSeeds(const SeedFolder& seeds)
{
    const auto asText = [](const adpcm::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
    adpcm::WaveLayout mono;
    mono.samplesPerBlock = 64;
    seeds.Write("mono", asText(adpcm::Wave(mono, adpcm::Sine(150, 1, 22050, 440.0, 6000.0))));
    adpcm::WaveLayout stereo;
    stereo.channels = 2;
    stereo.samplesPerBlock = 32;
    stereo.samplesPerSec = 44100;
    const adpcm::Bytes odd = {1, 2, 3};
    seeds.Write("stereo", asText(adpcm::RiffWave("WAVE", adpcm::FormatChunk(stereo), &odd,
                                                 adpcm::Encode(adpcm::Sine(70, 2, 44100, 300.0, 9000.0), 2, 32))));
    seeds.Write("pcm", asText(adpcm::PcmWave(adpcm::Sine(40, 1, 22050, 440.0, 6000.0), 1, 22050, 22)));
}

// A sound data map twice, as the sound target reads it: one with defaults, one with every
// setting changed through its property records.
void WriteSoundDataSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.snd").string();
    cDynamicMemPool pool("seeds soundDataBlocks", 64 * 1024, 0);
    for (const bool changed : {false, true}) {
        eSoundDataMap& sound = *eSoundDataMap::New(&pool, nullptr);
        if (changed) {
            sound.SetName("changed");
            const cPropertyGroup* const properties = sound.GetProperties();
            properties->FindProperty("Max Volume")->SetValue(sound, 0.5f);
            properties->FindProperty("Category")->SetValue(sound, int32_t {eSoundData::kCatVO});
            properties->FindProperty("Streamed")->SetValue(sound, true);
            properties->FindProperty("Priority")->SetValue(sound, int32_t {12});
            properties->FindProperty("Maximum Instances")->SetValue(sound, uint8_t {4});
        }
        cFile file;
        file.Create(path.c_str());
        sound.Write(file);
        sound.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(changed ? "changed" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        delete &sound;
    }
}

// The font's block of an old version, written twice: its object block, one material handle,
// scale, width, height, flags and base line, then the 256 glyphs of that version's form and
// the page's file name. Version 7 stores whole records, 6 float spacings, 5 byte spacings.
void WriteOldFontSeeds(const SeedFolder& seeds)
{
    const eFont font(nullptr);
    const auto glyphs = [](cWriteBlock& block, unsigned int version) {
        for (int i = 0; i < eFont::kOldTableSize; ++i) {
            if (version == 7) {
                block.Write(static_cast<unsigned short>((i % 16) * 8));
                block.Write(static_cast<unsigned short>((i / 16) * 8));
                const unsigned char record[] = {7, 8, 0xFF, 1, 6, 0}; // w, h, yOffset, a, b, c
                block.Write(6, record);
            } else if (version == 6) {
                const float spacing[] = {-1.0f, 1.0f, 6.0f, 0.5f};
                block.Write(4, spacing);
            } else {
                const char spacing[] = {-1, 1, 6, 0};
                block.Write(4, spacing);
            }
        }
        cStr("font.tga").Write(block);
    };
    for (const unsigned int version : {5u, 6u, 7u}) {
        const std::string name = "version" + std::to_string(version);
        seeds.WriteDataFile(name.c_str(), [&](cFile& file) {
            for (int copy = 0; copy < 2; ++copy) {
                cWriteBlock block(file, version);
                font.cObject::Write(file);
                cHandle().Write(block);
                block.Write(1.0f);
                block.Write(8.0f);
                block.Write(8.0f);
                block.Write(0u);
                block.Write(1.0f);
                glyphs(block, version);
            }
        });
    }
}

// A font twice, as the font target reads it: one seed with defaults, one with two pages
// and a small glyph table.
void WriteFontSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.fnt").string();
    for (const bool glyphs : {false, true}) {
        eFont font(nullptr);
        if (glyphs) {
            font.SetName("glyphs");
            font.SetHeight(8.0f);
            font.SetBaseLine(1.0f);
            font.GetMaterials().SetSize(2, cHandleT<eSpriteMtl>());
            eFont::cKernTable& table = font.GetKernTable();
            table.SetSize(3, eFontCharKern());
            for (int i = 0; i < table.GetSize(); ++i) {
                eFontCharKern& kern = table[i];
                kern.character = static_cast<char16_t>(u'a' + i);
                kern.x = static_cast<uint16_t>(8 * i);
                kern.w = 4;
                kern.h = 6;
                kern.a = 1;
                kern.b = 4;
                kern.c = static_cast<int8_t>(-i);
                kern.material = static_cast<uint8_t>(i % 2);
            }
        }
        cFile file;
        file.Create(path.c_str());
        font.Write(file);
        font.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(glyphs ? "glyphs" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    WriteOldFontSeeds(seeds);
}

// Prints as the font-text target takes them: a score line with numbers and names put in,
// wrapped to a narrow box; a long line cut with "..."; and a password.
void WriteFontTextSeeds(const SeedFolder& seeds)
{
    fuzz::FontTextInput score;
    score.flags = eFontDraw::kSubstitute | eFontDraw::kWrap | eFontDraw::kMeasure;
    score.widthSteps = 20;
    score.origin = eSprite::kUpperCenter;
    score.numbers = {3.0f, -250.0f, 1e6f};
    score.text = u"~ scored ^ points\nand ~ lost ^ (best ^)";
    score.strings = {std::u16string(u"Ada"), std::nullopt};
    seeds.Write("substituted", score.Encode());

    fuzz::FontTextInput cut;
    cut.flags = eFontDraw::kTruncate | eFontDraw::kMeasure;
    cut.widthSteps = 10;
    cut.origin = eSprite::kMidRight;
    cut.text = u"A line far too long for the box it is printed in";
    seeds.Write("truncated", cut.Encode());

    fuzz::FontTextInput password;
    password.flags = eFontDraw::kPassword | eFontDraw::kMeasure;
    password.text = u"secret words";
    seeds.Write("password", password.Encode());
}

// A dynamic geometry template followed by a dynamic geometry, as the geometry-block target
// reads them: one with defaults, one named with another fade distance.
void WriteGeomBlockSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.gt").string();
    for (const bool named : {false, true}) {
        fDynamicGeomTemplate geomTemplate(nullptr);
        fDynamicGeom geom(nullptr);
        if (named) {
            geomTemplate.SetName("faded");
            geomTemplate.SetFadeDistance(250.0f);
        }
        cFile file;
        file.Create(path.c_str());
        geomTemplate.Write(file);
        geom.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(named ? "faded" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// A curve template followed by a curve, as the curve-block target reads them: one with
// defaults, one with every field of the template away from its default.
void WriteCurveBlockSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.gt").string();
    for (const bool shaped : {false, true}) {
        eGeomCurveTemplate curveTemplate(nullptr);
        eGeomCurve curve(nullptr);
        if (shaped) {
            curveTemplate.SetName("tapered");
            curveTemplate.SetSubdivisions(100);
            curveTemplate.SetTrailWidth(2.0f);
            curveTemplate.SetTileTextureOverDistance(false);
            curveTemplate.SetTextureTile(4.0f);
            curveTemplate.SetControlPointOffsets(3.0f, -3.0f);
            curveTemplate.SetSegmentJitter(0.5f);
            curveTemplate.SetControlPointJitter(1.0f);
            curveTemplate.SetControlJitterRate(600);
            curveTemplate.SetTaper(true, 20.0f, eGeomCurveTemplate::kTaperStart);
        }
        cFile file;
        file.Create(path.c_str());
        curveTemplate.Write(file);
        curve.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(shaped ? "tapered" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// Saves as save storage writes them: one without data, one of text, one of binary data
// longer than a cluster.
void WriteSaveFileSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.sav").string();
    std::string binary(3000, '\0');
    for (size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>(i * 37);
    }
    struct Seed {
        const char* name;
        uint32_t version;
        std::string data;
    };
    for (const Seed& seed : {Seed {"empty", 1, ""}, Seed {"text", 0x2A0101, "profile=Alice;level=3"},
             Seed {"binary", 7, binary}}) {
        eSaveFile::Write(path.c_str(), seed.version, seed.data.data(), static_cast<int32_t>(seed.data.size()));
        std::ifstream in(path, std::ios::binary);
        seeds.Write(seed.name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

void WriteBitStreamSeeds(const SeedFolder& seeds)
{
    // The target's script bytes: each read kind with a few widths, compact and not.
    const std::string script = {0x08, char(0x89), 0x12, char(0x93), 0x1B, 0x24, char(0xAC), 0x35,
                                0x3D, 0x46, 0x4E, char(0xD7), 0x41, 0x01, 0x0A, 0x13};
    uint8_t buffer[256] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    out.Write(true);
    out.Write(-5, 7, true);
    out.Write(123456u, 20, false);
    out.Write(0.5f, 3, 8, false);
    out.Write(1.0f, true);
    out.Write("emberlake");
    out.Write(u"wide");
    out.WriteRaw(4, "raw!");
    seeds.Write("mixed", script + std::string(reinterpret_cast<char*>(buffer), out.NumBytesWritten()));
    seeds.Write("short", script + std::string(reinterpret_cast<char*>(buffer), 3));
}

void WriteSettingsSeeds(const SeedFolder& seeds)
{
    osSettingsNode root;
    root.SetValue({"Width", osSettingsKind::Dword, std::string("\x00\x04\x00\x00", 4)});
    osSettingsNode& views = root.FindOrAddChild("Views");
    views.FindOrAddChild("Memory").SetValue({"Title", osSettingsKind::Text, "Memory [1] 100%"});
    views.FindOrAddChild("Memory").SetValue({"Place", osSettingsKind::Binary, std::string("\x2c\x00\x01", 3)});
    views.FindOrAddChild("Empty");
    seeds.Write("views", osSettingsFile::Format(root));

    osSettingsNode product;
    osSettingsNode& audio = product.FindOrAddChild("Audio");
    audio.SetValue({"Volume", osSettingsKind::Dword, std::string("\x50\x00\x00\x00", 4)});
    audio.SetValue({"Device", osSettingsKind::Text, "default=on\tline"});
    audio.SetValue({"Blob", osSettingsKind::Binary, std::string()});
    seeds.Write("audio", osSettingsFile::Format(product));
}

// The product's settings file as the program's own writers leave it, as the settings-
// consumer target reads it: the video platform's window values and a value of each kind;
// then also the placements of the main window and of two open views, as closing the main
// window writes them.
void WriteSettingsConsumerSeeds(const SeedFolder& seeds)
{
    for (const bool withViews : {false, true}) {
        const fuzz::SettingsFolder settings;
        eVideoPlatform::SaveWindowSettings();
        cRegistryKey values("Fuzz");
        values.Write("Int", -7);
        values.Write("Unsigned", 7u);
        values.Write("Float", 0.25f);
        values.Write("Bool", true);
        values.Write("Text", "a text");
        const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        values.Write("Binary", bytes, int(sizeof(bytes)));
        if (withViews) {
            cViewWindow main;
            main.Open(nullptr, "seeds", cViewRect {10, 20, 650, 500});
            cViewMessage message;
            message.kind = cViewMessage::kCreate;
            cViewMgr::MsgProc(&main, message);
            cViewMgr::Show("Memory", nullptr, nullptr, 0);
            cViewMgr::Show("Output", nullptr, nullptr, 0);
            message.kind = cViewMessage::kClose;
            cViewMgr::MsgProc(&main, message);
            message.kind = cViewMessage::kDestroy;
            cViewMgr::MsgProc(&main, message);
        }
        std::ifstream in(settings.GetProductFile(), std::ios::binary);
        seeds.Write(withViews ? "views" : "values",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// The listings of save roots as the save-folder target makes them: the saves eMemCard
// writes for two profiles, one line an entry; then the same with a file beside the
// profiles, a file that is no save and a link in a profile's place.
void WriteSaveFolderSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    setenv("XDG_DOCUMENTS_DIR", folder.GetRoot().c_str(), 1);
    eMemCard::Initialize();
    eMemCard::Format([](const char*) { return true; }); // a scratch root: all of it is the game's
    const char data[] = "progress";
    for (const auto& [profile, save] : {std::pair {"Player1", "slot1"}, std::pair {"Player1", "slot2"},
             std::pair {"Player 2", "auto.save"}}) {
        eMemCard::Save({.directory = profile, .filename = save, .menuTitle = "", .menuText = "", .menuValue = 0,
            .version = 1, .data = data, .size = int32_t(sizeof(data)), .overwrite = true, .menuFlag = false});
    }
    std::vector<std::string> entries;
    const std::filesystem::path root = eMemCard::s_smydocuments.Get();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        entries.push_back(std::filesystem::relative(entry.path(), root).string());
    }
    std::sort(entries.begin(), entries.end());
    std::string listing;
    for (const std::string& entry : entries) {
        listing += entry + "\n";
    }
    seeds.Write("profiles", listing);
    seeds.Write("strangers", listing + "notes.txt\nPlayer1/notes.txt\n@linked\n");
    unsetenv("XDG_DOCUMENTS_DIR");
    eMemCard::Initialize();
}

// A light grid of one leaf, and one split on y with a sample on either side.
void WriteLightGridSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.dat").string();
    for (const bool split : {false, true}) {
        eLightGrid grid(nullptr);
        grid.SetNumSamples(2);
        grid.GetSample(0)->pos[1] = -14;
        grid.GetSample(0)->colour = 0x001F;
        grid.GetSample(1)->pos[1] = 14;
        grid.GetSample(1)->colour = 0xF800;
        if (split) {
            grid.SetNumNodes(3);
            *grid.GetNode(0) = eLightGridNode::MakeSplit(1, 1, 0);
            *grid.GetNode(1) = eLightGridNode::MakeLeaf(1, 0);
            *grid.GetNode(2) = eLightGridNode::MakeLeaf(1, 1);
        } else {
            grid.SetNumNodes(1);
            *grid.GetNode(0) = eLightGridNode::MakeLeaf(2, 0);
        }
        cFile file;
        file.Create(path.c_str());
        grid.Write(file);
        grid.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(split ? "split" : "leaf",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// Console and command lines are typed text: the seeds are lines a person would type.
void WriteLineSeeds(const SeedFolder& commands, const SeedFolder& options, const SeedFolder& paths)
{
    commands.Write("numbers", "ren\n\x24" "12 0x1f 017 3.5 -2e3 7");
    commands.Write("strings", "GAME\n\xAA\"quoted text\" word \"open 5 6.25");
    commands.Write("empty", "\n");

    options.Write("known", "platform\n/platform pc /language=\"English\" /left 10 /top=20");
    options.Write("quoted", "name\nstarter.exe /name   \"Mixed Case Value\" /flag");
    options.Write("crowded", "x\n/x=/x /xx /x");

    paths.Write("language", "Text\nStrings.txt");
    paths.Write("case", "text\nMENU.txt");
    paths.Write("nested", "Text/English\nStrings.txt.bak");
}

// Requests of the frame capture as the tests set them, and at the edges of the frame count.
void WriteCaptureRequestSeeds(const SeedFolder& seeds)
{
    seeds.Write("ci", "150:/tmp/starter-ci-frame.png");
    seeds.Write("first", "1:frame.png");
    seeds.Write("colons", "7:/tmp/a:b.png");
    seeds.Write("largest", "18446744073709551615:x");
    seeds.Write("past largest", "18446744073709551616:x");
    seeds.Write("no frame", ":frame.png");
}

// A look-at template twice, as the look-at target reads it: one with defaults, one
// wrapping its heading with limits and dampening.
void WriteLookAtSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.gt").string();
    for (const bool limited : {false, true}) {
        eDynamicModelLookAtTemplate settings(nullptr);
        if (limited) {
            settings.SetClampHeading(false);
            settings.SetMinHeading(-60.0f);
            settings.SetMaxHeading(75.0f);
            settings.SetMinPitch(-20.0f);
            settings.SetMaxPitch(35.0f);
            settings.SetDampening(0.5f);
        }
        cFile file;
        file.Create(path.c_str());
        settings.Write(file);
        settings.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(limited ? "limited" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// Animations as our writer stores them: the tests' walk (per-frame and one-key tracks), the
// walk with shared rotation keys and morph weights, and a partial-body arm.
void WriteAnimationSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.anm").string();
    const StoredAnimation walk = MakeWalkAnimation();
    StoredAnimation morphing = walk;
    morphing.hasMorphTargets = true;
    morphing.rotationIndices = {0, 1, 1, 2, 3, 5};
    morphing.morphFrames = {{0, 1}, {1, 2}, {3, 0}, {3, 0}, {3, 1}};
    morphing.morphTargets = {0, 0, 31, 5};
    morphing.morphValues = {2048, 4096, 1024, -4096};
    StoredAnimation arm;
    arm.frameLength = 25;
    arm.frames = 2;
    arm.partialBody = true;
    arm.nodeFlags = {eAnimation::kNode_NotPartial, eAnimation::kNode_NoScale | eAnimation::kNode_PositionNotDriven};
    arm.rotationKeys = {StoredAnimation::RotationZ(10.0f), StoredAnimation::RotationZ(20.0f)};
    arm.positionKeys = {{1, 2, 3}, {4, 5, 6}};
    struct Seed {
        const char* name;
        const StoredAnimation& stored;
    };
    cDynamicMemPool pool("emFuzzSeeds animations", 256 * 1024, 0);
    for (const Seed& seed : {Seed {"walk", walk}, Seed {"morphing", morphing}, Seed {"arm", arm}}) {
        eAnimation* const animation = eAnimation::New(&pool, nullptr);
        {
            cFile file;
            file.Create(path.c_str());
            seed.stored.Write(file);
            file.Close(false);
        }
        {
            cFile file;
            if (!file.Open(path.c_str()) || !animation->Read(file, &pool)) {
                std::fprintf(stderr, "emFuzzSeeds: the %s animation does not read\n", seed.name);
            }
        }
        cFile file;
        file.Create(path.c_str());
        animation->Write(file);
        animation->Write(file);
        file.Close(false);
        delete animation;
        std::ifstream in(path, std::ios::binary);
        seeds.Write(seed.name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// Static meshes as the mesh-block target reads them: an empty one, a grid with a named
// collision shape, one whose record has no vertices, and the grid in the form with a
// colour for each vertex (platform block 5), which our writer no longer makes.
void WriteMeshBlockSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("emFuzzSeeds meshes", 1024 * 1024, 0);
    const auto write = [&](const char* name, const eStaticMesh& mesh) {
        seeds.WriteDataFile(name, [&](cFile& file) { mesh.Write(file); });
    };
    write("empty", eStaticMesh(nullptr));
    eStaticMesh grid(nullptr);
    BuildGridMesh(grid, &pool, {2, 1.0f});
    cNamed* const shape = cNamed::New(&pool, &grid);
    shape->SetName("shape");
    grid.SetCollisionShape(shape);
    write("grid", grid);
    StoredMesh coloured;
    coloured.platformVersion = eStaticMeshVisData::kColorsVersion;
    coloured.colors.assign(size_t(grid.GetVisData()->GetNumVerts()), 0xFF336699u);
    seeds.WriteDataFile("colours", [&](cFile& file) { coloured.Write(file, grid); });
    eStaticMesh indicesOnly(nullptr);
    eStaticMeshVisData* const data = eStaticMeshVisData::Create(&pool);
    const uint16_t indices[] = {0, 1, 2};
    data->SetIndices(3, indices);
    indicesOnly.SetVisData(data);
    write("indicesOnly", indicesOnly);
}

// The sample dynamic mesh of the tests, whole and bare, each followed by a skin.
void WriteDynamicMeshSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.msh").string();
    for (const bool whole : {false, true}) {
        MeshParts parts = SampleMeshParts();
        parts.hasVisData = whole;
        parts.hasShadow = whole;
        const PooledMesh mesh;
        BuildMesh(parts, *mesh);
        eSkin skin(nullptr);
        skin.GetMaterialSets().SetSize(whole ? 2 : 0, cHandleT<eModelMtlSet> {});
        cFile file;
        file.Create(path.c_str());
        mesh->Write(file);
        skin.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(whole ? "whole" : "bare",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// A tree of the floor z = 0 (solid below) and the wall x = 2 (solid beyond), with a hull
// triangle when hull is set.
void MakeSeedTree(eBspTree& tree, bool hull)
{
    cArray<eBspNode> nodes;
    nodes.SetSize(2, eBspNode());
    nodes[0] = eBspNode {0, eBspNode::kBackLeaf, 1};
    nodes[1] = eBspNode {1, eBspNode::kBackLeaf, eBspNode::kFrontLeaf};
    cArray<mPlane> planes;
    planes.SetSize(2, mPlane(0, 0, 1, 0));
    planes[1] = mPlane(-1, 0, 0, -2);
    tree.SetNodes(nodes, planes);
    if (hull) {
        const mVec3 vertices[3] = {mVec3(0, 0, 0), mVec3(2, 0, 0), mVec3(0, 2, 0)};
        const uint16_t indices[3] = {0, 1, 2};
        tree.SetHullData(3, vertices, 3, indices, 0x80FF0000u);
    }
}

// Two trees in their current form, then one in the old form inside an outer block: one
// seed without hull, one with.
void WriteBspTreeSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.bsp").string();
    for (const bool hull : {false, true}) {
        eBspTree tree(nullptr);
        MakeSeedTree(tree, hull);
        cFile file;
        file.Create(path.c_str());
        tree.Write(file);
        tree.Write(file);
        {
            cWriteBlock outer(file, 1);
            outer.Write(tree.GetNumNodes());
            for (int i = 0; i < tree.GetNumNodes(); ++i) {
                tree.GetNode(i).Write(outer);
            }
            outer.Write(tree.GetNumPlanes());
            for (int i = 0; i < tree.GetNumPlanes(); ++i) {
                tree.GetPlane(i).Write(outer);
            }
        }
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(hull ? "hull" : "plain",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// Rooms of the old versions that count their fluid volumes, each written twice as the
// room-world target reads them: version 3 holding volumes of version 3 (their tree
// embedded), and version 2 holding volumes of version 1 (the tree's old form and a float
// more).
void WriteOldRoomSeeds(const SeedFolder& seeds)
{
    eBspTree tree(nullptr);
    MakeSeedTree(tree, false);
    struct Seed {
        const char* name;
        unsigned int version;
        int fluidVersion;
    };
    for (const Seed& seed : {Seed {"countedVolumes3", 3, 3}, Seed {"countedVolumes2", 2, 1}}) {
        StoredRoom stored;
        stored.version = seed.version;
        stored.tree = &tree;
        stored.oldFluidVolumes = 2;
        stored.oldFluidVersion = seed.fluidVersion;
        seeds.WriteDataFile(seed.name, [&](cFile& file) {
            stored.Write(file);
            stored.Write(file);
        });
    }
}

// A room, a room set, a portal, an environment and a fluid volume, each written twice as
// the room-world target reads them: one seed with empty objects, one with every list filled.
void WriteRoomWorldSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.rm").string();
    cDynamicMemPool pool("seed rooms", 256 * 1024, 0);
    for (const bool filled : {false, true}) {
        eRoom* const room = eRoom::New(&pool, nullptr);
        eRoomSet* const set = eRoomSet::New(&pool, nullptr);
        ePortal portal(nullptr);
        eRoomEnvironment environment(nullptr);
        eFluidVolume* const volume = eFluidVolume::New(&pool, nullptr);
        if (filled) {
            eBspTree* const tree = eBspTree::New(&pool, room);
            MakeSeedTree(*tree, true);
            room->SetBspTree(tree);
            room->SetBox(mBox(mVec3(0, 0, 0), mVec3(2, 2, 2)));
            room->SetFlagsOnOff(eRoom::kRoom_HasChildren | eRoom::kRoom_IsParent, 0);
            room->AddPortal(cHandleT<ePortal>(), eRoom::kPortalReverse | 1);
            cArray<eRoomTreeNode> nodes;
            eRoomTreeNode leaf;
            leaf.boxMax = mVec3(2, 2, 2);
            nodes.SetSize(1, leaf);
            room->GetChildTree().Set(nodes, cArray<cHandleT<eRoom>>());
            set->GetRoomTree().Set(nodes, cArray<cHandleT<eRoom>>());
            eFluidVolume* const roomVolume = eFluidVolume::New(&pool, room);
            eBspTree* const fluidTree = eBspTree::New(&pool, roomVolume);
            MakeSeedTree(*fluidTree, false);
            roomVolume->SetBspTree(fluidTree);
            room->AddFluidVolume(roomVolume);
            eBspTree* const volumeTree = eBspTree::New(&pool, volume);
            MakeSeedTree(*volumeTree, false);
            volume->SetBspTree(volumeTree);
            portal.SetGeometry(mOCS(mVec3(0, 0, 0), mBasis::Identity()), 2.0f, 2.0f);
            environment.SetFogEnabled(true);
        }
        cFile file;
        file.Create(path.c_str());
        for (int pass = 0; pass < 2; ++pass) {
            room->Write(file);
        }
        for (int pass = 0; pass < 2; ++pass) {
            set->Write(file);
        }
        for (int pass = 0; pass < 2; ++pass) {
            portal.Write(file);
        }
        for (int pass = 0; pass < 2; ++pass) {
            environment.Write(file);
        }
        for (int pass = 0; pass < 2; ++pass) {
            volume->Write(file);
        }
        file.Close(false);
        delete volume;
        delete set;
        delete room;
        std::ifstream in(path, std::ios::binary);
        seeds.Write(filled ? "filled" : "empty",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    WriteOldRoomSeeds(seeds);
}

// A static model template, a static model and a surface set, as the static-model target
// reads them (each twice): one with defaults; one with a near fade, two distances, a model
// whose mesh gave it a colour stream of four vertices and a set of two empty slots.
void WriteStaticModelSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.gt").string();
    cDynamicMemPool pool("seeds staticModelBlocks", 256 * 1024, 0);
    for (const bool lit : {false, true}) {
        eStaticModelTemplate* const written = eStaticModelTemplate::New(&pool, nullptr);
        eStaticModelTemplate* const source = eStaticModelTemplate::New(&pool, nullptr);
        eStaticMesh* const mesh = eStaticMesh::New(&pool, nullptr);
        mesh->SetGUID(cGUID(0x5EED, 30));
        cManager::Add(mesh);
        if (lit) {
            written->SetName("lit");
            written->SetNearFadeDistance(5.0f);
            written->GetLODDistances().SetSize(2, 150.0f);
            mesh->SetUsesColorStream(true);
            eStaticMeshVisData* const visData = eStaticMeshVisData::Create(&pool);
            const eStaticMeshCompactVertex vertices[4] {};
            visData->SetCompactVerts(4, vertices);
            mesh->SetVisData(visData);
            source->SetMesh(cHandleT<eStaticMesh>(mesh));
        }
        eGeom* model = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, source, &model);
        static_cast<eStaticModel*>(model)->SetLightingId(lit ? 3u : 0u);
        cFile file;
        file.Create(path.c_str());
        for (int pass = 0; pass < 2; ++pass) {
            written->Write(file);
        }
        for (int pass = 0; pass < 2; ++pass) {
            model->Write(file);
        }
        eSurfaceSet surfaces(nullptr);
        surfaces.GetSurfaces().SetSize(lit ? 2 : 0, cHandleT<eSurface>());
        for (int pass = 0; pass < 2; ++pass) {
            surfaces.Write(file);
        }
        file.Close(false);
        delete model;
        delete source;
        delete written;
        delete mesh;
        std::ifstream in(path, std::ios::binary);
        seeds.Write(lit ? "lit" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// A sky written twice as the sky target reads it: one empty, one with a pre-scene template
// and two effect entries, one of them world relative.
void WriteSkySeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.sky").string();
    cDynamicMemPool pool("seed skies", 64 * 1024, 0);
    for (const bool filled : {false, true}) {
        eSky* const sky = eSky::New(&pool, nullptr);
        if (filled) {
            sky->GetPreSceneTemplates().SetSize(1, cHandleT<eStaticGeomTemplate>());
            sky->GetEffectTemplates().Add(eSkyGeomTemplate::New(&pool, sky));
            eSkyGeomTemplate* const placed = eSkyGeomTemplate::New(&pool, sky);
            placed->SetWorldRelative(true);
            placed->SetPosition(mVec3(1, 2, 3));
            sky->GetEffectTemplates().Add(placed);
        }
        cFile file;
        file.Create(path.c_str());
        for (int pass = 0; pass < 2; ++pass) {
            sky->Write(file);
        }
        file.Close(false);
        delete sky;
        std::ifstream in(path, std::ios::binary);
        seeds.Write(filled ? "filled" : "empty",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// A dynamic model template and a dynamic model, each written twice as the dynamic-model
// target reads them: one with defaults; one whose template names a rigid mesh with a colour
// stream, two skin slots, a look-at template, a physics controller template, node names and
// scorch settings, and whose model carries the mesh's three colours and a lighting id.
void WriteDynamicModelSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.gt").string();
    cDynamicMemPool pool("seeds dynamicModelBlocks", 1024 * 1024, 0);
    for (const bool filled : {false, true}) {
        eDynamicModelTemplate* const modelTemplate = eDynamicModelTemplate::New(&pool, nullptr);
        eDynamicMesh* const mesh = eDynamicMesh::New(&pool, nullptr);
        if (filled) {
            MeshParts parts = SampleMeshParts();
            parts.skinVerts.clear();
            parts.slots[0].skinLists.clear();
            parts.slots[0].morphTargets.clear();
            BuildMesh(parts, *mesh);
            mesh->SetUsesColorStream(true);
            mesh->SetGUID(cGUID(0x5EED, 44));
            cManager::Add(mesh);
            modelTemplate->SetName("filled");
            modelTemplate->SetMesh(cHandleT<eDynamicMesh>(mesh));
            modelTemplate->GetSkins().SetSize(2, cHandleT<eSkin>());
            modelTemplate->SetPartialAnimationControllerCount(2);
            modelTemplate->GetNodeControllerNames().SetSize(1, cName("Head"));
            modelTemplate->GetPhysicsControllerTemplates().Add(eKeyframedControllerTemplate::New(&pool, nullptr));
            modelTemplate->SetBlackenIntensity(0.5f);
            modelTemplate->Reset(&pool, false);
            modelTemplate->GetLookAtTemplates().Set(0, eDynamicModelLookAtTemplate::New(&pool, nullptr));
        }
        eGeom* model = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, modelTemplate, &model);
        static_cast<eDynamicModel*>(model)->SetLightingId(filled ? 9u : 0u);
        cFile file;
        file.Create(path.c_str());
        for (int pass = 0; pass < 2; ++pass) {
            modelTemplate->Write(file);
        }
        for (int pass = 0; pass < 2; ++pass) {
            model->Write(file);
        }
        file.Close(false);
        delete model;
        delete modelTemplate;
        delete mesh;
        std::ifstream in(path, std::ios::binary);
        seeds.Write(filled ? "filled" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// A physics controller template in its oldest form: the base's block naming a single body
// ("Hips"), inside the keyframed template's block; or, for a rigid body, that base block
// inside the oldest simulated block, which adds the body's values and the mask, inside the
// oldest rigid-body block.
void WriteOldPhysicsTemplate(cFile& file, bool rigid)
{
    const auto base = [&file] {
        cWriteBlock block(file, ePhysicsControllerTemplate::kOldestVersion);
        cName("Hips").Write(block);
    };
    if (!rigid) {
        const cWriteBlock keyframed(file, eKeyframedControllerTemplate::kVersion);
        base();
        return;
    }
    const cWriteBlock outer(file, eRigidBodyControllerTemplate::kOldestVersion);
    cWriteBlock simulated(file, eSimulatedControllerTemplate::kOldestVersion);
    base();
    for (const float value : {40.0f, 0.1f, 0.2f, 1.5f, 0.3f, 0.8f}) { // mass, dampings, gravity, drag, buoyancy
        simulated.Write(value);
    }
    simulated.Write(0x5u);
}

// What the physics controller target reads, written twice each by our writers: an empty
// keyframed template or one of two bodies with a mask, a body configuration and a
// controller; then the same of a rigid body and of a biped.
void WritePhysicsControllerSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.pc").string();
    for (const std::string_view form : {"empty", "filled", "old"}) {
        const bool filled = form == "filled";
        eKeyframedControllerTemplate tmpl(nullptr);
        eKeyframedControllerConfig config(nullptr);
        config.SetConfigName(cName("Hips"));
        if (filled) {
            for (const char* name : {"Hips", "Head"}) {
                eKeyframedControllerConfig* const body = eKeyframedControllerConfig::New(cMemPool::GetGlobalPool(), &tmpl);
                body->SetConfigName(cName(name));
                tmpl.GetBodyConfigs().Add(body);
            }
            tmpl.SetCollisionMask(0x5);
        }
        const eKeyframedController controller(nullptr);
        eRigidBodyControllerTemplate rigidTmpl(nullptr);
        eRigidBodyControllerConfig rigidConfig(nullptr);
        rigidConfig.SetConfigName(cName("Crate"));
        if (filled) {
            eRigidBodyControllerConfig* const body = eRigidBodyControllerConfig::New(cMemPool::GetGlobalPool(), &rigidTmpl);
            body->SetConfigName(cName("Crate"));
            body->SetMass(40.0f);
            body->SetFlag(eSimulatedControllerConfig::kNeverSleep, true);
            rigidTmpl.GetBodyConfigs().Add(body);
            rigidTmpl.SetGravityScale(2.0f);
            rigidTmpl.GetConstraintConfigs().Add(eBodyWorldConstraintConfig::New(cMemPool::GetGlobalPool(), &rigidTmpl));
            rigidTmpl.GetMotorConfigs().Add(eSimpleMotorConfig::New(cMemPool::GetGlobalPool(), &rigidTmpl));
        }
        const eRigidBodyController rigidController(nullptr);
        eBodyWorldConstraintConfig constraintConfig(nullptr);
        constraintConfig.SetConstrainRotation(filled);
        eSimpleMotorConfig motorConfig(nullptr);
        motorConfig.SetNoAcceleration(filled);
        const eBodyWorldConstraint constraint(nullptr);
        const eSimpleMotor motor(nullptr);
        eBipedControllerTemplate bipedTmpl(nullptr);
        eBipedControllerConfig bipedConfig(nullptr);
        bipedConfig.SetConfigName(cName("Body"));
        if (filled) {
            eBipedControllerConfig* const body = eBipedControllerConfig::New(cMemPool::GetGlobalPool(), &bipedTmpl);
            body->SetConfigName(cName("Body"));
            body->SetMass(70.0f);
            bipedTmpl.GetBodyConfigs().Add(body);
            bipedTmpl.SetMaxSlope(35.0f);
        }
        const eBipedController bipedController(nullptr);
        cFile file;
        file.Create(path.c_str());
        for (const cBase* object : {static_cast<const cBase*>(&tmpl), static_cast<const cBase*>(&config),
                                    static_cast<const cBase*>(&controller), static_cast<const cBase*>(&rigidTmpl),
                                    static_cast<const cBase*>(&rigidConfig), static_cast<const cBase*>(&rigidController),
                                    static_cast<const cBase*>(&constraintConfig), static_cast<const cBase*>(&motorConfig),
                                    static_cast<const cBase*>(&constraint), static_cast<const cBase*>(&motor),
                                    static_cast<const cBase*>(&bipedTmpl), static_cast<const cBase*>(&bipedConfig),
                                    static_cast<const cBase*>(&bipedController)}) {
            for (int copy = 0; copy < 2; ++copy) {
                if (form == "old" && (object == &tmpl || object == &rigidTmpl)) {
                    WriteOldPhysicsTemplate(file, object == &rigidTmpl);
                } else {
                    object->Write(file);
                }
            }
        }
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(std::string(form).c_str(),
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// Writes what fill(cWriteBlock&) puts into one outer block of a data file as one seed, as
// owners store embedded objects.
template <class Fill>
void WriteOuterBlockSeed(const SeedFolder& seeds, const char* name, Fill&& fill)
{
    seeds.WriteDataFile(name, [&](cFile& file) {
        cWriteBlock outer(file, 1);
        fill(outer);
    });
}

// A sphere, a box and a compound holding a capsule, each placed by frame.
void AddCompoundChildren(eCompoundShape* compound, const mOCS& frame)
{
    cMemPool* const pool = cMemPool::GetGlobalPool();
    eSphereShape* const sphere = eSphereShape::New(pool, nullptr);
    sphere->SetRadius(0.5f);
    sphere->SetLocalFrame(frame);
    compound->AddChild(sphere);
    eBoxShape* const box = eBoxShape::New(pool, nullptr);
    box->SetHalfExtents(mVec3(1, 0.5f, 0.25f));
    compound->AddChild(box);
    eCompoundShape* const inner = eCompoundShape::New(pool, nullptr);
    eCapsuleShape* const capsule = eCapsuleShape::New(pool, nullptr);
    capsule->SetSize(0.25f, 1.0f);
    capsule->SetLocalFrame(frame);
    inner->AddChild(capsule);
    inner->Update();
    compound->AddChild(inner);
    compound->Update();
}

// Each shape kind embedded in an outer block as its owners store it, turned and moved, one
// seed per kind, and one seed with every kind and an empty slot in a row.
void WriteShapeBlockSeeds(const SeedFolder& seeds)
{
    eSphereShape sphere(nullptr);
    sphere.SetRadius(0.5f);
    eBoxShape box(nullptr);
    box.SetHalfExtents(mVec3(1, 2, 0.5f));
    eCapsuleShape capsule(nullptr);
    capsule.SetSize(0.3f, 0.9f);
    eCylinderShape cylinder(nullptr);
    cylinder.SetSize(1, 2);
    eTriangleShape triangle(nullptr);
    eConvexHullShape hull(nullptr);
    hull.MakeCylinder(0.8f, 1.2f);
    const mOCS turned(mVec3(1, 2, 3), mBasis(mVec3(1, 0, 0), mVec3(0, 0, 1), mVec3(0, -1, 0)));
    eMultiSphereShape multiSphere(nullptr);
    multiSphere.SetSize(0.3f, 0.9f);
    eCompoundShape compound(nullptr);
    AddCompoundChildren(&compound, turned);
    eShape* const shapes[] = {&sphere, &box, &capsule, &cylinder, &triangle, &hull, &multiSphere, &compound};
    for (eShape* shape : shapes) {
        shape->SetName(cName(shape->GetType()->GetFriendlyName()));
        shape->SetLocalFrame(turned);
    }
    for (const eShape* shape : shapes) {
        WriteOuterBlockSeed(seeds, shape->GetType()->GetFriendlyName(),
            [&](cWriteBlock& outer) { outer.WriteBase(shape); });
    }
    WriteOuterBlockSeed(seeds, "all", [&](cWriteBlock& outer) {
        for (const eShape* shape : shapes) {
            outer.WriteBase(shape);
        }
        outer.WriteBase(nullptr);
        outer.WriteBase(&sphere);
    });
    // Compounds nested one deeper than a read takes: refused whole.
    eCompoundShape deep(nullptr);
    eCompoundShape* inner = &deep;
    for (int level = 0; level < eCompoundShape::kMaxNesting; ++level) {
        eCompoundShape* const child = eCompoundShape::New(cMemPool::GetGlobalPool(), nullptr);
        inner->AddChild(child);
        inner = child;
    }
    WriteOuterBlockSeed(seeds, "tooDeep", [&](cWriteBlock& outer) { outer.WriteBase(&deep); });
}

// A sphere, a turned box and a plane volume, each alone in an outer block as their owners
// store them, and all three in a row.
void WriteVolumeSeeds(const SeedFolder& seeds)
{
    eVolume sphere(nullptr);
    sphere.SetShape(eVolume::kSphere, 1.5f, mVec3(0.0f));
    sphere.SetLocalToWorld(mOCS(mVec3(100, -20, 3), mBasis::Identity()));
    eVolume box(nullptr);
    box.SetShape(eVolume::kBox, 2.3f, mVec3(2, 3, 1));
    box.SetLocalToWorld(mOCS(mVec3(1, 2, 3), mBasis(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1))));
    eVolume plane(nullptr);
    const eVolume* const volumes[] = {&sphere, &box, &plane};
    const char* const names[] = {"sphere", "box", "plane"};
    for (int i = 0; i < 3; ++i) {
        WriteOuterBlockSeed(seeds, names[i], [&](cWriteBlock& outer) { volumes[i]->Write(outer); });
    }
    WriteOuterBlockSeed(seeds, "all", [&](cWriteBlock& outer) {
        for (const eVolume* volume : volumes) {
            volume->Write(outer);
        }
    });
}

// A surface property table and a surface, each written twice as the surface target reads
// them: one with defaults, one with three named entries, one pair of values changed, and a
// surface with its layers, flags, colour, slide and force set.
void WriteSurfaceTableSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("seed surface tables", 64 * 1024, 0);
    for (const bool filled : {false, true}) {
        eSurfacePropertyTable* const table = eSurfacePropertyTable::New(&pool, nullptr);
        fSurface surface(nullptr);
        if (filled) {
            for (const char* name : {"Stone", "Ice", "Mud"}) {
                eSurfaceProperty* const entry = eSurfaceProperty::New(&pool, table);
                entry->SetName(name);
                table->AddNew(entry, nullptr);
            }
            table->Reset(&pool, false);
            table->GetPair(1, 2)->friction = 0.05f;
            surface.SetCollisionMask(0x15u);
            surface.SetSurfaceFlag(eSurface::kForceSlide | eSurface::kApplyPositionedForce, true);
            surface.SetDebugDrawColor(eColor(0xFF2080C0u));
            surface.SetSlide(0.5f, 3.0f);
            surface.SetForce(90.0f, 12.0f);
        }
        seeds.WriteDataFile(filled ? "filled" : "empty", [&](cFile& file) { WriteEachTwice(file, {table, &surface}); });
        delete table;
    }
}

// The redraw templates and geometries and the projected materials, as the redraw-block
// target reads them: one with defaults, one with every template field away from its
// default and a material list of two empty handles.
void WriteRedrawBlockSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.gt").string();
    for (const bool shaped : {false, true}) {
        eDynamicLightTemplate lightTemplate(nullptr);
        eShadowTemplate shadowTemplate(nullptr);
        eProjectorTemplate projectorTemplate(nullptr);
        eDynamicLight light(nullptr);
        eShadow shadow(nullptr);
        eProjector projector(nullptr);
        eProjectedModelMtl material(nullptr);
        eProjectedDynamicMtl dynamicMaterial(nullptr);
        eProjectedHeightmapMtl heightmapMaterial(nullptr);
        if (shaped) {
            lightTemplate.SetRadius(12.0f);
            lightTemplate.GetMaterials().SetSize(2, cHandleT<eGeomMtl>());
            shadowTemplate.SetRenderShadow(false);
            shadowTemplate.SetPlanes(0.5f, 8.0f);
            shadowTemplate.SetShadowScale(2.0f);
            shadowTemplate.GetMaterials().SetSize(2, cHandleT<eGeomMtl>());
            projectorTemplate.SetOrthoProjection(true);
            projectorTemplate.SetSize(mVec2(4.0f, 2.0f));
            projectorTemplate.SetPlanes(0.25f, 16.0f);
            projectorTemplate.GetMaterials().SetSize(2, cHandleT<eGeomMtl>());
            material.SetDiffuseColor(eColor(0x80FF4020u));
            dynamicMaterial.SetColor(eColor(0x80204060u));
            heightmapMaterial.SetDiffuseColor(eColor(0x80608040u));
            heightmapMaterial.SetBlendMode(eMaterial::kBlendAdd);
        }
        cFile file;
        file.Create(path.c_str());
        lightTemplate.Write(file);
        light.Write(file);
        shadowTemplate.Write(file);
        shadow.Write(file);
        projectorTemplate.Write(file);
        projector.Write(file);
        material.Write(file);
        dynamicMaterial.Write(file);
        heightmapMaterial.Write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(shaped ? "shaped" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// A small rolling ground of one and of several leaves, then both in a row.
void WriteMeshShapeSeeds(const SeedFolder& seeds)
{
    const MeshSource ground = GridMesh(4, 4, 1.0f, -2.0f, -2.0f, [](float x, float y) { return 0.2f * x * y; });
    eMeshShape oneLeaf(nullptr);
    eMeshShape leaves(nullptr);
    MeshColliderBuilder::Build(ground, &oneLeaf, 32);
    MeshColliderBuilder::Build(ground, &leaves, 4);
    WriteOuterBlockSeed(seeds, "oneLeaf", [&](cWriteBlock& outer) { outer.WriteBase(&oneLeaf); });
    WriteOuterBlockSeed(seeds, "leaves", [&](cWriteBlock& outer) { outer.WriteBase(&leaves); });
    WriteOuterBlockSeed(seeds, "both", [&](cWriteBlock& outer) {
        outer.WriteBase(&leaves);
        outer.WriteBase(&oneLeaf);
    });
}

// Heightmaps of one tile and of 3 × 3 tiles, then both in a row.
void WriteHeightmapShapeSeeds(const SeedFolder& seeds)
{
    eHeightmapShape one(nullptr);
    eHeightmapShape nine(nullptr);
    for (eHeightmapShape* shape : {&one, &nine}) {
        const int count = shape == &one ? 25 : 225;
        shape->GetHeights().SetSize(count, 0.0f);
        for (int i = 0; i < count; ++i) {
            shape->GetHeights()[i] = static_cast<float>(i % 7) * 0.25f;
        }
    }
    WriteOuterBlockSeed(seeds, "oneTile", [&](cWriteBlock& outer) { outer.WriteBase(&one); });
    WriteOuterBlockSeed(seeds, "nineTiles", [&](cWriteBlock& outer) { outer.WriteBase(&nine); });
    WriteOuterBlockSeed(seeds, "both", [&](cWriteBlock& outer) {
        outer.WriteBase(&nine);
        outer.WriteBase(&one);
    });
}


// A heightmap template's block written field by field as its Write writes it, but with the
// platform block of a tool that stores the vertices prebuilt: their count, the block of
// 8-byte vertices and the empty block of the fixed-function ones.
void WritePrebuiltHeightmapTemplate(cFile& file, const eHeightmapTemplate& source)
{
    cWriteBlock block(file, eHeightmapTemplate::kVersion);
    source.eStaticGeomTemplate::Write(file);
    source.GetHeightFileName().Write(block);
    block.Write(source.GetOffsetX());
    block.Write(source.GetStoredOffsetY());
    block.Write(source.GetSize());
    block.Write(source.GetTilesPerSide());
    block.Write(source.GetVertexSpacing());
    source.GetDetailTexture().Write(block);
    block.Write(source.GetNumTiles());
    for (int i = 0; i < source.GetNumTiles(); ++i) {
        source.GetTile(i).Write(block);
    }
    block.Write(source.GetMaxHeight());
    block.Write(source.GetMinHeight());
    block.WriteBase(source.GetCollisionShape());
    cWriteBlock platform(file, eHeightmapTemplate::kPlatformVersion);
    platform.Write(true);
    const int count = source.GetNumTiles() * eHeightmapTemplateData::kTileVerts;
    platform.Write(count);
    {
        cWriteBlock vertices(file, 1);
        for (int i = 0; i < count; ++i) {
            const int16_t vertex[4] = {0, 0, 16384, int16_t(i * 37)};
            vertices.Write(4, vertex);
        }
    }
    const cWriteBlock fixedFunction(file, 1);
}

// A heightmap template and its heightmap, as the heightmap target reads them (each twice),
// built from a flat height file of 33 and of 17 samples a side; the one of 17 also with
// its vertices prebuilt in the template's platform block.
void WriteHeightmapSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    cDynamicMemPool pool("seeds heightmapBlocks", 1024 * 1024, 0);
    // Built from a height file, so the seeds hold their tiles and the collision shape.
    cFile::SetDataDirectory(folder.GetRoot().c_str());
    const std::vector<float> samples(65 * 65, 0.25f);
    eHeightFile::Write(cFilename("%s/%s/flat.raw", folder.GetRoot().c_str(), eHeightmapTemplate::kFolder), 65,
        samples.data());
    // 65 samples a side would write more than the target reads.
    for (const int size : {eHeightmapTemplate::kSize33, eHeightmapTemplate::kSize17}) {
        eHeightmapTemplate* const heightmapTemplate = eHeightmapTemplate::New(&pool, nullptr);
        heightmapTemplate->SetFilename(cFilename("flat.raw"));
        heightmapTemplate->SetSize(size);
        heightmapTemplate->CreateData();
        eGeom* heightmap = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, heightmapTemplate, &heightmap);
        const auto writeHeightmapTwice = [&](cFile& file) {
            heightmap->Write(file);
            heightmap->Write(file);
        };
        const bool small = size == eHeightmapTemplate::kSize17;
        seeds.WriteDataFile(small ? "size17" : "size33", [&](cFile& file) {
            WriteEachTwice(file, {heightmapTemplate});
            writeHeightmapTwice(file);
        });
        if (small) {
            seeds.WriteDataFile("prebuilt17", [&](cFile& file) {
                WritePrebuiltHeightmapTemplate(file, *heightmapTemplate);
                WritePrebuiltHeightmapTemplate(file, *heightmapTemplate);
                writeHeightmapTwice(file);
            });
        }
        delete heightmap;
        delete heightmapTemplate;
    }
}

// Height files behind the window head (X offset, rows below, size): a ramp of 33 × 33
// read by a 17-sample window inside it, and the same file read past its edges.
void WriteHeightFileSeeds(const SeedFolder& seeds)
{
    struct Seed {
        const char* name;
        int32_t head[3];
    };
    for (const Seed& seed : {Seed {"inside", {4, 8, 17}}, Seed {"pastEdges", {24, 20, 17}}}) {
        std::string bytes(reinterpret_cast<const char*>(seed.head), sizeof(seed.head));
        for (int i = 0; i < 33 * 33; ++i) {
            const float sample = static_cast<float>(i % 33) / 32.0f;
            bytes.append(reinterpret_cast<const char*>(&sample), sizeof(sample));
        }
        seeds.Write(seed.name, bytes);
    }
}

// The configuration of each platform family, the foundation's and then the engine's, as the
// configuration target reads them: with defaults, and with names, identifiers, the update
// rate, the screen and the image format changed.
void WriteConfigSeeds(const SeedFolder& seeds)
{
    for (const bool changed : {false, true}) {
        cConfigPC pc(nullptr);
        cConfigGC gc(nullptr);
        cConfigWii wii(nullptr);
        cConfigPS2 ps2(nullptr);
        cConfigPSP psp(nullptr);
        eConfigBase engine(nullptr);
        eConfigPS2 enginePs2(nullptr);
        eConfigPS3 enginePs3(nullptr);
        eConfigPSP enginePsp(nullptr);
        eConfigXbox engineXbox(nullptr);
        if (changed) {
            pc.GetProperties()->FindProperty("Company Name")->SetValue(pc, "Seed Works");
            gc.GetProperties()->FindProperty("Company Id")->SetValue(gc, "QV");
            gc.GetProperties()->FindProperty("Game Ids")->SetValue(gc, "GQVP", cConfigGC::kEurope);
            wii.GetProperties()->FindProperty("Game Ids")->SetValue(wii, "RQVJ", cConfigGC::kJapan);
            ps2.GetProperties()->FindProperty("Product Ids")->SetValue(ps2, "SLES-54321", 1);
            psp.GetProperties()->FindProperty("Product Ids")->SetValue(psp, "ULUS10001", 0);
            eConfigBase* const engines[] = {&engine, &enginePs2, &enginePs3, &enginePsp, &engineXbox};
            for (eConfigBase* config : engines) {
                const cPropertyGroup* const properties = config->GetProperties();
                properties->FindProperty("Update Time")->SetValue(*config, int32_t {eConfigBase::k60Hz});
                properties->FindProperty("Resolution")->SetValue(*config, int32_t {eConfigBase::k1280x720});
                properties->FindProperty("Image File Format")->SetValue(*config, int32_t {eConfigBase::kPNG});
            }
            enginePsp.GetProperties()->FindProperty("Mipmap TriLinear")->SetValue(enginePsp, true);
        }
        seeds.WriteDataFile(changed ? "changed" : "defaults", [&](cFile& file) {
            WriteEachTwice(file, {&pc, &gc, &wii, &ps2, &psp, &engine, &enginePs2, &enginePs3, &enginePsp, &engineXbox});
        });
    }
}

// A light of each kind, as the static-light target reads them: with defaults, and placed,
// tinted and shaped.
void WriteStaticLightSeeds(const SeedFolder& seeds)
{
    for (const bool shaped : {false, true}) {
        eStaticPointLight point(nullptr);
        eStaticSpotLight spot(nullptr);
        eStaticSurfaceLight surface(nullptr);
        eStaticSkyLight sky(nullptr);
        eStaticSunLight sun(nullptr);
        if (shaped) {
            const mOCS placed(mVec3(4.0f, -2.0f, 6.0f), mBasis(mVec3(1, 0, 0), mVec3(0, 0, 1), mVec3(0, -1, 0)));
            for (eStaticLight* light : {static_cast<eStaticLight*>(&point), static_cast<eStaticLight*>(&spot),
                     static_cast<eStaticLight*>(&surface), static_cast<eStaticLight*>(&sky),
                     static_cast<eStaticLight*>(&sun)}) {
                light->SetIntensity(2.5f);
                light->SetColor(eColor(0xFF80C040u));
                light->SetFrame(placed);
            }
            spot.SetFov(30.0f);
            surface.SetSize(mVec2(2.0f, 0.5f));
            sky.SetDomeAngle(120.0f);
            sun.SetHeadingPitch(45.0f, -30.0f);
        }
        seeds.WriteDataFile(shaped ? "shaped" : "defaults",
            [&](cFile& file) { WriteEachTwice(file, {&point, &spot, &surface, &sky, &sun}); });
    }
}

// A texture map and a bump-offset map, as the texture target reads them: with defaults, and
// named after an image with their options changed.
void WriteTextureSeeds(const SeedFolder& seeds)
{
    for (const bool named : {false, true}) {
        eTextureMap map(nullptr);
        eBumpOffsetMap bumps(nullptr);
        if (named) {
            map.SetName("stone");
            map.SetFormat(eTexture::kAlpha);
            map.SetWrapMode(eTexture::kClampXY);
            map.GetProperties()->FindProperty("MipMaps")->SetValue(map, true);
            bumps.SetName("ripples");
            bumps.GetProperties()->FindProperty("Bump Height")->SetValue(bumps, 4.0f);
        }
        seeds.WriteDataFile(named ? "named" : "defaults", [&](cFile& file) { WriteEachTwice(file, {&map, &bumps}); });
    }
}

// A decal system written twice, as the decal target reads it.
void WriteDecalSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("seed decals", 256 * 1024, 0);
    eDecalSystem* const decals = eDecalSystem::New(&pool, nullptr);
    seeds.WriteDataFile("defaults", [&](cFile& file) { WriteEachTwice(file, {decals}); });
    delete decals;
}

// A weather effect template, a weather system and a weather effect, each written twice as
// the weather target reads them: with defaults, and with every field away from its default
// and the system listing two templates.
void WriteWeatherSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("seed weather", 256 * 1024, 0);
    for (const bool shaped : {false, true}) {
        eWeatherEffectTemplate weather(nullptr);
        eWeatherSystem* const system = eWeatherSystem::New(&pool, nullptr);
        eWeatherEffect effect(nullptr);
        if (shaped) {
            weather.SetMaxParticles(64);
            weather.SetEmission(30.0f, -60.0f, 4.0f);
            weather.SetParticleSize(0.25f);
            weather.SetFades(1.0f, 2.0f, 30.0f, 5.0f);
            weather.SetWindInfluence(2.0f, 10.0f);
            weather.SetMotionBlur(true, 5.0f, 1.0f, 8.0f, 40.0f);
            system->GetGeomTemplates().SetSize(2, cHandleT<eWeatherEffectTemplate>());
            system->SetWindHeading(45.0f, 10.0f);
            system->SetWindPitch(-20.0f, 5.0f);
            system->SetWindVelocity(8.0f, 20.0f);
            system->SetWindChangeRate(1200, 10.0f);
        }
        seeds.WriteDataFile(shaped ? "shaped" : "defaults",
            [&](cFile& file) { WriteEachTwice(file, {&weather, system, &effect}); });
        delete system;
    }
}

// A camera effect written twice as its target reads it: without layers, and with two
// layers, one adjusting its texture coordinates, and its velocity scaling on.
void WriteCameraEffectSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("seed camera effects", 256 * 1024, 0);
    for (const bool layered : {false, true}) {
        eCameraEffect* const effect = eCameraEffect::New(&pool, nullptr);
        if (layered) {
            effect->SetName("heat haze");
            effect->SetScaleWithVelocity(true, 0.2f, 0.9f, 12.0f, 40.0f);
            for (const eCameraEffectLayer::eCELayer drawLayer : {eCameraEffectLayer::kPreScene, eCameraEffectLayer::kPostScene}) {
                eCameraEffectLayer* const layer = eCameraEffectLayer::New(&pool, nullptr);
                layer->SetLayer(drawLayer);
                layer->SetAdjustTexCoords(drawLayer == eCameraEffectLayer::kPostScene);
                effect->GetLayers().Add(layer);
            }
        }
        seeds.WriteDataFile(layered ? "layered" : "empty", [&](cFile& file) { WriteEachTwice(file, {effect}); });
        delete effect;
    }
}

// A camera's effect slots streamed: all off, and three slots fading in, fading out and on.
void WriteCameraEffectSlotSeeds(const SeedFolder& seeds)
{
    for (const bool fading : {false, true}) {
        eCameraEffectMgr slots;
        if (fading) {
            slots.EnableEffect(0, true, 300, {});
            slots.EnableEffect(1, true, 0, {});
            slots.EnableEffect(2, true, 0, {});
            slots.EnableEffect(2, false, 120, {});
            slots.Update(60);
        }
        uint8_t bytes[256] = {};
        cOutStream out(bytes, sizeof(bytes), false);
        slots.Write(out);
        seeds.Write(fading ? "fading" : "off", std::string(reinterpret_cast<const char*>(bytes), out.NumBytesWritten()));
    }
}

// A lens flare written twice as its target reads it: without sprites, and with three
// sprites along the ray, one turning with the screen position, and a narrower mask.
void WriteLensFlareSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("seed lens flares", 256 * 1024, 0);
    for (const bool filled : {false, true}) {
        eLensFlare* const flare = eLensFlare::New(&pool, nullptr);
        if (filled) {
            flare->SetName("sun");
            flare->SetSurfaceMaskToHit(cBitmask(0x0F));
            for (const float offset : {1.0f, 0.3f, -0.6f}) {
                eLensFlareSprite* const sprite = eLensFlareSprite::New(&pool, nullptr);
                sprite->SetPlacement(offset, 0.5f, 0.8f, 90.0f);
                sprite->SetFlag(eLensFlareSprite::kRotateX, offset < 0.0f);
                flare->GetSprites().Add(sprite);
            }
        }
        seeds.WriteDataFile(filled ? "filled" : "empty", [&](cFile& file) { WriteEachTwice(file, {flare}); });
        delete flare;
    }
}

// A fire particle template of the fuzz kind written twice as its target reads it, then an
// instance of it written twice: with the defaults, and with near fading off, a short far
// fade and a larger particle count.
void WriteFireParticleTemplateSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("seed fire particles", 256 * 1024, 0);
    for (const bool shaped : {false, true}) {
        tFireParticleSysTemplate fireTemplate(nullptr);
        if (shaped) {
            fireTemplate.SetNearFadeDist0(0.5f);
            fireTemplate.SetNearFadeDist1(0.0f);
            fireTemplate.SetFarFadeDist(80.0f);
            fireTemplate.maxParticles = 64;
        }
        eGeom* instance = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &fireTemplate, &instance);
        seeds.WriteDataFile(shaped ? "shaped" : "defaults",
            [&](cFile& file) { WriteEachTwice(file, {&fireTemplate, instance}); });
        delete instance;
    }
}

// A standard particle-system material twice, as the particle material target reads it: with
// its defaults, and additive, two-sided, without depth test, tinted, with a multipass list
// of one empty entry.
void WriteParticleMtlSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("seed particle materials", 64 * 1024, 0);
    for (const bool filled : {false, true}) {
        eStandardParticleSystemMtl* const material = eStandardParticleSystemMtl::New(&pool, nullptr);
        if (filled) {
            material->SetName("flames");
            material->SetBlendMode(eMaterial::kBlendAdd);
            material->SetCullMode(eGeomMtl::kCullTwoSided);
            material->SetGeometryFlag(eGeomMtl::kNoZTest | eGeomMtl::kAlphaTest, true);
            material->SetDiffuseColor(eColor(0xC0FF8020u));
            material->GetMultipassMaterials().SetSize(1, cHandleT<eGeomMtl>());
            material->CreateData();
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) { WriteEachTwice(file, {material}); });
        delete material;
    }
}

// A water hose template and a hose fog template, each written twice as their target reads
// them: with the defaults, and shaped: a segment of 12 variant quads that grows and fades,
// and a bending spray of 24 quads over 12 m without random turns.
void WriteWaterHoseTemplateSeeds(const SeedFolder& seeds)
{
    for (const bool shaped : {false, true}) {
        eFireParticleSysWaterHoseTemplate hose;
        eFireParticleSysWaterHoseFogTemplate fog;
        if (shaped) {
            hose.SetCount(12);
            hose.SetSizeStart(0.5f);
            hose.SetSizeEnd(2.0f);
            hose.SetSizeTol(10.0f);
            hose.SetOpagueTime(0.25f);
            hose.SetFadeTime(1.5f);
            hose.SetIsUsingQuads(true);
            fog.SetDensityStart(2.0f);
            fog.SetDensityEnd(2.0f);
            fog.SetMaxLength(12.0f);
            fog.SetSizeStart(0.5f);
            fog.SetSizeEnd(3.0f);
            fog.SetTurnSpeedScale(1.5f);
            fog.SetTurnCurveScale(0.5f);
            fog.SetOpaqueLength(4.0f);
            fog.SetOpacityEnd(0.25f);
            fog.SetUseRandomRotation(false);
        }
        seeds.WriteDataFile(shaped ? "shaped" : "defaults", [&](cFile& file) { WriteEachTwice(file, {&hose, &fog}); });
    }
}

// A simple smoke template written twice as its target reads it, then an instance of it
// written twice: with the defaults, and with a birth box, tolerances, colours and roll.
void WriteSmokeParticleTemplateSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("seed smoke particles", 256 * 1024, 0);
    for (const bool shaped : {false, true}) {
        eFireParticleSysSmokeSimpleTemplate smoke(nullptr);
        if (shaped) {
            smoke.SetEmitterSize(mVec3(0.5f, 0.5f, 0.25f));
            smoke.SetBirthRate(12);
            smoke.SetBirthRateTol(50.0f);
            smoke.SetParticleLifetime(3.0f);
            smoke.SetParticleLifetimeTol(20.0f);
            smoke.SetColorStart(eColor(0xC0404040u));
            smoke.SetColorEnd(eColor(0x20A0A0A0u));
            smoke.SetSizeStart(0.5f);
            smoke.SetSizeEnd(2.0f);
            smoke.SetSizeTol(10.0f);
            smoke.SetRollRateStart(30.0f);
            smoke.SetRollRateEnd(-10.0f);
            smoke.SetRollRateTol(0.25f);
            smoke.SetSpeedStart(1.5f);
            smoke.SetSpeedEnd(0.5f);
            smoke.SetSpeedTol(15.0f);
        }
        eGeom* instance = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &smoke, &instance);
        seeds.WriteDataFile(shaped ? "shaped" : "defaults",
            [&](cFile& file) { WriteEachTwice(file, {&smoke, instance}); });
        delete instance;
    }
}

// The two gas-jet templates, each written twice, as the gas-jet particle target reads them:
// with their defaults, and shaped: coloured, a frame sheet of 2 x 2, a cone of 12 degrees,
// tolerances and a spinning roll.
void WriteGasJetParticleTemplateSeeds(const SeedFolder& seeds)
{
    for (const bool shaped : {false, true}) {
        eFireParticleSysGasJetTemplate jet(nullptr);
        eFireParticleSysGasJetStraightTemplate straight(nullptr);
        if (shaped) {
            jet.SetColorStart(eColor(0xFFFFA040u));
            jet.SetColorEnd(eColor(0x00FF2000u));
            jet.SetBirthRate(50);
            jet.SetParticleLifetimeTol(40.0f);
            jet.SetFrameXCount(2);
            jet.SetFrameYCount(2);
            jet.SetRollRateStart(90.0f);
            jet.SetRollRateEnd(-45.0f);
            jet.SetRollRateTol(3.0f);
            jet.SetSpeedEnd(4.0f);
            straight.SetColorStart(eColor(0xFF40A0FFu));
            straight.SetBirthRate(80);
            straight.SetConeAngle(12.0f);
            straight.SetSizeTol(50.0f);
            straight.SetFrameYCount(2);
            straight.SetFrameRate(30);
        }
        seeds.WriteDataFile(shaped ? "shaped" : "defaults",
            [&](cFile& file) { WriteEachTwice(file, {&jet, &straight}); });
    }
}

// A steam template written twice as its target reads it, then a puff of it written twice:
// with the defaults, and with an emitter size, a long life, growth and a sinking speed.
void WriteSteamParticleTemplateSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("seed steam", 256 * 1024, 0);
    for (const bool shaped : {false, true}) {
        eFireParticleSysSteamTemplate steamTemplate(nullptr);
        if (shaped) {
            steamTemplate.SetEmitterSize(mVec3(0.5f, 0.25f, 0.0f));
            steamTemplate.SetParticleLifetime(1.5f);
            steamTemplate.SetSizeStart(0.2f);
            steamTemplate.SetSizeEnd(3.0f);
            steamTemplate.SetSpeed(-1.0f);
        }
        eGeom* instance = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &steamTemplate, &instance);
        seeds.WriteDataFile(shaped ? "shaped" : "defaults",
            [&](cFile& file) { WriteEachTwice(file, {&steamTemplate, instance}); });
        delete instance;
    }
}

// A burning-object fire template and a ground fire template, each written twice, as the
// flame template target reads them: with their defaults, and with a box, tolerances, a
// sprite sheet of 8 by 2 and fades of their own.
void WriteFlameParticleTemplateSeeds(const SeedFolder& seeds)
{
    for (const bool shaped : {false, true}) {
        eFireParticleSysFireDynObjTemplate dynObj(nullptr);
        eFireParticleSysFireGroundTemplate ground(nullptr);
        if (shaped) {
            for (eFlameParticleSysTemplate* const flame : {static_cast<eFlameParticleSysTemplate*>(&dynObj),
                     static_cast<eFlameParticleSysTemplate*>(&ground)}) {
                flame->SetEmitterSize(mVec3(1.0f, 2.0f, 0.5f));
                flame->SetParticleLifetimeTol(20.0f);
                flame->SetBirthRate(45);
                flame->SetRollRateStart(-90.0f);
                flame->SetRollRateTol(0.25f);
                flame->SetAlphaEnd(0.0f);
                flame->SetFrameXCount(8);
                flame->SetFrameYCount(2);
                flame->SetSizeTol(30.0f);
                flame->SetConvergeSpeedEnd(0.5f);
            }
        }
        seeds.WriteDataFile(shaped ? "shaped" : "defaults",
            [&](cFile& file) { WriteEachTwice(file, {&dynObj}); WriteEachTwice(file, {&ground}); });
    }
}

} // namespace

// The loader-job target's seeds: the game's and the map's file seeds just written, each
// behind the byte that picks its job (0 the game's, 1 the map's).
void WriteLoaderJobSeeds(const std::filesystem::path& root)
{
    const SeedFolder seeds(root, "loaderJobs");
    struct Job {
        const char* target;
        char pick;
        const char* name;
    };
    for (const Job& job : {Job {"gameFile", 0, "game-"}, Job {"mapFile", 1, "map-"}}) {
        for (const char* seed : {"file-empty", "file-filled"}) {
            std::ifstream in(root / job.target / seed, std::ios::binary);
            const std::string file {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            seeds.Write((std::string(job.name) + seed).c_str(), std::string(1, job.pick) + file);
        }
    }
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: emFuzzSeeds <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    WriteXmlSeeds(SeedFolder(root, "xmlText"));
    WriteXmlFileSeeds(SeedFolder(root, "xmlFile"));
    WriteDataFileSeeds(SeedFolder(root, "dataFile"));
    WriteLocalizedSeeds(SeedFolder(root, "localizedFile"));
    WriteBitStreamSeeds(SeedFolder(root, "bitStream"));
    WriteMaterialBlockSeeds(SeedFolder(root, "materialBlocks"));
    WriteRenderTargetSeeds(SeedFolder(root, "renderTargetBlocks"));
    WriteNavDataSeeds(SeedFolder(root, "navData"));
    WriteSpriteMtlSeeds(SeedFolder(root, "spriteMtlBlocks"));
    WriteWaveSeeds(SeedFolder(root, "waveFile"));
    WriteSoundDataSeeds(SeedFolder(root, "soundDataBlocks"));
    WriteFontSeeds(SeedFolder(root, "fontBlocks"));
    WriteFontTextSeeds(SeedFolder(root, "fontText"));
    WriteGeomBlockSeeds(SeedFolder(root, "geomBlocks"));
    WriteSettingsSeeds(SeedFolder(root, "settings"));
    WriteSettingsConsumerSeeds(SeedFolder(root, "settingsConsumers"));
    WriteSaveFileSeeds(SeedFolder(root, "saveFile"));
    WriteSaveFolderSeeds(SeedFolder(root, "saveFolder"));
    WriteLightGridSeeds(SeedFolder(root, "lightGrid"));
    WriteLineSeeds(SeedFolder(root, "consoleCommand"), SeedFolder(root, "commandLine"), SeedFolder(root, "dataPath"));
    WriteCaptureRequestSeeds(SeedFolder(root, "captureRequest"));
    WriteLookAtSeeds(SeedFolder(root, "lookAtBlocks"));
    WriteAnimationSeeds(SeedFolder(root, "animationBlocks"));
    WriteMeshBlockSeeds(SeedFolder(root, "meshBlocks"));
    WriteDynamicMeshSeeds(SeedFolder(root, "dynamicMeshBlocks"));
    WriteBspTreeSeeds(SeedFolder(root, "bspTree"));
    WriteRoomWorldSeeds(SeedFolder(root, "roomWorld"));
    WriteStaticModelSeeds(SeedFolder(root, "staticModelBlocks"));
    WriteCurveBlockSeeds(SeedFolder(root, "curveBlocks"));
    WriteSkySeeds(SeedFolder(root, "skyBlocks"));
    WriteDynamicModelSeeds(SeedFolder(root, "dynamicModelBlocks"));
    WritePhysicsControllerSeeds(SeedFolder(root, "physicsControllerBlocks"));
    WriteShapeBlockSeeds(SeedFolder(root, "shapeBlocks"));
    WriteSurfaceTableSeeds(SeedFolder(root, "surfaceTableBlocks"));
    WriteVolumeSeeds(SeedFolder(root, "volumeBlocks"));
    WriteRedrawBlockSeeds(SeedFolder(root, "redrawBlocks"));
    WriteMeshShapeSeeds(SeedFolder(root, "meshShapeBlocks"));
    WriteHeightmapShapeSeeds(SeedFolder(root, "heightmapShapeBlocks"));
    WriteHeightmapSeeds(SeedFolder(root, "heightmapBlocks"));
    WriteHeightFileSeeds(SeedFolder(root, "heightFile"));
    WriteConfigSeeds(SeedFolder(root, "configBlocks"));
    WriteStaticLightSeeds(SeedFolder(root, "staticLightBlocks"));
    WriteTextureSeeds(SeedFolder(root, "textureBlocks"));
    WriteScriptSeeds(SeedFolder(root, "scriptBlocks"));
    WriteEnumerationSeeds(SeedFolder(root, "enumerationBlocks"));
    WriteStringTableSeeds(SeedFolder(root, "stringTableBlocks"));
    WriteSetSeeds(SeedFolder(root, "setBlocks"));
    WriteScriptDataSeeds(SeedFolder(root, "scriptData"));
    WriteGameConfigSeeds(SeedFolder(root, "gameConfig"));
    WriteStorefrontSeeds(SeedFolder(root, "storefrontAccount"));
    WriteTimerTriggerSeeds(SeedFolder(root, "timerTriggerBlocks"));
    WriteStateMachineSeeds(SeedFolder(root, "stateMachineBlocks"));
    WriteTableTemplateSeeds(SeedFolder(root, "tableTemplateBlocks"));
    WriteDecalSeeds(SeedFolder(root, "decalBlocks"));
    WriteWeatherSeeds(SeedFolder(root, "weatherBlocks"));
    WriteCameraEffectSeeds(SeedFolder(root, "cameraEffectBlocks"));
    WriteCameraEffectSlotSeeds(SeedFolder(root, "cameraEffectSlots"));
    WriteLensFlareSeeds(SeedFolder(root, "lensFlareBlocks"));
    WriteNetPacketSeeds(SeedFolder(root, "netPackets"));
    WritePlayerStateSeeds(SeedFolder(root, "playerState"));
    WriteGameFileSeeds(SeedFolder(root, "gameFile"));
    WriteViewportSeeds(SeedFolder(root, "viewportBlocks"));
    WriteSubGeomSeeds(SeedFolder(root, "subGeomBlocks"));
    WriteWidgetSeeds(SeedFolder(root, "widgetBlocks"));
    WriteDialogSeeds(SeedFolder(root, "dialogBlocks"));
    WriteDialogStreamSeeds(SeedFolder(root, "dialogStream"));
    WriteInterfaceStreamSeeds(SeedFolder(root, "uiStream"));
    WriteRoomInstanceSeeds(SeedFolder(root, "roomInstanceBlocks"));
    WriteMapFileSeeds(SeedFolder(root, "mapFile"));
    WriteLoaderJobSeeds(root);
    WriteRegionFileSeeds(SeedFolder(root, "regionFile"));
    WriteLoadingScreenSeeds(SeedFolder(root, "loadingScreen"));
    WriteProfileFileSeeds(SeedFolder(root, "profileFile"));
    WriteMapReplicationSeeds(SeedFolder(root, "mapReplication"));
    WriteDynamicObjectSeeds(SeedFolder(root, "dynamicObjects"));
    WriteEntityReplicationSeeds(SeedFolder(root, "entityReplication"));
    WriteEntityMessageSeeds(SeedFolder(root, "entityMessages"));
    WriteControllerReplicationSeeds(SeedFolder(root, "entityReplication"), SeedFolder(root, "entityMessages"));
    WriteProfileOptionsSeeds(SeedFolder(root, "profileOptions"));
    WriteSaveGameSeeds(SeedFolder(root, "saveGame"));
    WriteEntityTemplateSeeds(SeedFolder(root, "entityTemplate"));
    WriteControllerTemplateSeeds(SeedFolder(root, "controllerTemplateBlocks"));
    WriteCreatureControllerTemplateSeeds(SeedFolder(root, "controllerTemplateBlocks"));
    WriteCreatureMovementSeeds(SeedFolder(root, "creatureMovement"));
    WriteConcreteControllerTemplateSeeds(SeedFolder(root, "controllerTemplateBlocks"));
    WriteAnimationConfigSeeds(SeedFolder(root, "animationConfigBlocks"));
    WriteFireDataSeeds(SeedFolder(root, "fireDataBlocks"));
    WriteFireVolumeSeeds(SeedFolder(root, "fireVolumeBlocks"));
    WriteSurfaceFireSeeds(SeedFolder(root, "surfaceFireBlocks"));
    WriteGameSurfaceSeeds(SeedFolder(root, "gameSurfaceBlocks"));
    WriteAttackSeeds(SeedFolder(root, "attackBlocks"));
    WriteEntitySeeds(SeedFolder(root, "entityBlocks"));
    WriteSubscriberSeeds(SeedFolder(root, "subscriberBlocks"));
    WritePartialControllerTemplateSeeds(SeedFolder(root, "partialControllerTemplateBlocks"));
    WriteScorchFileSeeds(SeedFolder(root, "scorchFile"));
    WriteSpreaderFireSeeds(SeedFolder(root, "spreaderFireBlocks"));
    WriteHumanFireSeeds(SeedFolder(root, "humanFireBlocks"));
    WriteExplodeableFireSeeds(SeedFolder(root, "explodeableFireBlocks"));
    WriteDynamicObjectFireSeeds(SeedFolder(root, "dynamicObjectFireBlocks"));
    WriteGasJetFireSeeds(SeedFolder(root, "gasJetFireBlocks"));
    WriteFireParticleTemplateSeeds(SeedFolder(root, "fireParticleTemplateBlocks"));
    WriteFirePathSeeds(SeedFolder(root, "firePathBlocks"));
    WriteParticleMtlSeeds(SeedFolder(root, "particleMtlBlocks"));
    WriteWaterHoseTemplateSeeds(SeedFolder(root, "waterHoseTemplateBlocks"));
    WriteSmokeParticleTemplateSeeds(SeedFolder(root, "smokeParticleTemplateBlocks"));
    WriteGasJetParticleTemplateSeeds(SeedFolder(root, "gasJetParticleTemplateBlocks"));
    WriteSteamParticleTemplateSeeds(SeedFolder(root, "steamParticleTemplateBlocks"));
    WriteFlameParticleTemplateSeeds(SeedFolder(root, "flameParticleTemplateBlocks"));
    return 0;
}
