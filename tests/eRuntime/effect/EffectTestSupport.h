#pragma once

// Shared by the effect tests: a sprite material of no registered kind of its own that
// records what drawing asks of it, so tests see each sprite or quad drawn without a device.

#include "eRuntime/render/eSpriteMtl.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>
#include <vector>

class RecordingSpriteMtl : public eSpriteMtl {
public:
    RecordingSpriteMtl() : eSpriteMtl(nullptr) {}

    void Apply(const eCamera*, const eWorld*) const override {}
    void Unapply() const override { ++unapplied; }
    void CreateData() override {}
    void ApplyDynamic(const eCamera& /*camera*/, const mOCS& frame, eColor color, float opacity) const override
    {
        applied.push_back({frame, static_cast<uint32_t>(color), opacity});
    }

    struct Applied {
        mOCS frame;
        uint32_t color;
        float opacity;
    };
    mutable std::vector<Applied> applied;
    mutable int unapplied = 0;

private:
    void AssignCopy(const cBase* /*source*/) override {}
};
