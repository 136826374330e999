// Differential tests of the number texts.
//
// CheckReal and RealToText are compared, on many seeded random inputs, with oracles that
// are written here from first principles and share nothing with the calibration code:
//  - a grammar state machine for the accepted texts, with the C library's correctly
//    rounded conversion (in the C locale) for their values;
//  - an exact decimal expansion of every double, built with a small big-integer type, to
//    which the two roundings of the display form are applied digit by digit.
//
// A disagreement prints the input (text, or value with its bits) and both results; the
// first few of each check are printed. Where the display form admits a second text (a last
// digit one unit off from 10^14 on, a rounded second digit in the exponent form), the code's
// use of it is listed and counted, not failed.
//
// The run is reproducible. Options, taken out before Qt Test reads the rest:
//   --cases N   number of random texts (the other random checks scale with it)
//   --seed S    seed of the random inputs
// or the environment variables QUAVINDO_ORACLE_CASES and QUAVINDO_ORACLE_SEED.

#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Run settings

struct RunSettings {
    uint64_t seed = 0x51A7'2024'0611ULL;
    long cases = 200000;
};

// main sets this before Qt Test starts, and the checks only read it. The seed is part of each
// failure summary so that the run can be repeated.
RunSettings settings;

// The product comes before the division so that small runs keep their share: 60 percent of 5 is 3.
// At least one case is left, where 10 percent of 5 would be 0.
long casesFor(int percent) {
    return std::max(1L, settings.cases * percent / 100);
}

// ---------------------------------------------------------------------------------------
// Small helpers

constexpr double kInf = std::numeric_limits<double>::infinity();

uint64_t bitsOf(double v) {
    return std::bit_cast<uint64_t>(v);
}

// Unlike ==, this tells -0.0 from 0.0, which the display shows as different texts, and finds a NaN
// equal to itself when the bits match.
bool sameBits(double a, double b) {
    return bitsOf(a) == bitsOf(b);
}

std::string describe(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g [0x%016llx]", v,
                  static_cast<unsigned long long>(bitsOf(v)));
    return buf;
}

// The text in quotes, with tabs and unprintable characters escaped, and its length.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // A plain char may be signed; without the cast a byte such as 0xe9 could be negative and
        // be printed with sign-extended digits.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += "\" (" + std::to_string(text.size()) + " chars)";
    return out;
}

locale_t cLocale() {
    // Made once and kept for the whole run. The number readers take it explicitly, so a decimal
    // comma in the locale of the process cannot change them. newlocale may return null, which
    // initTestCase checks first.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// The C library's correctly rounded reading of a complete number text, in the C locale.
double cRead(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double v = strtod_l(text.c_str(), &end, cLocale());
    // Reading up to the end shows that the library saw the same number as the oracle; a shorter
    // read is a mistake in the oracle itself and is thrown, not counted. Overflow is not an error
    // here: strtod_l returns infinity, which expectedCheck looks for.
    if (end != text.c_str() + text.size()) {
        throw std::logic_error("reference reader stopped early in " + quoted(text));
    }
    return v;
}

long double powerOfTenLong(int j) {
    // The powers are read from text so that each is the correctly rounded long double for 10^i. An
    // index outside 0 to 63 makes at() throw.
    static const std::array<long double, 64> table = [] {
        std::array<long double, 64> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            t[i] = strtold_l(("1e" + std::to_string(i)).c_str(), nullptr, cLocale());
        }
        return t;
    }();
    return table.at(static_cast<size_t>(j));
}

double powerOfTen(int n) {
    return cRead("1e" + std::to_string(n));
}

// 10^19 is the largest power of ten that fits in 64 bits, so 19 is the last index.
constexpr uint64_t kPow10[20] = {1ULL,
                                 10ULL,
                                 100ULL,
                                 1000ULL,
                                 10000ULL,
                                 100000ULL,
                                 1000000ULL,
                                 10000000ULL,
                                 100000000ULL,
                                 1000000000ULL,
                                 10000000000ULL,
                                 100000000000ULL,
                                 1000000000000ULL,
                                 10000000000000ULL,
                                 100000000000000ULL,
                                 1000000000000000ULL,
                                 10000000000000000ULL,
                                 100000000000000000ULL,
                                 1000000000000000000ULL,
                                 10000000000000000000ULL};

// ---------------------------------------------------------------------------------------
// Seeded random source; the engine's output sequence is fixed by the language standard.

class Rng {
  public:
    explicit Rng(uint64_t seed) : engine(seed) {}
    uint64_t bits() { return engine(); }
    // n must not be zero. A plain remainder is used because the standard does not fix the output
    // of its distributions, and a seed could give other inputs with another library.
    uint64_t below(uint64_t n) { return engine() % n; }
    int between(int lo, int hi) {
        // Both ends are included: between(2, 5) is 2 plus a number from 0 to 3.
        return lo + static_cast<int>(below(static_cast<uint64_t>(hi - lo + 1)));
    }
    bool chance(int percent) { return below(100) < static_cast<uint64_t>(percent); }
    char digit() { return static_cast<char>('0' + below(10)); }

  private:
    std::mt19937_64 engine;
};

// ---------------------------------------------------------------------------------------
// Collects the disagreements of one check; prints the first few in full.

class Disagreements {
  public:
    // Only the pointer is kept, so the name has to outlive the object; the checks pass string
    // literals.
    explicit Disagreements(const char* checkName) : name(checkName) {}
    void add(const std::string& description) {
        ++total;
        if (total <= kShown) {
            qWarning("%s: %s", name, description.c_str());
        }
    }
    // Notes are counted apart from the disagreements and do not make none() false.
    void note(const std::string& description) {
        ++notes;
        if (notes <= kShown) {
            qInfo("%s (within the allowance): %s", name, description.c_str());
        }
    }
    bool none() const { return total == 0; }
    std::string summary(long cases) const {
        return std::to_string(total) + " of " + std::to_string(cases) +
               " cases disagree (first ones printed above); seed " + std::to_string(settings.seed);
    }
    void reportNotes(long cases) const {
        if (notes > 0) {
            qInfo("%s: %ld of %ld cases differ only within the allowance", name, notes, cases);
        }
    }

  private:
    static constexpr long kShown = 5;
    const char* name;
    long total = 0;
    long notes = 0;
};

// ---------------------------------------------------------------------------------------
// Oracle 1: the form of a number text, as a state machine over its characters.

struct TextForm {
    bool valid = false;
    int32_t breakPosition = 0; // 1-based; the end of the text is its length + 1
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    bool exponentNegative = false;
    int64_t exponentMagnitude = 0; // saturates far beyond any scale that matters
};

