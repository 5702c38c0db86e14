// The totals the database keeps: right after every kind of change, after
// rollbacks, random work, two writers at once, an upgrade and a killed
// writer; and the reads built on them, against sums of the lines.
#include "books.h"
#include "core/appconfig.h"
#include "core/schema.h"
#include "core/totals.h"
#include "ledger/accounts.h"
#include "ledger/totals.h"
#include "platform/db/savepath.h"
#include "programclock.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <barrier>
#include <map>
#include <memory>

using db::gConnection;
using money::Money;
using namespace testsupport;

namespace {

// The parse result is dereferenced without a look, so pass only literals that are valid amounts.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Turns the differences checkTotals finds into the text a failed check prints, one per row. A
// positive line number marks a voucher line whose own copy of date or session is wrong. Otherwise
// the entry is a kept total, shown beside what the lines add up to.
QString describe(const std::vector<ledger::TotalsDifference> &diffs)
{
    QStringList out;
    for (const auto &d : diffs)
        if (d.line > 0)
            out << QStringLiteral("line %1 keeps %2 in session %3, its voucher says %4 in session %5")
                       .arg(d.line)
                       .arg(d.keptDate.toString(Qt::ISODate))
                       .arg(d.keptSession)
                       .arg(d.voucherDate.toString(Qt::ISODate))
                       .arg(d.voucherSession);
        else
            out << QStringLiteral("session %1 account %2 period %3/%4: kept %5 %6 %7, counted %8 %9 %10")
                       .arg(d.session)
                       .arg(d.account)
                       .arg(d.periodKind)
                       .arg(d.period)
                       .arg(d.keptDebit.toPlainString(), d.keptCredit.toPlainString())
                       .arg(d.keptLines)
                       .arg(d.countedDebit.toPlainString(), d.countedCredit.toPlainString())
                       .arg(d.countedLines);
    return out.join(u'\n');
}

// A macro rather than a function, because QVERIFY2 returns from the function it stands in, and
// that must be the test itself. The do-while keeps diffs_ in its own scope and makes one statement
// of it, so it can be used several times in a test and after an if without braces.
#define VERIFY_TOTALS_RIGHT()                                                                                          \
    do {                                                                                                               \
        const auto diffs_ = ledger::checkTotals();                                                                     \
        QVERIFY2(diffs_.empty(), qPrintable(describe(diffs_)));                                                        \
    } while (false)

// What the lines themselves say, summed the slow way: the account's lines
// in the session (every session for 0) dated from `from` and before
// `before`; an invalid date leaves that bound open.
struct Counted {
    // Tells an account without lines from one whose lines cancel out; both have equal sums, but
    // only the first may have no balance at all.
    qint64 lines = 0;
    Money debit, credit;
};
Counted counted(qint64 account, qint32 session, const QDate &from, const QDate &before)
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS n, SUM(CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE 0 END) AS dr, "
                                 "SUM(CASE WHEN d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 END) AS cr "
                                 "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
                                 "WHERE d.AccountNo = :a");
    db::Params p{{"a", account}};
    // Session 0 adds no condition, so the lines of every session are summed together.
    if (session != 0) {
        sql += QStringLiteral(" AND v.SessionID = :s");
        p.insert(QStringLiteral("s"), session);
    }
    // A comparison with a NULL date is not true in SQL, so either bound also leaves out the lines
    // of undated vouchers. Only with both bounds open do they count: the 7 of voucher 4 shows in a
    // whole session but never in a dated part of it.
    if (from.isValid()) {
        sql += QStringLiteral(" AND v.VoucherDate >= :from");
        p.insert(QStringLiteral("from"), from);
    }
    if (before.isValid()) {
        sql += QStringLiteral(" AND v.VoucherDate < :before");
        p.insert(QStringLiteral("before"), before);
    }
    db::Recordset r = gConnection.query(sql, p);
    return {r.integer("n"), r.money("dr"), r.money("cr")};
}

// Gives no value when the account has no opening row, which is not the same as an opening of zero.
// For session 0 the openings of the sessions are added: 110003 gives -20, though only the previous
// session has one for it.
std::optional<Money> openingOf(qint64 account, qint32 session)
{
    // The parameter s is passed in both cases, although the text for session 0 does not name it.
    db::Recordset r = gConnection.query(
        session == 0 ? QStringLiteral("SELECT SUM(OpeningBal) AS o FROM SessionBalances WHERE AccountNo = :a")
                     : QStringLiteral(
                         "SELECT SUM(OpeningBal) AS o FROM SessionBalances WHERE AccountNo = :a AND SessionID = :s"),
        {{"a", account}, {"s", session}});
    return r.isNull("o") ? std::nullopt : std::optional<Money>(r.money("o"));
}

// The accounts in ascending number order, the order in which the known answers of the
// sessionTotals test list them too.
QList<qint64> detailAccounts()
{
    QList<qint64> out;
    for (db::Recordset r = gConnection.query(
             QStringLiteral("SELECT AccountNo FROM Accounts WHERE AccountNature = 'Detail' ORDER BY AccountNo"));
         !r.eof(); r.moveNext())
        out << r.integer("AccountNo");
    return out;
}

QList<std::pair<qint32, QDate>> sessions()
{
    QList<std::pair<qint32, QDate>> out;
    for (db::Recordset r =
             gConnection.query(QStringLiteral("SELECT SessionID, SessionFrom FROM SessionInfo ORDER BY SessionID"));
         !r.eof(); r.moveNext())
        out << std::pair{qint32(r.integer("SessionID")), r.date("SessionFrom")};
    return out;
}

