/*
 * Writes accounting documents as a Voucher row and its VoucherDetails lines. Posting and reposting
 * first require a transaction, check that debits equal credits and that texts fit, then write the
 * header and finally the lines. The header statement returns the stored date and session, which
 * writeLines copies into the lines so that both tables agree. A failed check throws db::Error
 * before a row is written, and the caller's transaction covers failures after that.
 */
#include "ledger/posting.h"

#include "core/appconfig.h"
#include "core/schema.h"
#include "ledger/accounts.h"
#include "ledger/conn.h"

#include <algorithm>

namespace ledger {

using money::Money;

namespace {

// A document takes several statements, so without a transaction a failure between them could leave
// a header without its lines. The argument names the calling function in the error text.
void requireTransaction(const char *what)
{
    if (!conn().inTransaction())
        throw db::Error(db::Error::Kind::Usage,
                        QStringLiteral("%1 runs inside the save's transaction.").arg(QLatin1String(what)));
}

// Refuses, before anything is written, what must never reach the books.
void checkBalance(const std::vector<PostingLine> &lines)
{
    Money debits, credits;
    for (const PostingLine &l : lines) {
        // The totals alone would not catch this: a debit of -50 and a credit of -50 are equal.
        if (l.amount.isNegative())
            throw db::Error(db::Error::Kind::Usage,
                            QStringLiteral("A posting line has a negative amount (%1 on account %2); its side says "
                                           "debit or credit. Nothing was saved.")
                                .arg(groupedAmount(l.amount))
                                .arg(l.account));
        (l.side == Side::Dr ? debits : credits) += l.amount;
    }
    // There is no tolerance: 100.00 against 99.99 is refused. A document without lines passes,
    // since 0 equals 0.
    if (debits != credits)
        throw UnbalancedDocument(debits, credits);
}

// "CustomerName" as a user reads it: "Customer Name".
QString fieldName(const QString &column)
{
    QString out;
    for (qsizetype i = 0; i < column.size(); ++i) {
        // A space goes in only where a capital follows a small letter, so "ItemID" becomes "Item
        // ID" and not "Item I D".
        if (i > 0 && column[i].isUpper() && column[i - 1].isLower())
            out += u' ';
        out += column[i];
    }
    return out;
}

void checkLength(const QString &table, const QString &column, const QVariant &value, const QString &where)
{
    // Numbers, dates and nulls have no text length to check.
    if (value.typeId() != QMetaType::QString)
        return;
    // A limit of 0 or less is taken as no limit. QString's own size would count an emoji as two
    // and could refuse a text that fits.
    const int limit = core::schema::textLimit(table, column);
    // Characters as both engines count them: code points, not bytes.
    const qsizetype length = value.toString().toUcs4().size();
    if (limit > 0 && length > limit)
        throw db::Error(db::Error::Kind::Usage,
                        QStringLiteral("The %1%2 holds %3 characters; it may hold at most %4. Shorten it and save "
                                       "again. Nothing was saved.")
                            .arg(fieldName(core::schema::knownColumnName(table, column)), where)
                            .arg(length)
                            .arg(limit));
}

} // namespace

// Must run before the first write, because its error text promises that nothing was saved. Header
// values are checked under the caller's column names; headerColumn judges later whether those
// names are allowed.
void checkTextLengths(const db::Params &headerColumns, const std::vector<PostingLine> &lines)
{
    for (auto it = headerColumns.constBegin(); it != headerColumns.constEnd(); ++it)
        checkLength(QStringLiteral("Voucher"), it.key(), it.value(), QString());
    const QString ofLine = QStringLiteral(" of a line");
    for (const PostingLine &l : lines) {
        checkLength(QStringLiteral("VoucherDetails"), QStringLiteral("Remarks"), l.remarks, ofLine);
        checkLength(QStringLiteral("VoucherDetails"), QStringLiteral("LotNo"), l.lotNo, ofLine);
    }
}

namespace {

// What each line keeps of its voucher: the date and session as the
// voucher's row holds them.
struct VoucherCopy {
    QVariant date, session;
};

// The record must carry both columns, which is why the statements that write the header return
// them. A reposted document thus keeps its session without the caller passing it.
VoucherCopy copyOf(const db::Recordset &voucher)
{
    return {voucher.value(QStringLiteral("VoucherDate")), voucher.value(QStringLiteral("SessionID"))};
}

// The one writer of VoucherDetails rows: a document's lines in one
// statement (the statement triggers of the totals fire once), or a few for
// a document too long for one: SQLite takes at most 32,766 values in a
// statement, and each line binds 13.
void writeLines(qint64 voucherId, const VoucherCopy &copy, const std::vector<PostingLine> &lines)
{
    // A full batch puts 500 times 12 values of its lines and 3 shared ones into p, 6,003 in all,
    // which leaves ample room under the limit.
    constexpr size_t kLinesPerStatement = 500;
    // Zero and negative figures are both stored as 0, so a quantity of -2 is not kept as such.
    auto positive = [](Money m) { return (m > Money() ? m : Money()).toVariant(); };
    // A key of 0 or less means none and is stored as null, one that still carries the integer
    // type.
    auto key = [](qint64 k) { return k > 0 ? QVariant(k) : QVariant(QMetaType::fromType<qint64>()); };
    // 1,200 lines go out as 500, 500 and 200. Without lines the loop does not run, so no INSERT
    // with an empty VALUES list is sent.
    for (size_t first = 0; first < lines.size(); first += kLinesPerStatement) {
        const size_t count = std::min(lines.size() - first, kLinesPerStatement);
        // Voucher, date and session are bound once and shared by the rows of the statement. The
        // map starts afresh for the next batch, whose numbering begins at 0 again.
        db::Params p{{"v", voucherId}, {"date", copy.date}, {"session", copy.session}};
        QStringList rows;
        rows.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            const PostingLine &l = lines[first + i];
            const QString n = QString::number(i);
            // The order here must match the column list of the INSERT below; a column added to one
            // needs its place in the other.
            rows << QStringLiteral("(:v, :date, :session, :a%1, :m%1, :s%1, :r%1, :i%1, :q%1, :t%1, :cp%1, :ca%1, "
                                   ":pl%1, :lot%1, :pa%1)")
                        .arg(n);
            p.insert(QStringLiteral("a") + n, l.account);
            p.insert(QStringLiteral("m") + n, l.amount.toVariant());
            // GetItemStock compares DrOrCr with exactly these two texts, so they must stay as they
            // are.
            p.insert(QStringLiteral("s") + n, l.side == Side::Cr ? QStringLiteral("Cr") : QStringLiteral("Dr"));
            p.insert(QStringLiteral("r") + n, l.remarks);
            p.insert(QStringLiteral("i") + n, key(l.itemId));
            p.insert(QStringLiteral("q") + n, positive(l.qty));
            p.insert(QStringLiteral("t") + n, positive(l.rate));
            p.insert(QStringLiteral("cp") + n, positive(l.comPercent));
            p.insert(QStringLiteral("ca") + n, positive(l.comAmount));
            p.insert(QStringLiteral("pl") + n, positive(l.totalAmount));
            // A blank lot number becomes null; one with content is stored as given, outer spaces
            // included.
            p.insert(QStringLiteral("lot") + n, l.lotNo.trimmed().isEmpty() ? QVariant() : QVariant(l.lotNo));
            // With partyZeroWhenNone a missing party is stored as 0 instead of null. A real party
            // goes through key either way.
            p.insert(QStringLiteral("pa") + n,
                     l.partyId <= 0 && l.partyZeroWhenNone ? QVariant(qint64(0)) : key(l.partyId));
        }
        conn().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, VoucherDate, SessionID, AccountNo, "
                                      "Amount, DrOrCr, Remarks, ItemID, Qty, Rate, ComPercentD, ComAmountD, "
                                      "TotalAmountD, LotNo, PartyID) VALUES ")
                           + rows.join(QLatin1String(", ")),
                       p);
    }
}

