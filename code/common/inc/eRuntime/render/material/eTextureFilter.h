#pragma once

// eTextureFilter: the abstract base of the screen and texture filters of the effects: it
// reads one input texture and draws into one output render target. Embedded in the object
// that owns it and read and written inside its owner's block; one thread at a time, as its
// owner.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"

class eCamera;
class eRenderTarget;
class eTexture;
class eWorld;

class eTextureFilter : public cReflected<eTextureFilter, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eTextureFilter", .friendlyName = "Texture Filter", .id = 315, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit eTextureFilter(cBase* owner) : cReflected(owner) {}

    // "Inputs": the input texture; then "Outputs": the output render target. The visit
    // reaches both.
    static const cFields& Fields();

    cHandleT<eTexture> GetInputTexture() const { return m_inputTexture; }
    void SetInputTexture(cHandleT<eTexture> texture) { m_inputTexture = texture; }
    cHandleT<eRenderTarget> GetOutputRenderTarget() const { return m_outputRenderTarget; }
    void SetOutputRenderTarget(cHandleT<eRenderTarget> target) { m_outputRenderTarget = target; }

    // Filters texture into the output for a draw seen by camera in world.
    virtual void Apply(cHandleT<eTexture> texture, const eCamera* camera, const eWorld* world) const = 0;

private:
    cHandleT<eTexture> m_inputTexture;
    cHandleT<eRenderTarget> m_outputRenderTarget;
};

extern template class cReflected<eTextureFilter, cBase>;
