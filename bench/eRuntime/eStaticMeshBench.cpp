// Loading static meshes: 1,000 of 5,000 triangles each, every one read from its data file,
// checked and uploaded into its vertex and index buffers (the engine's path), against the
// least that does the same by hand: fread of the same file and one glBufferData for each
// of the two buffers. Both finish the GL work of each iteration and free what they made.
// The device is the one the program's main opens.

#include "builders/StaticMeshBuilder.h"

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include "osGpu/osGpuContext.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kMeshes = 1000;
constexpr GridMeshShape kShape {50, 10.0f}; // 2 × 50 × 50 = 5,000 triangles

// A folder of kMeshes mesh files, made once, with where their two arrays lie in each file
// (the same place in all of them).
class MeshFolder {
public:
    MeshFolder()
    {
        m_root = std::filesystem::temp_directory_path() / "emberlake-mesh-bench";
        std::filesystem::create_directories(m_root);
        cDynamicMemPool pool("MeshBench writer", 4 * 1024 * 1024, 0);
        eStaticMesh mesh(nullptr);
        BuildGridMesh(mesh, &pool, kShape);
        for (int i = 0; i < kMeshes; ++i) {
            m_files.push_back((m_root / ("mesh" + std::to_string(1000 + i) + ".msh")).string());
            mesh.SetGUID(cGUID(0x5E5E, uint32_t(i)));
            cFile file;
            file.Create(m_files.back().c_str());
            mesh.Write(file);
            file.Close(false);
        }
        Locate(*mesh.GetVisData());
    }
    ~MeshFolder() { std::filesystem::remove_all(m_root); }

    const std::vector<std::string>& Files() const { return m_files; }
    size_t VertexOffset() const { return m_vertexOffset; }
    size_t VertexBytes() const { return m_vertexBytes; }
    size_t IndexOffset() const { return m_indexOffset; }
    size_t IndexBytes() const { return m_indexBytes; }

private:
    static size_t Find(const std::vector<uint8_t>& bytes, const void* data, size_t size)
    {
        const auto* const first = static_cast<const uint8_t*>(data);
        return size_t(std::search(bytes.begin(), bytes.end(), first, first + size) - bytes.begin());
    }

    void Locate(const eStaticMeshVisData& data)
    {
        std::FILE* const file = std::fopen(m_files[0].c_str(), "rb");
        std::vector<uint8_t> bytes(std::filesystem::file_size(m_files[0]));
        std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        m_vertexBytes = size_t(data.GetNumVerts()) * sizeof(eStaticMeshCompactVertex);
        m_vertexOffset = Find(bytes, &data.GetCompactVerts()[0], m_vertexBytes);
        m_indexBytes = size_t(data.GetNumIndices()) * sizeof(uint16_t);
        m_indexOffset = Find(bytes, &data.GetIndices()[0], m_indexBytes);
    }

    std::filesystem::path m_root;
    std::vector<std::string> m_files;
    size_t m_vertexOffset = 0;
    size_t m_vertexBytes = 0;
    size_t m_indexOffset = 0;
    size_t m_indexBytes = 0;
};

const MeshFolder& Folder()
{
    static const MeshFolder s_folder;
    return s_folder;
}

// Loads every mesh and frees them again; false when one did not load.
bool LoadAndFree(const MeshFolder& folder, cMemPool* pool, std::vector<eStaticMesh*>& meshes)
{
    bool loaded = true;
    eVideoPlatform::LockDevice(true);
    for (int i = 0; i < kMeshes; ++i) {
        meshes[size_t(i)] = eStaticMesh::New(pool, nullptr);
        cFile file;
        file.Open(folder.Files()[size_t(i)].c_str());
        meshes[size_t(i)]->Read(file, pool);
    }
    glFinish();
    for (eStaticMesh* const mesh : meshes) {
        loaded = loaded && mesh->GetVisData() != nullptr && mesh->GetVisData()->GetIndexBuffer() != nullptr;
        delete mesh;
    }
    eVideoPlatform::LockDevice(false);
    return loaded;
}

// Both paths run once before they are timed, so neither pays for the first touch of the
// memory it reuses.
void BM_LoadStaticMeshes(benchmark::State& state)
{
    const MeshFolder& folder = Folder();
    cDynamicMemPool pool("MeshBench", 256 * 1024 * 1024, 0);
    std::vector<eStaticMesh*> meshes(kMeshes);
    LoadAndFree(folder, &pool, meshes);
    for (auto _ : state) {
        if (!LoadAndFree(folder, &pool, meshes)) {
            state.SkipWithError("a mesh did not load");
        }
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}

// The same files read whole with fread, their two arrays uploaded into buffers of their
// own, then deleted; false when one did not read. Under the device lock.
bool FreadAndUpload(const MeshFolder& folder, std::vector<GLuint>& buffers, std::vector<uint8_t>& bytes)
{
    bool read = true;
    glGenBuffers(GLsizei(buffers.size()), buffers.data());
    for (int i = 0; i < kMeshes; ++i) {
        std::FILE* const file = std::fopen(folder.Files()[size_t(i)].c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() && read;
        std::fclose(file);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffers[size_t(2 * i)]);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(folder.VertexBytes()), bytes.data() + folder.VertexOffset(),
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffers[size_t(2 * i + 1)]);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(folder.IndexBytes()), bytes.data() + folder.IndexOffset(),
                     GL_DYNAMIC_DRAW);
    }
    glFinish();
    glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
    return read;
}

void BM_FreadAndBufferData(benchmark::State& state)
{
    const MeshFolder& folder = Folder();
    std::vector<GLuint> buffers(2 * kMeshes);
    std::vector<uint8_t> bytes;
    eVideoPlatform::LockDevice(true);
    FreadAndUpload(folder, buffers, bytes);
    for (auto _ : state) {
        if (!FreadAndUpload(folder, buffers, bytes)) {
            state.SkipWithError("a mesh file did not read");
        }
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    // The engine's context set its GL state behind this loop's back.
    eVideoPlatform::GetDeviceContext()->InvalidateGlState();
    eVideoPlatform::LockDevice(false);
    state.SetItemsProcessed(state.iterations() * kMeshes);
}

BENCHMARK(BM_LoadStaticMeshes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadAndBufferData)->Unit(benchmark::kMillisecond);

} // namespace
