#pragma once

// eMesh: the shape data that model templates point to, the common base of static and
// dynamic meshes: how many materials its triangle lists index, its bounding radius, the
// quantisation of its stored vertex positions, whether its instances bring a colour
// stream, and the lighting solution that stream came from. Loaded by GUID from "Meshes"
// through the mesh group; read on the loader thread, used on the main thread.

#include "cFoundation/object/cObject.h"

#include <cstdint>

class eMesh : public cReflected<eMesh, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eMesh", .friendlyName = "Mesh", .id = 14,
        .dataDirectory = "Meshes", .fileExtension = "msh", .flags = cType::kFlag_External, .isAbstract = true};
    static constexpr unsigned int kVersion = 5; // of the mesh's own block
    static constexpr unsigned int kOldestVersion = 3; // no colour-stream flag, no lighting id
    static constexpr uint32_t kNoLightingId = 0xFFFFFFFFu;
    static constexpr int kMaxMaterials = 256; // the editable range of the material count

    explicit eMesh(cBase* owner);
    eMesh& operator=(const eMesh& source);

    // "General": "Materials", "Uses Color Stream". Versions 3 to 5.
    static const cFields& Fields();

    int GetNumMaterials() const { return m_nNumMaterials; }
    void SetNumMaterials(int count) { m_nNumMaterials = count; }
    uint32_t GetLightingId() const { return m_nLightingId; }
    void SetLightingId(uint32_t id) { m_nLightingId = id; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }
    // Stored positions are integers of 1 / scale model units.
    float GetPositionScale() const { return m_fPositionScale; }
    float GetInvPositionScale() const { return m_fInvPositionScale; }
    // Sets the scale and its inverse together.
    void SetPositionScale(float scale);
    bool UsesColorStream() const { return m_bUsesColorStream; }
    void SetUsesColorStream(bool on) { m_bUsesColorStream = on; }

private:
    void AssignCopy(const cBase* source) override = 0;

    int32_t m_nNumMaterials = 0; // 0 to kMaxMaterials in the editor
    uint32_t m_nLightingId = kNoLightingId;
    float m_fRadius = 0.0f; // model units
    float m_fPositionScale = 0.0f; // stored units per model unit
    float m_fInvPositionScale = 0.0f; // model units per stored unit
    bool m_bUsesColorStream = false;
};

extern template class cReflected<eMesh, cObject>;
