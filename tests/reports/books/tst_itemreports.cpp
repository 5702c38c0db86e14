// The item-wise reports: the rows of each kind on a small book of trade
// lines, and the window's item choice, refusals, titles and parameters.
#include "books.h"
#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "reports/books/itemreports.h"
#include "reports/books/itemreportswindow.h"
#include "reports/books/registration.h"
#include "reportwindow.h"
#include "rowsource.h"
#include "testmain.h"
#include "tradelines.h"

#include <QLineEdit>

using namespace testsupport;
using books::ItemDocType;
using books::ItemKind;
using money::Money;

namespace {

// Checks the item-wise reports at two levels against one fixed set of vouchers. ItemBook writes
// the vouchers through itemLine and bill and hands out criteria; the row tests alter those
// criteria, call itemReportRows directly and compare the result as joined text. The window tests
// open the registered window on ConfiguredItemBook, set its controls, press Show and inspect the
// report that comes back. Row tests must create FreshDatabase before ItemBook, because the book
// writes to the database as it is constructed. Expected quantities and amounts are worked out by
// hand from the vouchers, so changing one voucher line can shift many data rows.
constexpr qint64 kCash = 110001, kCustomer = 110101, kSupplier = 110102, kPurchase = 110103, kSale = 110104;

// The text must parse, since the result is dereferenced unchecked. Fractions are given as text
// because 0.1 + 0.2 - 0.3 is not exactly zero in binary doubles, and the Fraction item relies on
// closing at exactly nought.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Each row as its columns joined by "|", amounts in plain form.
QStringList texts(const reportengine::Rows &rows)
{
    QStringList out;
    for (const auto &row : rows) {
        QStringList cells;
        for (const QVariant &v : row) {
            // An amount may arrive as a double, a Money or a string that parses as one, and all
            // three are printed alike so that the expected rows need only one spelling. Any string
            // that parses is reshaped this way, even if it is meant as a name or a number of a
            // bill. Integer keys fall through to plain toString.
            const bool number = v.typeId() == QMetaType::Double || v.userType() == qMetaTypeId<Money>()
                                || (v.typeId() == QMetaType::QString && Money::parse(v.toString()).has_value());
            // Dates are tested before numbers and lose their time of day, so a date and a
            // date-time on the same day give the same cell.
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                cells << v.toDate().toString(Qt::ISODate);
            else if (number)
                cells << Money::fromVariant(v).toPlainString();
            else
                cells << v.toString();
        }
        out << cells.join(u'|');
    }
    return out;
}

// Cash and party lines pass only the first four arguments; item 0 with zero quantity and rates
// then stands for a line without goods. The line's text is built from the voucher id.
void itemLine(qint64 voucher, qint64 account, const char *side, const Money &amount, qint64 item = 0,
              const Money &qty = Money(), const Money &rate = Money(), const Money &secondRate = Money())
{
    addTradeLine(voucher, account, side, amount, item, qty, rate, secondRate,
                 QStringLiteral("Line of %1").arg(voucher));
}

qint64 bill(const QString &no, const QDate &date, const QString &customer = QString(), qint64 party = 0,
            qint32 session = 0)
{
    const qint64 id = addVoucher(no, date, session);
    // The customer name and party are set by a second statement once addVoucher has returned the
    // id. A party of 0 is written as a typed null rather than as account 0, so cash bills carry no
    // party account.
    db::gConnection.execute(
        QStringLiteral("UPDATE Voucher SET CustomerName = :c, BankAccountID = :b WHERE VoucherID = :id"),
        {{"c", customer}, {"b", party ? QVariant(party) : QVariant(QMetaType::fromType<qint64>())}, {"id", id}});
    return id;
}

// Items in two groups; a purchase before the range, then sales, a booking
// bill whose item stands on the sale line and the customer's line, a sale
// return, a purchase return that brings an item to nought, a discontinued
// item bought in the range, an item sold but never bought, and in an older
// session a purchase of a hundred.
struct ItemBook {
    // The constructor fills these, and tests use them to build criteria: s is the current session,
    // t the older one added before it, and start the day that every voucher date is counted from.
    // The item and group fields hold the ids returned on insertion, not the codes.
    qint32 s = 0, t = 0;
    QDate start;
    qint64 fans = 0, lights = 0, alpha = 0, beta = 0, ceiling = 0, dud = 0, echo = 0, fraction = 0;
    ItemBook()
    {
        s = currentSession();
        start = sessionStart();
        // The older session ends the day before the current one starts, so its purchase on day -10
        // can only be an opening quantity for ranges in the current session.
        t = addSession(QStringLiteral("Old"), start.addYears(-1), start.addDays(-1));
        addAccount(kCustomer, QStringLiteral("Customer"));
        addAccount(kSupplier, QStringLiteral("Supplier O'Hara"));
        addAccount(kPurchase, QStringLiteral("Purchases"));
        addAccount(kSale, QStringLiteral("Sales"));
        fans = addGroup(1, QStringLiteral("Fans"), 1);
        lights = addGroup(2, QStringLiteral("Lights"), 1);
        // The first argument is the code shown to the user, the returned value the database id.
        // Alpha Fan is therefore 7 in the code box and in stock rows, but book.alpha wherever
        // criteria or a bound value is set.
        alpha = addItem(7, QStringLiteral("Alpha Fan"), fans);
        beta = addItem(8, QStringLiteral("Beta Lamp"), lights);
        ceiling = addItem(9, QStringLiteral("Ceiling Fan"), fans);
        dud = addItem(10, QStringLiteral("Dud"), lights);
        echo = addItem(11, QStringLiteral("Echo"), fans);
        fraction = addItem(12, QStringLiteral("Fraction"), fans);
        // Only Alpha Fan is given a purchase rate here. The gross profit rows cost its net
        // quantity at this figure: 3 sold at 100 gives 300.
        db::gConnection.execute(QStringLiteral("UPDATE Items SET PRate = 100 WHERE ItemID = :i"), {{"i", alpha}});
        db::gConnection.execute(QStringLiteral("UPDATE Items SET Discontinue = 1 WHERE ItemID = :i"), {{"i", ceiling}});

        // Day 0 lies just before the default range, so these quantities are openings: Alpha 10,
        // Beta 5, Echo 4 and Fraction 0.1 + 0.2. The supplier's credit of 1090.3 equals the five
        // debits; keep each voucher balanced when changing a line.
        const qint64 pi1 = bill(QStringLiteral("PI-1"), start, QString(), kSupplier);
        itemLine(pi1, kPurchase, "Dr", Money(1000), alpha, Money(10), Money(100));
        itemLine(pi1, kPurchase, "Dr", Money(50), beta, Money(5), Money(10));
        itemLine(pi1, kPurchase, "Dr", Money(40), echo, Money(4), Money(10));
        itemLine(pi1, kPurchase, "Dr", m("0.1"), fraction, m("0.1"), Money(1));
        itemLine(pi1, kPurchase, "Dr", m("0.2"), fraction, m("0.2"), Money(1));
        itemLine(pi1, kSupplier, "Cr", m("1090.3"));

        const qint64 si1 = bill(QStringLiteral("SI-1"), start.addDays(2), QStringLiteral("Walk-in O'Brien"));
        // The two rates differ on purpose: the detail listing of sales must show 150 and the line
        // listing 140, while the amount stays 450 in both.
        itemLine(si1, kSale, "Cr", Money(450), alpha, Money(3), Money(150), Money(140));
        itemLine(si1, kCash, "Dr", Money(450));
        const qint64 si2 = bill(QStringLiteral("SI-2"), start.addDays(3), QStringLiteral("Booked"), kCustomer);
        itemLine(si2, kSale, "Cr", Money(200), alpha, Money(1), Money(200));
        // The customer's line repeats the item and quantity. A report that did not limit itself to
        // the stock accounts would count this fan again, for instance as stock coming in, and
        // Alpha's movement would no longer be 1 in and 4 out.
        itemLine(si2, kCustomer, "Dr", Money(200), alpha, Money(1), Money(200));
        const qint64 sr1 = bill(QStringLiteral("SR-1"), start.addDays(4), QStringLiteral("Walk-in"));
        itemLine(sr1, kSale, "Dr", Money(150), alpha, Money(1), Money(150));
        itemLine(sr1, kCash, "Cr", Money(150));
        const qint64 pr1 = bill(QStringLiteral("PR-1"), start.addDays(5), QString(), kSupplier);
        // This takes Beta from 5 to 0 and the next line takes Fraction from 0.3 to 0, so both drop
        // out of the stock summary although they moved within the range.
        itemLine(pr1, kPurchase, "Cr", Money(50), beta, Money(5), Money(10));
        itemLine(pr1, kPurchase, "Cr", m("0.3"), fraction, m("0.3"), Money(1));
        itemLine(pr1, kSupplier, "Dr", m("50.3"));
        const qint64 pi2 = bill(QStringLiteral("PI-2"), start.addDays(5), QString(), kSupplier);
        itemLine(pi2, kPurchase, "Dr", Money(40), ceiling, Money(2), Money(20), Money(25));
        itemLine(pi2, kSupplier, "Cr", Money(40));
        const qint64 si3 = bill(QStringLiteral("SI-3"), start.addDays(6), QStringLiteral("Walk-in"));
        // Dud has no purchase at all, so its stock closes at -1. The stock summary still lists it,
        // since only a closing of exactly nought is left out, while gross profit omits it.
        itemLine(si3, kSale, "Cr", Money(99), dud, Money(1), Money(99));
        itemLine(si3, kCash, "Dr", Money(99));
        // Day 20 is beyond the default end of day 10. If this sale leaked into a report, Alpha's 4
        // out would become 5.
        const qint64 si4 = bill(QStringLiteral("SI-4"), start.addDays(20), QStringLiteral("Late"));
        itemLine(si4, kSale, "Cr", Money(150), alpha, Money(1), Money(150));
        itemLine(si4, kCash, "Dr", Money(150));
        // The older purchase reuses the number PI-1 in another session. It adds 100 to Alpha's
        // opening only when the session filter is lifted, turning 10 into 110.
        const qint64 old = bill(QStringLiteral("PI-1"), start.addDays(-10), QString(), kSupplier, t);
        itemLine(old, kPurchase, "Dr", Money(5000), alpha, Money(100), Money(50));
        itemLine(old, kSupplier, "Cr", Money(5000));
    }
    // Gives the default case of the current session from day 1 to day 10, with both stock accounts
    // set. Group and item are left as ItemCriteria initialises them, and callers overwrite only
    // what their case varies.
    books::ItemCriteria criteria(ItemKind kind, ItemDocType type = ItemDocType::Sales) const
    {
        books::ItemCriteria c;
        c.kind = kind;
        c.type = type;
        c.purchaseAccount = kPurchase;
        c.saleAccount = kSale;
        c.session = s;
        c.from = start.addDays(1);
        c.to = start.addDays(10);
        return c;
    }
};

qint64 bookSize()
{
    // Packs two counts into one number so that a single comparison notices a voucher or a line
    // added or removed. Nine vouchers with 23 lines, as ItemBook writes, would give 900023. The
    // packing holds while there are fewer than 100000 lines.
    return db::gConnection
        .scalar(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) * 100000 + (SELECT COUNT(*) FROM VoucherDetails)"))
        .toLongLong();
}

// The book with its stock accounts configured, as the window reads them.
struct ConfiguredItemBook : ItemBook {
    // The ItemBook base is built first, so the accounts and vouchers exist before the settings
    // name them. The row tests use plain ItemBook, because their criteria carry the accounts
    // directly.
    ConfiguredItemBook() { configure({{"PurchaseAccount", kPurchase}, {"SaleAccount", kSale}}); }
};

const ReportWindowKey<books::frm_rpt_ProductA> kItemWindow{books::registerBookWindows,
                                                           QStringLiteral("frm_rpt_ProductA")};

} // namespace

