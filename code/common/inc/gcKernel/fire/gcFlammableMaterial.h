#pragma once

// gcFlammableMaterial: how a fire node's material burns: the temperature at which it
// ignites, how fast it cools while not burning and how hot it can get. A data object loaded
// from "FlammableMaterials" ("fm") that the kinds' flame templates refer to; read-only once
// loaded, by any thread.

#include "cFoundation/object/cObject.h"

class gcFlammableMaterial : public cReflected<gcFlammableMaterial, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlammableMaterial", .friendlyName = "Flammable Material",
        .id = 621, .dataDirectory = "FlammableMaterials", .fileExtension = "fm", .flags = 5};
    static constexpr unsigned int kOldestVersion = 1;
    static constexpr unsigned int kVersion = 3;

    explicit gcFlammableMaterial(cBase* owner) : cReflected(owner) {}
    // The object part and the three temperatures.
    gcFlammableMaterial& operator=(const gcFlammableMaterial& source) = default;

    // "General" after cNamed's: "Ignition Temp", "Cooldown Rate", "Max Temp", stored in that
    // order. Versions 1 to 3 are read: version 1 keeps the cooldown rate.
    static const cFields& Fields();
    // Versions 1 and 2 take twice the ignition temperature as the maximum.
    bool OnRead(unsigned int version);

    float GetIgnitionTemp() const { return m_fIgnitionTemp; }
    float GetCooldownRate() const { return m_fCooldownRate; }
    float GetMaxTemp() const { return m_fMaxTemp; }

private:
    float m_fIgnitionTemp = 100.0f; // heat units, 0 to 10000
    float m_fCooldownRate = 1.0f; // heat units per second, 0 to 10000
    float m_fMaxTemp = 1.0f; // heat units, 0 to 10000
};

extern template class cReflected<gcFlammableMaterial, cObject>;
