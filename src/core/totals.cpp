#include "core/totals.h"

#include "platform/db/dialect.h"

namespace core::totals {
namespace {

using db::Connection;
using db::Engine;

const char *const kColumns = "SessionID, AccountNo, PeriodKind, Period, DebitRaw, CreditRaw, Lines";
// A row added to a total that exists adds to it, in one atomic step: never
// read, then write.
const char *const kAddOnConflict =
    "ON CONFLICT (SessionID, AccountNo, PeriodKind, Period) DO UPDATE SET "
    "DebitRaw = AccountTotals.DebitRaw + excluded.DebitRaw, CreditRaw = AccountTotals.CreditRaw + excluded.CreditRaw, "
    "Lines = AccountTotals.Lines + excluded.Lines";

// A line's own figures, read from the row aliased `line`; negated for a
// line that leaves a total.
QString lineFigures(Engine e, const QString &line, bool leaving)
{
    const QString raw = db::dialect::moneyRaw(e, line + QStringLiteral(".Amount"));
    const QString sign = leaving ? QStringLiteral("-") : QString();
    return QStringLiteral("%1CASE WHEN %2.DrOrCr = 'Dr' THEN %3 ELSE 0 END AS DebitRaw, "
                          "%1CASE WHEN %2.DrOrCr = 'Cr' THEN %3 ELSE 0 END AS CreditRaw, %1 1 AS Lines")
        .arg(sign, line, raw);
}

// Line rows (SessionID, AccountNo, Day, DebitRaw, CreditRaw, Lines) of
// the VoucherDetails rows in `rows`, each with its voucher. A line whose
// voucher does not exist counts nowhere, as in every balance. The lines
// lead: a recount reads them in order and finds each voucher by its key.
QString linesOf(Engine e, const QString &rows, bool leaving)
{
    return QStringLiteral("SELECT v.SessionID AS SessionID, x.AccountNo AS AccountNo, %1 AS Day, %2 "
                          "FROM %3 x CROSS JOIN Voucher v WHERE v.VoucherID = x.VoucherID")
        .arg(db::dialect::dayNumber(e, QStringLiteral("v.VoucherDate")), lineFigures(e, QStringLiteral("x"), leaving),
             rows);
}

// Line rows of every line of the Voucher rows in `rows`, dated and placed
// in a session as those rows say.
QString linesOfVouchers(Engine e, const QString &rows, bool leaving)
{
    return QStringLiteral("SELECT x.SessionID AS SessionID, d.AccountNo AS AccountNo, %1 AS Day, %2 "
                          "FROM %3 x INNER JOIN VoucherDetails d ON d.VoucherID = x.VoucherID")
        .arg(db::dialect::dayNumber(e, QStringLiteral("x.VoucherDate")), lineFigures(e, QStringLiteral("d"), leaving),
             rows);
}

// Each line row in the totals it counts in: its month and its day, or the
// undated row when its voucher has no date. The lines lead, so SQLite reads
// them once.
QString buckets(const QString &lines)
{
    return QStringLiteral("SELECT l.SessionID, l.AccountNo, k.PeriodKind, "
                          "CASE k.PeriodKind WHEN 2 THEN l.Day WHEN 1 THEN l.Day / 100 ELSE 0 END AS Period, "
                          "l.DebitRaw, l.CreditRaw, l.Lines FROM (%1) l "
                          "CROSS JOIN (SELECT 0 AS PeriodKind UNION ALL SELECT 1 UNION ALL SELECT 2) k "
                          "WHERE (l.Day IS NULL) = (k.PeriodKind = 0)")
        .arg(lines);
}

// One row per total, changes that cancel out left away.
QString grouped(const QString &bucketRows)
{
    return QStringLiteral("SELECT SessionID, AccountNo, PeriodKind, Period, CAST(SUM(DebitRaw) AS BIGINT) AS DebitRaw, "
                          "CAST(SUM(CreditRaw) AS BIGINT) AS CreditRaw, CAST(SUM(Lines) AS BIGINT) AS Lines "
                          "FROM (%1) b GROUP BY SessionID, AccountNo, PeriodKind, Period "
                          "HAVING SUM(DebitRaw) <> 0 OR SUM(CreditRaw) <> 0 OR SUM(Lines) <> 0")
        .arg(bucketRows);
}

// Adds rows to the totals.
QString addTo(const QString &rows, bool inKeyOrder = false)
{
    return QStringLiteral("INSERT INTO AccountTotals (%1) SELECT %1 FROM (%2) r WHERE true%3 %4")
        .arg(QLatin1String(kColumns), rows,
             inKeyOrder ? QStringLiteral(" ORDER BY SessionID, AccountNo, PeriodKind, Period") : QString(),
             QLatin1String(kAddOnConflict));
}

// SQLite: row triggers that change the totals at once; one writer at a
// time, so the order of the rows they touch cannot deadlock. Plain
// statements, one per row of totals a line counts in: a subquery in a
// trigger would be built as a temporary table on every row, which costs
// more than the change itself.
// `line` names the line's row, `voucher` its voucher's, found by `from`.
QString sqliteChanges(const QString &line, const QString &voucher, const QString &from, bool leaving)
{
    const Engine e = Engine::SQLite;
    const QString day = db::dialect::dayNumber(e, voucher + QStringLiteral(".VoucherDate"));
    // The month's total, or the undated one; then the day's, when dated.
    return QStringLiteral(
               "INSERT INTO AccountTotals (%1) SELECT %2.SessionID, %3.AccountNo, "
               "CASE WHEN %4 IS NULL THEN 0 ELSE 1 END, COALESCE(%4 / 100, 0), %5 %6 %7; "
               "INSERT INTO AccountTotals (%1) SELECT %2.SessionID, %3.AccountNo, 2, %4, %5 %6 AND %4 IS NOT NULL %7; ")
        .arg(QLatin1String(kColumns), voucher, line, day, lineFigures(e, line, leaving), from,
             QLatin1String(kAddOnConflict));
}

void sqliteTriggers(Connection &c)
{
    auto ofLine = [](const char *row, bool leaving) {
        return sqliteChanges(QLatin1String(row), QStringLiteral("v"),
                             QStringLiteral("FROM Voucher v WHERE v.VoucherID = %1.VoucherID").arg(QLatin1String(row)),
                             leaving);
    };
    auto ofVoucher = [](const char *row, bool leaving) {
        return sqliteChanges(
            QStringLiteral("d"), QLatin1String(row),
            QStringLiteral("FROM VoucherDetails d WHERE d.VoucherID = %1.VoucherID").arg(QLatin1String(row)), leaving);
    };
    const QString lineChanged = QStringLiteral(
        "OLD.VoucherID IS NOT NEW.VoucherID OR OLD.AccountNo IS NOT NEW.AccountNo "
        "OR OLD.Amount IS NOT NEW.Amount OR OLD.DrOrCr IS NOT NEW.DrOrCr");
    const QString voucherChanged = QStringLiteral(
        "OLD.VoucherID IS NOT NEW.VoucherID OR OLD.SessionID IS NOT NEW.SessionID "
        "OR OLD.VoucherDate IS NOT NEW.VoucherDate");

    c.execute(
        QStringLiteral("CREATE TRIGGER trg_VoucherDetails_TotalsInsert AFTER INSERT ON VoucherDetails BEGIN %1 END")
            .arg(ofLine("NEW", false)));
    c.execute(
        QStringLiteral("CREATE TRIGGER trg_VoucherDetails_TotalsDelete AFTER DELETE ON VoucherDetails BEGIN %1 END")
            .arg(ofLine("OLD", true)));
    c.execute(
        QStringLiteral("CREATE TRIGGER trg_VoucherDetails_TotalsUpdate AFTER UPDATE OF VoucherID, AccountNo, Amount, "
                       "DrOrCr ON VoucherDetails WHEN %1 BEGIN %2 %3 END")
            .arg(lineChanged, ofLine("OLD", true), ofLine("NEW", false)));
    // Without foreign keys (an SQL console has them off by default) lines
    // may come before their voucher or stay after it: they count while the
    // voucher exists, as in every balance.
    c.execute(QStringLiteral("CREATE TRIGGER trg_Voucher_TotalsInsert AFTER INSERT ON Voucher BEGIN %1 END")
                  .arg(ofVoucher("NEW", false)));
    c.execute(QStringLiteral("CREATE TRIGGER trg_Voucher_TotalsDelete AFTER DELETE ON Voucher BEGIN %1 END")
                  .arg(ofVoucher("OLD", true)));
    c.execute(
        QStringLiteral("CREATE TRIGGER trg_Voucher_TotalsUpdate AFTER UPDATE OF VoucherID, SessionID, VoucherDate "
                       "ON Voucher WHEN %1 BEGIN %2 %3 END")
            .arg(voucherChanged, ofVoucher("OLD", true), ofVoucher("NEW", false)));
}

const char *const kPgLinesUpdated = "CREATE TRIGGER trg_VoucherDetails_TotalsUpdate AFTER UPDATE ON VoucherDetails "
                                    "REFERENCING OLD TABLE AS removed NEW TABLE AS added FOR EACH STATEMENT "
                                    "EXECUTE FUNCTION tavo_totals_lines_updated()";

// PostgreSQL: statement triggers note the changes of each statement in
// AccountTotalsPending (seen only by their own transaction); at commit one
// deferred step adds them to the totals in key order. Two workstations
// then lock the rows they share in the same order and cannot deadlock on
// them, and the rows stay locked only for the moment of the commit.
void postgresTriggers(Connection &c)
{
    const Engine e = Engine::PostgreSQL;
    // Rows are their transaction's own (TxID); the index finds them, and
    // not the dead rows of earlier transactions that wait for vacuum.
    c.execute(QStringLiteral("CREATE UNLOGGED TABLE AccountTotalsPending (TxID BIGINT NOT NULL DEFAULT txid_current(), "
                             "SessionID INTEGER NOT NULL, AccountNo INTEGER NOT NULL, "
                             "PeriodKind SMALLINT NOT NULL, Period INTEGER NOT NULL, DebitRaw BIGINT NOT NULL, "
                             "CreditRaw BIGINT NOT NULL, Lines BIGINT NOT NULL)"));
    c.execute(QStringLiteral("CREATE INDEX IX_AccountTotalsPending ON AccountTotalsPending (TxID)"));
    // One row per transaction with changes noted: its insert queues the step.
    c.execute(QStringLiteral("CREATE UNLOGGED TABLE AccountTotalsFlush (TxID BIGINT NOT NULL PRIMARY KEY)"));
    c.execute(
        QStringLiteral("CREATE FUNCTION tavo_totals_flush() RETURNS trigger LANGUAGE plpgsql AS $body$ "
                       "BEGIN "
                       "DELETE FROM AccountTotalsFlush WHERE TxID = txid_current(); "
                       "WITH moved AS (DELETE FROM AccountTotalsPending WHERE TxID = txid_current() RETURNING %1) %2; "
                       "RETURN NULL; "
                       "END $body$")
            .arg(QLatin1String(kColumns), addTo(grouped(QStringLiteral("SELECT * FROM moved")), true)));
    c.execute(QStringLiteral("CREATE CONSTRAINT TRIGGER trg_AccountTotalsFlush AFTER INSERT ON AccountTotalsFlush "
                             "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION tavo_totals_flush()"));

    auto noting = [&](const char *name, const QString &lines) {
        c.execute(
            QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$ "
                           "DECLARE n BIGINT; "
                           "BEGIN "
                           "INSERT INTO AccountTotalsPending (%2) %3; "
                           "GET DIAGNOSTICS n = ROW_COUNT; "
                           "IF n > 0 THEN "
                           "INSERT INTO AccountTotalsFlush (TxID) VALUES (txid_current()) ON CONFLICT DO NOTHING; "
                           "END IF; "
                           "RETURN NULL; "
                           "END $body$")
                .arg(QLatin1String(name), QLatin1String(kColumns), grouped(buckets(lines))));
    };
    noting("tavo_totals_lines_inserted", linesOf(e, QStringLiteral("added"), false));
    noting("tavo_totals_lines_deleted", linesOf(e, QStringLiteral("removed"), true));
    noting("tavo_totals_lines_updated", linesOf(e, QStringLiteral("removed"), true) + QStringLiteral(" UNION ALL ")
                                            + linesOf(e, QStringLiteral("added"), false));
    noting("tavo_totals_vouchers_updated", linesOfVouchers(e, QStringLiteral("removed"), true)
                                               + QStringLiteral(" UNION ALL ")
                                               + linesOfVouchers(e, QStringLiteral("added"), false));

