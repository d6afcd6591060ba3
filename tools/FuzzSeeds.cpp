// Writes the seed corpus of every fuzz target with the system's own writers:
//   emFuzzSeeds <folder>    fills <folder>/<target>/ (fuzz/corpus in the source tree).
// Each seed is small and valid, so the fuzzer starts from forms the readers accept.

#include "support/FuzzGeoms.h"
#include "support/FuzzMaterials.h"
#include "support/FuzzObjects.h"
#include "support/FuzzSupport.h"

#include "eRuntime/render/eSpriteMtlSet.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/render/material/eFrameBufferTexture.h"
#include "eRuntime/render/material/eGeomMtlSet.h"
#include "eRuntime/render/material/eRenderTarget.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cXML.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/platform/cConfigPC.h"
#include "settings/osSettingsFile.h"
#include "settings/osSettingsNode.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class SeedFolder {
public:
    SeedFolder(const std::filesystem::path& root, const char* target) : m_folder(root / target)
    {
        std::filesystem::create_directories(m_folder);
    }

    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream out(m_folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path m_folder;
};

std::string WrittenXml(const cXML& xml)
{
    std::vector<char> buffer(4096);
    return xml.ToString(buffer.data(), static_cast<int>(buffer.size())) < 0 ? std::string() : buffer.data();
}

void WriteXmlSeeds(const SeedFolder& seeds)
{
    cXML config;
    config.SetText("config.video@width", "640", true);
    config.SetText("config.video@height", "480", true);
    config.SetText("config.audio.volume", "0.8", true);
    seeds.Write("config", "config.video@width\n" + WrittenXml(config));

    cXML list;
    list.SetText("menu.item[0]@id", "start", true);
    list.SetText("menu.item[1]@id", "load", true);
    list.SetText("menu.item[1]", "Load <saved> game & \"go\"", true);
    list.SetText("menu.item[2]@id", "quit", true);
    seeds.Write("repeats", "menu.item[@id=\"load\"]\n" + WrittenXml(list));

    cXML nested;
    nested.SetText("a.b.c.d@e", "deep", true);
    nested.SetText("a.b.c.d.f", "text", true);
    seeds.Write("nested", "a.b[0].c\n" + WrittenXml(nested));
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
    };
    for (const Case& seed : {Case {"empty", 0}, Case {"one", 1}, Case {"three", 3}}) {
        fFactory* const factory = fFactory::New(&pool, nullptr);
        factory->SetGUID(cGUID(0xF022, 1));
        pool.SetFactory(factory);
        cObject* previous = nullptr;
        for (int i = 0; i < seed.objects; ++i) {
            auto* const datum = static_cast<fDatum*>(
                factory->CreateObject(fDatum::Type(), cGUID(0xDA7A, i + 1), false, 0, true));
            datum->SetName(i == 0 ? "first" : "later");
            datum->SetValue(100 + i);
            if (previous != nullptr) {
                datum->SetRef(previous->GetHandle());
            }
            if (i == 0) {
                cNamed* const named = cNamed::New(&pool, datum);
                named->SetName("embedded");
                datum->SetEmbedded(named);
            } else if (i == 1) {
                datum->SetEmbedded(cConfigPC::New(&pool, datum));
            }
            previous = datum;
        }
        cStr path;
        factory->GetFilename(&path);
        factory->Save();
        std::ifstream in(path.Get(), std::ios::binary);
        seeds.Write(seed.name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        pool.SetFactory(nullptr);
        delete factory;
    }
}

// A geometry material followed by a geometry material set, as the material-block target
// reads them: one with defaults and empty lists, one with unresolved entries in every list.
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
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(withLists ? "lists" : "defaults",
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
        if (withOptions) {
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
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(withOptions ? "options" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// A standard sprite material twice and a sprite material set, as the sprite target reads
// them: one seed with defaults, one animated (with its generator) holding a set of two.
void WriteSpriteMtlSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.mtl").string();
    // The material makes its generator in the pool that holds it.
    cDynamicMemPool pool("seeds spriteMtlBlocks", 64 * 1024, 0);
    for (const bool animated : {false, true}) {
        eStandardSpriteMtl& material = *eStandardSpriteMtl::New(&pool, nullptr);
        eSpriteMtlSet set(nullptr);
        if (animated) {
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
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        seeds.Write(animated ? "animated" : "defaults",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        delete &material;
    }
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: emFuzzSeeds <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    WriteXmlSeeds(SeedFolder(root, "xmlText"));
    WriteDataFileSeeds(SeedFolder(root, "dataFile"));
    WriteBitStreamSeeds(SeedFolder(root, "bitStream"));
    WriteMaterialBlockSeeds(SeedFolder(root, "materialBlocks"));
    WriteRenderTargetSeeds(SeedFolder(root, "renderTargetBlocks"));
    WriteSpriteMtlSeeds(SeedFolder(root, "spriteMtlBlocks"));
    WriteGeomBlockSeeds(SeedFolder(root, "geomBlocks"));
    WriteSettingsSeeds(SeedFolder(root, "settings"));
    WriteLineSeeds(SeedFolder(root, "consoleCommand"), SeedFolder(root, "commandLine"), SeedFolder(root, "dataPath"));
    return 0;
}
