// Exact money, quantities and rates: a count of ten-thousandths in 64 bits.
// Amounts are never carried as binary floating point; rounding is done in
// decimal, halves to the even neighbour.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace money {

class Money {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kUnit = 10000;

    constexpr Money() = default;
    // Whole currency units.
    constexpr Money(int units) : m_v(std::int64_t(units) * kUnit) {}
    static constexpr Money fromRaw(std::int64_t tenThousandths) { Money m; m.m_v = tenThousandths; return m; }
    static Money fromUnits(std::int64_t units) { return fromRaw(units * kUnit); }

    // Parses "-1234.5678", "12", "1e3", " 3.14159 " (rounded half to even at
    // four places). Returns nothing for text that is not a number.
    static std::optional<Money> parse(const QString &text);
    // A double is taken at its shortest round-trip decimal form, so 1234.57
    // stays 1234.57 and 0.00005 rounds to 0 (even).
    static Money fromDouble(double d);
    // From a value read off the database: integer, double, decimal text or
    // Null (which gives 0).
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
    Money operator+(Money o) const { return fromRaw(m_v + o.m_v); }
    Money operator-(Money o) const { return fromRaw(m_v - o.m_v); }
    Money &operator+=(Money o) { m_v += o.m_v; return *this; }
    Money &operator-=(Money o) { m_v -= o.m_v; return *this; }
    // Product of two four-place values (quantity times rate), rounded half
    // to even back to four places.
    Money operator*(Money o) const;
    Money operator*(int n) const { return fromRaw(m_v * n); }
    // Quotient rounded half to even at four places; division by zero gives 0.
    Money operator/(Money o) const;

    friend constexpr bool operator==(Money a, Money b) { return a.m_v == b.m_v; }
    friend constexpr auto operator<=>(Money a, Money b) { return a.m_v <=> b.m_v; }

private:
    std::int64_t m_v = 0;
};

// Divides with rounding half to even; exposed for the exact SQLite sum.
std::int64_t divRoundHalfEven(__int128 num, __int128 den);

// Two values equal as a find or a key comparison sees them: numbers
// numerically, dates by day, texts without regard to case.
bool valuesEqual(const QVariant &a, const QVariant &b);

// A typed whole number (blanks around it allowed); nothing otherwise.
std::optional<qint64> wholeNumber(const QString &text);

} // namespace money

Q_DECLARE_METATYPE(money::Money)
