// The sales and purchase bill reports: the rows of each kind, the bills a
// bill number, an item or an account narrows them to, the party shown, and
// the windows' titles, criteria and parameters.
#include "books.h"
#include "core/appconfig.h"
#include "modal.h"
#include "platform/db/connection.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "reports/books/bills.h"
#include "reports/books/registration.h"
#include "reportwindow.h"
#include "testmain.h"
#include "tradelines.h"

#include <QLabel>
#include <QLineEdit>

using namespace testsupport;
using books::BillBook;
using books::BillCriteria;
using money::Money;

namespace {

// The literals are repeated as text in criteria_data() and searches(), such as "110103" for
// kSales, so a number changed here must change there too. Bills adds accounts for the last four
// only; the party "Cash" expected for PI-2 depends on kCash having that title in the test
// database.
constexpr qint64 kCash = 110001, kCustomer = 110101, kSupplier = 110102, kSales = 110103, kPurchases = 110104;

// Parses an amount from text, so a value such as 1000000000.01 never passes through a double on
// its way into Money. The result is dereferenced unchecked, so the text must be a valid amount.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// The "window" column of the test tables carries a plain word, and this maps it to the bill
// definition under test. Only "sales" is compared, so every other word means purchases;
// windowKey() splits the same way, which keeps the rows and the window of one test on the same
// book.
const BillBook &bookOf(const QString &window)
{
    return window == QLatin1String("sales") ? books::kSalesBills : books::kPurchaseBills;
}
// Pairs the registration function with the form name under which the window is looked up. The name
// must match the one registered by registerBookWindows, letter for letter.
const ReportWindowKey<books::BillReport> kSalesWindow{books::registerBookWindows,
                                                      QStringLiteral("frm_rpt_SaleInvoice")};
const ReportWindowKey<books::BillReport> kPurchaseWindow{books::registerBookWindows,
                                                         QStringLiteral("frm_rpt_PurchaseInvoice")};
const ReportWindowKey<books::BillReport> &windowKey(const QString &window)
{
    return window == QLatin1String("sales") ? kSalesWindow : kPurchaseWindow;
}

// Adds a voucher and then fills in the bill's own columns with an UPDATE, using the id that
// addVoucher returned. With session left at 0 the fixture counts on the voucher landing in the
// current session: SI-1 with 135 is expected under criteria(), which asks for that session. In
// BillCriteria, by contrast, a session of 0 means every session.
qint64 bill(const QString &no, const QDate &d, qint64 party, const QString &customer, const Money &expense,
            const Money &discount, qint32 session = 0)
{
    const qint64 id = addVoucher(no, d, session);
    db::gConnection.execute(
        QStringLiteral("UPDATE Voucher SET BankAccountID = :p, CustomerName = :c, Expense = :e, "
                       "Discount = :d WHERE VoucherID = :id"),
        {{"p", party}, {"c", customer}, {"e", expense.toVariant()}, {"d", discount.toVariant()}, {"id", id}});
    return id;
}

// Posts one line of a bill. Leaving out the item gives a line with item 0, as used for parties,
// charges and freight. A second rate matters to sales only: SI-1's banana has rate 30 and second
// rate 35 and is expected to show 35, while PI-2's has 25 and 99 and is expected to show 25.
void line(qint64 voucher, qint64 account, const char *side, const Money &amount, qint64 item = 0,
          const Money &qty = Money(), const Money &rate = Money(), const Money &secondRate = Money())
{
    addTradeLine(voucher, account, side, amount, item, qty, rate, secondRate);
}

// Bills over three days from the current session's second day, one old
// session's bill dated among them, a line on the sale account without an
// item, a cash bill with its typed customer, and purchases with a freight
// line on the purchase account.
struct Bills {
    // The current session, which criteria() asks for, and the earlier one, which holds a single
    // bill.
    qint32 s = 0, old = 0;
    // First day of the three that criteria() covers; expected rows count their days from it, so
    // the tables need no real dates.
    QDate day;
    qint64 apple = 0, banana = 0, cherry = 0;
    // Item ids are known only once addItem has run, after the test tables have been written, so
    // the expected rows name items by these letters instead.
    QHash<qint64, QString> letters;
    Bills()
    {
        s = currentSession();
        day = sessionStart().addDays(1);
        // This session ends two days before the first day, yet its SI-1 is dated on the first day
        // itself. Only the session filter can therefore keep that bill out; the date range alone
        // would let it in.
        old = addSession(QStringLiteral("Old"), day.addYears(-1), day.addDays(-2));
        // The apostrophe would end a quoted SQL string early if the name were ever pasted into a
        // statement, so the bills shown with this party also test how names are passed.
        addAccount(kCustomer, QStringLiteral("Customer O'Neil"));
        addAccount(kSupplier, QStringLiteral("Supplier"));
        addAccount(kSales, QStringLiteral("Sales"));
        addAccount(kPurchases, QStringLiteral("Purchases"));
        // An account under General, there so that window() can check that the account list leaves
        // it out.
        addAccount(110000 + 999, QStringLiteral("Head"), 100000, QStringLiteral("General"));
        const qint64 g = addGroup(1, QStringLiteral("Fruit"), 1);
        apple = addItem(1, QStringLiteral("Apple"), g);
        banana = addItem(2, QStringLiteral("Banana"), g);
        cherry = addItem(3, QStringLiteral("Cherry"), g);
        // Every item is first set to 0 and then Cherry alone to 1, so the outcome doesn't depend
        // on what addItem left in the column. The item list should then offer two of the three
        // items.
        db::gConnection.execute(QStringLiteral("UPDATE Items SET Discontinue = 0"));
        db::gConnection.execute(QStringLiteral("UPDATE Items SET Discontinue = 1 WHERE ItemID = :i"), {{"i", cherry}});
        letters = {{apple, QStringLiteral("A")}, {banana, QStringLiteral("B")}, {cherry, QStringLiteral("C")}};
        // The reports read their lines from the configured sale or purchase account, and Cash
        // marks the bills whose typed customer replaces the account title on sales. Without these
        // settings the expected parties and amounts would not come out.
        configure({{"Cash", kCash}, {"SaleAccount", kSales}, {"PurchaseAccount", kPurchases}});

        // The customer line balances the bill: 100 + 35 + 7 for the lines, plus 10 expense, less 5
        // discount, gives 147. The sales summary expects 135, 145 and 140 instead, because the
        // charge of 7 has no item and is left out on sales. A name is typed here as well, but the
        // party isn't cash, so the account's title must win.
        qint64 v = bill(QStringLiteral("SI-1"), day, kCustomer, QStringLiteral("typed, not shown"), Money(10),
                        Money(5));
        line(v, kSales, "Cr", Money(100), apple, Money(2), Money(50));
        line(v, kSales, "Cr", Money(35), banana, Money(1), Money(30), Money(35));
        line(v, kSales, "Cr", Money(7)); // a charge on the sale account: no item
        line(v, kCustomer, "Dr", Money(147));
        // Party is the cash account, so the typed name is what the sales reports must show. It has
        // its own apostrophe, this time in a bill column instead of an account title.
        v = bill(QStringLiteral("SI-2"), day.addDays(1), kCash, QStringLiteral("Walk-in O'Brien"), Money(), Money());
        line(v, kSales, "Cr", Money(50), apple, Money(1), Money(50));
        line(v, kCash, "Dr", Money(50));
        // Number 12 shares its first digit with SI-1 and its last with SI-2, so a bill number
        // filter that matched only part of the number would show up in the "bill 12" row.
        v = bill(QStringLiteral("SI-12"), day.addDays(2), kCustomer, QString(), Money(), Money());
        line(v, kSales, "Cr", Money(60), banana, Money(2), Money(30));
        line(v, kCustomer, "Dr", Money(60));
        // A return posts to the opposite side, debit on the sale account, yet its amounts are
        // expected as positive numbers. SR-12 below has the same number as SI-12, so filtering by
        // 12 must still respect the series of the chosen kind.
        v = bill(QStringLiteral("SR-1"), day.addDays(1), kCustomer, QString(), Money(), Money());
        line(v, kSales, "Dr", Money(50), apple, Money(1), Money(50));
        line(v, kCustomer, "Cr", Money(50));
        v = bill(QStringLiteral("SR-12"), day.addDays(2), kCash, QStringLiteral("Counter"), Money(), Money());
        line(v, kSales, "Dr", Money(30), banana, Money(1), Money(30));
        line(v, kCash, "Cr", Money(30));
        v = bill(QStringLiteral("SI-1"), day, kCustomer, QString(), Money(), Money(), old);
        line(v, kSales, "Cr", Money(40), apple, Money(1), Money(40));
        line(v, kCustomer, "Dr", Money(40));
        // Outside the days.
        v = bill(QStringLiteral("SI-3"), day.addDays(3), kCustomer, QString(), Money(), Money());
        line(v, kSales, "Cr", Money(9), apple, Money(1), Money(9));

        // Here the line without an item does count: 180 + 15 is 195, plus 20 expense is 215, less
        // 3 discount is 212, which is also the supplier's line. In the detail the freight appears
        // as a row with an empty item and zero quantity and rate.
        v = bill(QStringLiteral("PI-1"), day, kSupplier, QStringLiteral("typed"), Money(20), Money(3));
        line(v, kPurchases, "Dr", Money(180), apple, Money(4), Money(45));
        line(v, kPurchases, "Dr", Money(15)); // freight: no item
        line(v, kSupplier, "Cr", Money(212));
        v = bill(QStringLiteral("PR-1"), day.addDays(1), kSupplier, QString(), Money(), Money());
        line(v, kPurchases, "Cr", Money(25), banana, Money(1), Money(25));
        line(v, kSupplier, "Dr", Money(25));
        // A cash purchase with a typed name, expected to show the title "Cash" and not "Cash
        // buyer", since the typed customer is used on sales only.
        v = bill(QStringLiteral("PI-2"), day.addDays(2), kCash, QStringLiteral("Cash buyer"), Money(), Money());
        line(v, kPurchases, "Dr", Money(50), banana, Money(2), Money(25), Money(99));
        line(v, kCash, "Cr", Money(50));
    }
    // Criteria for one kind in the current session over the three days, both ends included: SI-12
    // on day + 2 is in, SI-3 on day + 3 is out. The account is left for the caller to set, because
    // the posting account differs between sales and purchases.
    BillCriteria criteria(int kind) const
    {
        BillCriteria c;
        c.kind = kind;
        c.session = s;
        c.from = day;
        c.to = day.addDays(2);
        return c;
    }
};

// A row as "no|day|party|amounts" (summary) or "no|day|party|item
// name|qty|rate|amount|charges|discount" (detail); the day counts from the
// fixture's first.
QStringList texts(const reportengine::Rows &rows, const Bills &b)
{
    // Rows are told apart by width: 11 columns are a detail row, 9 a summary row. Either way five
    // amounts follow the text fields, starting at column 6 or column 4.
    QStringList out;
    for (const auto &row : rows) {
        QStringList f{row.at(2).toString(), QString::number(b.day.daysTo(row.at(1).toDate())), row.at(3).toString()};
        int first = 4;
        if (row.size() == 11) {
            // A null item id gives an empty letter but the blank is still added, which is why the
            // freight row is expected with a lone blank between its bars.
            f << (row.at(4).isNull() ? QString() : b.letters.value(row.at(4).toLongLong())) + u' '
                     + row.at(5).toString();
            first = 6;
        } else if (row.size() != 9) {
            // An unexpected width is written into the text, so the comparison fails with the
            // column count in plain sight.
            f << QStringLiteral("%1 columns").arg(row.size());
        }
        // Going through Money gives one plain spelling for each amount, whatever type the database
        // driver returned, and turns the freight line's quantity and rate into 0.
        for (int i = first; i < row.size(); ++i)
            f << Money::fromVariant(row.at(i)).toPlainString();
        out << f.join(u'|');
    }
    return out;
}

// Spells a date as the criteria text on the report does, for building expected strings.
QString dated(const QDate &d) { return d.toString(QStringLiteral("dd-MMM-yyyy")); }

// Everything a Show could have touched, summed.
QVariantList databaseState()
{
    // The counts would change if rows were added or removed, and the sum if an amount were
    // altered. window() takes this list before and after Show and compares the two.
    return db::gConnection
        .query(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) AS v, (SELECT COUNT(*) FROM VoucherDetails) AS d, "
                              "(SELECT SUM(Amount) FROM VoucherDetails) AS a, (SELECT COUNT(*) FROM Accounts) AS c, "
                              "(SELECT COUNT(*) FROM Items) AS i"))
        .rows()
        .value(0);
}

} // namespace

