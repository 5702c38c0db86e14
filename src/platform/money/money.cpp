/*
 * Adds, multiplies, divides, reads and prints amounts in 128-bit integers and narrows to 64 bits
 * only after a range test. Operators finish in checked(), which throws when the result does not
 * fit; products, quotients, parsed text and roundings all round in divRoundHalfEven. Text and
 * doubles go through parseRaw, which returns its verdict instead of throwing: parse() passes that
 * on as an empty result and a flag, while fromDouble and fromVariant turn a value out of range
 * into Overflow.
 */
#include "platform/money/money.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace money {

Overflow::Overflow(const QString &what) : std::overflow_error(what.toStdString()) {}

DivisionByZero::DivisionByZero(const QString &what) : std::domain_error(what.toStdString()) {}

namespace {

using Wide = __int128;

// Divides with rounding half to even.
Wide divRoundHalfEven(Wide num, Wide den)
{
    // With the divisor positive, the sign of num alone tells which way to round.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Wide q = num / den;
    const Wide r = num % den;
    if (r != 0) {
        // Division truncates towards zero and the remainder takes the sign of num, so rounding up
        // means one step away from zero. 25/10 leaves q 2 and a tie, and stays 2 as it is even;
        // 35/10 goes from 3 to 4, and -35/10 from -3 to -4.
        const Wide twice = (r < 0 ? -r : r) * 2;
        if (twice > den || (twice == den && q % 2 != 0))
            q += (num < 0) ? -1 : 1;
    }
    return q;
}

bool inRange(Wide raw) { return raw <= Money::kMaxRaw && raw >= Money::kMinRaw; }

// Exact decimal text of a count of ten-thousandths, any width, with
// thousands separators when asked; trailing zeros of the fraction dropped.
QString decimalText(Wide raw, bool grouped)
{
    const bool neg = raw < 0;
    // Adding one before the negation and again after it keeps even the lowest 128-bit value from
    // overflowing.
    unsigned __int128 a = neg ? (unsigned __int128)(-(raw + 1)) + 1 : (unsigned __int128)raw;
    unsigned __int128 whole = a / Money::kUnit;
    auto frac = std::uint64_t(a % Money::kUnit);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(whole % 10)));
        whole /= 10;
    } while (whole != 0);
    if (grouped)
        for (int i = int(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, u',');
    if (frac != 0) {
        // Padding to four places keeps the leading zeros: a fraction of 500 becomes "0500", then
        // "05" once the trailing zeros go.
        QString f = QStringLiteral("%1").arg(frac, Money::kScale, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        digits += u'.' + f;
    }
    return neg ? u'-' + digits : digits;
}

QString shown(Wide raw) { return decimalText(raw, true); }

[[noreturn]] void outOfRange(const QString &what)
{
    throw Overflow(QStringLiteral("Amount out of range: %1").arg(what));
}

Money checked(Wide raw, Money a, const char *op, const QString &b)
{
    // The narrowing cast below is exact only because of this test. The message is built from
    // operands, since the result itself may be too wide for a Money.
    if (!inRange(raw))
        outOfRange(QStringLiteral("%1 %2 %3").arg(shown(a.raw()), QLatin1String(op), b));
    return Money::fromRaw(std::int64_t(raw));
}

// Halves to even at the given number of decimals (0..4), in ten-thousandths.
Wide roundRaw(Wide raw, int decimals)
{
    // For 2 decimals step is 100: 12345 (1.2345) divides to 123 and returns as 12300. The result
    // may lie beyond the range, so it stays wide and the caller must test it.
    Wide step = 1;
    for (int k = decimals; k < Money::kScale; ++k)
        step *= 10;
    return divRoundHalfEven(raw, step) * step;
}

enum class Parsed { Ok, NotANumber, OutOfRange };

// Decimal text to ten-thousandths, rounded half to even. Digits beyond
// what can matter are not kept, but whether any of them was not zero is,
// so a value just above a half still rounds up.
Parsed parseRaw(const QString &input, std::int64_t *out)
{
    const QString s = input.trimmed();
    if (s.isEmpty())
        return Parsed::NotANumber;
    qsizetype i = 0;
    bool neg = false;
    if (s[i] == u'+' || s[i] == u'-') {
        neg = s[i] == u'-';
        ++i;
    }
    // Thirty digits and the marker digit added below stay under 10^31, which leaves 128 bits room
    // for the scaling steps.
    constexpr int kKeptDigits = 30;
    Wide mant = 0;
    int kept = 0;     // significant digits in mant
    qint64 scale = 0; // value = mant * 10^scale (before the exponent)
    bool anyDigit = false, seenPoint = false, dropped = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            const int d = c.unicode() - '0';
            // A digit past the limit still counts for size: before the point it raises the scale,
            // after the point it changes nothing but the dropped flag.
            if (kept >= kKeptDigits) {
                dropped |= d != 0;
                if (!seenPoint)
                    ++scale;
                continue;
            }
            // Leading zeros use up none of the kept digits, so "0.0001" has one significant digit
            // and scale -4.
            if (mant != 0 || d != 0)
                ++kept;
            mant = mant * 10 + d;
            if (seenPoint)
                --scale;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return Parsed::NotANumber;
    qint64 exp = 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool eneg = false;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
            eneg = s[i] == u'-';
            ++i;
        }
        bool anyExp = false;
        for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) {
            anyExp = true;
            // The value stops growing here so that a long exponent cannot overflow, but its digits
            // are still consumed, or the text would be refused as no number.
            if (exp < 100000)
                exp = exp * 10 + (s[i].unicode() - '0');
        }
        if (!anyExp)
            return Parsed::NotANumber;
        if (eneg)
            exp = -exp;
    }
    if (i != s.size())
        return Parsed::NotANumber;
    // Zero must leave early: "0e999" would otherwise fail the shift test below as out of range.
    if (mant == 0 && !dropped) {
        *out = 0;
        return Parsed::Ok;
    }
    // Example: 0.00005 followed by thirty zeros and a 1 keeps 5 and 29 zeros. Without the marker
    // it would look like an exact tie and round to 0; with it the result is 0.0001.
    if (dropped) {
        // Stands for "a little more than mant": one digit below the kept ones.
        mant = mant * 10 + 1;
        --scale;
    }
    // Shift to ten-thousandths.
    const qint64 shift = scale + exp + Money::kScale;
    // "12.5" arrives as mant 125 with scale -1, so shift is 3 and v becomes 125000. "3.14159" has
    // scale -5 and shift -1: 314159/10 rounds to 31416.
    Wide v;
    if (shift >= 0) {
        // mant holds at most 31 digits; 10^7 more would leave the range anyway.
        if (shift > 20)
            return Parsed::OutOfRange;
        v = mant;
        // Leaving as soon as the limit is passed keeps v from overflowing in later rounds.
        for (qint64 k = 0; k < shift; ++k) {
            v *= 10;
            if (v > Money::kMaxRaw)
                return Parsed::OutOfRange;
        }
    } else if (-shift > 36) {
        // With mant below 10^31 the value is under a millionth of the last place, so it rounds to
        // 0, and the divisor below never exceeds 10^36.
        v = 0; // far below the last place
    } else {
        Wide den = 1;
        for (qint64 k = 0; k < -shift; ++k)
            den *= 10;
        v = divRoundHalfEven(mant, den);
    }
    if (neg)
        v = -v;
    if (!inRange(v))
        return Parsed::OutOfRange;
    *out = std::int64_t(v);
    return Parsed::Ok;
}

} // namespace

