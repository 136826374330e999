// Number texts: the form CheckReal accepts with the position it reports, the correctly
// rounded values it reads, the display forms of RealToText, their reading back, and
// IntToText.
#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QtTest>

#include <bit>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// The exact decimal text of an extended value that lies between two doubles.
QByteArray ExactText(long double v) {
    // The values used here need at most 309 integer digits, a point and 1100 decimals. The buffer
    // is shared by all calls, but each result is copied into its own QByteArray.
    static char buffer[6000];
    // 2^-n has exactly n decimals, so 1100 places write every value used here without rounding;
    // the longest, 2^-1075, needs 1075. Fewer places would move a tie off its exact middle and
    // spoil the rounding rows.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1100);
    QByteArray text(buffer, static_cast<int>(result.ptr - buffer));
    // The point stops this loop, so zeros of the integer part stay. Without trailing zeros, the
    // text ends in a significant digit that a row can change or extend.
    while (text.endsWith('0')) {
        text.chop(1);
    }
    if (text.endsWith('.')) {
        text.chop(1);
    }
    return text;
}

// Halfway between the largest double and 2^1024: rounds to infinity.
QByteArray OverflowHalfway() {
    // The value needs 54 significant bits, one more than a double holds. Without the L suffix the
    // literal itself would be rounded and the tie lost.
    return ExactText(0x1.fffffffffffff8p1023L);
}

std::string Std(const QByteArray& text) {
    return std::string(text.constData(), text.size());
}
QByteArray Text(double value) {
    return QByteArray::fromStdString(RealToText(value));
}

// Compares bits because == treats 0.0 and -0.0 as equal, and a fuzzy comparison would let an error
// in the last place pass.
bool SameDouble(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
// 17 significant digits tell any two different finite doubles apart, so a failure message shows
// even an error in the last bit.
QByteArray Describe(double v) {
    return QByteArray::number(v, 'g', 17);
}

} // namespace

// Tests the conversions both ways: CheckReal turns text into the globals ParsedValue and ValCode,
// RealToText and IntToText turn numbers into padded text, and two tests feed RealToText's output
// back to CheckReal. Qt Test runs a slot once for each row that the slot of the same name ending
// in _data adds. As the results are globals, a test sets them to a marker value first where it
// must prove that they were written or left alone.
class NumberTextTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before every test function and row. The locale test changes the locale of
    // the whole process and does not put it back, so later tests rely on this reset.
    void init() { std::setlocale(LC_ALL, "C"); }

    void check_real_accepts_exactly_the_number_form_data();
    void check_real_accepts_exactly_the_number_form();
    void check_real_gives_the_correctly_rounded_double_data();
    void check_real_gives_the_correctly_rounded_double();
    void check_real_overflow_leaves_parsed_value_as_it_was_data();
    void check_real_overflow_leaves_parsed_value_as_it_was();
    void check_real_reads_a_point_whatever_the_process_locale();

    void real_to_text_gives_the_display_form_data();
    void real_to_text_gives_the_display_form();
    void display_text_reads_back_as_the_value_shown_data();
    void display_text_reads_back_as_the_value_shown();
    void every_display_text_of_a_finite_value_reads_back_without_fault();

    void int_to_text_pads_to_the_width_data();
    void int_to_text_pads_to_the_width();
};

