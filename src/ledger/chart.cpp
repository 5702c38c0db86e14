/*
 * Works out where a child account's number may lie, words the reasons against deleting or
 * renumbering an account, and writes Accounts and SessionBalances rows together. The refusal
 * functions read and hand back a text or nothing, leaving the decision to the caller;
 * updateAccount alone acts on one itself, throwing renumberRefusal's text. insertAccount,
 * updateAccount and deleteAccount run several statements without opening a transaction, so the two
 * tables stay in step only inside the caller's.
 */
#include "ledger/chart.h"

#include "core/deleteguard.h"
#include "core/postingaccounts.h"
#include "ledger/conn.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

namespace ledger {
namespace {

// Six digits at most: the chart's numbers end below a million.
constexpr qint64 kNumberLimit = 1000000;

// The smallest General account number above the given one that meets the condition. The condition
// is pasted into the SQL, so it must be fixed text as in childNumberRange; the number is bound.
qint64 firstAbove(const QString &condition, qint64 number)
{
    const QVariant v = conn().scalar(
        QStringLiteral("SELECT MIN(AccountNo) FROM Accounts WHERE AccountNature = 'General' AND %1 AND AccountNo > :n")
            .arg(condition),
        {{"n", number}});
    // MIN over no rows yields NULL. The limit then stands in as the upper bound, so the last root
    // may have children up to 999999.
    return v.isValid() && !v.isNull() ? v.toLongLong() : kNumberLimit;
}

} // namespace

// Both bounds are themselves excluded. With roots 100000 and 200000 and heads 110000 and 120000,
// root 100000 gives 100000 to 200000, head 110000 gives 110000 to 120000, and head 120000 gives
// 120000 to 200000.
std::optional<ChildRange> childNumberRange(qint64 parent)
{
    db::Recordset r = conn().query(
        QStringLiteral("SELECT AccountNature, ParentAccount FROM Accounts WHERE AccountNo = :p"), {{"p", parent}});
    // The empty test comes first so that no field is read from a missing row. A null parent is
    // turned away here so that it cannot be taken for the 0 that marks a root.
    if (r.isEmpty()
        || r.text(QStringLiteral("AccountNature")).trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) != 0
        || r.isNull(QStringLiteral("ParentAccount")))
        return std::nullopt;
    // A root looks for the next root and passes over its own heads; otherwise its range would end
    // at its first head.
    if (r.integer(QStringLiteral("ParentAccount")) == 0)
        return ChildRange{parent, firstAbove(QStringLiteral("ParentAccount = 0"), parent)};
    return ChildRange{parent, firstAbove(QStringLiteral("1 = 1"), parent)};
}

// No range means no refusal: a parent that is missing or not General passes here, so a caller that
// needs a valid parent has to check that separately.
std::optional<QString> childNumberRefusal(qint64 parent, qint64 number)
{
    const auto range = childNumberRange(parent);
    if (!range || (number > range->above && number < range->below))
        return std::nullopt;
    // The first arg fills both places marked %1. That works because the lower bound is the
    // parent's own number.
    return QStringLiteral("Account No. Must Be Greater Than %1 And Less Than %2 Under Its Parent Account %1.")
        .arg(range->above)
        .arg(range->below);
}

