#include "platform/money/money.h"

#include <QDate>

#include <QLocale>
#include <cmath>

namespace money {

std::int64_t divRoundHalfEven(__int128 num, __int128 den)
{
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r != 0) {
        __int128 twice = (r < 0 ? -r : r) * 2;
        bool away = twice > den || (twice == den && (q % 2 != 0));
        if (away)
            q += (num < 0) ? -1 : 1;
    }
    return std::int64_t(q);
}

std::optional<Money> Money::parse(const QString &input)
{
    const QString s = input.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    int i = 0;
    bool neg = false;
    if (s[i] == u'+' || s[i] == u'-') { neg = s[i] == u'-'; ++i; }
    __int128 mant = 0;
    int digits = 0, fracDigits = 0;
    bool anyDigit = false, seenPoint = false;
    for (; i < s.size(); ++i) {
        QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            int d = c.unicode() - '0';
            if (digits >= 30) {
                // Far beyond what four places in 64 bits can hold.
                if (!seenPoint) return std::nullopt;
                continue;
            }
            if (mant != 0 || d != 0) ++digits;
            mant = mant * 10 + d;
            if (seenPoint) ++fracDigits;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    int exp = 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool eneg = false;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) { eneg = s[i] == u'-'; ++i; }
        bool anyExp = false;
        for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) {
            anyExp = true;
            exp = exp * 10 + (s[i].unicode() - '0');
            if (exp > 400) return std::nullopt;
        }
        if (!anyExp) return std::nullopt;
        if (eneg) exp = -exp;
    }
    if (i != s.size())
        return std::nullopt;
    // value = mant * 10^(exp - fracDigits); we want it * 10^4.
    int shift = exp - fracDigits + kScale;
    if (shift >= 0) {
        if (shift > 18) return std::nullopt;
        for (int k = 0; k < shift; ++k) {
            mant *= 10;
            if (mant > (__int128(1) << 100)) return std::nullopt;
        }
        if (mant > INT64_MAX) return std::nullopt;
        std::int64_t v = std::int64_t(mant);
        return fromRaw(neg ? -v : v);
    }
    if (-shift > 36)
        return fromRaw(0);
    __int128 den = 1;
    for (int k = 0; k < -shift; ++k) den *= 10;
    std::int64_t v = divRoundHalfEven(mant, den);
    return fromRaw(neg ? -v : v);
}

Money Money::fromDouble(double d)
{
    if (!std::isfinite(d))
        return Money();
    // Shortest text that reads back as the same double: its decimal value is
    // what the writer meant.
    auto m = parse(QString::number(d, 'g', QLocale::FloatingPointShortest));
    return m.value_or(Money());
}

Money Money::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Money();
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromRaw(v.toLongLong() * kUnit);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::Bool:
        return fromRaw(v.toBool() ? kUnit : 0);
    default:
        return parse(v.toString()).value_or(Money());
    }
}

QString Money::toString(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > kScale) decimals = kScale;
    const Money r = rounded(decimals);
    std::int64_t v = r.m_v;
    const bool neg = v < 0;
    std::uint64_t a = neg ? std::uint64_t(-(v + 1)) + 1 : std::uint64_t(v);
    std::uint64_t whole = a / kUnit;
    std::uint64_t frac = a % kUnit;
    QString out = QString::number(whole);
    if (decimals > 0) {
        QString f = QStringLiteral("%1").arg(frac, kScale, 10, QLatin1Char('0'));
        out += u'.' + f.left(decimals);
    }
    if (neg && a != 0)
        out.prepend(u'-');
    return out;
}

QString Money::toPlainString() const
{
    QString s = toString(kScale);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

Money Money::rounded(int decimals) const
{
    if (decimals >= kScale) return *this;
    if (decimals < 0) decimals = 0;
    std::int64_t step = 1;
    for (int k = decimals; k < kScale; ++k) step *= 10;
    return fromRaw(divRoundHalfEven(m_v, step) * step);
}

Money Money::operator*(Money o) const
{
    return fromRaw(divRoundHalfEven(__int128(m_v) * o.m_v, kUnit));
}

Money Money::operator/(Money o) const
{
    if (o.m_v == 0) return Money();
    return fromRaw(divRoundHalfEven(__int128(m_v) * kUnit, o.m_v));
}

std::optional<qint64> wholeNumber(const QString &text)
{
    const auto m = Money::parse(text);
    if (!m || m->raw() % Money::kUnit != 0)
        return std::nullopt;
    return m->raw() / Money::kUnit;
}

bool valuesEqual(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    auto numeric = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double:
        case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Short:
            return true;
        default:
            return v.userType() == qMetaTypeId<Money>();
        }
    };
    auto asMoney = [&](const QVariant &v) -> std::optional<Money> {
        if (numeric(v)) return Money::fromVariant(v);
        return Money::parse(v.toString());
    };
    if (numeric(a) || numeric(b)) {
        auto ma = asMoney(a), mb = asMoney(b);
        return ma && mb && *ma == *mb;
    }
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return QDate::fromString(a.toString().left(10), Qt::ISODate) == QDate::fromString(b.toString().left(10), Qt::ISODate);
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace money