// Walks the text once, with one transition per character. A character without a transition ends
// the walk, and its 1-based place is the break position: in 1.5x the states are Integer, Fraction,
// Fraction, and the x at index 3 gives 4.
TextForm readTextForm(const std::string& text) {
    enum class State { Blanks, Sign, Integer, Fraction, Mark, ExponentSign, ExponentDigits };
    // Large enough to lie beyond the scale limits even after thousands of fraction digits are
    // taken off, and small enough that ten times the cap plus 9 still fits in int64_t.
    constexpr int64_t kExponentCap = 1'000'000'000'000LL;

    TextForm form;
    State state = State::Blanks;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        const bool point = c == '.';
        const bool mark = c == 'e' || c == 'E';

        std::optional<State> next;
        switch (state) {
        case State::Blanks:
            if (c == ' ') {
                next = State::Blanks;
            } else if (sign) {
                next = State::Sign;
            } else if (digit) {
                next = State::Integer;
            } else if (point) {
                next = State::Fraction;
            } else if (mark) {
                next = State::Mark;
            }
            break;
        // A sign and a digit allow the same next characters, so digits before the point or the
        // mark are optional: -. and +e5 are read on, while a blank or a second sign breaks off.
        case State::Sign:
        case State::Integer:
            if (digit) {
                next = State::Integer;
            } else if (point) {
                next = State::Fraction;
            } else if (mark) {
                next = State::Mark;
            }
            break;
        case State::Fraction:
            if (digit) {
                next = State::Fraction;
            } else if (mark) {
                next = State::Mark;
            }
            break;
        case State::Mark:
            if (sign) {
                next = State::ExponentSign;
            } else if (digit) {
                next = State::ExponentDigits;
            }
            break;
        case State::ExponentSign:
        case State::ExponentDigits:
            if (digit) {
                next = State::ExponentDigits;
            }
            break;
        }
        if (!next) {
            form.breakPosition = static_cast<int32_t>(i + 1);
            return form;
        }

        if (*next == State::Sign) {
            form.negative = c == '-';
        } else if (*next == State::Integer) {
            form.integerDigits += c;
        } else if (*next == State::Fraction && digit) {
            // The point itself also leads into Fraction but is no digit, hence the extra
            // condition.
            form.fractionDigits += c;
        } else if (*next == State::ExponentSign) {
            form.exponentNegative = c == '-';
        } else if (*next == State::ExponentDigits) {
            form.exponentMagnitude =
                std::min(kExponentCap, form.exponentMagnitude * 10 + (c - '0'));
        }
        state = *next;
    }

    // Blanks, Sign, Mark and ExponentSign are no end states, so there the text breaks one past its
    // last character: the empty text gives 1, and 1e gives 3.
    if (state == State::Integer || state == State::Fraction || state == State::ExponentDigits) {
        form.valid = true;
    } else {
        form.breakPosition = static_cast<int32_t>(text.size() + 1);
    }
    return form;
}

struct ExpectedCheck {
    bool valid = false;
    int32_t code = 0;
    bool overflow = false; // the conversion must throw EOverflow
    double value = 0.0;
};

ExpectedCheck expectedCheck(const std::string& text) {
    const TextForm form = readTextForm(text);
    if (!form.valid) {
        return {false, form.breakPosition, false, 0.0};
    }
    const int64_t exponent =
        form.exponentNegative ? -form.exponentMagnitude : form.exponentMagnitude;
    // The power of ten that belongs to all digits read as one integer: 0.001e5122 is 1 * 10^(5122
    // - 3), a scale of 5119.
    const int64_t scale = exponent - static_cast<int64_t>(form.fractionDigits.size());
    // From a scale of 5120 on, the result is an infinity without an overflow fault, and from -5120
    // down it is a zero, both with the sign of the text and whatever the digits are. 1e5119 still
    // goes to the conversion below and is expected to overflow.
    if (scale >= 5120) {
        return {true, 0, false, form.negative ? -kInf : kInf};
    }
    if (scale <= -5120) {
        return {true, 0, false, form.negative ? -0.0 : 0.0};
    }
    // The C reader refuses texts without any digit before the exponent, such as e5 or a lone
    // point, so a 0 is supplied: e5 becomes 0.e5.
    const std::string normal = std::string(form.negative ? "-" : "") +
                               (form.integerDigits.empty() ? "0" : form.integerDigits) + "." +
                               form.fractionDigits + "e" + std::to_string(exponent);
    const double v = cRead(normal);
    // An infinity here comes from a finite decimal too large for a double. Underflow is no fault;
    // the rounded subnormal or zero stands.
    return {true, 0, std::isinf(v), v};
}

std::string describe(const ExpectedCheck& e) {
    if (!e.valid) {
        return "invalid, ValCode " + std::to_string(e.code) + ", ParsedValue 0";
    }
    if (e.overflow) {
        return "EOverflow with ParsedValue unchanged";
    }
    return "valid, ValCode 0, ParsedValue " + describe(e.value);
}

// ---------------------------------------------------------------------------------------
// The code under test, run with a sentinel in ParsedValue.

