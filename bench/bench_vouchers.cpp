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

#include "benchcommon.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using db::gConnection;
using money::Money;
using namespace vouchers;

namespace {

using bench::report;
using bench::say;
using bench::timeIt;

const QString kRemarks = QStringLiteral("bench vouchers");

// Ten debits and ten credits on the book's generated accounts.
JournalVoucher journal20()
{
    JournalVoucher v;
    v.session = core::gCurrentSessionID;
    v.number = Money(1);
    v.date = core::gWorkDate;
    v.remarks = kRemarks;
    for (int l = 0; l < 10; ++l) {
        v.lines.append({120001 + 5 * l, QString(), Money::fromUnits(100 + l), ledger::Side::Dr, QStringLiteral("debit")});
        v.lines.append({210001 + 5 * l, QString(), Money::fromUnits(100 + l), ledger::Side::Cr, QStringLiteral("credit")});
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
    for (int l = 0; l < 3; ++l)
        v.lines.append({120001 + (k + l) % 300, QString(), 0, QString(), Money::fromUnits(10 + l) + Money::fromRaw(2500),
                        QStringLiteral("line %1").arg(l)});
    return v;
}

void removeBenchVouchers() { bench::removeDocuments(kRemarks); }

void timings()
{
    // The journal window's navigation query, and what one click does: the
    // move, then the shown voucher's lines.
    const QString jv = QStringLiteral("SELECT Voucher.VoucherID, Voucher.VoucherDate, Voucher.VoucherNo, Voucher.SessionID, "
                                      "Voucher.Remarks, Voucher.ReadOnly FROM Voucher WHERE Voucher.VoucherPrefix = 'JV-' "
                                      "AND Voucher.SessionID = :session");
    const core::NavigationQuery q{jv, QString(), QStringLiteral("Voucher"), QStringLiteral("VoucherID"),
                                  {{"session", core::gCurrentSessionID}}};
    db::Recordset rs;
    core::NavigationState st;
    auto click = [&](qint64 mode) {
        core::MoveRecord(q, rs, st, mode, core::KeyMatch::Exact);
        loadJournalLines(st.CurrentID);
    };
    click(core::NavNewest);
    say(QStringLiteral("  journal vouchers in the session: %1").arg(st.RecCount));
    report(QStringLiteral("journal: newest (opening the window)"), timeIt(20, [&] { click(core::NavNewest); }));
    report(QStringLiteral("journal: First"), timeIt(20, [&] { click(core::NavFirst); }));
    report(QStringLiteral("journal: Last"), timeIt(20, [&] { click(core::NavLast); }));
    const qint64 middle = st.MinID + (st.MaxID - st.MinID) / 2;
    report(QStringLiteral("journal: Next from the middle"), timeIt(20, [&] {
               st.CurrentID = middle;
               click(core::NavNext);
           }));
    report(QStringLiteral("journal: Previous from the middle"), timeIt(20, [&] {
               st.CurrentID = middle;
               click(core::NavPrevious);
           }));
    report(QStringLiteral("journal: Go to a number"), timeIt(20, [&] {
               const QVariant id = gConnection.scalar(
                   QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherNo = :no AND SessionID = :s"),
                   {{"no", QStringLiteral("JV-1000")}, {"s", core::gCurrentSessionID}});
               click(id.toLongLong());
           }));

    const JournalVoucher v = journal20();
    report(QStringLiteral("journal: save a 20-line voucher"), timeIt(30, [&] { postJournal(v); }));
    // The same statements without the commit's write to disk.
    report(QStringLiteral("journal: the same, its statements alone"), timeIt(30, [&] {
               db::Transaction t(gConnection);
               postJournal(v);
               t.rollback();
           }));
    const qint64 saved = gConnection.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE Remarks = :r"),
                                            {{"r", kRemarks}}).toLongLong();
    report(QStringLiteral("journal: update a 20-line voucher"), timeIt(30, [&] { repostJournal(saved, v); }));
    report(QStringLiteral("cash receipt: save a 3-line voucher"), timeIt(30, [&] { postCash(receipt(1)); }));
    removeBenchVouchers();
}

int runWriter(int writer, int vouchers)
{
    int failed = 0;
    for (int k = 0; k < vouchers; ++k) {
        try {
            postCash(receipt(writer * vouchers + k));
        } catch (const db::Error &e) {
            ++failed;
            say(QStringLiteral("failed: %1").arg(e.message()));
        }
    }
    say(QStringLiteral("failed %1").arg(failed));
    return failed ? 1 : 0;
}

int runWriters(const QStringList &connectArgs, int writers, int vouchers)
{
    say(QStringLiteral("two workstations: %1 processes saving %2 cash receipts each").arg(writers).arg(vouchers));
    removeBenchVouchers();
    const bench::WritersRun run = bench::runWriterProcesses(
        connectArgs + QStringList{QStringLiteral("--vouchers"), QString::number(vouchers)}, writers);
    const bench::SavedDocuments saved = bench::savedDocuments(kRemarks, 4);
    say(QStringLiteral("  %1 s: %2 vouchers, %3 distinct numbers, %4 unbalanced or short, %5 writers failed")
            .arg(run.seconds, 0, 'f', 2).arg(saved.count).arg(saved.distinctNumbers)
            .arg(saved.unbalanced).arg(run.failed));
    removeBenchVouchers();
    return run.failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments();
    const int writers = bench::takeOption(a, "--writers", QStringLiteral("0")).toInt();
    const int writer = bench::takeOption(a, "--writer", QStringLiteral("-1")).toInt();
    const int vouchers = bench::takeOption(a, "--vouchers", QStringLiteral("500")).toInt();
    const std::optional<db::ConnectionProfile> chosen = bench::profileFrom(a);
    if (!chosen) {
        say(QStringLiteral("usage: bench_vouchers sqlite <file> | postgres <host> <port> <database> <user> [password] "
                           "[--writers N [--vouchers M]]"));
        return 2;
    }
    const db::ConnectionProfile profile = *chosen;
    try {
        gConnection.open(profile);
        core::LoadAppConfig();
        if (writer >= 0)
            return runWriter(writer, vouchers);
        say(QStringLiteral("engine: %1").arg(gConnection.isSqlite() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL")));
        if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong() == 0) {
            say(QStringLiteral("the book is empty: run bench_ledger on it first"));
            return 2;
        }
        if (writers > 0) {
            const int status = runWriters(bench::connectionArgs(a, profile), writers, vouchers);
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
