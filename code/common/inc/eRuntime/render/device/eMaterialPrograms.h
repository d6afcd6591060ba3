#pragma once

// eMaterialPrograms: the catalogue of the material programs: the vertex and pixel program
// objects of every material family, the layouts of the families' constant blocks and the
// blocks themselves (one per family and stage, shared by all materials of the family),
// the vertex programs a material type selects, and the fog pair of the fogging families.
// Objects and blocks are statics for the whole run, defined with their GLSL sources in
// the platform part of the engine; main thread only.

#include "eRuntime/render/device/eShaderConstantLayout.h"

#include <array>
#include <cstdint>

class eCamera;
class eColor;
class ePixelShader;
class eVertexShader;
class mOCS;

// Layouts, in rows: a matrix is four rows, program row i = dot(row i, (x, y, z, 1)); a
// two-row texture matrix maps (u, v) to dot(row.xyw, (u, v, 1)).
inline constexpr eShaderConstantLayout kOnePassVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"localToCamera", 4}, {"localToCameraNS", 4}, {"texMatrix0", 2},
    {"materialColor", 1}, {"materialAmbient", 1}, {"lightDir", 1}, {"lightColor", 1}, {"fogConst", 1}})};
inline constexpr eShaderConstantLayout kOnePassPixelLayout {std::to_array<eShaderConstantMember>({{"fogColor", 1}})};

inline constexpr eShaderConstantLayout kTwoPassVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"localToCamera", 4}, {"localToCameraNS", 4}, {"texMatrix0", 2}, {"texMatrix1", 2},
    {"materialColor", 1}, {"materialAmbient", 1}, {"lightDir", 1}, {"lightColor", 1}, {"fogConst", 1}})};
inline constexpr eShaderConstantLayout kTwoPassPixelLayout {
    std::to_array<eShaderConstantMember>({{"materialColor2", 1}, {"fogColor", 1}})};

// texMatrix1: the four-row projection of the camera-space position onto the reflection
// texture, divided by its w in the pixel program.
inline constexpr eShaderConstantLayout kReflectionVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"localToCamera", 4}, {"texMatrix0", 2}, {"texMatrix1", 4}, {"materialColor", 1},
    {"materialAmbient", 1}, {"lightDir", 1}, {"lightColor", 1}, {"fogConst", 1}})};
inline constexpr eShaderConstantLayout kReflectionPixelLayout {
    std::to_array<eShaderConstantMember>({{"materialColor2", 1}, {"fogColor", 1}})};

inline constexpr eShaderConstantLayout kRefractionVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"localToCamera", 4}, {"localToCameraUnscaled", 4}, {"texMatrix0", 2},
    {"texMatrix1", 4}, {"materialColor", 1}, {"materialAmbient", 1}, {"lightDir", 1}, {"lightColor", 1},
    {"fogConst", 1}})};
// indexOfRefraction: in x.
inline constexpr eShaderConstantLayout kRefractionPixelLayout {std::to_array<eShaderConstantMember>({
    {"materialColor2", 1}, {"indexOfRefraction", 1}, {"fogColor", 1}})};

// silhouetteOffset: the outline offset in vertex units, in x, y and z.
inline constexpr eShaderConstantLayout kSilhouetteVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"materialColor", 1}, {"materialAmbient", 1}, {"lightDir", 1}, {"lightColor", 1},
    {"silhouetteOffset", 1}})};

inline constexpr eShaderConstantLayout kShadowVolumeVertexLayout {
    std::to_array<eShaderConstantMember>({{"localToProjection", 4}, {"materialColor", 1}})};
inline constexpr eShaderConstantLayout kShadowFillVertexLayout {
    std::to_array<eShaderConstantMember>({{"localToProjection", 4}, {"materialColor", 1}})};

// lightPos: the light centre in camera space, and in w the light's scaled radius, from
// which the programs take the inverse radius they attenuate by (0 lights nothing).
inline constexpr eShaderConstantLayout kDynamicLightVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"localToCamera", 4}, {"localToCameraNoS", 4}, {"materialColor", 1},
    {"lightPos", 1}})};
// vertXY: the 25 entries of the tile grid (x, y, u, v); offsetSpacingScale: tile offset
// x, y, tile size, height scale.
inline constexpr eShaderConstantLayout kDynamicLightHeightmapVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"localToCamera", 4}, {"localToCameraNoS", 4}, {"materialColor", 1},
    {"lightPos", 1}, {"vertXY", 25}, {"offsetSpacingScale", 1}})};

