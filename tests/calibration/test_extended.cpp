// Checked extended arithmetic: which operations fault, with which kind, and what the
// operations that do not fault give.
#include "FaultKind.h"

#include "calibration/Extended.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

// Lets QtTest store long double in its data columns, so that the operands reach the tests without
// narrowing to double.
Q_DECLARE_METATYPE(long double)

namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
// The square is 2^32000, while the extended range ends just below 2^16384.
constexpr long double Huge = 0x1p16000L; // squared, beyond the extended range
// The square is 2^-32000, far below the smallest extended subnormal, and Huge / Tiny is 2^32000.
constexpr long double Tiny = 0x1p-16000L;

// Same value, with the sign of zero and NaN counted.
bool SameValue(long double a, long double b) {
    // NaN compares unequal even to itself, so it is settled before the == below. Two NaNs match
    // whatever their sign or payload.
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    // 0.0 == -0.0 is true, so only the sign bit tells the two zeros apart.
    return a == b && std::signbit(a) == std::signbit(b);
}

// Used for failure messages only. QByteArray::number takes a double, so 0x1p2000L would print as
// inf; the comparison itself is made in long double.
QByteArray Describe(long double v) {
    return QByteArray::number(static_cast<double>(v), 'g', 21);
}

} // namespace

// Four tests are driven by tables and one stands alone. Each table row names the expected fault
// and result; the test runs the operation inside FaultOf, compares the fault kind first and looks
// at the value only where no fault is expected.
class ExtendedTest : public QObject {
    Q_OBJECT

  private slots:
    void operators_fault_like_the_processor_data();
    void operators_fault_like_the_processor();
    void functions_fault_outside_their_domain_data();
    void functions_fault_outside_their_domain();
    void to_double_overflows_only_when_a_finite_value_rounds_to_infinity_data();
    void to_double_overflows_only_when_a_finite_value_rounds_to_infinity();
    void round_to_int_rounds_halves_to_even_within_the_int32_range_data();
    void round_to_int_rounds_halves_to_even_within_the_int32_range();
    void pi_is_the_extended_value_nearest_to_pi();
};

void ExtendedTest::operators_fault_like_the_processor_data() {
    QTest::addColumn<char>("op");
    QTest::addColumn<long double>("a");
    QTest::addColumn<long double>("b");
    QTest::addColumn<FaultKind>("fault");
    // In rows that expect a fault this is a filler 0.0L and is never compared.
    QTest::addColumn<long double>("result");

    const auto none = FaultKind::None;
    const auto invalid = FaultKind::InvalidOp;
    const auto zeroDivide = FaultKind::ZeroDivide;
    const auto overflow = FaultKind::Overflow;
    const long double max = LDBL_MAX;

    QTest::newRow("zero times infinity is invalid") << '*' << 0.0L << Inf << invalid << 0.0L;
    QTest::newRow("minus infinity times zero is invalid") << '*' << -Inf << 0.0L << invalid << 0.0L;
    // An infinite result is an overflow only when it comes from finite operands.
    QTest::newRow("infinity times minus two is minus infinity")
        << '*' << Inf << -2.0L << none << -Inf;
    QTest::newRow("finite product beyond the extended range overflows")
        << '*' << Huge << Huge << overflow << 0.0L;
    // 2^2000 is far above the double limit of about 2^1024, so this row fails if the product
    // passes through a double.
    QTest::newRow("product beyond the double range stays in extended")
        << '*' << 0x1p1000L << 0x1p1000L << none << 0x1p2000L;
    QTest::newRow("product below the extended range underflows silently to zero")
        << '*' << Tiny << Tiny << none << 0.0L;

    QTest::newRow("infinity minus infinity is invalid") << '-' << Inf << Inf << invalid << 0.0L;
    QTest::newRow("infinity plus minus infinity is invalid")
        << '+' << Inf << -Inf << invalid << 0.0L;
    QTest::newRow("infinity plus infinity is infinity") << '+' << Inf << Inf << none << Inf;
    QTest::newRow("finite sum beyond the extended range overflows")
        << '+' << max << max << overflow << 0.0L;
    QTest::newRow("finite difference beyond the extended range overflows")
        << '-' << -max << max << overflow << 0.0L;
    // 2^-63 is the last place of a 64-bit significand at 1.0. With the 53 bits of a double the sum
    // would fall back to 1.0.
    QTest::newRow("sum keeps a 64-bit significand")
        << '+' << 1.0L << 0x1p-63L << none << 1.0L + 0x1p-63L;
    // 2^-64 is half of the last place, exactly between 1.0 and 1.0 + 2^-63. The tie goes to 1.0,
    // whose last bit is 0.
    QTest::newRow("sum rounds a tie at the 64th bit to even")
        << '+' << 1.0L << 0x1p-64L << none << 1.0L;

    QTest::newRow("one divided by zero divides by zero")
        << '/' << 1.0L << 0.0L << zeroDivide << 0.0L;
    QTest::newRow("minus one divided by minus zero divides by zero")
        << '/' << -1.0L << -0.0L << zeroDivide << 0.0L;
    // Both operands are zero, so the kind must be InvalidOp; ZeroDivide is for a finite nonzero
    // dividend.
    QTest::newRow("zero divided by zero is invalid") << '/' << 0.0L << 0.0L << invalid << 0.0L;
    QTest::newRow("infinity divided by infinity is invalid")
        << '/' << Inf << -Inf << invalid << 0.0L;
    // The quotient of an infinity is exact, so a zero divisor raises nothing here, unlike the
    // finite dividends above.
    QTest::newRow("infinity divided by zero is infinity without fault")
        << '/' << Inf << 0.0L << none << Inf;
    QTest::newRow("minus infinity divided by zero is minus infinity without fault")
        << '/' << -Inf << 0.0L << none << -Inf;
    QTest::newRow("finite quotient beyond the extended range overflows")
        << '/' << Huge << Tiny << overflow << 0.0L;
    QTest::newRow("zero divided by infinity is zero") << '/' << 0.0L << Inf << none << 0.0L;

    // A quiet NaN operand takes precedence: neither the zero divisor nor the infinity in these
    // four rows may raise a fault.
    QTest::newRow("quiet NaN times zero propagates") << '*' << NaN << 0.0L << none << NaN;
    QTest::newRow("quiet NaN divided by zero propagates") << '/' << NaN << 0.0L << none << NaN;
    QTest::newRow("zero divided by quiet NaN propagates") << '/' << 0.0L << NaN << none << NaN;
    QTest::newRow("infinity minus quiet NaN propagates") << '-' << Inf << NaN << none << NaN;
}