std::optional<QString> accountInUseRefusal(qint64 account, const QString &title, bool withChildren)
{
    const db::Params p{{"a", account}};
    auto exists = [&](const QString &sql) { return conn().scalar(sql, p).toLongLong() > 0; };
    if (exists(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE AccountNo = :a")))
        return QStringLiteral("This Account No is Used in Accounts Vouchers...");
    // Zero rows do not count as use: insertAccount gives a new account one, which would otherwise
    // block its deletion.
    if (exists(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = :a AND OpeningBal <> 0")))
        return QStringLiteral("Information.....!  This Account No  ") + u'(' + QString::number(account)
               + QStringLiteral(" - ") + title.trimmed() + u')'
               + QStringLiteral(
                   "  Have Some Opening Balance. So! Please First Delete its Opening Balance from Accounts "
                   "Opening Balances Form and Then Try Again Later..... ");
    // withChildren is tested first, so the query is not run for a caller that does not ask about
    // children.
    if (withChildren && exists(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE ParentAccount = :a")))
        return QStringLiteral("Sorry... This Account No is Read Only.  And Cannot Be Deleted...");
    return std::nullopt;
}

std::optional<QString> configuredAccountRefusal(qint64 account, AccountChange change)
{
    const QStringList labels = core::settingsNaming(account);
    if (labels.isEmpty())
        return std::nullopt;
    return QStringLiteral("This Account No is set as %1 in the Application Configuration. So! %2")
        .arg(labels.join(QStringLiteral(" and ")), change == AccountChange::Delete
                                                       ? QStringLiteral("It Cannot Be Deleted...")
                                                       : QStringLiteral("Its Number Cannot Be Changed..."));
}

// Rows are looked for before settings, and the first finding is the one reported. The text from
// FindReferences is appended as it comes.
std::optional<QString> renumberRefusal(qint64 account)
{
    const QString users = core::FindReferences(QStringLiteral("Accounts"), QStringLiteral("AccountNo"), account);
    if (!users.isEmpty())
        return QStringLiteral("This Account No is Used Elsewhere. So! Its Number Cannot Be Changed...") + users;
    return configuredAccountRefusal(account, AccountChange::Renumber);
}

// Counts zero rows too, unlike the opening test in accountInUseRefusal.
bool hasOpeningRows(qint64 account)
{
    return conn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = :a"), {{"a", account}})
               .toLongLong()
           > 0;
}

// A plain insert that does not look for an existing row; updateAccount therefore asks
// hasOpeningRows first.
void addZeroOpening(qint64 account, qint32 session)
{
    conn().execute(QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
                                  "VALUES (:s, :a, 0, 0, 0)"),
                   {{"s", session}, {"a", account}});
}

void moveOpenings(qint64 from, qint64 to)
{
    conn().execute(QStringLiteral("UPDATE SessionBalances SET AccountNo = :to WHERE AccountNo = :from"),
                   {{"to", to}, {"from", from}});
}

// Column names are pasted into the statement and must be the program's own; values are bound as
// c0, c1 and so on. AccountNo is already in the list, so columns must not name it again.
qint64 insertAccount(qint64 number, const QList<AccountColumn> &columns, qint32 session)
{
    QStringList names{QStringLiteral("AccountNo")}, values{QStringLiteral(":no")};
    db::Params params{{"no", number}};
    for (int i = 0; i < columns.size(); ++i) {
        const QString param = QStringLiteral("c%1").arg(i);
        names.append(QLatin1String(columns.at(i).column));
        values.append(u':' + param);
        params.insert(param, columns.at(i).value);
    }
    conn().execute(QStringLiteral("INSERT INTO Accounts (%1) VALUES (%2)")
                       .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                   params);
    addZeroOpening(number, session);
    return number;
}

qint64 updateAccount(qint64 key, qint64 number, const QList<AccountColumn> &columns, qint32 session)
{
    // Checked before the first statement, so a refusal leaves nothing half changed. An unchanged
    // number skips the check, and an account in use can still have its other columns edited.
    if (number != key)
        if (const auto refusal = renumberRefusal(key))
            throw db::Error(db::Error::Kind::Usage, *refusal);
    QStringList sets{QStringLiteral("AccountNo = :no")};
    // The old and new numbers are bound apart: the row is found by key while AccountNo is being
    // set to number.
    db::Params params{{"no", number}, {"key", key}};
    for (int i = 0; i < columns.size(); ++i) {
        const QString param = QStringLiteral("c%1").arg(i);
        sets.append(QLatin1String(columns.at(i).column) + QStringLiteral(" = :") + param);
        params.insert(param, columns.at(i).value);
    }
    conn().execute(QStringLiteral("UPDATE Accounts SET %1 WHERE AccountNo = :key").arg(sets.join(QStringLiteral(", "))),
                   params);
    // The openings move before the next test, which looks under the new number. In the other order
    // it would find none, and a zero row would be added beside the ones moved in.
    if (number != key)
        moveOpenings(key, number);
    if (!hasOpeningRows(number))
        addZeroOpening(number, session);
    return number;
}

// Asks none of the refusals itself, so the caller does that first; opening rows of all sessions
// go, whatever their amounts.
void deleteAccount(qint64 account)
{
    conn().execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = :a"), {{"a", account}});
    conn().execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = :a"), {{"a", account}});
}

} // namespace ledger
