// Checked extended arithmetic.
//
// Each operation computes its IEEE result in long double (the x87 80-bit format on
// x86-64) and then inspects operands and result, so that a fault is reported at the
// operation that causes it whatever the compiler does with the floating-point status
// flags. A quiet NaN operand is passed on without a fault.
#include "calibration/Extended.h"

#include <cmath>

namespace {

bool IsNan(long double v) {
    return std::isnan(v);
}
bool IsInf(long double v) {
    return std::isinf(v);
}
bool IsFinite(long double v) {
    return std::isfinite(v);
}

// A NaN result from operands that were numbers: 0 * inf, inf - inf, 0 / 0, inf / inf.
// An infinite result from finite operands: the result left the extended range.
long double Checked(long double a, long double b, long double result) {
    if (IsNan(result) && !IsNan(a) && !IsNan(b)) {
        throw EInvalidOp();
    }
    if (IsInf(result) && IsFinite(a) && IsFinite(b)) {
        throw EOverflow();
    }
    return result;
}

} // namespace

Extended operator+(Extended a, Extended b) {
    return Checked(a.value_, b.value_, a.value_ + b.value_);
}

Extended operator-(Extended a, Extended b) {
    return Checked(a.value_, b.value_, a.value_ - b.value_);
}

Extended operator*(Extended a, Extended b) {
    return Checked(a.value_, b.value_, a.value_ * b.value_);
}

Extended operator/(Extended a, Extended b) {
    const long double x = a.value_;
    const long double y = b.value_;
    // Only a finite non-zero dividend makes a zero divisor a division by zero: 0 / 0 is
    // left to the invalid check, inf / 0 is an exact infinity and NaN / 0 stays NaN.
    if (y == 0.0L && IsFinite(x) && x != 0.0L) {
        throw EZeroDivide();
    }
    return Checked(x, y, x / y);
}

Extended Sqrt(Extended x) {
    const long double v = x.Value();
    if (v < 0.0L) { // -0 compares equal to 0 and has the square root -0
        throw EInvalidOp();
    }
    return std::sqrt(v);
}

Extended Ln(Extended x) {
    const long double v = x.Value();
    if (v < 0.0L) {
        throw EInvalidOp();
    }
    if (v == 0.0L) {
        throw EZeroDivide();
    }
    return std::log(v);
}

Extended Exp(Extended x) {
    const long double v = x.Value();
    const long double result = std::exp(v);
    if (IsInf(result) && IsFinite(v)) {
        throw EOverflow();
    }
    return result;
}

Extended Sin(Extended x) {
    const long double v = x.Value();
    if (IsInf(v)) {
        throw EInvalidOp();
    }
    return std::sin(v);
}

Extended Cos(Extended x) {
    const long double v = x.Value();
    if (IsInf(v)) {
        throw EInvalidOp();
    }
    return std::cos(v);
}

Extended Abs(Extended x) {
    return std::fabs(x.Value());
}

double ToDouble(Extended x) {
    // From half a unit above the largest finite double on, rounding to nearest gives
    // infinity (the tie goes to the even significand, which is the one of 2^1024).
    constexpr long double firstToOverflow = 0x1.fffffffffffff8p1023L;
    const long double v = x.Value();
    if (IsFinite(v) && std::fabs(v) >= firstToOverflow) {
        throw EOverflow();
    }
    return static_cast<double>(v);
}

int32_t RoundToInt(Extended x) {
    const long double v = x.Value();
    if (!IsFinite(v)) {
        throw EInvalidOp();
    }
    // The program never changes the rounding mode, so this rounds halves to even.
    const long double rounded = std::nearbyint(v);
    if (rounded < -2147483648.0L || rounded > 2147483647.0L) {
        throw EInvalidOp();
    }
    return static_cast<int32_t>(rounded);
}
