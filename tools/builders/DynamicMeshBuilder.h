#pragma once

// BuildRigidMesh: the visibility data of a dynamic mesh drawn from quads that follow one of
// its nodes rigidly, as the writing tools build it for the sample data; RestNode, a node of
// its skeleton. Only rigid lists are
// made (no skinned vertices, morph targets or extruded shadow). No device buffers are made:
// a mesh read back makes them. A free function over the caller's objects; any thread.

#include "eRuntime/model/eDynamicMesh.h"

class cMemPool;
class StaticMeshBuilder;
class mVec3;

// A node of parent (-1: a root) named name, resting at rest in its parent's frame, unturned.
eDynamicMeshNode RestNode(int parent, const char* name, const mVec3& rest);

// Gives mesh visibility data made in pool in which each list i of quads is drawn in material
// slot i, placed by node's world frame, and as many material slots. The mesh's nodes,
// radius and collision shapes are the caller's.
void BuildRigidMesh(eDynamicMesh& mesh, cMemPool* pool, int node, const StaticMeshBuilder& quads);
