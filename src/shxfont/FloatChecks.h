// Checked floating-point steps for the drawing code. Arithmetic runs in
// long double (extended precision on x86-64) and is stored as double at
// the named rounding points; a division by zero, an invalid operation or
// a result too large for a double raises the error the arithmetic would
// produce, so no infinity or NaN ever reaches a coordinate, a bound or a
// scale. The checks are plain comparisons: the normal path stays cheap.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace shxfont::fp {

[[noreturn]] void RaiseDivisionByZero();
[[noreturn]] void RaiseInvalidOperation();
[[noreturn]] void RaiseOverflow();

// The value rounded to a double. Every operand the drawing code uses is
// finite, so a result that is not finite can only be too large (or NaN
// when the input itself was NaN).
inline double Store(long double AValue) {
    const double result = static_cast<double>(AValue);
    if (!std::isfinite(result)) [[unlikely]] {
        if (std::isnan(result)) RaiseInvalidOperation();
        RaiseOverflow();
    }
    return result;
}

// A / B: 0 / 0 is an invalid operation, any other / 0 a division by zero.
inline long double Div(long double AA, long double AB) {
    if (AB == 0) [[unlikely]] {
        if (AA == 0 || std::isnan(AA)) RaiseInvalidOperation();
        RaiseDivisionByZero();
    }
    return AA / AB;
}

inline long double Sqrt(long double AValue) {
    if (AValue < 0) [[unlikely]] RaiseInvalidOperation();
    return std::sqrt(AValue);
}

// The bits of a double, as std::bit_cast gives them (which not every
// standard library this builds with has yet).
inline uint64_t DoubleBits(double AValue) {
    uint64_t bits;
    std::memcpy(&bits, &AValue, sizeof bits);
    return bits;
}

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;
inline constexpr long double kTwoPi = 2 * kPi;
inline constexpr long double kDegToRad = kPi / 180;
inline constexpr long double kRadToDeg = 180 / kPi;

}  // namespace shxfont::fp
