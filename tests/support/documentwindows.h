// What the tests of the document windows (sales, purchase, trading) do with
// a window as a user would: open it and wait for its first load, type into
// a box, start a new document, close it by its close box; and the checks
// they read back (the status bar, the focused control, a count of rows).
#pragma once

#include "answerer.h"
#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "shell/dispatch.h"
#include "shell/documentform.h"
#include "shell/formhelpers.h"
#include "shell/frm_main.h"
#include "shell/startup.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace testsupport {

// The window opened through its menu key's registry entry, loaded.
template <typename W>
W *openDocument(const char *windowName)
{
    QPointer<W> w = qobject_cast<W *>(shell::openWindow(QLatin1String(windowName)));
    if (w && !QTest::qWaitFor([&] { return !w || w->Loaded; }, 5000))
        QTest::qFail("the window did not load", __FILE__, __LINE__);
    return w.data();
}

inline QString panel(shell::DocumentForm *w) { return w->stb_Message->panelText(1); }

// The control that has the focus (a date box or a combo, not its inner box).
inline QWidget *focused(QWidget *w) { return shell::controlOf(w->focusWidget(), w); }

// Typed by a user: the box takes the focus, is emptied, takes the keys.
inline void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

inline void startNew(shell::DocumentForm *w)
{
    QVERIFY(w->cmd_New->isEnabled());
    w->cmd_New->click();
    QCOMPARE(w->EditMode, shell::RecordMode::New);
}

// Closes the window as its frame's close box does.
inline void closeBox(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

// The window refuses to open while the tables are empty (the opening
// balances go first, they name the accounts): its first activation shows
// the count's message and the window closes again.
inline void refusedWhileEmpty(const QString &window, const QStringList &emptied, const QString &message)
{
    db::gConnection.execute(QStringLiteral("DELETE FROM SessionBalances"));
    for (const QString &table : emptied)
        db::gConnection.execute(QStringLiteral("DELETE FROM %1").arg(table));
    ScriptedAnswerer a;
    a.expect(QStringLiteral("Tavo"), message);
    shell::openWindow(window);
    QTRY_VERIFY(!shell::openedWindow(window));
    QVERIFY2(a.clean(), qPrintable(a.problems().join(u'\n')));
}

// Esc in an entry line's code box while entering: the half-typed line is
// emptied first, its item with it, and the code box keeps the focus; Esc
// again sends the focus on to `next`; the document is still being entered.
inline void escapeAlongEntryLine(shell::DocumentForm *w, QLineEdit *code, widgets::DataCombo *item, QWidget *next)
{
    QTest::keyClick(code, Qt::Key_Escape);
    QTRY_VERIFY(code->text().isEmpty());
    QVERIFY(!item->hasChoice());
    QCOMPARE(focused(w), code);
    QTest::keyClick(code, Qt::Key_Escape);
    QTRY_COMPARE(focused(w), next);
    QCOMPARE(w->EditMode, shell::RecordMode::New);
}

// Another workstation saves a document under the number first, on its own
// connection, in this window's session, dated the work date.
inline void savedElsewhere(const db::ConnectionProfile &profile, const QString &voucherNo,
                           const QString &remarks = QString())
{
    db::Connection other(QStringLiteral("other_station"));
    other.open(profile);
    if (remarks.isNull())
        other.execute(QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, :no, :s)"),
                      {{"d", core::gWorkDate}, {"no", voucherNo}, {"s", core::gCurrentSessionID}});
    else
        other.execute(QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, Remarks) "
                                     "VALUES (:d, :no, :s, :r)"),
                      {{"d", core::gWorkDate}, {"no", voucherNo}, {"s", core::gCurrentSessionID}, {"r", remarks}});
    other.close();
}

// Whether a report viewer window is among the main window's children.
inline bool reportViewerShown()
{
    const QList<QMdiSubWindow *> children = shell::startedMainWindow()->desktop()->subWindowList();
    return std::any_of(children.cbegin(), children.cend(), [](QMdiSubWindow *s) {
        return s->widget() && s->widget()->windowTitle() == QLatin1String("Report Viewer");
    });
}

inline qint64 count(const QString &sql, const db::Params &p = {})
{
    return db::gConnection.scalar(sql, p).toLongLong();
}

} // namespace testsupport
