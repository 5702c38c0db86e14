// Posting documents: balanced or refused whole, numbered under a lock that
// holds with several workstations saving at once, reposted and deleted.
#include "books.h"
#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "ledger/posting.h"
#include "ledger/totals.h"
#include "platform/db/savepath.h"
#include "testmain.h"

#include <QProcess>
#include <QRegularExpression>
#include <memory>

using db::gConnection;
using ledger::PostingLine;
using ledger::Side;
using money::Money;
using namespace testsupport;

namespace {

// The amount is given as text so that four decimal places can be written exactly. It must be text
// that Money::parse accepts, since the result is used without a check. The fields not set here
// keep the defaults of PostingLine.
PostingLine line(qint64 account, Side side, const char *amount, const QString &remarks = QString())
{
    PostingLine l;
    l.account = account;
    l.side = side;
    l.amount = *Money::parse(QString::fromLatin1(amount));
    l.remarks = remarks;
    return l;
}

// Leaves the session unset, in which case postDocument uses core::gCurrentSessionID; a test for
// another session sets sessionId on the result. Inserting a column that is already here, such as
// Remarks, replaces its value.
ledger::DocumentHeader header(const QString &prefix, const QString &remarks = QStringLiteral("test"))
{
    ledger::DocumentHeader h;
    h.prefix = prefix;
    h.columns = {{"VoucherDate", sessionStart()}, {"Remarks", remarks}};
    return h;
}

// Posting is refused outside a transaction, so this wraps a single document in one. The result is
// assigned inside the callback because the callback may run again after a deadlock, and the last
// run is the one that counts. A refusal passes through to the caller as an exception.
ledger::PostedDocument post(const ledger::DocumentHeader &h, const std::vector<PostingLine> &lines)
{
    ledger::PostedDocument doc;
    db::runInTransaction(gConnection, [&] { doc = ledger::postDocument(h, lines); });
    return doc;
}

// A table name cannot be bound as a parameter, so it is joined to the text; pass only a literal
// name.
int count(const char *table)
{
    return gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
}

// A document's lines as "account side amount remarks", in the order written.
QStringList linesOf(qint64 voucherId)
{
    QStringList out;
    // Ordering by the key gives the order of insertion, which the tests compare as well as the
    // content. A line without remarks ends in a space, as in "110001 Cr 1000.5 ", and the expected
    // texts must have it too.
    db::Recordset r = gConnection.query(
        QStringLiteral("SELECT * FROM VoucherDetails WHERE VoucherID = :v ORDER BY VoucherDetailID"),
        {{"v", voucherId}});
    for (; !r.eof(); r.moveNext())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(r.integer("AccountNo"))
                   .arg(r.text("DrOrCr"), r.money("Amount").toPlainString(), r.text("Remarks"));
    return out;
}

} // namespace

// Runs documents through postDocument, repostDocument and deleteDocument and then reads the tables
// back to see what was really stored. A test makes a FreshDatabase, calls loadBook for the
// accounts and current session, and saves through post or its own db::runInTransaction. Refusals
// are checked twice: by the exception, and by rows and numbers being the same as before. Several
// tests also call ledger::checkTotals, which must report nothing after posting, reposting and
// deleting. The last test moves the same work into separate processes to put the numbering under
// real contention.
class TestPosting : public QObject {
    Q_OBJECT

