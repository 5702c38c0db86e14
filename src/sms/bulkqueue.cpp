/*
 * Queues one message body to a list of cell numbers and reports the tally in a single message box.
 * askAndQueue puts a question first and hands over to queueForWindow, which fetches the numbers,
 * fills a Queued through add() and passes it to tellQueued. A refused number only raises the
 * failure count, while an exception ends the whole run without a tally.
 */
#include "sms/bulkqueue.h"

#include "core/appconfig.h"
#include "core/smsqueue.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/wallclock/wallclock.h"
#include "platform/widgets/messagebox.h"
#include "shell/formhelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QWidget>

namespace sms {

// A refusal is counted, not thrown, so the caller's loop goes on to the next number. Later reasons
// are dropped once one is held.
void Queued::add(const QString &number, const QString &body)
{
    ++total;
    QString why;
    if (!core::QueueSms(core::gSimNo, number, body, wallclock::now(), false, &why)) {
        ++failed;
        if (reason.isEmpty())
            reason = why;
    }
}

void tellQueued(const QString &text, const Queued &q)
{
    QString shown = text;
    if (q.failed > 0)
        shown +=
            QStringLiteral("\r\n%1 of %2 messages could not be queued: %3").arg(q.failed).arg(q.total).arg(q.reason);
    widgets::msgBox(shown, widgets::Buttons::Ok, q.failed > 0 ? widgets::Icon::Warning : widgets::Icon::Information);
}

bool queueForWindow(QWidget *window, const std::function<QStringList()> &numbers, const QString &body,
                    const QString &text)
{
    // The window stays disabled through processEvents and the message box, so a second click on it
    // can't start another run.
    window->setEnabled(false);
    Queued q;
    try {
        // Fetched inside the try, so a failing query also unlocks the window and is shown.
        const QStringList to = numbers();
        db::runInTransaction(db::gConnection, [&] {
            q = Queued(); // a retried transaction counts afresh
            for (const QString &n : to)
                q.add(n, body);
        });
    } catch (const std::exception &e) {
        window->setEnabled(true);
        shell::ShowErrorMessage(e);
        return false;
    }
    QCoreApplication::processEvents();
    tellQueued(text, q);
    window->setEnabled(true);
    return true;
}

bool askAndQueue(QWidget *window, const QString &question, const std::function<QStringList()> &numbers,
                 const QString &body, const QString &text)
{
    if (widgets::msgBox(question, widgets::Buttons::YesNo, widgets::Icon::Question) != widgets::Answer::Yes)
        return false;
    return queueForWindow(window, numbers, body, text);
}

QStringList cellNumbers(const QString &sql, const QVariantMap &params)
{
    db::Recordset rs = db::gConnection.query(sql, params);
    QStringList numbers;
    for (; !rs.eof(); rs.moveNext())
        numbers << rs.text(QStringLiteral("CellNo"));
    return numbers;
}

} // namespace sms
