// Exact amounts without a database: parsing, decimal rounding, and the
// limits, where every operation refuses to wrap.
#include "platform/money/money.h"
#include "testmain.h"

#include <cmath>
#include <limits>

using money::Money;

namespace {

// The largest int64, 9223372036854775807, read as ten-thousandths. Rows append digits to this text
// to reach places beyond the fourth: with "5" added it is an exact half above ...5807.
const QString kLargest = QStringLiteral("922337203685477.5807");

// Reads a literal that the test itself wrote. A text that parse refuses ends the whole run through
// qFatal instead of failing one row, so pass only amounts within range.
Money m(const QString &text)
{
    const auto v = Money::parse(text);
    if (!v)
        qFatal("not an amount: %s", qPrintable(text));
    return *v;
}

// The result as text, or the error's kind and message.
template <typename F>
QString outcome(F &&f)
{
    // The callable must return something that converts to QString. Only the two money errors
    // become text, and the prefix keeps their kinds apart, so a row expecting an overflow fails on
    // a division error. Other exceptions pass through.
    try {
        return f();
    } catch (const money::Overflow &e) {
        return QStringLiteral("Overflow: ") + QString::fromUtf8(e.what());
    } catch (const money::DivisionByZero &e) {
        return QStringLiteral("DivisionByZero: ") + QString::fromUtf8(e.what());
    }
}

} // namespace