    void loadBook()
    {
        // Documents whose header names no session are numbered and stored under this one, so it
        // must be set before the first post.
        core::gCurrentSessionID = currentSession();
        addAccount(110002, QStringLiteral("Ali Traders"));
        addAccount(110003, QStringLiteral("Bank"));
    }

private slots:
    // Covers how each kind of value reaches its column: what is stored as given, what turns into
    // Null, and what falls back to 0.
    void postsHeaderAndLines()
    {
        FreshDatabase fresh;
        loadBook();
        PostingLine sale = line(110002, Side::Dr, "1000.5", QStringLiteral("it's sold"));
        PostingLine item = line(110001, Side::Cr, "1000.5");
        item.itemId = 7;
        // Three at 333.5 make the 1000.5 of the line. The total of 12 does not follow from them,
        // so finding 12 in the table shows it is stored as given and not worked out again.
        item.qty = Money(3);
        item.rate = *Money::parse("333.5");
        item.comPercent = Money(-1); // not above 0: stored as 0
        item.totalAmount = Money(12);
        // Blanks count as no lot number and must be stored as Null, not as an empty or blank text.
        item.lotNo = QStringLiteral("  ");
        item.partyId = 110003;
        ledger::DocumentHeader h = header(QStringLiteral("SI"));
        h.columns.insert(QStringLiteral("groupid"), QVariant()); // the schema's spelling is used
        h.columns.insert(QStringLiteral("Cash"), Money(5).toVariant());
        // The start values differ from what the hook should record, so a hook that is never called
        // fails the checks below instead of passing by chance.
        qint64 keySeenBeforeLines = 0;
        int linesBeforeHook = -1;
        ledger::PostedDocument doc;
        db::runInTransaction(gConnection, [&] {
            // The hook runs after the header has its key and before any line is written. Code that
            // needs the key for rows of its own can therefore use it here, within the same
            // transaction.
            doc = ledger::postDocument(h, {sale, item}, [&](ledger::PostedDocument d) {
                keySeenBeforeLines = d.voucherId;
                linesBeforeHook = count("VoucherDetails");
            });
        });
        QCOMPARE(doc.voucherNo, QStringLiteral("SI-1"));
        QCOMPARE(keySeenBeforeLines, doc.voucherId);
        QCOMPARE(linesBeforeHook, 0);
        db::Recordset v = gConnection.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = :v"),
                                            {{"v", doc.voucherId}});
        QCOMPARE(v.text("VoucherNo"), QStringLiteral("SI-1"));
        QCOMPARE(v.integer("SessionID"), currentSession());
        QCOMPARE(v.date("VoucherDate"), sessionStart());
        QCOMPARE(v.text("Remarks"), QStringLiteral("test"));
        QCOMPARE(v.money("Cash"), Money(5));
        QVERIFY(v.isNull("GroupID"));
        // The header did not give ReadOnly, so this is what a new document gets when nothing is
        // said.
        QCOMPARE(v.integer("ReadOnly"), 0);
        QCOMPARE(linesOf(doc.voucherId),
                 QStringList({QStringLiteral("110002 Dr 1000.5 it's sold"), QStringLiteral("110001 Cr 1000.5 ")}));
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM VoucherDetails ORDER BY VoucherDetailID"));
        QVERIFY(r.isNull("ItemID"));
        QVERIFY(r.isNull("PartyID"));
        // An absent quantity is stored as 0, while an absent item or party on the same line is
        // stored as Null.
        QCOMPARE(r.money("Qty"), Money());
        r.moveNext();
        QCOMPARE(r.integer("ItemID"), 7);
        QCOMPARE(r.money("Qty"), Money(3));
        QCOMPARE(r.money("Rate"), *Money::parse("333.5"));
        QCOMPARE(r.money("ComPercentD"), Money());
        QCOMPARE(r.money("TotalAmountD"), Money(12));
        QVERIFY(r.isNull("LotNo"));
        QCOMPARE(r.integer("PartyID"), 110003);