void NumberTextTest::check_real_accepts_exactly_the_number_form_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("valCode");
    QTest::addColumn<double>("value");

    // Accepted text always reports ValCode 0.
    auto valid = [](const char* name, const QByteArray& text, double value) {
        QTest::newRow(name) << text << true << 0 << value;
    };
    // Rejected text must set ParsedValue to plus zero, and the position counts from 1, blanks
    // included.
    auto invalid = [](const char* name, const QByteArray& text, int position) {
        QTest::newRow(name) << text << false << position << 0.0;
    };

    valid("leading blanks are skipped", " 12", 12.0);
    valid("display text of minus zero", "  -0.000", -0.0);
    // Digits may be missing from the mantissa as long as a point or an exponent follows: "." and
    // "e5" are zero, while an empty text or a lone sign is rejected. Exponent digits are required,
    // so "e" alone fails.
    valid("lone point is zero", ".", 0.0);
    valid("exponent without mantissa is zero", "e5", 0.0);
    valid("signed lone point is minus zero", "-.", -0.0);
    valid("point before an exponent is zero", ".E2", 0.0);
    valid("point directly before the exponent", "1.e5", 100000.0);
    valid("no digits before the point", ".5", 0.5);
    valid("no digits after the point", "5.", 5.0);
    valid("capital E with negative exponent", "1E-2", 0.01);
    valid("minus zero keeps its sign", "-0", -0.0);
    valid("plus sign and signed exponent", "+7.25e+1", 72.5);
    valid("leading zeros", "007", 7.0);
    valid("typical entry with decimals", "12950.369", 12950.369);
    valid("written-back entry", " 5.000", 5.0);
    valid("exponent with leading zeros", " 2.0E+0040", 2.0e40);

    // The position is that of the first character that does not fit, or one past the end when the
    // text stops too early. "1.5x" breaks at its fourth character; "1e" has two characters and
    // breaks at 3.
    invalid("empty text breaks at 1", "", 1);
    invalid("blanks only break after them", "   ", 4);
    invalid("lone minus breaks at 2", "-", 2);
    invalid("lone plus breaks at 2", "+", 2);
    invalid("letters break at 1", "abc", 1);
    invalid("trailing blank breaks at 3", "12 ", 3);
    invalid("tab before the digits breaks at 1", "\t12", 1);
    invalid("comma breaks at 2", "1,5", 2);
    invalid("exponent without digits breaks at its end", "1e", 3);
    invalid("exponent sign without digits breaks at its end", "1e+", 4);
    invalid("letter after the number breaks at 4", "1.5x", 4);
    invalid("blank between sign and digits breaks at 2", "- 5", 2);
    invalid("second point breaks at 3", "1..5", 3);
    invalid("second point after digits breaks at 4", "1.5.2", 4);
    invalid("two signs break at 2", "+-5", 2);
    invalid("lone e breaks at 2", "e", 2);
    // Five blanks precede the N, so the break is at 6. What RealToText shows for values that are
    // not finite is therefore never read back as a number.
    invalid("not-a-number display text breaks at 6", "     Nan", 6);
    invalid("infinity display text breaks at 6", "    +Inf", 6);
    // The form is judged before the size: the blank at position 6 rejects the text, whereas
    // "1e400" without it throws EOverflow.
    invalid("huge number followed by a blank is no fault", "1e400 ", 6);
}

void NumberTextTest::check_real_accepts_exactly_the_number_form() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, valCode);
    QFETCH(double, value);

    // Neither marker is an expected result of a row, so the checks below also prove that CheckReal
    // writes both variables, even for rejected text.
    ParsedValue = 99.0;
    ValCode = -1;
    QCOMPARE(CheckReal(Std(text)), valid);
    QCOMPARE(ValCode, valCode);
    QVERIFY2(SameDouble(ParsedValue, value), Describe(ParsedValue));
}