    c.execute(QStringLiteral(
        "CREATE TRIGGER trg_VoucherDetails_TotalsInsert AFTER INSERT ON VoucherDetails "
        "REFERENCING NEW TABLE AS added FOR EACH STATEMENT EXECUTE FUNCTION tavo_totals_lines_inserted()"));
    c.execute(QStringLiteral(
        "CREATE TRIGGER trg_VoucherDetails_TotalsDelete AFTER DELETE ON VoucherDetails "
        "REFERENCING OLD TABLE AS removed FOR EACH STATEMENT EXECUTE FUNCTION tavo_totals_lines_deleted()"));
    c.execute(QLatin1String(kPgLinesUpdated));
    c.execute(QStringLiteral("CREATE TRIGGER trg_Voucher_TotalsUpdate AFTER UPDATE ON Voucher "
                             "REFERENCING OLD TABLE AS removed NEW TABLE AS added FOR EACH STATEMENT "
                             "EXECUTE FUNCTION tavo_totals_vouchers_updated()"));
    // The foreign key keeps every line's voucher in place, so inserting or
    // deleting a voucher moves no line. Emptying the lines at a stroke
    // leaves no total.
    c.execute(
        QStringLiteral("CREATE FUNCTION tavo_totals_lines_truncated() RETURNS trigger LANGUAGE plpgsql AS $body$ "
                       "BEGIN DELETE FROM AccountTotals; DELETE FROM AccountTotalsPending WHERE TxID = txid_current(); "
                       "RETURN NULL; END $body$"));
    c.execute(QStringLiteral("CREATE TRIGGER trg_VoucherDetails_TotalsTruncate AFTER TRUNCATE ON VoucherDetails "
                             "FOR EACH STATEMENT EXECUTE FUNCTION tavo_totals_lines_truncated()"));
}

// SQLite: the line's copy set from its voucher's row, found by key; a
// line whose voucher is not there gets Nulls. Plain statements, as above;
// each runs only when a copy is wrong, which the program's own writes never
// leave (they write the voucher's values).
QString sqliteCopyFromVoucher(const QString &lineKey, const QString &voucherKey)
{
    return QStringLiteral("UPDATE VoucherDetails SET VoucherDate = (SELECT v.VoucherDate FROM Voucher v WHERE "
                          "v.VoucherID = %2), SessionID = (SELECT v.SessionID FROM Voucher v WHERE v.VoucherID = %2) "
                          "WHERE %1; ")
        .arg(lineKey, voucherKey);
}

void sqliteKeptTriggers(Connection &c)
{
    const QString copyWrong = QStringLiteral(
        "NEW.VoucherDate IS NOT (SELECT v.VoucherDate FROM Voucher v WHERE v.VoucherID = NEW.VoucherID) "
        "OR NEW.SessionID IS NOT (SELECT v.SessionID FROM Voucher v WHERE v.VoucherID = NEW.VoucherID)");
    const QString thisLine = sqliteCopyFromVoucher(QStringLiteral("VoucherDetailID = NEW.VoucherDetailID"),
                                                   QStringLiteral("NEW.VoucherID"));
    c.execute(QStringLiteral(
                  "CREATE TRIGGER IF NOT EXISTS trg_VoucherDetails_KeptInsert AFTER INSERT ON VoucherDetails WHEN %1 "
                  "BEGIN %2 END")
                  .arg(copyWrong, thisLine));
    c.execute(QStringLiteral(
                  "CREATE TRIGGER IF NOT EXISTS trg_VoucherDetails_KeptUpdate AFTER UPDATE OF VoucherID, VoucherDate, "
                  "SessionID ON VoucherDetails WHEN %1 BEGIN %2 END")
                  .arg(copyWrong, thisLine));
    // The voucher's lines follow it; without foreign keys lines may come
    // before their voucher or stay after it (they keep Nulls meanwhile).
    auto linesOf = [](const char *row, const QString &also = QString()) {
        return sqliteCopyFromVoucher(QStringLiteral("VoucherID = %1.VoucherID%2").arg(QLatin1String(row), also),
                                     QStringLiteral("%1.VoucherID").arg(QLatin1String(row)));
    };
    c.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_Voucher_KeptInsert AFTER INSERT ON Voucher BEGIN %1 END")
                  .arg(linesOf("NEW")));
    c.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_Voucher_KeptDelete AFTER DELETE ON Voucher BEGIN %1 END")
                  .arg(linesOf("OLD")));
    c.execute(
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS trg_Voucher_KeptUpdate AFTER UPDATE OF VoucherID, VoucherDate, SessionID "
            "ON Voucher WHEN OLD.VoucherID IS NOT NEW.VoucherID OR OLD.VoucherDate IS NOT "
            "NEW.VoucherDate OR OLD.SessionID IS NOT NEW.SessionID BEGIN %1 %2 END")
            .arg(linesOf("NEW"), linesOf("OLD", QStringLiteral(" AND OLD.VoucherID IS NOT NEW.VoucherID"))));
}

