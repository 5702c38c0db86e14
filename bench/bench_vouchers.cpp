// The vouchers on the benchmark book (made by bench_ledger): saving a
// 20-line journal voucher, the journal window's navigation, and two
// workstations saving cash receipts at once. Run on demand
// (scripts/bench.sh); it asserts nothing.
//
//   bench_vouchers sqlite <file>
//   bench_vouchers postgres <host> <port> <database> <user> [password]
//   ... --writers 2 --vouchers 500     only the two-workstation run
#include "core/appconfig.h"
#include "core/navigation.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "vouchers/cashvoucher.h"
#include "vouchers/journal.h"

#include "benchsupport.h"

#include <QCoreApplication>

using db::gConnection;
using money::Money;
using namespace vouchers;
using bench::report;
using bench::say;
using bench::timeIt;

namespace {

// Both builders below stamp their vouchers with this text, and counting, finding the updated
// voucher and deleting all go by it alone. A voucher of the book with the same remarks would be
// counted and removed too.
const QString kRemarks = QStringLiteral("bench vouchers");

// Ten debits and ten credits on the book's generated accounts.
JournalVoucher journal20()
{
    JournalVoucher v;
    v.session = core::gCurrentSessionID;
    v.number = Money(1);
    v.date = core::gWorkDate;
    v.remarks = kRemarks;
    // Each pass adds a debit and a credit of the same amount, 100 to 109, so both sides total 1045
    // and the voucher balances. The accounts step by 5: 120001, 120006, up to 120046, and likewise
    // from 210001.
    for (int l = 0; l < 10; ++l) {
        v.lines.append(
            {120001 + 5 * l, QString(), Money::fromUnits(100 + l), ledger::Side::Dr, QStringLiteral("debit")});
        v.lines.append(
            {210001 + 5 * l, QString(), Money::fromUnits(100 + l), ledger::Side::Cr, QStringLiteral("credit")});
    }
    return v;
}

CashVoucher receipt(int k)
{
    CashVoucher v;
    v.kind = CashKind::Receipt;
    v.session = core::gCurrentSessionID;
    v.number = Money(1);
    v.date = core::gWorkDate;
    v.remarks = kRemarks;
    // k shifts the three accounts within 120001 to 120300 and wraps there: k = 299 takes 120300,
    // 120001 and 120002.
    for (int l = 0; l < 3; ++l)
        v.lines.append({120001 + (k + l) % 300, QString(), 0, QString(),
                        Money::fromUnits(10 + l) + Money::fromRaw(2500), QStringLiteral("line %1").arg(l)});
    return v;
}

void removeBenchVouchers() { bench::removeDocuments(kRemarks); }

void timings()
{
    // The journal window's navigation query, and what one click does: the
    // move, then the shown voucher's lines.
    const QString jv = QStringLiteral(
        "SELECT Voucher.VoucherID, Voucher.VoucherDate, Voucher.VoucherNo, Voucher.SessionID, "
        "Voucher.Remarks, Voucher.ReadOnly FROM Voucher WHERE Voucher.VoucherPrefix = 'JV-' "
        "AND Voucher.SessionID = :session");
    const core::NavigationQuery q{
        jv, QString(), QStringLiteral("Voucher"), QStringLiteral("VoucherID"), {{"session", core::gCurrentSessionID}}};
    db::Recordset rs;
    core::NavigationState st;
    // The state is shared by reference, so a click starts from where the one before it left off.
    // Both the move and the loading of the lines count in the time.
    auto click = [&](qint64 mode) {
        core::MoveRecord(q, rs, st, mode, core::KeyMatch::Exact);
        loadJournalLines(st.CurrentID);
    };
    // This first move fills the state, whose count is printed next and whose lowest and highest
    // IDs give the middle further down.
    click(core::NavNewest);
    say(QStringLiteral("  journal vouchers in the session: %1").arg(st.RecCount));
    report(QStringLiteral("journal: newest (opening the window)"), timeIt(20, [&] { click(core::NavNewest); }));
    report(QStringLiteral("journal: First"), timeIt(20, [&] { click(core::NavFirst); }));
    report(QStringLiteral("journal: Last"), timeIt(20, [&] { click(core::NavLast); }));
    // Halfway between the IDs, not between the positions in the list: 1000 and 5001 give 3000.
    const qint64 middle = st.MinID + (st.MaxID - st.MinID) / 2;
    report(QStringLiteral("journal: Next from the middle"), timeIt(20, [&] {
               // Set back in every run; otherwise the 21 runs, warm-up included, would each start
               // one voucher further on.
               st.CurrentID = middle;
               click(core::NavNext);
           }));
    report(QStringLiteral("journal: Previous from the middle"), timeIt(20, [&] {
               st.CurrentID = middle;
               click(core::NavPrevious);
           }));
    report(QStringLiteral("journal: Go to a number"), timeIt(20, [&] {
               // The time includes this lookup of the ID by number. The ID then goes to the move
               // in the place where the other clicks pass a navigation constant.
               const QVariant id = gConnection.scalar(
                   QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherNo = :no AND SessionID = :s"),
                   {{"no", QStringLiteral("JV-1000")}, {"s", core::gCurrentSessionID}});
               click(id.toLongLong());
           }));

    const JournalVoucher v = journal20();
    // The warm-up saves as well, so 31 vouchers are posted here, and they stay until the removal
    // at the end.
    report(QStringLiteral("journal: save a 20-line voucher"), timeIt(30, [&] { postJournal(v); }));
    // The same statements without the commit's write to disk.
    report(QStringLiteral("journal: the same, its statements alone"), timeIt(30, [&] {
               db::Transaction t(gConnection);
               postJournal(v);
               t.rollback();
           }));
    // Needs the saves above: it takes the newest voucher with the bench remarks, which the update
    // then rewrites in every run with the same lines.
    const qint64 saved = gConnection
                             .scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE Remarks = :r"),
                                     {{"r", kRemarks}})
                             .toLongLong();
    report(QStringLiteral("journal: update a 20-line voucher"), timeIt(30, [&] { repostJournal(saved, v); }));
    report(QStringLiteral("cash receipt: save a 3-line voucher"), timeIt(30, [&] { postCash(receipt(1)); }));
    removeBenchVouchers();
}