// Every read built on the totals gives what the lines give: balances,
// every account's totals and one account's period (each session and all
// of them), the current balances. QCOMPAREs return early on a difference.
void compareReadsWithLines()
{
    const QList<qint64> accounts = detailAccounts();
    auto all = sessions();
    // Session 0, every session together, has no start of its own, so it borrows the first
    // session's start for the day offsets below. At least one session must exist.
    all << std::pair{qint32(0), all.first().second};
    for (const auto &[session, from] : all) {
        // The date is an exclusive bound: offset 1 counts the first day only, and 365 takes in the
        // last day of a 365-day session while 364 leaves it out. 9999 stands for no date, the
        // whole session with its undated lines.
        for (int offset : {-1, 0, 1, 31, 45, 364, 365, 9999}) {
            const QDate date = offset == 9999 ? QDate() : from.addDays(offset);
            // Keyed by account, so the comparison does not depend on the order in which
            // sessionTotals returns its rows.
            std::map<qint64, ledger::AccountTotals> byAccount;
            for (const auto &t : ledger::sessionTotals(session, date))
                byAccount[t.account] = t;
            // An account left out must show here, since byAccount[a] below would quietly add an
            // empty entry for it.
            QCOMPARE(qsizetype(byAccount.size()), accounts.size());
            for (qint64 a : accounts) {
                const Counted c = counted(a, session, QDate(), date);
                const auto opening = openingOf(a, session);
                const auto &t = byAccount[a];
                QCOMPARE(t.opening, opening.value_or(Money()));
                QCOMPARE(t.debit, c.debit);
                QCOMPARE(t.credit, c.credit);
                // For every session together only the sums above are compared; the balance reads
                // below are asked for one real session at a time.
                if (session == 0)
                    continue;
                // With no lines the balance is the opening, or nothing if there is none. As soon
                // as a line counts, a missing opening is taken as zero. For 110002 over the whole
                // loaded session this gives 500.5 + 1234.57 - 7.0001 = 1728.0699.
                const std::optional<Money> expected = c.lines == 0 ? opening
                                                                   : std::optional<Money>(opening.value_or(Money())
                                                                                          + c.debit - c.credit);
                // With the last argument true the whole session is wanted and the date sets no
                // limit, so the session's start serves as a filler.
                const QDate asked = date.isValid() ? date : from;
                QCOMPARE(ledger::GetAccountBalance(a, asked, session, !date.isValid()), expected);
                // Unlike GetAccountBalance, this read answers zero where there is neither an
                // opening nor a line.
                if (date.isValid())
                    QCOMPARE(ledger::GetAccountBalanceBefore(a, date, session), expected.value_or(Money()));
            }
        }
        for (qint64 a : accounts) {
            const auto opening = openingOf(a, session).value_or(Money());
            // Day offsets of from and to, both days included. A negative from leaves the start
            // open and 400 leaves the end open. The cases hold a single day, a to before its from,
            // and a period open at both ends. An open end goes only with an open start here:
            // accountTotals then counts undated lines, but counted would drop them because of its
            // from bound.
            const std::pair<int, int> periods[] = {{1, 40}, {31, 31}, {45, 10}, {0, 364}, {-5, 3}, {-1, 400}};
            for (const auto &[f, t] : periods) {
                const QDate pf = f < 0 ? QDate() : from.addDays(f);
                const QDate pt = t == 400 ? QDate() : from.addDays(t);
                const ledger::PeriodTotals got = ledger::accountTotals(a, session, pf, pt);
                // What lies before the period goes into its opening. With an open start nothing
                // does, and the opening stays the account's own.
                const Counted before = pf.isValid() ? counted(a, session, QDate(), pf) : Counted{};
                // The period's last day belongs to it while counted excludes its upper bound,
                // hence the extra day. A to before its from must give zero sums, not an error.
                const Counted in = pf.isValid() && pt.isValid() && pt < pf
                                       ? Counted{}
                                       : counted(a, session, pf, pt.isValid() ? pt.addDays(1) : QDate());
                // The period's opening is the balance carried into it: for 110002 from day 3 it is
                // 500.5 + 1234.57 = 1735.07.
                QCOMPARE(got.opening, opening + before.debit - before.credit);
                QCOMPARE(got.debit, in.debit);
                QCOMPARE(got.credit, in.credit);
            }
        }
        if (session == 0)
            continue;
        // The current balance covers the whole session, so both bounds of counted stay open and
        // undated lines are in it.
        for (db::Recordset r = gConnection.query(QStringLiteral("SELECT AccountNo, OpeningBal, CurrentBalance "
                                                                "FROM CurrentAccountsBalance WHERE SessionID = :s"),
                                                 {{"s", session}});
             !r.eof(); r.moveNext()) {
            const Counted whole = counted(r.integer("AccountNo"), session, QDate(), QDate());
            QCOMPARE(r.money("CurrentBalance"), r.money("OpeningBal") + whole.debit - whole.credit);
        }
    }
}

// A failed QCOMPARE leaves only compareReadsWithLines, and the test would go on. Asking
// currentTestFailed afterwards makes the test return as well.
#define COMPARE_READS_WITH_LINES()                                                                                     \
    do {                                                                                                               \
        compareReadsWithLines();                                                                                       \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// Every total as text, to see that nothing moved.
QStringList totalsRows()
{
    QStringList out;
    // The fixed order makes equal totals give equal lists. Amounts are taken as raw integers, so
    // the smallest change shows, and the number of lines is part of the text too.
    for (db::Recordset r = gConnection.query(QStringLiteral(
             "SELECT SessionID, AccountNo, PeriodKind, Period, DebitRaw, CreditRaw, Lines FROM vw_AccountTotals "
             "ORDER BY SessionID, AccountNo, PeriodKind, Period"));
         !r.eof(); r.moveNext())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(r.integer("SessionID"))
                   .arg(r.integer("AccountNo"))
                   .arg(r.integer("PeriodKind"))
                   .arg(r.integer("Period"))
                   .arg(r.integer("DebitRaw"))
                   .arg(r.integer("CreditRaw"))
                   .arg(r.integer("Lines"));
    return out;
}

// A plain INSERT on the program's connection that gives neither date nor session, so the line's
// copy of them is left to the database. It checks nothing itself, which lets
// linesWithoutTheirVoucher name a voucher that does not exist. Returns the new line's number.
qint64 addLineRaw(qint64 voucher, qint64 account, const char *side, Money amount)
{
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (:v, :a, :m, :s) "
                       "RETURNING VoucherDetailID"),
        {{"v", voucher}, {"a", account}, {"m", amount.toVariant()}, {"s", QString::fromLatin1(side)}});
}

} // namespace

// The tests work on a book from loadBook in a FreshDatabase, reached through gConnection. The
// usual pattern is to change the lines or vouchers, let checkTotals recount what the database
// keeps, and then compare the reads with sums taken straight from the lines. Two tests hold fixed
// answers instead, and these do not depend on either of those checks.
class TestTotals : public QObject {
    Q_OBJECT

    qint32 current = 0, previous = 0;
    // Set by loadBook together with current and previous, and valid only for the book loaded last.
    // The _data functions run before a book is loaded, so they hold day offsets or named
    // placeholders instead of dates.
    QDate start;

