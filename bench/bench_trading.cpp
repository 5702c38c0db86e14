// The trading invoice on the benchmark book (made by bench_ledger): saving
// a 20-parcel invoice, opening the window over the book's items and
// accounts, and two workstations saving invoices at once. Run on demand;
// it asserts nothing.
//
//   bench_trading sqlite <file>
//   bench_trading postgres <host> <port> <database> <user> [password]
//   ... --writers 2 --invoices 500     only the two-workstation run
#include "core/appconfig.h"
#include "ledger/items.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "trading/frm_tradinginvoice.h"

#include "benchsupport.h"

#include <QApplication>
#include <QTest>

using db::gConnection;
using money::Money;
using namespace trading;

namespace {

using bench::report;
using bench::say;
using bench::timeIt;

// Marks the benchmark's own vouchers. The update finds its voucher by it, and the counting and the
// removal go by it too, so no real voucher in the book may carry it.
const QString kRemarks = QStringLiteral("bench trading");

// The settlement posts to the book's generated detail accounts.
void configureAccounts()
{
    // Raised before each use: the sale commission account gets 310001 and the cash account, last
    // in the list, 310008.
    qint64 next = 310000;
    for (qint64 *setting : {&core::gSaleCommissionAccount, &core::gPurchaseCommissionAccount, &core::gLabourOPAccount,
                            &core::gLabourAccount, &core::gFreightAccount, &core::gMunshianaAccount,
                            &core::gOtherExpAccount, &core::gCashAccount})
        *setting = ++next;
}

// The same k always builds the same invoice. Purchasers run through 120001 to 120300 and items
// through 1 to 4000, both wrapping round: k = 1 takes purchasers 120002 to 120021 and items 21 to
// 40, and k = 200 is back at item 1.
TradingInvoice invoice20(int k)
{
    TradingInvoice inv;
    inv.date = core::gWorkDate;
    inv.number = Money(1);
    inv.vehicleNo = QStringLiteral("TRK 77");
    inv.supplier = 210001;
    inv.store = 210002;
    inv.remarks = kRemarks;
    inv.charges = {Money(2), Money(1), Money(2), Money(500), Money(100), Money(1000), Money(50), Money(300)};
    for (int l = 0; l < 20; ++l) {
        Parcel p;
        p.purchaser = 120001 + (k + l) % 300;
        p.itemId = 1 + (k * 20 + l) % 4000;
        p.itemTitle = QStringLiteral("item");
        p.lotNo = QString::number(l);
        p.qty = Money(10 + l);
        p.rate = Money(100 + k % 7);
        p.commissionPerUnit = Money(1);
        // Needs the quantity, rate and commission set above, and must come before the append,
        // which copies the parcel.
        computeFigures(p);
        inv.parcels.append(p);
    }
    return inv;
}

// Also called before a workstation run, since invoices left by a broken-off run would be counted
// with the new ones.
void removeBenchInvoices() { bench::removeDocuments(kRemarks); }

void timings()
{
    const TradingInvoice v = invoice20(1);
    report(QStringLiteral("trading: save a 20-parcel invoice"), timeIt(30, [&] { postTradingInvoice(v); }));
    // The same statements without the commit's write to disk.
    report(QStringLiteral("trading: the same, its statements alone"), timeIt(30, [&] {
               // The rollback undoes each save, so this timing leaves no vouchers behind; the
               // update below works on one saved by the first timing.
               db::Transaction t(gConnection);
               postTradingInvoice(v);
               t.rollback();
           }));
    const qint64 saved = gConnection
                             .scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE Remarks = :r"),
                                     {{"r", kRemarks}})
                             .toLongLong();
    // Rewrites one voucher with the same contents each time, so the book does not grow between
    // runs.
    report(QStringLiteral("trading: update a 20-parcel invoice"), timeIt(30, [&] { repostTradingInvoice(saved, v); }));
    // The window loads lists of items and accounts, so its time is read against these counts.
    say(QStringLiteral("  items %1, accounts %2")
            .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toLongLong())
            .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts")).toLongLong()));
    report(QStringLiteral("trading: open the window (lists, newest invoice)"), timeIt(5, [] {
               auto *w = new frm_TradingInvoice;
               w->show();
               w->activateWindow();
               // Runs events until the window reports itself loaded. The result is not looked at:
               // a window that takes longer than 20 seconds is counted with that wait. Closing and
               // deleting are in the time as well.
               QTest::qWaitFor([w] { return w->Loaded; }, 20000);
               w->close();
               delete w;
           }));
    removeBenchInvoices();
}

