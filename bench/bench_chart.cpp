// The chart's windows on a chart of 5,000 accounts: the tree built, the
// opening-balance grid loaded and saved; and the transfer of the cash
// account's lines of one session of the ledger benchmark's book (made by
// bench_ledger), moved to a spare account and back. Run on demand
// (scripts/bench.sh); it asserts nothing.
//
//   bench_chart sqlite <chart file> [<book file>]
//   bench_chart postgres <host> <port> <chart database> <book database> <user> [password]
#include "chart/frm_accountsopening.h"
#include "chart/frm_hirearichalchartofaccounts.h"
#include "core/appconfig.h"
#include "core/schema.h"
#include "core/storedprocs.h"
#include "ledger/utilities.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/textgrid.h"

#include "benchsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using db::gConnection;

namespace {

using bench::say;
using bench::timeIt;

// The label is padded on the right to 48 characters (a negative width aligns left) and the time on
// the left to 9, so the figures stand in one column.
void report(const QString &what, double ms) { say(QStringLiteral("  %1 %2 ms").arg(what, -48).arg(ms, 9, 'f', 1)); }

// Nine heads under each root and 110 ledgers under each head: 5,000
// accounts with the five roots and the shipped cash account.
void generateChart()
{
    // One transaction covers heads, ledgers and session balances, so a chart is not left with only
    // part of them. 5 roots, 45 heads, 4,949 ledgers and the cash account make 5,000, the count
    // benchWindows tests to skip generating on a later run.
    db::runInTransaction(gConnection, [] {
        const char *types[] = {"ASSETS", "LIABILITIES", "EQUITY", "REVENUES", "EXPENSES"};
        for (int r = 1; r <= 5; ++r)
            for (int h = 1; h <= 9; ++h) {
                // The head's number carries its root and its place: r = 2, h = 3 gives 230000,
                // whose parent is 200000.
                const qint64 head = r * 100000 + h * 10000;
                if (head == 110000)
                    continue; // shipped
                gConnection.execute(
                    QStringLiteral(
                        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                        "ParentAccount, AccountLevel, ReadOnly) VALUES (:no, :t, :type, 'General', :p, 2, 1)"),
                    {{"no", head},
                     {"t", QStringLiteral("Head %1").arg(head)},
                     {"type", QString::fromLatin1(types[r - 1])},
                     {"p", r * 100000}});
            }
        // Yields i from 0 to 4948, that is 4,949 rows: one short of 45 x 110, so the last head
        // gets 109 ledgers.
        const QString numbers = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4948) ");
        // Integer division picks the head and the remainder the ledger under it. i = 250 gives k =
        // 2, the third head 130000, and the number 130000 + 2 + 30 = 130032. The offset starts at
        // 2, which leaves 110001 to the shipped cash account.
        gConnection.execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel) ")
            + numbers
            + QStringLiteral(
                "SELECT a.Parent + 2 + (n.i % 110), 'Ledger ' || CAST(n.i AS VARCHAR(10)), a.AccountType, 'Detail', "
                "a.Parent, 3 FROM n JOIN (SELECT AccountNo AS Parent, AccountType, "
                "ROW_NUMBER() OVER (ORDER BY AccountNo) - 1 AS k FROM Accounts WHERE AccountLevel = 2) a "
                "ON a.k = n.i / 110"));
        // Runs last, when the accounts are in the table, and needs core::gCurrentSessionID set, so
        // the configuration has to be loaded before generateChart is called.
        core::sp_InsertIntoSessionBalances(core::gCurrentSessionID);
    });
}

void benchWindows()
{
    const qint64 accounts = gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts")).toLongLong();
    if (accounts < 5000) {
        say(QStringLiteral("generating the chart ..."));
        core::LoadAppConfig();
        generateChart();
    }
    core::LoadAppConfig();
    say(QStringLiteral("chart: %1 accounts, %2 ledgers")
            .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts")).toLongLong())
            .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNature = 'Detail'"))
                     .toLongLong()));

    chart::frm_HirearichalChartofAccounts chart;
    chart.resize(900, 600);
    report(QStringLiteral("chart tree built (5,000 nodes)"), timeIt(5, [&] { chart.BuildAccountTree(); }));
    report(QStringLiteral("chart parent list filled"), timeIt(5, [&] { chart.FillParentList(); }));

    // Answers Yes to whatever the window asks; a message box would otherwise wait for a user and
    // stop the run. It stays in force until the window is deleted.
    widgets::setMessageHandler([](const widgets::MessageBoxCall &) { return widgets::Answer::Yes; });
    auto *grid = new chart::frm_AccountsOpening;
    QElapsedTimer t;
    // Started before show(), so the figure takes in showing, activating and filling. Row 0 is the
    // header, so more than one row means the grid is loaded; after 20 seconds the run goes on
    // regardless, and the count printed next then shows no rows.
    t.start();
    grid->show();
    grid->activateWindow();
    (void)QTest::qWaitFor([grid] { return grid->Grid->Rows() > 1; }, 20000);
    report(QStringLiteral("opening grid: first activation, loaded"), t.nsecsElapsed() / 1e6);
    say(QStringLiteral("  (grid rows: %1)").arg(grid->Grid->Rows() - 1));
    // Each run flips the box, because setting a check box to the state it already has emits no
    // signal and would load nothing.
    report(QStringLiteral("opening grid: loaded again (order changed)"),
           timeIt(3, [&] { grid->Chk_OrderBy->setChecked(!grid->Chk_OrderBy->isChecked()); }));
    grid->cmd_Edit->click();
    // Odd rows get their amount in column 3 and even rows in column 4, so this loop fills only one
    // of the two in a row. Row 998 gets 998 % 997 = 1, hence 1.125 in column 4.
    for (int r = 1; r < grid->Grid->Rows(); ++r)
        grid->Grid->setTextMatrix(r, r % 2 ? 3 : 4, QString::number(r % 997) + QStringLiteral(".125"));
    t.restart();
    // The timed save: the timer restarts after the cells are filled, so filling them is left out.
    // click() returns once the button's slots have run.
    grid->cmd_New->click();
    report(QStringLiteral("opening grid: every row saved"), t.nsecsElapsed() / 1e6);
    delete grid;
    widgets::setMessageHandler({});
}

