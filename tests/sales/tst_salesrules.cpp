// The sales rules without windows: every figure rounded once from its exact
// value, the checks in their order, the lines each kind posts (balanced to
// the unit), what a save stores, and the stock a bill and a return leave.
#include "salesfixture.h"
#include "testmain.h"

#include "core/postingaccounts.h"
#include "ledger/items.h"
#include "sales/salesrules.h"

using namespace sales;
using namespace st;

namespace {

// The parse result is dereferenced without a test, so the text must be a readable number. Callers
// that may hold an empty text put "0" in its place first, as postings() does.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// The order is sales, service charges, discount, cash. The posting tests hand these accounts over
// directly and so need no configuration row; a swapped pair would show at once in the expected
// texts, where 410002 stands for service charges and 510001 for the discount.
const SalesAccounts kAccounts{kSales, kServiceCharges, kDiscount, kCash};

// Goes through lineOf(), so the amount on the line comes from the rules under test and not from
// the caller: 1 at 99.5 arrives as 100. The item's id doubles as its code text.
SalesLine saleLine(qint64 item, const QString &name, const char *qty, const char *rate, const char *margin = "0",
                   SalesKind kind = SalesKind::A)
{
    SalesEntry e;
    e.itemId = item;
    e.qty = m(qty);
    e.rate = m(rate);
    e.margin = m(margin);
    return lineOf(kind, e, QString::number(item), name);
}

// Writes posting lines in the same form as linesOf() in the fixture gives for stored ones, for
// instance "410001 Cr 300 item1 2@150", so expected texts read alike whether lines come from
// memory or from the database. The order is kept and is part of what the tests compare.
QStringList texts(const std::vector<ledger::PostingLine> &lines, bool remarks = false)
{
    QStringList out;
    for (const ledger::PostingLine &l : lines) {
        QString t = QStringLiteral("%1 %2 %3")
                        .arg(l.account)
                        .arg(l.side == ledger::Side::Dr ? QStringLiteral("Dr") : QStringLiteral("Cr"),
                             l.amount.toPlainString());
        // An item id of 0 marks a line on an account alone, which gets no stock part.
        if (l.itemId)
            t += QStringLiteral(" item%1 %2@%3").arg(l.itemId).arg(l.qty.toPlainString(), l.rate.toPlainString());
        // Either figure is enough to show both. A bill B line without margin still carries its
        // sale rate and reads "m0 s80".
        if (!l.comPercent.isZero() || !l.comAmount.isZero())
            t += QStringLiteral(" m%1 s%2").arg(l.comPercent.toPlainString(), l.comAmount.toPlainString());
        if (remarks)
            t += QStringLiteral(" | ") + l.remarks;
        out << t;
    }
    return out;
}

// Adds up both sides and compares them exactly, with no tolerance. An empty list balances too (0 =
// 0), so the callers compare the lines themselves as well.
bool balances(const std::vector<ledger::PostingLine> &lines)
{
    Money dr, cr;
    // The conditional picks the variable itself, not a copy of it, so the amount is added to dr or
    // to cr.
    for (const ledger::PostingLine &l : lines)
        (l.side == ledger::Side::Dr ? dr : cr) += l.amount;
    return dr == cr;
}

// The bill of the sales examples: two lines (2 at 150, 1 at 99.5).
SalesBill twoLineBill(SalesKind kind, qint64 account, const char *service, const char *discount, const char *cash)
{
    SalesBill b;
    b.kind = kind;
    // Read from the global at the time of the call. Tests that have the bill checked or saved
    // therefore create their SalesProgram before they call this.
    b.date = core::gWorkDate;
    // Narrations do not take their number from here: narrations() passes "SI-12" with this bill
    // and expects "SI.No. 12".
    b.number = Money(7);
    b.account = account;
    b.accountTitle = account == kCashCustomer ? QStringLiteral("Cash Customer") : QStringLiteral("Saleem Traders");
    b.customerName = QStringLiteral("Dear Customer");
    // The blank after "Ceiling Fan " is deliberate: the narration must come out as "Ceiling Fan -
    // 2 @ 150", with the name trimmed. The amounts are 300 and 100 (99.5 rounded), so the lines
    // total 400 and the gross is 400 plus the service charges.
    b.lines = {saleLine(1, QStringLiteral("Ceiling Fan "), "2", "150", "0", kind),
               saleLine(2, QStringLiteral("Steam Iron"), "1", "99.5", "0", kind)};
    b.serviceCharges = m(service);
    b.discount = m(discount);
    b.cash = m(cash);
    return b;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a matching _data slot once
// for each row. The rounding and posting tests call the rules on plain values. The tests that need
// dates, settings or stored vouchers create a SalesProgram inside the slot, so each such run
// starts from its own fresh database and no test depends on what another saved.
class TestSalesRules : public QObject {
    Q_OBJECT
private slots:
    // ---- rounding ------------------------------------------------------

    void lineAmounts_data()
    {
        // Figures travel as text and go through Money::parse, so no binary fraction gets in and
        // the printed result is compared digit for digit.
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::newRow("7.5 to the even 8") << "3"
                                           << "2.5"
                                           << "8";
        // Together with the row above this pins down half-to-even: 7.5 goes up to 8 but 2.5 goes
        // down to 2, where rounding halves up would give 3.
        QTest::newRow("2.5 to the even 2") << "1"
                                           << "2.5"
                                           << "2";
        QTest::newRow("99.5 to 100") << "1"
                                     << "99.5"
                                     << "100";
        // Quantity and rate are both above 0 and still the amount is 0. checkEntry() has its own
        // refusal for such a line.
        QTest::newRow("0.4 x 1 comes to 0") << "0.4"
                                            << "1"
                                            << "0";
        // 3.49995 is below the half: rounded first to four places it would
        // become 3.5000 and then 4.
        QTest::newRow("rounded once, not twice") << "0.5"
                                                 << "6.9999"
                                                 << "3";
        // The exact product is 9999999890000.0001, seventeen digits, and just the last fraction
        // may be lost in the rounding.
        QTest::newRow("nine-digit boxes") << "999999999"
                                          << "9999.9999"
                                          << "9999999890000";
    }
    void lineAmounts()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QCOMPARE(lineAmount(*Money::parse(qty), *Money::parse(rate)).toPlainString(), amount);
    }

    void margins_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("perPiece");
        QTest::addColumn<QString>("saleRate");
        QTest::addColumn<QString>("amount");
        // 10 % of 105 is 10.5, rounded to 10 before it is taken off: 105 - 10 = 95 and 3 x 95 =
        // 285. Keeping the 10.5 until the end would give 3 x 94.5 = 283.5 and so 284, which is how
        // this row tells the two orders apart.
        QTest::newRow("10.5 a piece to the even 10") << "3"
                                                     << "105"
                                                     << "10"
                                                     << "10"
                                                     << "95"
                                                     << "285";
        // 11.5 lies between 11 and 12 and goes to the even 12, leaving 115 - 12 = 103.
        QTest::newRow("11.5 a piece to the even 12") << "1"
                                                     << "115"
                                                     << "10"
                                                     << "12"
                                                     << "103"
                                                     << "103";
        QTest::newRow("no margin") << "2"
                                   << "80"
                                   << "0"
                                   << "0"
                                   << "80"
                                   << "160";
        QTest::newRow("no rate yet") << "1"
                                     << "0"
                                     << "10"
                                     << "0"
                                     << "0"
                                     << "0";
        // The margin takes the whole 50, so the sale rate is 0, and the amount is then worked from
        // the typed rate: 2 x 50 = 100. For a bill B entry checkEntry() refuses a margin of 100.
        QTest::newRow("a margin of 100 falls back to the rate") << "2"
                                                                << "50"
                                                                << "100"
                                                                << "50"
                                                                << "0"
                                                                << "100";
    }
    void margins()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, margin);
        QFETCH(QString, perPiece);
        QFETCH(QString, saleRate);
        QFETCH(QString, amount);
        // One call gives all three figures, each built on the one before: margin a piece, sale
        // rate, amount.
        const MarginLine l = marginLine(*Money::parse(qty), *Money::parse(rate), *Money::parse(margin));
        QCOMPARE(l.perPiece.toPlainString(), perPiece);
        QCOMPARE(l.saleRate.toPlainString(), saleRate);
        QCOMPARE(l.amount.toPlainString(), amount);
    }

    void discounts_data()
    {
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("discount"); // typed amount, or empty when the percent is typed
        QTest::addColumn<QString>("percent");  // typed percent, or empty
        QTest::addColumn<QString>("outDiscount");
        QTest::addColumn<QString>("outPercent");
        QTest::addColumn<QString>("net");
        QTest::newRow("12.5 % of 1000") << "1000"
                                        << ""
                                        << "12.5"
                                        << "125"
                                        << "12.5"
                                        << "875";
        // The cap applies to both results: the discount is the full 1000 and the percent shown
        // becomes 100, so the net stops at 0.
        QTest::newRow("150 % stands for 100") << "1000"
                                              << ""
                                              << "150"
                                              << "1000"
                                              << "100"
                                              << "0";
        QTest::newRow("50 typed on 1000") << "1000"
                                          << "50"
                                          << ""
                                          << "50"
                                          << "5"
                                          << "950";
        // 10.5 / 101 is 10.396 %, which to two decimals is 10.40 and prints as 10.4. The typed
        // discount keeps its fraction; the net is what gets rounded to a whole figure.
        QTest::newRow("10.5 on 101: net 90.5 to the even 90") << "101"
                                                              << "10.5"
                                                              << ""
                                                              << "10.5"
                                                              << "10.4"
                                                              << "90";
        QTest::newRow("a third, two decimals") << "3"
                                               << "1"
                                               << ""
                                               << "1"
                                               << "33.33"
                                               << "2";
        // 3.33 % of 333 is 11.0889, kept to two decimals as 11.09. The net is 333 - 11.09 =
        // 321.91, rounded to 322.
        QTest::newRow("percent to two decimals") << "333"
                                                 << ""
                                                 << "3.33"
                                                 << "11.09"
                                                 << "3.33"
                                                 << "322";
        // With a gross of 0 there is nothing to divide by, so the percent is 0. The net is not
        // held at 0: netOf() gives -5, and refusing a discount above the gross is left to
        // checkBill().
        QTest::newRow("no gross") << "0"
                                  << "5"
                                  << ""
                                  << "5"
                                  << "0"
                                  << "-5";
    }
    void discounts()
    {
        QFETCH(QString, gross);
        QFETCH(QString, discount);
        QFETCH(QString, percent);
        QFETCH(QString, outDiscount);
        QFETCH(QString, outPercent);
        QFETCH(QString, net);
        const Money g = *Money::parse(gross);
        // An empty percent means that the amount was the typed figure, otherwise the amount is
        // worked from the percent. Just the chosen branch runs, so the empty text of the pair is
        // not parsed.
        const Money d = percent.isEmpty() ? *Money::parse(discount) : discountFromPercent(*Money::parse(percent), g);
        QCOMPARE(d.toPlainString(), outDiscount);
        // A typed percent is kept as typed, apart from the cap, and not worked back from the
        // rounded discount.
        const Money p = percent.isEmpty() ? discountPercent(d, g) : cappedPercent(*Money::parse(percent));
        QCOMPARE(p.toPlainString(), outPercent);
        QCOMPARE(netOf(g, d).toPlainString(), net);
    }

    // The totals column: lines counted, not quantities; without lines the
    // figures are 0 whatever the charges, and the percent is left alone.
    void totals()
    {
        // The line amounts are 8 (7.5 rounded) and 100, so the total of 108 is a sum of amounts
        // already rounded one by one.
        QList<SalesLine> lines{saleLine(1, QStringLiteral("Fan"), "3", "2.5"),
                               saleLine(2, QStringLiteral("Iron"), "5", "20")};
        SalesTotals t = totalsOf(lines, m("10.5"), m("12"));
        QCOMPARE(t.items, 2);
        QCOMPARE(t.total.toPlainString(), QStringLiteral("108"));
        QCOMPARE(t.gross.toPlainString(), QStringLiteral("118")); // 118.5 to the even 118
        // The percent is taken on the rounded gross: 12 / 118 = 10.169. On 118.5 it would have
        // been 10.13.
        QCOMPARE(t.percent->toPlainString(), QStringLiteral("10.17"));
        QCOMPARE(t.net.toPlainString(), QStringLiteral("106"));
        // Charges of 20 and a discount of 5 are passed on purpose, to show that they do not reach
        // the figures while there are no lines.
        t = totalsOf({}, m("20"), m("5"));
        QCOMPARE(t.items, 0);
        QVERIFY(t.gross.isZero() && t.net.isZero() && t.total.isZero());
        QVERIFY(!t.percent);
    }

    // ---- checks --------------------------------------------------------

    void entryChecks_data()
    {
        // The kind travels as an int and is cast back to SalesKind in entryChecks().
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("item");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<bool>("duplicates");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        const int a = int(SalesKind::A), b = int(SalesKind::B);
        // Item, quantity and rate are all missing here, and the next row lacks both quantity and
        // rate. The message that comes first fixes the order item, quantity, rate. Texts are
        // compared character for character, including the blank in front of "Product".
        QTest::newRow("nothing") << a << 0LL << "0"
                                 << "0"
                                 << "0" << false << " Product Title is Missing"
                                 << ""
                                 << "dbc_Item";
        QTest::newRow("no quantity") << a << 5LL << "0"
                                     << "0"
                                     << "0" << false << "Product Quantity is Missing"
                                     << ""
                                     << "txt_Qty";
        QTest::newRow("no rate") << a << 5LL << "1"
                                 << "0"
                                 << "0" << false << "Product Rate is Missing"
                                 << "Missing Informtion"
                                 << "txt_Rate";
        // Item 1 is the one already on the bill in entryChecks(); item 5 in the other rows is not.
        QTest::newRow("the item again") << a << 1LL << "1"
                                        << "10"
                                        << "0" << false << "This Product has Been Already Entered..."
                                        << ""
                                        << "dbc_Item";
        QTest::newRow("the item again, allowed") << a << 1LL << "1"
                                                 << "10"
                                                 << "0" << true << ""
                                                 << ""
                                                 << "";
        // 0.4 x 1 rounds to 0. The quantity and rate checks both pass, so this needs its own check
        // on the rounded product, and the focus goes back to the quantity.
        QTest::newRow("amount comes to 0") << a << 5LL << "0.4"
                                           << "1"
                                           << "0" << false
                                           << "The Line Amount Comes to 0 (Quantity x Rate Rounded). Please Correct "
                                              "the Quantity or the Rate..."
                                           << "Missing Informtion"
                                           << "txt_Qty";
        QTest::newRow("B: margin of 100") << b << 5LL << "1"
                                          << "10"
                                          << "100" << false << "Margin Must be Less Than 100 %..."
                                          << "Missing Informtion"
                                          << "txt_Margin";
        // The rate is high so that something is left to sell at: the margin is 9999 a piece, the
        // sale rate 1 and the amount 1.
        QTest::newRow("B: margin of 99.99") << b << 5LL << "1"
                                            << "10000"
                                            << "99.99" << false << ""
                                            << ""
                                            << "";
        // Breaks two rules at once, the repeated item and the margin of 100, and expects the
        // message about the item.
        QTest::newRow("B: the margin is not checked before the duplicate")
            << b << 1LL << "1"
            << "10"
            << "100" << false << "This Product has Been Already Entered..."
            << ""
            << "dbc_Item";
    }
    void entryChecks()
    {
        QFETCH(int, kind);
        QFETCH(qint64, item);
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, margin);
        QFETCH(bool, duplicates);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        const QList<SalesLine> lines{saleLine(1, QStringLiteral("Fan"), "1", "10")};
        const SalesEntry e{item, *Money::parse(qty), *Money::parse(rate), *Money::parse(margin)};
        // An empty optional means that the entry is accepted. Title and focus exist only on a
        // refusal, so they are compared inside the if below.
        const std::optional<Refusal> r = checkEntry(SalesKind(kind), e, lines, duplicates);
        QCOMPARE(r ? r->text : QString(), message);
        if (r) {
            QCOMPARE(r->title, title);
            QCOMPARE(r->focus, focus);
        }
    }

    // Each row breaks the checks from the one named on; the first broken in
    // the order is reported.
    void billChecks_data()
    {
        // "from" is the position of the first broken check, counted from 0. Lower numbers break
        // more: 0 breaks the account and, with one exception for the dates, what follows it; 6
        // breaks nothing.
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("account") << 0 << "Please Select The On Account of Head..."
                                 << "Saving Validation";
        QTest::newRow("date after the work date") << 1 << "Entry Date Can't Greater then Current Date..."
                                                  << "Date Missing";
        QTest::newRow("date before the session") << 2 << "Entry Date Can't Less Than Current Session Start Date..."
                                                 << "Date Missing";
        QTest::newRow("number") << 3 << "Invalid or Missing V.No."
                                << "Saving Validation";
        QTest::newRow("no lines") << 4 << "Sorry, Empty Detail Of Voucher Not Allowed...."
                                  << "Saving Validation";
        QTest::newRow("discount above the gross") << 5 << "Discount Can't be Greater than Gross Amount..."
                                                  << "Saving Validation";
        // The limit itself is allowed: the lines give 400, the service charges 20, and a discount
        // of 420 leaves a net of 0.
        QTest::newRow("discount equal to the gross") << 6 << ""
                                                     << "";
    }
    void billChecks()
    {
        QFETCH(int, from);
        QFETCH(QString, message);
        QFETCH(QString, title);
        // Must come before the bill is built, because the bill takes its date from the work date
        // and the checks below compare with the session's start.
        SalesProgram p;
        SalesBill b = twoLineBill(SalesKind::A, kSaleem, "20", "420", "0"); // gross 420
        if (from <= 0)
            b.account = 0;
        if (from <= 1)
            b.date = core::gWorkDate.addDays(1);
        // One date cannot be both after the work date and before the session, so this check is
        // broken in its own row alone, with == where the others use <=.
        if (from == 2)
            b.date = core::gSessionStartDate.addDays(-1);
        if (from <= 3)
            b.number = Money();
        if (from <= 4)
            b.lines.clear();
        // One hundredth above the gross of 420 is enough for a refusal.
        if (from <= 5)
            b.discount = m("420.01");
        const std::optional<Refusal> r = checkBill(b);
        QCOMPARE(r ? r->text : QString(), message);
        if (r)
            QCOMPARE(r->title, title);
    }

    // Bill C's nine, in their own order.
    void bookingChecks_data()
    {
        // "from" counts from 0 while the row names count from 1: "4 date after" has from 3 and
        // breaks checks 4 to 9 together, apart from the date before the session.
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        const int info = int(widgets::Icon::Information), crit = int(widgets::Icon::Critical);
        QTest::newRow("1 number") << 0 << "Invalid or Missing V.No."
                                  << "Saving Validation" << info;
        QTest::newRow("2 receipt") << 1 << "Product Receipt No is Missing"
                                   << "" << info;
        QTest::newRow("3 account") << 2 << "Please Select The On Account of Head..."
                                   << "Saving Validation" << info;
        QTest::newRow("4 date after") << 3 << "Entry Date Can't Greater then Current Date..."
                                      << "Date Missing" << info;
        QTest::newRow("5 date before") << 4 << "Entry Date Can't Less Than Current Session Start Date..."
                                       << "Date Missing" << info;
        QTest::newRow("6 item") << 5 << " Product Title is Missing"
                                << "" << crit;
        QTest::newRow("7 serial") << 6 << "Product Serial No is Missing"
                                  << "" << info;
        QTest::newRow("8 model") << 7 << "Product Model No is Missing"
                                 << "Missing Informtion" << crit;
        QTest::newRow("9 amount") << 8 << "Product Decided Amount is Missing"
                                  << "Missing Informtion" << crit;
        // With nothing broken there is no refusal, so the title and the icon 0 in this row are not
        // compared.
        QTest::newRow("all there") << 9 << ""
                                   << "" << 0;
    }
    void bookingChecks()
    {
        QFETCH(int, from);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, icon);
        SalesProgram p;
        BookingBill b;
        b.number = from <= 0 ? Money() : Money(3);
        // Blanks alone must count as missing. The model number below is tested with a single blank
        // in the same way.
        b.receiptNo = from <= 1 ? QStringLiteral("   ") : QStringLiteral("R-9");
        b.account = from <= 2 ? 0 : kSaleem;
        // The date can break just one of its two checks at a time: it is tomorrow up to from 3,
        // the day before the session at from 4, and the work date after that.
        b.date = from <= 3   ? core::gWorkDate.addDays(1)
                 : from == 4 ? core::gSessionStartDate.addDays(-1)
                             : core::gWorkDate;
        b.itemId = from <= 5 ? 0 : 1;
        b.serialNo = from <= 6 ? QString() : QStringLiteral("S1");
        b.modelNo = from <= 7 ? QStringLiteral(" ") : QStringLiteral("M1");
        b.amount = from <= 8 ? Money() : Money(5000);
        const std::optional<Refusal> r = checkBooking(b);
        QCOMPARE(r ? r->text : QString(), message);
        if (r) {
            QCOMPARE(r->title, title);
            QCOMPARE(int(r->icon), icon);
        }
    }

    // ---- posting -------------------------------------------------------

    void postings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QStringList>("lines");
        const int a = int(SalesKind::A), r = int(SalesKind::Return);
        // The amount is the rounded one, 100, while the stock part keeps the typed rate of 99.5.
        // This is why amount and quantity x rate may differ on a stored line.
        const QString sale1 = QStringLiteral("410001 Cr 300 item1 2@150"),
                      sale2 = QStringLiteral("410001 Cr 100 item2 1@99.5");
        // Gross 400 + 20 = 420, net 410. Of the 500 received 410 is posted, as a pair that debits
        // cash and credits the customer after the customer was debited with the net. Both sides
        // add up to 830.
        QTest::newRow("customer, cash above the net: the change is not posted")
            << a << kSaleem << "20"
            << "10"
            << "500" << QStringList{sale1,           sale2,           "410002 Cr 20", "510001 Dr 10",
                                    "130002 Dr 410", "110001 Dr 410", "130002 Cr 410"};
        // Zero service charges and a zero discount write no line at all. Cash below the net is
        // posted as it is, which leaves 300 on the customer.
        QTest::newRow("customer, part paid")
            << a << kSaleem << ""
            << ""
            << "100" << QStringList{sale1, sale2, "130002 Dr 400", "110001 Dr 100", "130002 Cr 100"};
        QTest::newRow("cash customer: the net to cash, cash received posts nothing")
            << a << kCashCustomer << "20"
            << "10"
            << "500" << QStringList{sale1, sale2, "410002 Cr 20", "510001 Dr 10", "110001 Dr 410"};
        // The net is 420 - 420 = 0, so neither the customer line nor the cash pair is written
        // although 500 was received. The discount debit of 420 alone balances the three credits.
        QTest::newRow("discount of the whole gross: no customer, no cash")
            << a << kSaleem << "20"
            << "420"
            << "500" << QStringList{sale1, sale2, "410002 Cr 20", "510001 Dr 420"};
        // Gross 401 less 10.5 is 390.5, rounded to the even 390. The discount is posted as the
        // difference, 401 - 390 = 11; posting 10.5 would leave the voucher half a unit out of
        // balance.
        QTest::newRow("fractional discount posts what the net leaves")
            << a << kSaleem << "1"
            << "10.5"
            << "" << QStringList{sale1, sale2, "410002 Cr 1", "510001 Dr 11", "130002 Dr 390"};
        // 400 + 10.5 rounds to a gross of 410, and the service charges are posted as 410 - 400 =
        // 10 for the same reason.
        QTest::newRow("fractional service charges post what the gross carries")
            << a << kSaleem << "10.5"
            << ""
            << "" << QStringList{sale1, sale2, "410002 Cr 10", "130002 Dr 410"};
        QTest::newRow("return: the opposite sides, no cash pair")
            << r << kSaleem << "20"
            << "10"
            << "500"
            << QStringList{"410001 Dr 300 item1 2@150", "410001 Dr 100 item2 1@99.5", "410002 Dr 20", "510001 Cr 10",
                           "130002 Cr 410"};
        QTest::newRow("return on the cash customer")
            << r << kCashCustomer << ""
            << ""
            << "" << QStringList{"410001 Dr 300 item1 2@150", "410001 Dr 100 item2 1@99.5", "110001 Cr 400"};
    }
    void postings()
    {
        QFETCH(int, kind);
        QFETCH(qint64, account);
        QFETCH(QString, service);
        QFETCH(QString, discount);
        QFETCH(QString, cash);
        QFETCH(QStringList, lines);
        // Empty texts become "0" before they reach m(), which needs a number. The byte arrays have
        // names so that the pointers from constData() stay valid during the call.
        const QByteArray s = service.toLatin1(), d = discount.toLatin1(), c = cash.toLatin1();
        const SalesBill b = twoLineBill(SalesKind(kind), account, s.isEmpty() ? "0" : s.constData(),
                                        d.isEmpty() ? "0" : d.constData(), c.isEmpty() ? "0" : c.constData());
        const std::vector<ledger::PostingLine> posted = billPostingLines(b, QStringLiteral("SI-7"), kAccounts);
        QCOMPARE(texts(posted), lines);
        // Checked apart from the texts, so that an expected list which is itself out of balance
        // also fails.
        QVERIFY(balances(posted));
    }

    // Bill B: the margin and the sale rate ride on the item line, the
    // narration names the rate before the margin; no cash pair.
    void postingsB()
    {
        SalesBill b;
        b.kind = SalesKind::B;
        b.number = Money(4);
        b.account = kSaleem;
        b.accountTitle = QStringLiteral("Saleem Traders");
        // The first line is 3 at a sale rate of 95 (105 less a margin of 10), so it posts 285
        // while quantity and rate still read 3@105. With 2 x 80 = 160 the customer owes 445.
        b.lines = {saleLine(3, QStringLiteral("Electric Kettle"), "3", "105", "10", SalesKind::B),
                   saleLine(2, QStringLiteral("Steam Iron"), "2", "80", "0", SalesKind::B)};
        // Well above the net, so that a cash pair would be seen in the list below if bill B wrote
        // one.
        b.cash = Money(1000);
        const std::vector<ledger::PostingLine> posted = billPostingLines(b, QStringLiteral("SI-4"), kAccounts);
        QCOMPARE(texts(posted, true),
                 (QStringList{"410001 Cr 285 item3 3@105 m10 s95 | SI.No. 4, Saleem Traders, Electric Kettle - 3 @ 105",
                              "410001 Cr 160 item2 2@80 m0 s80 | SI.No. 4, Saleem Traders, Steam Iron - 2 @ 80",
                              "130002 Dr 445 | SI.No. 4, Saleem Traders"}));
    }

    void narrations()
    {
        const SalesBill a = twoLineBill(SalesKind::A, kSaleem, "20", "10", "500");
        // The voucher number "SI-12" turns into "SI.No. 12" in each narration checked here. The
        // bill's own number, 7, plays no part.
        const QStringList lines = texts(billPostingLines(a, QStringLiteral("SI-12"), kAccounts), true);
        QCOMPARE(lines.first(),
                 QStringLiteral("410001 Cr 300 item1 2@150 | SI.No. 12, Saleem Traders, Ceiling Fan - 2 @ 150"));
        QCOMPARE(lines.at(2), QStringLiteral("410002 Cr 20 | SI.No. 12, Saleem Traders"));
        // The last line is the customer's side of the cash pair, the place where "CASH RECEIVED"
        // is added.
        QCOMPARE(lines.last(), QStringLiteral("130002 Cr 410 | SI.No. 12, Saleem Traders, CASH RECEIVED"));
        const SalesBill r = twoLineBill(SalesKind::Return, kSaleem, "0", "0", "0");
        QCOMPARE(texts(billPostingLines(r, QStringLiteral("SR-3"), kAccounts), true).at(1),
                 QStringLiteral("410001 Dr 100 item2 1@99.5 | SR.No. 3, Saleem Traders, Steam Iron - 1 @ 99.5"));
    }

    void bookingPostings_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<QStringList>("lines");
        // The same narration stands on the sale line and the customer line, made of the item and
        // then the receipt, serial and model numbers after R#, S# and M#.
        const QString narration = QStringLiteral("SI.No. 5, Saleem Traders, Ceiling Fan, R# R-9, S# S1, M# M1");
        QTest::newRow("no deposit: two lines") << ""
                                               << QStringList{"410001 Cr 1234.5678 item1 1@1234.5678 | " + narration,
                                                              "130002 Dr 1234.5678 item1 1@1234.5678 | " + narration};
        // Unlike the cash on bill A, a deposit is not cut to the amount owed: all 2000 is posted
        // against 1234.5678, which leaves the customer in credit.
        QTest::newRow("a deposit, larger than the amount")
            << "2000"
            << QStringList{"410001 Cr 1234.5678 item1 1@1234.5678 | " + narration,
                           "130002 Dr 1234.5678 item1 1@1234.5678 | " + narration,
                           "110001 Dr 2000 | SI.No. 5, Saleem Traders, Cash Received Amount",
                           "130002 Cr 2000 | SI.No. 5, Saleem Traders, Cash Received Amount"};
    }
    void bookingPostings()
    {
        QFETCH(QString, security);
        QFETCH(QStringList, lines);
        BookingBill b;
        b.account = kSaleem;
        b.accountTitle = QStringLiteral("Saleem Traders");
        b.itemId = 1;
        // Title, receipt number and serial number carry stray blanks here; the expected narration
        // has none, so they are trimmed when the lines are built.
        b.itemTitle = QStringLiteral(" Ceiling Fan ");
        b.receiptNo = QStringLiteral(" R-9");
        b.serialNo = QStringLiteral("S1 ");
        b.modelNo = QStringLiteral("M1");
        b.amount = m("1234.5678"); // nothing is rounded on bill C
        b.security = security.isEmpty() ? Money() : *Money::parse(security);
        b.monthRent = Money(300); // stored, never posted
        const std::vector<ledger::PostingLine> posted = bookingPostingLines(b, QStringLiteral("SI-5"), kAccounts);
        QCOMPARE(texts(posted, true), lines);
        QVERIFY(balances(posted));
    }

    // The first value decides for bill C whatever the second holds. Without it the second tells A
    // from B: 0 gives A and null gives B, so a save must not store null where it means 0, or the
    // bill opens as the other kind.
    void storedKinds()
    {
        QCOMPARE(storedBillKind(QVariant(QStringLiteral("R1")), QVariant(5)), SalesKind::C);
        QCOMPARE(storedBillKind(QVariant(), QVariant(0)), SalesKind::A);
        QCOMPARE(storedBillKind(QVariant(), QVariant()), SalesKind::B);
    }

    // ---- saving --------------------------------------------------------

    // What a save stores: the number under the lock, remarks and narrations
    // with it, the service charges and discount as posted; the update keeps
    // number, remarks and session.
    void saveAndUpdate()
    {
        // postBill() is given no accounts, so the configured settings must be in place along with
        // a database for the numbers.
        SalesProgram p;
        SalesBill b = twoLineBill(SalesKind::A, kSaleem, "1", "10.5", "500");
        // Stored lines need the ids the database gave the items, not the fixed 1 and 2 of
        // twoLineBill().
        b.lines = {saleLine(p.items.fan.id, QStringLiteral("Ceiling Fan"), "2", "150"),
                   saleLine(p.items.iron.id, QStringLiteral("Steam Iron"), "1", "99.5")};
        b.number = Money(99); // a forecast: the stored number is the free one
        const ledger::PostedDocument first = postBill(b);
        QCOMPARE(first.voucherNo, QStringLiteral("SI-1"));
        db::Recordset v = gConnection.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = :v"),
                                            {{"v", first.voucherId}});
        QCOMPARE(v.text(QStringLiteral("Remarks")), QStringLiteral("SI.No. 1"));
        QCOMPARE(v.money(QStringLiteral("Expense")).toPlainString(), QStringLiteral("1"));
        QCOMPARE(v.money(QStringLiteral("Discount")).toPlainString(), QStringLiteral("11")); // 401 - 390
        // The voucher keeps the 500 as received, although cash above the net is posted only up to
        // the net, here 390.
        QCOMPARE(v.money(QStringLiteral("Cash")).toPlainString(), QStringLiteral("500"));
        QCOMPARE(v.text(QStringLiteral("CustomerName")), QStringLiteral("Dear Customer"));
        // The narration names number 1, not the forecast 99, so the texts are made after the
        // number is known.
        QVERIFY(linesOf(QStringLiteral("SI-1"), true)
                    .first()
                    .endsWith(QLatin1String("| SI.No. 1, Saleem Traders, Ceiling Fan - 2 @ 150")));
        // A second bill and a return: SR numbers run on their own.
        QCOMPARE(postBill(b).voucherNo, QStringLiteral("SI-2"));
        b.kind = SalesKind::Return;
        QCOMPARE(postBill(b).voucherNo, QStringLiteral("SR-1"));
        // A return stores null and not 0, although the bill still holds 500 in its cash field.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT Cash FROM Voucher WHERE VoucherNo = 'SR-1'")).isNull(),
                 true);

        // Update: dated yesterday, another customer, one line.
        b.kind = SalesKind::A;
        b.date = core::gWorkDate.addDays(-1);
        b.account = kAkram;
        b.accountTitle = QStringLiteral("Akram & Sons");
        b.lines.removeLast();
        // With these at zero the new voucher should come down to two lines, the sale and the
        // customer, so any line left over from the first save would show below.
        b.serviceCharges = b.discount = b.cash = Money();
        // The bill still carries 99 as its number; the stored one is passed separately and must
        // survive.
        repostBill(first.voucherId, QStringLiteral("SI-1"), b);
        // Runs the same query again for the same voucher id, so the checks below read the row
        // after the update.
        v.requery();
        QCOMPARE(v.text(QStringLiteral("VoucherNo")), QStringLiteral("SI-1"));
        QCOMPARE(v.text(QStringLiteral("Remarks")), QStringLiteral("SI.No. 1"));
        QCOMPARE(v.date(QStringLiteral("VoucherDate")), core::gWorkDate.addDays(-1));
        // linesOf() looks in the current session only, so finding the lines here also shows that
        // the session was kept. The seven lines of the first save are replaced, not added to.
        QCOMPARE(linesOf(QStringLiteral("SI-1")),
                 (QStringList{QStringLiteral("410001 Cr 300 item%1 2@150").arg(p.items.fan.id),
                              QStringLiteral("130003 Dr 300")}));
    }

    // A sale lowers and a return raises the stock, through the item lines on
    // the sale account only; bill C's line on the customer does not count.
    void stock()
    {
        SalesProgram p;
        const qint64 purchase = testsupport::addVoucher(QStringLiteral("PI-1"), core::gWorkDate);
        testsupport::addLine(purchase, kPurchase, QStringLiteral("Dr"), Money(1000), p.items.fan.id, Money(10));
        // A lambda, so that the stock is worked out anew after each voucher.
        auto stock = [&] {
            return ledger::GetItemStock(qint32(p.items.fan.id), core::gWorkDate, core::gCurrentSessionID, true);
        };
        QCOMPARE(stock(), Money(10));
        SalesBill b = twoLineBill(SalesKind::A, kSaleem, "0", "0", "0");
        b.lines = {saleLine(p.items.fan.id, QStringLiteral("Ceiling Fan"), "3", "150")};
        postBill(b);
        QCOMPARE(stock(), Money(7));
        b.kind = SalesKind::Return;
        // Comes back with a fraction: 7 + 1.5 = 8.5, so quantities are not cut to whole pieces.
        b.lines = {saleLine(p.items.fan.id, QStringLiteral("Ceiling Fan"), "1.5", "150")};
        postBill(b);
        QCOMPARE(stock(), *Money::parse("8.5"));
        BookingBill c;
        c.date = core::gWorkDate;
        c.account = kSaleem;
        c.itemId = p.items.fan.id;
        c.amount = Money(5000);
        // The booking names its item on two lines, a credit on the sale account and a debit on the
        // customer, yet just one piece leaves: 8.5 - 1 = 7.5. Counting the customer's line too
        // would give another figure.
        postBooking(c);
        QCOMPARE(stock(), *Money::parse("7.5"));
        // The stock column of a bill B's lines reads the same figure.
        const QList<SalesLine> lines = loadBillLines(
            SalesKind::B,
            gConnection.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherNo = 'SI-1'")).toLongLong());
        // The voucher holds a second line, the customer's debit, which is not loaded as a bill
        // line.
        QCOMPARE(lines.size(), 1);
        // This is the stock after the return and the booking, not the 7 pieces left when the bill
        // was saved.
        QCOMPARE(lines.first().stock, QStringLiteral("7.5"));
    }

    // The settings a bill posts to, as it stands: an unused one is not asked for.
    void settingsPostedTo()
    {
        SalesProgram p;
        SalesBill b = twoLineBill(SalesKind::A, kSaleem, "0", "0", "0");
        // The result holds the addresses of the settings, so the test compares which settings are
        // named and not the account numbers in them. The order counts too.
        QCOMPARE(postingSettings(b), (std::vector<const qint64 *>{&core::gSaleAccount}));
        b.serviceCharges = Money(5);
        b.discount = Money(5);
        b.cash = Money(1);
        QCOMPARE(postingSettings(b), (std::vector<const qint64 *>{&core::gSaleAccount, &core::gSaleExpenseAccount,
                                                                  &core::gSaleDiscountAccount, &core::gCashAccount}));
        // The cash of 1 is still on the bill; changing the kind alone takes the cash account out
        // and leaves sale, service charges and discount.
        b.kind = SalesKind::B; // B posts no cash
        QCOMPARE(postingSettings(b).size(), size_t(3));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it;
// without that the program would not link.
TAVO_TEST_MAIN(TestSalesRules)
#include "tst_salesrules.moc"