        // A cash voucher's party line without a sub party keeps 0.
        PostingLine party = line(110002, Side::Cr, "10");
        party.partyZeroWhenNone = true;
        // Only the first line has partyZeroWhenNone set. The second shows that Null remains the
        // rule for a line without a party, within the same document.
        const auto cr = post(header(QStringLiteral("CR")), {party, line(110001, Side::Dr, "10")});
        db::Recordset p = gConnection.query(
            QStringLiteral("SELECT PartyID FROM VoucherDetails WHERE VoucherID = :v ORDER BY VoucherDetailID"),
            {{"v", cr.voucherId}});
        QVERIFY(!p.isNull("PartyID"));
        QCOMPARE(p.integer("PartyID"), 0);
        p.moveNext();
        QVERIFY(p.isNull("PartyID"));
    }

    // A serial is counted per prefix and per session. The current session holds SI-9 and no JV, so
    // the next are SI-10 and JV-1, whatever the old session holds.
    void numbersPerKindAndSession()
    {
        FreshDatabase fresh;
        loadBook();
        const qint32 old = addSession(QStringLiteral("old"), sessionStart().addYears(-1), sessionStart().addDays(-1));
        addVoucher(QStringLiteral("SI-9"), sessionStart());
        addVoucher(QStringLiteral("JV-900"), sessionStart().addYears(-1), old);
        const std::vector<PostingLine> lines{line(110002, Side::Dr, "5"), line(110001, Side::Cr, "5")};
        QCOMPARE(post(header(QStringLiteral("SI")), lines).voucherNo, QStringLiteral("SI-10"));
        QCOMPARE(post(header(QStringLiteral("JV")), lines).voucherNo, QStringLiteral("JV-1"));
        QCOMPARE(post(header(QStringLiteral("SI")), lines).voucherNo, QStringLiteral("SI-11"));
        ledger::DocumentHeader inOld = header(QStringLiteral("JV"));
        // The session named in the header wins over core::gCurrentSessionID for both the number
        // and the stored SessionID: JV-900 leads to JV-901 although the current session has only
        // reached JV-1.
        inOld.sessionId = old;
        const auto doc = post(inOld, lines);
        QCOMPARE(doc.voucherNo, QStringLiteral("JV-901"));
        QCOMPARE(
            gConnection
                .scalar(QStringLiteral("SELECT SessionID FROM Voucher WHERE VoucherID = :v"), {{"v", doc.voucherId}})
                .toInt(),
            old);
        // Two documents in one save, the second of a kind the first took.
        db::runInTransaction(gConnection, [&] {
            // JV-1 was posted above. The second call must count the row the first has just written
            // and not yet committed, or both documents would be given JV-2.
            QCOMPARE(ledger::postDocument(header(QStringLiteral("JV")), lines).voucherNo, QStringLiteral("JV-2"));
            QCOMPARE(ledger::postDocument(header(QStringLiteral("JV")), lines).voucherNo, QStringLiteral("JV-3"));
        });
    }

    // The number is not known until the posting holds it, so text that quotes it has to be built
    // by a callback. The callback gets "SI-5" and mid(3) cuts off "SI-", leaving "5". Columns in
    // the returned body replace those of the header, so the remark "replaced" must not be stored.
    void narrationsCarryTheNumber()
    {
        FreshDatabase fresh;
        loadBook();
        addVoucher(QStringLiteral("SI-4"), sessionStart());
        ledger::PostedDocument doc;
        db::runInTransaction(gConnection, [&] {
            doc = ledger::postDocument(header(QStringLiteral("SI"), QStringLiteral("replaced")), [](const QString &no) {
                const QString n = QStringLiteral("SI.No. %1, Ali Traders").arg(no.mid(3));
                return ledger::DocumentBody{{{"Remarks", n}},
                                            {line(110002, Side::Dr, "7", n), line(110001, Side::Cr, "7", n)}};
            });
        });
        QCOMPARE(doc.voucherNo, QStringLiteral("SI-5"));
        QCOMPARE(gConnection
                     .scalar(QStringLiteral("SELECT Remarks FROM Voucher WHERE VoucherID = :v"), {{"v", doc.voucherId}})
                     .toString(),
                 QStringLiteral("SI.No. 5, Ali Traders"));
        QCOMPARE(linesOf(doc.voucherId), QStringList({QStringLiteral("110002 Dr 7 SI.No. 5, Ali Traders"),
                                                      QStringLiteral("110001 Cr 7 SI.No. 5, Ali Traders")}));
    }

    // Rows with a message are imbalances and must give exactly that text. Rows with an empty
    // message are refused for another reason, and only the kind of error is checked.
    void refusedWithNothingWritten_data()
    {
        QTest::addColumn<QString>("lines");   // "account side amount; ..."
        QTest::addColumn<QString>("column");  // a header column to add, "" for none
        QTest::addColumn<bool>("built");      // lines given by the builder
        QTest::addColumn<QString>("message"); // "" when any refusal will do
        QTest::newRow("credits short")
            << "110002 Dr 600; 110003 Dr 400; 110001 Cr 990"
            << "" << false << "The document does not balance: debits 1,000.00, credits 990.00. Nothing was saved.";
        // The sides differ by 0.0001, which must be enough to refuse the document. The message
        // shows all four places of the credits, since with two places both sums would read the
        // same.
        QTest::newRow("built, in the fourth place") << "110002 Dr 1234567.5; 110001 Cr 1234567.5001"
                                                    << "" << true
                                                    << "The document does not balance: debits 1,234,567.50, credits "
                                                       "1,234,567.5001. Nothing was saved.";
        QTest::newRow("one side only")
            << "110002 Cr 0.5"
            << "" << false << "The document does not balance: debits 0.00, credits 0.50. Nothing was saved.";
        // Both sides add up to -5, so comparing the sums would let this through. It shows that the
        // amounts are checked one by one as well.
        QTest::newRow("negative amount, balanced by sign") << "110002 Dr -5; 110001 Cr -5"
                                                           << "" << false << "";
        QTest::newRow("not a column of Voucher") << "110002 Dr 5; 110001 Cr 5"
                                                 << "NoSuchColumn" << false << "";
        QTest::newRow("the number is not the caller's") << "110002 Dr 5; 110001 Cr 5"
                                                        << "VoucherNo" << false << "";
        // Both words in this text are columns of Voucher, but the whole is not one, and a column
        // must match as a whole.
        QTest::newRow("a name that is not a name") << "110002 Dr 5; 110001 Cr 5"
                                                   << "Remarks = 'x', ReadOnly" << false << "";
    }
    void refusedWithNothingWritten()
    {
        QFETCH(QString, lines);
        QFETCH(QString, column);
        QFETCH(bool, built);
        QFETCH(QString, message);
        FreshDatabase fresh;
        loadBook();
        std::vector<PostingLine> given;
        for (const QString &part : lines.split(u';')) {
            // After the split at ";" the later parts begin with a space. Skipping empty pieces
            // drops it, so f[0] is the account in every part.
            const QStringList f = part.split(u' ', Qt::SkipEmptyParts);
            PostingLine l;
            l.account = f[0].toLongLong();
            l.side = f[1] == QLatin1String("Dr") ? Side::Dr : Side::Cr;
            l.amount = *Money::parse(f[2]);
            given.push_back(l);
        }
        ledger::DocumentHeader h = header(QStringLiteral("JV"));
        if (!column.isEmpty())
            h.columns.insert(column, 1);
        const int vouchers = count("Voucher");
        bool hookRan = false;
        try {
            db::runInTransaction(gConnection, [&] {
                if (built)
                    ledger::postDocument(
                        h,
                        [&](const QString &) {
                            // The builder adds no header columns and ignores the number. The lines
                            // reach the posting only after it has been called, so this is the path
                            // on which they cannot be checked beforehand.
                            return ledger::DocumentBody{{}, given};
                        },
                        [&](ledger::PostedDocument) { hookRan = true; });
                else
                    ledger::postDocument(h, given, [&](ledger::PostedDocument) { hookRan = true; });
            });
            // Reached only when the save went through; a refusal leaves by one of the handlers
            // below.
            QFAIL("the document must be refused");
        } catch (const ledger::UnbalancedDocument &e) {
            // An imbalance has its own exception type, so a row that expects some other refusal
            // must not end here.
            QVERIFY2(!message.isEmpty(), qPrintable(e.message()));
            QCOMPARE(e.message(), message);
        } catch (const db::Error &e) {
            QVERIFY2(message.isEmpty(), qPrintable(e.message()));
            // Usage marks a mistake in the call, as opposed to a statement that the database
            // turned down.
            QCOMPARE(e.kind(), db::Error::Kind::Usage);
        }
        // The hook must not run for a refused document, or the caller's own work would start for a
        // key that is never kept. The transaction must be closed too, since the next post opens
        // its own. That post has no lines at all, which is allowed because both sides are 0.
        QVERIFY(!hookRan);
        QVERIFY(!gConnection.inTransaction());
        QCOMPARE(count("Voucher"), vouchers);
        QCOMPARE(count("VoucherDetails"), 0);
        // The refused save took no number either.
        QCOMPARE(post(header(QStringLiteral("JV")), {}).voucherNo, QStringLiteral("JV-1"));
    }

    // A text longer than its column is refused before any statement, with
    // the same words on both engines; one at its limit is kept whole,
    // counted in characters, not bytes.
    void overlongTextRefused_data()
    {
        QTest::addColumn<QString>("where"); // "header", "line" or "repost"
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // "" when it is saved
        // This letter takes two bytes in UTF-8, so the text is 500 characters but 1000 bytes. A
        // limit counted in bytes would refuse it.
        const QString urdu(500, QChar(0x0628));
        QTest::newRow("header remarks, one over") << "header"
                                                  << "Remarks" << QString(501, u'r')
                                                  << "The Remarks holds 501 characters; it may hold at most 500. "
                                                     "Shorten it and save again. Nothing was saved.";
        // The message splits the column name into words, so CustomerName is shown as "Customer
        // Name" and LotNo as "Lot No".
        QTest::newRow("customer name") << "header"
                                       << "CustomerName" << QString(101, u'c')
                                       << "The Customer Name holds 101 characters; it may hold at most 100. "
                                          "Shorten it and save again. Nothing was saved.";
        QTest::newRow("line remarks") << "line"
                                      << "Remarks" << QString(640, u'l')
                                      << "The Remarks of a line holds 640 characters; it may hold at most 500. "
                                         "Shorten it and save again. Nothing was saved.";
        QTest::newRow("lot number") << "line"
                                    << "LotNo" << QString(51, u'7')
                                    << "The Lot No of a line holds 51 characters; it may hold at most 50. Shorten "
                                       "it and save again. Nothing was saved.";
        // The same limit and words apply when the lines of an existing document are replaced.
        QTest::newRow("repost, line remarks") << "repost"
                                              << "Remarks" << QString(501, u'x')
                                              << "The Remarks of a line holds 501 characters; it may hold at most "
                                                 "500. Shorten it and save again. Nothing was saved.";
        QTest::newRow("header remarks at the limit") << "header"
                                                     << "Remarks" << QString(500, u'r') << "";
        QTest::newRow("line remarks at the limit, in Urdu") << "line"
                                                            << "Remarks" << urdu << "";
    }
    // Puts the long text into one place of an otherwise valid document, so the text is the only
    // possible reason for a refusal. The document is then saved or reposted, and either the
    // refusal or the stored text is checked.
    void overlongTextRefused()
    {
        QFETCH(QString, where);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        FreshDatabase fresh;
        loadBook();
        ledger::DocumentHeader h = header(QStringLiteral("JV"));
        std::vector<PostingLine> lines{line(110002, Side::Dr, "5"), line(110001, Side::Cr, "5")};
        // Posted before the text goes in. It is the target of the repost rows, and for the others
        // a document that a refused save must leave alone.
        const ledger::PostedDocument first = post(h, lines);
        if (where == QLatin1String("header"))
            h.columns.insert(column, text);
        else if (column == QLatin1String("LotNo"))
            lines[1].lotNo = text;
        else
            lines[1].remarks = text;
        const QStringList linesBefore = linesOf(first.voucherId);
        const int vouchers = count("Voucher");
        try {
            db::runInTransaction(gConnection, [&] {
                if (where == QLatin1String("repost"))
                    ledger::repostDocument(first.voucherId, {}, lines);
                else
                    ledger::postDocument(h, lines);
            });
            // Reaching this line means the save went through, which is right only for rows without
            // a message.
            QVERIFY2(message.isEmpty(), "the text must be refused");
        } catch (const db::Error &e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.kind(), db::Error::Kind::Usage);
            // The first document is still the only one and its lines are as they were. For a
            // repost this shows that the old lines were not removed before the refusal.
            QCOMPARE(count("Voucher"), vouchers);
            QCOMPARE(linesOf(first.voucherId), linesBefore);
            return;
        }
        const QString table = where == QLatin1String("header") ? QStringLiteral("Voucher")
                                                               : QStringLiteral("VoucherDetails");
        // Looks the row up by the full text. If the text had been cut short, no row would match
        // and the comparison would fail.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :t").arg(column, table), {{"t", text}})
                     .toString(),
                 text);
    }

    // The number stays unique only while its lock is held up to the commit, so the posting calls
    // refuse to work without an open transaction instead of opening one themselves.
    void postsOnlyInsideATransaction()
    {
        FreshDatabase fresh;
        loadBook();
        const std::vector<PostingLine> lines{line(110002, Side::Dr, "5"), line(110001, Side::Cr, "5")};
        QVERIFY_THROWS_EXCEPTION(db::Error, ledger::postDocument(header(QStringLiteral("JV")), lines));
        QVERIFY_THROWS_EXCEPTION(db::Error, ledger::repostDocument(1, {}, lines));
        QVERIFY_THROWS_EXCEPTION(db::Error, ledger::deleteDocument(1));
        QVERIFY_THROWS_EXCEPTION(
            db::Error, ledger::insertNumberedVoucher(QStringLiteral("JV"), [](const QString &) { return 0; }));
        // A prefix the serial cannot be read back from.
        QVERIFY_THROWS_EXCEPTION(db::Error, post(header(QStringLiteral("JVX")), lines));
        // The JVX attempt went through post, which does open a transaction, so it was refused for
        // its prefix alone. None of the calls may leave a header behind.
        QCOMPARE(count("Voucher"), 0);
    }

    // Runs the callback twice by failing the first run after its document is written. The rollback
    // has to take the number back along with the rows, so the second run gets SI-1 again and not
    // SI-2.
    void retriedSaveTakesTheSameNumber()
    {
        FreshDatabase fresh;
        loadBook();
        int runs = 0;
        ledger::PostedDocument doc;
        db::runInTransaction(gConnection, [&] {
            doc = ledger::postDocument(header(QStringLiteral("SI")),
                                       {line(110002, Side::Dr, "5"), line(110001, Side::Cr, "5")});
            // 40P01 is the PostgreSQL code for a deadlock, which runInTransaction answers by
            // running the callback again. The counter lives outside the transaction and is not
            // undone by the rollback, so the second run does not throw.
            if (++runs == 1)
                throw db::Error(db::Error::Kind::Statement, QStringLiteral("deadlock detected"), QString(),
                                QStringLiteral("40P01"));
        });
        QCOMPARE(runs, 2);
        QCOMPARE(doc.voucherNo, QStringLiteral("SI-1"));
        QCOMPARE(count("Voucher"), 1);
        QCOMPARE(count("VoucherDetails"), 2);
    }

    // Takes two documents, JV-1 and JV-2, and changes only the first, so the second shows that
    // nothing beyond the named document is touched.
    void repostAndDelete()
    {
        FreshDatabase fresh;
        loadBook();
        const auto first = post(header(QStringLiteral("JV")),
                                {line(110002, Side::Dr, "100"), line(110001, Side::Cr, "100")});
        const auto second = post(header(QStringLiteral("JV")),
                                 {line(110003, Side::Dr, "8"), line(110001, Side::Cr, "8")});
        db::runInTransaction(gConnection, [&] {
            // Replaces two lines by three that still balance, 60 + 40 against 100. The columns
            // given are updated, and the voucher keeps its key and number.
            ledger::repostDocument(
                first.voucherId, {{"Remarks", QStringLiteral("changed")}, {"VoucherDate", sessionStart().addDays(3)}},
                {line(110003, Side::Dr, "60"), line(110002, Side::Dr, "40"), line(110001, Side::Cr, "100", "x")});
        });
        db::Recordset v = gConnection.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = :v"),
                                            {{"v", first.voucherId}});
        QCOMPARE(v.text("VoucherNo"), first.voucherNo);
        QCOMPARE(v.text("Remarks"), QStringLiteral("changed"));
        QCOMPARE(v.date("VoucherDate"), sessionStart().addDays(3));
        QCOMPARE(linesOf(first.voucherId),
                 QStringList({QStringLiteral("110003 Dr 60 "), QStringLiteral("110002 Dr 40 "),
                              QStringLiteral("110001 Cr 100 x")}));
        QCOMPARE(linesOf(second.voucherId).size(), 2);

        // An unbalanced change leaves the document as it was.
        QVERIFY_THROWS_EXCEPTION(ledger::UnbalancedDocument, db::runInTransaction(gConnection, [&] {
                                     // Debits of 60 against credits of 50. The new remark must be
                                     // lost together with the lines, so header and lines have to
                                     // change together or not at all.
                                     ledger::repostDocument(
                                         first.voucherId, {{"Remarks", QStringLiteral("lost")}},
                                         {line(110003, Side::Dr, "60"), line(110001, Side::Cr, "50")});
                                 }));
        QCOMPARE(
            gConnection
                .scalar(QStringLiteral("SELECT Remarks FROM Voucher WHERE VoucherID = :v"), {{"v", first.voucherId}})
                .toString(),
            QStringLiteral("changed"));
        QCOMPARE(linesOf(first.voucherId).size(), 3);

        // Only the lines change when no header column is given.
        db::runInTransaction(gConnection, [&] {
            ledger::repostDocument(first.voucherId, {}, {line(110002, Side::Dr, "1"), line(110001, Side::Cr, "1")});
        });
        QCOMPARE(linesOf(first.voucherId),
                 QStringList({QStringLiteral("110002 Dr 1 "), QStringLiteral("110001 Cr 1 ")}));

        // Removes JV-1 and leaves JV-2 as the highest number, so the next document is JV-3 and the
        // freed number is not given out again.
        db::runInTransaction(gConnection, [&] { ledger::deleteDocument(first.voucherId); });
        QCOMPARE(count("Voucher"), 1);
        QCOMPARE(linesOf(first.voucherId), QStringList());
        QCOMPARE(linesOf(second.voucherId).size(), 2);
        QVERIFY(ledger::checkTotals().empty());
        // The first repost put 60 on this account and the second took it off again. What remains
        // is the 8 of the other document, so a balance of 68 would mean that old lines are still
        // being counted.
        QCOMPARE(ledger::GetAccountBalance(110003, sessionStart(), core::gCurrentSessionID, true), Money::fromUnits(8));
        // Reposting a document another workstation deleted saves nothing.
        QVERIFY_THROWS_EXCEPTION(
            db::Error, db::runInTransaction(gConnection, [&] {
                // The key no longer exists. The call must fail rather than write lines that have
                // no header.
                ledger::repostDocument(first.voucherId, {}, {line(110002, Side::Dr, "1"), line(110001, Side::Cr, "1")});
            }));
        QCOMPARE(linesOf(first.voucherId), QStringList());
        // The next number of the kind is still the next one.
        QCOMPARE(post(header(QStringLiteral("JV")), {}).voucherNo, QStringLiteral("JV-3"));
    }

    // A document of any length is written whole and in order, posted and
    // reposted, past the number of lines one statement takes; its totals
    // and every line's copy of its date and session are right.
    void longDocuments_data()
    {
        QTest::addColumn<int>("lines");
        // The sizes sit just below, at and just above 500 and then go past twice and four times
        // that, where an error in splitting the lines into groups would show. One line is the
        // smallest case: a lone credit of 0, which balances.
        for (int n : {1, 2, 20, 499, 500, 501, 1000, 2100})
            QTest::addRow("%d lines", n) << n;
    }
    void longDocuments()
    {
        QFETCH(int, lines);
        FreshDatabase fresh;
        loadBook();
        // Builds n lines that balance: n - 1 debits and a closing credit for their sum. No two
        // debits have the same amount, so a lost, doubled or misplaced line shows in the
        // comparison. The salt shifts the amounts, so lines left over from the first version
        // cannot pass for lines of the second.
        auto document = [](int n, int salt) {
            std::vector<PostingLine> out;
            Money total;
            for (int i = 0; i + 1 < n; ++i) {
                PostingLine l = line(i % 2 ? 110002 : 110003, Side::Dr, "1");
                l.amount = Money::fromRaw(10000 * (i + 1) + salt);
                l.remarks = QStringLiteral("line %1, 'quoted' ک").arg(i);
                // Every third line has an item, numbered one above its index, and the quantity
                // repeats every five lines. The two can be checked against each other in SQL:
                // index 6 gives item 7 and quantity 1, and (7 - 1) % 5 is 1.
                l.itemId = i % 3 ? 0 : i + 1;
                l.qty = Money(i % 5);
                total += l.amount;
                out.push_back(l);
            }
            out.push_back(line(110001, Side::Cr, "0", QStringLiteral("cash")));
            out.back().amount = total;
            return out;
        };
        // Writes the expected lines in the same form as linesOf, so the two lists can be compared
        // directly.
        auto texts = [](const std::vector<PostingLine> &ls) {
            QStringList out;
            for (const PostingLine &l : ls)
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(l.account)
                           .arg(l.side == Side::Dr ? QStringLiteral("Dr") : QStringLiteral("Cr"),
                                l.amount.toPlainString(), l.remarks);
            return out;
        };
        const std::vector<PostingLine> first = document(lines, 1);
        const auto doc = post(header(QStringLiteral("JV")), first);
        QCOMPARE(linesOf(doc.voucherId), texts(first));
        // Counts lines whose item and quantity still belong together, which linesOf does not show.
        // Items of 0 are stored as Null and drop out. The expected count is a third of the debits
        // rounded up: 20 lines have 19 debits, with items at indexes 0, 3 and so on to 18, and (19
        // + 2) / 3 is 7.
        QCOMPARE(gConnection
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = :v AND ItemID "
                                            "IS NOT NULL AND Qty = (ItemID - 1) % 5"),
                             {{"v", doc.voucherId}})
                     .toInt(),
                 (lines - 1 + 2) / 3);
        QVERIFY(ledger::checkTotals().empty());

        // Three lines more than before, so the repost can need a different split from the first
        // save: 499 lines become 502.
        const std::vector<PostingLine> second = document(lines + 3, 7);
        db::runInTransaction(gConnection, [&] {
            ledger::repostDocument(doc.voucherId, {{"VoucherDate", sessionStart().addDays(40)}}, second);
        });
        QCOMPARE(linesOf(doc.voucherId), texts(second));
        // The lines hold copies of the header's date and session. All of the new lines must have
        // the new date, although the repost gave it for the header only.
        QCOMPARE(gConnection
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = :v "
                                            "AND VoucherDate = :d AND SessionID = :s"),
                             {{"v", doc.voucherId}, {"d", sessionStart().addDays(40)}, {"s", currentSession()}})
                     .toInt(),
                 lines + 3);
        QVERIFY(ledger::checkTotals().empty());
        // Cash is credited with the whole sum, and credits are negative in a balance. Lines left
        // from the first version would make the figure larger.
        QCOMPARE(ledger::GetAccountBalance(110001, sessionStart(), currentSession(), true), -second.back().amount);
    }

    // Shows at least two decimal places and up to four, without padding beyond the second: 990
    // becomes 990.00, 12.345 stays as it is and 1234567.0005 keeps its fourth place. The minus
    // sign stands before the grouped digits.
    void groupedAmounts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << "0"
                              << "0.00";
        QTest::newRow("hundreds") << "990"
                                  << "990.00";
        QTest::newRow("thousands") << "1000"
                                   << "1,000.00";
        QTest::newRow("millions, four places") << "1234567.0005"
                                               << "1,234,567.0005";
        QTest::newRow("three places") << "12.345"
                                      << "12.345";
        QTest::newRow("negative") << "-123456.7"
                                  << "-123,456.70";
    }
    void groupedAmounts()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(ledger::groupedAmount(*Money::parse(value)), shown);
    }

    // Eight workstations post as fast as they can, each a process of its own
    // on its own connection: no save fails, numbers neither repeat nor skip.
    void eightWriters()
    {
        FreshDatabase fresh;
        loadBook();
        const db::ConnectionProfile &p = fresh.profile();
        // The order must match what posting_writer reads, since it tells the engines apart by the
        // name and the number of arguments. The PostgreSQL password is not among them; the child
        // process takes it from the environment it inherits.
        QStringList where = p.engine == db::Engine::SQLite ? QStringList{QStringLiteral("sqlite"), p.file}
                                                           : QStringList{QStringLiteral("postgres"), p.host,
                                                                         QString::number(p.port), p.database, p.user};
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < 8; ++w) {
            auto proc = std::make_unique<QProcess>();
            // Three seconds, but at least five saves, so a slow machine still gives some load. The
            // last number is where the writer starts counting: writer 0 goes 0, 7, 14, 21, 28, and
            // 14 % 3 is 2, so that save holds two documents and five saves make six.
            proc->start(QCoreApplication::applicationDirPath() + QStringLiteral("/posting_writer"),
                        QStringList{QStringLiteral("3"), QStringLiteral("5"), QString::number(w)} + where);
            writers.push_back(std::move(proc));
        }
        // Every writer ends before any is judged.
        for (auto &proc : writers)
            proc->waitForFinished(120000);
        int saves = 0, documents = 0;
        static const QRegularExpression result(QStringLiteral("^saves (\\d+) documents (\\d+) failed (\\d+)"));
        for (auto &proc : writers) {
            const QString out = QString::fromUtf8(proc->readAllStandardOutput());
            const QString err = QString::fromUtf8(proc->readAllStandardError());
            // The wait may have run out, so the process must first be seen to have ended before
            // its exit code means anything.
            QVERIFY2(proc->state() == QProcess::NotRunning && proc->exitStatus() == QProcess::NormalExit
                         && proc->exitCode() == 0,
                     qPrintable(err));
            const auto m = result.match(out);
            // Also catches a program that could not be started, which has no output to match.
            QVERIFY2(m.hasMatch(), qPrintable(out + err));
            // The writer exits with 0 even when saves failed and only reports their number, so the
            // exit code alone would hide them.
            QVERIFY2(m.captured(3).toInt() == 0, qPrintable(QStringLiteral("failed saves: ") + err.left(2000)));
            saves += m.captured(1).toInt();
            documents += m.captured(2).toInt();
        }
        qInfo("%d saves, %d documents on %s", saves, documents, qPrintable(engineName()));
        // The writers count documents only after their transaction has ended well, so the table
        // must hold exactly that many.
        QCOMPARE(count("Voucher"), documents);
        for (const char *prefix : {"SI-", "JV-"}) {
            // Distinct serials equal to the count, a lowest of 1 and a highest equal to the count
            // together mean the serials are exactly 1 to n. Serials 1, 2, 4 would give a count of
            // 3 and a highest of 4.
            db::Recordset r = gConnection.query(
                QStringLiteral(
                    "SELECT COUNT(*) AS n, COUNT(DISTINCT VoucherSerial) AS distinctSerials, MIN(VoucherSerial) AS low, "
                    "MAX(VoucherSerial) AS high FROM Voucher WHERE VoucherPrefix = :p"),
                {{"p", QString::fromLatin1(prefix)}});
            QVERIFY(r.integer("n") > 0);
            QCOMPARE(r.integer("distinctSerials"), r.integer("n")); // no number twice
            QCOMPARE(r.integer("low"), 1);
            QCOMPARE(r.integer("high"), r.integer("n")); // no gap
        }
        // Adds debits and subtracts credits per document; what is left must be 0, or lines of
        // different writers were mixed up or lost.
        QCOMPARE(
            gConnection
                .scalar(QStringLiteral(
                    "SELECT COUNT(*) FROM (SELECT VoucherID, SUM(CASE WHEN DrOrCr = 'Dr' THEN Amount ELSE -Amount END) AS d "
                    "FROM VoucherDetails GROUP BY VoucherID) x WHERE d <> 0"))
                .toInt(),
            0);
        // A header without lines does not appear in the sums above, so the documents that do have
        // lines are counted separately.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(DISTINCT VoucherID) FROM VoucherDetails")).toInt(),
                 documents);
        // substr from the fourth character drops "SI-", so SI-12 must have the remark "SI.No. 12".
        // A difference would mean the builder was given another number than the one stored.
        QCOMPARE(gConnection
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherPrefix = 'SI-' "
                                            "AND Remarks <> 'SI.No. ' || substr(VoucherNo, 4)"))
                     .toInt(),
                 0);
        // The totals the database keeps lost no writer's lines.
        QVERIFY(ledger::checkTotals().empty());
    }
};

TAVO_TEST_MAIN(TestPosting)
#include "tst_posting.moc"
