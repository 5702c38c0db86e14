// Writing a document into the books: a numbered header and its posting
// lines, checked to balance, inside the caller's save path.
//
// Stand-in with the shape of the ledger's posting functions, which replace
// it; the vouchers post only through these.
#pragma once

#include "platform/db/recordset.h"
#include "platform/money/money.h"

#include <QList>
#include <QString>
#include <optional>

namespace vouchers::bridge {

enum class Side { Dr, Cr };

struct PostingLine {
    qint64 account = 0;
    Side side = Side::Dr;
    money::Money amount;
    QString remarks;
    // The sub party; none is Null, 0 is stored as 0.
    std::optional<qint64> partyId;
};

struct DocumentHeader {
    QString prefix;          // "JV": numbered prefix-serial in the session
    db::Params columns;      // Voucher columns other than the number and session
    qint32 sessionId = 0;
};

struct PostedDocument {
    qint64 voucherId = 0;
    QString voucherNo;
};

// Refuses (throws, nothing written) a document whose debits and credits
// differ or that has no line.
void checkBalanced(const QList<PostingLine> &lines);

// The header under the next number of its prefix (another workstation's
// number is never taken: a collision moves on to the next), then the lines.
PostedDocument postDocument(const DocumentHeader &header, const QList<PostingLine> &lines);
// Rewrites the header's columns and replaces every line.
void repostDocument(qint64 voucherId, const db::Params &columns, const QList<PostingLine> &lines);
void deleteDocument(qint64 voucherId);

} // namespace vouchers::bridge