// Qt Test runs the private slots and takes the rows for a slot from the one of the same name
// ending in _data. Rename both together, or the test loses its rows.
class TestMoney : public QObject {
    Q_OBJECT

private slots:
    // The raw column counts ten-thousandths, so 1234.57 is stored as 12345700.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("plain") << "1234.57" << qint64(12345700);
        QTest::newRow("negative") << "-0.5" << qint64(-5000);
        QTest::newRow("whole") << "12" << qint64(120000);
        QTest::newRow("blanks") << "  3.25 " << qint64(32500);
        QTest::newRow("exponent") << "1e3" << qint64(10000000);
        // Half of one ten-thousandth lies between 0 and 1 and goes to the even 0. The next row, at
        // 1.5 ten-thousandths, goes to the even 2.
        QTest::newRow("half even down") << "0.00005" << qint64(0);
        QTest::newRow("half even up") << "0.00015" << qint64(2);
        QTest::newRow("above half") << "0.000051" << qint64(1);
        // -20002.5 ten-thousandths goes to the even -20002, so a negative half follows the same
        // rule as a positive one.
        QTest::newRow("negative half") << "-2.00025" << qint64(-20002);
        QTest::newRow("many places") << "1.23456789" << qint64(12346);
        // Digits past the thirtieth still decide a half.
        QTest::newRow("above half far out") << "0.00005" + QString(40, u'0') + "1" << qint64(1);
        // The partner of the row above: without the final 1 the tail is all zeros, the value is an
        // exact half, and it goes to the even 0.
        QTest::newRow("half far out") << "0.00005" + QString(40, u'0') << qint64(0);
        // 35 digits, but the exponent brings the value down to 10000. The range has to be judged
        // after the exponent is applied, not by the count of digits.
        QTest::newRow("long whole, small exponent") << "1" + QString(34, u'0') + "e-30" << qint64(100000000);
        // Zero stays zero whatever its exponent, so a large exponent alone must not count as out
        // of range.
        QTest::newRow("zero, large exponent") << "0e30" << qint64(0);
        QTest::newRow("largest") << kLargest << qint64(Money::kMaxRaw);
        // The smallest amount is the negated largest, one raw step above the int64 minimum.
        QTest::newRow("smallest") << "-" + kLargest << qint64(Money::kMinRaw);
        // The text ends in .58074999, which is less than half a step above the largest, so it
        // rounds back into range.
        QTest::newRow("largest, rounded down") << kLargest + "4999" << qint64(Money::kMaxRaw);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        // Starts as true so that the last check proves parse clears the flag on success, not
        // merely leaves it alone.
        bool outOfRange = true;
        auto v = Money::parse(text, &outOfRange);
        QVERIFY(v.has_value());
        QCOMPARE(v->raw(), raw);
        QVERIFY(!outOfRange);
    }

    // Both kinds of refusal give no value. The flag tells them apart: false for a text that is no
    // number, true for a number beyond the range.
    void parseRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("outOfRange");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("trailing") << "12x" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("exponent without digits") << "1e" << false;
        QTest::newRow("too large") << "99999999999999999999" << true;
        QTest::newRow("just above largest") << "922337203685477.5808" << true;
        // An exact half above ...5807. As 5807 is odd, the half goes up to 5808, which is out of
        // range: the check must follow the rounding.
        QTest::newRow("rounds above largest") << kLargest + "5" << true;
        QTest::newRow("just below smallest") << "-922337203685477.5808" << true;
        QTest::newRow("long, with places") << "12345678901234567890123456.78901" << true;
        QTest::newRow("large exponent") << "1e15" << true;
        // Such a column holds fifteen digits before the point, while an amount ends near 922
        // trillion, so a stored value can be valid there and still be refused here.
        QTest::newRow("stored maximum of NUMERIC(19,4)") << "999999999999999.9999" << true;
    }
    void parseRefuses()
    {
        QFETCH(QString, text);
        QFETCH(bool, outOfRange);
        // Starts as the opposite of the expected flag, so a parse that never writes it fails the
        // comparison.
        bool tooLarge = !outOfRange;
        QVERIFY(!Money::parse(text).has_value());
        QVERIFY(!Money::parse(text, &tooLarge).has_value());
        QCOMPARE(tooLarge, outOfRange);
    }

    void arithmetic()
    {
        // Decimal, not binary: 0.1 + 0.2 is 0.3 exactly.
        QCOMPARE(Money::fromDouble(0.1) + Money::fromDouble(0.2), m("0.3"));
        // 1234.57 has no exact double, yet it must land on the exact ten-thousandth and not one
        // below.
        QCOMPARE(Money::fromDouble(1234.57).raw(), qint64(12345700));
        // Quantity times rate rounds half to even at four places.
        QCOMPARE((m("2.5") * m("0.0003")).raw(), qint64(8)); // 0.00075 rounds to 0.0008 (even)
        QCOMPARE((m("0.5") * m("0.0001")).raw(), qint64(0)); // 0.00005 rounds to 0 (even)
        QCOMPARE((m("1.5") * m("0.0001")).raw(), qint64(2)); // 0.00015 rounds to 0.0002 (even)
        QCOMPARE((m("10") / m("3")).toString(4), QStringLiteral("3.3333"));
        QCOMPARE(m("10").divideOrZero(m("4")), m("2.5"));
        // divideOrZero gives 0 for a zero divisor, where operator/ throws. Money(7) means seven
        // whole units, not seven ten-thousandths.
        QCOMPARE(Money(7).divideOrZero(Money()), Money());
        // Whole units, halves to the even neighbour, as trade documents round.
        QCOMPARE(m("2.5").rounded(0), Money(2));
        // Together with 2.5 going to 2, this tells half-to-even from half-up, which would give 3
        // and 4.
        QCOMPARE(m("3.5").rounded(0), Money(4));
        QCOMPARE(m("-2.5").rounded(0), Money(-2));
        // 1.005 lies midway between 1.00 and 1.01 and goes to the even cent. 1.015 below goes up
        // to 1.02 for the same reason.
        QCOMPARE(m("1.005").rounded(2).toString(2), QStringLiteral("1.00"));
        QCOMPARE(m("1.015").rounded(2).toString(2), QStringLiteral("1.02"));
        // -0.4 of a ten-thousandth is already 0 once parsed, so no minus sign may be left in the
        // print.
        QCOMPARE(m("-0.00004").toString(2), QStringLiteral("0.00"));
        QCOMPARE(m("12.5000").toPlainString(), QStringLiteral("12.5"));
        QCOMPARE(m("-0.0001").toPlainString(), QStringLiteral("-0.0001"));
    }

    // Each operation at the edges of the range: the exact result, or a
    // refusal that names the operation.
    void limits_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        const QString max = kLargest, min = "-" + kLargest;
        // Starts with the prefix that outcome adds. The messages group digits with commas while
        // results from toPlainString have none, so the two forms cannot be mistaken for each
        // other.
        const QString over = QStringLiteral("Overflow: Amount out of range: ");
        QTest::newRow("largest + 0") << max << "+"
                                     << "0" << max;
        QTest::newRow("largest + 0.0001") << max << "+"
                                          << "0.0001" << over + "922,337,203,685,477.5807 + 0.0001";
        QTest::newRow("smallest + largest") << min << "+" << max << "0";
        QTest::newRow("smallest - 0.0001") << min << "-"
                                           << "0.0001" << over + "-922,337,203,685,477.5807 - 0.0001";
        QTest::newRow("largest - -1") << max << "-"
                                      << "-1" << over + "922,337,203,685,477.5807 - -1";
        // A compound assignment reports the plain operator, "+" and not "+=".
        QTest::newRow("largest += 1") << max << "+="
                                      << "1" << over + "922,337,203,685,477.5807 + 1";
        QTest::newRow("smallest -= 1") << min << "-="
                                       << "1" << over + "-922,337,203,685,477.5807 - 1";
        // This fits only because the range is symmetric.
        QTest::newRow("largest * -1") << max << "*"
                                      << "-1" << min;
        // The raw factors are 10^12 each, so their product of 10^24 overflows 64 bits even before
        // it is scaled back. A wrapped product could look like a valid amount.
        QTest::newRow("rate times rate") << "100000000"
                                         << "*"
                                         << "100000000" << over + "100,000,000 * 100,000,000";
        QTest::newRow("largest * 1.0001") << max << "*"
                                          << "1.0001" << over + "922,337,203,685,477.5807 * 1.0001";
        // The op "*n" multiplies by an int instead of a Money. The product stays 0.0007 below the
        // largest amount.
        QTest::newRow("whole times") << "461168601842738.79"
                                     << "*n"
                                     << "2"
                                     << "922337203685477.58";
        QTest::newRow("whole times, too far") << max << "*n"
                                              << "-2" << over + "922,337,203,685,477.5807 * -2";
        QTest::newRow("quotient too large") << "922337203685477"
                                            << "/"
                                            << "0.1" << over + "922,337,203,685,477 / 0.1";
        QTest::newRow("division by zero") << "10"
                                          << "/"
                                          << "0"
                                          << "DivisionByZero: Amount divided by zero: 10 / 0";
        // The op "/0" stands for divideOrZero; the divisor still comes from the b column.
        QTest::newRow("division by zero, asked for 0") << "10"
                                                       << "/0"
                                                       << "0"
                                                       << "0";
        QTest::newRow("negated smallest") << min << "neg"
                                          << "" << max;
        QTest::newRow("abs of smallest") << min << "abs"
                                         << "" << max;
        // .5807 rounds up to ...478, above the largest amount. Rounded to two places, as in the
        // next row, it goes down to .58 and fits.
        QTest::newRow("largest to whole units") << max << "round"
                                                << "0" << over + "922,337,203,685,477.5807 rounded to 0 decimals";
        QTest::newRow("largest to two places") << max << "round"
                                               << "2"
                                               << "922337203685477.58";
        QTest::newRow("largest whole units") << "922337203685477"
                                             << "units"
                                             << ""
                                             << "922337203685477";
        QTest::newRow("whole units too many") << "922337203685478"
                                              << "units"
                                              << "" << over + "922,337,203,685,478";
        QTest::newRow("fewest whole units") << "-922337203685477"
                                            << "units"
                                            << ""
                                            << "-922337203685477";
        QTest::newRow("whole units too few") << "-922337203685478"
                                             << "units"
                                             << "" << over + "-922,337,203,685,478";
        // The one int64 value outside the symmetric range; its negation would not fit in 64 bits.
        QTest::newRow("raw INT64_MIN") << ""
                                       << "raw min"
                                       << "" << over + "-9,223,372,036,854,775,808 ten-thousandths";
    }
    void limits()
    {
        QFETCH(QString, a);
        QFETCH(QString, op);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        const QString got = outcome([&]() -> QString {
            // These two ops do not start from a parsed amount. Their a column is empty or may lie
            // beyond the range, and m would end the run on it.
            const Money x = op == QLatin1String("raw min") || op == QLatin1String("units") ? Money() : m(a);
            if (op == QLatin1String("+"))
                return (x + m(b)).toPlainString();
            if (op == QLatin1String("-"))
                return (x - m(b)).toPlainString();
            if (op == QLatin1String("+=")) {
                Money y = x;
                y += m(b);
                return y.toPlainString();
            }
            if (op == QLatin1String("-=")) {
                Money y = x;
                y -= m(b);
                return y.toPlainString();
            }
            if (op == QLatin1String("*"))
                return (x * m(b)).toPlainString();
            if (op == QLatin1String("*n"))
                return (x * b.toInt()).toPlainString();
            if (op == QLatin1String("/"))
                return (x / m(b)).toPlainString();
            if (op == QLatin1String("/0"))
                return x.divideOrZero(m(b)).toPlainString();
            if (op == QLatin1String("neg"))
                return (-x).toPlainString();
            if (op == QLatin1String("abs"))
                return x.abs().toPlainString();
            if (op == QLatin1String("round"))
                return x.rounded(b.toInt()).toPlainString();
            if (op == QLatin1String("units"))
                return Money::fromUnits(a.toLongLong()).toPlainString();
            if (op == QLatin1String("raw min"))
                return Money::fromRaw(std::numeric_limits<qint64>::min()).toPlainString();
            // Matches no expected text, so a mistyped op fails its row instead of passing
            // unnoticed.
            return QStringLiteral("unknown operation");
        });
        QCOMPARE(got, expected);
    }

    void largestPrints()
    {
        QCOMPARE(Money::max().raw(), Money::kMaxRaw);
        QCOMPARE(Money::min(), -Money::max());
        QCOMPARE(Money::max().toString(), kLargest);
        QCOMPARE(Money::min().toString(2), QStringLiteral("-922337203685477.58"));
        // Rounded for display beyond the range, but shown, not refused.
        QCOMPARE(Money::max().toString(0), QStringLiteral("922337203685478"));
        QCOMPARE(Money::max().toPlainString(), kLargest);
    }

    // Values as the database hands them over: a number that no amount can
    // hold is an error, never a wrapped or zero amount.
    void fromVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const QString over = QStringLiteral("Overflow: Amount out of range: ");
        QTest::newRow("null") << QVariant() << "0";
        QTest::newRow("integer") << QVariant(qint64(922337203685477)) << "922337203685477";
        QTest::newRow("integer too large") << QVariant(qint64(922337203685478)) << over + "922,337,203,685,478";
        QTest::newRow("integer far too large")
            << QVariant(std::numeric_limits<qint64>::max()) << over + "9,223,372,036,854,775,807";
        // This value does not fit a signed 64-bit integer. Read as one it would be -1, a plausible
        // amount, so the message must show the unsigned number.
        QTest::newRow("unsigned too large")
            << QVariant(std::numeric_limits<quint64>::max()) << over + "18,446,744,073,709,551,615";
        QTest::newRow("double") << QVariant(1234.57) << "1234.57";
        QTest::newRow("double too large") << QVariant(1e15) << over + "1e+15";
        QTest::newRow("double infinite") << QVariant(std::numeric_limits<double>::infinity()) << over + "inf";
        // NaN compares false with every bound, so a check that only asks whether a value is too
        // large or too small would let it through.
        QTest::newRow("double not a number") << QVariant(std::nan("")) << over + "nan";
        QTest::newRow("text") << QVariant(QStringLiteral(" 7.25 ")) << "7.25";
        // Text that is no number counts as 0, while a number too large, as in the next row, is an
        // error.
        QTest::newRow("text no number") << QVariant(QStringLiteral("n/a")) << "0";
        QTest::newRow("text too long") << QVariant(QStringLiteral("99999999999999999999"))
                                       << over + "99999999999999999999";
        QTest::newRow("text stored maximum")
            << QVariant(QStringLiteral("999999999999999.9999")) << over + "999999999999999.9999";
        QTest::newRow("boolean") << QVariant(true) << "1";
    }
    void fromVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(outcome([&] { return Money::fromVariant(value).toPlainString(); }), expected);
    }

    void fromDoubleRefusesWhatItCannotHold()
    {
        // Doubles of this size stand 0.125 apart, so .5 is held exactly and the result can be
        // compared digit for digit.
        QCOMPARE(Money::fromDouble(922337203685477.5).toPlainString(), QStringLiteral("922337203685477.5"));
        QVERIFY_THROWS_EXCEPTION(money::Overflow, Money::fromDouble(-1e15));
        // The error is a standard overflow, so a caller that knows nothing of
        // amounts still catches it.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromDouble(1e300));
    }

    // Comparing must work on values that no amount can hold: 1e300 equals itself here, though
    // fromDouble throws on it. A number and a text are equal by value, so 2 matches "2.0".
    void comparisonsOfHugeValuesDoNotThrow()
    {
        QVERIFY(money::valuesEqual(QVariant(1e300), QVariant(1e300)));
        QVERIFY(!money::valuesEqual(QVariant(1e300), QVariant(1.0)));
        QVERIFY(money::valuesEqual(QVariant(2), QVariant(QStringLiteral("2.0"))));
        QVERIFY(!money::wholeNumber(QStringLiteral("99999999999999999999")));
        // The fallback of 0 differs from 42, so a refused text fails the comparison without
        // reading an empty optional.
        QCOMPARE(money::wholeNumber(QStringLiteral(" 42 ")).value_or(0), qint64(42));
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated moc code is included
// at its end, after the declaration it needs.
TAVO_TEST_MAIN(TestMoney)
#include "tst_money.moc"
