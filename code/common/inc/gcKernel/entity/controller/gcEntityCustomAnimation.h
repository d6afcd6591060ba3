#pragma once

// gcEntityCustomAnimation: an animation config that stands alone as a data object, so that
// scripts can name it; loaded from "CustomAnimations" ("can") into a group of its factory.
// Owns its config. Read-only once loaded; main thread.

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"

class gcEntityCustomAnimation : public cReflected<gcEntityCustomAnimation, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityCustomAnimation", .friendlyName = "Entity Custom Animation",
        .id = 406, .dataDirectory = "CustomAnimations", .fileExtension = "can", .flags = 5};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    // Makes its config at once, in the pool that holds the custom animation; the config
    // stays null when that pool refuses.
    explicit gcEntityCustomAnimation(cBase* owner);
    // The object's part, then a copy of the source's config.
    gcEntityCustomAnimation& operator=(const gcEntityCustomAnimation& source) = default;

    // Null when the config could not be made.
    const gcEntityAnimationConfig* GetConfig() const { return m_pConfig.Get(); }
    gcEntityAnimationConfig* GetConfig() { return m_pConfig.Get(); }

    // full: the object's reset first. Then, full or not, a custom animation without a name
    // takes the name of its config's animation when that resolves.
    void Reset(cMemPool* pool, bool full) override;

    static const cFields& Fields();

private:
    cBasePtrT<gcEntityAnimationConfig> m_pConfig {this};
};

extern template class cReflected<gcEntityCustomAnimation, cObject>;