// Voucher columns a caller may set, in the schema's own spelling: what is
// pasted into the statement is never the caller's text.
QString headerColumn(const QString &name)
{
    const QString known = core::schema::knownColumnName(QStringLiteral("Voucher"), name);
    // The voucher's identity is not the caller's to set. insertDocument supplies the number and
    // session itself, and a repost must not alter them. The comparison is made in capitals, so a
    // name added here has to be in capitals too.
    static const QStringList kept = {QStringLiteral("VOUCHERID"), QStringLiteral("VOUCHERNO"),
                                     QStringLiteral("SESSIONID"), QStringLiteral("VOUCHERPREFIX"),
                                     QStringLiteral("VOUCHERSERIAL")};
    if (known.isEmpty() || kept.contains(known.toUpper()))
        throw db::Error(db::Error::Kind::Usage,
                        QStringLiteral("\"%1\" is not a column a document sets on Voucher.").arg(name));
    return known;
}

// Columns and placeholders for the given values; placeholders are numbered,
// so no caller's name reaches the statement.
void bindColumns(const db::Params &columns, QStringList *names, QStringList *placeholders, db::Params *params)
{
    // Names and placeholders grow in step, so equal positions belong together; repostDocument
    // pairs them by index. The numbering counts the given columns from c0 and cannot collide with
    // no, session or id.
    int i = 0;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it, ++i) {
        const QString column = headerColumn(it.key());
        // Different keys may still come down to one column in the schema's spelling, which would
        // then stand twice in the statement.
        if (names->contains(column))
            throw db::Error(db::Error::Kind::Usage, QStringLiteral("The column %1 is given twice.").arg(column));
        *names << column;
        *placeholders << QStringLiteral(":c%1").arg(i);
        params->insert(QStringLiteral("c%1").arg(i), it.value());
    }
}

