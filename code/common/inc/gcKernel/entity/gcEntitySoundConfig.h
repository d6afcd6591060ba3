#pragma once

// gcEntitySoundConfig: one entry of an entity template's "Sounds": a 3D sound, the model node
// it sits on, its start delay and whether it replicates. Data only, owned by its entity
// template; no run-time step plays it. Main thread only.

#include "eRuntime/sound/eSoundData.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"
#include "cFoundation/text/cName.h"

#include <cstdint>

class cEnum;

class gcEntitySoundConfig : public cReflected<gcEntitySoundConfig, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntitySoundConfig", .friendlyName = "Entity Sound Config",
        .id = 161};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    // "EntitySoundConfigFlags".
    enum gcFlags : uint16_t {
        kReplicate = 1,
    };

    explicit gcEntitySoundConfig(cBase* owner) : cReflected(owner) {}
    gcEntitySoundConfig& operator=(const gcEntitySoundConfig& source) = default;

    // The sound's name.
    void GetName(char* out) const override;
    // "General": "Sound", "Attach Node", "Start Delay", "Flags", stored in that order; the
    // sound is visited.
    static const cFields& Fields();

    const cHandleT<eSoundData>& GetSound() const { return m_hSound; }
    void SetSound(const cHandleT<eSoundData>& sound) { m_hSound = sound; }
    const cName& GetAttachNode() const { return m_attachNode; }
    cTimeValue GetStartDelay() const { return m_tStartDelay; }
    uint16_t GetFlags() const { return m_nFlags; }

private:
    bool TestFlags(int bits) const { return (m_nFlags & bits) != 0; }
    void SetFlags(int bits, bool on);

    cHandleT<eSoundData> m_hSound;
    cName m_attachNode; // empty: the model's centre
    cTimeValue m_tStartDelay; // 0 to 60 s
    uint16_t m_nFlags = kReplicate; // gcFlags
};

// The table "EntitySoundConfigFlags".
const cEnum* cGetEnum(gcEntitySoundConfig::gcFlags);

extern template class cReflected<gcEntitySoundConfig, cBase>;