const double kSentinel = std::bit_cast<double>(0x4242'4242'4242'4242ULL);
constexpr int32_t kCodeSentinel = -777;

struct ObservedCheck {
    enum class Kind { Returned, Overflow, OtherFault } kind = Kind::Returned;
    bool result = false;
    int32_t code = 0;
    double value = 0.0;
    std::string fault;
};

ObservedCheck runCheckReal(const std::string& text) {
    // Both globals are filled before the call, so that an old value cannot pass for a result and
    // an untouched ParsedValue can be recognised.
    ParsedValue = kSentinel;
    ValCode = kCodeSentinel;
    try {
        // The call is finished before the list below reads ValCode and ParsedValue, which it sets
        // as a side effect.
        const bool result = CheckReal(text);
        return {ObservedCheck::Kind::Returned, result, ValCode, ParsedValue, {}};
    } catch (const EOverflow&) {
        // This handler comes before the general one, which could otherwise take the overflow
        // first.
        return {ObservedCheck::Kind::Overflow, false, ValCode, ParsedValue, {}};
    } catch (const std::exception& e) {
        return {ObservedCheck::Kind::OtherFault, false, ValCode, ParsedValue, e.what()};
    }
}

std::string describe(const ObservedCheck& o) {
    switch (o.kind) {
    case ObservedCheck::Kind::Overflow:
        return "EOverflow with ParsedValue " +
               (sameBits(o.value, kSentinel) ? std::string("unchanged") : describe(o.value));
    case ObservedCheck::Kind::OtherFault:
        return "an unexpected fault: " + o.fault;
    case ObservedCheck::Kind::Returned:
        break;
    }
    return std::string(o.result ? "true" : "false") + ", ValCode " + std::to_string(o.code) +
           ", ParsedValue " + describe(o.value);
}

bool agrees(const ExpectedCheck& e, const ObservedCheck& o) {
    // For an overflow ValCode is not compared; what counts is the fault and that ParsedValue still
    // holds the sentinel.
    if (e.overflow) {
        return o.kind == ObservedCheck::Kind::Overflow && sameBits(o.value, kSentinel);
    }
    // The bits are compared so that the text -0 must come back as -0.0.
    return o.kind == ObservedCheck::Kind::Returned && o.result == e.valid && o.code == e.code &&
           sameBits(o.value, e.value);
}

void compareCheckReal(const std::string& text, Disagreements& found) {
    const ExpectedCheck expected = expectedCheck(text);
    const ObservedCheck observed = runCheckReal(text);
    if (!agrees(expected, observed)) {
        found.add("CheckReal(" + quoted(text) + "): expected " + describe(expected) + "; got " +
                  describe(observed));
    }
}

// ---------------------------------------------------------------------------------------
// Oracle 2: exact decimal values of doubles and the two roundings of the display form.

// A non-negative integer in base 10^9, enough to expand any double exactly.
class BigInteger {
  public:
    explicit BigInteger(uint64_t v) {
        limbs.reserve(96); // 5^1075 × 2^54 has 768 digits
        // The limbs are stored lowest first. The loop runs at least once, so zero still has one
        // limb and digits() can use back().
        do {
            limbs.push_back(static_cast<uint32_t>(v % kBase));
            v /= kBase;
        } while (v != 0);
    }
    void multiply(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs) {
            // A limb below 10^9 times a 32-bit factor, plus the carry, stays below 4.3e18 and fits
            // in 64 bits.
            const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs.push_back(static_cast<uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }
    std::string digits() const {
        // The highest limb is written without leading zeros and each lower one with exactly nine
        // digits, filled from its right end: the limbs 5 and 1 give 1000000005.
        std::string s = std::to_string(limbs.back());
        size_t at = s.size();
        s.resize(at + 9 * (limbs.size() - 1));
        for (size_t i = limbs.size() - 1; i-- > 0; at += 9) {
            uint32_t limb = limbs[i];
            for (size_t d = 9; d-- > 0; limb /= 10) {
                s[at + d] = static_cast<char>('0' + limb % 10);
            }
        }
        return s;
    }

  private:
    static constexpr uint64_t kBase = 1'000'000'000;
    std::vector<uint32_t> limbs;
};

// digits × 10^-scale; digits without leading zeros ("0" for zero); scale may be negative.
struct Decimal {
    // For example, 125 with scale 3 is 0.125, and 2 with scale -3 is 2000.
    std::string digits;
    int scale = 0;
};

std::string withoutLeadingZeros(const std::string& s) {
    const size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? "0" : s.substr(first);
}

std::string plusOne(std::string s) {
    // Trailing nines turn to zero until a smaller digit takes the carry: 199 gives 200. If there
    // is none, the number grows by one digit, as from 99 to 100.
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return s;
        }
        s[i] = '0';
    }
    return "1" + s;
}

std::string minusOne(std::string s) { // s > 0
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] != '0') {
            --s[i];
            // The borrow can empty the first digit: 1000 becomes 0999 and then 999.
            return withoutLeadingZeros(s);
        }
        s[i] = '9';
    }
    throw std::logic_error("minusOne of zero");
}

// mantissa × 2^exponent, exactly.
Decimal exactDecimal(uint64_t mantissa, int exponent) {
    BigInteger n(mantissa);
    int scale = 0;
    if (exponent >= 0) {
        for (int e = exponent; e > 0; e -= std::min(e, 29)) {
            n.multiply(1U << std::min(e, 29));
        }
    } else {
        scale = -exponent; // m / 2^s = m × 5^s / 10^s
        for (int e = scale; e > 0; e -= std::min(e, 13)) {
            // 5^13 is 1220703125 and fits in 32 bits, 5^14 does not. As an example, 3 * 2^-2
            // becomes 3 * 25 with scale 2, which is 0.75.
            uint32_t f = 1;
            for (int i = 0; i < std::min(e, 13); ++i) {
                f *= 5;
            }
            n.multiply(f);
        }
    }
    return {n.digits(), scale};
}

struct BinaryParts {
    uint64_t mantissa;
    int exponent;
};

BinaryParts binaryParts(double magnitude) {
    // Clears the sign bit. The argument must be finite: the exponent field of an infinity or a NaN
    // would be read like that of a normal number.
    const uint64_t bits = bitsOf(magnitude) & ~(1ULL << 63);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t fraction = bits & ((1ULL << 52) - 1);
    if (biased == 0) {
        // Subnormals have no implied leading bit and share the exponent of the smallest normals, 1
        // - 1075 = -1074.
        return {fraction, -1074};
    }
    // 1075 is the bias 1023 plus the 52 fraction bits, which are taken as an integer: 1.0 has the
    // field 1023 and becomes 2^52 * 2^-52.
    return {fraction | (1ULL << 52), biased - 1075};
}

Decimal exactDecimal(double magnitude) {
    const BinaryParts p = binaryParts(magnitude);
    return exactDecimal(p.mantissa, p.exponent);
}

enum class Ties { ToEven, AwayFromZero };

// Rounds to `places` decimal places (negative: to tens, hundreds...); the result has
// exactly that scale.
Decimal roundTo(const Decimal& d, int places, Ties ties) {
    if (d.scale <= places) {
        const std::string padded =
            d.digits + std::string(static_cast<size_t>(places - d.scale), '0');
        return {withoutLeadingZeros(padded), places};
    }
    const auto drop = static_cast<size_t>(d.scale - places);
    std::string s = d.digits;
    // Zeros in front make sure that at least one digit is kept: the digit 4 with scale 4, rounded
    // to 3 places, has one digit to drop, is padded to 04 and splits into 0 and 4.
    if (s.size() <= drop) {
        s.insert(0, drop + 1 - s.size(), '0');
    }
    std::string kept = s.substr(0, s.size() - drop);
    const std::string rest = s.substr(s.size() - drop);
    int versusHalf = 0;
    // The first dropped digit decides unless it is 5; then a later nonzero digit puts the rest
    // above half, and without one it is an exact tie. 0.0625 to 3 places is such a tie: ToEven
    // keeps 62, AwayFromZero gives 63.
    if (rest[0] != '5') {
        versusHalf = rest[0] < '5' ? -1 : 1;
    } else {
        versusHalf = rest.find_first_not_of('0', 1) == std::string::npos ? 0 : 1;
    }
    const bool keptIsOdd = (kept.back() - '0') % 2 == 1;
    if (versusHalf > 0 || (versusHalf == 0 && (ties == Ties::AwayFromZero || keptIsOdd))) {
        kept = plusOne(kept);
    }
    return {withoutLeadingZeros(kept), places};
}

