#pragma once

// eStaticVideoRegisterInit: the registrar of a class whose device resources are statics:
// its three slots call the class's static Initialize, Uninitialize and Flip. The class
// keeps one instance at namespace scope, which registers itself while the library loads.
// Main thread only, as every registrar.

#include "eRuntime/render/device/eIVideoRegisterInit.h"

template <bool (*InitializeFunction)(), void (*UninitializeFunction)(), void (*FlipFunction)()>
class eStaticVideoRegisterInit final : public eIVideoRegisterInit {
public:
    // name: the registration's text, which outlives the registrar.
    explicit eStaticVideoRegisterInit(const char* name) : m_name(name) { Register(); }

    bool Initialize() override { return InitializeFunction(); }
    void Uninitialize() override { UninitializeFunction(); }
    const char* GetName() const override { return m_name; }
    void Flip() override { FlipFunction(); }

private:
    const char* const m_name;
};
