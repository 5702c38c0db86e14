// The books on the benchmark book (made by bench_ledger): the cash
// account's ledger A over the current session (about 300,000 lines), a
// month's day book and a month's daily vouchers, each from Show to its
// first page in the window, with the peak memory of each Show; then the
// ledger's parts alone. Run on demand; it asserts nothing.
//
//   bench_books sqlite <file>
//   bench_books postgres <host> <port> <database> <user> [password]
#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/reportengine/report.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "reportlib/cls_tavo.h"
#include "reports/books/accountledger.h"
#include "reports/books/dailyvouchers.h"
#include "reports/books/windows.h"
#include "shell/reportlibrary.h"

#include "windowbench.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>

using db::gConnection;

namespace {

using bench::report;
using bench::say;
using bench::timeIt;

// Resident memory now and at its peak since the last reset, in whole MB.
long statusMb(const char *key) { return long(bench::memoryMb(key)); }

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// One Show of a shown window, to its first page in the viewer.
double showOnce(shell::ReportForm *w)
{
    QElapsedTimer t;
    t.start();
    w->cmd_Show->click();
    return t.nsecsElapsed() / 1e6;
}

template <typename Window>
Window *openWindow()
{
    auto *w = new Window;
    w->resize(1280, 900);
    w->show();
    w->activateWindow();
    // The first activation fills the lists.
    (void)QTest::qWaitFor([w] { return w->Cbo_Style->count() > 0; }, 20000);
    return w;
}

void showTwice(shell::ReportForm *w, const QString &what)
{
    for (int i = 1; i <= 2; ++i) {
        resetPeak();
        const double ms = showOnce(w);
        const auto r = w->shownReport();
        report(QStringLiteral("%1, Show %2 to its first page").arg(what).arg(i), ms);
        say(QStringLiteral("    %1 rows, %2 pages; memory now %3 MB, peak during Show %4 MB")
                .arg(r ? r->rowCount() : 0)
                .arg(r ? r->pageCount() : 0)
                .arg(statusMb("VmRSS:"))
                .arg(statusMb("VmHWM:")));
    }
}

// The shown report's last page, drawn as the viewer's last-page button asks.
void lastPage(shell::ReportForm *w, const QString &what)
{
    const auto r = w->shownReport();
    if (!r)
        return;
    resetPeak();
    QElapsedTimer t;
    t.start();
    (void)r->pageImage(r->pageCount() - 1, 96);
    report(what + QStringLiteral(", then its last page"), t.nsecsElapsed() / 1e6);
    say(QStringLiteral("    peak during the jump %1 MB").arg(statusMb("VmHWM:")));
}

void timings()
{
    shell::gReportLibrary.setFolder(QCoreApplication::applicationDirPath());
    const qint32 session = core::gCurrentSessionID;
    const QDate from = ledger::GetSessionDate(session, false).date();
    const QDate to = ledger::GetSessionDate(session, true).date();
    say(QStringLiteral("memory before the windows: %1 MB").arg(statusMb("VmRSS:")));

    auto *l = openWindow<books::frm_rpt_AccountLedgerReport>();
    l->Cbo_Style->setCurrentIndex(0);
    if (!l->dbc_AccountTitle->setBoundValue(core::gCashAccount)) {
        say(QStringLiteral("the cash account is not in the ledger's list"));
        return;
    }
    l->dtp_From->setValue(from);
    l->dtp_To->setValue(to);
    showTwice(l, QStringLiteral("cash ledger A, current session"));
    lastPage(l, QStringLiteral("cash ledger A"));
    const books::LedgerCriteria c = l->criteria();
    delete l;

    auto *d = openWindow<books::frm_rpt_DayBookReport>();
    d->Cbo_Style->setCurrentIndex(0);
    d->ChK_AllVouchers->setChecked(true);
    d->dtp_From->setValue(from.addMonths(2));
    d->dtp_To->setValue(from.addMonths(3).addDays(-1));
    showTwice(d, QStringLiteral("day book A, one month"));
    d->Cbo_Style->setCurrentIndex(1);
    showTwice(d, QStringLiteral("day book B, one month"));
    delete d;

    auto *v = openWindow<books::frm_rpt_DailyVouchersReport>();
    v->Cbo_Style->setCurrentIndex(int(books::DailyStyle::B));
    v->dtp_From->setValue(from.addMonths(2));
    v->dtp_To->setValue(from.addMonths(3).addDays(-1));
    showTwice(v, QStringLiteral("daily vouchers B, one month"));
    lastPage(v, QStringLiteral("daily vouchers B"));
    delete v;

    report(QStringLiteral("cash ledger: the opening"),
           timeIt(5, [&] { books::openingBalance(c.account, c.session, c.from); }));
    report(QStringLiteral("cash ledger A: the rows"), timeIt(3, [&] { books::ledgerRows(c, books::LedgerStyle::A); }));
    // Page by page: the first page, a page from the middle of the session
    // (its brought-forward balance included), and every page in turn.
    report(QStringLiteral("cash ledger A: the first page of 50 rows"),
           timeIt(20, [&] { books::ledgerPage(c, books::LedgerStyle::A, std::nullopt, 50); }));
    const qint64 lines = gConnection
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE AccountNo = :a "
                                                    "AND SessionID = :s"),
                                     {{"a", c.account}, {"s", c.session}})
                             .toLongLong();
    const db::Recordset middle = gConnection.query(
        QStringLiteral("SELECT VoucherDate, VoucherID, VoucherDetailID FROM VoucherDetails WHERE AccountNo = :a "
                       "AND SessionID = :s ORDER BY VoucherDate, VoucherID, VoucherDetailID LIMIT 1 OFFSET :half"),
        {{"a", c.account}, {"s", c.session}, {"half", lines / 2}});
    const books::LedgerKey key{middle.date(QStringLiteral("VoucherDate")), middle.integer(QStringLiteral("VoucherID")),
                               middle.integer(QStringLiteral("VoucherDetailID"))};
    report(QStringLiteral("cash ledger A: a page of 50 rows from the middle"),
           timeIt(20, [&] { books::ledgerPage(c, books::LedgerStyle::A, key, 50); }));
    int pages = 0;
    report(QStringLiteral("cash ledger A: every page of 50 rows in turn"), timeIt(1, [&] {
               pages = 0;
               std::optional<books::LedgerKey> after;
               do {
                   after = books::ledgerPage(c, books::LedgerStyle::A, after, 50).next;
                   ++pages;
               } while (after);
           }));
    say(QStringLiteral("    %1 pages").arg(pages));
    report(QStringLiteral("cash ledger C: the debit days"),
           timeIt(3, [&] { books::ledgerRows(c, books::LedgerStyle::C, books::CashRows::Received); }));
    say(QStringLiteral("memory at the end: %1 MB, peak %2 MB").arg(statusMb("VmRSS:")).arg(statusMb("VmHWM:")));
}

} // namespace

int main(int argc, char **argv) { return bench::windowBenchMain(argc, argv, "bench_books", timings); }
