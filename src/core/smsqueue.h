// Every SMS of the program, outgoing or received, enters ComRecords here.
#pragma once

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace core {

// Appends one message to the queue, inside the caller's transaction when one
// is open. Nothing is written when a number is longer than 20 characters,
// the body longer than 500, or the time is not valid; the reason comes back
// in *error. A failed insert leaves the caller's transaction usable, so a
// caller may go on with its next message.
bool QueueSms(const QString &fromNo, const QString &toNo, const QString &body, const QDateTime &time, bool received,
              QString *error = nullptr);
// The same on another connection (the SMS gateway's own).
bool QueueSms(db::Connection &c, const QString &fromNo, const QString &toNo, const QString &body, const QDateTime &time,
              bool received, QString *error = nullptr);

} // namespace core
