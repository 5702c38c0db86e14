// Writing documents: a numbered header and all its posting lines in one
// call, refused whole when its debits and credits differ. Every document
// window posts, reposts and deletes through these, inside the save path's
// transaction (db::runInTransaction).
#pragma once

#include "platform/db/connection.h"
#include "platform/money/money.h"

#include <QString>
#include <functional>
#include <vector>

namespace ledger {

enum class Side { Dr, Cr };

// One posting line: an amount, never negative, on one side of an account,
// and what trade documents carry besides. The line writer stores "none" as
// the voucher-line writer always has: an item or sub party not above 0 as
// Null; a quantity, rate, commission or plain amount not above 0 as 0; a
// blank lot as Null.
struct PostingLine {
    qint64 account = 0;
    Side side = Side::Dr;
    money::Money amount;
    QString remarks;
    qint64 itemId = 0;
    money::Money qty, rate, comPercent, comAmount, totalAmount;
    QString lotNo;
    qint64 partyId = 0;
    // The cash vouchers store a party line without a sub party as 0, not
    // Null (both read as "none").
    bool partyZeroWhenNone = false;
};

struct DocumentHeader {
    // Two letters: "JV", "SI", ... The number is prefix-serial.
    QString prefix;
    // Voucher columns other than VoucherID, VoucherNo and SessionID, by
    // name: {"VoucherDate", date}, {"Remarks", text}, {"GroupID", QVariant()}.
    // A name that is not a column of Voucher is refused.
    db::Params columns;
    // 0: the current session.
    qint32 sessionId = 0;
};

struct PostedDocument {
    qint64 voucherId = 0;
    QString voucherNo;
};

// What a document whose narrations carry its own number ("SI.No. 12, ...")
// writes, made once the number is known. Its columns are added to the
// header's (a name in both takes this value).
struct DocumentBody {
    db::Params columns;
    std::vector<PostingLine> lines;
};

// Debits and credits of a document differ: nothing was written.
class UnbalancedDocument : public db::Error {
public:
    UnbalancedDocument(money::Money debits, money::Money credits);
    money::Money debits() const { return m_debits; }
    money::Money credits() const { return m_credits; }

private:
    money::Money m_debits, m_credits;
};

// Writes a new document: takes the next number of the prefix in the session
// under a lock held to the end of the transaction (another workstation's
// save of the same kind waits for this one, so numbers never collide and
// leave no gaps), inserts the header and every line. Refuses, before writing
// anything, lines whose debits and credits differ (UnbalancedDocument) or
// with a negative amount. afterHeader, when given, runs once the header
// exists and before the lines are written: for rows of the window's own that
// need the key or the number. Must run inside a transaction at read
// committed (the number is read after the lock is taken).
PostedDocument postDocument(const DocumentHeader &h, const std::vector<PostingLine> &lines,
                            const std::function<void(PostedDocument)> &afterHeader = {});
// The same, for a document whose header or lines carry its number: build
// gets the number ("SI-12") and gives the columns and lines to write.
PostedDocument postDocument(const DocumentHeader &h, const std::function<DocumentBody(const QString &voucherNo)> &build,
                            const std::function<void(PostedDocument)> &afterHeader = {});

// Refuses (db::Error), before any statement, a header column's or a line's
// text longer than its column holds, naming the field and its limit; the
// limits are the schema's own. postDocument and repostDocument call it.
void checkTextLengths(const db::Params &headerColumns, const std::vector<PostingLine> &lines);

// Writes a changed document again: the same balance check, then the given
// header columns updated (VoucherID and VoucherNo kept), its lines deleted
// and the new ones written. Throws when the document is gone.
void repostDocument(qint64 voucherId, const db::Params &headerColumns, const std::vector<PostingLine> &lines);

// Removes a document: its lines, then its header.
void deleteDocument(qint64 voucherId);

// An amount as the refusal shows it: grouped thousands, two decimals, four
// when the value needs them ("1,000.00", "0.0050").
QString groupedAmount(money::Money m);

} // namespace ledger