// Runs in a writer process. Each writer gets its own range of n: with 500 vouchers, writer 1 saves
// 500 to 999 and starts at account 120201, while writer 0 starts at 120001.
int runWriter(int writer, int vouchers)
{
    return bench::writeDocuments(writer * vouchers, vouchers, [](int n) { postCash(receipt(n)); });
}

int runWriters(const QStringList &connectArgs, const db::ConnectionProfile &profile, int writers, int vouchers)
{
    say(QStringLiteral("two workstations: %1 processes saving %2 cash receipts each").arg(writers).arg(vouchers));
    // Vouchers left by a run that broke off would otherwise be counted among this run's.
    removeBenchVouchers();
    QElapsedTimer t;
    t.start();
    // The writers are this same program, started again with a writer number, so the measured
    // seconds include their start and their opening of the book.
    const int failedProcs = bench::runWriterProcesses(connectArgs, profile, writers,
                                                      {QStringLiteral("--vouchers"), QString::number(vouchers)});
    const double seconds = t.nsecsElapsed() / 1e9;
    // Expects four detail rows per receipt, one more than the three lines it is built with; any
    // other number counts as short. It must be read before the removal below.
    const bench::SavedDocuments saved = bench::savedDocuments(kRemarks, 4);
    say(QStringLiteral("  %1 s: %2 vouchers, %3 distinct numbers, %4 unbalanced or short, %5 writers failed")
            .arg(seconds, 0, 'f', 2)
            .arg(saved.count)
            .arg(saved.distinctNumbers)
            .arg(saved.unbalanced)
            .arg(failedProcs));
    removeBenchVouchers();
    // Only failed processes change the exit code; repeated numbers or unbalanced vouchers are just
    // printed.
    return failedProcs ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A writer number leads to runWriter, a writer count above 0 to runWriters, and neither to the
    // timings. Wrong arguments or an empty book end with 2.
    return bench::documentBench(app.arguments(), "bench_vouchers", runWriter, runWriters, timings);
}
