#pragma once

// eFireParticleSysTemplate: the base of the fire particle system templates, one per kind:
// the near and far fade distances every instance is culled by, the particle material, and
// the pre-warmed instance, a system of the kind that has already run for about two seconds
// so that a fire burning from the start begins in mid-life. Owns its pre-warmed instance,
// which never joins the manager's table. Read on the loader thread or the main thread, used
// on the main thread.
//
// Every kind stores its block around this one the same way: its table shows its groups and
// stores its settings, those whose counts size an instance's state as one stored form read
// aside and taken whole once the counts pass (IsCountInRange), so a refused block changes
// none of them; a kind that pre-warms (every kind but the water hose and its fog) does so in
// its OnRead(version) (InitializeInstance).

#include "eRuntime/geom/eGeomTemplate.h"

#include "cFoundation/object/cHandle.h"

#include <cstdint>

class eFireParticleSys;
class eParticleSystemMtl;

class eFireParticleSysTemplate : public cReflected<eFireParticleSysTemplate, eGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysTemplate",
        .friendlyName = "Fire Particle Sys Template", .id = 666, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read
    static constexpr int kPrewarmSteps = 60;
    static constexpr float kPrewarmStepSeconds = 0.033f;

    explicit eFireParticleSysTemplate(cBase* owner);
    // Deletes the pre-warmed instance.
    ~eFireParticleSysTemplate() override;
    // The named object, the distances and the material; the pre-warmed instance stays this
    // template's own.
    eFireParticleSysTemplate& operator=(const eFireParticleSysTemplate& source);

    // "LOD" (the three distances) after the named object's, then "Particle Material"; the
    // distances and the material are stored, a material that does not resolve is left empty
    // (nothing is drawn) and the read goes on.
    static const cFields& Fields();

    // Metres. Closer than Near Fade Distance 0 an instance is not drawn, and up to Near Fade
    // Distance 1 it fades in, unless Near Fade Distance 1 is 0, which turns near fading off;
    // beyond the far fade distance it fades out over 2 m.
    float GetNearFadeDist0() const { return m_fNearFadeDist0; }
    void SetNearFadeDist0(float distance) { m_fNearFadeDist0 = distance; }
    float GetNearFadeDist1() const { return m_fNearFadeDist1; }
    void SetNearFadeDist1(float distance) { m_fNearFadeDist1 = distance; }
    float GetFarFadeDist() const { return m_fFarFadeDist; }
    void SetFarFadeDist(float distance) { m_fFarFadeDist = distance; }
    // The particle material every instance is drawn with.
    const cHandleT<eParticleSystemMtl>& GetMaterial() const { return m_material; }
    void SetMaterial(const cHandleT<eParticleSystemMtl>& material) { m_material = material; }

    // The opacity an instance at distance from the camera is drawn with: *ioOpacity faded
    // by the distances above. False when it is not drawn at all.
    bool ApplyDistanceFade(float distance, float* ioOpacity) const;

    // The pre-warmed instance; null before pre-warming or when the pool had no room.
    const eFireParticleSys* GetInstance() const { return m_pInstance; }
    // The seed of the pre-warmed instance's random sequence: the CRC-32 of the template's
    // name, so that every read of a template pre-warms the same particles on any thread and
    // takes no seed from the manager.
    uint32_t GetPrewarmSeed() const;

protected:
    // Builds the pre-warmed instance afresh, in the pool that holds this template (the one
    // the loader reads it in), with this template as owner and template and seeded with
    // GetPrewarmSeed: kPrewarmSteps updates of kPrewarmStepSeconds at the origin, outside the
    // manager's table. A template in no pool gets none. A kind's OnRead calls it once its own
    // block has been read.
    void InitializeInstance();

    // False when a count read from a file lies outside 0 to most: logged with the template's
    // name and what is counted. Kinds test every count that sizes their state with it.
    bool IsCountInRange(const char* what, int count, int most) const;

private:
    // The manager's table has room for another instance.
    bool HasRoomForInstance() const override;

    float m_fNearFadeDist0 = 1.0f; // metres
    float m_fNearFadeDist1 = 2.0f; // metres; 0 turns near fading off
    float m_fFarFadeDist = 300.0f; // metres
    cHandleT<eParticleSystemMtl> m_material;
    eFireParticleSys* m_pInstance = nullptr; // owned; never in the manager's table
};

extern template class cReflected<eFireParticleSysTemplate, eGeomTemplate>;