void ExtendedTest::operators_fault_like_the_processor() {
    QFETCH(char, op);
    QFETCH(long double, a);
    QFETCH(long double, b);
    QFETCH(FaultKind, fault);
    QFETCH(long double, result);

    Extended value;
    // The arithmetic has to run inside the lambda, so that FaultOf can report what it raises.
    const FaultKind raised = FaultOf([&] {
        switch (op) {
        case '+':
            value = Extended(a) + Extended(b);
            break;
        case '-':
            value = Extended(a) - Extended(b);
            break;
        case '*':
            value = Extended(a) * Extended(b);
            break;
        // Stands for '/', the only other operator in the table. A row with a new operator needs
        // its own case, or it would be tested as a division.
        default:
            value = Extended(a) / Extended(b);
            break;
        }
    });
    // QCOMPARE leaves the test on a mismatch, so the value below is read only after the fault kind
    // has matched.
    QCOMPARE(raised, fault);
    if (fault == FaultKind::None) {
        QVERIFY2(SameValue(value.Value(), result), Describe(value.Value()));
    }
}

void ExtendedTest::functions_fault_outside_their_domain_data() {
    // The names must match the chain of comparisons in the test; any name not listed there is run
    // as Abs.
    QTest::addColumn<QString>("function");
    QTest::addColumn<long double>("x");
    QTest::addColumn<FaultKind>("fault");
    QTest::addColumn<long double>("result");

    const auto none = FaultKind::None;
    const auto invalid = FaultKind::InvalidOp;

    QTest::newRow("square root of minus one is invalid") << "Sqrt" << -1.0L << invalid << 0.0L;
    QTest::newRow("square root of minus infinity is invalid") << "Sqrt" << -Inf << invalid << 0.0L;
    // Minus zero is not treated as a negative number, and its sign survives, which SameValue
    // checks.
    QTest::newRow("square root of minus zero is minus zero") << "Sqrt" << -0.0L << none << -0.0L;
    QTest::newRow("square root of infinity is infinity") << "Sqrt" << Inf << none << Inf;
    QTest::newRow("square root of quiet NaN propagates") << "Sqrt" << NaN << none << NaN;

    QTest::newRow("logarithm of minus one is invalid") << "Ln" << -1.0L << invalid << 0.0L;
    QTest::newRow("logarithm of minus infinity is invalid") << "Ln" << -Inf << invalid << 0.0L;
    // The logarithm has a pole at zero, so both zeros raise ZeroDivide, while arguments below zero
    // raise InvalidOp.
    QTest::newRow("logarithm of zero divides by zero")
        << "Ln" << 0.0L << FaultKind::ZeroDivide << 0.0L;
    QTest::newRow("logarithm of minus zero divides by zero")
        << "Ln" << -0.0L << FaultKind::ZeroDivide << 0.0L;
    QTest::newRow("logarithm of one is zero") << "Ln" << 1.0L << none << 0.0L;
    QTest::newRow("logarithm of quiet NaN propagates") << "Ln" << NaN << none << NaN;

    // The exponential leaves the extended range at about 11356, so 12000 is beyond it although it
    // would be harmless as a plain number.
    QTest::newRow("exponential beyond the extended range overflows")
        << "Exp" << 12000.0L << FaultKind::Overflow << 0.0L;
    // Results vanish below about -11399, where even the smallest subnormal is too large. Underflow
    // gives zero and no fault.
    QTest::newRow("exponential below the extended range underflows silently to zero")
        << "Exp" << -12000.0L << none << 0.0L;
    QTest::newRow("exponential of zero is one") << "Exp" << 0.0L << none << 1.0L;

    QTest::newRow("sine of infinity is invalid") << "Sin" << Inf << invalid << 0.0L;
    QTest::newRow("cosine of minus infinity is invalid") << "Cos" << -Inf << invalid << 0.0L;
    QTest::newRow("sine of quiet NaN propagates") << "Sin" << NaN << none << NaN;
    QTest::newRow("cosine of zero is one") << "Cos" << 0.0L << none << 1.0L;

    QTest::newRow("absolute value of minus infinity is infinity") << "Abs" << -Inf << none << Inf;
}