void NumberTextTest::check_real_gives_the_correctly_rounded_double_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");

    // Halfway between 1 and the next double, 1 + 2^-52. On a tie the neighbour with the even
    // mantissa wins, here 1.
    const QByteArray oneUlpHalf = ExactText(1.0L + 0x1p-53L);
    const QByteArray subnormalHalf = ExactText(0x1p-1075L);
    const QByteArray overflowHalf = OverflowHalfway();
    QByteArray belowOverflowHalf = overflowHalf;
    // Lowers the last digit from 2 to 1, which makes the integer one less than the tie, so it must
    // round down to the largest double instead of overflowing.
    belowOverflowHalf[belowOverflowHalf.size() - 1] = '1'; // the text ends in ...792

    QTest::newRow("forty-digit integer") << QByteArray("1234567890123456789012345678901234567890")
                                         << 1234567890123456789012345678901234567890.0;
    QTest::newRow("forty digits after the point")
        << QByteArray("0.1234567890123456789012345678901234567891")
        << 0.1234567890123456789012345678901234567891;
    // 2^53 is 9007199254740992, and doubles above it are 2 apart. The text is 2^53 + 1, in the
    // middle between 2^53 and 2^53 + 2, and the even mantissa belongs to 2^53.
    QTest::newRow("tie above 2^53 rounds to the even neighbour below")
        << QByteArray("9007199254740993") << 9007199254740992.0;
    QTest::newRow("tie above 2^53 + 2 rounds to the even neighbour above")
        << QByteArray("9007199254740995") << 9007199254740996.0;
    QTest::newRow("tie between 1 and the next double rounds to 1") << oneUlpHalf << 1.0;
    // The digit 1 after 2000 zeros lifts the value just above the tie. A reader that drops digits
    // past some length would still see a tie and give 1.
    QTest::newRow("a digit far beyond that tie rounds up")
        << oneUlpHalf + QByteArray(2000, '0') + "1" << 1.0 + 0x1p-52;
    QTest::newRow("tie between 0 and the smallest subnormal rounds to 0") << subnormalHalf << 0.0;
    QTest::newRow("a digit far beyond that tie gives the smallest subnormal")
        << subnormalHalf + QByteArray(3000, '0') + "1" << 0x1p-1074;
    QTest::newRow("underflow to a subnormal") << QByteArray("3e-320") << 3e-320;
    // Half the smallest subnormal is about 2.47e-324, and 2e-324 lies below it.
    QTest::newRow("underflow below half the smallest subnormal gives 0")
        << QByteArray("2e-324") << 0.0;
    QTest::newRow("negative underflow gives minus zero") << QByteArray("-1e-400") << -0.0;
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << DBL_MAX;
    QTest::newRow("just below the overflow tie is the largest double")
        << belowOverflowHalf << DBL_MAX;
    // The scale is the exponent less the number of digits after the point. From 5120 on the result
    // is infinity without a fault, while smaller scales that overflow throw EOverflow.
    QTest::newRow("scale 5120 is plus infinity") << QByteArray("1e5120") << Inf;
    // 5121 less one fraction digit is 5120, so the limit applies to the scale and not to the
    // exponent as written.
    QTest::newRow("scale 5120 after a fraction digit is infinity") << QByteArray("0.1e5121") << Inf;
    QTest::newRow("1e6000 is plus infinity") << QByteArray("1e6000") << Inf;
    QTest::newRow("-1e6000 is minus infinity") << QByteArray("-1e6000") << -Inf;
    // The limit is applied before the digits are looked at, so even a zero becomes infinity.
    QTest::newRow("zero digits with scale 5120 still read as infinity")
        << QByteArray("0e5120") << Inf;
    QTest::newRow("scale -5120 is zero") << QByteArray("1e-5120") << 0.0;
    QTest::newRow("scale -5120 with minus is minus zero") << QByteArray("-1e-5120") << -0.0;
    // By its digits this is 1e80, but a scale of -5120 gives zero whatever the digits are. One
    // step higher, at -5119, the digits count again.
    QTest::newRow("a long integer with scale -5120 still reads as zero")
        << "1" + QByteArray(5200, '0') + "e-5120" << 0.0;
    QTest::newRow("a long integer with scale -5119 is read exactly")
        << "1" + QByteArray(5119, '0') + "e-5119" << 1.0;
    // 5202 digits after the point take the exponent 5200 to a scale of -2, so the value is 25 /
    // 100.
    QTest::newRow("a long fraction with a large exponent is read exactly")
        << "0." + QByteArray(5200, '0') + "25e5200" << 0.25;
    QTest::newRow("a huge exponent saturates to infinity")
        << QByteArray("1e99999999999999999999999999999") << Inf;
    QTest::newRow("a huge negative exponent saturates to zero")
        << QByteArray("-1e-99999999999999999999999999999") << -0.0;
    // The 10001 fraction digits are subtracted from the exponent. If the exponent were capped too
    // low, say at 9999, the scale would come out as -2 and the result would not be infinity.
    QTest::newRow("a huge exponent after many fraction digits is still infinity")
        << "0." + QByteArray(10000, '0') + "1e99999999999999999999" << Inf;
}