// texMatrix0: the four-row texture projection of the camera-space position.
inline constexpr eShaderConstantLayout kProjectedVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"localToCamera", 4}, {"texMatrix0", 4}, {"materialColor", 1}})};
inline constexpr eShaderConstantLayout kProjectedHeightmapVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"localToCamera", 4}, {"texMatrix0", 4}, {"materialColor", 1}, {"vertXY", 25},
    {"offsetSpacingScale", 1}})};

inline constexpr eShaderConstantLayout kHeightmapVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"texMatrix0", 2}, {"materialColor", 1}, {"materialAmbient", 1}, {"vertXY", 25},
    {"offsetSpacingScale", 1}, {"fogConst", 1}})};
inline constexpr eShaderConstantLayout kHeightmapPixelLayout {std::to_array<eShaderConstantMember>({{"fogColor", 1}})};

// texMatrix0 of the sprite program maps (u, v) to dot(row, (u, v, 1, 1)).
inline constexpr eShaderConstantLayout kSpriteVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"texMatrix0", 2}, {"materialColor", 1}})};

// The geometry-trail programs of the effects (trails, wakes, curves): the immediate vertex
// in world space, its texture coordinate through a two-row matrix.
inline constexpr eShaderConstantLayout kGeomTrailVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"texMatrix0", 2}, {"materialColor", 1}, {"fogConst", 1}})};
inline constexpr eShaderConstantLayout kGeomTrailPixelLayout {std::to_array<eShaderConstantMember>({{"fogColor", 1}})};

// The particle-system programs (generic and fire particles): the immediate vertex in the
// system's frame, its texture coordinate as it is.
inline constexpr eShaderConstantLayout kParticleSystemVertexLayout {std::to_array<eShaderConstantMember>({
    {"localToProjection", 4}, {"materialColor", 1}, {"fogConst", 1}})};
inline constexpr eShaderConstantLayout kParticleSystemPixelLayout {
    std::to_array<eShaderConstantMember>({{"fogColor", 1}})};

// The families' blocks.
extern eShaderConstants<kOnePassVertexLayout.GetSize()> g_OnePassVertexConstants;
extern eShaderConstants<kOnePassPixelLayout.GetSize()> g_OnePassPixelConstants;
extern eShaderConstants<kTwoPassVertexLayout.GetSize()> g_TwoPassVertexConstants;
extern eShaderConstants<kTwoPassPixelLayout.GetSize()> g_TwoPassPixelConstants;
extern eShaderConstants<kReflectionVertexLayout.GetSize()> g_ReflectionVertexConstants;
extern eShaderConstants<kReflectionPixelLayout.GetSize()> g_ReflectionPixelConstants;
extern eShaderConstants<kRefractionVertexLayout.GetSize()> g_RefractionVertexConstants;
extern eShaderConstants<kRefractionPixelLayout.GetSize()> g_RefractionPixelConstants;
extern eShaderConstants<kSilhouetteVertexLayout.GetSize()> g_SilhouetteVertexConstants;
extern eShaderConstants<kShadowVolumeVertexLayout.GetSize()> g_ShadowVolumeVertexConstants;
extern eShaderConstants<kShadowFillVertexLayout.GetSize()> g_ShadowFillVertexConstants;
extern eShaderConstants<kDynamicLightVertexLayout.GetSize()> g_DynamicLightVertexConstants;
extern eShaderConstants<kDynamicLightHeightmapVertexLayout.GetSize()> g_DynamicLightHeightmapVertexConstants;
extern eShaderConstants<kProjectedVertexLayout.GetSize()> g_ProjectedVertexConstants;
extern eShaderConstants<kProjectedHeightmapVertexLayout.GetSize()> g_ProjectedHeightmapVertexConstants;
extern eShaderConstants<kHeightmapVertexLayout.GetSize()> g_HeightmapVertexConstants;
extern eShaderConstants<kHeightmapPixelLayout.GetSize()> g_HeightmapPixelConstants;
extern eShaderConstants<kSpriteVertexLayout.GetSize()> g_SpriteVertexConstants;
extern eShaderConstants<kGeomTrailVertexLayout.GetSize()> g_GeomTrailVertexConstants;
extern eShaderConstants<kGeomTrailPixelLayout.GetSize()> g_GeomTrailPixelConstants;
extern eShaderConstants<kParticleSystemVertexLayout.GetSize()> g_ParticleSystemVertexConstants;
extern eShaderConstants<kParticleSystemPixelLayout.GetSize()> g_ParticleSystemPixelConstants;