// PostgreSQL: the foreign key keeps every line's voucher in place, so a
// line takes the copy as it is written (a look-up by key), and a voucher
// whose date or session changes passes them to its lines.
void postgresKeptTriggers(Connection &c)
{
    c.execute(QStringLiteral("CREATE OR REPLACE FUNCTION tavo_kept_line() RETURNS trigger LANGUAGE plpgsql AS $body$ "
                             "BEGIN "
                             "SELECT v.VoucherDate, v.SessionID INTO NEW.VoucherDate, NEW.SessionID FROM Voucher v "
                             "WHERE v.VoucherID = NEW.VoucherID; "
                             "RETURN NEW; "
                             "END $body$"));
    c.execute(QStringLiteral("DROP TRIGGER IF EXISTS trg_VoucherDetails_Kept ON VoucherDetails"));
    c.execute(
        QStringLiteral("CREATE TRIGGER trg_VoucherDetails_Kept BEFORE INSERT OR UPDATE OF VoucherID, "
                       "VoucherDate, SessionID ON VoucherDetails FOR EACH ROW EXECUTE FUNCTION tavo_kept_line()"));
    c.execute(
        QStringLiteral("CREATE OR REPLACE FUNCTION tavo_kept_voucher() RETURNS trigger LANGUAGE plpgsql AS $body$ "
                       "BEGIN "
                       "UPDATE VoucherDetails SET VoucherDate = NEW.VoucherDate, SessionID = NEW.SessionID "
                       "WHERE VoucherID = NEW.VoucherID AND (VoucherDate IS DISTINCT FROM NEW.VoucherDate "
                       "OR SessionID IS DISTINCT FROM NEW.SessionID); "
                       "RETURN NULL; "
                       "END $body$"));
    c.execute(QStringLiteral("DROP TRIGGER IF EXISTS trg_Voucher_Kept ON Voucher"));
    c.execute(QStringLiteral(
        "CREATE TRIGGER trg_Voucher_Kept AFTER UPDATE OF VoucherID, VoucherDate, SessionID ON Voucher FOR EACH ROW "
        "WHEN (OLD.VoucherID IS DISTINCT FROM NEW.VoucherID OR OLD.VoucherDate IS DISTINCT FROM NEW.VoucherDate "
        "OR OLD.SessionID IS DISTINCT FROM NEW.SessionID) EXECUTE FUNCTION tavo_kept_voucher()"));
}

} // namespace

