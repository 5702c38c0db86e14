// One message queued to many numbers, and the user told how it went: a
// queueing that failed for some numbers says how many and why, never that
// all were saved.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace sms {

struct Queued {
    int total = 0, failed = 0;
    QString reason; // the first failure's

    // Queues the body to the number with the program's SIM as sender.
    void add(const QString &number, const QString &body);
};

// The window's own text, then the failures when there were any.
void tellQueued(const QString &text, const Queued &q);

// Queues the body to every number that numbers() gives, in one
// transaction, with the window locked meanwhile; then tells. An error is
// shown and nothing is queued. True when the queueing ran.
bool queueForWindow(QWidget *window, const std::function<QStringList()> &numbers, const QString &body,
                    const QString &text);
// The same, after the question is answered Yes.
bool askAndQueue(QWidget *window, const QString &question, const std::function<QStringList()> &numbers,
                 const QString &body, const QString &text);

// The CellNo column of the query's rows.
QStringList cellNumbers(const QString &sql, const QVariantMap &params = {});

} // namespace sms