    // Two sessions; vouchers 1 and 2 in different months of the current
    // one, 3 in the previous one, 4 without a date. Lines 1..8 in order.
    void loadBook()
    {
        // The current session comes with the new database; only the previous one has to be added.
        current = currentSession();
        start = sessionStart();
        // The program's own idea of the current session is a global, so it has to follow each new
        // book.
        core::gCurrentSessionID = current;
        // Ends the day before the current session begins, so the two meet without a gap or an
        // overlap.
        previous = addSession(QStringLiteral("previous"), start.addYears(-1), start.addDays(-1));
        addAccount(110002, QStringLiteral("Ali Traders"));
        addAccount(110003, QStringLiteral("Bank"));
        // Gets neither an opening nor a line, so the reads have to list an account that has
        // nothing in it.
        addAccount(110004, QStringLiteral("Idle"));
        // Openings are signed: a debit balance is positive, a credit balance negative.
        setOpening(110002, m("500.5"));
        setOpening(110003, m("-20"), previous);
        // The SQL in the test rows names vouchers and lines by number, which holds only while they
        // are added in this order to an empty database. Add new ones after the existing ones.
        const qint64 v1 = addVoucher(QStringLiteral("JV-1"), start.addDays(2));
        const qint64 v2 = addVoucher(QStringLiteral("JV-2"), start.addDays(40));
        const qint64 v3 = addVoucher(QStringLiteral("JV-5"), start.addDays(-30), previous);
        const qint64 v4 = addVoucher(QStringLiteral("JV-3"), QDate());
        addLine(v1, 110002, QStringLiteral("Dr"), m("1234.57"));
        addLine(v1, 110001, QStringLiteral("Cr"), m("1234.57"));
        // The smallest amount used here. Added to the 99999999.9999 below it makes exactly
        // 100000000 for 110003 over both sessions, a carry through every place that any rounding
        // would spoil.
        addLine(v2, 110002, QStringLiteral("Cr"), m("0.0001"));
        addLine(v2, 110003, QStringLiteral("Dr"), m("0.0001"));
        addLine(v3, 110003, QStringLiteral("Dr"), m("99999999.9999"));
        addLine(v3, 110001, QStringLiteral("Cr"), m("99999999.9999"));
        // These two lines have no date, so they count in a whole session or in a period with an
        // open end, but never before a given day.
        addLine(v4, 110001, QStringLiteral("Dr"), m("7"));
        addLine(v4, 110002, QStringLiteral("Cr"), m("7"));
    }

    // The tests that only read share one book.
    std::unique_ptr<FreshDatabase> readOnlyBook;
    // Loads the book on the first call and leaves it for the later rows. As current, previous and
    // start belong to the book loaded last, no other book may be loaded while this one is in use.
    void useReadOnlyBook()
    {
        if (!readOnlyBook) {
            readOnlyBook = std::make_unique<FreshDatabase>();
            loadBook();
        }
    }

    // Values for every placeholder the test statements use. The whole set is passed each time,
    // though a statement may name only some of them or none.
    db::Params dates() const
    {
        return {{"s", current},
                {"p", previous},
                {"sameMonth", start.addDays(20)},
                {"otherMonth", start.addDays(75)},
                {"lastDay", start.addYears(1).addDays(-1)},
                {"previousDay", start.addDays(-100)}};
    }

private slots:
    void init()
    {
        // Qt calls init before each data row. Any test but the two readers makes its own database,
        // so the shared one is given up first. A new test that only reads has to be named here to
        // keep the book between its rows; renaming one of the two needs a change here as well.
        const QByteArray f = QTest::currentTestFunction();
        if (f != "sessionTotals" && f != "accountTotals")
            readOnlyBook.reset();
    }
    // Needed when one of the two reading tests runs last, as no further init then gives up the
    // book.
    void cleanupTestCase() { readOnlyBook.reset(); }

    // Each row is a list of statements run in order on a newly loaded book. The placeholders are
    // filled in by dates() when the test runs.
    void keptThroughChanges_data()
    {
        QTest::addColumn<QStringList>("statements");
        auto row = [](const char *name, std::initializer_list<const char *> sql) {
            QStringList l;
            for (const char *s : sql)
                l << QString::fromLatin1(s);
            QTest::newRow(name) << l;
        };
        // No statement at all: the book's own inserts must already have left the totals right.
        row("as loaded", {});
        // The second line has an amount of zero: it moves no sum, yet it is one more line, and the
        // number of lines is kept too.
        row("lines added",
            {"INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (1, 110003, 12.3456, 'Dr')",
             "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (4, 110003, 0, 'Cr')"});
        row("a line deleted", {"DELETE FROM VoucherDetails WHERE VoucherDetailID = 1"});
        row("every line of an account deleted", {"DELETE FROM VoucherDetails WHERE AccountNo = 110002"});
        // No total may remain, but openings must still be read.
        row("every line deleted", {"DELETE FROM VoucherDetails"});
        // Only the difference may move: 110001's credit falls from 1234.57 to 999.9999, by
        // 234.5701.
        row("amount changed", {"UPDATE VoucherDetails SET Amount = 999.9999 WHERE VoucherDetailID = 2"});
        // The amount has to leave the credit and enter the debit, so the balance of 110001 moves
        // by twice the amount, 2469.14.
        row("side changed", {"UPDATE VoucherDetails SET DrOrCr = 'Dr' WHERE VoucherDetailID = 2"});
        row("account changed", {"UPDATE VoucherDetails SET AccountNo = 110004 WHERE VoucherDetailID = 1"});
        row("line moved to another month's voucher",
            {"UPDATE VoucherDetails SET VoucherID = 2 WHERE VoucherDetailID = 1"});
        // Voucher 3 lies in the previous session, so the line changes its date and session without
        // either being named in the statement.
        row("line moved to another session", {"UPDATE VoucherDetails SET VoucherID = 3 WHERE VoucherDetailID = 1"});
        row("line moved to the undated voucher", {"UPDATE VoucherDetails SET VoucherID = 4 WHERE VoucherDetailID = 3"});
        // Voucher, account, amount and side all differ afterwards, so the old values must be taken
        // out of one place and the new ones put into another.
        row("everything of a line changed at once",
            {"UPDATE VoucherDetails SET VoucherID = 3, AccountNo = 110004, Amount = 0.5, DrOrCr = 'Dr' WHERE VoucherDetailID = 2"});
        // All eight lines change at once, across three accounts and both sessions.
        row("many lines in one statement", {"UPDATE VoucherDetails SET Amount = Amount * 3 + 0.0001"});
        // The two changes cancel out, and the totals must end where they began.
        row("changed and changed back", {"UPDATE VoucherDetails SET Amount = 1 WHERE VoucherDetailID = 1",
                                         "UPDATE VoucherDetails SET Amount = 1234.57 WHERE VoucherDetailID = 1"});
        row("narration only", {"UPDATE VoucherDetails SET Remarks = 'corrected'"});
        // Number 1 exists, so the insert becomes an update. The debit of 1234.57 for 110002 goes,
        // a credit of 5 for 110003 under voucher 2 comes, and the row first offered for insertion
        // must not be counted as well.
        row("a line rewritten by an upsert",
            {"INSERT INTO VoucherDetails (VoucherDetailID, VoucherID, AccountNo, Amount, DrOrCr) VALUES (1, 2, 110003, 5, 'Cr') "
             "ON CONFLICT (VoucherDetailID) DO UPDATE SET VoucherID = excluded.VoucherID, AccountNo = excluded.AccountNo, "
             "Amount = excluded.Amount, DrOrCr = excluded.DrOrCr"});
        // From day 2 to day 20: the period ending on day 3 that compareReadsWithLines asks for no
        // longer holds these lines, so reads must heed the day and not just the month.
        row("date moved within the month", {"UPDATE Voucher SET VoucherDate = :sameMonth WHERE VoucherID = 1"});
        row("date moved to another month", {"UPDATE Voucher SET VoucherDate = :otherMonth WHERE VoucherID = 1"});
        // In a year of 365 days this is offset 364: the read before offset 364 must leave the
        // voucher out and the one before 365 must count it.
        row("date moved to the session's last day", {"UPDATE Voucher SET VoucherDate = :lastDay WHERE VoucherID = 2"});
        row("voucher moved to another session",
            {"UPDATE Voucher SET SessionID = :p, VoucherDate = :previousDay WHERE VoucherID = 1"});
        // Voucher 3 keeps a date 30 days before the current session's start but now belongs to
        // that session. Even the read before the session's first day must count its lines there.
        row("session changed, date kept", {"UPDATE Voucher SET SessionID = :s WHERE VoucherID = 3"});
        // The lines leave the dated reads but stay in the whole session's sums; the row after next
        // but one does the reverse for another voucher.
        row("date removed", {"UPDATE Voucher SET VoucherDate = NULL WHERE VoucherID = 2"});
        row("date given", {"UPDATE Voucher SET VoucherDate = :sameMonth WHERE VoucherID = 4"});
        row("every voucher moved in one statement", {"UPDATE Voucher SET VoucherDate = :otherMonth, SessionID = :s"});
        row("header's narration only", {"UPDATE Voucher SET Remarks = 'checked'"});
        row("voucher emptied and deleted",
            {"DELETE FROM VoucherDetails WHERE VoucherID = 2", "DELETE FROM Voucher WHERE VoucherID = 2"});
        // A line's copy of its voucher's date and session is the voucher's,
        // whatever a writer gives it.
        row("line written with another date and session",
            {"INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, VoucherDate, SessionID) "
             "VALUES (1, 110003, 4, 'Dr', :lastDay, :p)"});
        row("line written with a date for the undated voucher",
            {"INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, VoucherDate, SessionID) "
             "VALUES (4, 110003, 4, 'Dr', :sameMonth, :s)"});
        // Each statement touches only the copy, by another date, another session, or nothing at
        // all. In each case the voucher's own values must be back in the line afterwards.
        row("line's copy changed", {"UPDATE VoucherDetails SET VoucherDate = :otherMonth WHERE VoucherDetailID = 1",
                                    "UPDATE VoucherDetails SET SessionID = :p WHERE VoucherDetailID = 2",
                                    "UPDATE VoucherDetails SET VoucherDate = NULL, SessionID = NULL "
                                    "WHERE VoucherDetailID = 3"});
        row("line moved and its copy given at once",
            {"UPDATE VoucherDetails SET VoucherID = 3, VoucherDate = :sameMonth, SessionID = :s "
             "WHERE VoucherDetailID = 1"});
    }
    // The recount compares what is kept with the lines; the second check goes through the reads,
    // which could be wrong even over correct totals.
    void keptThroughChanges()
    {
        QFETCH(QStringList, statements);
        FreshDatabase fresh;
        loadBook();
        for (const QString &sql : statements)
            gConnection.execute(sql, dates());
        VERIFY_TOTALS_RIGHT();
        COMPARE_READS_WITH_LINES();
    }

