/*
 * Holds the rules for numbers and texts as free functions that keep no state between calls. A raw
 * number goes through cleanNumber() and then numberProblem(), a body through bodyProblem() and
 * then messageParts(). The problem functions return an empty string when nothing is wrong. The
 * others build number series, reminders and counter labels.
 */
#include "sms/smsrules.h"

#include "platform/modem/gsm.h"

#include <QLocale>

namespace sms {

// Blank text shows the counts of an empty message. Otherwise parts are rounded up: with a part
// length of 160, 161 characters give (161 + 159) / 160 = 2 parts and 159 left.
CounterTexts counterTexts(const QString &body)
{
    if (body.trimmed().isEmpty())
        return {QStringLiteral(" Character: 0 "), QStringLiteral(" SMS: 1 "), QStringLiteral(" Characters Left: 160 ")};
    const int length = int(body.size());
    const int parts = (length + modem::gsm::kPartLength - 1) / modem::gsm::kPartLength;
    return {QStringLiteral(" Character: %1").arg(length),
            length <= modem::gsm::kPartLength ? QStringLiteral(" SMS: 1 ") : QStringLiteral(" SMS: %1").arg(parts),
            QStringLiteral(" Characters Left: %1").arg(parts * modem::gsm::kPartLength - length)};
}

// Takes the digits and the first point after leading spaces: "12.5.3" gives "12.5", and "-5" gives
// an empty text.
QString leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    QString out;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            out += c;
        else if (c == u'.' && !point) {
            point = true;
            out += c;
        } else
            break;
    }
    return out == QLatin1String(".") ? QString() : out;
}

money::Money numericValue(const QString &text)
{
    const QString n = leadingNumber(text);
    if (n.isEmpty())
        return money::Money();
    return money::Money::parse(n).value_or(money::Money());
}

QString cleanNumber(const QString &number)
{
    QString n = number.trimmed();
    n.remove(QLatin1String("\r\n"));
    n.remove(u'-');
    return n;
}

// Expects the output of cleanNumber(), since a hyphen or a space is refused here.
QString numberProblem(const QString &cleaned)
{
    if (cleaned.isEmpty())
        return QStringLiteral("The number is empty.");
    for (QChar c : cleaned)
        if (!(c == u'+' || (c >= u'0' && c <= u'9')))
            return QStringLiteral("The number \"%1\" holds characters other than \"+\" and digits.").arg(cleaned);
    return QString();
}

// Control codes are refused because Ctrl-Z or Esc inside a text would end or cancel its entry at
// the modem.
QString bodyProblem(const QString &body)
{
    for (QChar c : body)
        if (c.unicode() < 32 && c != u'\r' && c != u'\n')
            return QStringLiteral("The message holds a control character (code %1).").arg(c.unicode());
    const QString bad = modem::gsm::unsendable(body);
    if (!bad.isEmpty())
        return QStringLiteral("The message holds letters that a text SMS cannot carry: %1").arg(bad);
    return QString();
}

// An empty body still gives one empty part, which Sending::tryPart() relies on.
QStringList messageParts(const QString &body)
{
    QStringList parts;
    for (int i = 0; i < body.size(); i += modem::gsm::kPartLength)
        parts << body.mid(i, modem::gsm::kPartLength);
    if (parts.isEmpty())
        parts << QString();
    return parts;
}

// The first number goes out as given; the rest join its first 7 characters to a counter padded to
// the tail's width. "12345670098" with range 3 gives the endings 0098, 0099 and 0100; a range
// below 1 gives none.
QStringList seriesNumbers(const QString &toNumber, money::Money range)
{
    QStringList out;
    const QString head = toNumber.left(7);
    const QString tail = toNumber.right(4);
    qint64 t = numericValue(tail).raw() / money::Money::kUnit;
    QString n = toNumber;
    for (qint64 k = 1; money::Money::fromUnits(k) <= range; ++k) {
        out << n;
        ++t;
        n = head + QString::number(t).rightJustified(int(tail.size()), u'0');
    }
    return out;
}

// seriesCode 3001 with count 2 gives "03001" and "03002".
QStringList mobileSeriesNumbers(qint64 seriesCode, money::Money count)
{
    QStringList out;
    qint64 current = seriesCode;
    for (qint64 i = 1; money::Money::fromUnits(i) <= count; ++i)
        out << QStringLiteral("0") + QString::number(current++);
    return out;
}

QString reminderText(const QString &header, const QString &accountTitle, const QString &itemName,
                     const QString &amountText, const QDate &dueDate, const QString &footer)
{
    return QStringList{header,
                       QStringLiteral("Mr. ") + accountTitle.trimmed(),
                       QStringLiteral("Bill: ") + itemName.trimmed(),
                       QStringLiteral("Amount: ") + amountText,
                       QStringLiteral("Due DT: ") + QLocale::c().toString(dueDate, QStringLiteral("dd-MM-yy")),
                       footer}
        .join(QLatin1String("\r\n"));
}

// The modem's closing OK goes before the trimming, which would eat its last line break and leave
// "HiOK" of "Hi\r\nOK\r\n". The cut to 500 precedes the removal of line breaks, so a long text can
// end up shorter than that.
QString cleanReceivedText(const QString &text)
{
    QString t = text;
    t.remove(QLatin1String("\r\nOK\r\n"));
    t = t.trimmed().left(500);
    t.remove(QLatin1String("\r\n"));
    return t;
}

QStringList phoneBookGroups()
{
    return {QStringLiteral("Teachers"), QStringLiteral("Students"), QStringLiteral("Markeets"),
            QStringLiteral("Freinds"),  QStringLiteral("Business"), QStringLiteral("Group 01"),
            QStringLiteral("Group 02"), QStringLiteral("Group 03"), QStringLiteral("Group 04"),
            QStringLiteral("Group 05"), QStringLiteral("Group 06"), QStringLiteral("Group 07"),
            QStringLiteral("Group 08"), QStringLiteral("Group 09"), QStringLiteral("Group 10")};
}

} // namespace sms
