// The ledger's core look-ups and one posting, timed on a synthetic book of
// a million vouchers. Run on demand (scripts/bench.sh); it asserts nothing.
//
//   bench_ledger sqlite <file>                 (the file is made if missing)
//   bench_ledger postgres <host> <port> <database> <user> [password]
//
// With --writers N [--seconds S] it runs only the contention benchmark: N
// processes, each a workstation on its own connection, post documents
// through the save path as fast as they can for S seconds (35 by default);
// it reports saves, failures, and numbers repeated or skipped.
#include "core/appconfig.h"
#include "core/navigation.h"
#include "core/schema.h"
#include "core/storedprocs.h"
#include "ledger/accounts.h"
#include "ledger/items.h"
#include "ledger/posting.h"
#include "ledger/totals.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using db::gConnection;
using money::Money;

namespace {

using bench::say;
using bench::timeIt;

constexpr int kVouchers = 1000000;
constexpr int kSessions = 3;
// generate() makes kAccounts - 1 = 1999 of them, since the cash account 110001 is not inserted
// there. The SQL for the lines has that 1999 written out as its modulus, so the two must change
// together.
constexpr int kAccounts = 2000; // detail accounts, cash included
constexpr int kItems = 5000;
// The first accounts generated under heads 420000 and 520000 (k = 3 and k = 4), so they exist only
// as long as generate() numbers accounts this way.
constexpr qint64 kSale = 420001, kPurchase = 520001;

// The k-th generated detail account (k from 0): spread over five heads.
QString accountExpr(const QString &k)
{
    // Must give the same numbers as the account loop in generate(), or lines would point at
    // accounts that do not exist: k = 7 gives 310000 + 1 + 1 = 310002 in both. The SQL modulo is
    // doubled here and folded to a single sign after arg(); modulos inside k are single already
    // and pass unchanged.
    return QStringLiteral("((CASE (%1) %% 5 WHEN 0 THEN 120000 WHEN 1 THEN 210000 WHEN 2 THEN 310000 "
                          "WHEN 3 THEN 420000 ELSE 520000 END) + 1 + (%1) / 5)")
        .arg(k)
        .replace(QLatin1String("%%"), QLatin1String("%"));
}

QString addDays(const QString &dateParam, const QString &days)
{
    // SQLite has no date type and adds days through a text modifier such as '+12 days'; PostgreSQL
    // adds a whole number to a DATE.
    return gConnection.isSqlite() ? QStringLiteral("date(%1, '+' || (%2) || ' days')").arg(dateParam, days)
                                  : QStringLiteral("(CAST(%1 AS DATE) + (%2))").arg(dateParam, days);
}

// Fills an empty book: chart and items row by row, then for each session one INSERT ... SELECT for
// the vouchers and three for their lines, all computed from a row number. No random numbers are
// used, so books generated from the same starting session are alike.
void generate()
{
    QElapsedTimer t, whole;
    t.start();
    whole.start();
    // Nothing is stored before the commit far below. main() generates only when Voucher is empty,
    // so a half-filled book, if it were kept, would pass for a finished one on the next run.
    db::Transaction tx(gConnection);
    const QString heads[] = {QStringLiteral("120000"), QStringLiteral("210000"), QStringLiteral("310000"),
                             QStringLiteral("420000"), QStringLiteral("520000")};
    const char *types[] = {"ASSETS", "LIABILITIES", "EQUITY", "REVENUES", "EXPENSES"};
    for (int h = 0; h < 5; ++h)
        gConnection.execute(
            QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, "
                           "AccountLevel, ReadOnly) VALUES (:no, :t, :type, 'General', :p, 2, 1)"),
            {{"no", heads[h].toLongLong()},
             {"t", QStringLiteral("Head %1").arg(h)},
             {"type", QString::fromLatin1(types[h])},
             {"p", (h + 1) * 100000}});
    // Accounts are dealt to the five heads in turn: k = 0 to 4 give 120001, 210001, 310001, 420001
    // and 520001, and k = 5 gives 120002.
    for (int k = 0; k < kAccounts - 1; ++k) {
        const qint64 no = heads[k % 5].toLongLong() + 1 + k / 5;
        gConnection.execute(
            QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, "
                           "AccountLevel) VALUES (:no, :t, :type, 'Detail', :p, 3)"),
            {{"no", no},
             {"t", QStringLiteral("Account %1").arg(no)},
             {"type", QString::fromLatin1(types[k % 5])},
             {"p", heads[k % 5].toLongLong()}});
    }
    for (int g = 1; g <= 10; ++g)
        gConnection.execute(
            QStringLiteral("INSERT INTO Groups (GroupID, GroupCode, GroupName, Type) VALUES (:g, :g, :n, 1)"),
            {{"g", g}, {"n", QStringLiteral("Group %1").arg(g)}});
    for (int i = 1; i <= kItems; ++i)
        gConnection.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemCode, ItemName, GroupID, SRate, PRate) "
                                           "VALUES (:i, :i, :n, :g, 120, 100)"),
                            {{"i", i}, {"n", QStringLiteral("Item %1").arg(i)}, {"g", 1 + i % 10}});
    gConnection.execute(
        QStringLiteral("INSERT INTO AppConfig (Cash, SaleAccount, PurchaseAccount) VALUES (110001, :s, :p)"),
        {{"s", kSale}, {"p", kPurchase}});

    // Two earlier sessions; the current one is the newest.
    const qint32 current =
        gConnection.scalar(QStringLiteral("SELECT SessionID FROM SessionInfo WHERE CurrentSession = 1")).toInt();
    const QDate currentFrom = gConnection
                                  .query(QStringLiteral("SELECT SessionFrom FROM SessionInfo WHERE SessionID = :s"),
                                         {{"s", current}})
                                  .date(QStringLiteral("SessionFrom"));
    std::vector<std::pair<qint32, QDate>> sessions;
    // Oldest first, with the current session added last, so voucher IDs rise with the sessions'
    // dates. back = 2 gives the session starting two years before the current one, with code 12.
    for (int back = kSessions - 1; back >= 1; --back) {
        const QDate from = currentFrom.addYears(-back);
        sessions.emplace_back(
            qint32(gConnection.insertReturning(
                QStringLiteral("INSERT INTO SessionInfo (SessionCode, SessionTitle, SessionFrom, SessionTo, "
                               "CurrentSession) VALUES (:c, :t, :f, :to, 0) RETURNING SessionID"),
                {{"c", 10 + back},
                 {"t", QStringLiteral("%1 - %2").arg(from.year()).arg(from.year() + 1)},
                 {"f", from},
                 {"to", from.addYears(1).addDays(-1)}})),
            from);
    }
    sessions.emplace_back(current, currentFrom);
    for (const auto &s : sessions)
        core::sp_InsertIntoSessionBalances(s.first);
    // restart() returns the time so far and starts again, so each message covers its own stage;
    // whole runs on for the total.
    say(QStringLiteral("  chart, items and sessions: %1 ms").arg(t.restart()));

    // Rounded up so that no voucher is lost: 1,000,000 over 3 gives 333,334, and the std::min
    // below leaves 333,332 for the last session.
    const int perSession = (kVouchers + kSessions - 1) / kSessions;
    // Counts i from 0 to :last inside the database, so a session's vouchers take one statement
    // rather than one each.
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :last) ");
    for (int s = 0; s < kSessions; ++s) {
        const int first = s * perSession;
        const int count = std::min(perSession, kVouchers - first);
        // i restarts at 0 in each session and base shifts it to book-wide IDs: the second
        // session's first voucher is 333334 + 0 + 1 = 333335. Voucher numbers come from i alone,
        // so each session begins again at 1: i = 12 gives kind 2, 'CR-', and 12 / 5 + 1 = 3, so
        // CR-3, dated 12 days after the session's start.
        const db::Params p{
            {"last", count - 1}, {"base", first}, {"session", sessions[s].first}, {"from", sessions[s].second}};
        // Five kinds in turn; serials count per kind within the session.
        gConnection.execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, SessionID, Remarks) ") + numbers
                + QStringLiteral(
                      "SELECT :base + i + 1, %1, (CASE i % 5 WHEN 0 THEN 'JV-' WHEN 1 THEN 'CP-' WHEN 2 THEN 'CR-' "
                      "WHEN 3 THEN 'SI-' ELSE 'PI-' END) || CAST(i / 5 + 1 AS VARCHAR(12)), :session, 'bench' FROM n")
                      .arg(addDays(QStringLiteral(":from"), QStringLiteral("i % 365"))),
            p);
        // Voucher IDs are set explicitly, so the line statements can work out the same ID again
        // without looking it up.
        const QString v = QStringLiteral("(:base + i + 1)");
        // The voucher's place in the whole book, from 0. The cast to BIGINT matters on PostgreSQL,
        // where a product such as g * 104729 would overflow a 32-bit integer.
        const QString g = QStringLiteral("(CAST(:base AS BIGINT) + i)");
        // From 100 to 1096.75, in quarters: g = 1001 gives 100 + 4 + 0.25 = 104.25. The space
        // after a modulo sign must stay, as arg() would read a sign followed by a digit as a place
        // marker.
        const QString amount = QStringLiteral("(100 + %1 % 997 + (%1 % 4) * 0.25)").arg(g);
        const QString second = QStringLiteral("(50 + %1 % 331)").arg(g);
        const QString kind = QStringLiteral("(%1 % 5)").arg(QStringLiteral("i"));
        // First line: a sale credits the sale account, a purchase debits the
        // purchase account (both with an item); the rest debit a party.
        gConnection.execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks, ItemID, Qty, Rate) ")
                + numbers
                + QStringLiteral(
                      "SELECT %1, CASE %2 WHEN 3 THEN %3 WHEN 4 THEN %4 ELSE %5 END, %6, "
                      "CASE %2 WHEN 3 THEN 'Cr' ELSE 'Dr' END, 'line 1', "
                      "CASE WHEN %2 >= 3 THEN 1 + (%7 * 31) % %8 END, CASE WHEN %2 >= 3 THEN 1 + %7 % 10 ELSE 0 END, 0 FROM n")
                      .arg(v, kind, QString::number(kSale), QString::number(kPurchase),
                           accountExpr(QStringLiteral("(%1 * 7919) % 1999").arg(g)), amount, g,
                           QString::number(kItems)),
            p);
        // Seven vouchers in ten get this line, on the same side as the first. The third line adds
        // the second amount under the same test, g % 10 < 7; change one without the other and
        // vouchers no longer balance.
        gConnection.execute(
            QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) ") + numbers
                + QStringLiteral(
                      "SELECT %1, %2, %3, CASE %4 WHEN 3 THEN 'Cr' ELSE 'Dr' END, 'line 2' FROM n WHERE %5 % 10 < 7")
                      .arg(v, accountExpr(QStringLiteral("(%1 * 104729) % 1999").arg(g)), second, kind, g),
            p);
        // The balancing line: cash on nine vouchers in ten.
        gConnection.execute(
            QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) ") + numbers
                + QStringLiteral(
                      "SELECT %1, CASE WHEN %2 % 10 = 9 THEN %3 ELSE 110001 END, "
                      "%4 + CASE WHEN %2 % 10 < 7 THEN %5 ELSE 0 END, CASE %6 WHEN 3 THEN 'Dr' ELSE 'Cr' END, 'line 3' FROM n")
                      .arg(v, g, accountExpr(QStringLiteral("(%1 * 31337) % 1999").arg(g)), amount, second, kind),
            p);
        say(QStringLiteral("  session %1: %2 vouchers, %3 ms").arg(s + 1).arg(count).arg(t.restart()));
    }
    tx.commit();
    say(QStringLiteral("  commit: %1 ms").arg(t.restart()));
    // The IDs were inserted explicitly, which does not move PostgreSQL's sequence; without this
    // the next posted voucher would be given an ID already in use.
    if (!gConnection.isSqlite())
        gConnection.query(QStringLiteral(
            "SELECT setval(pg_get_serial_sequence('voucher', 'voucherid'), (SELECT MAX(VoucherID) FROM Voucher))"));
    // Gives the query planner figures for the tables just filled; otherwise the timings could rest
    // on plans chosen for empty tables.
    for (const char *table : {"Accounts", "SessionBalances", "Voucher", "VoucherDetails", "Items", "Groups",
                              "SessionInfo", "AccountTotals"})
        gConnection.execute(QStringLiteral("ANALYZE ") + QLatin1String(table));
    say(QStringLiteral("  analyze: %1 ms").arg(t.restart()));
    say(QStringLiteral("  generated in %1 ms").arg(whole.elapsed()));
}