    // With the copy's triggers off, a copy set wrong stays so: the recount
    // check names the line, what it keeps and what its voucher says.
    void checkFindsWrongCopies_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("keptDay"); // offset from the session's start; -1 none
        QTest::addColumn<bool>("keptPrevious");
        QTest::addColumn<bool>("keptNone");
        QTest::newRow("date") << "VoucherDate = :otherMonth" << 75 << false << false;
        QTest::newRow("session") << "SessionID = :p" << 2 << true << false;
        QTest::newRow("both lost") << "VoucherDate = NULL, SessionID = NULL" << -1 << false << true;
    }
    void checkFindsWrongCopies()
    {
        QFETCH(QString, set);
        QFETCH(int, keptDay);
        QFETCH(bool, keptPrevious);
        QFETCH(bool, keptNone);
        FreshDatabase fresh;
        loadBook();
        // Shows that nothing is wrong yet, so the one difference found later comes from the UPDATE
        // below.
        VERIFY_TOTALS_RIGHT();
        // SQLite cannot switch a single trigger off, so it is dropped there; the database is used
        // by this row only. PostgreSQL can disable it by name.
        gConnection.execute(gConnection.isSqlite()
                                ? QStringLiteral("DROP TRIGGER trg_VoucherDetails_KeptUpdate")
                                : QStringLiteral("ALTER TABLE VoucherDetails DISABLE TRIGGER trg_VoucherDetails_Kept"));
        gConnection.execute(QStringLiteral("UPDATE VoucherDetails SET %1 WHERE VoucherDetailID = 2").arg(set), dates());
        const auto diffs = ledger::checkTotals();
        // Exactly one difference: the line is named, and no total is reported along with it. The
        // size is checked before front() is used.
        QCOMPARE(diffs.size(), size_t(1));
        const ledger::TotalsDifference &d = diffs.front();
        QCOMPARE(d.line, 2);
        QCOMPARE(d.keptDate, keptDay < 0 ? QDate() : start.addDays(keptDay));
        // A line that has lost its session is reported with session 0.
        QCOMPARE(d.keptSession, keptNone ? 0 : keptPrevious ? previous : current);
        QCOMPARE(d.voucherDate, start.addDays(2));
        QCOMPARE(d.voucherSession, current);
    }

    // Known answers, so a mistake shared by the reads and the check shows.
    void sessionTotals_data()
    {
        QTest::addColumn<int>("session");          // 0 current, 1 previous, 2 every session
        QTest::addColumn<int>("dayOffset");        // from the current session's start; 9999 the whole session
        QTest::addColumn<QStringList>("expected"); // "account opening debit credit", detail accounts in order
        // The credit of 110002 is 0.0001 from voucher 2 plus 7 from the undated voucher. 110004 is
        // listed with zeros.
        const QStringList whole = {"110001 0 7 1234.57", "110002 500.5 1234.57 7.0001", "110003 0 0.0001 0",
                                   "110004 0 0 0"};
        QTest::newRow("whole session, undated lines too") << 0 << 9999 << whole;
        QTest::newRow("first day: openings only")
            << 0 << 0 << QStringList{"110001 0 0 0", "110002 500.5 0 0", "110003 0 0 0", "110004 0 0 0"};
        // The bound is exclusive: voucher 1 is dated day 2, so asking for day 2 gives openings
        // only, and the next row, asking for day 3, has its lines.
        QTest::newRow("lines on the day do not count")
            << 0 << 2 << QStringList{"110001 0 0 0", "110002 500.5 0 0", "110003 0 0 0", "110004 0 0 0"};
        QTest::newRow("the day after") << 0 << 3
                                       << QStringList{"110001 0 0 1234.57", "110002 500.5 1234.57 0", "110003 0 0 0",
                                                      "110004 0 0 0"};
        // Day 41 takes in voucher 2 on day 40, but not the undated 7, which only the whole session
        // has.
        QTest::newRow("a later month") << 0 << 41
                                       << QStringList{"110001 0 0 1234.57", "110002 500.5 1234.57 0.0001",
                                                      "110003 0 0.0001 0", "110004 0 0 0"};
        QTest::newRow("previous session, whole")
            << 1 << 9999
            << QStringList{"110001 0 0 99999999.9999", "110002 0 0 0", "110003 -20 99999999.9999 0", "110004 0 0 0"};
        QTest::newRow("previous session, before its line")
            << 1 << -30 << QStringList{"110001 0 0 0", "110002 0 0 0", "110003 -20 0 0", "110004 0 0 0"};
        // Both sessions added: 110001 has 1234.57 + 99999999.9999 = 100001234.5699 on the credit
        // side, and 110003 has 99999999.9999 + 0.0001 = 100000000 on the debit side.
        QTest::newRow("every session, whole") << 2 << 9999
                                              << QStringList{"110001 0 7 100001234.5699", "110002 500.5 1234.57 7.0001",
                                                             "110003 -20 100000000 0", "110004 0 0 0"};
        // The previous session's voucher lies before that day and counts, while voucher 1, dated
        // on the day itself, does not.
        QTest::newRow("every session, before the current one's third day")
            << 2 << 2
            << QStringList{"110001 0 0 99999999.9999", "110002 500.5 0 0", "110003 -20 99999999.9999 0",
                           "110004 0 0 0"};
    }
    // Compares whole lists, so a missing account, an extra one or another order fails as surely as
    // a wrong amount.
    void sessionTotals()
    {
        QFETCH(int, session);
        QFETCH(int, dayOffset);
        QFETCH(QStringList, expected);
        useReadOnlyBook();
        const qint32 s = session == 0 ? current : session == 1 ? previous : 0;
        QStringList got;
        for (const auto &t : ledger::sessionTotals(s, dayOffset == 9999 ? QDate() : start.addDays(dayOffset)))
            got << QStringLiteral("%1 %2 %3 %4")
                       .arg(t.account)
                       .arg(t.opening.toPlainString(), t.debit.toPlainString(), t.credit.toPlainString());
        QCOMPARE(got, expected);
        VERIFY_TOTALS_RIGHT();
    }

    // Here to is included in the period, and the opening is the balance carried into from, not the
    // session's own opening.
    void accountTotals_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<bool>("everySession");
        QTest::addColumn<int>("from"); // day offsets; -1 open
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expected"); // "opening debit credit"
        QTest::newRow("one day") << qint64(110002) << false << 2 << 2 << "500.5 1234.57 0";
        // Voucher 1 lies before from and so moves into the opening: 500.5 + 1234.57 = 1735.07.
        // Voucher 2 on day 40 is still inside.
        QTest::newRow("from the next day") << qint64(110002) << false << 3 << 40 << "1735.07 0 0.0001";
        QTest::newRow("two months") << qint64(110002) << false << 0 << 60 << "500.5 1234.57 0.0001";
        // A period turned round has no movement, yet its opening is still the balance before from.
        QTest::newRow("to before from") << qint64(110002) << false << 40 << 3 << "1735.07 0 0";
        QTest::newRow("open start") << qint64(110002) << false << -1 << 10 << "500.5 1234.57 0";
        // With the end open the undated 7 is added to the 0.0001 of day 40, even though from is
        // given.
        QTest::newRow("open end: undated lines too") << qint64(110002) << false << 10 << -1 << "1735.07 0 7.0001";
        QTest::newRow("cash") << qint64(110001) << false << 30 << 364 << "-1234.57 0 0";
        // Each session's opening and lines before from, added.
        QTest::newRow("every session: the previous one's opening and line before from")
            << qint64(110003) << true << 2 << 40 << "99999979.9999 0.0001 0";
        QTest::newRow("every session, open start") << qint64(110003) << true << -1 << -1 << "-20 100000000 0";
        // The opening is 0 - 1234.57 - 99999999.9999 = -100001234.5699, from the lines of both
        // sessions before day 3. The debit of 7 is the undated line.
        QTest::newRow("every session, cash, open end") << qint64(110001) << true << 3 << -1 << "-100001234.5699 7 0";
    }
    void accountTotals()
    {
        QFETCH(qint64, account);
        QFETCH(bool, everySession);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, expected);
        useReadOnlyBook();
        const auto t = ledger::accountTotals(account, everySession ? 0 : current,
                                             from < 0 ? QDate() : start.addDays(from),
                                             to < 0 ? QDate() : start.addDays(to));
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(t.opening.toPlainString(), t.debit.toPlainString(), t.credit.toPlainString()),
                 expected);
    }

    // Inside the transaction the reads see its own changes; after a
    // rollback, whole or to a savepoint, nothing of them stays.
    void rollback()
    {
        FreshDatabase fresh;
        loadBook();
        // Taken as text before any change, to be compared after the rollback row by row, including
        // the number of lines.
        const QStringList before = totalsRows();
        {
            db::Transaction t(gConnection);
            const qint64 v = addVoucher(QStringLiteral("JV-9"), start.addDays(5));
            addLineRaw(v, 110002, "Dr", m("10"));
            addLineRaw(v, 110001, "Cr", m("10"));
            gConnection.execute(QStringLiteral("UPDATE Voucher SET VoucherDate = :d WHERE VoucherID = 1"),
                                {{"d", start.addDays(80)}});
            gConnection.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherDetailID = 3"));
            QCOMPARE(*ledger::GetAccountBalance(110002, start, current, true),
                     m("500.5") + m("10") + m("1234.57") - m("7"));
            // Both checks run before the rollback, on the same connection, so they see the
            // uncommitted state.
            VERIFY_TOTALS_RIGHT();
            COMPARE_READS_WITH_LINES();
            t.rollback();
        }
        QCOMPARE(totalsRows(), before);
        VERIFY_TOTALS_RIGHT();

        {
            db::Transaction t(gConnection);
            addLineRaw(1, 110004, "Dr", m("1"));
            {
                // A second Transaction on a connection that already has one open works as a
                // savepoint, so its rollback undoes only what came after it and the outer one can
                // still commit.
                db::Transaction sp(gConnection); // a savepoint
                addLineRaw(1, 110004, "Dr", m("1000"));
                gConnection.execute(QStringLiteral("UPDATE Voucher SET SessionID = :p WHERE VoucherID = 1"),
                                    {{"p", previous}});
                sp.rollback();
            }
            t.commit();
        }
        // Only the first line is left: the 1000 is gone, and voucher 1 is back in the current
        // session, as otherwise its 1 would not count here.
        QCOMPARE(*ledger::GetAccountBalance(110004, start, current, true), m("1"));
        VERIFY_TOTALS_RIGHT();
        COMPARE_READS_WITH_LINES();
    }

    // Thousands of random changes, some rolled back: at the end, and at
    // a few points inside open transactions, every total is right.
    void randomised()
    {
        FreshDatabase fresh;
        loadBook();
        if (gConnection.isSqlite())
            gConnection.execute(
                QStringLiteral("PRAGMA synchronous = NORMAL")); // thousands of commits, none need the disk
        // The fixed seed repeats the same draws, so a failing sequence can be run again.
        QRandomGenerator rng(20241217);
        const qint64 accounts[] = {110001, 110002, 110003, 110004};
        const qint32 sessionIds[] = {current, previous};
        auto anyAccount = [&] { return accounts[rng.bounded(4)]; };
        // One amount in ten is drawn from a range 5000 times as wide. An ordinary one may be zero,
        // which changes the number of lines but no sum.
        auto anyAmount = [&] {
            // Mostly shop-sized amounts; some with every place used.
            return rng.bounded(10) == 0 ? Money::fromRaw(rng.bounded(Q_INT64_C(1), Q_INT64_C(100000000000)))
                                        : Money::fromRaw(rng.bounded(0, 20000000));
        };
        // Around the month ends of both sessions, now and then no date.
        auto anyDate = [&]() -> QVariant {
            // A QVariant with the type but no value is null, so the date is stored as NULL and
            // sessionFor can tell it with isNull.
            if (rng.bounded(15) == 0)
                return QVariant(QMetaType::fromType<QDate>());
            // The months run from -12 to 11, across both sessions, and the days from -2 to 2
            // around the month's start. The earliest dates fall two days before the previous
            // session begins, and such lines must be counted too.
            const QDate month = start.addMonths(rng.bounded(-12, 12));
            return month.addDays(rng.bounded(-2, 3));
        };
        // Returns the key of a random row, or 0 when the table is empty, which callers use as a
        // test since keys start at 1. Sorting by the key makes the choice depend only on the draws
        // and the data. Table and column names cannot be bound as parameters, so they are put into
        // the text; pass only fixed names.
        auto pick = [&](const char *table, const char *key) -> qint64 {
            const qint64 n =
                gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
            if (n == 0)
                return 0;
            return gConnection
                .scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1 OFFSET :k")
                            .arg(QLatin1String(key), QLatin1String(table)),
                        {{"k", rng.bounded(n)}})
                .toLongLong();
        };
        auto sessionFor = [&](const QVariant &date) {
            if (date.isNull() || rng.bounded(20) == 0)
                return sessionIds[rng.bounded(2)]; // now and then a date outside its session
            return date.toDate() < start ? previous : current;
        };
        // Starts well above the voucher numbers loadBook uses.
        int serial = 100;
        // One random change. New vouchers and moved vouchers have two cases of the ten each, so
        // they come up twice as often. A step that finds no row to work on does nothing, but the
        // loop counts it all the same.
        auto step = [&] {
            switch (rng.bounded(10)) {
            case 0:
            case 1: {
                const QVariant date = anyDate();
                const qint64 v = gConnection.insertReturning(
                    QStringLiteral(
                        "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, :no, :s) RETURNING VoucherID"),
                    {{"d", date}, {"no", QStringLiteral("JV-%1").arg(++serial)}, {"s", sessionFor(date)}});
                // One to four lines with free sides and amounts: a voucher need not balance here,
                // as the totals are sums of single lines.
                for (int i = 1 + rng.bounded(4); i > 0; --i)
                    addLineRaw(v, anyAccount(), rng.bounded(2) ? "Dr" : "Cr", anyAmount());
                break;
            }
            case 2:
                if (const qint64 v = pick("Voucher", "VoucherID"))
                    addLineRaw(v, anyAccount(), rng.bounded(2) ? "Dr" : "Cr", anyAmount());
                break;
            case 3:
                if (const qint64 l = pick("VoucherDetails", "VoucherDetailID"))
                    gConnection.execute(
                        QStringLiteral("UPDATE VoucherDetails SET Amount = :m WHERE VoucherDetailID = :l"),
                        {{"m", anyAmount().toVariant()}, {"l", l}});
                break;
            // Account, side and voucher may all change together, and the new voucher may be of
            // another month or session, or undated.
            case 4:
                if (const qint64 l = pick("VoucherDetails", "VoucherDetailID"))
                    gConnection.execute(
                        QStringLiteral("UPDATE VoucherDetails SET AccountNo = :a, DrOrCr = :s, VoucherID = :v "
                                       "WHERE VoucherDetailID = :l"),
                        {{"a", anyAccount()},
                         {"s", rng.bounded(2) ? QStringLiteral("Dr") : QStringLiteral("Cr")},
                         {"v", pick("Voucher", "VoucherID")},
                         {"l", l}});
                break;
            case 5:
                if (const qint64 l = pick("VoucherDetails", "VoucherDetailID"))
                    gConnection.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherDetailID = :l"),
                                        {{"l", l}});
                break;
            case 6:
            case 7:
                if (const qint64 v = pick("Voucher", "VoucherID")) {
                    const QVariant date = anyDate();
                    gConnection.execute(
                        QStringLiteral("UPDATE Voucher SET VoucherDate = :d, SessionID = :s WHERE VoucherID = :v"),
                        {{"d", date}, {"s", sessionFor(date)}, {"v", v}});
                }
                break;
            case 8:
                if (const qint64 v = pick("Voucher", "VoucherID")) {
                    // The lines go before the voucher they point to, for the sake of the foreign
                    // key.
                    gConnection.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = :v"), {{"v", v}});
                    gConnection.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = :v"), {{"v", v}});
                }
                break;
            // Either every line of an account grows by 1, or about a seventh of the vouchers get
            // one date. The second keeps their sessions, so vouchers of the previous session can
            // end up with dates in the current one.
            default:
                // Many rows in one statement.
                if (rng.bounded(2))
                    gConnection.execute(
                        QStringLiteral("UPDATE VoucherDetails SET Amount = Amount + 1 WHERE AccountNo = :a"),
                        {{"a", anyAccount()}});
                else
                    gConnection.execute(QStringLiteral("UPDATE Voucher SET VoucherDate = :d WHERE VoucherID % 7 = :k"),
                                        {{"d", start.addDays(rng.bounded(365))}, {"k", rng.bounded(7)}});
                break;
            }
        };
        int operations = 0, rolledBack = 0;
        while (operations < 3000) {
            // Half of the turns make a single change outside any transaction. The others open one,
            // and of those three in five are committed and two in five rolled back.
            const int kind = rng.bounded(10);
            if (kind < 5) {
                step();
                ++operations;
                continue;
            }
            db::Transaction t(gConnection);
            // One to eight changes, each counted, so the run can end up to seven above 3000.
            for (int i = 1 + rng.bounded(8); i > 0; --i, ++operations) {
                if (rng.bounded(6) == 0) {
                    // About one change in six gets a savepoint of its own, and half of these are
                    // undone even if the outer transaction is committed.
                    db::Transaction sp(gConnection);
                    step();
                    rng.bounded(2) ? sp.commit() : sp.rollback();
                } else {
                    step();
                }
            }
            // Checked in roughly one transaction in a hundred, before it is known whether the
            // changes will stay.
            if (rng.bounded(100) == 0)
                VERIFY_TOTALS_RIGHT();
            if (kind < 8) {
                t.commit();
            } else {
                t.rollback();
                ++rolledBack;
            }
        }
        qInfo("%d operations, %d transactions rolled back, %lld lines left", operations, rolledBack,
              gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")).toLongLong());
        VERIFY_TOTALS_RIGHT();
        COMPARE_READS_WITH_LINES();
    }

    // Two workstations, each on its own connection, post to the same
    // accounts on the same day with their lines in opposite orders. Neither
    // update is lost, and on PostgreSQL, run in lock step line by line, no
    // save fails: the totals' rows are taken in one order at commit.
    void twoWriters()
    {
        FreshDatabase fresh;
        loadBook();
        const db::ConnectionProfile profile = fresh.profile();
        const QDate day = start.addDays(9);
        // The bound is exclusive, so asking for the next day includes the day both writers post
        // on.
        const Money cashBefore = ledger::GetAccountBalanceBefore(110001, day.addDays(1), current);
        // SQLite lets one connection write at a time. A writer waiting at the barrier with its
        // transaction open would block the other one, which could then never arrive, so the lock
        // step is for PostgreSQL only.
        const bool lockStep = profile.engine == db::Engine::PostgreSQL;
        constexpr int kLockStepRounds = 15, kFreeRounds = 60;
        std::barrier sync(2);
        std::atomic<int> failures = 0;
        // Both threads add to this list, so it is guarded by errorsLock; the main thread reads it
        // only after both have ended.
        QStringList errors;
        QMutex errorsLock;

        // Runs in a thread of its own and opens and closes its own connection there; gConnection
        // stays with the main thread.
        auto writer = [&](int w) {
            db::Connection c(QStringLiteral("writer%1").arg(w));
            c.open(profile);
            // The two writers take the accounts in opposite orders, the classic way to a deadlock
            // if each held a total's row from its first line on.
            const qint64 first = w == 0 ? 110001 : 110002, second = w == 0 ? 110002 : 110001;
            auto header = [&](int n) {
                return c.insertReturning(
                    QStringLiteral(
                        "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, :no, :s) RETURNING VoucherID"),
                    {{"d", day}, {"no", QStringLiteral("W%1-%2").arg(w).arg(n)}, {"s", current}});
            };
            auto line = [&](qint64 v, qint64 account, const char *side) {
                c.execute(
                    QStringLiteral(
                        "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (:v, :a, :m, :s)"),
                    {{"v", v}, {"a", account}, {"m", m("0.0001").toVariant()}, {"s", QString::fromLatin1(side)}});
            };
            auto fail = [&](const db::Error &e) {
                ++failures;
                QMutexLocker l(&errorsLock);
                errors << QStringLiteral("[%1] %2").arg(e.nativeCode(), e.message());
            };
            // Skipped entirely without lock step. Header, first line, second line and commit are
            // each done by both writers before either goes on.
            for (int n = 0; lockStep && n < kLockStepRounds; ++n) {
                // Each step waits for the other writer's same step.
                std::optional<db::Transaction> t;
                qint64 v = 0;
                bool failed = false;
                // Arrives at the barrier even after a failure, as the other writer would otherwise
                // wait for ever. The failed transaction is dropped before that, so that it holds
                // no locks meanwhile, and the remaining steps of the round do nothing.
                auto run = [&](const std::function<void()> &f) {
                    if (!failed) {
                        try {
                            f();
                        } catch (const db::Error &e) {
                            failed = true;
                            t.reset();
                            fail(e);
                        }
                    }
                    sync.arrive_and_wait();
                };
                run([&] {
                    t.emplace(c);
                    v = header(n);
                });
                run([&] { line(v, first, "Dr"); });
                run([&] { line(v, second, "Cr"); });
                run([&] { t->commit(); });
            }
            // Counting on from the lock-step rounds keeps each writer's voucher numbers unique.
            // Here nothing holds the writers together, so they meet as it happens.
            for (int n = kLockStepRounds; n < kLockStepRounds + kFreeRounds; ++n) {
                try {
                    db::runInTransaction(c, [&] {
                        const qint64 v = header(n);
                        line(v, first, "Dr");
                        line(v, second, "Cr");
                    });
                } catch (const db::Error &e) {
                    fail(e);
                }
            }
            c.close();
        };
        std::unique_ptr<QThread> a(QThread::create(writer, 0)), b(QThread::create(writer, 1));
        a->start();
        b->start();
        // A writer that is still stuck after two minutes fails the test rather than hanging it.
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QVERIFY2(failures == 0, qPrintable(errors.join(u'\n')));
        // 75 rounds on PostgreSQL, 60 on SQLite, which has no lock-step part.
        const int rounds = (lockStep ? kLockStepRounds : 0) + kFreeRounds;
        // Writer 0 debits cash, writer 1 credits it, as often.
        QCOMPARE(ledger::GetAccountBalanceBefore(110001, day.addDays(1), current), cashBefore);
        // The balance alone could hide a lost pair of updates, so each side is checked: one
        // writer's debits and the other's credits, 0.0001 * 75 = 0.0075 on PostgreSQL. No other
        // voucher falls on this day.
        for (qint64 account : {110001, 110002}) {
            const ledger::PeriodTotals t = ledger::accountTotals(account, current, day, day);
            QCOMPARE(t.debit, m("0.0001") * rounds);
            QCOMPARE(t.credit, m("0.0001") * rounds);
        }
        VERIFY_TOTALS_RIGHT();
    }

    // A database of the first version, holding lines, is upgraded in place:
    // its totals are filled at once and read as a new database's.
    void upgradeFromFirstVersion()
    {
        // Both books in one business year: the database made now on the day
        // the shipped copy was made, whichever business year it is now.
        QDate shippedDay;
        {
            FreshDatabase fresh;
            shippedDay = sessionStart();
        }
        std::vector<ledger::AccountTotals> upgraded;
        QStringList upgradedRows;
        {
            // Sets the program's date for this block only. It is declared before the database, so
            // it is still in force when that one is taken down.
            testsupport::ProgramClock clock(QDateTime(shippedDay, QTime(12, 0)));
            FreshDatabase fresh(FreshDatabase::Empty);
            // Only the first step is given, which leaves a database of version 1 for the book to
            // be loaded into.
            core::schema::prepareDatabase(gConnection, {core::schema::versionSteps().front()});
            QCOMPARE(core::schema::schemaVersion(gConnection), 1);
            loadBook();
            // Called without a list, it takes the database through the remaining steps, with the
            // eight lines already in it.
            core::schema::prepareDatabase(gConnection);
            QCOMPARE(core::schema::schemaVersion(gConnection), core::schema::kCurrentVersion);
            VERIFY_TOTALS_RIGHT();
            COMPARE_READS_WITH_LINES();
            // Kept outside the block, because the upgraded database is gone before the new one is
            // made.
            upgraded = ledger::sessionTotals(0, QDate());
            upgradedRows = totalsRows();
        }
        FreshDatabase fresh;
        loadBook();
        // The same calls in the same order give the same numbers in both databases, so the rows
        // can be compared as text.
        QCOMPARE(totalsRows(), upgradedRows);
        const auto made = ledger::sessionTotals(0, QDate());
        QCOMPARE(made.size(), upgraded.size());
        for (size_t i = 0; i < made.size(); ++i) {
            QCOMPARE(made[i].account, upgraded[i].account);
            QCOMPARE(made[i].opening, upgraded[i].opening);
            QCOMPARE(made[i].debit, upgraded[i].debit);
            QCOMPARE(made[i].credit, upgraded[i].credit);
        }
    }

    // A workstation killed (SIGKILL) while it posts: what it committed is
    // counted, what it had begun is gone, and the totals match the lines.
    void killedWhilePosting()
    {
        FreshDatabase fresh;
        loadBook();
        const db::ConnectionProfile &p = fresh.profile();
        // The writer is a separate program, so it is told on its command line which engine to use
        // and where the database is.
        const QStringList where = p.engine == db::Engine::SQLite
                                      ? QStringList{QStringLiteral("sqlite"), p.file}
                                      : QStringList{QStringLiteral("postgres"), p.host, QString::number(p.port),
                                                    p.database, p.user};
        QRandomGenerator rng(7);
        // The rounds share one database, so each writer starts on what the one killed before it
        // left behind.
        for (int round = 0; round < 4; ++round) {
            QProcess writer;
            writer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/posting_writer"),
                         QStringList{QStringLiteral("60"), QStringLiteral("0"), QString::number(round)} + where);
            QVERIFY(writer.waitForStarted());
            // The writer may have saved something by now; the loop below then waits for its next
            // voucher, so a kill always follows at least one commit.
            const qint64 before = gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong();
            // Killed once it has saved something, at a moment of its own.
            QElapsedTimer waited;
            waited.start();
            while (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong() == before) {
                // If nothing is saved within 30 seconds the writer's own error output is shown.
                QVERIFY2(waited.elapsed() < 30000, qPrintable(QString::fromUtf8(writer.readAllStandardError())));
                QThread::msleep(20);
            }
            // A pause of 5 to 119 milliseconds, so the kill lands at a different point of the work
            // each round.
            QThread::msleep(rng.bounded(5, 120));
            writer.kill();
            QVERIFY(writer.waitForFinished());
            // Makes sure the kill ended it: a writer that had finished by itself would exit
            // normally and prove nothing.
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            // The next start: a connection of its own opens the database.
            gConnection.close();
            gConnection.open(p);
            VERIFY_TOTALS_RIGHT();
        }
        COMPARE_READS_WITH_LINES();
    }

    // Without foreign keys (an SQL console has them off) a line may come
    // before its voucher or outlive it: it counts while the voucher exists.
    void linesWithoutTheirVoucher()
    {
        FreshDatabase fresh;
        if (!gConnection.isSqlite())
            QSKIP("PostgreSQL always keeps the foreign key");
        loadBook();
        // SQLite ignores this setting inside a transaction, so it has to be given outside one.
        gConnection.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // There is no voucher 77 yet, so the line is stored but must not count in any total.
        addLineRaw(77, 110004, "Dr", m("3"));
        VERIFY_TOTALS_RIGHT();
        // The voucher arrives after its line and brings it in: 110004 now has a debit of 3.
        gConnection.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, SessionID) "
                                           "VALUES (77, :d, 'JV-77', :s)"),
                            {{"d", start.addDays(3)}, {"s", current}});
        QCOMPARE(*ledger::GetAccountBalance(110004, start, current, true), m("3"));
        VERIFY_TOTALS_RIGHT();
        // The line still names 77, so giving the voucher another number leaves it without one and
        // its 3 must drop out. Changing the number back brings it in again.
        gConnection.execute(QStringLiteral("UPDATE Voucher SET VoucherID = 78 WHERE VoucherID = 77"));
        VERIFY_TOTALS_RIGHT();
        gConnection.execute(QStringLiteral("UPDATE Voucher SET VoucherID = 77 WHERE VoucherID = 78"));
        gConnection.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = 1"));
        VERIFY_TOTALS_RIGHT();
        COMPARE_READS_WITH_LINES();
        // REPLACE deletes the row it displaces; our connection has the
        // delete triggers fire for it.
        gConnection.execute(
            QStringLiteral("REPLACE INTO VoucherDetails (VoucherDetailID, VoucherID, AccountNo, Amount, DrOrCr) "
                           "VALUES (3, 77, 110004, 9, 'Cr')"));
        // The voucher is replaced under the same number with another date. Its two lines are not
        // touched by the statement, yet their debit of 3 and credit of 9 must move from day 3 to
        // day 50.
        gConnection.execute(QStringLiteral("REPLACE INTO Voucher (VoucherID, VoucherDate, VoucherNo, SessionID) "
                                           "VALUES (77, :d, 'JV-77', :s)"),
                            {{"d", start.addDays(50)}, {"s", current}});
        VERIFY_TOTALS_RIGHT();
        COMPARE_READS_WITH_LINES();
    }

    // Emptying the lines at a stroke (PostgreSQL's TRUNCATE) leaves no total.
    void linesTruncated()
    {
        FreshDatabase fresh;
        if (gConnection.isSqlite())
            QSKIP("SQLite has no TRUNCATE; a DELETE fires the row triggers");
        loadBook();
        // One transaction holds a line before the TRUNCATE and one after it. What the first
        // brought must go with the rest, while the second must still count after the commit.
        db::Transaction t(gConnection);
        addLineRaw(1, 110004, "Dr", m("3"));
        gConnection.execute(QStringLiteral("TRUNCATE VoucherDetails"));
        addLineRaw(2, 110004, "Dr", m("5"));
        t.commit();
        VERIFY_TOTALS_RIGHT();
        // Just the 5 added last: neither the 3 nor an 8 from both.
        QCOMPARE(*ledger::GetAccountBalance(110004, start, current, true), m("5"));
    }
};

// The class with Q_OBJECT is defined in this source file, not in a header, so the moc output has
// to be included below.
TAVO_TEST_MAIN(TestTotals)
#include "tst_totals.moc"
