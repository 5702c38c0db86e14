// The trading invoice's arithmetic, and what saving one writes: the exact
// lines and header of a small invoice, a negative net sale, and the number
// taken at the save naming the remarks.
#include "testmain.h"
#include "tradingfixture.h"

using namespace trading;
using namespace tt;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid number; the callers here
// pass only literals.
Money m(const char *text) { return *Money::parse(QLatin1String(text)); }

// Builds a parcel from what a user would type and lets computeFigures derive the rest. The item id
// is looked up by code through the open connection, so a TradingProgram must be alive before this
// is called.
Parcel parcel(qint64 purchaser, qint64 itemCode, const char *lot, const char *qty, const char *rate, const char *comX)
{
    Parcel p;
    p.purchaser = purchaser;
    p.itemId = itemId(itemCode);
    // The onion title ends in a space on purpose of the comparison: the narrations expected below
    // read "Onion," without it. Any code other than kOnion gets the potato title.
    p.itemTitle = itemCode == kOnion ? QStringLiteral("Onion ") : QStringLiteral("Potato");
    p.lotNo = QLatin1String(lot);
    p.qty = m(qty);
    p.rate = m(rate);
    p.commissionPerUnit = m(comX);
    // Must come after quantity, rate and commission per unit are set, since the figures follow
    // from them: 100 at 40 with 1 per unit gives 4000, 100 and 4100.
    computeFigures(p);
    return p;
}

// The invoice that the posting tests share. Its parcels look up item ids, so it too needs a
// TradingProgram first. Vehicle, remarks and the first lot carry outer spaces, which lets a test
// tell text stored as typed from text trimmed for the lines.
TradingInvoice threeParcels()
{
    TradingInvoice inv;
    inv.date = core::gWorkDate;
    inv.number = Money(1);
    inv.vehicleNo = QStringLiteral(" TRK 77 ");
    inv.store = kStore;
    inv.supplier = kSupplier;
    inv.remarks = QStringLiteral(" B.No # 1, TRK 77, Qty = 250 ");
    // Filled by position: commission percent, labour OP, labour, freight, munshiana, cash, other
    // expense, store rent. The first three are rates, applied to the amount or the quantity; the
    // rest are plain sums.
    inv.charges = {m("2.5"), m("2"), m("3"), m("100"), m("50"), m("1000"), m("25"), m("200")};
    inv.parcels = {parcel(kSaleem, kOnion, " 4 ", "100", "40", "1"), parcel(kAkram, kOnion, "4", "100", "40.3", "1"),
                   parcel(kSaleem, kPotato, "", "50", "20", "0")};
    return inv;
}

} // namespace