// One workstation's share, run in a process of its own. The start number keeps the writers apart:
// with 500 invoices each, writer 1 starts at 500, whose parcels go to purchasers 120201 to 120220
// with items 2001 to 2020.
int runWriter(int writer, int invoices)
{
    return bench::writeDocuments(writer * invoices, invoices, [](int n) { postTradingInvoice(invoice20(n)); });
}

int runWriters(const QStringList &connectArgs, int writers, int invoices)
{
    say(QStringLiteral("workstations: %1 processes saving %2 trading invoices each").arg(writers).arg(invoices));
    removeBenchInvoices();
    // Parcels post to purchasers, not to the stock accounts.
    auto stock = [] { return ledger::GetItemStock(1, core::gWorkDate, core::gCurrentSessionID, true).toPlainString(); };
    // Item 1 is among the parcels of every invoice whose number divides by 200, so a posting to
    // its stock would show when the figure is read again after the run.
    const QString stockBefore = stock();
    const bench::WritersRun run = bench::runWriterProcesses(
        connectArgs + QStringList{QStringLiteral("--invoices"), QString::number(invoices)}, writers);
    // Read before the removal below. Two writers of 500 should give 1000 invoices and 1000
    // distinct numbers; fewer distinct ones mean that two invoices share a number.
    const bench::SavedDocuments saved = bench::savedDocuments(kRemarks, 0);
    say(QStringLiteral("  %1 s: %2 invoices, %3 distinct numbers, %4 unbalanced, %5 writers failed, stock %6")
            .arg(run.seconds, 0, 'f', 2)
            .arg(saved.count)
            .arg(saved.distinctNumbers)
            .arg(saved.unbalanced)
            .arg(run.failed)
            .arg(stock() == stockBefore ? QStringLiteral("unchanged") : QStringLiteral("CHANGED")));
    removeBenchInvoices();
    // Only a failed writer changes the exit status; shared numbers, unbalanced vouchers and a
    // changed stock are just printed.
    return run.failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList a = app.arguments();
    // The options are taken out first, so that profileFrom finds only the connection's arguments.
    // Without --writers the timings run; a --writer of 0 or more makes this process one of the
    // workstations.
    const int writers = bench::takeOption(a, "--writers", QStringLiteral("0")).toInt();
    const int writer = bench::takeOption(a, "--writer", QStringLiteral("-1")).toInt();
    const int invoices = bench::takeOption(a, "--invoices", QStringLiteral("500")).toInt();
    const std::optional<db::ConnectionProfile> chosen = bench::profileFrom(a);
    if (!chosen) {
        say(QStringLiteral("usage: bench_trading sqlite <file> | postgres <host> <port> <database> <user> [password] "
                           "[--writers N [--invoices M]]"));
        return 2;
    }
    const db::ConnectionProfile profile = *chosen;
    try {
        gConnection.open(profile);
        core::LoadAppConfig();
        // Comes after LoadAppConfig, which would otherwise overwrite these accounts, and before
        // the writer branch, because each workstation process posts to them too.
        configureAccounts();
        if (writer >= 0)
            return runWriter(writer, invoices);
        say(QStringLiteral("engine: %1")
                .arg(gConnection.isSqlite() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL")));
        // The invoices name accounts and items by fixed numbers that bench_ledger generates, so an
        // empty book is turned away with status 2.
        if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong() == 0) {
            say(QStringLiteral("the book is empty: run bench_ledger on it first"));
            return 2;
        }
        if (writers > 0) {
            const int status = runWriters(bench::connectionArgs(a, profile), writers, invoices);
            gConnection.close();
            return status;
        }
        timings();
        gConnection.close();
    } catch (const db::Error &e) {
        say(QStringLiteral("error: %1\n%2").arg(e.message(), e.sql()));
        return 1;
    }
    return 0;
}
