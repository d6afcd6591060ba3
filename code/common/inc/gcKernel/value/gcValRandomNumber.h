#pragma once

// gcValRandomNumber: a number drawn from the shared, reproducible generator (cRand), one
// draw an evaluation: anywhere from A to B, or within B of A, optionally a whole number.
// Empty bounds count as 0.0; a mode the table does not name gives 0.0 and draws nothing.

#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcValue.h"

#include <cstdint>

class gcValRandomNumber : public cReflected<gcValRandomNumber, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValRandomNumber", .friendlyName = "Random Number", .id = 282};
    static constexpr unsigned int kVersion = 1;

    // "Mode".
    enum gcRandomNumberType : int32_t {
        kRange = 1, // A .. B
        kTolerance = 2, // A - B .. A + B
    };

    explicit gcValRandomNumber(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The bounds compiled, then the draw.
    bool Compile(gcCompiler& compiler) const override;
    // "RandomNumber Range( A, B )" or "RandomNumber Tol( A, B )".
    void GetText(gcText& out) const override;

    void SetMode(gcRandomNumberType mode)
    {
        NoteEdit();
        m_Mode = mode;
    }
    void SetRound(bool round)
    {
        NoteEdit();
        m_Round = round;
    }
    gcDesiredValue& GetValueA() { return m_ValueA; }
    gcDesiredValue& GetValueB() { return m_ValueB; }

    static const cFields& Fields();

private:
    // The draw between bounds a and b as the mode says.
    float Draw(float a, float b) const;
    // One draw among the whole numbers lowest to highest.
    static int64_t DrawWhole(int64_t lowest, int64_t highest);

    gcRandomNumberType m_Mode = kRange;
    gcDesiredValue m_ValueA {this}; // the start, or the middle
    gcDesiredValue m_ValueB {this}; // the end, or the tolerance
    bool m_Round = false; // a whole number, and drawn among whole numbers
};

const cEnum* cGetEnum(gcValRandomNumber::gcRandomNumberType);

extern template class cReflected<gcValRandomNumber, gcValue>;
