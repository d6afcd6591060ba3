#pragma once

// BuildRigidMesh: the visibility data of a dynamic mesh drawn from quads that follow one of
// its nodes rigidly, as the writing tools build it for the sample data. Only rigid lists are
// made (no skinned vertices, morph targets or extruded shadow). No device buffers are made:
// a mesh read back makes them. A free function over the caller's objects; any thread.

class cMemPool;
class eDynamicMesh;
class StaticMeshBuilder;

// Gives mesh visibility data made in pool in which each list i of quads is drawn in material
// slot i, placed by node's world frame, and as many material slots. The mesh's nodes,
// radius and collision shapes are the caller's.
void BuildRigidMesh(eDynamicMesh& mesh, cMemPool* pool, int node, const StaticMeshBuilder& quads);
