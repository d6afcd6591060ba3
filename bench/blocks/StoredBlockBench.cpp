// Stored blocks of five typical classes: 10,000 objects of each, set away from their
// defaults, written into a data file one block after another through their own Write and
// read back through their own Read into 10,000 other objects, against the C library moving
// the same file's bytes whole (fwrite, and fread into memory of its own), timed in turns
// within one benchmark so that all four see the same machine load. The classes: an NPC
// biped's controller template, a surface fire template, a text control, a one-pass model
// material and a geometry curve template. What they refer to lives in a pool of its own in
// the object table, as a map's loaded objects do, so the references are read as names of
// live objects, not as embedded copies.
// Counters: nanoseconds per block for the four, and the C library's time / the blocks' for
// writing and reading. Before timing, the objects read are written again and must give the
// bytes they were read from (see Prepare).

#include "gcKernel/entity/controller/gcNPCBipedControllerTemplate.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/ui/gcUITextControl.h"

#include "eRuntime/geom/eGeomCurveTemplate.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eStandardGeomTrailMtl.h"
#include "eRuntime/render/material/eTexCoordGen.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

#include "shared/FreadWhole.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kBlocks = 10000; // objects of one class per file

template <typename Function>
double TimeSeconds(Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sets the editor property name of object; false when the class shows no such property of
// V's type.
template <class V>
bool SetProperty(cBase& object, const char* name, const V& value)
{
    const cPropertyDesc* const property = object.GetProperties()->FindProperty(name);
    return property != nullptr && property->SetValue(object, value);
}

// The objects the samples refer to: made in a pool of their own and filed in the object
// table under fixed GUIDs for as long as the library lives.
class ReferencedObjects {
public:
    ReferencedObjects()
    {
        lowLevel = File(gcStateMachine::New(&m_pool, nullptr), "Walk");
        highLevel = File(gcStateMachine::New(&m_pool, nullptr), "Patrol");
        wood = File(gcFlammableMaterial::New(&m_pool, nullptr), "Wood");
        for (gcFlameSurfaceTemplate*& level : flameLevels) {
            level = File(gcFlameSurfaceTemplate::New(&m_pool, nullptr), "Level");
        }
        planks = File(gcSurface::New(&m_pool, nullptr), "Planks");
        button = File(eSprite::New(&m_pool, nullptr), "Button");
        trail = File(eStandardGeomTrailMtl::New(&m_pool, nullptr), "Trail");
    }
    ~ReferencedObjects()
    {
        for (cObject* object : m_filed) {
            cManager::Remove(object);
            delete object;
        }
    }
    ReferencedObjects(const ReferencedObjects&) = delete;
    ReferencedObjects& operator=(const ReferencedObjects&) = delete;

    gcStateMachine* lowLevel;
    gcStateMachine* highLevel;
    gcFlammableMaterial* wood;
    gcFlameSurfaceTemplate* flameLevels[3];
    gcSurface* planks;
    eSprite* button;
    eStandardGeomTrailMtl* trail;

private:
    template <class T>
    T* File(T* object, const char* name)
    {
        object->SetName(name);
        object->SetGUID(cGUID(0x5B10C000u + static_cast<uint32_t>(m_filed.size()), 0xBE7C));
        cManager::Add(object);
        m_filed.push_back(object);
        return object;
    }

    cDynamicMemPool m_pool {"StoredBlockBench references", 8u << 20, 0};
    std::vector<cObject*> m_filed;
};

// Each sample names its class and fills a new object with values other than the defaults;
// false when the class no longer offers one of them.
struct NPCBipedControllerTemplate {
    using Class = gcNPCBipedControllerTemplate;
    static constexpr const char* kName = "gcNPCBipedControllerTemplate";
    static bool Fill(Class& object, const ReferencedObjects& objects)
    {
        object.SetAllowPitchChange(true);
        object.SetStateMachine(Class::kLowLevel, cHandleT<gcStateMachine>(objects.lowLevel));
        object.SetStateMachine(Class::kHighLevel, cHandleT<gcStateMachine>(objects.highLevel));
        return SetProperty(object, "HPR Rot Dampening", mVec3(0.5f, 0.25f, 0.75f)) &&
               SetProperty(object, "HP Move Dampening", mVec2(0.6f, 0.4f)) &&
               SetProperty(object, "MovementScale Dampening", 0.3f);
    }
};

struct FireContSurfaceTemplate {
    using Class = gcFireContSurfaceTemplate;
    static constexpr const char* kName = "gcFireContSurfaceTemplate";
    static bool Fill(Class& object, const ReferencedObjects& objects)
    {
        object.SetName("Wooden floor");
        object.SetFlammableMaterial(cHandleT<gcFlammableMaterial>(objects.wood));
        object.SetSurfaceType(cHandleT<eSurface>(objects.planks));
        Class::FlameTemplates& levels = object.GetFlameTemplates();
        levels.SetSize(3, cHandleT<gcFlameSurfaceTemplate>());
        for (int i = 0; i < 3; ++i) {
            levels[i] = cHandleT<gcFlameSurfaceTemplate>(objects.flameLevels[i]);
        }
        return SetProperty(object, "Spread Delay", 2.5f);
    }
};

struct TextControl {
    using Class = gcUITextControl;
    static constexpr const char* kName = "gcUITextControl";
    static bool Fill(Class& object, const ReferencedObjects& objects)
    {
        object.SetName("Score");
        object.SetWidgetFlag(gcUIWidget::kFocusable, true);
        object.SetOrigin(eSprite::kUpperLeft);
        object.SetOffset(mVec2(40.0f, 24.0f));
        object.SetCellPadLeftTop(mVec2(2.0f, 3.0f));
        object.SetCellPadRightBottom(mVec2(4.0f, 5.0f));
        object.SetRoll(15.0f);
        object.SetOpacityByte(200);
        object.SetControlFlag(gcUIControl::kDropShadowSprite, true);
        object.SetSprite(gcUIControl::kEnabledSprite, cHandleT<eSprite>(objects.button));
        object.SetSpriteSize(0, 96.0f);
        object.SetSpriteSize(1, 20.0f);
        object.SetTextBufferSize(64);
        object.SetTextMarginsLeftTop(mVec2(3.0f, 1.0f));
        object.SetTextMarginsRightBottom(mVec2(3.0f, 2.0f));
        object.SetJustification(eSprite::kUpperCenter);
        object.SetTextColor(Class::kHighlightColor, eColor(0xFF20C0FFu));
        object.SetTextColor(Class::kShadowColor, eColor(0x80000000u));
        object.SetWordBreakWidth(200);
        object.SetTextControlFlag(Class::kWordBreak | Class::kDropShadowText, true);
        object.SetNumTextFloatParams(2);
        object.SetNumTextStringParams(1);
        object.SetTextStringParamSize(0, 32);
        return true;
    }
};

struct OnePassModelMtl {
    using Class = eOnePassModelMtl;
    static constexpr const char* kName = "eOnePassModelMtl";
    static bool Fill(Class& object, const ReferencedObjects& /*objects*/)
    {
        object.SetName("Brick wall");
        object.SetBlendMode(eMaterial::kBlendTransparent);
        object.SetLayer(eGeomMtl::kLayerOver);
        object.SetCullMode(eGeomMtl::kCullTwoSided);
        object.SetGeometryFlag(eGeomMtl::kAlphaTest, true);
        object.SetGeometryCullFlag(eGeomMtl::kCullReceiveDynamicLight, true);
        object.SetDiffuseColor(eColor(0xFFC08060u));
        object.SetEmissiveColor(eColor(0xFF101010u));
        object.SetMaterialType(Class::kTextureMatrix);
        eTexCoordGen* const generator = eTexCoordGen::New(cMemPool::GetPoolFromPtr(&object), &object);
        generator->GetWaveGen(eTexCoordGen::kRotate).Set(mWaveGen::mWaveFunction_Sin, 0.0f, 30.0f, 0.0f, 0.5f);
        object.SetTexCoordGen(generator);
        object.CreateData();
        return object.GetTexCoordGen() == generator;
    }
};

struct GeomCurveTemplate {
    using Class = eGeomCurveTemplate;
    static constexpr const char* kName = "eGeomCurveTemplate";
    static bool Fill(Class& object, const ReferencedObjects& objects)
    {
        object.SetName("Hose");
        object.SetFadeDistance(250.0f);
        object.SetMaterial(cHandleT<eGeomTrailMtl>(objects.trail));
        object.SetSubdivisions(24);
        object.SetTrailWidth(0.1f);
        object.SetTileTextureOverDistance(false);
        object.SetTextureTile(4.0f);
        object.SetControlPointOffsets(0.5f, 1.5f);
        object.SetSegmentJitter(0.02f);
        object.SetControlPointJitter(0.05f);
        object.SetControlJitterRate(cTimeValue(250));
        object.SetTaper(true, 40.0f, Class::kTaperStart);
        return true;
    }
};

template <class Class>
bool WriteBlocks(const char* path, const std::vector<Class*>& objects)
{
    cFile file;
    if (!file.Create(path)) {
        return false;
    }
    for (const Class* object : objects) {
        object->Write(file);
    }
    return file.Close(true);
}

template <class Class>
bool ReadBlocks(const char* path, const std::vector<Class*>& objects, cMemPool* pool)
{
    cFile file;
    if (!file.Open(path)) {
        return false;
    }
    bool read = true;
    for (Class* object : objects) {
        read = object->Read(file, pool) && read;
    }
    return file.Close(true) && read;
}

bool FwriteWhole(const char* path, const FreadBytes& bytes)
{
    std::FILE* const out = std::fopen(path, "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data.get(), 1, bytes.size, out) == bytes.size;
    return std::fclose(out) == 0 && written;
}

// The first offset at which the two files differ, or -1 when they hold the same bytes.
long FirstDifference(const FreadBytes& a, const FreadBytes& b)
{
    const size_t common = std::min(a.size, b.size);
    const auto [at, _] = std::mismatch(a.data.get(), a.data.get() + common, b.data.get());
    const size_t offset = static_cast<size_t>(at - a.data.get());
    return offset == common && a.size == b.size ? -1 : static_cast<long>(offset);
}

// Fills the objects to write with the sample's values and takes them through one write and
// read, so that they are as a load leaves them (a widget's flags word stores its pending first
// updates); then writes them into blocks.dat, whose bytes go to outBytes, reads that into the
// other objects and writes those into again.dat, which must hold the same bytes. What failed,
// or empty.
template <class Sample, class Class = typename Sample::Class>
std::string Prepare(const std::string& folder, const ReferencedObjects& referenced, const std::vector<Class*>& written,
                    const std::vector<Class*>& read, cMemPool* pool, FreadBytes* outBytes)
{
    for (Class* object : read) {
        if (object == nullptr || !Sample::Fill(*object, referenced)) {
            return "could not set the samples' values";
        }
    }
    const std::string blocksPath = folder + "/blocks.dat";
    const std::string againPath = folder + "/again.dat";
    if (!WriteBlocks(blocksPath.c_str(), read) || !ReadBlocks(blocksPath.c_str(), written, pool) ||
        !WriteBlocks(blocksPath.c_str(), written) || !ReadBlocks(blocksPath.c_str(), read, pool) ||
        !WriteBlocks(againPath.c_str(), read)) {
        return "could not write and read the blocks";
    }
    *outBytes = FreadWhole(blocksPath.c_str());
    const long differs = FirstDifference(*outBytes, FreadWhole(againPath.c_str()));
    return differs < 0 ? std::string() : "the objects read write other bytes, from offset " + std::to_string(differs);
}

template <class Sample>
void BM_StoredBlocksVersusWholeFile(benchmark::State& state)
{
    using Class = typename Sample::Class;
    std::string folder = (std::filesystem::temp_directory_path() / "emberlake-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const bool backups = cFileSystem::EnableBackups(false);
    const std::string blocksPath = folder + "/blocks.dat";
    const std::string plainPath = folder + "/plain.dat";
    {
        const ReferencedObjects referenced;
        cDynamicMemPool pool {"StoredBlockBench", 256u << 20, 0};
        std::vector<Class*> written;
        std::vector<Class*> read;
        for (int i = 0; i < kBlocks; ++i) {
            written.push_back(Class::New(&pool, nullptr));
            read.push_back(Class::New(&pool, nullptr));
        }
        FreadBytes bytes;
        const std::string failure = Prepare<Sample>(folder, referenced, written, read, &pool, &bytes);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
        }

        double writeSeconds = 0.0;
        double readSeconds = 0.0;
        double fwriteSeconds = 0.0;
        double freadSeconds = 0.0;
        for (auto _ : state) {
            writeSeconds += TimeSeconds([&] { benchmark::DoNotOptimize(WriteBlocks(blocksPath.c_str(), written)); });
            readSeconds += TimeSeconds([&] {
                if (!ReadBlocks(blocksPath.c_str(), read, &pool)) {
                    state.SkipWithError("a block did not read");
                }
            });
            fwriteSeconds += TimeSeconds([&] { benchmark::DoNotOptimize(FwriteWhole(plainPath.c_str(), bytes)); });
            freadSeconds += TimeSeconds([&] { benchmark::DoNotOptimize(FreadWhole(plainPath.c_str()).data.get()); });
        }
        const double blocks = static_cast<double>(state.iterations()) * kBlocks;
        state.counters["write_ns"] = writeSeconds * 1e9 / blocks;
        state.counters["read_ns"] = readSeconds * 1e9 / blocks;
        state.counters["fwrite_ns"] = fwriteSeconds * 1e9 / blocks;
        state.counters["fread_ns"] = freadSeconds * 1e9 / blocks;
        state.counters["bytes_per_block"] = static_cast<double>(bytes.size) / kBlocks;
        state.counters["fwrite/write"] = fwriteSeconds / writeSeconds;
        state.counters["fread/read"] = freadSeconds / readSeconds;

        // Newest first: the video platform searches its list of resolution handlers, which
        // every widget joins, from the newest.
        for (int i = kBlocks - 1; i >= 0; --i) {
            delete read[static_cast<size_t>(i)];
            delete written[static_cast<size_t>(i)];
        }
    }
    cFileSystem::EnableBackups(backups);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

template <class Sample>
void Register()
{
    const std::string name = std::string("BM_StoredBlocksVersusWholeFile/") + Sample::kName;
    benchmark::RegisterBenchmark(name.c_str(), BM_StoredBlocksVersusWholeFile<Sample>)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
}

const bool kStoredBlocksRegistered = [] {
    Register<NPCBipedControllerTemplate>();
    Register<FireContSurfaceTemplate>();
    Register<TextControl>();
    Register<OnePassModelMtl>();
    Register<GeomCurveTemplate>();
    return true;
}();

} // namespace