void NumberTextTest::check_real_gives_the_correctly_rounded_double() {
    QFETCH(QByteArray, text);
    QFETCH(double, value);

    QVERIFY(CheckReal(Std(text)));
    QCOMPARE(ValCode, 0);
    QVERIFY2(SameDouble(ParsedValue, value), Describe(ParsedValue));
}

void NumberTextTest::check_real_overflow_leaves_parsed_value_as_it_was_data() {
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("1e400") << QByteArray("1e400");
    QTest::newRow("-1e400") << QByteArray("-1e400");
    // The overflow tie lies at about 1.79769313486231581e308, so this text is above it, while the
    // same text ending in 157 reads as the largest double.
    QTest::newRow("just above the largest double") << QByteArray("1.7976931348623159e308");
    // The largest double has an odd mantissa, so the tie goes up to 2^1024, which a double cannot
    // hold.
    QTest::newRow("the overflow tie rounds to infinity") << OverflowHalfway();
    QTest::newRow("scale 5119") << QByteArray("1e5119");
    // 5120 less one fraction digit is a scale of 5119, the last one at which an overflow still
    // throws.
    QTest::newRow("scale 5119 after a fraction digit") << QByteArray("1.5e5120");
    QTest::newRow("a 400-digit integer") << "1" + QByteArray(399, '0');
}

void NumberTextTest::check_real_overflow_leaves_parsed_value_as_it_was() {
    QFETCH(QByteArray, text);

    // Unlike rejected text, which sets ParsedValue to 0, an overflow must throw before anything is
    // stored, so the marker has to survive.
    ParsedValue = 42.5;
    QVERIFY_THROWS_EXCEPTION(EOverflow, CheckReal(Std(text)));
    QCOMPARE(ParsedValue, 42.5);
}

void NumberTextTest::check_real_reads_a_point_whatever_the_process_locale() {
    const char* commaLocale = nullptr;
    // Locale names differ between systems, so several are tried. A successful setlocale already
    // switches the process, and leaving the loop at the first match keeps that locale active for
    // the checks below.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR"}) {
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::localeconv()->decimal_point == std::string(",")) {
            commaLocale = name;
            break;
        }
    }
    if (commaLocale == nullptr) {
        QSKIP("no locale with a decimal comma is installed");
    }
    QVERIFY(CheckReal("1.5"));
    QCOMPARE(ParsedValue, 1.5);
    // The comma must stay a break at position 2 even where the locale calls it the decimal sign.
    // Conversions that follow the locale would fail here.
    QVERIFY(!CheckReal("1,5"));
    QCOMPARE(ValCode, 2);
    QCOMPARE(Text(1234.5678), QByteArray("1234.568"));
    QCOMPARE(Text(2e40), QByteArray(" 2.0E+0040"));
}