// Each test function runs once for every row of the table built by its _data function; searches()
// has no table and runs once. rows() asks billRows() directly, while the others open the real
// window and work it through its controls, so a failure in rows() points at the query and not at
// the window.
class TestBills : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the report library is chosen
    // before any window prints or shows a report.
    void initTestCase() { useBuiltReportLibrary(); }

    // Kind → rows: the series, item lines only on sales, the second rate
    // on sales only, the cash bill's typed customer on sales only, and the
    // narrowing by session, bill number, item, account and dates.
    void rows_data()
    {
        // The "change" column names one departure from the plain criteria, decoded by the chain of
        // comparisons in rows(). An empty string leaves the criteria as they are.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("sales summary") << "sales" << 0 << ""
                                       << QStringList{"SI-1|0|Customer O'Neil|135|10|145|5|140",
                                                      "SI-2|1|Walk-in O'Brien|50|0|50|0|50",
                                                      "SI-12|2|Customer O'Neil|60|0|60|0|60"};
        QTest::newRow("sales return summary")
            << "sales" << 1 << "" << QStringList{"SR-1|1|Customer O'Neil|50|0|50|0|50", "SR-12|2|Counter|30|0|30|0|30"};
        QTest::newRow("sales detail") << "sales" << 2 << ""
                                      << QStringList{"SI-1|0|Customer O'Neil|A Apple|2|50|100|10|5",
                                                     "SI-1|0|Customer O'Neil|B Banana|1|35|35|10|5",
                                                     "SI-2|1|Walk-in O'Brien|A Apple|1|50|50|0|0",
                                                     "SI-12|2|Customer O'Neil|B Banana|2|30|60|0|0"};
        QTest::newRow("sales return detail")
            << "sales" << 3 << ""
            << QStringList{"SR-1|1|Customer O'Neil|A Apple|1|50|50|0|0", "SR-12|2|Counter|B Banana|1|30|30|0|0"};
        QTest::newRow("every session") << "sales" << 0 << "every session"
                                       << QStringList{"SI-1|0|Customer O'Neil|135|10|145|5|140",
                                                      "SI-1|0|Customer O'Neil|40|0|40|0|40",
                                                      "SI-2|1|Walk-in O'Brien|50|0|50|0|50",
                                                      "SI-12|2|Customer O'Neil|60|0|60|0|60"};
        QTest::newRow("bill 12") << "sales" << 0 << "bill 12" << QStringList{"SI-12|2|Customer O'Neil|60|0|60|0|60"};
        QTest::newRow("return bill 12") << "sales" << 3 << "bill 12"
                                        << QStringList{"SR-12|2|Counter|B Banana|1|30|30|0|0"};
        // The number is compared as a decimal and not cut to a whole one: 12.5 must find nothing
        // instead of falling back to SI-12.
        QTest::newRow("bill 12.5") << "sales" << 0 << "bill 12.5" << QStringList{};
        QTest::newRow("item: the bill's charges stay whole")
            << "sales" << 0 << "item apple"
            << QStringList{"SI-1|0|Customer O'Neil|100|10|110|5|105", "SI-2|1|Walk-in O'Brien|50|0|50|0|50"};
        // The customer's lines exist but carry no item, and sales leave such lines out, so nothing
        // remains. The same change on purchases keeps the supplier's line of 212, giving 212 + 20
        // = 232 and 232 - 3 = 229.
        QTest::newRow("party account: no item lines") << "sales" << 0 << "account party" << QStringList{};
        QTest::newRow("no sale account") << "sales" << 0 << "no posting account" << QStringList{};
        QTest::newRow("one day") << "sales" << 2 << "one day"
                                 << QStringList{"SI-1|0|Customer O'Neil|A Apple|2|50|100|10|5",
                                                "SI-1|0|Customer O'Neil|B Banana|1|35|35|10|5"};
        QTest::newRow("To before From") << "sales" << 0 << "backwards" << QStringList{};

        QTest::newRow("purchase summary")
            << "purchase" << 0 << "" << QStringList{"PI-1|0|Supplier|195|20|215|3|212", "PI-2|2|Cash|50|0|50|0|50"};
        QTest::newRow("purchase return summary")
            << "purchase" << 1 << "" << QStringList{"PR-1|1|Supplier|25|0|25|0|25"};
        QTest::newRow("purchase detail") << "purchase" << 2 << ""
                                         << QStringList{"PI-1|0|Supplier|A Apple|4|45|180|20|3",
                                                        "PI-1|0|Supplier| |0|0|15|20|3",
                                                        "PI-2|2|Cash|B Banana|2|25|50|0|0"};
        QTest::newRow("purchase return detail")
            << "purchase" << 3 << "" << QStringList{"PR-1|1|Supplier|B Banana|1|25|25|0|0"};
        QTest::newRow("purchase: the supplier's lines")
            << "purchase" << 0 << "account party" << QStringList{"PI-1|0|Supplier|212|20|232|3|229"};
        // The purchase book ignores a bill number, so the rows equal those of the plain purchase
        // summary.
        QTest::newRow("purchase: no bill number")
            << "purchase" << 0 << "bill 12"
            << QStringList{"PI-1|0|Supplier|195|20|215|3|212", "PI-2|2|Cash|50|0|50|0|50"};
        QTest::newRow("no purchase account") << "purchase" << 2 << "no posting account" << QStringList{};
    }
    void rows()
    {
        QFETCH(QString, window);
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(QStringList, rows);
        // Every table row gets its own database, created before the fixture because Bills writes
        // to it while being constructed.
        FreshDatabase fresh;
        const Bills b;
        const BillBook &book = bookOf(window);
        BillCriteria c = b.criteria(kind);
        // Read after the fixture has configured the accounts. The changes below may then replace
        // it with the party's account or with 0, which must find no lines at all.
        c.account = *book.postingAccount;
        // A word that matches no branch changes nothing and raises no error, so a misspelt change
        // in the table would quietly test the plain criteria. For bills, mid(5) drops the five
        // characters of "bill " and leaves the number.
        if (change == QLatin1String("every session"))
            c.session = 0;
        else if (change.startsWith(QLatin1String("bill ")))
            c.billNumber = *Money::parse(change.mid(5));
        else if (change == QLatin1String("item apple"))
            c.item = b.apple;
        else if (change == QLatin1String("account party"))
            c.account = window == QLatin1String("sales") ? kCustomer : kSupplier;
        else if (change == QLatin1String("no posting account"))
            c.account = 0;
        else if (change == QLatin1String("one day"))
            c.to = c.from;
        else if (change == QLatin1String("backwards"))
            std::swap(c.from, c.to);
        // Compares the lists whole, so the order of the rows is tested along with their contents.
        QCOMPARE(texts(books::billRows(book, c), b), rows);
    }

    // Kind → layout, title, rows and the three parameters; the window's
    // first activation; the status panel; Show only reads.
    void window_data()
    {
        // The "rows" column holds counts only, since rows() already checks the contents. They
        // match the lengths of its plain lists, for instance three for the purchase detail with
        // its freight line.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::newRow("sales summary") << "sales" << 0 << "rpt_InvoiceAA"
                                       << "Sales Invoice Summarize Report" << 3;
        QTest::newRow("sales return summary") << "sales" << 1 << "rpt_InvoiceAA"
                                              << "Sales Return Summarize Report" << 2;
        QTest::newRow("sales detail") << "sales" << 2 << "rpt_InvoiceB"
                                      << "Sales Invoice Detail Report" << 4;
        QTest::newRow("sales return detail") << "sales" << 3 << "rpt_InvoiceB"
                                             << "Sales Return Detail Report" << 2;
        QTest::newRow("purchase summary") << "purchase" << 0 << "rpt_InvoiceAA"
                                          << "Purchase Invoice Summarize Report" << 2;
        QTest::newRow("purchase return summary") << "purchase" << 1 << "rpt_InvoiceAA"
                                                 << "Purchase Return Summarize Report" << 1;
        QTest::newRow("purchase detail") << "purchase" << 2 << "rpt_InvoiceB"
                                         << "Purchase Invoice Detail Report" << 3;
        QTest::newRow("purchase return detail") << "purchase" << 3 << "rpt_InvoiceB"
                                                << "Purchase Return Detail Report" << 1;
    }
    void window()
    {
        QFETCH(QString, window);
        QFETCH(int, kind);
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(int, rows);
        // Opens the window on a program whose database holds the fixture; b refers to the fixture
        // inside o, so o has to stay in scope as long as b is used.
        auto o = windowOn<Bills>(windowKey(window));
        const Bills &b = o.book;
        const BillBook &book = bookOf(window);
        books::BillReport *w = o.w;
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), book.caption);
        QCOMPARE(w->lbl_Caption->text(), book.heading);
        // These controls differ by window: neither book has a decimal list, and the bill number
        // box exists on sales only. Tests that type into txt_VNo must therefore use the sales
        // window.
        QVERIFY(!w->cbo_Decimal);
        QCOMPARE(bool(w->txt_VNo), window == QLatin1String("sales"));
        // The first activation: today in both dates, the first kind, no
        // account and no item chosen, the focus on the account list.
        QCOMPARE(w->dtp_From->value(), core::gWorkDate);
        QCOMPARE(w->dtp_To->value(), core::gWorkDate);
        QCOMPARE(w->Cbo_Style->currentIndex(), 0);
        QStringList kinds;
        for (int i = 0; i < w->Cbo_Style->count(); ++i)
            kinds << w->Cbo_Style->itemText(i);
        QCOMPARE(kinds, book.kinds);
        QVERIFY(!w->dbc_Item->hasChoice());
        QCOMPARE(w->dbc_Item->rowCount(), 2); // the discontinued item is not offered
        QVERIFY(!w->dbc_AccountTitle->hasChoice());
        QCOMPARE(w->dbc_AccountTitle->findText(QStringLiteral("Head")), -1); // detail accounts only
        QCOMPARE(QApplication::focusWidget(), w->dbc_AccountTitle);

        // Taken once the window is open and before Show is pressed, so the later comparison covers
        // the Show itself and not the building of the fixture.
        const QVariantList before = databaseState();
        // No account is chosen in this test, yet the expected counts are those that rows() gets
        // with the posting account, while account 0 finds nothing there. The window must therefore
        // fall back on the posting account by itself.
        w->Cbo_Style->setCurrentIndex(kind);
        fillBand(w, b.day, b.day.addDays(2));
        const auto r = pressShow(w);
        QVERIFY(r);
        QCOMPARE(r->name(), layout);
        QCOMPARE(r->title(), title);
        QCOMPARE(r->rowCount(), rows);
        QCOMPARE(r->parameter(1).text(), core::gCompanyName);
        QCOMPARE(r->parameter(2).text(),
                 QStringLiteral(" From: ") + dated(b.day) + QStringLiteral(" To ") + dated(b.day.addDays(2)));
        QCOMPARE(r->parameter(3).text(), core::gLetterHeadFooter);
        QCOMPARE(o.program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        QCOMPARE(databaseState(), before);
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // What the user types and picks: the account number box and the title
    // list in step, the key filter of the sales boxes (letters refused)
    // against the purchase box (letters kept, the leading number read),
    // and the criteria text, which names no session and no bill number.
    void criteria_data()
    {
        // In the expected text {0}, {2} and {-1} stand for days counted from the fixture's first,
        // filled in by criteria(). Each chosen part ends in a comma and a blank and the date part
        // begins with a blank, hence the two blanks before "From".
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("accountTyped");
        QTest::addColumn<QString>("billTyped");
        QTest::addColumn<bool>("apple");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QString>("accountBox");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QStringList>("bills");
        QTest::newRow("nothing chosen") << "sales"
                                        << ""
                                        << "" << false << 2 << ""
                                        << " From: {0} To {2}" << QStringList{"SI-1", "SI-2", "SI-12"};
        QTest::newRow("one day") << "sales"
                                 << ""
                                 << "" << false << 0 << ""
                                 << " Date: {0}" << QStringList{"SI-1"};
        QTest::newRow("account and item")
            << "sales"
            << "110103"
            << "" << true << 2 << "110103"
            << "A/c Title: 110103 - Sales, Item: Apple,  From: {0} To {2}" << QStringList{"SI-1", "SI-2"};
        // Both boxes drop what isn't a digit: "1101x03" becomes 110103, and "0x01-2" becomes 0012,
        // which is read as bill 12.
        QTest::newRow("letters refused") << "sales"
                                         << "1101x03"
                                         << "0x01-2" << false << 2 << "110103"
                                         << "A/c Title: 110103 - Sales,  From: {0} To {2}" << QStringList{"SI-12"};
        QTest::newRow("bill with zeros before it") << "sales"
                                                   << ""
                                                   << "0012" << false << 2 << ""
                                                   << " From: {0} To {2}" << QStringList{"SI-12"};
        // Zero counts as no bill number, so all three bills stay.
        QTest::newRow("bill 0") << "sales"
                                << ""
                                << "0" << false << 2 << ""
                                << " From: {0} To {2}" << QStringList{"SI-1", "SI-2", "SI-12"};
        // The typed number remains in the box, but as no account has it, nothing is chosen and the
        // report comes out as though the box were empty.
        QTest::newRow("unknown account number") << "sales"
                                                << "99"
                                                << "" << false << 2 << "99"
                                                << " From: {0} To {2}" << QStringList{"SI-1", "SI-2", "SI-12"};
        // A backwards range still gives a report, with its criteria text but without rows.
        QTest::newRow("To before From") << "sales"
                                        << ""
                                        << "" << false << -1 << ""
                                        << " From: {0} To {-1}" << QStringList{};
        // The number 110102 at the start picks Supplier, while the criteria text repeats what was
        // typed, letters included. PI-2 drops out because it was paid in cash and has no line on
        // the supplier's account.
        QTest::newRow("purchase: letters kept")
            << "purchase"
            << "110102ab"
            << "" << false << 2 << "110102ab"
            << "A/c Title: 110102ab - Supplier,  From: {0} To {2}" << QStringList{"PI-1"};
        QTest::newRow("purchase: no number") << "purchase"
                                             << "ab"
                                             << "" << false << 2 << "ab"
                                             << " From: {0} To {2}" << QStringList{"PI-1", "PI-2"};
    }
    void criteria()
    {
        QFETCH(QString, window);
        QFETCH(QString, accountTyped);
        QFETCH(QString, billTyped);
        QFETCH(bool, apple);
        QFETCH(int, toDay);
        QFETCH(QString, accountBox);
        QFETCH(QString, criteria);
        QFETCH(QStringList, bills);
        auto o = windowOn<Bills>(windowKey(window));
        const Bills &b = o.book;
        books::BillReport *w = o.w;
        fillBand(w, b.day, b.day.addDays(toDay));
        if (!accountTyped.isEmpty()) {
            w->txt_AccountNo->setFocus();
            // Sent as key presses, because setText would bypass the key filter that these rows are
            // about.
            QTest::keyClicks(w->txt_AccountNo, accountTyped);
        }
        QCOMPARE(w->txt_AccountNo->text(), accountBox);
        // Rows for the purchase window must leave this column empty, as that window has no such
        // box.
        if (!billTyped.isEmpty())
            QTest::keyClicks(w->txt_VNo, billTyped);
        if (apple)
            w->dbc_Item->setBoundValue(b.apple);
        const auto r = pressShow(w);
        QVERIFY(r);
        QString expected = criteria;
        expected.replace(QLatin1String("{0}"), dated(b.day))
            .replace(QLatin1String("{2}"), dated(b.day.addDays(2)))
            .replace(QLatin1String("{-1}"), dated(b.day.addDays(-1)));
        QCOMPARE(r->parameter(2).text(), expected);
        // Collects each bill number once, in order of first appearance, from column 2 of the
        // report's data.
        QStringList shown;
        for (const auto &row : r->data())
            if (!shown.contains(row.at(2).text()))
                shown << row.at(2).text();
        QCOMPARE(shown, bills);
        QCOMPARE(o.program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // F1 in the lists opens their searches; the pick becomes the list's
    // choice (and the account's number), a discontinued item none.
    void searches()
    {
        auto o = windowOn<Bills>(kSalesWindow);
        const Bills &b = o.book;
        books::BillReport *w = o.w;
        // Builds the script step that types into the search and presses Select. The inner function
        // copies the text, since it runs only when the dialog opens, after the string passed to
        // pick() is gone.
        auto pick = [](const QString &text) {
            return [text](QDialog *d) {
                d->findChild<QLineEdit *>(QStringLiteral("txt_Search"))->setText(text);
                click(d, QStringLiteral("cmd_Select"));
            };
        };
        {
            // The script has to be ready before F1 is pressed, because a modal dialog keeps
            // keyClick from returning until something answers it.
            ModalScript script;
            script.then(QStringLiteral("SearchList"), pick(QStringLiteral("Supplier")));
            QTest::keyClick(w->dbc_AccountTitle, Qt::Key_F1);
            QVERIFY2(script.done(), qPrintable(script.problems().join('\n')));
        }
        QCOMPARE(w->dbc_AccountTitle->boundValue().toLongLong(), kSupplier);
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("110102"));
        // Start from a chosen item, so that picking the discontinued Cherry has to clear it. With
        // an empty list the check below would pass even if the search had done nothing.
        w->dbc_Item->setBoundValue(b.apple);
        {
            ModalScript script;
            script.then(QStringLiteral("SearchList"), pick(QStringLiteral("Cherry")));
            QTest::keyClick(w->dbc_Item, Qt::Key_F1);
            QVERIFY2(script.done(), qPrintable(script.problems().join('\n')));
        }
        QVERIFY(!w->dbc_Item->hasChoice());
        // Enter in a list without a choice presses Show, opens no search.
        w->dbc_Item->setFocus();
        QTest::keyClick(w->dbc_Item, Qt::Key_Return);
        // Polls for a while instead of checking once, so the report may appear after the key press
        // has returned.
        QTRY_VERIFY(w->shownReport());
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // Printed: the cash bill's typed customer, the bill numbers and the
    // exact totals of amounts a double would blur; a purchase's expense
    // headed as such, a sale's as service charges.
    void printed_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("unseen");
        QTest::newRow("sales summary") << "sales" << 0
                                       << QStringList{"Sales Invoice Summarize Report", "Walk-in O'Brien", "SI-12",
                                                      "1,000,000,000.31", "Service Ch."}
                                       << QStringList{"Expense"};
        QTest::newRow("purchase detail")
            << "purchase" << 2
            << QStringList{"Purchase Invoice Detail Report", "Supplier", "PI-1", "Apple", "1,000,000,000.31", "Expense"}
            << QStringList{"Service"};
        QTest::newRow("purchase summary")
            << "purchase" << 0
            << QStringList{"Purchase Invoice Summarize Report", "PI-1", "1,000,000,000.31", "Expense"}
            << QStringList{"Service"};
    }
    void printed()
    {
        QFETCH(QString, window);
        QFETCH(int, kind);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, unseen);
        const bool sales = window == QLatin1String("sales");
        const qint64 account = sales ? kSales : kPurchases;
        // A bill of amounts a double would blur.
        auto o = windowOn<Bills>(windowKey(window), [&](const Bills &b) {
            // Added to the fixture's bills, not in place of them, so Walk-in O'Brien and PI-1 are
            // still there to be found. The lines come to 0.20 + 1000000000.01 = 1000000000.21, and
            // the expense of 0.10 brings the bill to the 1,000,000,000.31 looked for in print.
            const qint64 v = bill(sales ? QStringLiteral("SI-40") : QStringLiteral("PI-40"), b.day, kCustomer,
                                  QString(), m("0.10"), Money());
            line(v, account, sales ? "Cr" : "Dr", m("0.20"), b.apple, Money(1), m("0.20"));
            line(v, account, sales ? "Cr" : "Dr", m("1000000000.01"), b.banana, Money(1), m("1000000000.01"));
        });
        const Bills &b = o.book;
        books::BillReport *w = o.w;
        w->Cbo_Style->setCurrentIndex(kind);
        fillBand(w, b.day, b.day.addDays(2));
        w->txt_AccountNo->setFocus();
        QTest::keyClicks(w->txt_AccountNo, QString::number(account));
        QString text;
        QVERIFY(printAndRead(pressShow(w), text));
        // On failure the message includes the whole printed text, which shows whether a word is
        // missing or merely spelt or formatted differently.
        for (const QString &s : seen)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + text));
        for (const QString &s : unseen)
            QVERIFY2(!text.contains(s), qPrintable(s + QStringLiteral(" in:\n") + text));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }
};

// Supplies the program's main. The .moc file included after it holds the meta-object code for
// TestBills, needed here because a class with Q_OBJECT is declared in a .cpp; Qt Test finds the
// slots through it.
TAVO_TEST_MAIN(TestBills)
#include "tst_bills.moc"
