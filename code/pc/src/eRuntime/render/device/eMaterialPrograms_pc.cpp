/*
 * Defines the global shader programs that draw materials and effects, and the constant blocks that
 * feed them. A program starts as a source record joining a shared GLSL text to a string of
 * defines; a global shader object is then built from that record, a constant size and, for vertex
 * programs, an element list. The Select functions turn a type number into a pair of vertex
 * programs, while WriteFog and WriteEffectRows fill rows of constant blocks. A layout ties these
 * together, giving the block its size, the program its size and a named constant its row.
 */
#include "eRuntime/render/device/eMaterialPrograms.h"

#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eColor.h"

#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"
#include "osGpu/osGpuShader.h"

namespace {

// The included file supplies the initialiser itself, so it must expand to string literals and
// nothing else. This one text serves all the vertex programs below, with the define string picking
// the variant.
constexpr const char* kMaterialVertexText =
#include "Material.vert.glsl.inc"
    ;
// Shared by the pixel programs below apart from the silhouette and sprite ones, so an edit outside
// its conditional branches reaches nearly all of them.
constexpr const char* kMaterialPixelText =
#include "Material.frag.glsl.inc"
    ;
// Both programs that use this text pass an empty define string, so silhouettes and sprites run the
// same pixel code on one texture.
constexpr const char* kSingleTextureText =
#include "SingleTexture.frag.glsl.inc"
    ;

// An entry is the name used in the shader, then the texture stage, then the sampler. These vectors
// are initialised at run time, from top to bottom within the file, so they must stay above the
// source records built from them.
const std::vector<osGpuTextureUnit> kTexture0 {{"texture0", 0, 0}};
const std::vector<osGpuTextureUnit> kTextures01 {{"texture0", 0, 0}, {"texture1", 1, 1}};
// Stage 1 with the sampler of the texture at stage 0.
const std::vector<osGpuTextureUnit> kProjectedTexture {{"texture1", 1, 0}};

// The sources precede the objects that name them, which static initialisation relies on.
const osGpuShaderSource kOnePassLitVSSource {"OnePassLitVS", osGpuStage::Vertex,
    "#define ONE_PASS\n", kMaterialVertexText, {}};
// Each define ends in a newline because a preprocessor directive runs to the end of its line;
// without it the next directive would be swallowed. COLOR_STREAM must go with a shader object
// built on s_compactModelColorElements, as its lit twin goes with s_compactModelElements.
const osGpuShaderSource kOnePassColorVSSource {"OnePassColorVS", osGpuStage::Vertex,
    "#define ONE_PASS\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
// SPHERE_MAP changes the code but not the interface: the sphere programs are built with the same
// layout and element lists as the plain one-pass ones, so this branch may use only constants that
// kOnePassVertexLayout holds.
const osGpuShaderSource kOnePassSphereLitVSSource {"OnePassSphereLitVS", osGpuStage::Vertex,
    "#define ONE_PASS\n#define SPHERE_MAP\n", kMaterialVertexText, {}};
const osGpuShaderSource kOnePassSphereColorVSSource {"OnePassSphereColorVS", osGpuStage::Vertex,
    "#define ONE_PASS\n#define SPHERE_MAP\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
const osGpuShaderSource kTwoPassLitVSSource {"TwoPassLitVS", osGpuStage::Vertex,
    "#define TWO_PASS\n", kMaterialVertexText, {}};
const osGpuShaderSource kTwoPassColorVSSource {"TwoPassColorVS", osGpuStage::Vertex,
    "#define TWO_PASS\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
// SelectTwoPass hands out the two sphere programs for type 3 alone; types 0 to 2 get the plain
// two-pass programs.
const osGpuShaderSource kTwoPassSphereLitVSSource {"TwoPassSphereLitVS", osGpuStage::Vertex,
    "#define TWO_PASS\n#define SPHERE_MAP\n", kMaterialVertexText, {}};
const osGpuShaderSource kTwoPassSphereColorVSSource {"TwoPassSphereColorVS", osGpuStage::Vertex,
    "#define TWO_PASS\n#define SPHERE_MAP\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
// Reflection and refraction have a lit and a colour variant but no SPHERE_MAP one, which is why
// their Select functions have a single pair to return.
const osGpuShaderSource kReflectionLitVSSource {"ReflectionLitVS", osGpuStage::Vertex,
    "#define REFLECTION\n", kMaterialVertexText, {}};
const osGpuShaderSource kReflectionColorVSSource {"ReflectionColorVS", osGpuStage::Vertex,
    "#define REFLECTION\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
const osGpuShaderSource kRefractionLitVSSource {"RefractionLitVS", osGpuStage::Vertex,
    "#define REFRACTION\n", kMaterialVertexText, {}};
const osGpuShaderSource kRefractionColorVSSource {"RefractionColorVS", osGpuStage::Vertex,
    "#define REFRACTION\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
// The silhouette programs take constants on the vertex side only; the matching pixel program is
// built with a constant size of 0.
const osGpuShaderSource kSilhouetteLitVSSource {"SilhouetteLitVS", osGpuStage::Vertex,
    "#define SILHOUETTE\n", kMaterialVertexText, {}};
const osGpuShaderSource kSilhouetteColorVSSource {"SilhouetteColorVS", osGpuStage::Vertex,
    "#define SILHOUETTE\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
const osGpuShaderSource kShadowFillVSSource {"ShadowFillVS", osGpuStage::Vertex,
    "#define SHADOW\n", kMaterialVertexText, {}};
const osGpuShaderSource kShadowFillColorVSSource {"ShadowFillColorVS", osGpuStage::Vertex,
    "#define SHADOW\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
// Apart from the name this equals kShadowFillVSSource, yet its shader object takes its size from
// kShadowVolumeVertexLayout instead of kShadowFillVertexLayout. A change to the constants that the
// SHADOW branch reads therefore has to be carried into both layouts.
const osGpuShaderSource kShadowVolumeVSSource {"ShadowVolumeVS", osGpuStage::Vertex,
    "#define SHADOW\n", kMaterialVertexText, {}};
const osGpuShaderSource kShadowVolumeColorVSSource {"ShadowVolumeColorVS", osGpuStage::Vertex,
    "#define SHADOW\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
// FLOAT_POSITION goes with the s_immediateElements list of g_ExtrudedShadowVolumeVS, where the
// other shadow programs read compact model vertices. The define and the element list have to
// change together.
const osGpuShaderSource kExtrudedShadowVolumeVSSource {"ExtrudedShadowVolumeVS", osGpuStage::Vertex,
    "#define SHADOW\n#define FLOAT_POSITION\n", kMaterialVertexText, {}};
const osGpuShaderSource kDynamicLightVSSource {"DynamicLightVS", osGpuStage::Vertex,
    "#define DYNAMIC_LIGHT\n", kMaterialVertexText, {}};
const osGpuShaderSource kDynamicLightColorVSSource {"DynamicLightColorVS", osGpuStage::Vertex,
    "#define DYNAMIC_LIGHT\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
// ON_HEIGHTMAP goes with s_compactPositionColorElements and with a layout of its own. The
// heightmap form of the effect therefore has its own constant block, and values written to
// g_DynamicLightVertexConstants do not reach it.
const osGpuShaderSource kDynamicLightHeightmapVSSource {"DynamicLightHeightmapVS", osGpuStage::Vertex,
    "#define DYNAMIC_LIGHT\n#define ON_HEIGHTMAP\n", kMaterialVertexText, {}};
const osGpuShaderSource kProjectedVSSource {"ProjectedVS", osGpuStage::Vertex,
    "#define PROJECTED\n", kMaterialVertexText, {}};
const osGpuShaderSource kProjectedColorVSSource {"ProjectedColorVS", osGpuStage::Vertex,
    "#define PROJECTED\n#define COLOR_STREAM\n", kMaterialVertexText, {}};
// Follows the same scheme as the dynamic light: a separate layout, a separate block and the
// position and colour elements in place of the model ones.
const osGpuShaderSource kProjectedHeightmapVSSource {"ProjectedHeightmapVS", osGpuStage::Vertex,
    "#define PROJECTED\n#define ON_HEIGHTMAP\n", kMaterialVertexText, {}};
// HEIGHTMAP is a different define from ON_HEIGHTMAP: it stands alone, whereas ON_HEIGHTMAP only
// modifies DYNAMIC_LIGHT or PROJECTED. COLOR_STREAM is not set here even though the element list
// of g_HeightmapVS carries a colour.
const osGpuShaderSource kHeightmapVSSource {"HeightmapVS", osGpuStage::Vertex,
    "#define HEIGHTMAP\n", kMaterialVertexText, {}};
const osGpuShaderSource kSpriteVSSource {"SpriteVS", osGpuStage::Vertex, "#define SPRITE\n", kMaterialVertexText, {}};
// There is one ONE_PASS pixel variant against four vertex variants, so the values handed over by
// the vertex text must match it whether or not SPHERE_MAP and COLOR_STREAM are set.
const osGpuShaderSource kOnePassPSSource {"OnePassPS", osGpuStage::Pixel,
    "#define ONE_PASS\n", kMaterialPixelText, kTexture0};
// How the two textures combine is compiled in, not chosen by a constant: a program sets exactly
// one of ADD, SUBTRACT and TRANSPARENT. Reflection and refraction repeat the same three, so a new
// way of combining needs a program in each family.
const osGpuShaderSource kTwoPassAddPSSource {"TwoPassAddPS", osGpuStage::Pixel,
    "#define TWO_PASS\n#define ADD\n", kMaterialPixelText, kTextures01};
const osGpuShaderSource kTwoPassSubtractPSSource {"TwoPassSubtractPS", osGpuStage::Pixel,
    "#define TWO_PASS\n#define SUBTRACT\n", kMaterialPixelText, kTextures01};
const osGpuShaderSource kTwoPassTransparentPSSource {"TwoPassTransparentPS", osGpuStage::Pixel,
    "#define TWO_PASS\n#define TRANSPARENT\n", kMaterialPixelText, kTextures01};
const osGpuShaderSource kReflectionAddPSSource {"ReflectionAddPS", osGpuStage::Pixel,
    "#define REFLECTION\n#define ADD\n", kMaterialPixelText, kTextures01};
const osGpuShaderSource kReflectionSubtractPSSource {"ReflectionSubtractPS", osGpuStage::Pixel,
    "#define REFLECTION\n#define SUBTRACT\n", kMaterialPixelText, kTextures01};
const osGpuShaderSource kReflectionTransparentPSSource {"ReflectionTransparentPS", osGpuStage::Pixel,
    "#define REFLECTION\n#define TRANSPARENT\n", kMaterialPixelText, kTextures01};
const osGpuShaderSource kRefractionAddPSSource {"RefractionAddPS", osGpuStage::Pixel,
    "#define REFRACTION\n#define ADD\n", kMaterialPixelText, kTextures01};
const osGpuShaderSource kRefractionSubtractPSSource {"RefractionSubtractPS", osGpuStage::Pixel,
    "#define REFRACTION\n#define SUBTRACT\n", kMaterialPixelText, kTextures01};
const osGpuShaderSource kRefractionTransparentPSSource {"RefractionTransparentPS", osGpuStage::Pixel,
    "#define REFRACTION\n#define TRANSPARENT\n", kMaterialPixelText, kTextures01};
// COLOUR programs bind no texture and are built with a constant size of 0, so the colour has to
// arrive from the vertex program.
const osGpuShaderSource kShadowFillPSSource {"ShadowFillPS", osGpuStage::Pixel,
    "#define COLOUR\n", kMaterialPixelText, {}};
const osGpuShaderSource kShadowVolumePSSource {"ShadowVolumePS", osGpuStage::Pixel,
    "#define COLOUR\n", kMaterialPixelText, {}};
const osGpuShaderSource kDynamicLightPSSource {"DynamicLightPS", osGpuStage::Pixel,
    "#define COLOUR\n", kMaterialPixelText, {}};
const osGpuShaderSource kDynamicLightHeightmapPSSource {"DynamicLightHeightmapPS", osGpuStage::Pixel,
    "#define COLOUR\n", kMaterialPixelText, {}};
const osGpuShaderSource kProjectedPSSource {"ProjectedPS", osGpuStage::Pixel,
    "#define PROJECTED\n", kMaterialPixelText, kProjectedTexture};
// Differs from kProjectedPSSource in name only; the heightmap case is settled wholly on the vertex
// side.
const osGpuShaderSource kProjectedHeightmapPSSource {"ProjectedHeightmapPS", osGpuStage::Pixel,
    "#define PROJECTED\n", kMaterialPixelText, kProjectedTexture};
const osGpuShaderSource kHeightmapPSSource {"HeightmapPS", osGpuStage::Pixel,
    "#define HEIGHTMAP\n", kMaterialPixelText, kTextures01};
const osGpuShaderSource kSilhouettePSSource {"SilhouettePS", osGpuStage::Pixel, "", kSingleTextureText, kTexture0};
const osGpuShaderSource kSpritePSSource {"SpritePS", osGpuStage::Pixel, "", kSingleTextureText, kTexture0};
const osGpuShaderSource kGeomTrailVSSource {"GeomTrailVS", osGpuStage::Vertex, "#define TRAIL\n", kMaterialVertexText, {}};
// TRAIL is set for both the vertex and the pixel text, and the two branches must agree on what
// passes between them. The same holds for PARTICLE_SYSTEM below.
const osGpuShaderSource kGeomTrailPSSource {"GeomTrailPS", osGpuStage::Pixel,
    "#define TRAIL\n", kMaterialPixelText, kTexture0};
const osGpuShaderSource kParticleSystemVSSource {"ParticleSystemVS", osGpuStage::Vertex,
    "#define PARTICLE_SYSTEM\n", kMaterialVertexText, {}};
const osGpuShaderSource kParticleSystemPSSource {"ParticleSystemPS", osGpuStage::Pixel,
    "#define PARTICLE_SYSTEM\n", kMaterialPixelText, kTexture0};
// Runs the same code as the shadow fill, shadow volume and both dynamic light pixel programs, so
// an edit to the COLOUR branch changes all five.
const osGpuShaderSource kGeomHelperPSSource {"GeomHelperPS", osGpuStage::Pixel, "#define COLOUR\n", kMaterialPixelText, {}};

} // namespace

// There is one block for a family of programs and not one for each program: the lit, colour and
// sphere variants share it because they are built with the same layout. GetSize is a template
// argument here, so the layouts must be compile-time constants.
eShaderConstants<kOnePassVertexLayout.GetSize()> g_OnePassVertexConstants;
eShaderConstants<kOnePassPixelLayout.GetSize()> g_OnePassPixelConstants;
eShaderConstants<kTwoPassVertexLayout.GetSize()> g_TwoPassVertexConstants;
// The add, subtract and transparent pixel programs are all sized from this one layout, so the
// block suits whichever of them is in use.
eShaderConstants<kTwoPassPixelLayout.GetSize()> g_TwoPassPixelConstants;
eShaderConstants<kReflectionVertexLayout.GetSize()> g_ReflectionVertexConstants;
eShaderConstants<kReflectionPixelLayout.GetSize()> g_ReflectionPixelConstants;
eShaderConstants<kRefractionVertexLayout.GetSize()> g_RefractionVertexConstants;
eShaderConstants<kRefractionPixelLayout.GetSize()> g_RefractionPixelConstants;
eShaderConstants<kSilhouetteVertexLayout.GetSize()> g_SilhouetteVertexConstants;
// Sized for three programs: the lit, colour and extruded shadow volume ones share
// kShadowVolumeVertexLayout, although the extruded one reads different vertices.
eShaderConstants<kShadowVolumeVertexLayout.GetSize()> g_ShadowVolumeVertexConstants;
eShaderConstants<kShadowFillVertexLayout.GetSize()> g_ShadowFillVertexConstants;
eShaderConstants<kDynamicLightVertexLayout.GetSize()> g_DynamicLightVertexConstants;
eShaderConstants<kDynamicLightHeightmapVertexLayout.GetSize()> g_DynamicLightHeightmapVertexConstants;
eShaderConstants<kProjectedVertexLayout.GetSize()> g_ProjectedVertexConstants;
eShaderConstants<kProjectedHeightmapVertexLayout.GetSize()> g_ProjectedHeightmapVertexConstants;
eShaderConstants<kHeightmapVertexLayout.GetSize()> g_HeightmapVertexConstants;
eShaderConstants<kHeightmapPixelLayout.GetSize()> g_HeightmapPixelConstants;
eShaderConstants<kSpriteVertexLayout.GetSize()> g_SpriteVertexConstants;
eShaderConstants<kGeomTrailVertexLayout.GetSize()> g_GeomTrailVertexConstants;
eShaderConstants<kGeomTrailPixelLayout.GetSize()> g_GeomTrailPixelConstants;
eShaderConstants<kParticleSystemVertexLayout.GetSize()> g_ParticleSystemVertexConstants;
eShaderConstants<kParticleSystemPixelLayout.GetSize()> g_ParticleSystemPixelConstants;

// The size passed here must come from the same layout as the constant block of the family;
// otherwise program and block would disagree on how many constants there are. The element list
// must match the defines in the source record.
eVertexShader g_OnePassLitVS(kOnePassLitVSSource,
    kOnePassVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_OnePassColorVS(kOnePassColorVSSource,
    kOnePassVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
eVertexShader g_OnePassSphereLitVS(kOnePassSphereLitVSSource,
    kOnePassVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_OnePassSphereColorVS(kOnePassSphereColorVSSource,
    kOnePassVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
eVertexShader g_TwoPassLitVS(kTwoPassLitVSSource,
    kTwoPassVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_TwoPassColorVS(kTwoPassColorVSSource,
    kTwoPassVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
eVertexShader g_TwoPassSphereLitVS(kTwoPassSphereLitVSSource,
    kTwoPassVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_TwoPassSphereColorVS(kTwoPassSphereColorVSSource,
    kTwoPassVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
eVertexShader g_ReflectionLitVS(kReflectionLitVSSource,
    kReflectionVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_ReflectionColorVS(kReflectionColorVSSource,
    kReflectionVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
eVertexShader g_RefractionLitVS(kRefractionLitVSSource,
    kRefractionVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_RefractionColorVS(kRefractionColorVSSource,
    kRefractionVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
eVertexShader g_SilhouetteLitVS(kSilhouetteLitVSSource,
    kSilhouetteVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_SilhouetteColorVS(kSilhouetteColorVSSource,
    kSilhouetteVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
eVertexShader g_ShadowFillVS(kShadowFillVSSource,
    kShadowFillVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_ShadowFillColorVS(kShadowFillColorVSSource,
    kShadowFillVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
eVertexShader g_ShadowVolumeVS(kShadowVolumeVSSource,
    kShadowVolumeVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_ShadowVolumeColorVS(kShadowVolumeColorVSSource,
    kShadowVolumeVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
// Takes the immediate element list but keeps the shadow volume layout, so its constants are
// written just as for the compact-vertex programs.
eVertexShader g_ExtrudedShadowVolumeVS(kExtrudedShadowVolumeVSSource,
    kShadowVolumeVertexLayout.GetSize(), eVertexShader::s_immediateElements);
eVertexShader g_DynamicLightVS(kDynamicLightVSSource,
    kDynamicLightVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_DynamicLightColorVS(kDynamicLightColorVSSource,
    kDynamicLightVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
// Heightmap vertices come with position and colour elements only, so the model element lists used
// by g_DynamicLightVS and g_DynamicLightColorVS would not describe them.
eVertexShader g_DynamicLightHeightmapVS(kDynamicLightHeightmapVSSource,
    kDynamicLightHeightmapVertexLayout.GetSize(), eVertexShader::s_compactPositionColorElements);
eVertexShader g_ProjectedVS(kProjectedVSSource,
    kProjectedVertexLayout.GetSize(), eVertexShader::s_compactModelElements);
eVertexShader g_ProjectedColorVS(kProjectedColorVSSource,
    kProjectedVertexLayout.GetSize(), eVertexShader::s_compactModelColorElements);
eVertexShader g_ProjectedHeightmapVS(kProjectedHeightmapVSSource,
    kProjectedHeightmapVertexLayout.GetSize(), eVertexShader::s_compactPositionColorElements);
eVertexShader g_HeightmapVS(kHeightmapVSSource,
    kHeightmapVertexLayout.GetSize(), eVertexShader::s_compactPositionColorElements);
// Sprites, trails and particle systems take s_immediateElements and have no lit and colour pair,
// so there is nothing to select between for them.
eVertexShader g_SpriteVS(kSpriteVSSource, kSpriteVertexLayout.GetSize(), eVertexShader::s_immediateElements);
eVertexShader g_GeomTrailVS(kGeomTrailVSSource, kGeomTrailVertexLayout.GetSize(), eVertexShader::s_immediateElements);
eVertexShader g_ParticleSystemVS(kParticleSystemVSSource, kParticleSystemVertexLayout.GetSize(),
    eVertexShader::s_immediateElements);

// Pixel programs take no element list. A size of 0 in this group marks a program without constants
// of its own, and no pixel block is defined above for those.
ePixelShader g_OnePassPS(kOnePassPSSource, kOnePassPixelLayout.GetSize());
ePixelShader g_TwoPassAddPS(kTwoPassAddPSSource, kTwoPassPixelLayout.GetSize());
ePixelShader g_TwoPassSubtractPS(kTwoPassSubtractPSSource, kTwoPassPixelLayout.GetSize());
ePixelShader g_TwoPassTransparentPS(kTwoPassTransparentPSSource, kTwoPassPixelLayout.GetSize());
ePixelShader g_ReflectionAddPS(kReflectionAddPSSource, kReflectionPixelLayout.GetSize());
ePixelShader g_ReflectionSubtractPS(kReflectionSubtractPSSource, kReflectionPixelLayout.GetSize());
ePixelShader g_ReflectionTransparentPS(kReflectionTransparentPSSource, kReflectionPixelLayout.GetSize());
ePixelShader g_RefractionAddPS(kRefractionAddPSSource, kRefractionPixelLayout.GetSize());
ePixelShader g_RefractionSubtractPS(kRefractionSubtractPSSource, kRefractionPixelLayout.GetSize());
ePixelShader g_RefractionTransparentPS(kRefractionTransparentPSSource, kRefractionPixelLayout.GetSize());
ePixelShader g_SilhouettePS(kSilhouettePSSource, 0);
ePixelShader g_ShadowFillPS(kShadowFillPSSource, 0);
ePixelShader g_ShadowVolumePS(kShadowVolumePSSource, 0);
ePixelShader g_DynamicLightPS(kDynamicLightPSSource, 0);
ePixelShader g_DynamicLightHeightmapPS(kDynamicLightHeightmapPSSource, 0);
ePixelShader g_ProjectedPS(kProjectedPSSource, 0);
ePixelShader g_ProjectedHeightmapPS(kProjectedHeightmapPSSource, 0);
ePixelShader g_HeightmapPS(kHeightmapPSSource, kHeightmapPixelLayout.GetSize());
ePixelShader g_SpritePS(kSpritePSSource, 0);
ePixelShader g_GeomTrailPS(kGeomTrailPSSource, kGeomTrailPixelLayout.GetSize());
ePixelShader g_ParticleSystemPS(kParticleSystemPSSource, kParticleSystemPixelLayout.GetSize());
ePixelShader g_GeomHelperPS(kGeomHelperPSSource, 0);

// Types 0 to 2 share the plain pair, 3 gets the sphere map pair, and 4 or more yields an empty
// pair. The colour program comes first in the pair and the lit one second; swapping them would
// match programs with the wrong vertex elements.
eMaterialPrograms::VertexPair eMaterialPrograms::SelectTwoPass(uint32_t type)
{
    constexpr uint32_t kNormalSpheremap = 3;
    if (type < kNormalSpheremap) {
        return {&g_TwoPassColorVS, &g_TwoPassLitVS};
    }
    if (type == kNormalSpheremap) {
        return {&g_TwoPassSphereColorVS, &g_TwoPassSphereLitVS};
    }
    return {};
}

// Types 0 and 1 give the same pair, and 2 or more gives an empty one. Since type is unsigned, the
// single upper test covers the whole range.
eMaterialPrograms::VertexPair eMaterialPrograms::SelectReflection(uint32_t type)
{
    constexpr uint32_t kTypes = 2;
    return type < kTypes ? VertexPair {&g_ReflectionColorVS, &g_ReflectionLitVS} : VertexPair {};
}

// Accepts the same two types as SelectReflection and keeps the same colour-then-lit order.
eMaterialPrograms::VertexPair eMaterialPrograms::SelectRefraction(uint32_t type)
{
    constexpr uint32_t kTypes = 2;
    return type < kTypes ? VertexPair {&g_RefractionColorVS, &g_RefractionLitVS} : VertexPair {};
}

// Copies the current fog settings into the blocks of the fogged families, finding the row by name
// because fogConst and fogColor may sit at different rows in different layouts. The values are
// copied, so a later change to eVideo::s_fogConst shows up only after another call.
void eMaterialPrograms::WriteFog()
{
    struct FogRow {
        // A reference to the common block type lets blocks of different sizes, which are distinct
        // template instances, stand in one table.
        eShaderConstantBlock& block;
        uint32_t row;
    };
    // Seven families take fog on the vertex side, and the same seven appear in fogColors. A new
    // fogged family has to be added to both tables, or it would keep stale values in one of its
    // blocks.
    const FogRow fogConsts[] = {
        {g_OnePassVertexConstants, kOnePassVertexLayout.Row("fogConst")},
        {g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("fogConst")},
        {g_ReflectionVertexConstants, kReflectionVertexLayout.Row("fogConst")},
        {g_RefractionVertexConstants, kRefractionVertexLayout.Row("fogConst")},
        {g_HeightmapVertexConstants, kHeightmapVertexLayout.Row("fogConst")},
        {g_GeomTrailVertexConstants, kGeomTrailVertexLayout.Row("fogConst")},
        {g_ParticleSystemVertexConstants, kParticleSystemVertexLayout.Row("fogConst")},
    };
    const FogRow fogColors[] = {
        {g_OnePassPixelConstants, kOnePassPixelLayout.Row("fogColor")},
        {g_TwoPassPixelConstants, kTwoPassPixelLayout.Row("fogColor")},
        {g_ReflectionPixelConstants, kReflectionPixelLayout.Row("fogColor")},
        {g_RefractionPixelConstants, kRefractionPixelLayout.Row("fogColor")},
        {g_HeightmapPixelConstants, kHeightmapPixelLayout.Row("fogColor")},
        {g_GeomTrailPixelConstants, kGeomTrailPixelLayout.Row("fogColor")},
        {g_ParticleSystemPixelConstants, kParticleSystemPixelLayout.Row("fogColor")},
    };
    // The scale goes in x and the offset in y; z and w are filled with zero because a row is
    // written whole.
    for (const FogRow& fog : fogConsts) {
        fog.block.SetRow(fog.row, eVideo::s_fogConst.scale, eVideo::s_fogConst.offset, 0.0f, 0.0f);
    }
    // Fog always fades to black.
    for (const FogRow& fog : fogColors) {
        fog.block.SetRow(fog.row, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Fills the rows an effect needs: four consecutive rows from projectionRow with the transform to
// projection space, and one at colorRow with the colour. The caller supplies both row numbers, so
// they must come from the layout of the block passed in, and colorRow must lie outside the four
// projection rows.
void eMaterialPrograms::WriteEffectRows(eShaderConstantBlock& block, uint32_t projectionRow, uint32_t colorRow,
    const eCamera& camera, const mOCS& frame, float scale, eColor color, float opacity)
{
    // Works on a copy, as frame is const. Only the three basis rows are scaled, so the effect
    // grows about the frame's own origin: a basis row of (1, 0, 0) at scale 2 becomes (2, 0, 0),
    // while the position stays put.
    mOCS scaled = frame;
    for (int row = 0; row < 3; ++row) {
        scaled.basis[row].Scale(scale);
    }
    mMatrix4 toProjection;
    // Folding the scaled frame and the camera into one matrix here leaves the vertex program a
    // single transform from object to projection space.
    toProjection.XformTranspose(mMatrix4(scaled), camera.GetWorldToProjection());
    for (uint32_t i = 0; i < 4; ++i) {
        const mVec4& row = toProjection[static_cast<int>(i)];
        block.SetRow(projectionRow + i, row.x, row.y, row.z, row.w);
    }
    // Brings colour channels from 0 to 255 into 0 to 1. Opacity multiplies alpha alone: red 255
    // gives 1.0 whatever the opacity, while alpha 128 at opacity 0.5 gives about 0.251.
    constexpr float kToUnit = 1.0f / 255.0f;
    block.SetRow(colorRow, color.GetRed() * kToUnit, color.GetGreen() * kToUnit, color.GetBlue() * kToUnit,
        color.GetAlpha() * kToUnit * opacity);
}
