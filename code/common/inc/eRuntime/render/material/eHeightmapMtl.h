#pragma once

// eHeightmapMtl: the base of the materials that draw heightmap terrain tile by tile: a
// geometry material with a diffuse colour and the per-draw step through which a heightmap
// hands each tile's placement to the material. Every tile shares one 5 × 5 grid whose
// positions and texture coordinates live in the programs' constants (the grid table
// below). Owns nothing beyond eGeomMtl's; threads as eMaterial.

#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/view/eColor.h"

#include "mAlgebra/mVec4.h"

#include <array>

class eShaderConstantBlock;
class eTexture;
class mOCS;
class mVec3;

class eHeightmapMtl : public cReflected<eHeightmapMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eHeightmapMtl", .friendlyName = "Heightmap Material", .id = 81,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    // The diffuse colour as its 32-bit value; the kinds show it.
    static const cFields& Fields();
    static constexpr int kGridSide = 5; // grid vertices per tile side
    static constexpr int kGridVerts = kGridSide * kGridSide;

    // Bits of ApplyDynamic's flags.
    enum eDynamicFlags : unsigned int {
        kDynamic_Transforms = 0x01, // write the transforms; else those of the last tile stay
    };

    // The 5 × 5 grid: entry k = 5j + i is (x, y, u, v) = (i/4, j/4) of the tile with the
    // texture coordinate inset half a texel of a 128-texel image at the tile border (u from
    // 1/256 to 255/256, v from 255/256 down to 1/256).
    using cGrid = std::array<mVec4, kGridVerts>;
    static const cGrid& GetGrid();

    explicit eHeightmapMtl(cBase* owner) : cReflected(owner) {}
    // The geometry-material part and the diffuse colour.
    eHeightmapMtl& operator=(const eHeightmapMtl& source);

    eColor GetDiffuseColor() const { return m_diffuseColor; }
    void SetDiffuseColor(eColor color) { m_diffuseColor = color; }

    // Per tile, after Apply: frame is the heightmap's local-to-world frame, scale the local
    // units per unit of a vertex's height word, tileOffset (x, y) and tileSize place the
    // tile in local space,
    // level is the tile's level bits, texture the heightmap's detail texture (may be null),
    // flags eDynamicFlags.
    virtual void ApplyDynamic(const eCamera& camera, const eWorld* world, const mOCS& frame, float scale,
                              float opacity, const mVec3& tileOffset, float tileSize, int level,
                              const eTexture* texture, unsigned int flags) const = 0;

    // "Diffuse Color", rebuilding the material's data when edited.
    static cPropertyDesc DiffuseColorRecord();

protected:
    // The shared first step of every ApplyDynamic, with vertex programs: the transforms
    // (with kDynamic_Transforms) and the tile's placement into every heightmap family's
    // block, the camera's ambient into the heightmap block. Uploads nothing.
    void ApplyCommonDynamic(const eCamera& camera, const mOCS& frame, float scale, float opacity,
                            const mVec3& tileOffset, float tileSize, int level, unsigned int flags) const;
    // The grid into the 25 rows from row on: every heightmap program places its vertices
    // by it.
    static void WriteGrid(eShaderConstantBlock& block, uint32_t row);

private:
    void AssignCopy(const cBase* source) override = 0;

    eColor m_diffuseColor {0xFFFFFFFFu};
};

extern template class cReflected<eHeightmapMtl, eGeomMtl>;