void report(const QString &what, double ms) { say(QStringLiteral("  %1 %2 ms").arg(what, -44).arg(ms, 9, 'f', 3)); }

// A 20-line document: nineteen debits and the cash credit that balances them.
std::vector<ledger::PostingLine> benchLines()
{
    // The debits are 100 to 118, on accounts 120001 to 120019, so cash is credited 2071. The total
    // is summed from the lines rather than written out, so the document stays balanced if they
    // change.
    std::vector<ledger::PostingLine> lines;
    Money total;
    for (int l = 0; l < 19; ++l) {
        ledger::PostingLine d;
        d.account = 120001 + l;
        d.side = ledger::Side::Dr;
        d.amount = Money::fromUnits(100 + l);
        d.remarks = QStringLiteral("line");
        total += d.amount;
        lines.push_back(d);
    }
    ledger::PostingLine cash;
    cash.account = 110001;
    cash.side = ledger::Side::Cr;
    cash.amount = total;
    cash.remarks = QStringLiteral("cash");
    lines.push_back(cash);
    return lines;
}

ledger::DocumentHeader benchHeader(const QString &prefix, const QDate &date, const QString &remarks)
{
    ledger::DocumentHeader h;
    h.prefix = prefix;
    h.columns = {{"VoucherDate", date}, {"Remarks", remarks}};
    return h;
}

