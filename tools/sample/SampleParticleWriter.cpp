#include "sample/SampleParticleWriter.h"

#include "sample/SampleImages.h"
#include "sample/SampleLayout.h"

#include "gcKernel/kernel/gcGame.h"

#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimpleTemplate.h"
#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFogTemplate.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseTemplate.h"
#include "eRuntime/render/material/eStandardParticleSystemMtl.h"
#include "eRuntime/render/material/eTextureMap.h"

namespace sample {

namespace {

// The sheet's 2 × 2 puffs, each a frame of the flames' sprite sheet.
constexpr int kSheetCells = 2;
// Flames add a deep orange: where they crowd, the sum runs to yellow and white.
constexpr eColor kFireColour {0xFF, 0xFF, 0x8C, 0x28};
// The pale particles: a slightly blue white, a little clear, that their own colours tint.
constexpr eColor kMistColour {0xC0, 0xE8, 0xEC, 0xF0};
// The hose's water: the layout's pale blue, nearly opaque.
constexpr eColor kWaterParticleColour {0xE0000000u | kWaterColour};
// Quads of one drop's segment of the stream.
constexpr int kWaterStreamQuads = 6;

// How one flame level's particles look; the rest the levels share.
struct FlameLook {
    cGUID guid;
    const char* name;
    mVec3 emitter; // metres
    float lifetime; // seconds
    float speedStart, speedEnd; // metres a second, up
    float sizeStart, sizeEnd; // metres
};
// Small flames some half a metre high, large ones about a metre.
const FlameLook kFlameLooks[] = {
    {guid::kFlameParticles, "Flames", mVec3(0.5f, 0.5f, 0.1f), 0.8f, 0.8f, 0.3f, 0.45f, 0.15f},
    {guid::kLargeFlameParticles, "Large Flames", mVec3(0.8f, 0.8f, 0.15f), 1.0f, 1.2f, 0.5f, 0.7f, 0.25f},
};

} // namespace

SampleParticleWriter::SampleParticleWriter(gcGame& game, FactoryFiles& files) : SampleGameWriter(game, files) {}

bool SampleParticleWriter::AddParticles()
{
    m_sheet = Add<eTextureMap>(gcGame::kTextures, guid::kParticleTexture, "Particles");
    if (m_sheet == nullptr) {
        return false;
    }
    m_files.AddImage(m_sheet, [](const char* path) { return WriteParticleImage(path); });
    eStandardParticleSystemMtl* const fire =
        AddMaterial(guid::kParticleMaterial, "Fire Particles", eMaterial::kBlendAdd, kFireColour);
    eStandardParticleSystemMtl* const mist =
        AddMaterial(guid::kMistMaterial, "Mist Particles", eMaterial::kBlendTransparent, kMistColour);
    eStandardParticleSystemMtl* const water =
        AddMaterial(guid::kWaterMaterial, kWaterMaterialName, eMaterial::kBlendTransparent, kWaterParticleColour);
    return fire != nullptr && mist != nullptr && water != nullptr && AddFlames(fire) && AddSmoke(mist) &&
        AddSteam(mist) && AddHoseFog(mist) && AddWaterStream(water);
}

eStandardParticleSystemMtl* SampleParticleWriter::AddMaterial(const cGUID& guid, const char* name,
                                                              eMaterial::eBlendMode blend, eColor colour)
{
    eStandardParticleSystemMtl* const material = Add<eStandardParticleSystemMtl>(gcGame::kMaterials, guid, name);
    if (material != nullptr) {
        material->SetBlendMode(blend);
        material->SetDiffuseColor(colour);
        material->SetTexture(eStandardParticleSystemMtl::kDiffuse, cHandleT<eTexture>(m_sheet));
    }
    return material;
}

template <class T>
T* SampleParticleWriter::AddTemplate(const cGUID& guid, const char* name, eStandardParticleSystemMtl* material)
{
    T* const made = Add<T>(gcGame::kGeomTemplates, guid, name);
    if (made != nullptr) {
        made->SetMaterial(cHandleT<eParticleSystemMtl>(material));
    }
    return made;
}

// Flickering tongues: each particle a puff of the sheet, born low in the emitter box, rising
// and slowing, drawn in towards the middle as it shrinks, turning, and fading out at the top.
bool SampleParticleWriter::AddFlames(eStandardParticleSystemMtl* fire)
{
    for (const FlameLook& look : kFlameLooks) {
        auto* const flames = AddTemplate<eFireParticleSysFireDynObjTemplate>(look.guid, look.name, fire);
        if (flames == nullptr) {
            return false;
        }
        flames->SetEmitterSize(look.emitter);
        flames->SetParticleLifetime(look.lifetime);
        flames->SetParticleLifetimeTol(20.0f);
        flames->SetBirthRate(30); // one an update at the default rate
        flames->SetSpeedStart(look.speedStart);
        flames->SetSpeedEnd(look.speedEnd);
        flames->SetSpeedTol(20.0f);
        flames->SetRollRateStart(30.0f);
        flames->SetRollRateEnd(90.0f);
        flames->SetRollRateTol(0.3f);
        flames->SetAlphaStart(1.0f);
        flames->SetAlphaEnd(0.4f);
        flames->SetFrameXCount(kSheetCells);
        flames->SetFrameYCount(kSheetCells);
        flames->SetFrameRate(6);
        flames->SetSizeStart(look.sizeStart);
        flames->SetSizeEnd(look.sizeEnd);
        flames->SetSizeTol(20.0f);
        flames->SetFadeInTime(0.1f);
        flames->SetFadeOutTime(0.35f * look.lifetime);
        flames->SetConvergeSpeedStart(0.25f);
        flames->SetConvergeSpeedEnd(0.05f);
    }
    return true;
}

// A thin grey smoke that shows above the flames: it fades in while it rises past them and
// spreads as it thins out. A few puffs at a time, none much wider than a metre: each one is
// blended over every pixel it covers, and near the camera one covers a good part of the screen.
bool SampleParticleWriter::AddSmoke(eStandardParticleSystemMtl* mist)
{
    auto* const smoke = AddTemplate<eFireParticleSysSmokeSimpleTemplate>(guid::kSmokeParticles, "Smoke", mist);
    if (smoke == nullptr) {
        return false;
    }
    smoke->SetEmitterSize(mVec3(0.6f, 0.6f, 0.2f));
    smoke->SetColorStart(eColor(0x60, 0x60, 0x60, 0x60));
    smoke->SetColorEnd(eColor(0x00, 0x80, 0x80, 0x80));
    smoke->SetBirthRate(4);
    smoke->SetBirthRateTol(25.0f);
    smoke->SetParticleLifetime(2.5f);
    smoke->SetParticleLifetimeTol(20.0f);
    smoke->SetFadeInTime(0.6f);
    smoke->SetFadeOutTime(1.2f);
    smoke->SetSizeStart(0.4f);
    smoke->SetSizeEnd(1.2f);
    smoke->SetSizeTol(20.0f);
    smoke->SetRollRateStart(20.0f);
    smoke->SetRollRateEnd(10.0f);
    smoke->SetRollRateTol(0.5f);
    smoke->SetSpeedStart(0.9f);
    smoke->SetSpeedEnd(0.6f);
    smoke->SetSpeedTol(20.0f);
    return true;
}

// A puff where water meets fire: it rises quickly, swells and is gone within a second.
bool SampleParticleWriter::AddSteam(eStandardParticleSystemMtl* mist)
{
    auto* const steam = AddTemplate<eFireParticleSysSteamTemplate>(guid::kSteamParticles, "Steam", mist);
    if (steam == nullptr) {
        return false;
    }
    steam->SetEmitterSize(mVec3(0.3f, 0.3f, 0.0f));
    steam->SetParticleLifetime(0.8f);
    steam->SetSizeStart(0.4f);
    steam->SetSizeEnd(1.3f);
    steam->SetSpeed(1.2f);
    return true;
}

// The nozzle's spray: a few metres long, thin and dense at the nozzle, wide and faint at
// its end; drawn right up to the camera, which follows just behind the player.
bool SampleParticleWriter::AddHoseFog(eStandardParticleSystemMtl* mist)
{
    auto* const fog = AddTemplate<eFireParticleSysWaterHoseFogTemplate>(guid::kHoseFogParticles, "Hose Fog", mist);
    if (fog == nullptr) {
        return false;
    }
    fog->SetNearFadeDist1(0.0f);
    fog->SetMaxLength(4.0f);
    fog->SetOpaqueLength(3.0f);
    fog->SetDensityStart(3.0f);
    fog->SetDensityEnd(1.0f);
    fog->SetSizeStart(0.15f);
    fog->SetSizeEnd(1.2f);
    fog->SetSizeTol(20.0f);
    fog->SetOpacityStart(0.6f);
    fog->SetOpacityEnd(0.1f);
    fog->SetUseRandomRotation(true);
    return true;
}

// One drop's segment of the jet, from the drop back to the nozzle: thin as it leaves the
// nozzle, thicker as it flies, gone by the time a drop meets the floor ahead of the player.
bool SampleParticleWriter::AddWaterStream(eStandardParticleSystemMtl* water)
{
    auto* const stream =
        AddTemplate<eFireParticleSysWaterHoseTemplate>(guid::kWaterStreamParticles, "Water Stream", water);
    if (stream == nullptr) {
        return false;
    }
    stream->SetCount(kWaterStreamQuads);
    stream->SetSizeStart(0.08f);
    stream->SetSizeEnd(0.3f);
    stream->SetOpagueTime(kWaterDropOpaqueSeconds);
    stream->SetFadeTime(kWaterDropFadeSeconds);
    return true;
}

} // namespace sample