// Expects lines and texts already checked and a number already taken. The order is fixed: the
// header yields the key, afterHeader may use it, and the lines come last.
PostedDocument insertDocument(const db::Params &columns, const std::vector<PostingLine> &lines,
                              const QString &voucherNo, qint32 session,
                              const std::function<void(PostedDocument)> &afterHeader)
{
    QStringList names{QStringLiteral("VoucherNo"), QStringLiteral("SessionID")};
    QStringList placeholders{QStringLiteral(":no"), QStringLiteral(":session")};
    db::Params params{{"no", voucherNo}, {"session", session}};
    bindColumns(columns, &names, &placeholders, &params);
    PostedDocument doc;
    doc.voucherNo = voucherNo;
    const db::Recordset header = conn().query(
        QStringLiteral("INSERT INTO Voucher (%1) VALUES (%2) RETURNING VoucherID, VoucherDate, SessionID")
            .arg(names.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))),
        params);
    if (header.recordCount() == 0)
        throw db::Error(db::Error::Kind::Statement, QStringLiteral("The insert gave back no key."));
    doc.voucherId = header.integer(QStringLiteral("VoucherID"));
    // The lines do not exist yet at this point. The header was read before the call, so a date
    // that afterHeader changes on the voucher would not reach them.
    if (afterHeader)
        afterHeader(doc);
    writeLines(doc.voucherId, copyOf(header), lines);
    return doc;
}

// A session of 0 in the header stands for the current one.
qint32 sessionOf(const DocumentHeader &h) { return h.sessionId != 0 ? h.sessionId : core::gCurrentSessionID; }

} // namespace

UnbalancedDocument::UnbalancedDocument(Money debits, Money credits)
    : db::Error(db::Error::Kind::Usage,
                QStringLiteral("The document does not balance: debits %1, credits %2. Nothing was saved.")
                    .arg(groupedAmount(debits), groupedAmount(credits))),
      m_debits(debits), m_credits(credits)
{}

QString groupedAmount(Money m)
{
    // The sign is set aside until the end; left in, grouping would turn -123456.00 into
    // "-,123,456.00".
    QString text = m.abs().toString(Money::kScale); // "1234.5600"
    // Zeros are dropped down to two decimals: "1234.5600" becomes "1234.56", while 5.1230 keeps
    // its third decimal as "5.123".
    while (text.endsWith(u'0') && text.size() - text.indexOf(u'.') > 3)
        text.chop(1);
    const qsizetype point = text.indexOf(u'.');
    // Working leftwards keeps the positions still to come valid. For "1234567.50" the commas go in
    // at 4 and then 1, giving "1,234,567.50"; "123.00" starts at 0 and gets none.
    for (qsizetype i = point - 3; i > 0; i -= 3)
        text.insert(i, u',');
    return m.isNegative() ? u'-' + text : text;
}

PostedDocument postDocument(const DocumentHeader &h, const std::vector<PostingLine> &lines,
                            const std::function<void(PostedDocument)> &afterHeader)
{
    requireTransaction("postDocument");
    checkBalance(lines);
    checkTextLengths(h.columns, lines);
    // Resolved once, so the number is taken in the same session that the header is stored with.
    const qint32 session = sessionOf(h);
    const QString no = takeVoucherNo(h.prefix, session);
    return insertDocument(h.columns, lines, no, session, afterHeader);
}

