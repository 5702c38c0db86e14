/*
 * Fills the tables of a test database with plain SQL over the shared gConnection, which must be
 * open first. Functions that create a row others refer to return its generated id, so groups come
 * before items and vouchers before their lines. A session of 0 is resolved through currentSession
 * at the time of the call.
 */
#include "books.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"

using db::gConnection;

namespace testsupport {

// If several sessions are marked current, the one with the lowest SessionID counts; sessionStart
// uses the same order, so both speak of the same session.
qint32 currentSession()
{
    return gConnection
        .scalar(QStringLiteral("SELECT SessionID FROM SessionInfo WHERE CurrentSession = 1 ORDER BY SessionID"))
        .toInt();
}

QDate sessionStart()
{
    return gConnection
        .query(QStringLiteral("SELECT SessionFrom FROM SessionInfo WHERE CurrentSession = 1 ORDER BY SessionID"))
        .date(QStringLiteral("SessionFrom"));
}

qint32 addSession(const QString &title, const QDate &from, const QDate &to, bool current)
{
    // The code is one above the highest in the table, or 1 when it is empty: codes 1, 2 and 5 give
    // 6. The statement leaves the current mark of other sessions alone.
    return qint32(gConnection.insertReturning(
        QStringLiteral(
            "INSERT INTO SessionInfo (SessionCode, SessionTitle, SessionFrom, SessionTo, CurrentSession, Discontinue) "
            "VALUES ((SELECT COALESCE(MAX(SessionCode), 0) + 1 FROM SessionInfo), :t, :f, :to, :c, 0) RETURNING SessionID"),
        {{"t", title}, {"f", from}, {"to", to}, {"c", current ? 1 : 0}}));
}

void addAccount(qint64 no, const QString &title, qint64 parent, const QString &nature, const QString &type, int level)
{
    gConnection.execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                                       "ParentAccount, AccountLevel) VALUES (:no, :t, :type, :n, :p, :l)"),
                        {{"no", no}, {"t", title}, {"type", type}, {"n", nature}, {"p", parent}, {"l", level}});
}

void setOpening(qint64 account, money::Money opening, qint32 session)
{
    if (session == 0)
        session = currentSession();
    // Deleting first keeps one balance per account and session: setting 100 and then 250 leaves
    // 250, not two rows.
    gConnection.execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = :a AND SessionID = :s"),
                        {{"a", account}, {"s", session}});
    gConnection.execute(
        QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal) VALUES (:s, :a, :o)"),
        {{"a", account}, {"s", session}, {"o", opening.toVariant()}});
}

qint64 addGroup(qint64 code, const QString &name, int type)
{
    // The result is the generated GroupID, which addItem expects, not the code passed in.
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO Groups (GroupCode, GroupName, Type) VALUES (:c, :n, :t) RETURNING GroupID"),
        {{"c", code}, {"n", name}, {"t", type}});
}

qint64 addItem(qint64 code, const QString &name, qint64 groupId, money::Money saleRate)
{
    return gConnection.insertReturning(
        QStringLiteral(
            "INSERT INTO Items (ItemCode, ItemName, GroupID, SRate) VALUES (:c, :n, :g, :r) RETURNING ItemID"),
        {{"c", code}, {"n", name}, {"g", groupId}, {"r", saleRate.toVariant()}});
}

qint64 addVoucher(const QString &voucherNo, const QDate &date, qint32 session)
{
    if (session == 0)
        session = currentSession();
    return gConnection.insertReturning(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, :no, :s) RETURNING VoucherID"),
        {{"d", date}, {"no", voucherNo}, {"s", session}});
}

// Writes one side of an entry only. A test that needs a balanced voucher adds the other side with
// a second call.
void addLine(qint64 voucherId, qint64 account, const QString &side, money::Money amount, qint64 itemId,
             money::Money qty)
{
    // An item id of 0 or less is stored as a NULL of integer type, so the line names no item; the
    // quantity is still written, as zero by default.
    gConnection.execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, ItemID, Qty) "
                                       "VALUES (:v, :a, :m, :s, :i, :q)"),
                        {{"v", voucherId},
                         {"a", account},
                         {"m", amount.toVariant()},
                         {"s", side},
                         {"i", itemId > 0 ? QVariant(itemId) : QVariant(QMetaType::fromType<qint64>())},
                         {"q", qty.toVariant()}});
}

void refuseLinesOn(qint64 account)
{
    // SQLite takes the condition and the abort inside the trigger itself. The account is put into
    // the text because a CREATE TRIGGER statement takes no bound values. The trigger's name is
    // fixed, so one call per database is the limit.
    if (gConnection.isSqlite()) {
        gConnection.execute(
            QStringLiteral("CREATE TRIGGER refuse_line BEFORE INSERT ON VoucherDetails WHEN NEW.AccountNo = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'line refused by the test'); END")
                .arg(account));
    } else {
        // Here the trigger needs a function, which must exist before it. RETURN NEW lets lines on
        // other accounts through.
        gConnection.execute(
            QStringLiteral("CREATE FUNCTION refuse_line() RETURNS trigger AS $$ BEGIN "
                           "IF NEW.AccountNo = %1 THEN RAISE EXCEPTION 'line refused by the test'; END IF; "
                           "RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(account));
        gConnection.execute(QStringLiteral("CREATE TRIGGER refuse_line BEFORE INSERT ON VoucherDetails FOR EACH ROW "
                                           "EXECUTE FUNCTION refuse_line()"));
    }
}

void configure(db::Params columns, const db::Params &defaults)
{
    // columns is a copy, so the defaults can be filled into it; a value the caller gave wins over
    // the default of the same name.
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
        if (!columns.contains(it.key()))
            columns.insert(it.key(), it.value());
    gConnection.execute(QStringLiteral("DELETE FROM AppConfig"));
    QStringList names, values;
    // Names and placeholders are built in one pass so that they stay paired: the key X gives the
    // column X and the placeholder :X, which is bound from the same map.
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        names << it.key();
        values << u':' + it.key();
    }
    gConnection.execute(
        QStringLiteral("INSERT INTO AppConfig (%1) VALUES (%2)").arg(names.join(u','), values.join(u',')), columns);
    // Has to come last, so that the settings in memory match the row just written.
    core::LoadAppConfig();
}

} // namespace testsupport
