#pragma once

// ePhysicsNamedConfig<T>: what the three kinds of physics configuration (a body, a
// constraint, a motor) share: one name, edited under "General" as T's kNameProperty with
// T's kNameDescription, copied out by GetName, and stored in a block of its own. T states
// its registration in kTypeInfo as every reflected class does; its source instantiates the
// table (ePhysicsNamedConfigFields.h beside the sources). Owned by its controller template;
// loaded on the loader thread, read on the main thread.

#include "cFoundation/object/cReflected.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/text/cString.h"

template <class T>
class ePhysicsNamedConfig : public cReflected<T, cBase> {
public:
    static constexpr unsigned int kVersion = 1; // of the name's block, the only one read

    explicit ePhysicsNamedConfig(cBase* owner) : cReflected<T, cBase>(owner) {}
    ePhysicsNamedConfig(const ePhysicsNamedConfig&) = delete;
    // The name; the owner stays.
    ePhysicsNamedConfig& operator=(const ePhysicsNamedConfig&) = default;

    // "General": the name, stored alone.
    static const cFields& Fields();

    const cName& GetConfigName() const { return m_name; }
    void SetConfigName(const cName& name) { m_name = name; }
    // out holds the name; nothing for null.
    void GetName(char* out) const override;

private:
    cName m_name;
};

template <class T>
void ePhysicsNamedConfig<T>::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, m_name.Get(), cName::kTextSize);
    }
}
