/*
 * Reads a listing in one pass: a line that starts a record closes the one before it, and the lines
 * after it gather as that record's text until the next start or the end. The header is cut at
 * commas outside quotes and checked in order: status, number, time stamp. The first check that
 * fails sets the problem and stops there, yet the record stays in the list with its text, so
 * callers must look at the problem before they use the number or time.
 */
#include "platform/modem/listing.h"

#include <QRegularExpression>

namespace modem {
namespace {
const QLatin1String kHeader("+CMGL: ");

bool isQuoted(const QString &field) { return field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'); }

QString unquoted(const QString &field) { return isQuoted(field) ? field.mid(1, field.size() - 2) : field; }

bool isDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

void readHeader(ListedMessage &m, const QStringList &f)
{
    m.indexField = f.value(0);
    m.index = m.indexField.toInt();
    m.statusField = f.value(1);
    m.status = unquoted(m.statusField);
    m.numberField = f.value(2);
    m.nameField = f.value(3);
    if (!m.status.startsWith(QLatin1String("REC"))) {
        m.problem = QStringLiteral("it is no received message (%1)").arg(m.status);
        return;
    }
    m.number = unquoted(m.numberField);
    if (!isQuoted(m.numberField) || m.number.isEmpty() || m.number.size() > 20) {
        m.problem = QStringLiteral("its sender's number cannot be read");
        return;
    }
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{1,2}),(\\d{1,2}):(\\d{1,2}):(\\d{1,2})([+-]\\d+)?$"));
    const auto s = stamp.match(unquoted(f.value(4)));
    if (!isQuoted(f.value(4)) || !s.hasMatch()) {
        m.problem = QStringLiteral("its time stamp cannot be read");
        return;
    }
    const QString stampText = unquoted(f.value(4));
    m.dateText = stampText.section(u',', 0, 0);
    m.timeText = stampText.section(u',', 1).left(8);
    // The offset after the seconds is matched but not applied: "24/03/05,14:07:09+22" becomes 5
    // March 2024, 14:07:09.
    const QDate date(2000 + s.captured(1).toInt(), s.captured(2).toInt(), s.captured(3).toInt());
    const QTime time(s.captured(4).toInt(), s.captured(5).toInt(), s.captured(6).toInt());
    // The pattern checks digits only, so month 13 or hour 25 gets this far.
    if (!date.isValid() || !time.isValid()) {
        m.problem = QStringLiteral("its time stamp cannot be read");
        return;
    }
    m.time = QDateTime(date, time);
}
} // namespace

QStringList splitFields(const QString &line)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        // Quote marks stay in the field, because readHeader later tests for them. Two commas in a
        // row give an empty field, which keeps the later positions right.
        if (c == u',' && !quoted) {
            out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur.trimmed();
    return out;
}

QList<ListedMessage> parseListing(const QStringList &lines)
{
    QList<ListedMessage> out;
    QStringList text;
    auto close = [&] {
        // Lines before the first header belong to no record and are dropped.
        if (!out.isEmpty())
            out.last().text = text.join(QLatin1String("\r\n"));
        text.clear();
    };
    for (const QString &line : lines) {
        if (line.startsWith(kHeader)) {
            const QStringList f = splitFields(line.mid(kHeader.size()));
            // A message's own text may begin with "+CMGL: " too; without both tests it would split
            // the message. Such a line falls through and is kept as text.
            if (isDigits(f.value(0)) && isQuoted(f.value(1))) {
                close();
                ListedMessage m;
                readHeader(m, f);
                out << m;
                continue;
            }
        }
        if (!out.isEmpty())
            text << line;
    }
    close();
    return out;
}

} // namespace modem
