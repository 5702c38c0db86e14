// The purchase documents' arithmetic without a window: a line's amount and
// the totals at two decimals, halves to even; every document's posting
// lines balance, whatever its amounts; the default remarks follow the
// number the save takes.
#include "testmain.h"

#include "purchase/purchasedocument.h"

using money::Money;
using namespace purchase;

namespace {

// Unwraps the parse at once, so the text passed has to be a valid number; the tests use it only on
// literals.
Money m(const char *text) { return Money::parse(QLatin1String(text)).value(); }

// The item number doubles as id, code and title, so item 5 reads "Item 5" in a narration. The
// amount comes from lineAmount, which means a line enters the totals already rounded, as one added
// in the window does.
PurchaseLine line(qint64 item, const char *qty, const char *rate)
{
    return {item,    QString::number(item),      QStringLiteral("Item %1").arg(item), m(qty),
            m(rate), lineAmount(m(qty), m(rate))};
}

} // namespace

class TestPurchaseRules : public QObject {
    Q_OBJECT
private slots:
    // The rows sit on and around half a cent, where the rounding mode shows: 0.125 is a tie and
    // goes down to the even 0.12, 0.375 is a tie and goes up to 0.38. The expected text carries no
    // trailing zeros.
    void lineAmounts_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::newRow("whole") << "3"
                               << "95.5"
                               << "286.5";
        QTest::newRow("half down to even") << "1"
                                           << "0.125"
                                           << "0.12";
        QTest::newRow("half up to even") << "1"
                                         << "0.375"
                                         << "0.38";
        // 3 x 33.335 = 100.005, again a tie; the even neighbour is 100.00, printed as "100".
        QTest::newRow("a third of a cent") << "3"
                                           << "33.335"
                                           << "100";
        // The exact product is 0.0050005, a little above the tie, so it must go up. Rounding in
        // two stages would lose the last digits and turn it into a tie.
        QTest::newRow("just above half") << "1.0001"
                                         << "0.005"
                                         << "0.01"; // not 0.0050 first, then 0.00
        QTest::newRow("below a cent") << "0.001"
                                      << "1"
                                      << "0";
        QTest::newRow("large") << "999999"
                               << "99999.99"
                               << "99999890000.01";
    }
    void lineAmounts()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QCOMPARE(lineAmount(*Money::parse(qty), *Money::parse(rate)).toPlainString(), amount);
    }

    void tooLargeAnAmountIsRefused()
    {
        // The product is close to 10^18. It has to raise Overflow, because a wrapped amount would
        // look like any other number further on.
        QVERIFY_THROWS_EXCEPTION(money::Overflow, lineAmount(m("999999999"), m("999999999")));
    }

    void totals()
    {
        QCOMPARE(purchaseTotals({}, m("10"), m("3")).net, Money()); // no line: every total 0
        // The lines round first, 0.12 + 0.38 = 0.5. Adding 2.345 gives 2.845, a tie that goes to
        // 2.84, and taking off half a cent still leaves 2.84.
        const PurchaseTotals t = purchaseTotals({line(1, "1", "0.125"), line(2, "1", "0.375")}, m("2.345"), m("0.005"));
        QCOMPARE(t.lines, 2);
        QCOMPARE(t.total, m("0.5"));
        QCOMPARE(t.gross, m("2.84"));
        QCOMPARE(t.net, m("2.84"));
        // The first argument is the cash, the second the net that limits it: 500 against 450 gives
        // 450, a negative net gives 0, and cash below the net passes unchanged.
        QCOMPARE(cappedCash(m("500"), m("450")), m("450"));
        QCOMPARE(cappedCash(m("5"), m("-1")), Money());
        QCOMPARE(cappedCash(m("5"), m("450")), m("5"));
    }

    // Every kind, party, expense, discount and cash: the lines balance and
    // carry no negative amount; the net, expense and discount posted are
    // what the header stores.
    void everyDocumentBalances()
    {
        const PurchaseAccounts accounts{510001, 510002, 410001, 110001, 520001};
        // In the second set 0.5 x 0.01 = 0.005 rounds to 0. Since every posting line must be above
        // zero, that item line must produce none.
        const QList<QList<PurchaseLine>> lineSets{
            {line(1, "1", "0.125")},
            {line(1, "3", "33.335"), line(2, "0.5", "0.01"), line(1, "7", "1.1")},
        };
        // Ties and near misses: alone, 0.005 rounds to 0, 0.015 to 0.02, 2.345 to 2.34 and 99.999
        // to 100. Rounding expense and discount apart from the totals could leave the two sides a
        // cent apart.
        const char *amounts[] = {"0", "0.005", "0.015", "2.345", "99.999"};
        int documents = 0;
        for (PurchaseKind kind : {PurchaseKind::Invoice, PurchaseKind::Return, PurchaseKind::StockIssue})
            for (qint64 party : {qint64(210001), kCashSupplierAccountNo})
                for (const auto &lines : lineSets)
                    for (const char *expense : amounts)
                        for (const char *discount : amounts)
                            for (const char *cash : {"0", "0.01", "1000"}) {
                                PurchaseDocument d;
                                d.kind = kind;
                                d.party = party;
                                d.lines = lines;
                                d.expense = m(expense);
                                d.discount = m(discount);
                                d.cash = m(cash);
                                const PostedAmounts posted = postedAmounts(d);
                                if (posted.net.isNegative())
                                    continue; // refused at save
                                Money dr, cr;
                                for (const ledger::PostingLine &l : purchasePostingLines(d, 7, accounts)) {
                                    QVERIFY(l.amount > Money());
                                    (l.side == ledger::Side::Dr ? dr : cr) += l.amount;
                                }
                                QVERIFY2(dr == cr, qPrintable(QStringLiteral("%1 %2 %3 %4: %5 against %6")
                                                                  .arg(int(kind))
                                                                  .arg(expense, discount, cash)
                                                                  .arg(dr.toPlainString(), cr.toPlainString())));
                                // Must hold exactly on the rounded figures, not just within a
                                // cent, since these are the amounts the lines and the header
                                // share.
                                QCOMPARE(posted.total + posted.expense - posted.discount, posted.net);
                                QVERIFY(!(posted.cash > posted.net));
                                ++documents;
                            }
        // The loops make 3 x 2 x 2 x 5 x 5 x 3 = 900 documents. The floor makes sure that skipping
        // negative nets has not emptied the test.
        QVERIFY(documents > 400);
    }

    // The number proposed at New is 12 and the save takes 13. Only remarks equal to the default
    // for 12 are rewritten; one trailing blank already counts as typed text. A proposed number of
    // 0 marks an update, which keeps its remarks even when they look like the default.
    void defaultRemarksFollowTheNumber_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<qint64>("proposed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the default") << int(PurchaseKind::Invoice) << "PI.No. 12" << qint64(12) << "PI.No. 13";
        QTest::newRow("a return's default") << int(PurchaseKind::Return) << "PR.No. 12" << qint64(12) << "PR.No. 13";
        QTest::newRow("changed") << int(PurchaseKind::Invoice) << "PI.No. 12 " << qint64(12) << "PI.No. 12 ";
        QTest::newRow("typed") << int(PurchaseKind::Invoice) << "bill 7" << qint64(12) << "bill 7";
        QTest::newRow("an update") << int(PurchaseKind::Invoice) << "PI.No. 12" << qint64(0) << "PI.No. 12";
    }
    void defaultRemarksFollowTheNumber()
    {
        QFETCH(int, kind);
        QFETCH(QString, remarks);
        QFETCH(qint64, proposed);
        QFETCH(QString, stored);
        PurchaseDocument d;
        d.kind = PurchaseKind(kind);
        d.remarks = remarks;
        d.proposedSerial = proposed;
        QCOMPARE(storedRemarks(d, 13), stored);
    }

    // The stock issue narrates with its number, whatever its remarks.
    void stockIssueNarration()
    {
        PurchaseDocument d;
        d.kind = PurchaseKind::StockIssue;
        d.remarks = QStringLiteral("for the canteen");
        d.lines = {line(5, "2.5", "4")};
        const auto lines = purchasePostingLines(d, 9, {510001, 510002, 410001, 110001, 520001});
        // One item line becomes two postings: the credit on the purchase account carries the item,
        // the debit on the cost of goods carries item 0. Stock would otherwise see the same goods
        // twice.
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[0].remarks, QStringLiteral("ST.No. 9, Item 5 - 2.5 @ 4"));
        QCOMPARE(lines[0].itemId, qint64(5));
        QCOMPARE(lines[1].account, qint64(520001));
        QCOMPARE(lines[1].itemId, qint64(0));
    }
};

TAVO_TEST_MAIN(TestPurchaseRules)
#include "tst_purchaserules.moc"
