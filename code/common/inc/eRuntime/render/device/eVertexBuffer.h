#pragma once

// eVertexBuffer: the vertex stream of immediate-mode drawing, one dynamic vertex buffer
// filled front to back as a ring and renamed by a discard every frame, with the shared
// index buffer that draws each four vertices as two triangles; and the draws of lines,
// quads, fans, strips and triangle lists, which count the frame statistics of eVideo.
// All static; its registrar creates the buffers with the device, remakes them around a
// reinitialisation and releases them. Main thread, inside a frame: locks and draws rely
// on the frame's device lock, only Flip takes it itself.

#include <cstdint>
#include <memory>

class mVec2;
class osGpuBuffer;
struct eVertexPCT;
enum class osGpuTopology : uint32_t;

class eVertexBuffer {
public:
    enum eStream : int {
        kStream0 = 0,
    };
    static constexpr int kStreamCount = 1;
    static constexpr int kMaxQuads = 2048; // the quads the index buffer holds
    static constexpr int kIndicesPerQuad = 6;
    static constexpr int kDefaultCapacity = 65536; // vertices, without a configuration

    struct eStreamRecord {
        std::unique_ptr<osGpuBuffer> buffer; // null while not initialised
        int stream = 0; // the stream's own number
        int cursor = 0; // first free vertex
        int stride = 0; // bytes per vertex
        int capacity = 0; // vertices the buffer holds
        int lockCount = 0; // maps not yet unmapped
    };

    // Stream 0 with the configuration's "Max Dynamic Vertices", and the quad index buffer.
    // False, with both reported and neither left behind, when either cannot be made.
    static bool Initialize();
    static void Uninitialize();

    // Room for count vertices after the last lock, or from vertex 0 on a fresh buffer when
    // they do not fit before the end; the first vertex's index goes to outFirst. Null, with
    // nothing mapped, without a buffer, or for more vertices than the stream holds (logged).
    static eVertexPCT* Lock(eStream stream, int count, unsigned* outFirst);
    static void Unlock(eStream stream);
    // The stream's buffer in input slot 0, nothing in slot 1.
    static void SetStream(eStream stream);
    // Starts the next frame's stream on a fresh buffer.
    static void Flip();

    // Each draws from vertex first of the buffer in slot 0 and counts its lines, vertices
    // and triangles, the triangles as static or dynamic.
    static void DrawLines(unsigned first, int lines);
    // Through the quad index buffer; more quads than it holds draw nothing (logged).
    static void DrawQuads(unsigned first, int quads, bool isStatic);
    static void DrawTriangleFan(unsigned first, int vertices, bool isStatic);
    static void DrawTriangleStrip(unsigned first, int vertices, bool isStatic);
    static void DrawTris(unsigned first, int tris, bool isStatic);

    // A full-screen or filter pass: the rectangle min..max of the x–z plane as a batch of one
    // quad, with face culling switched off. The caller has chosen programs, target, textures and camera.
    static void DrawQuad(const mVec2& min, const mVec2& max, const mVec2& uvMin, const mVec2& uvMax,
        unsigned colour);

    static const eStreamRecord& GetStream(eStream stream) { return s_streams[stream]; }
    static const osGpuBuffer* GetQuadIndexBuffer() { return s_pQuadIndexBuffer.get(); }

private:
    static void DrawVertices(osGpuTopology topology, unsigned first, int vertices);
    static void CountTriangles(int triangles, int vertices, bool isStatic);
    static bool CreateStream(int capacity);
    static bool CreateQuadIndexBuffer();

    static eStreamRecord s_streams[kStreamCount];
    static std::unique_ptr<osGpuBuffer> s_pQuadIndexBuffer;
};