// Marks the contention run's vouchers. runContention deletes by this text, so nothing else in the
// book may use it.
const QString kWriterRemarks = QStringLiteral("bench writers");

// One workstation of the contention run. Every fourth save writes two
// numbered documents in one transaction.
int runWriter(int writer, double seconds, const QDate &date)
{
    const auto lines = benchLines();
    int saves = 0, failed = 0;
    QMap<QString, int> codes;
    QDeadlineTimer deadline(qint64(seconds * 1000));
    // k starts at the writer's number, so the double saves of different writers fall out of step:
    // writer 0 makes its first at its fourth save, writer 3 at once.
    for (int k = writer; !deadline.hasExpired(); ++k) {
        try {
            db::runInTransaction(gConnection, [&] {
                ledger::postDocument(benchHeader(QStringLiteral("BW"), date, kWriterRemarks), lines);
                if (k % 4 == 3)
                    ledger::postDocument(benchHeader(QStringLiteral("BX"), date, kWriterRemarks), lines);
            });
        } catch (const db::Error &e) {
            // A failed save is counted under the database's own error code and not tried again
            // here; the loop goes on with the next one.
            ++failed;
            ++codes[e.nativeCode()];
        }
        // Counts attempts, failed ones included, so failed is a part of saves and not an addition
        // to it.
        ++saves;
    }
    QStringList seen;
    for (auto it = codes.constBegin(); it != codes.constEnd(); ++it)
        seen << QStringLiteral("%1x%2").arg(it.value()).arg(it.key());
    // The parent process reads this line from standard output, so its wording must match the
    // regular expression in runContention. A code met three times appears as 3x and the code.
    say(QStringLiteral("saves %1 failed %2 %3").arg(saves).arg(failed).arg(seen.join(u',')));
    return 0;
}

