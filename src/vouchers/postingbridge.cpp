/*
 * Writes a voucher as one Voucher row plus one VoucherDetails row per posting line, over the one
 * global connection. Posting and reposting both run the balance check first, so a document refused
 * there has reached no table. The header row comes before the lines because they carry its
 * VoucherID. No function here begins or commits a transaction, so the caller must hold one around
 * the call if the statements are to stand or fall together. Refusals raised here are thrown as
 * db::Error.
 */
#include "vouchers/postingbridge.h"

#include "core/schema.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"

#include <QStringList>

namespace vouchers::bridge {
namespace {

db::Connection &conn() { return db::gConnection; }

// Column names are pasted into SQL: only the schema's own spelling.
QString column(const QString &name)
{
    const QString c = core::schema::knownColumnName(QStringLiteral("Voucher"), name);
    if (c.isEmpty())
        throw db::Error(db::Error::Kind::Usage, QStringLiteral("Unknown Voucher column: %1").arg(name));
    return c;
}

// One INSERT per line, in list order. A line without a party binds a typed null instead of
// dropping the parameter, so the same statement text serves both cases.
void insertLines(qint64 voucherId, const QList<PostingLine> &lines)
{
    for (const PostingLine &l : lines)
        conn().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks, PartyID) "
                                      "VALUES (:v, :a, :m, :side, :r, :p)"),
                       {{"v", voucherId},
                        {"a", l.account},
                        {"m", l.amount.toVariant()},
                        {"side", l.side == Side::Dr ? QStringLiteral("Dr") : QStringLiteral("Cr")},
                        {"r", l.remarks},
                        {"p", l.partyId ? QVariant(*l.partyId) : QVariant(QMetaType::fromType<qint64>())}});
}

} // namespace

void checkBalanced(const QList<PostingLine> &lines)
{
    if (lines.isEmpty())
        throw db::Error(db::Error::Kind::Usage, QStringLiteral("A document without lines is not posted."));
    // Each side is summed on its own and compared without tolerance: Dr 100 and Dr 50 against Cr
    // 150 pass, Dr 100 against Cr 99.99 throws.
    money::Money dr, cr;
    for (const PostingLine &l : lines) {
        // Without this, Dr -50 against Cr -50 would count as balanced. A zero amount passes.
        if (l.amount.isNegative())
            throw db::Error(db::Error::Kind::Usage, QStringLiteral("A posting line may not carry a negative amount."));
        (l.side == Side::Dr ? dr : cr) += l.amount;
    }
    if (dr != cr)
        throw db::Error(db::Error::Kind::Usage, QStringLiteral("The document does not balance: debits %1, credits %2.")
                                                    .arg(dr.toPlainString(), cr.toPlainString()));
}

PostedDocument postDocument(const DocumentHeader &header, const QList<PostingLine> &lines)
{
    checkBalanced(lines);
    QStringList names{QStringLiteral("VoucherNo"), QStringLiteral("SessionID")};
    QStringList values{QStringLiteral(":no"), QStringLiteral(":session")};
    db::Params p{{"session", header.sessionId}};
    int i = 0;
    // Names and placeholders grow in step, so their positions match in the INSERT: two extra
    // columns give the values ":no, :session, :c0, :c1".
    for (auto it = header.columns.constBegin(); it != header.columns.constEnd(); ++it, ++i) {
        names << column(it.key());
        values << QStringLiteral(":c%1").arg(i);
        p.insert(QStringLiteral("c%1").arg(i), it.value());
    }
    const QString sql = QStringLiteral("INSERT INTO Voucher (%1) VALUES (%2) RETURNING VoucherID")
                            .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // Each run of the lambda copies the parameters and adds the number it is given, so a retry
    // with the next number carries nothing over from the last.
    const ledger::NumberedVoucher v = ledger::insertNumberedVoucher(header.prefix, [&](const QString &no) {
        db::Params q = p;
        q.insert(QStringLiteral("no"), no);
        return conn().insertReturning(sql, q);
    });
    insertLines(v.voucherId, lines);
    return {v.voucherId, v.voucherNo};
}

void repostDocument(qint64 voucherId, const db::Params &columns, const QList<PostingLine> &lines)
{
    checkBalanced(lines);
    QStringList sets;
    db::Params p{{"id", voucherId}};
    int i = 0;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it, ++i) {
        sets << QStringLiteral("%1 = :c%2").arg(column(it.key())).arg(i);
        p.insert(QStringLiteral("c%1").arg(i), it.value());
    }
    const QString where = QStringLiteral(" WHERE VoucherID = :id");
    // An UPDATE with an empty SET list is not valid SQL, so without columns a count tells whether
    // the voucher exists. Either way 1 means that it does.
    const int changed = sets.isEmpty()
                            ? conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher") + where, p).toInt()
                            : conn().execute(QStringLiteral("UPDATE Voucher SET ") + sets.join(QStringLiteral(", ")) + where, p);
    // Tested before the lines are touched: otherwise new lines could be written for a header that
    // is gone.
    if (changed != 1)
        throw db::Error(db::Error::Kind::Statement,
                        QStringLiteral("The voucher is no longer in the database (another workstation deleted it)."));
    conn().execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = :id"), {{"id", voucherId}});
    insertLines(voucherId, lines);
}

void deleteDocument(qint64 voucherId)
{
    // Lines first, so that no line is left behind its header. The affected row counts are not
    // looked at, so an id that no longer exists raises no error here.
    conn().execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = :id"), {{"id", voucherId}});
    conn().execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = :id"), {{"id", voucherId}});
}

} // namespace vouchers::bridge
