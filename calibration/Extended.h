// An 80-bit extended real whose every operation is checked for arithmetic faults.
//
// Formulas are written with it in the order in which they are evaluated, for example
//     Ts = ToDouble(Sqrt(Extended(1) - Extended(Ds0) * Ds0) * ((Extended(2) * TxOpen) / n));
// Each operator rounds to the 64-bit significand (x87 extended, ties to even) and throws
// EInvalidOp, EZeroDivide or EOverflow at the operation that faults. Quiet NaN operands
// propagate without a fault, as on the processor. ToDouble rounds a result for assignment
// to a double quantity and throws EOverflow when it leaves the double range.
#pragma once

#include "FloatFault.h"

#include <cstdint>
#include <limits>

// The Pi constants, the overflow threshold of ToDouble and the rounding of every operator
// are those of the x87 80-bit format, whose significand has 64 bits. Where long double is
// a plain double (MSVC, Apple arm64) or IEEE quad (aarch64 Linux), the same source would
// compile and quietly compute other numbers, so such a build stops here.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Extended needs long double in the x87 80-bit format (64-bit significand): "
              "build with g++ or clang for x86-64");

class Extended {
  public:
    constexpr Extended() = default;
    constexpr Extended(long double v) : value_(v) {}
    constexpr Extended(double v) : value_(v) {}
    constexpr Extended(int32_t v) : value_(v) {}

    constexpr long double Value() const { return value_; }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend Extended operator-(Extended a) { return Extended(-a.value_); }

  private:
    long double value_ = 0.0L;
};

// The extended real nearest to pi: significand C90FDAA22168C235 times 2^-62.
inline constexpr Extended Pi{static_cast<long double>(0xC90FDAA22168C235ULL) * 0x1p-62L};
// Four times Pi, exactly.
inline constexpr Extended FourPi{static_cast<long double>(0xC90FDAA22168C235ULL) * 0x1p-60L};

Extended Sqrt(Extended x); // invalid operation for x < 0
Extended Ln(Extended x);   // invalid operation for x < 0, division by zero for x = 0
Extended Exp(Extended x);  // overflow beyond the extended range; underflow gives 0
Extended Sin(Extended x);  // invalid operation for an infinite argument
Extended Cos(Extended x);  // invalid operation for an infinite argument
Extended Abs(Extended x);

// Rounds to a double for assignment; overflow when a finite value leaves the double range.
double ToDouble(Extended x);

// Rounds to the nearest integer, halves to even, for a 32-bit pixel coordinate or scale.
// A value outside the 32-bit range, or not a number, is an invalid operation, as the
// processor's integer store reports it.
int32_t RoundToInt(Extended x);