void ExtendedTest::functions_fault_outside_their_domain() {
    QFETCH(QString, function);
    QFETCH(long double, x);
    QFETCH(FaultKind, fault);
    QFETCH(long double, result);

    Extended value;
    const FaultKind raised = FaultOf([&] {
        if (function == "Sqrt") {
            value = Sqrt(x);
        } else if (function == "Ln") {
            value = Ln(x);
        } else if (function == "Exp") {
            value = Exp(x);
        } else if (function == "Sin") {
            value = Sin(x);
        } else if (function == "Cos") {
            value = Cos(x);
        } else {
            // Reached by the "Abs" row, and by any name the chain does not know.
            value = Abs(x);
        }
    });
    QCOMPARE(raised, fault);
    if (fault == FaultKind::None) {
        QVERIFY2(SameValue(value.Value(), result), Describe(value.Value()));
    }
}

void ExtendedTest::to_double_overflows_only_when_a_finite_value_rounds_to_infinity_data() {
    QTest::addColumn<long double>("x");
    QTest::addColumn<FaultKind>("fault");
    QTest::addColumn<double>("result");

    const auto none = FaultKind::None;
    const auto overflow = FaultKind::Overflow;
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("largest double converts exactly")
        << static_cast<long double>(DBL_MAX) << none << DBL_MAX;
    // The largest double ends in 13 hex digits f, and half a unit more would add a digit 8. The
    // digits 7fe make this the last extended value below that halfway point.
    QTest::newRow("just below half a unit above the largest double rounds down to it")
        << 0x1.fffffffffffff7fep1023L << none << DBL_MAX;
    // An exact tie. The largest double has an odd significand, so rounding to even goes up to
    // 2^1024, which a double can't hold.
    QTest::newRow("half a unit above the largest double overflows")
        << 0x1.fffffffffffff8p1023L << overflow << 0.0;
    QTest::newRow("value beyond the double range overflows") << 0x1p2000L << overflow << 0.0;
    QTest::newRow("negative value beyond the double range overflows")
        << -0x1p2000L << overflow << 0.0;
    // Only a finite input can overflow; an infinite one passes through with its sign.
    QTest::newRow("infinity stays infinity") << -Inf << none << -inf;
    QTest::newRow("quiet NaN stays NaN") << NaN << none << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("value below the double range underflows silently to zero")
        << 0x1p-2000L << none << 0.0;
    // 2^-1074 is the lowest bit a double can hold, so it must come through unchanged and not be
    // flushed to zero.
    QTest::newRow("smallest subnormal double is kept") << 0x1p-1074L << none << 0x1p-1074;
    // 1 + 2^-53 lies midway between 1 and 1 + 2^-52, and 1 has the even significand.
    QTest::newRow("a tie between two doubles rounds to even down")
        << 1.0L + 0x1p-53L << none << 1.0;
    // 1 + 1.5 * 2^-52 lies midway between 1 + 2^-52, which is odd, and 1 + 2^-51, which is even,
    // so this tie goes up.
    QTest::newRow("a tie between two doubles rounds to even up")
        << 1.0L + 0x1.8p-52L << none << 1.0 + 0x1p-51;
}