// Vertex programs. "Color" programs read the model vertex with its colour stream, "Lit"
// and the others without; the heightmap programs read the heightmap vertex, the sprite
// extruded shadow-volume, geometry-trail and particle-system programs the immediate vertex.
extern eVertexShader g_OnePassLitVS;
extern eVertexShader g_OnePassColorVS;
extern eVertexShader g_OnePassSphereLitVS;
extern eVertexShader g_OnePassSphereColorVS;
extern eVertexShader g_TwoPassLitVS;
extern eVertexShader g_TwoPassColorVS;
extern eVertexShader g_TwoPassSphereLitVS;
extern eVertexShader g_TwoPassSphereColorVS;
extern eVertexShader g_ReflectionLitVS;
extern eVertexShader g_ReflectionColorVS;
extern eVertexShader g_RefractionLitVS;
extern eVertexShader g_RefractionColorVS;
extern eVertexShader g_SilhouetteLitVS;
extern eVertexShader g_SilhouetteColorVS;
extern eVertexShader g_ShadowFillVS;
extern eVertexShader g_ShadowFillColorVS;
extern eVertexShader g_ShadowVolumeVS;
extern eVertexShader g_ShadowVolumeColorVS;
extern eVertexShader g_ExtrudedShadowVolumeVS;
extern eVertexShader g_DynamicLightVS;
extern eVertexShader g_DynamicLightColorVS;
extern eVertexShader g_DynamicLightHeightmapVS;
extern eVertexShader g_ProjectedVS;
extern eVertexShader g_ProjectedColorVS;
extern eVertexShader g_ProjectedHeightmapVS;
extern eVertexShader g_HeightmapVS;
extern eVertexShader g_SpriteVS;
extern eVertexShader g_GeomTrailVS;
extern eVertexShader g_ParticleSystemVS;

// Pixel programs.
extern ePixelShader g_OnePassPS;
extern ePixelShader g_TwoPassAddPS;
extern ePixelShader g_TwoPassSubtractPS;
extern ePixelShader g_TwoPassTransparentPS;
extern ePixelShader g_ReflectionAddPS;
extern ePixelShader g_ReflectionSubtractPS;
extern ePixelShader g_ReflectionTransparentPS;
extern ePixelShader g_RefractionAddPS;
extern ePixelShader g_RefractionSubtractPS;
extern ePixelShader g_RefractionTransparentPS;
extern ePixelShader g_SilhouettePS;
extern ePixelShader g_ShadowFillPS;
extern ePixelShader g_ShadowVolumePS;
extern ePixelShader g_DynamicLightPS;
extern ePixelShader g_DynamicLightHeightmapPS;
extern ePixelShader g_ProjectedPS;
extern ePixelShader g_ProjectedHeightmapPS;
extern ePixelShader g_HeightmapPS;
extern ePixelShader g_SpritePS;
extern ePixelShader g_GeomTrailPS;
extern ePixelShader g_ParticleSystemPS;
// The helper gizmos' program: the interpolated vertex colour, over the sprite vertex program.
extern ePixelShader g_GeomHelperPS;

class eMaterialPrograms {
public:
    // The vertex programs a material selects: for vertices with a colour stream and for
    // vertices without; both null where the material has none.
    struct VertexPair {
        const eVertexShader* colour = nullptr;
        const eVertexShader* lit = nullptr;

        bool operator==(const VertexPair&) const = default;
    };

    // By a two-pass material's type (0 "Normal / Texture Matrix", 1 "Texture Matrix /
    // Normal", 2 "Texture Matrix / Texture Matrix", 3 "Normal / Spheremap"). The
    // texture-matrix programs carry both layers through their own matrix, so every
    // type with a texture matrix on either layer draws through them.
    static VertexPair SelectTwoPass(uint32_t type);
    // By a reflection material's type (0 "Reflection / Texture Matrix", 1 "Texture
    // Matrix / Reflection"): the base layer goes through texMatrix0 in both.
    static VertexPair SelectReflection(uint32_t type);
    // By a refraction material's type (0 "Refraction / Texture Matrix", 1 "Texture
    // Matrix / Refraction").
    static VertexPair SelectRefraction(uint32_t type);

    // Copies the fog pair (eVideo::s_fogConst) into "fogConst" (scale in x, offset in y)
    // of every fogging family's vertex block, and makes "fogColor" of their pixel blocks
    // black.
    static void WriteFog();

    // The per-draw rows of the effect families (trails, particle systems): into the four
    // rows from projectionRow, frame (its axes scaled by scale, its position as it is) to
    // the camera's projection; into colorRow, colour with each byte / 255 and its alpha
    // times opacity.
    static void WriteEffectRows(eShaderConstantBlock& block, uint32_t projectionRow, uint32_t colorRow,
        const eCamera& camera, const mOCS& frame, float scale, eColor color, float opacity);
};