void benchTransfer()
{
    if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong() == 0) {
        say(QStringLiteral("transfer: the ledger benchmark's book is empty (run bench_ledger first); skipped"));
        return;
    }
    core::LoadAppConfig();
    // Under head 110000 but clear of the accounts bench_ledger generates, which start at 120001.
    // The account stays in the book after the run, so it is inserted only when missing.
    const qint64 spare = 110999;
    if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = :a"), {{"a", spare}})
            .toLongLong()
        == 0)
        gConnection.execute(
            QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                           "ParentAccount, AccountLevel) VALUES (:a, 'Transfer Bench', 'ASSETS', 'Detail', 110000, 3)"),
            {{"a", spare}});
    const qint32 session = core::gCurrentSessionID;
    const qint64 lines = gConnection
                             .scalar(
                                 QStringLiteral("SELECT COUNT(*) FROM VoucherDetails d JOIN Voucher v ON v.VoucherID = "
                                                "d.VoucherID WHERE d.AccountNo = :a AND v.SessionID = :s"),
                                 {{"a", core::gCashAccount}, {"s", session}})
                             .toLongLong();
    say(QStringLiteral("transfer: cash account %1, %2 lines in session %3")
            .arg(core::gCashAccount)
            .arg(lines)
            .arg(session));
    int moved = 0;
    QElapsedTimer t;
    t.start();
    // Timed with its commit. The move back below takes whatever lines the spare account has in the
    // session, so that account must hold no others, or they would end up on cash too.
    db::runInTransaction(gConnection, [&] {
        moved = ledger::transferAccountLines(core::gCashAccount, spare, session, QDate(), QDate());
    });
    report(QStringLiteral("transfer: cash lines of a session moved"), t.nsecsElapsed() / 1e6);
    t.restart();
    db::runInTransaction(gConnection,
                         [&] { ledger::transferAccountLines(spare, core::gCashAccount, session, QDate(), QDate()); });
    report(QStringLiteral("transfer: and moved back"), t.nsecsElapsed() / 1e6);
    say(QStringLiteral("  (%1 lines each way)").arg(moved));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is built, so the default has to be set before
    // that. A value already in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    db::ConnectionProfile chart, book;
    bool haveBook = false;
    if (a.size() >= 3 && a[1] == QLatin1String("sqlite")) {
        chart = db::ConnectionProfile::sqlite(a[2]);
        haveBook = a.size() >= 4 && QFile::exists(a[3]);
        if (haveBook)
            book = db::ConnectionProfile::sqlite(a[3]);
    } else if (a.size() >= 7 && a[1] == QLatin1String("postgres")) {
        const QString password = a.value(7, qEnvironmentVariable("TAVO_BENCH_PGPASSWORD"));
        chart = db::ConnectionProfile::postgres(a[2], a[3].toInt(), a[4], a[6], password);
        book = db::ConnectionProfile::postgres(a[2], a[3].toInt(), a[5], a[6], password);
        haveBook = true;
    } else {
        say(QStringLiteral(
            "usage: bench_chart sqlite <chart file> [<book file>] | postgres <host> <port> <chart database> "
            "<book database> <user> [password]"));
        return 2;
    }
    try {
        gConnection.open(chart);
        core::schema::prepareDatabase(gConnection);
        say(QStringLiteral("engine: %1")
                .arg(gConnection.isSqlite() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL")));
        benchWindows();
        gConnection.close();
        // Both parts work through the one global connection, so the chart is closed before the
        // book is opened, and the book's schema is prepared in its turn.
        if (haveBook) {
            gConnection.open(book);
            core::schema::prepareDatabase(gConnection);
            benchTransfer();
            gConnection.close();
        }
    } catch (const db::Error &e) {
        say(QStringLiteral("error: %1").arg(e.message()));
        return 1;
    }
    return 0;
}