std::string fixedForm(bool negative, const Decimal& r) { // r.scale <= 3
    // Padding to scale 3 makes the digits a count of thousandths, and at least four of them leave
    // one before the point: 63 becomes 0063 and then 0.063.
    std::string s =
        withoutLeadingZeros(r.digits + std::string(static_cast<size_t>(3 - r.scale), '0'));
    if (s.size() < 4) {
        s.insert(0, 4 - s.size(), '0');
    }
    std::string text =
        std::string(negative ? "-" : "") + s.substr(0, s.size() - 3) + "." + s.substr(s.size() - 3);
    // The blanks go before the sign. Eight is only the least width; longer texts are kept whole.
    if (text.size() < 8) {
        text.insert(0, 8 - text.size(), ' ');
    }
    return text;
}

// An integer below 2^120 fits in it. __extension__ keeps pedantic builds from warning about the
// type, which is not standard C++.
__extension__ typedef unsigned __int128 U128;

int bitLength(U128 v) {
    int n = 0;
    for (; v != 0; v >>= 1) {
        ++n;
    }
    return n;
}

// The shift count with exact arithmetic: for m >= 1 the base-2 exponent of m is that of
// its integral part, and floor(x / 10^K) = floor(floor(x) / 10^K).
int shiftCountExact(double x) { // 0 <= x < 2^120
    // Below 16 the base-2 exponent is at most 3 and j would be 0, so nothing is shifted.
    if (x < 16) {
        return 0;
    }
    U128 m = static_cast<U128>(x);
    int k = 0;
    for (;;) {
        const int b = bitLength(m) - 1;
        // 19728 / 65536 is just under log10(2), so 10^j is at most m and the quotient never falls
        // to 0. For 1000000, b is 19 and j is 5; the remaining 10 has b = 3 and j = 0, so k is 5.
        const int j = b * 19728 / 65536;
        if (j == 0) {
            return k;
        }
        k += j;
        U128 power = 1;
        for (int i = 0; i < j; ++i) {
            power *= 10;
        }
        m /= power;
    }
}

// The same loop with the division done in long double.
int shiftCountLongDouble(double x) {
    // A rounded quotient may land on the other side of a power of two and change a later j;
    // expectedText then admits the text of this count as well.
    if (x < 16) {
        return 0;
    }
    long double m = x;
    int k = 0;
    for (;;) {
        const int b = ilogbl(m);
        const int j = b * 19728 / 65536;
        if (j == 0) {
            return k;
        }
        k += j;
        m /= powerOfTenLong(j);
    }
}

struct ExpectedText {
    std::string text;
    std::vector<std::string> tolerated; // texts the allowances admit besides `text`
};

// The larger the value, the fewer decimals the first rounding keeps, and 17 - k can be negative:
// just below 2^120, k is 35 and the value is rounded to a multiple of 10^18.
std::string fixedText(bool negative, const Decimal& exact, int k, int lastDigitOffset) {
    // The two roundings cannot be merged into one. The double for 0.0045 lies just below that
    // decimal; rounding to 17 places brings it up to 0.0045 exactly, and the tie then goes away
    // from zero to 0.005, where a single rounding would give 0.004.
    Decimal first = roundTo(exact, 17 - k, Ties::ToEven);
    if (lastDigitOffset > 0) {
        first.digits = plusOne(first.digits);
    } else if (lastDigitOffset < 0) {
        // One unit below zero does not exist in this form; the empty text tells the caller to skip
        // it.
        if (first.digits == "0") {
            return {};
        }
        first.digits = minusOne(first.digits);
    }
    return fixedForm(negative, roundTo(first, 3, Ties::AwayFromZero));
}

ExpectedText expectedText(double v) {
    if (std::isnan(v)) {
        return {"     Nan", {}};
    }
    if (std::isinf(v)) {
        return {v > 0 ? "    +Inf" : "    -Inf", {}};
    }
    const bool negative = std::signbit(v);
    const double x = std::fabs(v);
    const Decimal exact = exactDecimal(x);

    if (x >= 0x1p120) { // an integer of 37 digits or more
        const std::string sign = negative ? "-" : " ";
        const auto exponentText = [](size_t exponent) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%04zu", exponent);
            return std::string(buf);
        };
        const std::string& d = exact.digits;
        // The second digit is cut, not rounded: DBL_MAX begins 1.797 and is expected as 1.7E+0308.
        // The exponent is the number of digits less one.
        ExpectedText result{sign + d[0] + "." + d[1] + "E+" + exponentText(d.size() - 1), {}};
        // The second digit may also be rounded: no double here lies exactly halfway.
        const Decimal two = roundTo(exact, 2 - static_cast<int>(d.size()), Ties::AwayFromZero);
        // Rounding may carry into a third digit: leading digits 9.96 give 100 at the same scale,
        // so the exponent is worked out from the rounded digits and comes out one higher.
        const size_t exponent = two.digits.size() - 1 + static_cast<size_t>(-two.scale);
        result.tolerated.push_back(sign + two.digits[0] + "." + two.digits[1] + "E+" +
                                   exponentText(exponent));
        return result;
    }

    ExpectedText result;
    const int k = shiftCountExact(x);
    result.text = fixedText(negative, exact, k, 0);
    const bool lastDigitMayBeOff = x >= 1e14;
    std::vector<int> counts{k};
    const int kLong = shiftCountLongDouble(x);
    if (kLong != k) {
        counts.push_back(kLong);
        result.tolerated.push_back(fixedText(negative, exact, kLong, 0));
    }
    if (lastDigitMayBeOff) {
        // The last digit of the first rounding may be one unit off under either shift count, so
        // both neighbours are formed for each count.
        for (const int count : counts) {
            for (const int offset : {-1, 1}) {
                const std::string t = fixedText(negative, exact, count, offset);
                if (!t.empty()) {
                    result.tolerated.push_back(t);
                }
            }
        }
    }
    return result;
}

