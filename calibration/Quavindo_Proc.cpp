// Start values, number text conversion and the computation of the instrument parameters.
//
// Number texts never go through the C library's locale-dependent conversions: a Qt
// application sets the C locale from the environment, and the decimal separator of the
// program is always ".". Texts are read by hand and converted with std::from_chars, and
// display texts are built from the exact decimal expansion that std::to_chars gives.
#include "calibration/Quavindo_Proc.h"

#include "calibration/Extended.h"
#include "calibration/FaultCause.h"
#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Header.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// ---------------------------------------------------------------------------------------
// Text to real

// From this scale on a number text means infinity, and from its negative on zero.
constexpr int64_t InfiniteScale = 5120;
// Exponents are read up to this magnitude and then held: far beyond any scale that
// matters, and far from the end of the int64_t range.
constexpr int64_t ExponentCeiling = 100'000'000'000'000'000;

// A number text taken apart.
struct NumberForm {
    int32_t breakPosition = 0; // 1-based position of the first rejected character; 0 if valid
    bool negative = false;
    std::string digits; // the mantissa's digits without leading zeros, without the point
    int64_t scale = 0;  // the exponent minus the number of digits after the point
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSign(char c) {
    return c == '+' || c == '-';
}

int32_t PositionOf(size_t index) {
    const size_t position = index + 1;
    return position > size_t{std::numeric_limits<int32_t>::max()}
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(position);
}

// Reads: blanks, an optional sign, digits with at most one point, an optional exponent
// ("E" or "e", an optional sign, at least one digit), and then the end of the text. At
// least one character must follow the blanks and the sign.
NumberForm ReadNumberForm(const std::string& text) {
    NumberForm form;
    const size_t end = text.size();
    size_t i = 0;
    auto brokenAt = [&form](size_t index) {
        form.breakPosition = PositionOf(index);
        return form;
    };

    while (i < end && text[i] == ' ') {
        ++i;
    }
    if (i < end && IsSign(text[i])) {
        form.negative = text[i] == '-';
        ++i;
    }
    if (i == end) {
        return brokenAt(i);
    }

    int64_t digitsAfterPoint = 0;
    auto takeDigit = [&form](char c) {
        if (c != '0' || !form.digits.empty()) {
            form.digits += c;
        }
    };
    for (; i < end && IsDigit(text[i]); ++i) {
        takeDigit(text[i]);
    }
    if (i < end && text[i] == '.') {
        for (++i; i < end && IsDigit(text[i]); ++i) {
            takeDigit(text[i]);
            digitsAfterPoint = std::min(digitsAfterPoint + 1, ExponentCeiling);
        }
    }

    int64_t exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && IsSign(text[i])) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i == end || !IsDigit(text[i])) {
            return brokenAt(i);
        }
        for (; i < end && IsDigit(text[i]); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), ExponentCeiling);
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (i != end) {
        return brokenAt(i);
    }
    form.scale = exponent - digitsAfterPoint;
    return form;
}

// The double nearest to digits × 10^scale, for a scale inside the finite range and
// digits without leading zeros. A value beyond the largest double is an overflow; one
// below half the smallest subnormal is 0.
double NearestDouble(std::string digits, int64_t scale) {
    const int64_t firstDigitExponent = static_cast<int64_t>(digits.size()) - 1 + scale;
    digits += 'e';
    digits += std::to_string(scale);
    double value = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (firstDigitExponent > 0) {
            throw EOverflow();
        }
        return 0.0;
    }
    return value;
}

double ValueOf(const NumberForm& form) {
    double magnitude = 0.0;
    if (form.scale >= InfiniteScale) {
        magnitude = std::numeric_limits<double>::infinity();
    } else if (form.scale > -InfiniteScale && !form.digits.empty()) {
        magnitude = NearestDouble(form.digits, form.scale);
    }
    return form.negative ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------------------
// Real to text

// The exact decimal value of x rounded to `places` decimals with ties to even: "I" for 0
// places, "I.F" otherwise.
std::string FixedDecimal(double x, int places) {
    char buffer[400]; // 309 integer digits, the point and 17 decimals at the most
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, places);
    return std::string(buffer, result.ptr);
}