QStringList beforeRanges(const QString &prefix)
{
    return {QStringLiteral("t.PeriodKind = 1 AND t.Period < :%1Month").arg(prefix),
            QStringLiteral("t.PeriodKind = 2 AND t.Period >= :%1MonthStart AND t.Period < :%1Day").arg(prefix)};
}

QString beforeCondition(const QString &prefix)
{
    const QStringList r = beforeRanges(prefix);
    return QStringLiteral("((%1) OR (%2))").arg(r[0], r[1]);
}

void bindBefore(db::Params &p, const QString &prefix, const QDate &date)
{
    const int month = date.isValid() ? monthKey(date) : 0;
    p.insert(prefix + QStringLiteral("Month"), month);
    p.insert(prefix + QStringLiteral("MonthStart"), month * 100);
    p.insert(prefix + QStringLiteral("Day"), date.isValid() ? dayKey(date) : 0);
}

QString wholeSessionCondition() { return QStringLiteral("t.PeriodKind <= 1"); }

QString recountSql(Engine e) { return grouped(buckets(linesOf(e, QStringLiteral("VoucherDetails"), false))); }

void addTotals(Connection &c)
{
    const Engine e = c.engine();
    const bool lite = e == Engine::SQLite;
    // Amounts in ten-thousandths, as Money keeps them: whole numbers add
    // exactly on both engines, where SQLite would add NUMERIC as doubles.
    c.execute(QStringLiteral("CREATE TABLE AccountTotals (SessionID INTEGER NOT NULL, AccountNo INTEGER NOT NULL, "
                             "PeriodKind SMALLINT NOT NULL, Period INTEGER NOT NULL, "
                             "DebitRaw BIGINT NOT NULL DEFAULT 0, CreditRaw BIGINT NOT NULL DEFAULT 0, "
                             "Lines BIGINT NOT NULL DEFAULT 0, "
                             "PRIMARY KEY (SessionID, AccountNo, PeriodKind, Period))%1")
                  .arg(lite ? QStringLiteral(" WITHOUT ROWID") : QString()));
    c.execute(QStringLiteral("INSERT INTO AccountTotals (%1) %2").arg(QLatin1String(kColumns), recountSql(e)));
    if (lite)
        sqliteTriggers(c);
    else
        postgresTriggers(c);

    // What balances read: on PostgreSQL with the changes of the reader's own
    // transaction that wait for its commit (a reader that wrote nothing has
    // no transaction number, and finds none).
    c.execute(QStringLiteral("CREATE VIEW vw_AccountTotals AS SELECT %1 FROM AccountTotals%2")
                  .arg(QLatin1String(kColumns), lite ? QString()
                                                     : QStringLiteral(" UNION ALL SELECT %1 FROM AccountTotalsPending "
                                                                      "WHERE TxID = txid_current_if_assigned()")
                                                           .arg(QLatin1String(kColumns))));
    c.execute(QStringLiteral("DROP VIEW CurrentAccountsBalance"));
    c.execute(QStringLiteral(
        "CREATE VIEW CurrentAccountsBalance AS "
        "SELECT sb.AccountNo, sb.SessionID, sb.OpeningBal, "
        "CAST(sb.OpeningBal + COALESCE((SELECT SUM(t.DebitRaw - t.CreditRaw) FROM vw_AccountTotals t "
        "WHERE t.SessionID = sb.SessionID AND t.AccountNo = sb.AccountNo AND t.PeriodKind <= 1), 0) / 10000.0 "
        "AS NUMERIC(19,4)) AS CurrentBalance "
        "FROM SessionBalances sb"));
}

