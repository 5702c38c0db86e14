// One value as a report sees it: a field, a parameter or the result of a
// formula. Amounts are exact (money::Money); nothing is summed as double.
#pragma once

#include "platform/money/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>

namespace reportengine {

struct Value {
    std::variant<std::monostate, money::Money, QString, QDateTime, bool, QByteArray> v;

    Value() = default;
    Value(money::Money m) : v(m) {}
    Value(const QString &s) : v(s) {}
    Value(const QDateTime &d) : v(d) {}
    Value(bool b) : v(b) {}
    Value(const QByteArray &b) : v(b) {}

    bool isNull() const { return v.index() == 0; }
    bool isNumber() const { return v.index() == 1; }
    bool isText() const { return v.index() == 2; }
    bool isDate() const { return v.index() == 3; }
    bool isBool() const { return v.index() == 4; }
    bool isBytes() const { return v.index() == 5; }

    // Null and anything that is not a number count as 0; a number beyond
    // what an amount holds throws money::Overflow.
    money::Money number() const;
    // A readable text of any value (numbers in their plain exact form,
    // dates as dd-MMM-yyyy).
    QString text() const;
    bool truth() const;
    QDateTime date() const { return isDate() ? std::get<QDateTime>(v) : QDateTime(); }
    QByteArray bytes() const { return isBytes() ? std::get<QByteArray>(v) : QByteArray(); }
};

} // namespace reportengine
