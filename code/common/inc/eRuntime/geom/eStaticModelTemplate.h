#pragma once

// eStaticModelTemplate: what a static model draws and collides with: a static mesh, the
// model material set with one material per mesh material slot, the surface set of its
// collision surfaces, the near fade distance and one fade-out distance per level of detail
// of the mesh. Holds handles only (the mesh and the sets belong to their groups) and owns
// its distance list. Loaded on the loader thread, read by its models on the main thread.

#include "eRuntime/geom/eStaticGeomTemplate.h"

#include "cFoundation/container/cArray.h"

class eModelMtlSet;
class eStaticMesh;
class eSurfaceSet;

class eStaticModelTemplate : public cReflected<eStaticModelTemplate, eStaticGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticModelTemplate", .friendlyName = "Static Model Template",
        .id = 30};
    static constexpr unsigned int kVersion = 5; // of the template's own block
    static constexpr unsigned int kOldestVersion = 3; // lists of material and surface sets
    static constexpr unsigned int kLastSetListVersion = 3; // the last version that lists the sets
    static constexpr unsigned int kLastColorStreamVersion = 4; // the last version holding the colour-stream bool
    static constexpr float kMaxDistance = 5000.0f; // metres, the editable range of every distance
    static constexpr float kDefaultLODSpacing = 1000.0f; // metres between the default fade-outs

    explicit eStaticModelTemplate(cBase* owner) : cReflected(owner) {}
    eStaticModelTemplate& operator=(const eStaticModelTemplate& source);

    // "General" (after cNamed's): "Mesh", "Material Set", "Surface Set", "Near Fade
    // Distance", "LOD Distances".
    // Versions 3 to 5. The fields change only when the whole block reads; another version,
    // a failing base block or a count the block cannot hold give false with the block
    // skipped (logged). The visit: the object's own, then the mesh, the material set and
    // the surface set.
    static const cFields& Fields();
    // Reset(pool, false) once a block was read: the distances fitted to the mesh.
    bool OnRead(unsigned int version);

    const cType* GetInstanceType() const override;

    // Each resolves to null when empty, stale or of another class.
    const cHandleT<eStaticMesh>& GetMesh() const { return m_mesh; }
    void SetMesh(const cHandleT<eStaticMesh>& mesh) { m_mesh = mesh; }
    const cHandleT<eModelMtlSet>& GetMaterialSet() const { return m_materialSet; }
    void SetMaterialSet(const cHandleT<eModelMtlSet>& set) { m_materialSet = set; }
    const cHandleT<eSurfaceSet>& GetSurfaceSet() const { return m_surfaceSet; }
    void SetSurfaceSet(const cHandleT<eSurfaceSet>& set) { m_surfaceSet = set; }
    // Metres; 0: no near fade.
    float GetNearFadeDistance() const { return m_fNearFadeDistance; }
    void SetNearFadeDistance(float distance) { m_fNearFadeDistance = distance; }
    // Entry i: the camera distance (metres) at which level of detail i fades out.
    cArray<float>& GetLODDistances() { return m_lodDistances; }
    const cArray<float>& GetLODDistances() const { return m_lodDistances; }

    // Without a mesh: no distances. With a loaded mesh: one distance per level, those
    // there were kept; an empty list gets 1000, 2000, ... A mesh that failed to load
    // changes nothing.
    void Reset(cMemPool* pool, bool full) override;

private:
    // The template's block after the base's, in the form of the block's version, read
    // aside and taken whole; a version 3 or 4 colour-stream flag moves onto the mesh.
    void WriteTemplate(cWriteBlock& block) const;
    bool ReadTemplate(cReadBlock& block);
    // An unnamed template takes the name of the mesh chosen.
    void OnMeshChanged();
    // A version-3 list of sets: its first handle, the others read and dropped. False for a
    // count the block cannot hold.
    bool ReadFirstOfList(cReadBlock& block, cHandle* outFirst) const;

    cHandleT<eStaticMesh> m_mesh;
    cHandleT<eModelMtlSet> m_materialSet;
    cHandleT<eSurfaceSet> m_surfaceSet;
    float m_fNearFadeDistance = 0.0f; // metres, 0 to kMaxDistance
    cArray<float> m_lodDistances; // metres, 0 to kMaxDistance; one per level of the mesh
};

extern template class cReflected<eStaticModelTemplate, eStaticGeomTemplate>;