void NumberTextTest::real_to_text_gives_the_display_form_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");

    auto row = [](const char* name, double value, const char* text) {
        QTest::newRow(name) << value << QByteArray(text);
    };
    // The fixed form has three decimals and is padded on the left to eight characters. Longer
    // texts keep their full length, as the rows from 12345.678 on show.
    row("zero", 0.0, "   0.000");
    row("a half", 0.5, "   0.500");
    row("below half a thousandth", 0.0004, "   0.000");
    row("small negative keeps its sign", -0.0001, "  -0.000");
    row("minus zero keeps its sign", -0.0, "  -0.000");
    row("rounds to three decimals", 12.3456, "  12.346");
    row("negative", -1.5, "  -1.500");
    row("three integer digits", 245.5, " 245.500");
    row("eight characters", 1234.5678, "1234.568");
    row("nine characters are not shortened", 12345.678, "12345.678");
    row("negative with two integer digits", -99.5, " -99.500");
    // The double nearest to 0.0045 is slightly smaller, so rounding it directly would give 0.004.
    // Rounding to 17 places first makes it exactly 0.0045, and the second rounding takes it up to
    // 0.005.
    row("0.0045 just below its decimal rounds up through 17 places", 0.0045, "   0.005");
    // 0.0625 is 1/16 and exact in binary, so this is a true tie. Rounding to even would show
    // 0.062.
    row("exact half rounds away from zero", 0.0625, "   0.063");
    row("negative exact half rounds away from zero", -0.0625, "  -0.063");
    row("exact half above 2", 2.0625, "   2.063");
    row("carry into a new integer digit", 9999.9996, "10000.000");
    row("minus one thousand", -1000.0, "-1000.000");
    row("typical resistor", 12950.369, "12950.369");
    row("10^14", 1e14, "100000000000000.000");
    // The fraction .0625 that shows as .063 after a 2 shows as .062 here, so the rule for halves
    // does not carry over to numbers of this size.
    row("above 10^14 two roundings of an exact fraction", 140737488355328.0625,
        "140737488355328.062");
    row("above 10^14 a fraction below the tie", 140737488355328.03125, "140737488355328.031");
    // 2^60 is 1152921504606846976; the last 6 is rounded into the tens and a zero takes its place.
    // A plain fixed-point print would show every digit of the double and fail this row.
    row("2^60 is rounded to tens", 1152921504606846976.0, "1152921504606846980.000");
    row("just below 10^19 is rounded to tens", 9999999999999997952.0, "9999999999999997950.000");
    row("1.5e20 is rounded to thousands", 1.5e20, "150000000000000000000.000");
    row("1.7e25 takes the extra shift step", 1.7e25, "16999999999999999200000000.000");
    row("largest value of the fixed form", 0x1.fffffffffffffp119,
        "1329227995784915725000000000000000000.000");
    // 2^120 is about 1.329e36. The row above holds the double just below it, so the two rows pin
    // the change of form from both sides.
    row("2^120 starts the exponent form", 0x1p120, " 1.3E+0036");
    row("2e40 in the exponent form", 2e40, " 2.0E+0040");
    row("negative in the exponent form", -2e40, "-2.0E+0040");
    // Rounding 1.797 would show 1.8E+0308, which is above the largest double and would overflow
    // when read back. Cutting the digit keeps the text readable.
    row("largest double cuts its second digit", DBL_MAX, " 1.7E+0308");
    row("most negative double", -DBL_MAX, "-1.7E+0308");
    row("not a number", std::numeric_limits<double>::quiet_NaN(), "     Nan");
    row("plus infinity", Inf, "    +Inf");
    row("minus infinity", -Inf, "    -Inf");
}

void NumberTextTest::real_to_text_gives_the_display_form() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);

    QCOMPARE(Text(value), text);
}

void NumberTextTest::display_text_reads_back_as_the_value_shown_data() {
    QTest::addColumn<double>("value");
    // The expected value is the one the text shows, not the one it came from: 2^120 is about
    // 1.329e36 but comes back as 1.3e36.
    QTest::addColumn<double>("readBack");

    QTest::newRow("rounded to three decimals") << 12.34567 << 12.346;
    QTest::newRow("small negative reads back as minus zero") << -0.0001 << -0.0;
    QTest::newRow("carry into a new integer digit") << 9999.9996 << 10000.0;
    QTest::newRow("0.0045") << 0.0045 << 0.005;
    QTest::newRow("1.5e20") << 1.5e20 << 1.5e20;
    QTest::newRow("2^120 in the exponent form") << 0x1p120 << 1.3e36;
    QTest::newRow("2e40 in the exponent form") << 2e40 << 2e40;
    QTest::newRow("largest double") << DBL_MAX << 1.7e308;
    QTest::newRow("most negative double") << -DBL_MAX << -1.7e308;
}

void NumberTextTest::display_text_reads_back_as_the_value_shown() {
    QFETCH(double, value);
    QFETCH(double, readBack);

    QVERIFY(CheckReal(RealToText(value)));
    QVERIFY2(SameDouble(ParsedValue, readBack), Describe(ParsedValue));
}

