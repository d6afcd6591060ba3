#pragma once

// eSkinBlender: the processor skinning of one material's skin vertices: morph offsets added
// to a working copy, then every vertex moved by its one to four bone matrices, its normal
// turned with them, and written as the vertex the model programs read. Stateless; any
// thread, on memory the caller owns.

#include <cstdint>

class mOCS;
struct eDynamicMeshMorphTarget;
struct eDynamicMeshSkinVert;
struct eDynamicMeshTexCoord;
struct eStaticMeshCompactVertex;
struct eStaticMeshFullVertex;

class eSkinBlender {
public:
    // An 8-bit bone index reaches any entry of a table this long, so a vertex naming a
    // bone the mesh lacks never reads past the matrices.
    static constexpr int kBoneTableSize = 256;
    // Skin vertices with one, two, three and four bones.
    static constexpr int kGroupCount = 4;

    // One material's skinned vertices, stored in the order of the groups.
    struct eSource {
        const eDynamicMeshSkinVert* verts = nullptr;
        const eDynamicMeshTexCoord* texCoords = nullptr; // one per vertex
        int groupCounts[kGroupCount] = {};
        float invPositionScale = 0.0f; // model units per stored unit
        float positionScale = 0.0f; // stored units per model unit

        int GetVertCount() const { return groupCounts[0] + groupCounts[1] + groupCounts[2] + groupCounts[3]; }
    };

    // Writes the source's vertices in model space, in source order, through bones
    // (kBoneTableSize matrices, 16-byte aligned): packed, with positions × the position
    // scale, normals × 16384 and texture coordinates as stored, each saturated to 16 bits;
    // or full, as floats. A one-bone run longer than what is left of its group ends there.
    static void BlendPacked(const eSource& source, const mOCS* bones, eStaticMeshCompactVertex* out);
    static void BlendFull(const eSource& source, const mOCS* bones, eStaticMeshFullVertex* out);

    // Moves the positions of work (count vertices) by target's offsets at weight (the
    // target's scale already in it), in model units, saturated back to 16 bits. Offsets
    // naming a vertex at or past count are left out.
    static void Morph(const eDynamicMeshMorphTarget& target, float weight, float invPositionScale, float positionScale,
        eDynamicMeshSkinVert* work, int count);
};