PostedDocument postDocument(const DocumentHeader &h, const std::function<DocumentBody(const QString &voucherNo)> &build,
                            const std::function<void(PostedDocument)> &afterHeader)
{
    requireTransaction("postDocument");
    const qint32 session = sessionOf(h);
    // The number is taken first (nothing is written by that), so the lines
    // can carry it; the check still comes before any row.
    const QString no = takeVoucherNo(h.prefix, session);
    // The lines exist only after this call, so the balance and length checks have to follow it.
    const DocumentBody body = build(no);
    checkBalance(body.lines);
    db::Params columns = h.columns;
    // A column that build sets replaces the one of the same key in the header.
    for (auto it = body.columns.constBegin(); it != body.columns.constEnd(); ++it)
        columns.insert(it.key(), it.value());
    checkTextLengths(columns, body.lines);
    return insertDocument(columns, body.lines, no, session, afterHeader);
}

// Keeps the voucher's key, number and session, and replaces its lines as a whole.
void repostDocument(qint64 voucherId, const db::Params &headerColumns, const std::vector<PostingLine> &lines)
{
    requireTransaction("repostDocument");
    checkBalance(lines);
    checkTextLengths(headerColumns, lines);
    QStringList names, placeholders;
    db::Params params{{"id", voucherId}};
    bindColumns(headerColumns, &names, &placeholders, &params);
    QStringList sets;
    // Gives, for example, "VoucherDate = :c0", using the schema's spelling of the column.
    for (int i = 0; i < names.size(); ++i)
        sets << names[i] + QStringLiteral(" = ") + placeholders[i];
    // Without columns to set the row is still touched: it locks the header
    // as an update would, and tells whether the document is still there.
    const db::Recordset header = conn().query(
        QStringLiteral("UPDATE Voucher SET %1 WHERE VoucherID = :id RETURNING VoucherDate, SessionID")
            .arg(sets.isEmpty() ? QStringLiteral("VoucherNo = VoucherNo") : sets.join(QLatin1String(", "))),
        params);
    // Tested before the old lines are deleted and new ones written, so no lines are added for a
    // voucher that is gone.
    if (header.recordCount() == 0)
        throw db::Error(db::Error::Kind::Statement,
                        QStringLiteral("The document is no longer in the database (deleted on another workstation). "
                                       "Nothing was saved."));
    conn().execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = :id"), {{"id", voucherId}});
    // The copy comes from the row after its update, so a changed date reaches the new lines as
    // well.
    writeLines(voucherId, copyOf(header), lines);
}

// Lines go before the header so that none is left pointing at a missing voucher. An unknown key
// deletes nothing and raises no error here.
void deleteDocument(qint64 voucherId)
{
    requireTransaction("deleteDocument");
    conn().execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = :id"), {{"id", voucherId}});
    conn().execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = :id"), {{"id", voucherId}});
}

// Adds one line to an existing voucher; the balance is not checked, since a single line cannot
// balance by itself.
void InsertVoucherDetail(qint64 voucherId, qint64 account, Money signedAmount, const QString &remarks, qint64 itemId,
                         Money qty, Money rate, Money comPercent, Money comAmount, Money plainAmount,
                         const QString &lotNo, qint64 partyAccount)
{
    PostingLine l;
    l.account = account;
    // A positive amount is a credit here, the opposite of OpeningBal: 250 is stored as Cr 250 and
    // -250 as Dr 250. Zero goes to the debit side.
    l.side = signedAmount > Money() ? Side::Cr : Side::Dr;
    l.amount = signedAmount.abs();
    l.remarks = remarks;
    l.itemId = itemId;
    l.qty = qty;
    l.rate = rate;
    l.comPercent = comPercent;
    l.comAmount = comAmount;
    l.totalAmount = plainAmount;
    l.lotNo = lotNo;
    l.partyId = partyAccount;
    checkTextLengths({}, {l});
    // Date and session are read from the voucher's row, so the added line agrees with those
    // written along with the document.
    writeLines(voucherId,
               copyOf(conn().query(QStringLiteral("SELECT VoucherDate, SessionID FROM Voucher WHERE VoucherID = :v"),
                                   {{"v", voucherId}})),
               {l});
}

} // namespace ledger