void keepVouchersOnLines(Connection &c)
{
    const bool lite = c.isSqlite();
    // The copies are filled before their triggers exist (the step may run
    // again on a database that has them: it leaves it as it was). On PostgreSQL the
    // totals' update trigger would note every line leaving and coming back:
    // it is off while they are filled.
    if (!lite)
        c.execute(QStringLiteral("DROP TRIGGER IF EXISTS trg_VoucherDetails_TotalsUpdate ON VoucherDetails"));
    c.execute(QStringLiteral("UPDATE VoucherDetails SET VoucherDate = v.VoucherDate, SessionID = v.SessionID "
                             "FROM Voucher v WHERE v.VoucherID = VoucherDetails.VoucherID"));
    if (lite) {
        sqliteKeptTriggers(c);
    } else {
        c.execute(QLatin1String(kPgLinesUpdated));
        postgresKeptTriggers(c);
    }
}

QString keptMismatchSql()
{
    return QStringLiteral("SELECT d.VoucherDetailID, d.VoucherDate AS KeptDate, d.SessionID AS KeptSession, "
                          "v.VoucherDate, v.SessionID FROM VoucherDetails d LEFT JOIN Voucher v "
                          "ON v.VoucherID = d.VoucherID WHERE d.VoucherDate IS DISTINCT FROM v.VoucherDate "
                          "OR d.SessionID IS DISTINCT FROM v.SessionID");
}

} // namespace core::totals
