// The statements on the benchmark book (made by bench_ledger), current
// session, from mid-session to the session's last day: the rows of each
// statement, and the trial balance from its rows to its first page drawn, as
// Show builds it. The period is the book's, not the day's, so every run
// times the same work whatever the date. Run on demand; it asserts nothing.
//
//   bench_statements sqlite <file>
//   bench_statements postgres <host> <port> <database> <user> [password]
#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "reportlib/cls_tavo.h"
#include "reports/statements/statements.h"
#include "shell/reportlibrary.h"

#include "benchsupport.h"
#include <QApplication>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using db::gConnection;

using bench::report;
using bench::say;
using bench::timeIt;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const std::optional<db::ConnectionProfile> named = bench::profileFrom(a);
    if (!named) {
        say(QStringLiteral(
            "usage: bench_statements sqlite <file> | postgres <host> <port> <database> <user> [password]"));
        return 2;
    }
    const db::ConnectionProfile profile = *named;
    try {
        gConnection.open(profile);
        core::LoadAppConfig();
        say(QStringLiteral("engine: %1")
                .arg(gConnection.isSqlite() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL")));
        const statements::Period p{core::gCurrentSessionID, core::gSessionStartDate.addDays(180),
                                   core::gSessionStartDate.addYears(1).addDays(-1)};
        say(QStringLiteral("period: %1 to %2").arg(p.from.toString(Qt::ISODate), p.to.toString(Qt::ISODate)));
        shell::gReportLibrary.setFolder(QCoreApplication::applicationDirPath());
        report(QStringLiteral("trial balance: Show to its first page"), timeIt(5, [&] {
                   auto r = shell::gReportLibrary.makeOrTell(&_Cls_Tavo::rpt_TrialBalanceReport2);
                   r->setRows(statements::trialBalanceRows({p, false, false, 0}));
                   r->discardSavedData();
                   r->setParameter(4, 0);
                   r->pageImage(0, 96);
               }));
        report(QStringLiteral("trial balance rows"), timeIt(5, [&] {
                   statements::trialBalanceRows({p, false, false, 0});
               }));
        report(QStringLiteral("selected trial balance rows (customers)"), timeIt(5, [&] {
                   statements::trialBalanceRows({p, true, true, core::gCustomerParentAccount});
               }));
        report(QStringLiteral("profit and loss rows"),
               timeIt(5, [&] { statements::profitLossRows(p, statements::Style::A); }));
        report(QStringLiteral("balance sheet A rows"), timeIt(5, [&] { statements::balanceSheetA(p); }));
        report(QStringLiteral("balance sheet F rows"), timeIt(5, [&] { statements::balanceSheetF(p); }));
        gConnection.close();
    } catch (const db::Error &e) {
        say(QStringLiteral("error: %1\n%2").arg(e.message(), e.sql()));
        return 1;
    }
    return 0;
}