void compareRealToText(double v, Disagreements& found) {
    const ExpectedText expected = expectedText(v);
    const std::string got = RealToText(v);
    if (got == expected.text) {
        return;
    }
    const std::string what = "RealToText(" + describe(v) + "): expected " + quoted(expected.text) +
                             "; got " + quoted(got);
    // A tolerated text is noted and does not fail the check; the message is the same either way.
    if (std::find(expected.tolerated.begin(), expected.tolerated.end(), got) !=
        expected.tolerated.end()) {
        found.note(what);
    } else {
        found.add(what);
    }
}

// ---------------------------------------------------------------------------------------
// Random number texts

char randomCharacter(Rng& r) {
    // sizeof counts the closing null character, which the pick below leaves out. A null and the
    // byte 0xe9 are drawn apart, one time in a hundred each.
    static const char others[] = " +-.,eE\tafxzIN";
    const uint64_t pick = r.below(100);
    if (pick < 40) {
        return r.digit();
    }
    if (pick < 98) {
        return others[r.below(sizeof others - 1)];
    }
    return pick == 98 ? '\0' : static_cast<char>(0xe9);
}

size_t runLength(Rng& r) {
    // Each class of lengths is equally likely, so empty runs and long ones come up often, where a
    // single range would rarely give them.
    switch (r.below(8)) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return static_cast<size_t>(r.between(2, 5));
    case 3:
        return static_cast<size_t>(r.between(6, 17));
    case 4:
        return static_cast<size_t>(r.between(17, 20));
    case 5:
        return 40;
    case 6:
        return static_cast<size_t>(r.between(0, 60));
    default:
        if (r.chance(3)) { // so long that digits reach past a scale of -5120
            return static_cast<size_t>(r.between(5000, 5300));
        }
        return static_cast<size_t>(r.chance(15) ? r.between(300, 420) : r.between(1, 3));
    }
}

std::string digitRun(Rng& r, size_t n) {
    std::string s;
    // The style holds for the whole run. Nines make a rounding carry through all the digits, and
    // zeros give long texts of small or no value.
    const uint64_t style = r.below(10);
    for (size_t i = 0; i < n; ++i) {
        if (style == 0) {
            s += '9';
        } else if (style == 1) {
            s += '0';
        } else if (style == 2 && i < n / 2) {
            s += '0'; // leading zeros
        } else {
            s += r.digit();
        }
    }
    return s;
}

// An exponent chosen to bring the value near the ends of the double range or the scale
// near its limits, with its sign.
std::string exponentPart(Rng& r, size_t integerLength, size_t fractionLength) {
    const auto ints = static_cast<int64_t>(integerLength);
    const auto fracs = static_cast<int64_t>(fractionLength);
    int64_t e = 0;
    switch (r.below(7)) {
    case 0:
        e = r.between(-30, 30);
        break;
    case 1:
        // The first of n integer digits stands at 10^(n - 1 + e), so taking n off and adding 1
        // puts it at 10^300 to 10^312: 12345 with 308 drawn gets e = 304 and is 1.2345e308.
        e = r.between(300, 312) - ints + 1; // near the largest double
        break;
    case 2:
        e = r.between(-330, -300) - ints + 1; // near the smallest normals and subnormals
        break;
    case 3:
        // expectedCheck takes the fraction digits off again, which leaves a scale of 5118 to 5122,
        // on both sides of the limit.
        e = 5120 + fracs + r.between(-2, 2); // scale near +5120
        break;
    case 4:
        e = -5120 + fracs + r.between(-2, 2); // scale near -5120
        break;
    case 5:
        // Up to 25 nines are more than a 64-bit integer holds, which tests that a long exponent
        // does not wrap.
        return (r.chance(50) ? "-" : "") + std::string(static_cast<size_t>(r.between(5, 25)), '9');
    default:
        e = r.between(-400, 400);
        break;
    }
    // The sign is kept apart from the digits so that zeros can be put between them, as in -0005.
    std::string sign = e < 0 ? "-" : (r.chance(30) ? "+" : "");
    std::string zeros(static_cast<size_t>(r.chance(10) ? r.between(1, 20) : 0), '0');
    return sign + zeros + std::to_string(e < 0 ? -e : e);
}

void mutate(Rng& r, std::string& t) {
    // May equal the length, which inserts at the end. The changed text can still be valid; nothing
    // is assumed about that, since expectedCheck reads each text anew.
    const size_t at = r.below(t.size() + 1);
    switch (r.below(6)) {
    case 0:
        // below(0) would divide by zero, so an empty text is left as it is.
        if (!t.empty()) {
            t[r.below(t.size())] = randomCharacter(r);
        }
        break;
    case 1:
        t.insert(at, 1, randomCharacter(r));
        break;
    case 2:
        if (!t.empty()) {
            t.erase(r.below(t.size()), 1);
        }
        break;
    case 3:
        t += ' ';
        break;
    case 4:
        t.insert(0, 1, '\t');
        break;
    default:
        t.insert(at, 1, r.chance(40) ? '.' : (r.chance(50) ? '-' : 'e'));
        break;
    }
}

std::string nearValidText(Rng& r) {
    std::string t;
    if (r.chance(25)) {
        t.append(static_cast<size_t>(r.between(1, 3)), ' ');
    }
    const uint64_t sign = r.below(4);
    if (sign == 0) {
        t += '-';
    } else if (sign == 1) {
        t += '+';
    }
    // The lengths are drawn first because exponentPart needs them to aim at the ends of the range.
    // Both may be 0, so texts such as .e5 arise too.
    const size_t integerLength = runLength(r);
    const bool point = r.chance(50);
    const size_t fractionLength = point ? runLength(r) : 0;
    t += digitRun(r, integerLength);
    if (point) {
        t += '.';
        t += digitRun(r, fractionLength);
    }
    if (r.chance(65)) {
        t += r.chance(50) ? 'e' : 'E';
        t += exponentPart(r, integerLength, fractionLength);
    }
    if (r.chance(30)) {
        mutate(r, t);
    }
    return t;
}

std::string randomText(Rng& r) {
    if (r.chance(20)) {
        std::string t;
        for (int n = r.between(0, 12); n > 0; --n) {
            t += randomCharacter(r);
        }
        return t;
    }
    return nearValidText(r);
}

