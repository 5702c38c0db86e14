// The purchase documents on the benchmark book (made by bench_ledger, with
// its 5,000 items and 2,000 accounts): saving and updating a 20-line
// purchase invoice, opening the purchase invoice window, and two
// workstations saving purchase invoices at once. Run on demand
// (scripts/bench.sh); it asserts nothing.
//
//   bench_purchase sqlite <file>
//   bench_purchase postgres <host> <port> <database> <user> [password]
//   ... --writers 2 --vouchers 500     only the two-workstation run
#include "core/appconfig.h"
#include "ledger/items.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "purchase/frm_purchasedocument.h"
#include "purchase/purchasedocument.h"

#include "benchsupport.h"

#include <QApplication>
#include <QMap>
#include <QTest>

using db::gConnection;
using money::Money;
using namespace purchase;
using bench::report;
using bench::say;
using bench::timeIt;

namespace {

const QString kRemarks = QStringLiteral("bench purchase");
constexpr qint64 kSupplier = 210001;
// The writers buy from a few items only, so that their purchase-rate
// updates meet.
constexpr int kContendedItems = 12;

PurchaseLine itemLine(qint64 item, Money qty, Money rate)
{
    return {item, QString::number(item), QStringLiteral("Item %1").arg(item), qty, rate, lineAmount(qty, rate)};
}

// Twenty items from the k-th on, some cash paid.
PurchaseDocument invoice20(int k)
{
    PurchaseDocument d;
    d.date = core::gWorkDate;
    d.number = Money(1);
    d.party = kSupplier;
    d.remarks = kRemarks;
    d.cash = Money::fromUnits(500);
    for (int l = 0; l < 20; ++l)
        d.lines.append(
            itemLine(1 + (k + l) % 5000, Money::fromUnits(l + 1), Money::fromUnits(100 + l) + Money::fromRaw(2500)));
    return d;
}

// The writers' invoice: three of the contended items, in an order that
// differs from one invoice to the next.
PurchaseDocument contendedInvoice(int k)
{
    PurchaseDocument d;
    d.date = core::gWorkDate;
    d.number = Money(1);
    d.party = kSupplier;
    d.remarks = kRemarks;
    for (int l = 0; l < 3; ++l)
        d.lines.append(
            itemLine(1 + (k * 5 + l * 7) % kContendedItems, Money::fromUnits(1 + l), Money::fromUnits(50 + k % 10)));
    return d;
}

void removeBenchDocuments() { bench::removeDocuments(kRemarks); }

void timings()
{
    int k = 0;
    report(QStringLiteral("purchase invoice: save 20 lines"), timeIt(30, [&] { postPurchase(invoice20(k += 20)); }));
    report(QStringLiteral("purchase invoice: the same, its statements alone"), timeIt(30, [&] {
               db::Transaction t(gConnection);
               postPurchase(invoice20(k += 20));
               t.rollback();
           }));
    const qint64 saved = gConnection
                             .scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE Remarks = :r"),
                                     {{"r", kRemarks}})
                             .toLongLong();
    report(QStringLiteral("purchase invoice: update 20 lines"),
           timeIt(30, [&] { repostPurchase(saved, invoice20(k += 20)); }));
    removeBenchDocuments();

    say(QStringLiteral("  items %1, detail accounts %2")
            .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toLongLong())
            .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNature = 'Detail'"))
                     .toLongLong()));
    // From the window's making to its first activation done: the lists,
    // the navigation and the newest document shown.
    report(QStringLiteral("purchase invoice window: open"), timeIt(5, [] {
               auto *w = new frm_PurchaseInvoice;
               w->show();
               w->activateWindow();
               if (!QTest::qWaitFor([w] { return w->Loaded; }, 20000))
                   say(QStringLiteral("  the window did not load"));
               delete w;
           }));
}

int runWriter(int writer, int vouchers)
{
    return bench::writeDocuments(writer * vouchers, vouchers, [](int n) { postPurchase(contendedInvoice(n)); });
}

QMap<int, Money> stockOfContendedItems()
{
    QMap<int, Money> stock;
    for (int i = 1; i <= kContendedItems; ++i)
        stock[i] = ledger::GetItemStock(i, core::gWorkDate, core::gCurrentSessionID, true);
    return stock;
}

int runWriters(const QStringList &connectArgs, const db::ConnectionProfile &profile, int writers, int vouchers)
{
    say(QStringLiteral("two workstations: %1 processes saving %2 purchase invoices each").arg(writers).arg(vouchers));
    removeBenchDocuments();
    const QMap<int, Money> before = stockOfContendedItems();
    QMap<int, Money> bought;
    for (int k = 0; k < writers * vouchers; ++k)
        for (const PurchaseLine &l : contendedInvoice(k).lines)
            bought[int(l.itemId)] += l.qty;
    QElapsedTimer t;
    t.start();
    const int failedProcs = bench::runWriterProcesses(connectArgs, profile, writers,
                                                      {QStringLiteral("--vouchers"), QString::number(vouchers)});
    const double seconds = t.nsecsElapsed() / 1e9;
    const bench::SavedDocuments saved = bench::savedDocuments(kRemarks);
    const QMap<int, Money> after = stockOfContendedItems();
    int stockWrong = 0;
    for (int i = 1; i <= kContendedItems; ++i)
        if (after[i] - before[i] != bought.value(i))
            ++stockWrong;
    say(QStringLiteral(
            "  %1 s: %2 invoices, %3 distinct numbers, %4 unbalanced, %5 of %6 items' stock wrong, %7 writers failed")
            .arg(seconds, 0, 'f', 2)
            .arg(saved.count)
            .arg(saved.distinctNumbers)
            .arg(saved.unbalanced)
            .arg(stockWrong)
            .arg(kContendedItems)
            .arg(failedProcs));
    removeBenchDocuments();
    return failedProcs || stockWrong ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return bench::documentBench(app.arguments(), "bench_purchase", runWriter, runWriters, timings);
}
