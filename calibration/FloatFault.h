// Arithmetic faults of real formulas.
//
// Every real formula of the program is evaluated in 80-bit extended precision and each
// operation is checked where it happens: an invalid operation, a division by zero or an
// overflow throws one of the exceptions below, whose what() is the message the user sees.
// No processor trap is enabled for this, so code that relies on IEEE infinities (the
// window toolkit does) keeps working.
#pragma once

#include <stdexcept>

class EMathError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EZeroDivide : public EMathError {
  public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
  public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
  public:
    EOverflow() : EMathError("Floating point overflow") {}
};