// Qt Test runs the private slots in turn and feeds each slot that has a _data partner one row at a
// time. The table-driven tests are pure arithmetic or text and open no database; each of the
// others makes its own TradingProgram, so a voucher posted by one cannot shift the numbers another
// expects.
class TestTradingRules : public QObject {
    Q_OBJECT
private slots:
    void parcelFigures_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("comX");
        QTest::addColumn<QString>("figures"); // amount commission total
        // 3 x 12.5 = 37.5 lies halfway and goes to the even 38; with the commission of 3 x 2 = 6
        // the total is 44.
        QTest::newRow("halves to even, up") << "3"
                                            << "12.5"
                                            << "2"
                                            << "38 6 44";
        // 5 x 12.5 = 62.5 goes down to the even 62, where rounding halves up would give 63.
        QTest::newRow("halves to even, down") << "5"
                                              << "12.5"
                                              << "0"
                                              << "62 0 62";
        // Amount and commission are rounded separately: 4.5 becomes 4 and 1.5 becomes 2, and the
        // total is the sum of those two.
        QTest::newRow("fractional quantity") << "1.5"
                                             << "3"
                                             << "1"
                                             << "4 2 6";
        // Commission depends on quantity, not on the amount, so it remains without a rate: 10 x
        // 0.25 = 2.5, rounded to 2.
        QTest::newRow("no rate") << "10"
                                 << "0"
                                 << "0.25"
                                 << "0 2 2";
    }
    void parcelFigures()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, comX);
        QFETCH(QString, figures);
        const ParcelFigures f = trading::parcelFigures(*Money::parse(qty), *Money::parse(rate), *Money::parse(comX));
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(f.amount.toPlainString(), f.commission.toPlainString(), f.total.toPlainString()),
                 figures);
    }

    void settlement_data()
    {
        QTest::addColumn<QString>("netAmount");
        QTest::addColumn<QString>("netQty");
        QTest::addColumn<QStringList>("charges"); // com %, lab OP, labour, freight, munshiana, cash, other, rent
        QTest::addColumn<QString>("settled");     // com, OP amount, net labour, gross, total expense, net sale
        // 2.5 % of 10030 is 250.75, taken as 251, and 10030 - 251 leaves 9779.
        QTest::newRow("2.5 % of 10030") << "10030"
                                        << "250" << QStringList{"2.5", "0", "0", "0", "0", "0", "0", "0"}
                                        << "251 0 0 10030 251 9779";
        // Both labour rates are multiplied by the quantity of 250, giving 500 and 750; with the
        // commission of 251 the expense is 1501.
        QTest::newRow("labour by the unit")
            << "10030"
            << "250" << QStringList{"2.5", "2", "3", "0", "0", "0", "0", "0"} << "251 500 750 10030 1501 8529";
        // Percentage and per-unit charges vanish with nothing to apply them to, but freight 100
        // and rent 40 still count, so the net sale is 0 - 140.
        QTest::newRow("no parcels: no commission, net sale below 0")
            << "0"
            << "0" << QStringList{"5", "2", "3", "100", "0", "0", "0", "40"} << "0 0 0 0 140 -140";
        // Halves go to the even number here too: 12.5, 0.5, 1.5, 2.5 and 3.5 count as 12, 0, 2, 2
        // and 4, together 20.
        QTest::newRow("fractional charges taken whole")
            << "1000"
            << "10" << QStringList{"0", "0", "0", "12.5", "0.5", "1.5", "2.5", "3.5"} << "0 0 0 1000 20 980";
    }
    void settlement()
    {
        QFETCH(QString, netAmount);
        QFETCH(QString, netQty);
        QFETCH(QStringList, charges);
        QFETCH(QString, settled);
        QList<Money> c;
        for (const QString &t : charges)
            c << *Money::parse(t);
        // The charges are passed by position, so each row must list exactly eight texts in the
        // order named in settlement_data.
        const Settlement s = settle(*Money::parse(netAmount), *Money::parse(netQty),
                                    {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
        QStringList out;
        for (Money v : {s.comAmount, s.labourOPAmount, s.netLabour, s.grossSale, s.totalExpense, s.netSale})
            out << v.toPlainString();
        QCOMPARE(out.join(u' '), settled);
    }

    // 1.5 + 1.5 is 3 units, and labour is charged on 3.
    void netQuantityRoundedOnce()
    {
        // Needed although nothing is posted, because parcel() looks the item up in the database.
        TradingProgram p;
        // Rounding each quantity first would make 2 + 2 = 4 units and a labour charge of 12
        // instead of 9.
        const QList<Parcel> parcels{parcel(kSaleem, kOnion, "", "1.5", "10", "0"),
                                    parcel(kAkram, kOnion, "", "1.5", "10", "0")};
        const ParcelTotals t = parcelTotals(parcels);
        QCOMPARE(t.qty, Money(3));
        QCOMPARE(t.amount, Money(30));
        QCOMPARE(settle(t.amount, t.qty, {Money(), Money(), Money(3)}).netLabour, Money(9));
    }

    void remarksFollowTheNumber_data()
    {
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("stored");
        QTest::newRow("opened") << "TI.No. 7"
                                << "TI.No. 8";
        QTest::newRow("running") << "B.No # 7, TRK 77, Qty = 250"
                                 << "B.No # 8, TRK 77, Qty = 250";
        QTest::newRow("running, no vehicle") << "B.No # 7, Qty = 3"
                                             << "B.No # 8, Qty = 3";
        // 71 begins with the old number 7 but is a different number, so the whole number has to
        // match; replacing the digit alone would give 81.
        QTest::newRow("another number") << "B.No # 71, Qty = 3"
                                        << "B.No # 71, Qty = 3";
        // A 7 outside the wordings the window writes is the user's text and stays.
        QTest::newRow("the user's own") << "paid by cheque 7"
                                        << "paid by cheque 7";
    }
    void remarksFollowTheNumber()
    {
        QFETCH(QString, remarks);
        QFETCH(QString, stored);
        QCOMPARE(remarksForNumber(remarks, QStringLiteral("7"), QStringLiteral("8")), stored);
    }

    // The lines and header of a three-parcel invoice, exactly.
    void threeParcelInvoice()
    {
        TradingProgram p;
        const ledger::PostedDocument posted = postTradingInvoice(threeParcels());
        QCOMPARE(posted.voucherNo, QStringLiteral("TI-1"));
        // Parcels 4000 + 4030 + 1000 = 9030, commissions 100 + 100 + 0.
        const QString r = QStringLiteral("B.No # 1, TRK 77, Qty = 250");
        // The order is part of the check: purchasers' commission, the supplier's charges, the
        // supplier, then one debit per parcel including its commission. Both sides come to 9230.
        // The supplier's 2851 leaves out the 200, which the purchasers pay through their debits.
        // Lines without an item carry the net quantity of 250.
        QCOMPARE(tradingLines(posted.voucherNo),
                 (QStringList{
                     "410001 Cr 200 | 250 0 0 0 0 - - | " + r, // purchasers' commission
                     "410002 Cr 226 | 250 0 0 0 0 - - | " + r, // 2.5 % of 9030 = 225.75
                     "410003 Cr 500 | 250 0 0 0 0 - - | " + r, // 2 x 250
                     "410004 Cr 750 | 250 0 0 0 0 - - | " + r, // 3 x 250
                     "410005 Cr 100 | 250 0 0 0 0 - - | " + r,
                     "410006 Cr 50 | 250 0 0 0 0 - - | " + r,
                     "110001 Cr 1000 | 250 0 0 0 0 - - | " + r,
                     "410007 Cr 25 | 250 0 0 0 0 - - | " + r,
                     "110005 Cr 200 | 250 0 0 0 0 - - | " + r,
                     "210001 Cr 6179 | 250 0 0 0 0 - - | " + r, // 9030 - 2851
                     "110003 Dr 4100 | 100 40 1 100 4000 4 item | B.No#1, Veh#TRK 77, Onion, Lot# 4, 100 @ 40",
                     "110004 Dr 4130 | 100 40.3 1 100 4030 4 item | B.No#1, Veh#TRK 77, Onion, Lot# 4, 100 @ 40.3",
                     "110003 Dr 1000 | 50 20 0 0 1000 - item | B.No#1, Veh#TRK 77, Potato, Lot# , 50 @ 20",
                 }));
        // The purchasers' commission of 200 has its own column and is not part of TotalExp: 9030 -
        // 2851 = 6179.
        QCOMPARE(tradingHeader(posted.voucherNo),
                 QStringLiteral("9030 200 2.5 226 2 500 3 750 100 50 1000 25 200 9030 2851 6179"));
        const db::Recordset h = gConnection.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = :v"),
                                                  {{"v", posted.voucherId}});
        // The header keeps the outer spaces, while the lines compared above carry the same vehicle
        // and remarks trimmed.
        QCOMPARE(h.text(QStringLiteral("VehicleNo")), QStringLiteral(" TRK 77 ")); // as typed
        QCOMPARE(h.text(QStringLiteral("Remarks")), QStringLiteral(" B.No # 1, TRK 77, Qty = 250 "));
        QCOMPARE(h.integer(QStringLiteral("StoreID")), kStore);
        QCOMPARE(h.integer(QStringLiteral("BankAccountID")), kSupplier);
        QCOMPARE(h.integer(QStringLiteral("ReadOnly")), 0);
    }

    // Charges above the gross sale: the supplier is debited the difference
    // and the invoice still balances.
    void negativeNetSale()
    {
        TradingProgram p;
        TradingInvoice inv;
        inv.date = core::gWorkDate;
        inv.number = Money(1);
        inv.supplier = kSupplier;
        inv.charges.freight = Money(700);
        inv.charges.munshiana = *Money::parse(QStringLiteral("12.5"));
        inv.parcels = {parcel(kSaleem, kOnion, "1", "10", "50", "0")};
        const ledger::PostedDocument posted = postTradingInvoice(inv);
        // Charges of 700 + 12 exceed the sale of 500 by 212, so the supplier's line changes side
        // instead of holding a negative amount: credits 712, debits 212 + 500. Charges that are
        // zero get no line, and the commission line is missing too, as the parcel has none.
        QCOMPARE(tradingLines(posted.voucherNo),
                 (QStringList{"410005 Cr 700 | 10 0 0 0 0 - - | ", "410006 Cr 12 | 10 0 0 0 0 - - | ",
                              "210001 Dr 212 | 10 0 0 0 0 - - | ",
                              "110003 Dr 500 | 10 50 0 0 500 1 item | B.No#1, Veh#, Onion, Lot# 1, 10 @ 50"}));
        // Unlike the line, the header keeps the sign: NetAmount is -212.
        QCOMPARE(tradingHeader(posted.voucherNo), QStringLiteral("500 0 0 0 0 0 0 0 700 12 0 0 0 500 712 -212"));
    }

    // Another workstation took the number first: the invoice goes in under
    // the next, and the remarks and narrations the window wrote name it.
    void numberTakenFirst()
    {
        TradingProgram p;
        // Has to be stored before the invoice is posted, so that TI-1 is taken while the invoice
        // still asks for number 1.
        testsupport::addVoucher(QStringLiteral("TI-1"), core::gWorkDate);
        TradingInvoice inv = threeParcels();
        inv.remarks = QStringLiteral("B.No # 1, TRK 77, Qty = 250");
        const ledger::PostedDocument posted = postTradingInvoice(inv);
        QCOMPARE(posted.voucherNo, QStringLiteral("TI-2"));
        const QStringList lines = tradingLines(posted.voucherNo);
        // The first line shows the invoice's remarks, the last a parcel's own narration; the two
        // are worded differently, "B.No # 2" and "B.No#2", and both must follow the new number.
        QVERIFY(lines.first().endsWith(QLatin1String("| B.No # 2, TRK 77, Qty = 250")));
        QVERIFY(lines.last().endsWith(QLatin1String("| B.No#2, Veh#TRK 77, Potato, Lot# , 50 @ 20")));
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT Remarks FROM Voucher WHERE VoucherNo = 'TI-2'")).toString(),
                 QStringLiteral("B.No # 2, TRK 77, Qty = 250"));
    }

    // Updating replaces every line and brings the invoice into the current
    // session; its parcels load back as they were written.
    void repostAndLoad()
    {
        TradingProgram p;
        const ledger::PostedDocument posted = postTradingInvoice(threeParcels());
        TradingInvoice inv = threeParcels();
        // Dropping the potatoes leaves 200 units and 4000 + 4030 = 8030; with the charges cleared
        // as well, only the purchasers' commission and the supplier remain on the credit side.
        inv.parcels.removeLast();
        inv.charges = {};
        inv.vehicleNo = QStringLiteral("LHR 1");
        // The repost runs inside a transaction opened by the caller, whereas postTradingInvoice is
        // called above without one.
        db::runInTransaction(gConnection, [&] { repostTradingInvoice(posted.voucherId, inv); });
        // The remarks still say Qty = 250 although the lines now carry 200: they are written as
        // given, not worked out again from the parcels. The narrations do take the new vehicle.
        QCOMPARE(tradingLines(posted.voucherNo),
                 (QStringList{
                     "410001 Cr 200 | 200 0 0 0 0 - - | B.No # 1, TRK 77, Qty = 250",
                     "210001 Cr 8030 | 200 0 0 0 0 - - | B.No # 1, TRK 77, Qty = 250",
                     "110003 Dr 4100 | 100 40 1 100 4000 4 item | B.No#1, Veh#LHR 1, Onion, Lot# 4, 100 @ 40",
                     "110004 Dr 4130 | 100 40.3 1 100 4030 4 item | B.No#1, Veh#LHR 1, Onion, Lot# 4, 100 @ 40.3"}));
        // Only the two parcel lines come back, not the commission or supplier lines, and in the
        // order written, so index 1 is Akram's.
        const QList<Parcel> loaded = loadParcels(posted.voucherId);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded[1].purchaser, kAkram);
        // The purchaser's title and the item code were never set by parcel(), so loading has to
        // find them from the stored account and item.
        QCOMPARE(loaded[1].purchaserTitle, QStringLiteral("Akram & Sons"));
        QCOMPARE(loaded[1].itemCode, QString::number(kOnion));
        QCOMPARE(loaded[1].rate, m("40.3"));
        QCOMPARE(loaded[1].amount, Money(4030));
        QCOMPARE(loaded[1].commission, Money(100));
        QCOMPARE(loaded[1].total, Money(4130));
    }

    // Only the settings of lines the invoice writes are needed.
    void settingsNeeded()
    {
        TradingProgram p;
        TradingInvoice inv;
        inv.supplier = kSupplier;
        inv.parcels = {parcel(kSaleem, kOnion, "1", "10", "50", "0")};
        // Without charges or commission only supplier and purchaser lines are left, and their
        // accounts come from the invoice itself, so no setting is needed.
        QVERIFY(postingSettings(inv).empty());
        inv.charges.freight = Money(5);
        // A commission of 1 per unit on 10 units now calls for the sale commission account,
        // besides the freight account.
        inv.parcels[0] = parcel(kSaleem, kOnion, "1", "10", "50", "1");
        // The vectors hold pointers to the settings, so this compares which settings are named,
        // and in what order, not the account numbers in them.
        QCOMPARE(postingSettings(inv),
                 (std::vector<const qint64 *>{&core::gSaleCommissionAccount, &core::gFreightAccount}));
    }
};

// Supplies main(), which sets up separate user folders before the application object exists and
// then runs the slots. The moc include below is needed because the Q_OBJECT class is defined in a
// source file.
TAVO_TEST_MAIN(TestTradingRules)
#include "tst_tradingrules.moc"
