#pragma once

// For the dynamic model skinning, shadow and draw tests: a mesh of the sample's parts reduced
// to what drawing reads. Node 0 is the root at the model's origin; node 1 ("Bone"), 1 unit up,
// drives bone 0, whose record is its inverse bind frame. Slot 0 is a skinned quad of
// ±kQuadHalf units across x and z facing -y (one one-bone run); slot 1 a rigid copy of it on
// node 1; slot 2 the shadow volume. The shadow data is a horizontal
// square of two triangles at z = 0 on node 0 whose faces point down, with the given edges.

#include "DynamicMeshSample.h"

#include "eRuntime/model/eDynamicModel.h"

#include <vector>

inline constexpr float kQuadHalf = 2.0f; // model units
inline constexpr int kShadowSlot = 2;

// One skin or rigid vertex position of the quad, corner c (bit 0: +x, bit 1: +z).
inline int16_t QuadCoord(int c, int bit)
{
    return int16_t(((c >> bit) & 1) != 0 ? kQuadHalf * 1024 : -kQuadHalf * 1024);
}

inline MeshParts SkinnedQuadParts()
{
    MeshParts parts;
    parts.firstSkinned = 1;
    parts.nodes = {MakeNode(-1, "Root", mVec3(0, 0, 0), mBasis::Identity()),
        MakeNode(0, "Bone", mVec3(0, 0, 1), mBasis::Identity())};
    eDynamicMeshBone bone;
    bone.pos = mVec3(0, 0, -1);
    parts.bones = {bone};
    parts.lookAts.clear();
    parts.shapes.clear();

    eDynamicMeshVisSkinTriList skin;
    skin.numVerts = 4;
    skin.numTris = 2;
    skin.groupCounts[0] = 4;
    parts.slots[0].skinLists = {skin};
    parts.skinVerts.clear();
    for (int c = 0; c < 4; ++c) {
        eDynamicMeshSkinVert vert;
        vert.pos[0] = QuadCoord(c, 0);
        vert.pos[2] = QuadCoord(c, 1);
        vert.normal[1] = -64;
        parts.skinVerts.push_back(vert);
    }
    SetRunLength(parts.skinVerts[0], 4);

    eDynamicMeshVisTriList rigid;
    rigid.startIndex = 0;
    rigid.numVerts = 4;
    rigid.numTris = 2;
    rigid.node = 1;
    parts.slots[1].triLists = {rigid};
    parts.rigidVerts.clear();
    for (int c = 0; c < 4; ++c) {
        eStaticMeshCompactVertex vert;
        vert.position[0] = QuadCoord(c, 0);
        vert.position[2] = QuadCoord(c, 1);
        vert.normal[1] = -16384;
        parts.rigidVerts.push_back(vert);
    }
    parts.strips = true;
    parts.indices = {0, 1, 2, 3};

    // Faces (0, 2, 1) and (1, 2, 3) of the square's corners wind clockwise seen from above.
    parts.shadowNodeVerts = 4;
    parts.shadowSingles.clear();
    for (int c = 0; c < 4; ++c) {
        const mVec3 corner(((c & 1) != 0 ? 1.0f : -1.0f), ((c & 2) != 0 ? 1.0f : -1.0f), 0.0f);
        parts.shadowSingles.push_back({corner, 0, uint16_t(c == 0 ? 4 : 0)});
    }
    parts.shadowBlended.clear();
    parts.shadowFaces = {{0, 2, 1}, {1, 2, 3}};
    parts.shadowEdges = {{1, 2}};
    parts.shadowEdges[0].face0 = 0;
    parts.shadowEdges[0].face1 = 1;
    parts.shadowMaterial = kShadowSlot;
    return parts;
}

// What posing leaves in a node's world frame, written directly: these tests take the pose
// as given.
inline void SetNodeFrame(eDynamicModel& model, int node, const mOCS& frame)
{
    const_cast<mOCS&>(model.GetNodeFrames()[node]) = frame;
}

// The bind pose at the model's frame: the root on it, the bone's node 1 unit above.
inline void PoseBind(eDynamicModel& model)
{
    const mOCS& frame = model.GetLocalToWorld();
    SetNodeFrame(model, 0, frame);
    mOCS bone;
    bone.Xform(mOCS(mVec3(0, 0, 1), mBasis::Identity()), frame);
    SetNodeFrame(model, 1, bone);
}