// Adds one unit at the last digit before `end`, skipping the point and carrying; a carry
// out of the first digit puts a new "1" in front.
void AddOneBefore(std::string& digits, size_t end) {
    for (size_t i = end; i-- > 0;) {
        if (digits[i] == '.') {
            continue;
        }
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Whether x ≥ 16 × 10^j, decided exactly.
bool ReachesSixteenTimesPowerOfTen(double x, int j) {
    if (j <= 22) { // 10^j and 16 × 10^j are exact doubles
        double power = 1.0;
        for (int i = 0; i < j; ++i) {
            power *= 10.0;
        }
        return x >= 16.0 * power;
    }
    // x ≥ 2^77 here, an integer whose text without decimals is exact; 16 × 10^j has j + 2
    // digits and begins with "16".
    const std::string digits = FixedDecimal(x, 0);
    const size_t length = static_cast<size_t>(j) + 2;
    return digits.size() > length || (digits.size() == length && digits.compare(0, 2, "16") >= 0);
}

// The shift count of a magnitude: repeatedly, b := the binary exponent of m,
// j := b × 19728 div 65536 (about b × log10 2), k += j, m /= 10^j, until j is 0.
// From 16 on the first step leaves m in [1, 20.3), so at most one more step of 1 follows,
// exactly when x ≥ 16 × 10^j; then m drops below 2 and the loop ends.
int ShiftCount(double x) {
    if (x < 16.0) {
        return 0;
    }
    const int b = std::ilogb(x);
    const int j = b * 19728 / 65536; // b ≥ 4, so the division rounds down
    return ReachesSixteenTimesPowerOfTen(x, j) ? j + 1 : j;
}

// The magnitude x rounded to `places` decimals with ties to even. A negative count rounds
// to tens, hundreds... and leaves zeros in place of the dropped integer digits.
std::string RoundToPlaces(double x, int places) {
    if (places >= 0) {
        return FixedDecimal(x, places);
    }
    // A negative count means x ≥ 10^18, an integer whose text without decimals is exact,
    // with more digits than the count drops.
    std::string digits = FixedDecimal(x, 0);
    const size_t kept = digits.size() - static_cast<size_t>(-places);
    const char first = digits[kept];
    const bool restNonZero = digits.find_first_not_of('0', kept + 1) != std::string::npos;
    const bool lastKeptOdd = (digits[kept - 1] - '0') % 2 == 1;
    const bool up = first > '5' || (first == '5' && (restNonZero || lastKeptOdd));
    std::fill(digits.begin() + static_cast<std::ptrdiff_t>(kept), digits.end(), '0');
    if (up) {
        AddOneBefore(digits, kept);
    }
    return digits;
}

// "I" or "I.F" brought to exactly 3 decimals, a half rounded away from zero.
std::string ToThreeDecimals(std::string text) {
    size_t point = text.find('.');
    if (point == std::string::npos) {
        point = text.size();
        text += '.';
    }
    const size_t decimals = text.size() - point - 1;
    if (decimals < 3) {
        text.append(3 - decimals, '0');
    } else if (decimals > 3) {
        const bool up = text[point + 4] >= '5';
        text.resize(point + 4);
        if (up) {
            AddOneBefore(text, text.size());
        }
    }
    return text;
}

// " d.dE+dddd" or "-d.dE+dddd" from the digits of the magnitude after the first rounding
// (to 17 significant digits, as for every display text). The second digit is then cut,
// not rounded, so that no text shows a number beyond the largest double: that one shows
// as 1.7E+0308, which reads back, where a rounded 1.8E+0308 would be an overflow. Only
// where the first rounding carries (a magnitude within 10^-17 of a two-digit boundary)
// does the shown digit exceed the exact value's.
std::string ExponentForm(bool negative, const std::string& digits) {
    const size_t exponent = digits.size() - 1;
    std::string text = negative ? "-" : " ";
    text += digits[0];
    text += '.';
    text += digits[1];
    text += "E+";
    const std::string exponentDigits = std::to_string(exponent);
    text.append(4 - std::min<size_t>(4, exponentDigits.size()), '0');
    text += exponentDigits;
    return text;
}

// ---------------------------------------------------------------------------------------
// Parameter computation

// The difference of two maximum numbers, wrapping as 32-bit two's complement.
int32_t NumberDifference(int32_t later, int32_t first) {
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(first));
}

// The damping, as a fraction of critical, of a swing whose amplitude falls from a1 to ax
// over `halfPeriods` half periods: ratio = exp(n π D / √(1 − D²)) solved for D.
double DecayDamping(double a1, double ax, int32_t halfPeriods) {
    const Extended q = Extended(a1) / ax;
    const Extended L = Ln(q);
    Extended r = ((((Extended(halfPeriods) * Pi) / L) * halfPeriods) * Pi) / L;
    r = Sqrt(r + 1);
    return ToDouble(Extended(1) / r);
}

// The generator constant left with the resistor r in parallel to the coil.
double ParallelGain(double r) {
    const Extended numerator = Extended(Gs) * r;
    const Extended denominator = Extended(r) + Rs;
    return ToDouble(numerator / denominator);
}

} // namespace

