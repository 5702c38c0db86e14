/*
 * Checks one message and inserts it into ComRecords as a row marked neither processed nor failed.
 * The overload without a connection passes db::gConnection to the other, which does the work. The
 * checks run before any SQL, and a refusal or a db::Error from the insert ends in fail(), so the
 * caller gets false and a reason.
 */
#include "core/smsqueue.h"

#include "platform/db/connection.h"
#include "platform/wallclock/wallclock.h"

#include <QSysInfo>

namespace core {
namespace {
QString withoutLineBreaks(QString s)
{
    s.remove(QLatin1String("\r\n"));
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

bool fail(QString *error, const QString &why)
{
    // With a null error the caller learns only that the call failed.
    if (error)
        *error = why;
    return false;
}
} // namespace

bool QueueSms(const QString &fromNo, const QString &toNo, const QString &body, const QDateTime &time, bool received,
              QString *error)
{
    return QueueSms(db::gConnection, fromNo, toNo, body, time, received, error);
}

bool QueueSms(db::Connection &c, const QString &fromNo, const QString &toNo, const QString &body, const QDateTime &time,
              bool received, QString *error)
{
    // Stripped before measuring, so 20 digits and a trailing line break still pass; the body keeps
    // its line breaks.
    const QString from = withoutLineBreaks(fromNo);
    const QString to = withoutLineBreaks(toNo);
    if (from.size() > 20)
        return fail(error, QStringLiteral("The sender's number is longer than 20 characters."));
    if (to.size() > 20)
        return fail(error, QStringLiteral("The receiver's number is longer than 20 characters."));
    if (body.size() > 500)
        return fail(error, QStringLiteral("The message is longer than 500 characters."));
    if (!time.isValid())
        return fail(error, QStringLiteral("The message has no valid time."));
    if (!c.isOpen())
        return fail(error, QStringLiteral("The connection to the database is not open."));

    try {
        // A savepoint of its own, so a refused insert does not spoil the
        // caller's transaction on PostgreSQL.
        db::Transaction t(c);
        // ComTime is the caller's time, SentTime the moment of queuing. IsSMS is 1 for an outgoing
        // message, 0 for a received one.
        c.execute(QStringLiteral("INSERT INTO ComRecords (FromNo, ToNo, Body, ComTime, SentTime, HostName, IsSMS, "
                                 "IsProcessed, IsFailed) VALUES (:from, :to, :body, :time, :now, :host, :sms, 0, 0)"),
                  {{"from", from},
                   {"to", to},
                   {"body", body},
                   {"time", time},
                   {"now", wallclock::now()},
                   {"host", QSysInfo::machineHostName().left(50)},
                   {"sms", received ? 0 : 1}});
        t.commit();
    } catch (const db::Error &e) {
        return fail(error, e.message());
    }
    // A string reused across calls must not keep an earlier reason.
    if (error)
        error->clear();
    return true;
}

} // namespace core
