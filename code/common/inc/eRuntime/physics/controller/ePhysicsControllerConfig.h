#pragma once

// ePhysicsControllerConfig: the base of configurations of the body's collider, matched by name to one of the model's colliders;
// its name is all it adds. Owned by a controller template; loaded on the loader thread,
// read on the main thread.

#include "eRuntime/physics/controller/ePhysicsNamedConfig.h"

#include <cstdint>

class ePhysicsControllerConfig : public ePhysicsNamedConfig<ePhysicsControllerConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "ePhysicsControllerConfig", .friendlyName = "ePhysicsControllerConfig", .id = 573,
        .isAbstract = true};
    static constexpr const char* kNameProperty = "Collider Name";
    static constexpr const char* kNameDescription = "Name of the collider to use";

    using ePhysicsNamedConfig::ePhysicsNamedConfig;

protected:
    // The collision mask an old block of a derived class stores, until the derived OnRead
    // hands it on (TakeOldCollisionMask); newer blocks store none.
    struct eOldCollisionMask {
        uint32_t mask = 0;
        bool pending = false; // read and not yet handed on

        void Read(cReadBlock& block)
        {
            block.Read(mask);
            pending = true;
        }
        void Write(cWriteBlock& /*block*/) const {}
    };
    // The row of a derived block whose versions before kNoMaskVersion store the mask.
    template <unsigned int kNoMaskVersion>
    static bool ReadOldCollisionMask(eOldCollisionMask& old, cReadBlock& block)
    {
        if (block.GetVersion() < kNoMaskVersion) {
            old.Read(block);
        } else {
            old.pending = false;
        }
        return true;
    }
    // For the derived OnRead: a mask just read goes to the owning template while that
    // keeps its default. OnRead runs for every class level below, so it is taken once.
    void TakeOldCollisionMask();

    eOldCollisionMask m_oldCollisionMask; // not stored
};

extern template class cReflected<ePhysicsControllerConfig, cBase>;