void InitVars() {
    Ks = 0.0;
    L0 = 0.0;
    ms = 0.0;
    Rs = 0.0;
    Rd = 0.0;
    N1 = 1;
    Nx = 2;
    A1 = 0.0;
    Ax = 0.0;
    Tx = 0.0;
    A1Open = 0.0;
    AxOpen = 0.0;
    TxOpen = 0.0;
    A1Damp = 0.0;
    AxDamp = 0.0;
    TxDamp = 0.0;
    DampChoice = Damping707;
    Stage = StageOpenRecord;
}

bool CheckReal(const std::string& text) {
    const NumberForm form = ReadNumberForm(text);
    ValCode = form.breakPosition;
    if (ValCode != 0) {
        ParsedValue = 0.0;
        return false;
    }
    ParsedValue = ValueOf(form); // an overflow leaves ParsedValue as it was
    return true;
}

std::string RealToText(double value) {
    if (std::isnan(value)) {
        return "     Nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "    +Inf" : "    -Inf";
    }
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    // Rounded first to 17 - k decimals (about 17 significant digits), then to 3 decimals.
    const std::string rounded = RoundToPlaces(magnitude, 17 - ShiftCount(magnitude));
    if (magnitude >= 0x1p120) {
        return ExponentForm(negative, rounded);
    }
    std::string text = negative ? "-" : "";
    text += ToThreeDecimals(rounded);
    if (text.size() < 8) {
        text.insert(0, 8 - text.size(), ' ');
    }
    return text;
}

std::string IntToText(int32_t value, int width) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    const size_t field = static_cast<size_t>(std::clamp(width, 0, 255));
    if (text.size() < field) {
        text.insert(0, field - text.size(), ' ');
    }
    return text;
}

void CalcParams() {
    TempInt = NumberDifference(NxOpen, N1Open);
    CalcStep = TCalcStep::OpenDamping;
    Ds0 = DecayDamping(A1Open, AxOpen, TempInt);

    // Successive maxima are half a period apart, so TxOpen spans |TempInt| half periods
    // of the damped swing; the natural period is the damped one times √(1 − Ds0²).
    CalcStep = TCalcStep::Period;
    const Extended root = Sqrt(Extended(1) - Extended(Ds0) * Ds0);
    const Extended halfPeriods = Abs(Extended(TempInt));
    Ts = ToDouble(root * ((Extended(2) * TxOpen) / halfPeriods));

    TempInt = NumberDifference(NxDamp, N1Damp);
    CalcStep = TCalcStep::DampedDamping;
    DsRd = DecayDamping(A1Damp, AxDamp, TempInt);

    CalcGenerator();
}

void CalcGenerator() {
    // The resistance Rs + Rd across the coil adds Gs² Ts / (4π ms (Rs + Rd)) to Ds0.
    CalcStep = TCalcStep::GeneratorConstant;
    const Extended g = ((((Extended(DsRd) - Ds0) * 4) * Pi) / Ts) * ms;
    Gs = ToDouble(Sqrt(g * (Extended(Rs) + Rd)));

    CalcStep = TCalcStep::Resistor05;
    Rd05 = CalcRd(Damping05);
    CalcStep = TCalcStep::Gain05;
    Gs05 = ParallelGain(Rd05);
    CalcStep = TCalcStep::Resistor07;
    Rd07 = CalcRd(Damping707);
    CalcStep = TCalcStep::Gain07;
    Gs07 = ParallelGain(Rd07);
    CalcStep = TCalcStep::Resistor1;
    Rd1 = CalcRd(Damping1);
    CalcStep = TCalcStep::Gain1;
    Gs1 = ParallelGain(Rd1);
}

double CalcRd(double D) {
    // Gs × Gs, D − Ds0 and 4π × ms cannot fault in the extended range, so the order in
    // which the operands of a division are evaluated cannot change which fault is raised.
    Extended r = (Extended(Gs) * Gs) / (Extended(D) - Ds0);
    r = (r * Ts) / (FourPi * ms);
    r = r - Rs;
    return ToDouble(r);
}

void CalcFrequency() {
    CalcStep = TCalcStep::Frequency;
    fs = ToDouble(Extended(1.0) / Ts);
}

void CalcPendulumMass() {
    CalcStep = TCalcStep::PendulumMass;
    ms = ToDouble(Extended(Ks) / (Extended(L0) * L0));
}
