#include "ledger/accounts.h"

#include "platform/db/connection.h"
#include "ledger/items.h"
#include "core/appconfig.h"
#include "core/totals.h"

namespace ledger {
namespace {

db::Connection &conn() { return db::gConnection; }

QVariant accountColumn(const char *column, qint64 account)
{
    db::Recordset r = conn().query(QStringLiteral("SELECT %1 FROM Accounts WHERE AccountNo = :a").arg(QLatin1String(column)),
                                   {{"a", account}});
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
        QStringLiteral("SELECT CAST(SUM(t.Lines) AS BIGINT) AS Lines, CAST(SUM(t.DebitRaw) AS BIGINT) AS DebitRaw, "
                       "CAST(SUM(t.CreditRaw) AS BIGINT) AS CreditRaw, "
                       "(SELECT OpeningBal FROM CurrentAccountsBalance WHERE AccountNo = :a AND SessionID = :s) AS OpeningBal "
                       "FROM vw_AccountTotals t WHERE t.SessionID = :s AND t.AccountNo = :a AND %1")
            .arg(beforeDate ? core::totals::beforeCondition(QStringLiteral("before"))
                            : core::totals::wholeSessionCondition()),
        p);
    const std::optional<Money> opening =
        r.isNull(QStringLiteral("OpeningBal")) ? std::nullopt : std::optional<Money>(r.money(QStringLiteral("OpeningBal")));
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
        return QDateTime::currentDateTime();
    const QDate d = r.date(end ? QStringLiteral("SessionTo") : QStringLiteral("SessionFrom"));
    return d.isValid() ? d.startOfDay() : QDateTime::currentDateTime();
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
    const QVariant v = conn().scalar(QStringLiteral("SELECT MAX(AccountNo) AS AccountNo FROM Accounts WHERE ParentAccount = :p"),
                                     {{"p", parent}});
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
    if (digits.endsWith(QLatin1String("00000"))) step = 10000;
    else if (digits.endsWith(QLatin1String("0000"))) step = 1000;
    else if (digits.endsWith(QLatin1String("000"))) step = 100;
    else if (digits.endsWith(QLatin1String("00"))) step = 10;
    else if (digits.endsWith(QLatin1String("0"))) step = 1;
    if (step == 0)
        return 0;
    return *max + step;
}

qint64 NextVoucherNo(const QString &prefix)
{
    // VoucherSerial is kept by the database from VoucherNo and indexed with
    // the session and prefix, so this is one seek at any size.
    const QVariant v = conn().scalar(
        QStringLiteral("SELECT MAX(VoucherSerial) FROM Voucher WHERE SessionID = :s AND VoucherPrefix = :p"),
        {{"s", core::gCurrentSessionID}, {"p", prefix + u'-'}});
    if (!v.isValid() || v.isNull())
        return 1;
    return v.toLongLong() + 1;
}

NumberedVoucher insertNumberedVoucher(const QString &prefix,
                                      const std::function<qint64(const QString &voucherNo)> &insertHeader)
{
    constexpr int kAttempts = 20;
    for (int attempt = 1;; ++attempt) {
        const QString no = prefix + u'-' + QString::number(NextVoucherNo(prefix));
        db::Transaction sp(conn());   // a savepoint: a collision undoes only this try
        try {
            const qint64 id = insertHeader(no);
            sp.commit();
            return {id, no};
        } catch (const db::Error &e) {
            if (!e.isUniqueViolation() || attempt >= kAttempts)
                throw;
        }
    }
}

void InsertVoucherDetail(qint64 voucherId, qint64 account, Money signedAmount, const QString &remarks, qint64 itemId,
                         Money qty, Money rate, Money comPercent, Money comAmount, Money plainAmount,
                         const QString &lotNo, qint64 partyAccount)
{
    const bool credit = signedAmount > Money();
    auto positive = [](Money m) { return (m > Money() ? m : Money()).toVariant(); };
    auto key = [](qint64 k) { return k > 0 ? QVariant(k) : QVariant(QMetaType::fromType<qint64>()); };
    conn().execute(
        QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks, ItemID, Qty, Rate, "
                       "ComPercentD, ComAmountD, TotalAmountD, LotNo, PartyID) VALUES (:v, :a, :amount, :side, :remarks, "
                       ":item, :qty, :rate, :comp, :coma, :plain, :lot, :party)"),
        {{"v", voucherId}, {"a", account}, {"amount", signedAmount.abs().toVariant()},
         {"side", credit ? QStringLiteral("Cr") : QStringLiteral("Dr")}, {"remarks", remarks}, {"item", key(itemId)},
         {"qty", positive(qty)}, {"rate", positive(rate)}, {"comp", positive(comPercent)}, {"coma", positive(comAmount)},
         {"plain", positive(plainAmount)},
         {"lot", lotNo.trimmed().isEmpty() ? QVariant() : QVariant(lotNo)},
         {"party", key(partyAccount)}});
}

} // namespace ledger
