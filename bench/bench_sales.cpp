// The sales bills on the benchmark book (made by bench_ledger: 2,000
// accounts, 5,000 items): saving and updating a 20-line bill, opening the
// bill window, and two workstations saving bills at once. Run on demand
// (scripts/bench.sh); it asserts nothing.
//
//   bench_sales sqlite <file>
//   bench_sales postgres <host> <port> <database> <user> [password]
//   ... --writers 2 --bills 500     only the two-workstation run
#include "benchsupport.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/widgets/messagebox.h"
#include "sales/frm_salesinvoice.h"
#include "sales/salesrules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using db::gConnection;
using money::Money;
using namespace sales;
using bench::report;
using bench::say;
using bench::timeIt;

namespace {

// Marks the bench's own vouchers: the clean-up, the lookup of a saved bill and the checks after
// the writers' run find them by this customer name alone.
const QString kCustomer = QStringLiteral("bench sales");

// A bill A of n lines on one of the book's customers, with service
// charges, a discount and cash received.
SalesBill bill(int k, int lines)
{
    // The bill depends on k and the line count alone, so runWriters can rebuild what the writer
    // processes saved without asking them.
    SalesBill b;
    b.kind = SalesKind::A;
    b.date = core::gWorkDate;
    b.number = Money(1);
    // Spreads the bills over 300 accounts, 120001 to 120300; k = 300 is back at the first.
    b.account = 120001 + k % 300;
    b.accountTitle = QStringLiteral("Account %1").arg(b.account);
    b.customerName = kCustomer;
    for (int l = 0; l < lines; ++l) {
        SalesLine line;
        // Item ids stay within 1 to 5000. For k = 1 the lines take items 8, 21, 34 and so on, and
        // the next bill starts 7 further on.
        line.itemId = 1 + (k * 7 + l * 13) % 5000;
        // Quantities cycle 1, 2, 3, so a 20-line bill sells 6 * 6 + 1 + 2 = 39 pieces.
        line.qty = Money(1 + l % 3);
        line.rate = Money::fromUnits(120 + l);
        line.amount = lineAmount(line.qty, line.rate);
        b.lines.append(line);
    }
    b.serviceCharges = Money(20);
    b.discount = Money::fromUnits(10) + Money::fromRaw(5000);
    b.cash = Money(500);
    return b;
}

void removeBenchBills()
{
    db::runInTransaction(gConnection, [] {
        // The detail rows go first because they are found through their voucher's customer name;
        // with the vouchers gone, this subquery would match nothing.
        gConnection.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID IN "
                                           "(SELECT VoucherID FROM Voucher WHERE CustomerName = :c)"),
                            {{"c", kCustomer}});
        gConnection.execute(QStringLiteral("DELETE FROM Voucher WHERE CustomerName = :c"), {{"c", kCustomer}});
    });
}

void timings()
{
    const SalesBill b = bill(1, 20);
    // Each round commits its own transaction, so 30 bills or more stay in the book for the update
    // and load timings below.
    report(QStringLiteral("bill A: save a 20-line bill"),
           timeIt(30, [&] { db::runInTransaction(gConnection, [&] { postBill(b); }); }));
    // The rollback leaves no bill behind, and the gap between this figure and the one above is
    // roughly the cost of committing.
    report(QStringLiteral("bill A: the same, its statements alone"), timeIt(30, [&] {
               db::Transaction t(gConnection);
               postBill(b);
               t.rollback();
           }));
    // Newest first, so the id and number read below belong to the last bill that was committed.
    const db::Recordset saved = gConnection.query(
        QStringLiteral("SELECT VoucherID, VoucherNo FROM Voucher WHERE CustomerName = :c ORDER BY VoucherID DESC"),
        {{"c", kCustomer}});
    const qint64 id = saved.integer(QStringLiteral("VoucherID"));
    const QString no = saved.text(QStringLiteral("VoucherNo"));
    // Each round rewrites the same voucher under its own id and number, so the book does not grow
    // while this is timed.
    report(QStringLiteral("bill A: update a 20-line bill"),
           timeIt(30, [&] { db::runInTransaction(gConnection, [&] { repostBill(id, no, b); }); }));
    report(QStringLiteral("bill A: a stored bill's lines"), timeIt(30, [&] { loadBillLines(SalesKind::A, id); }));
    // Runs only after the load timing, which still needs the saved bill, and before the window
    // opens, so that the window meets the book without the bench's bills.
    removeBenchBills();

    // The window: built, shown, its first activation's counts, lists
    // (every account and item) and the newest bill.
    widgets::setMessageHandler([](const widgets::MessageBoxCall &) { return widgets::Answer::Yes; });
    // The wait keeps the event loop running until the window reports itself loaded, or for 20
    // seconds. Deleting the window is inside the timed part too.
    report(QStringLiteral("bill window: opened with its lists and newest bill"), timeIt(5, [] {
               auto *w = new frm_SalesInvoice;
               w->show();
               w->activateWindow();
               if (!QTest::qWaitFor([w] { return w->Loaded; }, 20000))
                   say(QStringLiteral("  the window did not load"));
               delete w;
           }));
    widgets::setMessageHandler({});
}

int runWriter(int writer, int bills)
{
    // Each writer has its own range of bill numbers: with 500 bills, writer 0 starts at 0 and
    // writer 1 at 500. The sum of implied pieces in runWriters uses the same formula, so the two
    // must change together.
    return bench::writeDocuments(writer * bills, bills, [](int n) {
        const SalesBill b = bill(n, 3);
        db::runInTransaction(gConnection, [&] { postBill(b); });
    });
}