void NumberTextTest::every_display_text_of_a_finite_value_reads_back_without_fault() {
    // Random bit patterns cover every binary exponent; every tenth value is a typical
    // entry between -100000 and 100000.
    std::mt19937_64 random(20240611);
    // Random bit patterns are mostly very large or very small numbers, so values of everyday size
    // are drawn separately.
    std::uniform_real_distribution<double> typical(-100000.0, 100000.0);
    for (int i = 0; i < 20000; ++i) {
        // For odd i the shift by one clears the sign bit, so those values are not negative; even i
        // keeps all 64 bits and gives both signs.
        const double value =
            i % 10 == 0 ? typical(random) : std::bit_cast<double>(random() >> (i % 2));
        // Infinities and NaN have display texts that CheckReal rejects by design.
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = RealToText(value);
        const QByteArray context = text.c_str() + QByteArray(" from ") + Describe(value);
        bool valid = false;
        // An uncaught fault would end the test without telling which value caused it, so it
        // becomes a failure that carries the text and the value.
        try {
            valid = CheckReal(text);
        } catch (const EMathError& fault) {
            QFAIL((context + " faults: " + fault.what()).constData());
        }
        QVERIFY2(valid, context.constData());
        // signbit also sees the sign of zero, which a comparison with 0 would miss: -0.0001 is
        // shown as -0.000 and must come back as minus zero.
        QVERIFY2(std::signbit(ParsedValue) == std::signbit(value), context.constData());
        const double magnitude = std::fabs(value);
        const double shown = std::fabs(ParsedValue);
        if (magnitude < 0x1p120) {
            // Three decimals allow an error of half a thousandth. The relative part covers large
            // values, whose last digits are shown as zeros: at 1e20 it allows 1e5.
            QVERIFY2(std::fabs(shown - magnitude) <= 0.0005 + magnitude * 1e-15,
                     context.constData());
        } else {
            // The second digit is cut: at most a tenth of the first digit below.
            QVERIFY2(shown <= magnitude * (1 + 1e-15) && shown >= magnitude * 0.9,
                     context.constData());
        }
    }
}

void NumberTextTest::int_to_text_pads_to_the_width_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("text");

    // The width is a minimum: shorter texts get blanks on the left, longer ones are never cut. The
    // minus sign counts as a character, so -5 in width 3 gets one blank.
    QTest::newRow("width 0 adds no blanks") << 3 << 0 << QByteArray("3");
    QTest::newRow("two digits in width 0") << 12 << 0 << QByteArray("12");
    QTest::newRow("zero") << 0 << 0 << QByteArray("0");
    QTest::newRow("one digit in width 2") << 1 << 2 << QByteArray(" 1");
    QTest::newRow("nine in width 2") << 9 << 2 << QByteArray(" 9");
    QTest::newRow("two digits fill width 2") << 10 << 2 << QByteArray("10");
    QTest::newRow("three digits are not shortened to width 2") << 123 << 2 << QByteArray("123");
    QTest::newRow("negative in width 3") << -5 << 3 << QByteArray(" -5");
    // The magnitude 2147483648 does not fit in an int32, so a conversion that negates the value
    // first would overflow here.
    QTest::newRow("smallest int32")
        << std::numeric_limits<int32_t>::min() << 0 << QByteArray("-2147483648");
    QTest::newRow("largest int32")
        << std::numeric_limits<int32_t>::max() << 11 << QByteArray(" 2147483647");
    QTest::newRow("width 255") << 7 << 255 << QByteArray(254, ' ') + "7";
    // The expected text has 254 blanks and one digit, 255 characters instead of 300.
    QTest::newRow("a width above 255 counts as 255") << 7 << 300 << QByteArray(254, ' ') + "7";
}

void NumberTextTest::int_to_text_pads_to_the_width() {
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QByteArray, text);

    QCOMPARE(QByteArray::fromStdString(IntToText(value, width)), text);
}

// None of these tests needs an application object or an event loop, so the main function creates
// none.
QTEST_APPLESS_MAIN(NumberTextTest)
#include "test_number_text.moc"
