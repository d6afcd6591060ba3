#pragma once

// eGeomMtl: the base of the materials that draw 3D geometry. Adds the draw layer, culling
// and depth options, the redraw passes the geometry takes part in, a replacement material
// per drawing style and further materials that draw the geometry again. Holds handles to
// those materials only; they belong to their groups. Threads as eMaterial.

#include "eRuntime/render/material/eMaterial.h"

#include "cFoundation/container/cArray.h"

#include <cstdint>

class eGeomMtl : public cReflected<eGeomMtl, eMaterial> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeomMtl", .friendlyName = "Geom Material", .id = 18,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 7; // of the geometry material's own block
    static constexpr unsigned int kOldestVersion = 6; // read still: no cull mode

    // The draw-queue layer.
    enum eLayer : int {
        kLayerUnder = 1,
        kLayerNormal = 2,
        kLayerOver = 3,
    };

    // Face culling.
    enum eCullMode : int {
        kCullDefault = 0,
        kCullTwoSided = 1,
        kCullOneSided = 2,
    };

    // Bits of the geometry flags.
    enum eGeomMtlFlags : int {
        kAlphaTest = 1,
        kDontFadeMultiPass = 2,
        kNoZWrite = 8,
        kNoZTest = 16,
        kGlow = 32,
        kNoStaticShadows = 64,
    };
    // Set by the platform side when the material cannot draw on the present device; the
    // draw queue skips such materials.
    static constexpr uint8_t kFlag_Disabled = 128;

    // Bits of the cull flags: the passes that draw the geometry.
    enum eGeomCullFlags : int {
        kCullNormal = 1,
        kCullReceiveDynamicShadows = 2,
        kCullReceiveDynamicProjectors = 4,
        kCullReflected = 8,
        kCullReceiveDynamicLight = 16,
    };
    static constexpr uint8_t kCull_NoFadeTransition = 64;

    using cGeomMtlArray = cArray<cHandleT<eGeomMtl>>;

    explicit eGeomMtl(cBase* owner) : cReflected(owner) {}

    // "General": "Layer", "Overrides", "Multipass materials", "Cull Mode"; every edit
    // rebuilds the material's data. Versions 6 and 7 are read (6 has no cull mode, which
    // then stays as it was); the visit reaches the overrides, then the multipass materials.
    static const cFields& Fields();

    eLayer GetLayer() const { return static_cast<eLayer>(m_layer); }
    void SetLayer(eLayer layer) { m_layer = static_cast<int8_t>(layer); }
    eCullMode GetCullMode() const { return static_cast<eCullMode>(m_cullMode); }
    void SetCullMode(eCullMode mode) { m_cullMode = static_cast<uint8_t>(mode); }

    // True when any bit of flag is set.
    bool GetGeometryFlag(int flag) const { return (m_geometryFlags & flag) != 0; }
    void SetGeometryFlag(int flag, bool on) { SetBits(m_geometryFlags, flag, on); }
    bool GetGeometryCullFlag(int flag) const { return (m_cullFlags & flag) != 0; }
    void SetGeometryCullFlag(int flag, bool on) { SetBits(m_cullFlags, flag, on); }
    // The whole cull-flags byte, the no-fade-transition bit included.
    uint8_t GetGeometryCullFlags() const { return m_cullFlags; }
    bool GetNoFadeTransition() const { return GetGeometryCullFlag(kCull_NoFadeTransition); }
    // There is no way back: the mark stays once set.
    void SetNoFadeTransition() { SetGeometryCullFlag(kCull_NoFadeTransition, true); }

    // One replacement per drawing style; elements may be empty or not resolve.
    cGeomMtlArray& GetOverrides() { return m_overrides; }
    const cGeomMtlArray& GetOverrides() const { return m_overrides; }
    // Drawn after this material, in list order.
    cGeomMtlArray& GetMultipassMaterials() { return m_multipass; }
    const cGeomMtlArray& GetMultipassMaterials() const { return m_multipass; }

    // The material that replaces material for drawing style style: null when an explicit
    // material was chosen (never overridden), when material has no override style, or when
    // that override does not resolve. type is not consulted.
    static const eGeomMtl* GetOverrideMaterial(const cType* type, int style, const eGeomMtl* material,
                                               const eGeomMtl* explicitMaterial);

protected:
    // The render-state record from the fields, made on first call: blend factors of the
    // blend mode, alpha test from "Alpha Test", depth write and test unless "No Z-Write"
    // and "No Z-Test", comparison less-equal. The first step of a CreateData.
    void CreateMaterialData();
    // The shared part of Apply: the record's render state, back faces culled unless the
    // material is two-sided, then the pixel program and the textures of the first slots
    // (both unless told). The kind writes its static constants after it.
    void ApplyGeometryState(const eCamera* camera, const eWorld* world, int slots = kNumTextures) const;

private:
    static void SetBits(uint8_t& bits, int mask, bool on)
    {
        bits = static_cast<uint8_t>(on ? (bits | mask) : (bits & ~mask));
    }
    void AssignCopy(const cBase* source) override = 0;

    uint8_t m_geometryFlags = 0; // eGeomMtlFlags and kFlag_Disabled
    uint8_t m_cullFlags = kCullNormal; // eGeomCullFlags and kCull_NoFadeTransition
    uint8_t m_cullMode = kCullDefault; // an eCullMode
    int8_t m_layer = kLayerNormal; // an eLayer
    cGeomMtlArray m_overrides;
    cGeomMtlArray m_multipass;
};

// The tables "Layer", "Cull Mode", "Geometry Flags" and "Geometry Cull Flags".
const cEnum* cGetEnum(eGeomMtl::eLayer);
const cEnum* cGetEnum(eGeomMtl::eCullMode);
const cEnum* cGetEnum(eGeomMtl::eGeomMtlFlags);
const cEnum* cGetEnum(eGeomMtl::eGeomCullFlags);

extern template class cReflected<eGeomMtl, eMaterial>;
