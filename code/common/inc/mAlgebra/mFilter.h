#pragma once

// mFilter: smoothing of values that follow a target over time (cameras, controllers).
// The static functions are one-step blends and an acceleration-limited follower; the
// nested LowPass4 classes are fourth-order low-pass filters that keep their last four
// outputs. LowPass4Const holds one smoothing setting and is shared by any number of
// filters. Plain values: any thread may use distinct values; a filter's samples
// belong to its owner.

#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

class cInStream;
class cOutStream;
class mOCS;

class mFilter {
public:
    // k blends from the current value (0) to the target (1); it is not clamped.
    // (1 - k)·current + k·target.
    static float LowPass(float k, float target, float current);
    // The scalar blend on each component, with that component of k.
    static void LowPass(const mVec2& k, const mVec2& target, const mVec2& current, mVec2* out);
    static void LowPass(const mVec3& k, const mVec3& target, const mVec3& current, mVec3* out);
    // current + (target - current)·k.
    static void LowPass(float k, const mVec2& target, const mVec2& current, mVec2* out);
    static void LowPass(float k, const mVec3& target, const mVec3& current, mVec3* out);
    // Slerp(current, target, k).
    static void LowPass(float k, const mQuat& target, const mQuat& current, mQuat* out);

    // Moves current toward target by at most maxStep per call, its step (*ioVelocity,
    // the step taken last time on entry) changing by at most maxAccel while speeding
    // up and maxDecel while slowing down, and never larger than the plain low-pass
    // step (1 - k)·(target - current). Returns the new value; once both the distance
    // and the step are within 1e-5 it returns the target and stops.
    static float LowPassAccel(float k, float maxAccel, float maxDecel, float maxStep, float current,
                              float* ioVelocity, float target);

    // The weights of a fourth-order low-pass filter of pole p: c0 for the new input,
    // c1 to c4 for the four previous outputs, newest first. They sum to 1, so a
    // constant input passes unchanged.
    class LowPass4Const {
    public:
        // p = 0.8.
        LowPass4Const();

        // p is clamped to [0, 0.9]; 0 passes the input straight through, larger poles
        // smooth more. Leaves the weights alone when the pole is unchanged.
        void Reset(float pole);

        float GetPole() const { return m_pole; }
        // ci, i in 0 to 4. No bounds check.
        float GetCoefficient(int i) const { return m_c[i]; }

        // The streamed form: the pole, then c0 to c4, full floats with the stream's
        // zero-or-one shortcut. Read takes them as they come, without recomputing.
        void Write(cOutStream& stream) const;
        void Read(cInStream& stream);

    private:
        void SetPole(float pole);

        float m_pole;   // [0, 0.9]
        float m_c[5];   // (1-p)⁴, 4p, -6p², 4p³, and the rest of 1 (about -p⁴)
    };

    // The four previous outputs of a fourth-order filter, newest first. The default
    // constructor leaves them uninitialised: Reset fills them.
    template <typename T>
    class LowPass4History {
    public:
        // All four samples become x.
        void Reset(const T& x)
        {
            for (T& sample : m_samples) {
                sample = x;
            }
        }
        // x becomes the newest sample, unfiltered; the oldest is dropped.
        void AddEstimate(const T& x) { Push(x); }
        // age 0 is the newest sample, 3 the oldest. No bounds check.
        const T& GetSample(int age) const { return m_samples[age]; }

        // The streamed form: the four samples newest first, each component (the
        // vector's x, y, z without its pad, the quaternion's x, y, z, w) a full float
        // with the stream's zero-or-one shortcut. Defined for float, mVec3 and mQuat.
        void Write(cOutStream& stream) const;
        void Read(cInStream& stream);

    protected:
        // By value: x may be one of the samples it shifts.
        void Push(T x)
        {
            for (int age = 3; age > 0; --age) {
                m_samples[age] = m_samples[age - 1];
            }
            m_samples[0] = x;
        }

        T m_samples[4];
    };

    class LowPass4Value : public LowPass4History<float> {
    public:
        // c0·x + c1·y0 + c2·y1 + c3·y2 + c4·y3, which also becomes the newest sample.
        float Filter(const LowPass4Const& c, float x);
    };

    class LowPass4Vec3 : public LowPass4History<mVec3> {
    public:
        // The scalar filter on each component.
        void Filter(const LowPass4Const& c, const mVec3& x, mVec3* out);
        // Carries the four samples as points through f.
        void Xform(const mOCS& f);
    };

    class LowPass4Quat : public LowPass4History<mQuat> {
    public:
        // The weighted mean of x and the samples, built by slerping toward each sample
        // in turn with its share of the weight so far (a share outside [0, 1]
        // extrapolates) and renormalising after each step.
        void Filter(const LowPass4Const& c, const mQuat& x, mQuat* out);
    };
};