// The text of a decimal value in one of three spellings: plain, scientific, or the
// digits with a negative exponent.
std::string spelled(Rng& r, const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    // For 125 with scale 3 the spellings are 0.125, 1.25e-1 and 125E-3.
    switch (r.below(3)) {
    case 0:
        if (d.scale <= 0) {
            return d.digits + std::string(static_cast<size_t>(-d.scale), '0');
        }
        if (d.scale >= n) {
            return "0." + std::string(static_cast<size_t>(d.scale - n), '0') + d.digits;
        }
        return d.digits.substr(0, static_cast<size_t>(n - d.scale)) + "." +
               d.digits.substr(static_cast<size_t>(n - d.scale));
    case 1:
        return d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" +
               std::to_string(n - 1 - d.scale);
    default:
        return d.digits + "E" + std::to_string(-d.scale);
    }
}

double randomFinitePositive(Rng& r) {
    switch (r.below(6)) {
    case 0:
        // The remainder keeps the bits below those of infinity, so no infinity or NaN arises.
        return std::bit_cast<double>(r.bits() % 0x7FF0'0000'0000'0000ULL); // any magnitude
    case 1:
        return std::bit_cast<double>(r.bits() >> r.between(11, 63)); // subnormal or near it
    case 2:
        return std::bit_cast<double>(0x7FEF'FFFF'FFFF'FFFFULL - r.below(4)); // near DBL_MAX
    case 3:
        return std::ldexp(1.0 + static_cast<double>(r.bits() >> 12) * 0x1p-52,
                          r.between(-1030, -1015));
    default:
        return std::ldexp(1.0 + static_cast<double>(r.bits() >> 12) * 0x1p-52, r.between(-20, 70));
    }
}

// A text at, just above or just below the midpoint between a double and the next one up,
// or the midpoint cut to 17 to 20 significant digits.
std::string halfwayText(Rng& r) {
    const BinaryParts p = binaryParts(randomFinitePositive(r));
    // The midpoint of m * 2^e and (m + 1) * 2^e is (2m + 1) * 2^(e - 1), which exactDecimal gives
    // in full. Above the largest double it is the point from which rounding goes to infinity.
    Decimal d = exactDecimal(2 * p.mantissa + 1, p.exponent - 1);
    switch (r.below(4)) {
    case 0:
        break;
    case 1:
        // Digits added with the scale raised by as many change the value only behind its last
        // digit, so a reader that cuts long texts would take it for the tie.
        d.digits += "0001";
        d.scale += 4;
        break;
    case 2:
        // One less in the last digit, followed by 999, lies a thousandth of a unit below the
        // midpoint.
        d.digits = minusOne(d.digits) + "999";
        d.scale += 3;
        break;
    default: {
        const size_t keep = std::min(d.digits.size(), static_cast<size_t>(r.between(17, 20)));
        d.scale -= static_cast<int>(d.digits.size() - keep);
        d.digits = withoutLeadingZeros(d.digits.substr(0, keep));
        break;
    }
    }
    return (r.chance(50) ? "-" : "") + spelled(r, d);
}

// ---------------------------------------------------------------------------------------
// Random doubles for the display form

double stepped(double x, int steps) {
    for (; steps > 0; --steps) {
        x = std::nextafter(x, kInf);
    }
    for (; steps < 0; ++steps) {
        x = std::nextafter(x, -kInf);
    }
    return x;
}

double randomDouble(Rng& r) {
    double x = 0.0;
    switch (r.below(13)) {
    case 0:
    case 1:
        return std::bit_cast<double>(r.bits()); // every magnitude, NaNs and both signs
    case 2:
    case 3: // every binary magnitude of the fixed form and a little beyond
        // 52 random bits scaled by 2^-52 fill the fraction exactly and give a number from 1 up to
        // below 2, which ldexp moves to the drawn power of two.
        x = std::ldexp(1.0 + static_cast<double>(r.bits() >> 12) * 0x1p-52, r.between(-40, 130));
        break;
    case 4: { // next to a multiple of 0.001
        const uint64_t k = r.bits() % kPow10[r.between(1, 19)];
        x = stepped(static_cast<double>(k) / 1000.0, r.between(-2, 2));
        break;
    }
    case 5: { // exact halves of the third decimal: n + odd/16, n < 2^49
        const uint64_t n = r.bits() >> r.between(15, 63);
        // Odd sixteenths end in a 5 at the fourth decimal, such as 0.0625 or 0.1875, so the second
        // rounding meets an exact tie wherever the first keeps four decimals. 49 bits for n and 4
        // for the fraction fit in the 53 of a double.
        x = static_cast<double>(n) + static_cast<double>(2 * r.below(8) + 1) / 16.0;
        break;
    }
    case 6: { // next to decimal halves that are not exact in binary
        const uint64_t k = r.bits() % kPow10[r.between(1, 16)];
        // (2k + 1) / 2000 is an odd half of a thousandth, as 0.0045 is 9 / 2000; the steps give
        // the doubles beside it.
        x = stepped(static_cast<double>(2 * k + 1) / 2000.0, r.between(-2, 2));
        break;
    }
    case 7: { // edges of decades and powers of two, where digit and shift counts change
        static const double factors[] = {1.0, 1.6, 9.9995, 9.99995, 0.99995, 16.0, 5.0};
        if (r.chance(50)) {
            x = powerOfTen(r.between(-4, 36)) * factors[r.below(std::size(factors))];
        } else {
            x = std::ldexp(1.0, r.between(-12, 121));
        }
        x = stepped(x, r.between(-3, 3));
        break;
    }
    case 8: { // the ends of the two forms and the worked examples' neighbourhoods
        static const double ends[] = {16.0,   0x1p120, 15.9995, 9999.9995, 99999.9995, 0.0005,
                                      0.0045, 1e14,    1e15,    1e16,      1e17};
        x = stepped(ends[r.below(std::size(ends))], r.between(-4, 4));
        break;
    }
    case 9: // 2^46 to 2^57, around 10^14 to 10^17, where the first rounding keeps few decimals
        x = std::ldexp(1.0 + static_cast<double>(r.bits() >> 12) * 0x1p-52, r.between(46, 56));
        break;
    case 10: // subnormals and the smallest normals
        x = std::bit_cast<double>(r.bits() >> r.between(11, 63));
        break;
    case 11: { // beside d.d × 10^n in the exponent form: the second digit's cut or carry
        const std::string text =
            std::to_string(r.between(10, 99)) + "e" + std::to_string(r.between(35, 307));
        x = stepped(cRead(text), r.between(-2, 2));
        break;
    }
    default: {
        // The shift leaves 51 random bits, so the NaN keeps its quiet bit and gets a random
        // payload.
        const double specials[] = {
            0.0,     kInf,    std::bit_cast<double>(0x7FF8'0000'0000'0000ULL | (r.bits() >> 13)),
            DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min()};
        x = specials[r.below(std::size(specials))];
        break;
    }
    }
    return r.chance(50) ? -x : x;
}

// ---------------------------------------------------------------------------------------
// Oracle 3: a display text reads back as the value it shows.

void compareRoundTrip(double v, Disagreements& found) {
    const std::string text = RealToText(v);
    // The reading is compared with what the text says and not with v, as the display rounds:
    // 12.3456 is shown as 12.346 and must read back as the double nearest to 12.346.
    const ObservedCheck observed = runCheckReal(text);
    ExpectedCheck expected;
    if (std::isfinite(v)) {
        const std::string trimmed = text.substr(std::min(text.find_first_not_of(' '), text.size()));
        char* end = nullptr;
        const double shown = strtod_l(trimmed.c_str(), &end, cLocale());
        // An infinite reading fails too. For DBL_MAX the cut text 1.7E+0308 passes, while the
        // rounded 1.8E+0308, which compareRealToText would only note, exceeds the double range
        // here.
        if (trimmed.empty() || end != trimmed.c_str() + trimmed.size() || std::isinf(shown)) {
            found.add("RealToText(" + describe(v) + ") gave " + quoted(text) +
                      ", which is not a finite number text");
            return;
        }
        expected = {true, 0, false, shown};
    } else {
        expected = {false, 6, false, 0.0};
    }
    if (!agrees(expected, observed)) {
        found.add("CheckReal(RealToText(" + describe(v) + ") = " + quoted(text) + "): expected " +
                  describe(expected) + "; got " + describe(observed));
    }
}

} // namespace

class NumberTextOraclesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Qt Test calls this slot before the tests and runs none of them if it fails. Without the
        // locale the oracles could not read numbers.
        QVERIFY(cLocale() != nullptr);
        qInfo("seed %llu, %ld random texts per run", static_cast<unsigned long long>(settings.seed),
              settings.cases);
    }

    // The oracles themselves, on the worked examples of the two number forms.
    void the_text_oracle_reads_the_worked_examples_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("overflow");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << QByteArray("") << 1 << false << 0.0;
        QTest::newRow("blanks only") << QByteArray("   ") << 4 << false << 0.0;
        QTest::newRow("lone minus") << QByteArray("-") << 2 << false << 0.0;
        QTest::newRow("lone plus") << QByteArray("+") << 2 << false << 0.0;
        QTest::newRow("letters") << QByteArray("abc") << 1 << false << 0.0;
        QTest::newRow("trailing blank") << QByteArray("12 ") << 3 << false << 0.0;
        QTest::newRow("comma") << QByteArray("1,5") << 2 << false << 0.0;
        QTest::newRow("mark without digits") << QByteArray("1e") << 3 << false << 0.0;
        QTest::newRow("exponent sign without digits") << QByteArray("1e+") << 4 << false << 0.0;
        QTest::newRow("letter after decimals") << QByteArray("1.5x") << 4 << false << 0.0;
        QTest::newRow("tab before digits") << QByteArray("\t5") << 1 << false << 0.0;
        QTest::newRow("blank after sign") << QByteArray("- 5") << 2 << false << 0.0;
        QTest::newRow("two points") << QByteArray("1..5") << 3 << false << 0.0;
        QTest::newRow("second point") << QByteArray("1.5.2") << 4 << false << 0.0;
        QTest::newRow("Nan text") << QByteArray("     Nan") << 6 << false << 0.0;
        QTest::newRow("+Inf text") << QByteArray("    +Inf") << 6 << false << 0.0;
        QTest::newRow("-Inf text") << QByteArray("    -Inf") << 6 << false << 0.0;
        QTest::newRow("leading blanks") << QByteArray(" 12") << 0 << false << 12.0;
        QTest::newRow("display of minus zero") << QByteArray("  -0.000") << 0 << false << -0.0;
        QTest::newRow("point only") << QByteArray(".") << 0 << false << 0.0;
        QTest::newRow("minus point") << QByteArray("-.") << 0 << false << -0.0;
        QTest::newRow("exponent only") << QByteArray("e5") << 0 << false << 0.0;
        QTest::newRow("point and exponent") << QByteArray(".E2") << 0 << false << 0.0;
        QTest::newRow("minus zero") << QByteArray("-0") << 0 << false << -0.0;
        QTest::newRow("point before exponent") << QByteArray("1.e5") << 0 << false << 100000.0;
        QTest::newRow("no integer digits") << QByteArray(".5") << 0 << false << 0.5;
        QTest::newRow("no decimals") << QByteArray("5.") << 0 << false << 5.0;
        QTest::newRow("negative exponent") << QByteArray("1E-2") << 0 << false << 0.01;
        QTest::newRow("beyond the doubles") << QByteArray("1e400") << 0 << true << 0.0;
        QTest::newRow("scale of 6000") << QByteArray("1e6000") << 0 << false << kInf;
        QTest::newRow("scale of -6000") << QByteArray("-1e-6000") << 0 << false << -0.0;
        // This row and the next mark the limit: 5122 - 3 is 5119, which is converted and
        // overflows; 5123 - 3 is 5120, which gives an infinity without a fault.
        QTest::newRow("scale just below 5120") << QByteArray("0.001e5122") << 0 << true << 0.0;
        QTest::newRow("scale of 5120 with decimals")
            << QByteArray("-0.001e5123") << 0 << false << -kInf;
        QTest::newRow("smallest subnormal") << QByteArray("4.9406564584124654e-324") << 0 << false
                                            << std::numeric_limits<double>::denorm_min();
    }
    void the_text_oracle_reads_the_worked_examples() {
        QFETCH(QByteArray, text);
        QFETCH(int, code);
        QFETCH(bool, overflow);
        QFETCH(double, value);
        const ExpectedCheck e = expectedCheck(text.toStdString());
        QCOMPARE(e.code, code);
        QCOMPARE(e.valid, code == 0);
        QCOMPARE(e.overflow, overflow);
        // On an overflow the oracle's value is an infinity that agrees() does not look at, so the
        // 0.0 in those rows is not compared.
        if (!overflow) {
            QVERIFY2(sameBits(e.value, value), describe(e.value).c_str());
        }
    }

    void the_display_oracle_writes_the_worked_examples_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("zero") << 0.0 << QByteArray("   0.000");
        QTest::newRow("minus zero") << -0.0 << QByteArray("  -0.000");
        QTest::newRow("half") << 0.5 << QByteArray("   0.500");
        QTest::newRow("below half a thousandth") << 0.0004 << QByteArray("   0.000");
        QTest::newRow("small negative") << -0.0001 << QByteArray("  -0.000");
        QTest::newRow("four decimals") << 12.3456 << QByteArray("  12.346");
        QTest::newRow("negative") << -1.5 << QByteArray("  -1.500");
        QTest::newRow("hundreds") << 245.5 << QByteArray(" 245.500");
        QTest::newRow("thousands") << 1234.5678 << QByteArray("1234.568");
        QTest::newRow("nine characters") << 12345.678 << QByteArray("12345.678");
        QTest::newRow("negative hundreds") << -99.5 << QByteArray(" -99.500");
        QTest::newRow("1.5e20") << 1.5e20 << QByteArray("150000000000000000000.000");
        QTest::newRow("0.0045 just below its decimal") << 0.0045 << QByteArray("   0.005");
        QTest::newRow("exact half") << 0.0625 << QByteArray("   0.063");
        QTest::newRow("negative exact half") << -0.0625 << QByteArray("  -0.063");
        QTest::newRow("exact half above 2") << 2.0625 << QByteArray("   2.063");
        QTest::newRow("carry into a fifth digit") << 9999.9996 << QByteArray("10000.000");
        QTest::newRow("minus thousand") << -1000.0 << QByteArray("-1000.000");
        QTest::newRow("rounded to three") << 12.34567 << QByteArray("  12.346");
        QTest::newRow("exponent form") << 2.0e40 << QByteArray(" 2.0E+0040");
        QTest::newRow("largest double") << DBL_MAX << QByteArray(" 1.7E+0308");
        QTest::newRow("negative largest double") << -DBL_MAX << QByteArray("-1.7E+0308");
        QTest::newRow("2^120") << 0x1p120 << QByteArray(" 1.3E+0036");
        // The largest value in the fixed form. Its last 18 integer digits are zeros because of the
        // first rounding, not because of the value.
        QTest::newRow("just below 2^120")
            << std::nextafter(0x1p120, 0.0)
            << QByteArray("1329227995784915725000000000000000000.000");
        QTest::newRow("not a number") << std::nan("") << QByteArray("     Nan");
        QTest::newRow("plus infinity") << kInf << QByteArray("    +Inf");
        QTest::newRow("minus infinity") << -kInf << QByteArray("    -Inf");
    }
    void the_display_oracle_writes_the_worked_examples() {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        // Only the main text is tested; the tolerated ones do not count here.
        QCOMPARE(QByteArray::fromStdString(expectedText(value).text), text);
    }

    void check_real_agrees_with_the_grammar_and_the_correctly_rounded_value_on_random_texts() {
        Rng r(settings.seed);
        Disagreements found("CheckReal on random texts");
        const long cases = casesFor(100);
        for (long i = 0; i < cases; ++i) {
            compareCheckReal(randomText(r), found);
        }
        QVERIFY2(found.none(), found.summary(cases).c_str());
    }

    void check_real_rounds_texts_at_and_beside_the_midpoints_between_doubles_correctly() {
        // Each random check derives its own seed, so a change in how many numbers one check draws
        // does not alter the inputs of the others.
        Rng r(settings.seed ^ 0x6D69'6470'6F69'6E74ULL);
        Disagreements found("CheckReal on midpoints");
        const long cases = casesFor(10);
        for (long i = 0; i < cases; ++i) {
            compareCheckReal(halfwayText(r), found);
        }
        QVERIFY2(found.none(), found.summary(cases).c_str());
    }

    void real_to_text_agrees_with_the_exact_decimal_rounding_of_random_doubles() {
        Rng r(settings.seed ^ 0x6469'7370'6C61'7900ULL);
        Disagreements found("RealToText on random doubles");
        const long cases = casesFor(60);
        for (long i = 0; i < cases; ++i) {
            compareRealToText(randomDouble(r), found);
        }
        found.reportNotes(cases);
        QVERIFY2(found.none(), found.summary(cases).c_str());
    }

    void every_display_text_reads_back_as_the_value_it_shows() {
        Disagreements found("round trip");
        const double ends[] = {DBL_MAX,
                               -DBL_MAX,
                               0x1p120,
                               std::nextafter(0x1p120, 0.0),
                               -std::nextafter(0x1p120, 0.0),
                               DBL_MIN,
                               std::numeric_limits<double>::denorm_min(),
                               0.0,
                               -0.0,
                               9999.9996,
                               1.5e20,
                               kInf,
                               -kInf,
                               std::nan("")};
        for (const double v : ends) {
            compareRoundTrip(v, found);
        }
        Rng r(settings.seed ^ 0x726F'756E'6474'7270ULL);
        const long cases = casesFor(30);
        for (long i = 0; i < cases; ++i) {
            compareRoundTrip(randomDouble(r), found);
        }
        QVERIFY2(found.none(), found.summary(cases + static_cast<long>(std::size(ends))).c_str());
    }
};

namespace {

bool parseNumber(const char* text, uint64_t& out) {
    char* end = nullptr;
    errno = 0;
    // Base 0 also reads hexadecimal with 0x and takes a leading 0 as octal. out is written only
    // when the whole text was read.
    const unsigned long long v = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0') {
        return false;
    }
    out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    uint64_t number = 0;
    // The environment is read first, so an option on the command line overrides it. An unreadable
    // value is ignored here, while an unreadable option ends the program with 2.
    if (const char* env = std::getenv("QUAVINDO_ORACLE_CASES"); env && parseNumber(env, number)) {
        settings.cases = static_cast<long>(number);
    }
    if (const char* env = std::getenv("QUAVINDO_ORACLE_SEED"); env && parseNumber(env, number)) {
        settings.seed = number;
    }
    std::vector<char*> qtArguments{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The option and its number are both kept from Qt Test, which does not know them. An
        // option at the very end without a number is passed on.
        if ((arg == "--cases" || arg == "--seed") && i + 1 < argc) {
            if (!parseNumber(argv[i + 1], number)) {
                std::fprintf(stderr, "%s needs a number, not %s\n", arg.c_str(), argv[i + 1]);
                return 2;
            }
            if (arg == "--cases") {
                settings.cases = static_cast<long>(number);
            } else {
                settings.seed = number;
            }
            ++i;
        } else {
            qtArguments.push_back(argv[i]);
        }
    }
    NumberTextOraclesTest test;
    // qExec returns nonzero when a test fails, and this becomes the exit status.
    return QTest::qExec(&test, static_cast<int>(qtArguments.size()), qtArguments.data());
}

#include "test_number_text_oracles.moc"
