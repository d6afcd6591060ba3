#pragma once

// Roots of polynomial equations, for the sweep tests and their callers.

// The real roots of a·x² + b·x + c = 0: r1 = (√D − b)/2a and r2 = (−b − √D)/2a. With
// |a| ≤ 1e-5 the equation counts as linear: both roots −c/b when |b| > 1e-5. False,
// with both roots 0, when there is no real root (or no equation).
bool mSolveQuadratic(float a, float b, float c, float* outR1, float* outR2);