class TestItemReports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useBuiltReportLibrary(); }

    // Stock is in less out on the purchase and sale accounts: the opening
    // before From, the range's movement, items whose closing is nought left
    // out (exactly, on fractions too), a discontinued item with stock kept,
    // an item with an opening and no movement kept.
    void stockSummary_data()
    {
        QTest::addColumn<bool>("everySession");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("oneItem");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QStringList>("rows");
        // The last three cells are opening, in and out. Alpha opens with 10 from PI-1, gets 1 back
        // through SR-1 and loses 3 + 1 through SI-1 and SI-2, closing at 7.
        const QStringList all{"7|Alpha Fan|No|10|1|4", "9|Ceiling Fan|No|0|2|0", "10|Dud|No|0|0|1", "11|Echo|No|4|0|0"};
        QTest::newRow("session") << false << "" << false << 1 << 10 << all;
        QTest::newRow("every session") << true << "" << false << 1 << 10
                                       << QStringList{"7|Alpha Fan|No|110|1|4", "9|Ceiling Fan|No|0|2|0",
                                                      "10|Dud|No|0|0|1", "11|Echo|No|4|0|0"};
        QTest::newRow("group") << false << "Lights" << false << 1 << 10 << QStringList{"10|Dud|No|0|0|1"};
        QTest::newRow("item") << false << "" << true << 1 << 10 << QStringList{"7|Alpha Fan|No|10|1|4"};
        // Group and item apply together: Alpha belongs to Fans, so asking for it within Lights
        // gives no rows.
        QTest::newRow("item of another group") << false << "Lights" << true << 1 << 10 << QStringList{};
        QTest::newRow("first day in range")
            << false << "" << false << 0 << 10
            << QStringList{"7|Alpha Fan|No|0|11|4", "9|Ceiling Fan|No|0|2|0", "10|Dud|No|0|0|1", "11|Echo|No|0|4|0"};
        // With From on day 6 and To on day 2 no movement can qualify, but openings are still taken
        // before day 6. Alpha has 10 - 3 - 1 + 1 = 7 and Ceiling Fan 2 from day 5; Dud's sale
        // falls on day 6 itself and so is not yet counted.
        QTest::newRow("To before From") << false << "" << false << 6 << 2
                                        << QStringList{"7|Alpha Fan|No|7|0|0", "9|Ceiling Fan|No|2|0|0",
                                                       "11|Echo|No|4|0|0"};
    }
    void stockSummary()
    {
        QFETCH(bool, everySession);
        QFETCH(QString, group);
        QFETCH(bool, oneItem);
        QFETCH(int, fromDay);
        QFETCH(int, toDay);
        QFETCH(QStringList, rows);
        FreshDatabase fresh;
        const ItemBook book;
        // The purchase type is passed deliberately: the expected rows still contain sales, which
        // shows that the stock summary ignores the type.
        books::ItemCriteria c = book.criteria(ItemKind::StockSummary, ItemDocType::Purchase);
        // Session 0 asks for all sessions, as the opening of 110 shows.
        if (everySession)
            c.session = 0;
        if (!group.isEmpty())
            c.group = group == QLatin1String("Lights") ? book.lights : book.fans;
        if (oneItem)
            c.item = book.alpha;
        c.from = book.start.addDays(fromDay);
        c.to = book.start.addDays(toDay);
        QCOMPARE(texts(books::itemReportRows(c)), rows);
    }

    // Gross profit: net sales on the sale account only (a booking bill's
    // item counted once), costed at today's purchase rate; an item never
    // bought is left out; the session and type lists change nothing.
    void grossProfit_data()
    {
        QTest::addColumn<bool>("everySession");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QString>("row");
        // After the name come net quantity 3 + 1 - 1 = 3, net sales 450 + 200 - 150 = 500, cost 3
        // x 100 = 300 and profit 200.
        QTest::newRow("range") << false << int(ItemDocType::Sales) << 1 << 10 << "Alpha Fan|3|500|300|200|1";
        QTest::newRow("any session, any type")
            << true << int(ItemDocType::PurchaseReturn) << 1 << 10 << "Alpha Fan|3|500|300|200|1";
        // Days 3 and 4 hold one sale at 200 and one return at 150. The quantity nets to 0 and so
        // does the cost, yet the item stays listed because 50 of sales value remains.
        QTest::newRow("returned as many as sold")
            << false << int(ItemDocType::Sales) << 3 << 4 << "Alpha Fan|0|50|0|50|1";
    }
    void grossProfit()
    {
        QFETCH(bool, everySession);
        QFETCH(int, type);
        QFETCH(int, fromDay);
        QFETCH(int, toDay);
        QFETCH(QString, row);
        FreshDatabase fresh;
        const ItemBook book;
        books::ItemCriteria c = book.criteria(ItemKind::GrossProfit, ItemDocType(type));
        if (everySession)
            c.session = 0;
        c.from = book.start.addDays(fromDay);
        c.to = book.start.addDays(toDay);
        // Comparing with a one-row list also proves that Dud, sold within the wider range, does
        // not appear. The item id is prefixed here because it is known only once the book exists.
        QCOMPARE(texts(books::itemReportRows(c)), QStringList{QString::number(book.alpha) + u'|' + row});
    }

    // The listings and sums of one document type: its own kind and
    // account, the party column, the rate printed, returns as stored.
    void typed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("rows");
        const int detail = int(ItemKind::Detail), lines = int(ItemKind::LineDetail), sum = int(ItemKind::Summary),
                  groups = int(ItemKind::GroupSummary);
        QTest::newRow("detail, sales: the bill's rate, the typed customer")
            << detail << int(ItemDocType::Sales)
            << QStringList{"SI-1|Walk-in O'Brien|Alpha Fan|3|150|450", "SI-2|Booked|Alpha Fan|1|200|200",
                           "SI-3|Walk-in|Dud|1|99|99"};
        QTest::newRow("detail, purchases: the second rate, the supplier")
            << detail << int(ItemDocType::Purchase) << QStringList{"PI-2|Supplier O'Hara|Ceiling Fan|2|25|40"};
        // SI-2 was written without a second rate, and its line shows the ordinary rate of 200
        // instead of nought.
        QTest::newRow("lines, sales: the second rate")
            << lines << int(ItemDocType::Sales)
            << QStringList{"SI-1|Walk-in O'Brien|3|140|450", "SI-2|Booked|1|200|200", "SI-3|Walk-in|1|99|99"};
        QTest::newRow("sums, sale returns as stored")
            << sum << int(ItemDocType::SaleReturn) << QStringList{"Alpha Fan|1|150"};
        QTest::newRow("sums, purchase returns")
            << sum << int(ItemDocType::PurchaseReturn) << QStringList{"Beta Lamp|5|50", "Fraction|0.3|0.3"};
        // Sales are summed without taking off returns, so Alpha shows 3 + 1 = 4 for 450 + 200 =
        // 650, unlike the 3 for 500 in gross profit.
        QTest::newRow("groups, sales") << groups << int(ItemDocType::Sales)
                                       << QStringList{"Fans|Alpha Fan|4|650", "Lights|Dud|1|99"};
    }
    void typed()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QStringList, rows);
        FreshDatabase fresh;
        const ItemBook book;
        const reportengine::Rows got = books::itemReportRows(book.criteria(ItemKind(kind), ItemDocType(type)));
        // The keys and dates are the database's; the rest is compared.
        QStringList shown;
        for (const auto &row : got) {
            reportengine::Rows one{row};
            // Rejoining and splitting is sound only while no name in the book contains the
            // separator. Each branch below checks the column count before picking cells by
            // position, so a changed layout fails there rather than reading a wrong or absent
            // cell.
            QStringList cells = texts(one).first().split(u'|');
            if (kind == int(ItemKind::Detail)) {
                QCOMPARE(row.size(), 9);
                cells = {cells[2], cells[3], cells[5], cells[6], cells[7], cells[8]};
            } else if (kind == int(ItemKind::LineDetail)) {
                QCOMPARE(row.size(), 7);
                cells = cells.mid(2);
            } else if (kind == int(ItemKind::Summary)) {
                QCOMPARE(row.size(), 4);
                cells = cells.mid(1);
            } else {
                QCOMPARE(row.size(), 6);
                // The group id is checked against the group name here, because the expected text
                // rows cannot hold an id that the database assigns.
                QCOMPARE(row.at(0).toLongLong(), cells[1] == QLatin1String("Fans") ? book.fans : book.lights);
                cells = {cells[1], cells[3], cells[4], cells[5]};
            }
            shown << cells.join(u'|');
        }
        QCOMPARE(shown, rows);
    }

    // The ledger: one item's lines on both stock accounts in the session
    // and range, whatever the group and type, from the item's stock before
    // From; without an item, nothing.
    void ledger_data()
    {
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<bool>("withGroup");
        QTest::addColumn<bool>("everySession");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QStringList>("rows");
        const QStringList alpha{"SI-1|0|3", "SI-2|0|1", "SR-1|1|0"};
        QTest::newRow("item") << true << false << false << 1 << "10" << alpha;
        QTest::newRow("another group chosen") << true << true << false << 1 << "10" << alpha;
        QTest::newRow("every session") << true << false << true << 1 << "110" << alpha;
        // Starting on day 4 moves both earlier sales into the opening, 10 - 3 - 1 = 6, and leaves
        // only the return as a row.
        QTest::newRow("after the first sales") << true << false << false << 4 << "6" << QStringList{"SR-1|1|0"};
        QTest::newRow("no item") << false << false << false << 1 << "0" << QStringList{};
    }
    void ledger()
    {
        QFETCH(bool, withItem);
        QFETCH(bool, withGroup);
        QFETCH(bool, everySession);
        QFETCH(int, fromDay);
        QFETCH(QString, opening);
        QFETCH(QStringList, rows);
        FreshDatabase fresh;
        const ItemBook book;
        books::ItemCriteria c = book.criteria(ItemKind::Ledger, ItemDocType::Purchase);
        if (withItem)
            c.item = book.alpha;
        if (withGroup)
            c.group = book.lights;
        if (everySession)
            c.session = 0;
        c.from = book.start.addDays(fromDay);
        QStringList shown;
        for (const auto &row : books::itemReportRows(c)) {
            QCOMPARE(row.size(), 6);
            const QStringList cells = texts({row}).first().split(u'|');
            // Keeps the voucher number and the in and out quantities; the other three cells are
            // not compared.
            shown << QStringList{cells[1], cells[4], cells[5]}.join(u'|');
        }
        QCOMPARE(shown, rows);
        // The opening is not part of the rows but comes from a separate call with the same
        // criteria, so both must be checked for each case.
        QCOMPARE(books::itemOpening(c).toPlainString(), opening);
        testsupport::checkPagesInAnyOrder(*books::itemReportSource(c), books::itemReportRows(c), 1);
    }

    // The window: each kind's layout, title, parameters and criteria; a
    // range without lines or To before From gives the layout as it is, with
    // no message; the database unchanged after Show.
    void window_data()
    {
        // The kind serves both as the index in the style list and as the ItemKind value, so the
        // list's order has to match the enum.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::newRow("detail") << 0 << false << 10 << "rpt_InvoiceC"
                                << "Product Wise Detail Report" << 3;
        QTest::newRow("detail, a day without lines") << 0 << false << 1 << "rpt_InvoiceC"
                                                     << "Product Wise Detail Report" << 0;
        QTest::newRow("lines") << 1 << false << 10 << "rpt_InvoiceD"
                               << "Product Wise Detail Report" << 3;
        QTest::newRow("ledger") << 2 << true << 10 << "rpt_ProductLedger"
                                << "Product Wise Ledger Report" << 3;
        QTest::newRow("stock") << 3 << false << 10 << "rpt_ProductSummary"
                               << "Product Wise Summarize Report" << 4;
        // This also gives four rows, but not the same four: before day 1 Alpha, Beta, Echo and
        // Fraction all have stock, while Ceiling Fan and Dud have no lines yet.
        QTest::newRow("stock, To before From") << 3 << false << 0 << "rpt_ProductSummary"
                                               << "Product Wise Summarize Report" << 4;
        QTest::newRow("sums, one item") << 4 << true << 10 << "rpt_InvoiceE"
                                        << "Product Wise Summarize Report" << 1;
        QTest::newRow("gross profit") << 5 << false << 10 << "rpt_ItemCost"
                                      << "Product Wise Gross Profit Report" << 1;
        QTest::newRow("groups") << 6 << false << 10 << "rpt_InvoiceF"
                                << "Group Wise Summarize Report" << 2;
    }
    void window()
    {
        QFETCH(int, kind);
        QFETCH(bool, withItem);
        QFETCH(int, toDay);
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(int, rows);
        auto o = windowOn<ConfiguredItemBook>(kItemWindow);
        const ItemBook &book = o.book;
        auto *w = o.w;
        QVERIFY(w);
        // The first activation: the session's first day to today, the stock
        // summary of sales, no group or item, the item list holding the focus.
        QCOMPARE(w->windowTitle(), QStringLiteral("  Product Wise Reports"));
        QCOMPARE(w->dtp_From->value(), core::gSessionStartDate);
        QCOMPARE(w->dtp_To->value(), core::gWorkDate);
        QCOMPARE(w->Cbo_Style->currentText(), QStringLiteral("Product Wise Summarize Report A"));
        QCOMPARE(w->Cbo_All->currentText(), QStringLiteral("Sales View"));
        QVERIFY(!w->dbc_Group->hasChoice());
        QVERIFY(!w->dbc_Item->hasChoice());
        QVERIFY(!w->cbo_Decimal);
        QCOMPARE(w->dbc_Item->count(), 5); // the discontinued item is not offered
        QCOMPARE(w->focusWidget(), w->dbc_Item);
        // Taken after the book is filled and before Show is pressed, so the comparison at the end
        // covers only what the report run does.
        const qint64 before = bookSize();

        w->Cbo_Style->setCurrentIndex(kind);
        if (withItem)
            w->dbc_Item->setBoundValue(book.alpha);
        // Choosing by id must fill the code box with the item's code, 7 for Alpha; without a
        // choice the box stays empty.
        QCOMPARE(w->txt_ItemCode->text(), withItem ? QStringLiteral("7") : QString());
        fillBand(w, book.start.addDays(1), book.start.addDays(toDay));
        const auto r = pressShow(w);
        QVERIFY(r);
        QCOMPARE(r->name(), layout);
        QCOMPARE(r->title(), title);
        QCOMPARE(r->rowCount(), rows);
        const QString from = book.start.addDays(1).toString(QStringLiteral("dd-MMM-yyyy"));
        // When both dates are the same day the text uses the single-date form. A To earlier than
        // From still gets the From and To form, with the dates in the order entered.
        const QString dates = toDay == 1 ? QStringLiteral(" Dated: ") + from
                                         : QStringLiteral(" From: ") + from + QStringLiteral(" To ")
                                               + book.start.addDays(toDay).toString(QStringLiteral("dd-MMM-yyyy"));
        // The item part ends in a comma and a space and the date part starts with a space, so two
        // spaces meet there. The comparison is exact and needs both.
        const QString criteria = withItem ? QStringLiteral("A/c Title : 7 - Alpha Fan, ") + dates : dates;
        QCOMPARE(r->parameter(1).text(), core::gCompanyName);
        // The ledger layout numbers its parameters differently: the footer comes second, the
        // opening of 10 third and the criteria fifth, where the other layouts have criteria second
        // and footer third.
        if (kind == int(ItemKind::Ledger)) {
            QCOMPARE(r->parameter(2).text(), core::gLetterHeadFooter);
            QCOMPARE(r->parameter(3).number(), Money(10));
            QCOMPARE(r->parameter(4).number(), Money(2));
            QCOMPARE(r->parameter(5).text(), criteria);
        } else {
            QCOMPARE(r->parameter(2).text(), criteria);
            QCOMPARE(r->parameter(3).text(), core::gLetterHeadFooter);
        }
        if (kind == int(ItemKind::GrossProfit)) {
            QCOMPARE(r->parameter(4).number(), Money(0));
            QCOMPARE(r->parameter(5).number(), Money(0));
        }
        QCOMPARE(o.program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        QCOMPARE(bookSize(), before);
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // The ledger without an item is refused: a message, the focus on the
    // item list, nothing shown.
    void ledgerWithoutItem()
    {
        auto o = windowOn<ConfiguredItemBook>(kItemWindow);
        auto *w = o.w;
        QVERIFY(w);
        // The expected message must be registered before the click, since it comes up while the
        // click is being handled.
        o.answers.expect(widgets::applicationTitle(), QStringLiteral("Please Select An Item To View its Ledger."));
        w->Cbo_Style->setCurrentIndex(int(ItemKind::Ledger));
        // The item list holds the focus when the window opens, so it is moved away first;
        // otherwise the focus check below would pass even if the refusal did nothing.
        w->Cbo_Style->setFocus();
        w->cmd_Show->click();
        QVERIFY(!w->shownReport());
        QCOMPARE(w->focusWidget(), w->dbc_Item);
        QVERIFY(w->cmd_Show->isEnabled());
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // The code box and the item list keep in step: a typed code chooses
    // its item (of the chosen group only), letters and signs are refused,
    // a code of no item chooses nothing; a group empties both and narrows
    // the list.
    void itemCode_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("item");
        QTest::newRow("code") << ""
                              << "7"
                              << "7"
                              << "Alpha Fan";
        QTest::newRow("letters and signs refused") << ""
                                                   << "a-7'"
                                                   << "7"
                                                   << "Alpha Fan";
        // The test starts with Beta Lamp chosen, so this case proves that an unknown code clears
        // an earlier choice and not merely that it fails to make one, while the typed digits stay
        // in the box.
        QTest::newRow("no such code") << ""
                                      << "999"
                                      << "999"
                                      << "";
        QTest::newRow("item of another group") << "Lights"
                                               << "7"
                                               << "7"
                                               << "";
        QTest::newRow("item of the group") << "Lights"
                                           << "10"
                                           << "10"
                                           << "Dud";
        QTest::newRow("discontinued") << ""
                                      << "9"
                                      << "9"
                                      << "";
    }
    void itemCode()
    {
        QFETCH(QString, group);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, item);
        auto o = windowOn<ConfiguredItemBook>(kItemWindow);
        const ItemBook &book = o.book;
        auto *w = o.w;
        QVERIFY(w);
        w->dbc_Item->setBoundValue(book.beta);
        QCOMPARE(w->txt_ItemCode->text(), QStringLiteral("8"));
        if (!group.isEmpty()) {
            w->dbc_Group->setBoundValue(book.lights);
            // Setting the group must drop the earlier choice of Beta even though Beta belongs to
            // Lights. The list then offers just the two items of that group, Beta Lamp and Dud.
            QCOMPARE(w->txt_ItemCode->text(), QString());
            QVERIFY(!w->dbc_Item->hasChoice());
            QCOMPARE(w->dbc_Item->count(), 2);
        }
        w->txt_ItemCode->setFocus();
        // Selecting the old text lets the first accepted key replace it; otherwise typing 7 after
        // the 8 would give 87. Keys arrive one at a time, so 10 passes through 1, which is no
        // item, before it finds Dud.
        w->txt_ItemCode->selectAll();
        QTest::keyClicks(w->txt_ItemCode, typed);
        QCOMPARE(w->txt_ItemCode->text(), code);
        QCOMPARE(w->dbc_Item->hasChoice(), !item.isEmpty());
        if (!item.isEmpty())
            QCOMPARE(w->dbc_Item->currentText(), item);
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // Printed: the stock summary's items, quantities and title.
    void printed()
    {
        auto o = windowOn<ConfiguredItemBook>(kItemWindow);
        const ItemBook &book = o.book;
        auto *w = o.w;
        QVERIFY(w);
        // No style is chosen because the window opens on the stock summary, as window() checks.
        fillBand(w, book.start.addDays(1), book.start.addDays(10));
        QString text;
        QVERIFY(printAndRead(pressShow(w), text));
        for (const char *want : {"Product Wise Summarize Report", "Alpha Fan", "Ceiling Fan", "Echo"})
            QVERIFY2(text.contains(QLatin1String(want)), qPrintable(text));
        // Beta Lamp opens at 5 and goes back in full on day 5, so its closing of nought must keep
        // it off the paper too. The whole text is passed along to be shown on failure.
        QVERIFY2(!text.contains(QStringLiteral("Beta Lamp")), qPrintable(text));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its moc file has to be included
// after the class, as the next line does.
TAVO_TEST_MAIN(TestItemReports)
#include "tst_itemreports.moc"