// The text can be fixed because INT64_MIN is the one raw value below the range.
void Money::throwRawOverflow() { outOfRange(QStringLiteral("-9,223,372,036,854,775,808 ten-thousandths")); }

void Money::throwUnitsOverflow(__int128 units) { outOfRange(shown(units * kUnit)); }

std::optional<Money> Money::parse(const QString &text, bool *outOfRange)
{
    std::int64_t raw = 0;
    const Parsed p = parseRaw(text, &raw);
    if (outOfRange)
        *outOfRange = p == Parsed::OutOfRange;
    if (p != Parsed::Ok)
        return std::nullopt;
    return fromRaw(raw);
}

Money Money::fromDouble(double d)
{
    // Shortest text that reads back as the same double: its decimal value is
    // what the writer meant.
    const QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
    if (!std::isfinite(d))
        outOfRange(text);
    std::int64_t raw = 0;
    // The text of a finite double is always a number, so only the range can fail here.
    if (parseRaw(text, &raw) != Parsed::Ok)
        outOfRange(text);
    return fromRaw(raw);
}

Money Money::fromVariant(const QVariant &v)
{
    // This comes before the type switch so that a typed null also gives 0.
    if (!v.isValid() || v.isNull())
        return Money();
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: return Money(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong: return Money(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: return fromDouble(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? Money(1) : Money();
    default: {
        const QString text = v.toString();
        std::int64_t raw = 0;
        switch (parseRaw(text, &raw)) {
        case Parsed::Ok: return fromRaw(raw);
        // outOfRange never returns, so this case does not run on into the next.
        case Parsed::OutOfRange: outOfRange(text.trimmed());
        case Parsed::NotANumber: return Money();
        }
        return Money();
    }
    }
}

QString Money::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, int(kScale));
    // Rounded wide, so the largest amounts print without overflowing.
    const Wide v = roundRaw(m_v, decimals);
    // The sign is taken after rounding, so -0.004 at 2 decimals prints "0.00" and not "-0.00".
    const bool neg = v < 0;
    const Wide a = neg ? -v : v;
    QString out = decimalText(a / kUnit * kUnit, false);
    if (decimals > 0) {
        // The value is already rounded, so cutting the padded fraction loses nothing: 12.5 at 2
        // decimals takes "50" from "5000".
        const QString f = QStringLiteral("%1").arg(std::uint64_t(a % kUnit), kScale, 10, QLatin1Char('0'));
        out += u'.' + f.left(decimals);
    }
    if (neg)
        out.prepend(u'-');
    return out;
}

