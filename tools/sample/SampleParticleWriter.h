#pragma once

// SampleParticleWriter: adds the fire particles to the game object, for every map's flames and
// the player's hose to name: the soft round particle sheet (sample/SampleImages.h), the fire
// particle material that adds the flames' orange, the mist material the pale particles blend
// with and the pale-blue "Water" of the hose's jet, and the templates of the flames (small and
// large), the smoke, the steam, the hose's fog and the jet's stream. The objects go into the
// game's groups and into the writer's FactoryFiles; every GUID comes from SampleLayout.h. Runs
// before the water drop's writer, whose template names the stream, and the player's, whose
// state machine names the fog. Main thread; the game and the files outlive the writer
// (SampleGameWriter).

#include "sample/SampleGameWriter.h"

#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/view/eColor.h"

class eFireParticleSysTemplate;
class eStandardParticleSystemMtl;
class eTextureMap;

namespace sample {

class SampleParticleWriter : private SampleGameWriter {
public:
    SampleParticleWriter(gcGame& game, FactoryFiles& files);

    // The sheet, the three materials and the six templates; false when one cannot be made.
    bool AddParticles();

private:
    // A particle material of the sheet: its blend mode and diffuse colour, drawn without
    // writing depth.
    eStandardParticleSystemMtl* AddMaterial(const cGUID& guid, const char* name, eMaterial::eBlendMode blend,
                                            eColor colour);
    // A new template of T drawn with material; null when there is no room.
    template <class T>
    T* AddTemplate(const cGUID& guid, const char* name, eStandardParticleSystemMtl* material);
    bool AddFlames(eStandardParticleSystemMtl* fire);
    bool AddSmoke(eStandardParticleSystemMtl* mist);
    bool AddSteam(eStandardParticleSystemMtl* mist);
    bool AddHoseFog(eStandardParticleSystemMtl* mist);
    bool AddWaterStream(eStandardParticleSystemMtl* water);

    eTextureMap* m_sheet = nullptr;
};

} // namespace sample
