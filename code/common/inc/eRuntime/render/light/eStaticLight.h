#pragma once

// eStaticLight: the base of the fixed lights of a level (point, spot, surface, sky, sun): an
// intensity, a colour, a frame and how far the light penetrates geometry, stored in data
// files of their own. Each kind answers the three questions of a ray-based lighting
// computation: how many stratified samples it wants, one sample ray from a receiver toward
// it, and the light arriving along such a ray. Main thread.

#include "eRuntime/system/eResourceGroup.h"
#include "eRuntime/view/eColor.h"

#include "cFoundation/object/cObject.h"
#include "mAlgebra/mOCS.h"

#include <type_traits>

class mRay;

class eStaticLight : public cReflected<eStaticLight, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticLight", .friendlyName = "Static Light", .id = 74,
        .dataDirectory = "StaticLight", .fileExtension = "lit", .isAbstract = true};
    static constexpr unsigned int kVersion = 5; // of the base block
    static constexpr unsigned int kOldestVersion = 3; // carries one more word after the colour
    static constexpr unsigned int kFirstVersionWithPenetration = 5;

    explicit eStaticLight(cBase* owner);

    // Intensity, colour, frame and, from version 5, penetration.
    static const cFields& Fields();

    float GetIntensity() const { return m_fIntensity; }
    void SetIntensity(float intensity) { m_fIntensity = intensity; }
    eColor GetColor() const { return m_color; }
    void SetColor(eColor colour) { m_color = colour; }
    const mOCS& GetFrame() const { return m_frame; }
    void SetFrame(const mOCS& frame) { m_frame = frame; }
    float GetPenetration() const { return m_fPenetration; }

    // The light arriving at a receiver with normal receiverNormal along ray (its direction
    // from the receiver toward the light, its length), as red, green, blue; zero when the
    // light does not reach it. lightNormal is the surface light's emitting normal.
    virtual void GetDirectLight(mVec3* out, const mVec3& receiverPos, const mVec3& receiverNormal, const mRay& ray,
                                const mVec3& lightNormal) const = 0;
    // One sample ray from the receiver toward the light; the length is -1 for a light with
    // no position. Only the surface light writes lightNormal.
    virtual void GetSampleRay(mRay* ray, mVec3* lightNormal, const mVec3& receiverPos,
                              const mVec3& receiverNormal) const = 0;
    virtual int GetNumStratifiedSamples() const { return 1; }

    // A kind's table reads its first field by it: the field when the block still holds the
    // Size bytes of the kind's own fields, else the read fails, logged.
    template <unsigned int Size, class V>
    static bool ReadFitting(V& value, cReadBlock& block)
    {
        if (!FieldsFit(block, Size)) {
            return false;
        }
        if constexpr (std::is_arithmetic_v<V>) {
            block.Read(value);
        } else {
            value.Read(block);
        }
        return true;
    }

protected:
    // Whether the block still holds size bytes of fields; logged when not.
    static bool FieldsFit(const cReadBlock& block, unsigned int size);
    // The ray from the receiver toward point: normalised unless it has no length.
    static void SampleTowards(mRay* ray, const mVec3& receiverPos, const mVec3& point);
    // colour / 255 × factor, or zero when cosine (the receiver's n · d) is not positive.
    void ColourScaled(mVec3* out, float cosine, float factor) const;
    // The point light's answer: the colour falling off with the square of the ray's length.
    void FallingOff(mVec3* out, float cosine, const mRay& ray) const;

private:
    // The table's readers of the first two fields: the block's size checked by its version,
    // and the word the oldest blocks carry after the colour dropped.
    static bool ReadIntensity(float& intensity, cReadBlock& block);
    static bool ReadColor(eColor& colour, cReadBlock& block);

    float m_fIntensity = 1.0f;
    eColor m_color {0xFFFFFFFFu};
    mOCS m_frame = mOCS::Identity();
    float m_fPenetration = 0.05f;
};

class eStaticLightGroup : public eResourceGroup<eStaticLightGroup, eStaticLight, 80, "eStaticLightGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eStaticLight, cObject>;
extern template class cReflected<eStaticLightGroup, cGroup>;
