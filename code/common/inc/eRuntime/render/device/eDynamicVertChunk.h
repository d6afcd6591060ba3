#pragma once

// eDynamicVertChunk: a batch of vertices of one primitive kind in the vertex stream. Begin
// reserves and maps the vertices, the writers fill them through three cursors, End unmaps
// them (and can hand out a handle), Draw draws them, until the next eVideo::Flip makes them
// stale. A plain value that owns nothing; main thread, inside a frame.

#include <cstdint>

class mVec2;
class mVec3;
struct eDynamicChunkHandle;
struct eVertexPCT;

class eDynamicVertChunk {
public:
    enum eKind : int {
        kQuads = 0, // four vertices a primitive, drawn through the quad indices
        kStrip = 1, // a triangle strip of the given vertex count
        kFan = 2, // a triangle fan of n + 2 vertices
        kTriList = 3,
        kLineList = 4,
    };

    eDynamicVertChunk() = default;
    // The batch a handle names, to draw it: cursors null.
    explicit eDynamicVertChunk(const eDynamicChunkHandle& handle);

    // Each begins a batch of n primitives of its kind; false, with frame and first 0 and
    // nothing mapped, when the stream cannot give the vertices. The sort depth and the
    // centre are not used on this platform.
    bool BeginQuads(int n, float radius, const mVec3& centre);
    bool BeginStrip(int n, float radius, const mVec3& centre);
    bool BeginFan(int n, float radius, const mVec3& centre);
    bool BeginTriList(int n, float radius, const mVec3& centre);
    bool BeginPositionTriList(int n, float radius, const mVec3& centre) { return BeginTriList(n, radius, centre); }
    bool BeginLineList(int n, float radius, const mVec3& centre);

    // Unmaps the vertices; the handle, when given, then names the batch.
    void End(eDynamicChunkHandle* handle);
    // Draws the vertices with the states applied now. Does not look at the frame: callers
    // ask IsValid or IsHandleValid first.
    void Draw() const;

    // Whether the batch, or a handle, was begun in this frame (modulo 65,536 frames).
    bool IsValid() const;
    static bool IsHandleValid(const eDynamicChunkHandle& handle);

    // The writers: one whole vertex, advancing all three cursors one vertex.
    void SetNext(const mVec3& position, unsigned int colour, const mVec2& uv);
    void SetQuad0(const mVec3& position, unsigned int colour, const mVec2& uv) { SetNext(position, colour, uv); }
    void SetQuad1(const mVec3& position, unsigned int colour, const mVec2& uv) { SetNext(position, colour, uv); }
    void SetQuad2(const mVec3& position, unsigned int colour, const mVec2& uv) { SetNext(position, colour, uv); }
    void SetQuad3(const mVec3& position, unsigned int colour, const mVec2& uv) { SetNext(position, colour, uv); }
    // Only the position, advancing only the position cursor.
    void SetNextPosition(const mVec3& position);
    // n whole vertices, advancing all three cursors n vertices.
    void AddVerts(const eVertexPCT* vertices, int n);
    eVertexPCT* GetCurVert() const { return m_pPosition; }

    eKind GetKind() const { return static_cast<eKind>(m_nKind); }
    unsigned GetFirst() const { return m_nFirst; }
    unsigned GetCount() const { return m_nCount; }
    unsigned GetFrame() const { return m_nFrame; }

private:
    bool Begin(eKind kind, int count);

    eVertexPCT* m_pPosition = nullptr;
    uint32_t* m_pColour = nullptr;
    mVec2* m_pTexture = nullptr;
    unsigned m_nFirst = 0;
    unsigned m_nCount = 0;
    int m_nKind = kQuads;
    unsigned m_nFrame = 0;
};
