// The rules of the SMS windows as plain functions: the character counter,
// what may be sent and how a long message is cut, the numbers of a series,
// the bill reminder's text and the cleaning of received text.
#pragma once

#include "platform/money/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace sms {

// The three counter panels of a message box.
struct CounterTexts {
    QString characters; // " Character: 161"
    QString messages;   // " SMS: 2"
    QString left;       // " Characters Left: 159"
};
CounterTexts counterTexts(const QString &body);

// The number a box's text begins with (blanks before it skipped, digits
// with at most one decimal point), as text; "" when it begins with none.
QString leadingNumber(const QString &text);
// Its value; 0 without one.
money::Money numericValue(const QString &text);

// The recipient as it goes to the modem: trimmed, line breaks and "-"
// removed.
QString cleanNumber(const QString &number);
// Why a cleaned number or a body cannot go to the modem; empty when it can.
QString numberProblem(const QString &cleanedNumber);
QString bodyProblem(const QString &body);
// The body in parts of at most 160 characters, each sent on its own.
QStringList messageParts(const QString &body);

// "&Insert SMS": the To number, then the first seven characters followed by
// its last four read as a number plus 1, 2, ... (kept four digits wide),
// while k does not exceed the range.
QStringList seriesNumbers(const QString &toNumber, money::Money range);
// The series generator: "0" and the number, from the series code on.
QStringList mobileSeriesNumbers(qint64 seriesCode, money::Money count);

// The bill reminder: header, "Mr. " title, "Bill: " item, "Amount: ", "Due
// DT: " and footer, joined by CR LF.
QString reminderText(const QString &header, const QString &accountTitle, const QString &itemName,
                     const QString &amountText, const QDate &dueDate, const QString &footer);

// A received message's text as it is stored: the modem's result line
// removed, trimmed, cut to 500 characters, line breaks removed.
QString cleanReceivedText(const QString &text);

// The phone book's fixed groups; a group's position is its GroupID.
QStringList phoneBookGroups();

} // namespace sms
