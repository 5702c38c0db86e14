// Exact money, quantities and rates: a count of ten-thousandths in 64 bits.
// Amounts are never carried as binary floating point; rounding is done in
// decimal, halves to the even neighbour. Nothing wraps: a result beyond the
// range throws Overflow, a division by zero throws DivisionByZero.
#pragma once

#include <QString>
#include <QVariant>
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace money {

// A result, or a value read, beyond +-922,337,203,685,477.5807. The message
// names the operation and its operands.
class Overflow : public std::overflow_error {
public:
    explicit Overflow(const QString &what);
};

// An amount divided by zero; a caller for whom that means 0 calls
// Money::divideOrZero.
class DivisionByZero : public std::domain_error {
public:
    explicit DivisionByZero(const QString &what);
};

class Money {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kUnit = 10000;
    // The range is symmetric, so negation and abs() never overflow.
    static constexpr std::int64_t kMaxRaw = INT64_MAX;
    static constexpr std::int64_t kMinRaw = -INT64_MAX;

    constexpr Money() = default;
    // Whole currency units; throws Overflow beyond the range.
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr explicit Money(T units) : m_v(checkedUnits(__int128(units))) {}
    // A double is never taken silently: say Money::fromDouble.
    Money(double) = delete;
    Money(float) = delete;

    // Throws Overflow for INT64_MIN, which has no positive counterpart.
    static constexpr Money fromRaw(std::int64_t tenThousandths)
    {
        if (tenThousandths < kMinRaw)
            throwRawOverflow();
        Money m;
        m.m_v = tenThousandths;
        return m;
    }
    static Money fromUnits(std::int64_t units) { return Money(units); }
    static constexpr Money max() { return fromRaw(kMaxRaw); }
    static constexpr Money min() { return fromRaw(kMinRaw); }

    // Parses "-1234.5678", "12", "1e3", " 3.14159 " (rounded half to even at
    // four places). Returns nothing for text that is not a number and for a
    // number beyond the range; *outOfRange tells the second from the first.
    static std::optional<Money> parse(const QString &text, bool *outOfRange = nullptr);
    // A double is taken at its shortest round-trip decimal form, so 1234.57
    // stays 1234.57 and 0.00005 rounds to 0 (even). Infinity, NaN and values
    // beyond the range throw Overflow.
    static Money fromDouble(double d);
    // From a value read off the database: integer, double, decimal text or
    // Null (which gives 0; so does text that is no number at all). A number
    // beyond the range throws Overflow.
    static Money fromVariant(const QVariant &v);

    constexpr std::int64_t raw() const { return m_v; }
    double toDouble() const { return double(m_v) / double(kUnit); }
    // Fixed number of decimals, rounded half to even; "." and no grouping.
    QString toString(int decimals = kScale) const;
    // Shortest exact decimal text ("12.5", "-3", "0.0001").
    QString toPlainString() const;
    // What a statement binds: text on PostgreSQL keeps the value exact.
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    // Rounded to the given number of decimals (0..4), halves to even.
    Money rounded(int decimals) const;

    constexpr bool isZero() const { return m_v == 0; }
    constexpr bool isNegative() const { return m_v < 0; }
    Money abs() const { return fromRaw(m_v < 0 ? -m_v : m_v); }

    Money operator-() const { return fromRaw(-m_v); }
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    // Product of two four-place values (quantity times rate), rounded half
    // to even back to four places.
    Money operator*(Money o) const;
    Money operator*(int n) const;
    // Quotient rounded half to even at four places. Throws DivisionByZero.
    Money operator/(Money o) const;
    // The same, but a zero divisor gives 0: for callers where "no base"
    // means "no share" (a percentage of nothing).
    Money divideOrZero(Money divisor) const;

    friend constexpr bool operator==(Money a, Money b) { return a.m_v == b.m_v; }
    friend constexpr auto operator<=>(Money a, Money b) { return a.m_v <=> b.m_v; }

private:
    std::int64_t m_v = 0;

    static constexpr std::int64_t checkedUnits(__int128 units)
    {
        const __int128 v = units * kUnit;
        if (v > kMaxRaw || v < kMinRaw)
            throwUnitsOverflow(units);
        return std::int64_t(v);
    }
    [[noreturn]] static void throwRawOverflow();
    [[noreturn]] static void throwUnitsOverflow(__int128 units);
};

// Two values equal as a find or a key comparison sees them: numbers
// numerically, dates by day, texts without regard to case.
bool valuesEqual(const QVariant &a, const QVariant &b);

// A typed whole number (blanks around it allowed); nothing otherwise.
std::optional<qint64> wholeNumber(const QString &text);

} // namespace money

Q_DECLARE_METATYPE(money::Money)
