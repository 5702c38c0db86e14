#include "ledger/accounts.h"

#include "core/appconfig.h"
#include "core/totals.h"
#include "ledger/conn.h"
#include "ledger/items.h"
#include "platform/db/connection.h"
#include "platform/wallclock/wallclock.h"

namespace ledger {
namespace {

QVariant accountColumn(const char *column, qint64 account)
{
    db::Recordset r = conn().query(
        QStringLiteral("SELECT %1 FROM Accounts WHERE AccountNo = :a").arg(QLatin1String(column)), {{"a", account}});
    if (r.recordCount() == 0)
        return QVariant();
    return r.value(0);
}

QString accountText(const char *column, qint64 account)
{
    const QVariant v = accountColumn(column, account);
    return v.isNull() ? QString() : v.toString();
}

// One statement: the session's opening (Null when the account has no row)
// and the totals the database keeps of the lines in the range, a few rows
// however many lines the account has.
std::optional<Money> balance(qint64 account, const QDate &date, qint32 session, bool beforeDate)
{
    db::Params p{{"a", account}, {"s", session}};
    core::totals::bindBefore(p, QStringLiteral("before"), date);
    db::Recordset r = conn().query(
        QStringLiteral(
            "SELECT CAST(SUM(t.Lines) AS BIGINT) AS Lines, CAST(SUM(t.DebitRaw) AS BIGINT) AS DebitRaw, "
            "CAST(SUM(t.CreditRaw) AS BIGINT) AS CreditRaw, "
            "(SELECT OpeningBal FROM CurrentAccountsBalance WHERE AccountNo = :a AND SessionID = :s) AS OpeningBal "
            "FROM vw_AccountTotals t WHERE t.SessionID = :s AND t.AccountNo = :a AND %1")
            .arg(beforeDate ? core::totals::beforeCondition(QStringLiteral("before"))
                            : core::totals::wholeSessionCondition()),
        p);
    const std::optional<Money> opening = r.isNull(QStringLiteral("OpeningBal"))
                                             ? std::nullopt
                                             : std::optional<Money>(r.money(QStringLiteral("OpeningBal")));
    if (r.integer(QStringLiteral("Lines")) == 0)
        return opening;
    return opening.value_or(Money()) + Money::fromRaw(r.integer(QStringLiteral("DebitRaw")))
           - Money::fromRaw(r.integer(QStringLiteral("CreditRaw")));
}

} // namespace

QDateTime GetSessionDate(qint32 session, bool end)
{
    db::Recordset r = conn().query(
        QStringLiteral("SELECT SessionID, SessionTitle, SessionFrom, SessionTo FROM SessionInfo WHERE SessionID = :s"),
        {{"s", session}});
    if (r.recordCount() == 0)
        return wallclock::now();
    const QDate d = r.date(end ? QStringLiteral("SessionTo") : QStringLiteral("SessionFrom"));
    return d.isValid() ? d.startOfDay() : wallclock::now();
}

std::optional<Money> GetAccountBalance(qint64 account, const QDate &date, qint32 session, bool wholeSession)
{
    return balance(account, date, session, !wholeSession);
}

Money GetAccountBalanceBefore(qint64 account, const QDate &date, qint32 session)
{
    return balance(account, date, session, true).value_or(Money());
}

qint64 FindAccountNo(const QString &typed)
{
    const auto no = money::wholeNumber(typed);
    if (!no)
        return 0;
    const QVariant v = accountColumn("AccountNo", *no);
    return v.isNull() ? 0 : v.toLongLong();
}

QString GetAccountNoText(qint64 account)
{
    const QVariant v = accountColumn("AccountNo", account);
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QString GetAccountTitle(qint64 account) { return accountText("AccountTitle", account); }
QString GetAccountCellNo(qint64 account) { return accountText("CellNo", account); }
QString GetAccountType(qint64 account) { return accountText("AccountType", account); }

QString GetAccountLevel(qint64 account)
{
    const QVariant v = accountColumn("AccountLevel", account);
    return v.isNull() ? QStringLiteral("2") : QString::number(v.toLongLong());
}

static std::optional<qint64> largestChild(qint64 parent)
{
    const QVariant v = conn().scalar(
        QStringLiteral("SELECT MAX(AccountNo) AS AccountNo FROM Accounts WHERE ParentAccount = :p"), {{"p", parent}});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

qint64 NextChildAccountNo(qint64 parent)
{
    const auto max = largestChild(parent);
    return max ? *max + 1 : parent + 1;
}

qint64 NextHeadAccountNo(qint64 parent)
{
    const auto max = largestChild(parent);
    if (!max)
        return 0;
    const QString digits = QString::number(parent);
    qint64 step = 0;
    if (digits.endsWith(QLatin1String("00000")))
        step = 10000;
    else if (digits.endsWith(QLatin1String("0000")))
        step = 1000;
    else if (digits.endsWith(QLatin1String("000")))
        step = 100;
    else if (digits.endsWith(QLatin1String("00")))
        step = 10;
    else if (digits.endsWith(QLatin1String("0")))
        step = 1;
    if (step == 0)
        return 0;
    return *max + step;
}

namespace {

qint64 nextSerial(const QString &prefix, qint32 session)
{
    // VoucherSerial is kept by the database from VoucherNo and indexed with
    // the session and prefix, so this is one seek at any size.
    const QVariant v = conn().scalar(
        QStringLiteral("SELECT MAX(VoucherSerial) FROM Voucher WHERE SessionID = :s AND VoucherPrefix = :p"),
        {{"s", session}, {"p", prefix + u'-'}});
    if (!v.isValid() || v.isNull())
        return 1;
    return v.toLongLong() + 1;
}

// Advisory locks of the numbering, apart from every other use: two 32-bit
// keys, the first naming the numbering, the second the session and prefix.
constexpr qint32 kNumberingLock = 727002;

// FNV-1a: the same key in every process (qHash is seeded per process). Two
// kinds that share a key only wait for each other a little more.
qint32 numberingKey(qint32 session, const QString &prefix)
{
    quint32 h = 2166136261u;
    const QByteArray bytes = QByteArray::number(session) + '/' + prefix.toUtf8();
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h);
}

} // namespace

qint64 NextVoucherNo(const QString &prefix) { return nextSerial(prefix, core::gCurrentSessionID); }

void lockNumbering(const QString &series)
{
    if (!conn().inTransaction())
        throw db::Error(db::Error::Kind::Usage, QStringLiteral("A number is taken inside the save's transaction."));
    if (conn().engine() == db::Engine::PostgreSQL)
        conn().query(QStringLiteral("SELECT pg_advisory_xact_lock(CAST(:c AS INTEGER), CAST(:k AS INTEGER))"),
                     {{"c", kNumberingLock}, {"k", numberingKey(0, series)}});
}

QString takeVoucherNo(const QString &prefix, qint32 session)
{
    if (!conn().inTransaction())
        throw db::Error(db::Error::Kind::Usage,
                        QStringLiteral("A document number is taken inside the save's transaction."));
    // The serial is read back from the number's first three characters.
    if (prefix.size() != 2 || prefix.contains(u'-'))
        throw db::Error(db::Error::Kind::Usage,
                        QStringLiteral("A document prefix is two letters, not \"%1\".").arg(prefix));
    if (conn().engine() == db::Engine::PostgreSQL) {
        // Held to commit or rollback. At read committed the next statement
        // then sees every number committed by the one that held it before.
        conn().query(QStringLiteral("SELECT pg_advisory_xact_lock(CAST(:c AS INTEGER), CAST(:k AS INTEGER))"),
                     {{"c", kNumberingLock}, {"k", numberingKey(session, prefix)}});
    }
    return prefix + u'-' + QString::number(nextSerial(prefix, session));
}

NumberedVoucher insertNumberedVoucher(const QString &prefix,
                                      const std::function<qint64(const QString &voucherNo)> &insertHeader)
{
    const QString no = takeVoucherNo(prefix, core::gCurrentSessionID);
    return {insertHeader(no), no};
}

} // namespace ledger