// Starts the writers as processes of this same program, adds up the line each prints, then checks
// the voucher numbers in the book and removes what was posted. The connection must be open and the
// configuration loaded, as the check reads the current session.
int runContention(const QStringList &connectArgs, int writers, double seconds)
{
    say(QStringLiteral("contention: %1 writers for %2 s").arg(writers).arg(seconds));
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        // Errors go straight to the terminal, while standard output is kept back to be parsed.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 connectArgs
                     + QStringList{QStringLiteral("--writer"), QString::number(w), QStringLiteral("--seconds"),
                                   QString::number(seconds)});
        procs.push_back(std::move(p));
    }
    static const QRegularExpression line(QStringLiteral("saves (\\d+) failed (\\d+) ?(.*)"));
    int saves = 0, failed = 0;
    QStringList codes;
    for (auto &p : procs) {
        // Waits without a time limit. The writers run side by side, so waiting for them in turn
        // costs no extra time.
        p->waitForFinished(-1);
        const auto m = line.match(QString::fromUtf8(p->readAllStandardOutput()));
        // A writer that could not start or connect prints no such line; it is reported and left
        // out of the sums.
        if (!m.hasMatch()) {
            say(QStringLiteral("  a writer gave no result"));
            continue;
        }
        saves += m.captured(1).toInt();
        failed += m.captured(2).toInt();
        if (!m.captured(3).trimmed().isEmpty())
            codes << m.captured(3).trimmed();
    }
    say(QStringLiteral("  saves %1 (%2 per second), failed %3 (%4 %)%5")
            .arg(saves)
            .arg(saves / seconds, 0, 'f', 1)
            .arg(failed)
            .arg(saves ? 100.0 * failed / saves : 0.0, 0, 'f', 2)
            .arg(codes.isEmpty() ? QString() : QStringLiteral(", codes ") + codes.join(u' ')));
    // A repeat shows as more rows than distinct numbers, a gap as a highest number above the count
    // of distinct ones. Serials 1, 2, 2, 4 give n = 4, d = 3 and high = 4: one repeated, one
    // skipped. The count of gaps relies on numbering that starts at 1.
    for (const char *prefix : {"BW-", "BX-"}) {
        db::Recordset r = gConnection.query(
            QStringLiteral(
                "SELECT COUNT(*) AS n, COUNT(DISTINCT VoucherSerial) AS d, MAX(VoucherSerial) AS high FROM Voucher "
                "WHERE SessionID = :s AND VoucherPrefix = :p"),
            {{"s", core::gCurrentSessionID}, {"p", QString::fromLatin1(prefix)}});
        say(QStringLiteral("  %1 documents %2, repeated numbers %3, skipped numbers %4")
                .arg(QLatin1String(prefix))
                .arg(r.integer("n"))
                .arg(r.integer("n") - r.integer("d"))
                .arg(r.integer("high") - r.integer("d")));
    }
    // Comes after the check above, which needs these rows. Lines go before vouchers, as they are
    // found through the vouchers' remark.
    gConnection.execute(
        QStringLiteral(
            "DELETE FROM VoucherDetails WHERE VoucherID IN (SELECT VoucherID FROM Voucher WHERE Remarks = :r)"),
        {{"r", kWriterRemarks}});
    gConnection.execute(QStringLiteral("DELETE FROM Voucher WHERE Remarks = :r"), {{"r", kWriterRemarks}});
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments();
    // Options of the contention run, taken off the connection's arguments.
    const int writers = bench::takeOption(a, "--writers", QStringLiteral("0")).toInt();
    // -1 stands for no writer, because 0 is the first writer's number.
    const int writer = bench::takeOption(a, "--writer", QStringLiteral("-1")).toInt();
    const double seconds = bench::takeOption(a, "--seconds", QStringLiteral("35")).toDouble();
    const std::optional<db::ConnectionProfile> named = bench::profileOrUsage(a, "bench_ledger",
                                                                             " [--writers N [--seconds S]]");
    if (!named)
        return 2;
    const db::ConnectionProfile profile = *named;
    // A writer process started by runContention. It opens the connection directly, as the parent
    // has already been through openBook.
    if (writer >= 0) {
        try {
            gConnection.open(profile);
            core::LoadAppConfig();
            return runWriter(writer, seconds, core::gSessionStartDate.addDays(180));
        } catch (const db::Error &e) {
            say(QStringLiteral("error: %1").arg(e.message()));
            return 1;
        }
    }
    try {
        bench::openBook(profile);
        const qint64 have = gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong();
        say(QStringLiteral("engine: %1").arg(bench::engineName()));
        // The contention run takes the book as it is (its lines need no
        // accounts) and leaves it so.
        if (writers > 0) {
            core::LoadAppConfig();
            // The writers get the password through their environment, not
            // their command line.
            if (!profile.password.isEmpty())
                qputenv("TAVO_BENCH_PGPASSWORD", profile.password.toUtf8());
            const int status = runContention(bench::connectionArgs(a, profile), writers, seconds);
            gConnection.close();
            return status;
        }
        if (have == 0) {
            say(QStringLiteral("generating %1 vouchers ...").arg(kVouchers));
            generate();
        }
        say(QStringLiteral("book: %1 vouchers, %2 lines, %3 accounts, %4 items")
                .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong())
                .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")).toLongLong())
                .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNature = 'Detail'"))
                         .toLongLong())
                .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toLongLong()));
        // Comes after generate(), which writes the configuration row and the earlier sessions; the
        // session and dates used below are read once this is done.
        core::LoadAppConfig();
        const qint32 s = core::gCurrentSessionID;
        const QDate mid = core::gSessionStartDate.addDays(180);
        // The first generated account (k = 0), which gets a small share of the lines; cash gets
        // one from nine vouchers in ten.
        const qint64 typical = 120001;
        const qint64 cashLines = gConnection
                                     .scalar(
                                         QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE AccountNo = 110001"))
                                     .toLongLong();
        const qint64 typicalLines = gConnection
                                        .scalar(
                                            QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE AccountNo = :a"),
                                            {{"a", typical}})
                                        .toLongLong();
        say(QStringLiteral("lines: cash %1, typical account %2").arg(cashLines).arg(typicalLines));

        report(QStringLiteral("GetAccountBalance, typical, before a date"),
               timeIt(50, [&] { ledger::GetAccountBalance(typical, mid, s, false); }));
        report(QStringLiteral("GetAccountBalance, typical, whole session"),
               timeIt(50, [&] { ledger::GetAccountBalance(typical, mid, s, true); }));
        report(QStringLiteral("GetAccountBalanceBefore, typical"),
               timeIt(50, [&] { ledger::GetAccountBalanceBefore(typical, mid, s); }));
        report(QStringLiteral("GetAccountBalance, cash, whole session"),
               timeIt(5, [&] { ledger::GetAccountBalance(110001, mid, s, true); }));
        report(QStringLiteral("GetAccountBalanceBefore, cash"),
               timeIt(5, [&] { ledger::GetAccountBalanceBefore(110001, mid, s); }));
        // The last day of a one-year session, so that "before" it takes in all days but one.
        const QDate lastDay = core::gSessionStartDate.addYears(1).addDays(-1);
        report(QStringLiteral("GetAccountBalanceBefore, cash, last day"),
               timeIt(50, [&] { ledger::GetAccountBalanceBefore(110001, lastDay, s); }));
        report(QStringLiteral("accountTotals, cash, one month"),
               timeIt(50, [&] { ledger::accountTotals(110001, s, mid.addDays(-30), mid); }));
        report(QStringLiteral("accountTotals, typical, one month"),
               timeIt(50, [&] { ledger::accountTotals(typical, s, mid.addDays(-30), mid); }));
        report(QStringLiteral("sessionTotals, every account, before a date"),
               timeIt(20, [&] { ledger::sessionTotals(s, mid); }));
        report(QStringLiteral("sessionTotals, every account, before the last day"),
               timeIt(20, [&] { ledger::sessionTotals(s, lastDay); }));
        report(QStringLiteral("sessionTotals, every account, whole session"),
               timeIt(20, [&] { ledger::sessionTotals(s, QDate()); }));
        // The same figures summed from the lines, as a trial balance would
        // read them without the kept totals.
        report(
            QStringLiteral("every account before a date, from the lines"), timeIt(3, [&] {
                // The outer joins keep accounts with no opening balance or no lines. The date test
                // is strict, so the day itself is left out.
                gConnection.query(
                    QStringLiteral(
                        "SELECT a.AccountNo, o.OpeningBal, x.Debit, x.Credit FROM Accounts a "
                        "LEFT JOIN SessionBalances o ON o.AccountNo = a.AccountNo AND o.SessionID = :s "
                        "LEFT JOIN (SELECT d.AccountNo, SUM(CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE 0 END) AS Debit, "
                        "SUM(CASE WHEN d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 END) AS Credit "
                        "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
                        "WHERE v.SessionID = :s AND v.VoucherDate < :d GROUP BY d.AccountNo) x ON x.AccountNo = a.AccountNo "
                        "WHERE a.AccountNature = 'Detail' ORDER BY a.AccountNo"),
                    {{"s", s}, {"d", mid}});
            }));
        report(QStringLiteral("NextVoucherNo(\"SI\")"),
               timeIt(200, [&] { ledger::NextVoucherNo(QStringLiteral("SI")); }));
        report(QStringLiteral("GetItemStock, whole session"),
               timeIt(50, [&] { ledger::GetItemStock(42, mid, s, true); }));

        const QString jv = QStringLiteral(
            " SELECT Voucher.VoucherID, Voucher.VoucherDate, Voucher.VoucherNo, Voucher.SessionID, "
            " Voucher.Remarks, Voucher.ReadOnly  FROM Voucher Where Voucher.VoucherNo like  'JV-%' And SessionID = :session");
        db::Recordset rs;
        // Carried from call to call: the move to the newest comes first, and the middle key is
        // then worked out from the MinID and MaxID held here.
        core::NavigationState st;
        // The journal's query as its window writes it (a LIKE on the number),
        // and the same filter on the indexed prefix column.
        const QString jvPrefix = QString(jv).replace(QStringLiteral("Voucher.VoucherNo like  'JV-%'"),
                                                     QStringLiteral("Voucher.VoucherPrefix = 'JV-'"));
        for (const QString &base : {jv, jvPrefix}) {
            const QString form = base == jv ? QStringLiteral("(LIKE)") : QStringLiteral("(prefix)");
            // mode takes either a Nav constant or a record's key, as the go-to timing below shows.
            auto nav = [&](qint64 mode) {
                core::MoveRecord(
                    {base, QString(), QStringLiteral("Voucher"), QStringLiteral("VoucherID"), {{"session", s}}}, rs, st,
                    mode);
            };
            report(QStringLiteral("NavigateRecord, newest ") + form, timeIt(10, [&] { nav(core::NavNewest); }));
            // A midpoint by arithmetic, not looked up, so it may be the ID of another kind of
            // voucher.
            const qint64 middleKey = st.MinID + (st.MaxID - st.MinID) / 2;
            report(QStringLiteral("NavigateRecord, go to a key ") + form, timeIt(10, [&] { nav(middleKey); }));
            report(QStringLiteral("NavigateRecord, next ") + form, timeIt(10, [&] {
                       // Set back before each run; otherwise each Next would start from where the
                       // last one ended and the runs would time different steps.
                       st.CurrentID = middleKey;
                       nav(core::NavNext);
                   }));
        }

        const auto lines = benchLines();
        // Each run commits a real voucher marked 'bench post'; the deletes below find them by that
        // text, so the remark must match.
        report(QStringLiteral("post one 20-line document"), timeIt(20, [&] {
                   db::runInTransaction(gConnection, [&] {
                       ledger::postDocument(benchHeader(QStringLiteral("TV"), mid, QStringLiteral("bench post")),
                                            lines);
                   });
               }));
        // The statements alone: on SQLite the commit's write to disk is
        // most of a save.
        report(QStringLiteral("post one 20-line document, rolled back"), timeIt(20, [&] {
                   // The transaction is opened by hand instead of through runInTransaction, so
                   // that it can end in a rollback and leave nothing to delete.
                   db::Transaction t(gConnection);
                   ledger::postDocument(benchHeader(QStringLiteral("TV"), mid, QStringLiteral("bench post")), lines);
                   t.rollback();
               }));
        // Leave the book as it was generated, so runs compare.
        gConnection.execute(QStringLiteral(
            "DELETE FROM VoucherDetails WHERE VoucherID IN (SELECT VoucherID FROM Voucher WHERE Remarks = 'bench post')"));
        gConnection.execute(QStringLiteral("DELETE FROM Voucher WHERE Remarks = 'bench post'"));
        QElapsedTimer checked;
        checked.start();
        // Runs after the deletes, so it also covers whether the kept totals followed the lines
        // that were posted and removed.
        const auto differences = ledger::checkTotals();
        say(QStringLiteral("  recount of every total: %1 differences, %2 ms")
                .arg(differences.size())
                .arg(checked.elapsed()));
        gConnection.close();
    } catch (const db::Error &e) {
        say(QStringLiteral("error: %1\n%2").arg(e.message(), e.sql()));
        return 1;
    }
    return 0;
}