int runWriters(const QStringList &connectArgs, int writers, int bills)
{
    say(QStringLiteral("two workstations: %1 processes saving %2 bills each").arg(writers).arg(bills));
    // Clears what an interrupted run may have left; otherwise the counts below would include it.
    removeBenchBills();
    // Stock of the items the bills sell, before: what the bills imply is
    // compared with what the book then says.
    const QString stockSql = QStringLiteral(
        "SELECT COALESCE(SUM(CASE WHEN d.DrOrCr = 'Dr' THEN d.Qty ELSE -d.Qty END), 0) AS m FROM VoucherDetails d "
        "INNER JOIN Voucher v ON v.VoucherID = d.VoucherID WHERE d.ItemID IS NOT NULL AND v.SessionID = :s");
    // Debit quantities count as stock in and credit quantities as stock out, over the current
    // session; with no rows the sum is 0. It is a lambda because the same figure is needed before
    // and after the writers.
    auto stock = [&] {
        return gConnection.query(stockSql, {{"s", core::gCurrentSessionID}}).money(QStringLiteral("m"));
    };
    const Money before = stock();
    // The writers get the same --bills value, since their ranges and the implied total both depend
    // on it.
    const bench::WritersRun run = bench::runWriterProcesses(
        connectArgs + QStringList{QStringLiteral("--bills"), QString::number(bills)}, writers);
    // The two counts are equal when no two bills share a voucher number, which is what writers
    // saving at once put to the test.
    const db::Recordset r = gConnection.query(
        QStringLiteral("SELECT COUNT(*) AS n, COUNT(DISTINCT VoucherNo) AS d FROM Voucher WHERE CustomerName = :c"),
        {{"c", kCustomer}});
    // Counts the vouchers whose debit and credit amounts differ; 0 means that each one balances.
    const qint64 unbalanced =
        gConnection
            .scalar(
                QStringLiteral(
                    "SELECT COUNT(*) FROM (SELECT d.VoucherID FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = "
                    "d.VoucherID WHERE v.CustomerName = :c GROUP BY d.VoucherID HAVING SUM(CASE WHEN d.DrOrCr = 'Dr' "
                    "THEN d.Amount ELSE 0 END) <> SUM(CASE WHEN d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 END)) x"),
                {{"c", kCustomer}})
            .toLongLong();
    // Each bill of three lines sells 1 + 2 + 3 pieces.
    Money implied;
    // Two writers with 500 bills each imply 2 * 500 * 6 = 6000 pieces.
    for (int w = 0; w < writers; ++w)
        for (int k = 0; k < bills; ++k)
            for (const SalesLine &l : bill(w * bills + k, 3).lines)
                implied += l.qty;
    // Selling lowers the stock, so before minus after is positive. It must be read before the
    // bills are removed, or the movement would be gone.
    const Money moved = before - stock();
    say(QStringLiteral("  %1 s: %2 bills, %3 distinct numbers, %4 unbalanced, stock moved %5 (the bills imply %6), "
                       "%7 writers failed")
            .arg(run.seconds, 0, 'f', 2)
            .arg(r.integer(QStringLiteral("n")))
            .arg(r.integer(QStringLiteral("d")))
            .arg(unbalanced)
            .arg(moved.toString(), implied.toString())
            .arg(run.failed));
    removeBenchBills();
    // Only failed writers change the exit status; the other figures are for the reader to compare.
    return run.failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set is kept, so the windows can still be shown on a real screen.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QStringList a = app.arguments();
    // The options come out of the list first, so that profileOrUsage sees the connection arguments
    // without them.
    const int writers = bench::takeOption(a, "--writers", QStringLiteral("0")).toInt();
    // Writer numbers start at 0, so -1 stands for a run that is not a writer process.
    const int writer = bench::takeOption(a, "--writer", QStringLiteral("-1")).toInt();
    const int bills = bench::takeOption(a, "--bills", QStringLiteral("500")).toInt();
    const std::optional<db::ConnectionProfile> named = bench::profileOrUsage(a, "bench_sales",
                                                                             " [--writers N [--bills M]]");
    if (!named)
        return 2;
    const db::ConnectionProfile profile = *named;
    try {
        gConnection.open(profile);
        core::LoadAppConfig();
        // The book names only the sale and cash accounts.
        core::gSaleExpenseAccount = 420002;
        // Both accounts are set after the configuration is loaded and before the writer branch, so
        // the writer processes post with them as well.
        core::gSaleDiscountAccount = 520002;
        // A writer process ends here, with its bills saved and no heading or timings printed.
        if (writer >= 0)
            return runWriter(writer, bills);
        say(QStringLiteral("engine: %1").arg(bench::engineName()));
        if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toLongLong() == 0) {
            say(QStringLiteral("the book is empty: run bench_ledger on it first"));
            return 2;
        }
        if (writers > 0) {
            // Child processes inherit the environment, so the password is put there before the
            // writers start.
            if (!profile.password.isEmpty())
                qputenv("TAVO_BENCH_PGPASSWORD", profile.password.toUtf8());
            const int status = runWriters(bench::connectionArgs(a, profile), writers, bills);
            gConnection.close();
            return status;
        }
        timings();
        gConnection.close();
    } catch (const db::Error &e) {
        // A database error from any step above ends up here and is printed with its SQL; in a
        // writer process the exit status 1 marks the failure.
        say(QStringLiteral("error: %1\n%2").arg(e.message(), e.sql()));
        return 1;
    }
    return 0;
}