void ExtendedTest::to_double_overflows_only_when_a_finite_value_rounds_to_infinity() {
    QFETCH(long double, x);
    QFETCH(FaultKind, fault);
    QFETCH(double, result);

    double value = 0.0;
    // The conversion runs while QCOMPARE evaluates its first argument, so value is set before the
    // check below.
    QCOMPARE(FaultOf([&] { value = ToDouble(x); }), fault);
    if (fault == FaultKind::None) {
        // The doubles widen to long double exactly, so SameValue still tells signed zeros apart
        // and accepts NaN.
        QVERIFY2(SameValue(value, result), QByteArray::number(value, 'g', 17));
    }
}

void ExtendedTest::round_to_int_rounds_halves_to_even_within_the_int32_range_data() {
    QTest::addColumn<long double>("x");
    QTest::addColumn<FaultKind>("fault");
    QTest::addColumn<int>("result");

    const auto none = FaultKind::None;
    const auto invalid = FaultKind::InvalidOp;
    const int max = std::numeric_limits<int32_t>::max();
    const int min = std::numeric_limits<int32_t>::min();

    QTest::newRow("2.5 rounds to even 2") << 2.5L << none << 2;
    QTest::newRow("3.5 rounds to even 4") << 3.5L << none << 4;
    QTest::newRow("-2.5 rounds to even -2") << -2.5L << none << -2;
    QTest::newRow("-0.5 rounds to zero") << -0.5L << none << 0;
    QTest::newRow("just below a half rounds down") << 0.5L - 0x1p-64L << none << 0;
    QTest::newRow("-1.6 rounds to -2") << -1.6L << none << -2;
    // The range applies to the rounded number, not to the input: 2147483647.4 is above the limit
    // but rounds to 2147483647.
    QTest::newRow("largest int32 plus 0.4 is the largest int32")
        << static_cast<long double>(max) + 0.4L << none << max;
    // 2147483647.5 is a tie between an odd and an even number, so it goes up to 2147483648, one
    // past the range.
    QTest::newRow("largest int32 plus a half rounds out of range")
        << static_cast<long double>(max) + 0.5L << invalid << 0;
    // -2147483648.5 is a tie as well, but here the even neighbour is -2147483648, the smallest
    // int32. The two ends of the range therefore behave differently at a half.
    QTest::newRow("smallest int32 minus a half rounds to even back in range")
        << static_cast<long double>(min) - 0.5L << none << min;
    // -2147483648.6 is past the tie and rounds to -2147483649.
    QTest::newRow("smallest int32 minus 0.6 is out of range")
        << static_cast<long double>(min) - 0.6L << invalid << 0;
    QTest::newRow("ten billion is out of range") << 1e10L << invalid << 0;
    QTest::newRow("quiet NaN is invalid") << NaN << invalid << 0;
    QTest::newRow("infinity is invalid") << Inf << invalid << 0;
}

void ExtendedTest::round_to_int_rounds_halves_to_even_within_the_int32_range() {
    QFETCH(long double, x);
    QFETCH(FaultKind, fault);
    QFETCH(int, result);

    // No row expects -12345, so a value that was never assigned can't pass as a result.
    int32_t value = -12345;
    QCOMPARE(FaultOf([&] { value = RoundToInt(x); }), fault);
    if (fault == FaultKind::None) {
        QCOMPARE(value, result);
    }
}

void ExtendedTest::pi_is_the_extended_value_nearest_to_pi() {
    // Compared with == and no tolerance, because a constant written with only double precision
    // would differ in the lower bits.
    QVERIFY(Pi.Value() == std::numbers::pi_v<long double>);
    // Multiplying by 4 changes only the exponent, so the right side is exact and FourPi must match
    // it to the last bit.
    QVERIFY(FourPi.Value() == 4.0L * std::numbers::pi_v<long double>);
}

// Creates no application object, since these tests use neither an event loop nor a window.
QTEST_APPLESS_MAIN(ExtendedTest)
#include "test_extended.moc"