QString Money::toPlainString() const { return decimalText(m_v, false); }

Money Money::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, int(kScale));
    const Wide r = roundRaw(m_v, decimals);
    // Rounding can step over the edge: the largest amount, ending in 477.5807, would become 478 at
    // 0 decimals.
    if (!inRange(r))
        outOfRange(QStringLiteral("%1 rounded to %2 decimals").arg(shown(m_v)).arg(decimals));
    return fromRaw(std::int64_t(r));
}

// One operand is widened before the addition; a 64-bit sum could overflow before checked() saw it.
Money Money::operator+(Money o) const { return checked(Wide(m_v) + o.m_v, *this, "+", shown(o.m_v)); }

Money Money::operator-(Money o) const { return checked(Wide(m_v) - o.m_v, *this, "-", shown(o.m_v)); }

Money Money::operator*(Money o) const
{
    // The raw product carries the unit twice, so one is divided out: 1.5 * 0.25 is 15000 * 2500 /
    // 10000 = 3750, or 0.375.
    return checked(divRoundHalfEven(Wide(m_v) * o.m_v, kUnit), *this, "*", shown(o.m_v));
}

Money Money::operator*(int n) const { return checked(Wide(m_v) * n, *this, "*", QString::number(n)); }

Money Money::operator/(Money o) const
{
    if (o.m_v == 0)
        throw DivisionByZero(QStringLiteral("Amount divided by zero: %1 / 0").arg(shown(m_v)));
    // The dividend is scaled up first to keep four places: 1 / 3 is 10000 * 10000 / 30000, rounded
    // to 3333.
    return checked(divRoundHalfEven(Wide(m_v) * kUnit, o.m_v), *this, "/", shown(o.m_v));
}

// Only the zero divisor is excused; a quotient beyond the range still throws.
Money Money::divideOrZero(Money divisor) const { return divisor.isZero() ? Money() : *this / divisor; }

std::optional<qint64> wholeNumber(const QString &text)
{
    const auto m = Money::parse(text);
    // The value counts, not the spelling: "1e3" gives 1000 and "5.00" gives 5, while "5.5" gives
    // nothing.
    if (!m || m->raw() % Money::kUnit != 0)
        return std::nullopt;
    return m->raw() / Money::kUnit;
}

bool valuesEqual(const QVariant &a, const QVariant &b)
{
    // Null equals only null here, never 0, although fromVariant reads it as 0.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    auto numeric = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short: return true;
        default: return v.userType() == qMetaTypeId<Money>();
        }
    };
    // A number beyond the range is no amount; such values compare as text.
    auto asMoney = [&](const QVariant &v) -> std::optional<Money> {
        // Text is parsed strictly, because fromVariant would turn "abc" into 0 and make it equal
        // to a zero.
        if (!numeric(v))
            return Money::parse(v.toString());
        try {
            return Money::fromVariant(v);
        } catch (const Overflow &) {
            return std::nullopt;
        }
    };
    // One number is enough for a numeric comparison, so the integer 5 equals the text "5.00". If
    // just one side reads as an amount, they differ.
    if (numeric(a) || numeric(b)) {
        auto ma = asMoney(a), mb = asMoney(b);
        if (ma && mb)
            return *ma == *mb;
        if (!ma && !mb)
            return a.toString() == b.toString();
        return false;
    }
    // One date is enough too; the first ten characters of the other side are read as its day,
    // which ignores a time that follows.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return QDate::fromString(a.toString().left(10), Qt::ISODate)
               == QDate::fromString(b.toString().left(10), Qt::ISODate);
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace money
