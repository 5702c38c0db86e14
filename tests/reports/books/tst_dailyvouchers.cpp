// The daily voucher listings: which lines and invoices each set of filters
// lists and in what order, the columns each layout takes, and the window's
// lists, titles, parameters and criteria.
#include "books.h"
#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "reports/books/dailyvouchers.h"
#include "reports/books/registration.h"
#include "reportwindow.h"
#include "rowsource.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace testsupport;
using books::DailyLock;
using books::DailySort;
using books::DailyStyle;
using money::Money;

namespace {

// kCustomers is the parent account of kCustomer. kMissingStore is a number no account is given,
// for the invoice whose store cannot be found.
constexpr qint64 kCash = 110001, kCustomers = 120000, kCustomer = 120001, kSupplier = 110102, kSales = 110103,
                 kStore = 110104, kMissingStore = 999999;

// The date form the window writes into its criteria text.
const QString kDay = QStringLiteral("dd-MMM-yyyy");

// Returns the id the database gave the new area, which accounts and criteria then refer to. A
// discontinued area is stored like the others, so that a test can see the window's list leave it
// out.
qint64 addArea(const QString &name, int code, bool discontinued = false)
{
    return db::gConnection.insertReturning(
        QStringLiteral("INSERT INTO Area (AreaCode, AreaName, RegionID, Discontinue) VALUES (:c, :n, 1, :d) "
                       "RETURNING AreaID"),
        {{"c", code}, {"n", name}, {"d", discontinued ? 1 : 0}});
}

// One voucher line as the fixtures write it: "Dr" or "Cr" for the side, and an optional sub party.
struct Line {
    qint64 account;
    const char *side;
    Money amount;
    // 0 means the line has no sub party, and PartyID is then left as addLine wrote it.
    qint64 party = 0;
};

// Writes the lines in the order given and returns the voucher's id for locking. The lines are not
// checked for balance, so a caller must give equal debits and credits. A session of 0 files the
// voucher under the current session, as the expected rows rely on.
qint64 voucher(const QString &no, const QDate &d, const QList<Line> &lines, qint32 session = 0)
{
    const qint64 id = addVoucher(no, d, session);
    for (const Line &l : lines) {
        addLine(id, l.account, QLatin1String(l.side), l.amount);
        // The line is found again by voucher and account, so if one voucher held two lines of the
        // same account, both would get the party.
        if (l.party)
            db::gConnection.execute(
                QStringLiteral("UPDATE VoucherDetails SET PartyID = :p WHERE VoucherID = :v AND AccountNo = :a"),
                {{"p", l.party}, {"v", id}, {"a", l.account}});
    }
    return id;
}

// A trading invoice: the header is all the listing reads.
void invoice(const QString &no, const QDate &d, qint64 supplier, qint64 store, int base, bool locked = false)
{
    // No detail line is added, so the invoices never appear among the voucher lines of styles A to
    // D. The supplier goes into BankAccountID.
    const qint64 id = addVoucher(no, d);
    QString sets;
    db::Params p{{"id", id}, {"bank", supplier}, {"store", store}, {"ro", locked ? 1 : 0}};
    // In the order of style E's amount columns. Each gets its own value, base + i, so two columns
    // changed round would show: base 10 gives 10 for Amount up to 25 for TotalExp.
    const char *amounts[] = {"Amount",       "Expense",   "Discount",          "TotalAmount",
                             "NetAmount",    "Cash",      "ComAmountPurchase", "ComPercent",
                             "ComAmount",    "LabourOP",  "LabourOPAmount",    "Labour",
                             "LabourAmount", "Munshiana", "OtherExp",          "TotalExp"};
    int i = 0;
    for (const char *column : amounts) {
        // Column names cannot be bound as parameters, so they are built into the text from the
        // fixed list above, while the values are bound as :a0 to :a15.
        sets += QStringLiteral(", %1 = :a%2").arg(QLatin1String(column)).arg(i);
        p.insert(QStringLiteral("a%1").arg(i), Money(base + i).toVariant());
        ++i;
    }
    db::gConnection.execute(
        QStringLiteral("UPDATE Voucher SET BankAccountID = :bank, StoreID = :store, ReadOnly = :ro, "
                       "VehicleNo = 'LHR-1', Remarks = 'Ten bags'")
            + sets + QStringLiteral(" WHERE VoucherID = :id"),
        p);
}

// Two days of the current session. Date order and serial order differ, and
// three kinds share the serial 2; the bill is locked; one receipt of an
// older session falls on the same days; "%%-5" is a kind of its own.
struct Daily {
    qint32 s = 0, t = 0;
    QDate d0, d1;
    qint64 north = 0, south = 0;
    Daily()
    {
        s = currentSession();
        // The second day of the session, so the old session below, which ends two days earlier,
        // still ends before the current one starts.
        d0 = sessionStart().addDays(1);
        d1 = d0.addDays(1);
        t = addSession(QStringLiteral("Old"), d0.addYears(-1), d0.addDays(-2));
        // The ids are kept for the area filters. "Closed" needs none, as it is there to be missing
        // from the window's list.
        north = addArea(QStringLiteral("North"), 1);
        south = addArea(QStringLiteral("South"), 2);
        addArea(QStringLiteral("Closed"), 3, true);
        // The parent is added before its child. It carries no voucher line itself; filtering by it
        // must find the lines of the customer below it.
        addAccount(kCustomers, QStringLiteral("Customers"), 100000, QStringLiteral("General"), QStringLiteral("ASSETS"),
                   2);
        addAccount(kCustomer, QStringLiteral("Customer O'Neil"), kCustomers);
        addAccount(kSupplier, QStringLiteral("Supplier"));
        addAccount(kSales, QStringLiteral("Sales"));
        addAccount(kStore, QStringLiteral("Store"));
        // Customer and supplier lie in different areas, so an area filter has lines to keep and
        // lines to drop.
        db::gConnection.execute(QStringLiteral("UPDATE Accounts SET AreaID = :a WHERE AccountNo = :n"),
                                {{"a", north}, {"n", kCustomer}});
        db::gConnection.execute(QStringLiteral("UPDATE Accounts SET AreaID = :a WHERE AccountNo = :n"),
                                {{"a", south}, {"n", kSupplier}});
        // The customer's line is the one line with a sub party, so the sub party filter must come
        // back with this line alone.
        voucher(QStringLiteral("CR-2"), d0, {{kCash, "Dr", Money(500)}, {kCustomer, "Cr", Money(500), kStore}});
        voucher(QStringLiteral("JV-2"), d0, {{kCustomer, "Dr", Money(70)}, {kSales, "Cr", Money(70)}});
        voucher(QStringLiteral("CP-1"), d1, {{kSupplier, "Dr", Money(200)}, {kCash, "Cr", Money(200)}});
        // The id is kept because the bill is locked right after. It is the one locked voucher that
        // has lines.
        const qint64 bill = voucher(QStringLiteral("SI-2"), d1,
                                    {{kCustomer, "Dr", Money(300)}, {kSales, "Cr", Money(300)}});
        db::gConnection.execute(QStringLiteral("UPDATE Voucher SET ReadOnly = 1 WHERE VoucherID = :v"), {{"v", bill}});
        // Its kind is made of wildcard characters, so a kind compared with LIKE would match other
        // vouchers too.
        voucher(QStringLiteral("%%-5"), d1, {{kSales, "Dr", Money(1)}, {kCash, "Cr", Money(1)}});
        // Dated inside the range, so only the session condition keeps it out of the listings.
        voucher(QStringLiteral("CR-3"), d0, {{kCash, "Dr", Money(9)}, {kCustomer, "Cr", Money(9)}}, t);
        // In the current session but past the range, so only the date condition keeps it out.
        voucher(QStringLiteral("CR-7"), d1.addDays(20), {{kCash, "Dr", Money(11)}, {kCustomer, "Cr", Money(11)}});
        // Trading invoices: serial order is the reverse of date order.
        invoice(QStringLiteral("TI-3"), d0, kCustomer, kMissingStore, 100, true);
        invoice(QStringLiteral("TI-1"), d1, kSupplier, kStore, 10);
    }
    // Both days of the current session with no other filter set; each test then changes the fields
    // it is about. cashAccount names the account that a picked CP or CR leaves out.
    books::DailyVoucherCriteria criteria(DailyStyle style) const
    {
        books::DailyVoucherCriteria c;
        c.style = style;
        c.session = s;
        c.from = d0;
        c.to = d1;
        c.cashAccount = kCash;
        return c;
    }
};

// Each row as "number:title", and for invoices ":store".
QString listed(const reportengine::Rows &rows, bool invoices)
{
    // A missing store reads as empty text, which leaves a bare colon at the end: "TI-3:Customer
    // O'Neil:".
    QStringList out;
    for (const auto &row : rows)
        out << row.at(2).toString() + u':' + row.at(4).toString()
                   + (invoices ? u':' + row.at(8).toString() : QString());
    return out.join(u' ');
}

// Ten lines of five vouchers: the first day's CR-2 and JV-2, then the second day's CP-1, SI-2 and
// %%-5, each voucher with its debit line first.
const QString kAllByDate = QStringLiteral(
    "CR-2:Cash CR-2:Customer O'Neil JV-2:Customer O'Neil JV-2:Sales CP-1:Supplier CP-1:Cash SI-2:Customer O'Neil "
    "SI-2:Sales %%-5:Sales %%-5:Cash");

// Pairs the registering function with the form's name, for the tests that open the window.
const ReportWindowKey<books::frm_rpt_DailyVouchersReport> kDailyVouchers{books::registerBookWindows,
                                                                         QStringLiteral("frm_rpt_DailyVouchersReport")};

// A cash receipt of amounts a double would blur, on one day.
struct BigAmounts {
    const QDate day = sessionStart().addDays(1);
    // Two balanced receipts whose customer lines add up to 1000000000.01 + 0.20 = 1000000000.21,
    // the total the printed test looks for.
    BigAmounts()
    {
        addAccount(kCustomer, QStringLiteral("Customer"));
        voucher(QStringLiteral("CR-1"), day,
                {{kCash, "Dr", *Money::parse(QStringLiteral("1000000000.01"))},
                 {kCustomer, "Cr", *Money::parse(QStringLiteral("1000000000.01"))}});
        voucher(QStringLiteral("CR-2"), day,
                {{kCash, "Dr", *Money::parse(QStringLiteral("0.20"))},
                 {kCustomer, "Cr", *Money::parse(QStringLiteral("0.20"))}});
    }
};

// Splits "from|to" and reads each half as the window's boxes are read. An empty half gives 0, so
// "2|" is From 2 and To 0, and "" sets neither.
void setSerials(books::DailyVoucherCriteria &c, const QString &serials)
{
    c.serialFrom = books::leadingNumber(serials.section(u'|', 0, 0));
    c.serialTo = books::leadingNumber(serials.section(u'|', 1, 1));
}

// A fingerprint of what Show must never change.
QString bookState()
{
    // The sums have no GROUP BY, so the query gives exactly one row and first() always has one to
    // read. Locked vouchers count once per line: the fixture's lines contribute 14 lines, a total
    // of 2182 and a locked count of 2. The invoices have no lines and drop out of the join.
    const reportengine::Rows rows = db::gConnection
                                        .query(QStringLiteral(
                                            "SELECT COUNT(*) AS n, SUM(d.Amount) AS total, SUM(v.ReadOnly) AS locked "
                                            "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID"))
                                        .rows();
    QStringList out;
    for (const QVariant &v : rows.first())
        out << Money::fromVariant(v).toPlainString();
    return out.join(u',');
}

} // namespace

// The row tests call the books functions on a fresh database; the window tests open the form and
// press Show. Both use the same Daily book, so their counts agree: ten lines, or two invoices.
class TestDailyVouchers : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all the tests, since the window tests need the layouts at hand.
    void initTestCase() { useBuiltReportLibrary(); }

    // The lines each filter keeps and the order each sort gives.
    void lines_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("serials");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("rows");
        const int a = int(DailyStyle::A), b = int(DailyStyle::B), c = int(DailyStyle::C), d = int(DailyStyle::D);
        QTest::newRow("A by date") << a << "" << false << ""
                                   << "" << kAllByDate;
        QTest::newRow("B by date") << b << "" << false << ""
                                   << "" << kAllByDate;
        // The five debit lines come first, over both days, and then the five credit lines. Within
        // each half the vouchers keep their date order.
        QTest::newRow("C by date: debits first")
            << c << "" << false << ""
            << ""
            << "CR-2:Cash JV-2:Customer O'Neil CP-1:Supplier SI-2:Customer O'Neil %%-5:Sales CR-2:Customer O'Neil "
               "JV-2:Sales CP-1:Cash SI-2:Sales %%-5:Cash";
        // CP-1 moves to the front although it is dated on the second day. The three vouchers with
        // serial 2 follow one another, then serial 5.
        QTest::newRow("A by serial: kinds interleave")
            << a << "" << false << ""
            << "sort"
            << "CP-1:Supplier CP-1:Cash CR-2:Cash CR-2:Customer O'Neil JV-2:Customer O'Neil JV-2:Sales "
               "SI-2:Customer O'Neil SI-2:Sales %%-5:Sales %%-5:Cash";
        // The kind is the same as in the next row; only the picked flag differs, and it alone
        // decides whether the cash line is listed.
        QTest::newRow("C CR typed keeps cash") << c << "CR" << false << ""
                                               << ""
                                               << "CR-2:Cash CR-2:Customer O'Neil";
        QTest::newRow("C CR picked leaves cash out") << c << "CR" << true << ""
                                                     << ""
                                                     << "CR-2:Customer O'Neil";
        QTest::newRow("D CP picked leaves cash out") << d << "CP" << true << ""
                                                     << ""
                                                     << "CP-1:Supplier";
        // Style A ignores the picked flag, so the cash line of CP-1 stays.
        QTest::newRow("A CP picked keeps cash") << a << "CP" << true << ""
                                                << ""
                                                << "CP-1:Supplier CP-1:Cash";
        // Picking drops the cash account for CP and CR only; a journal voucher keeps both lines.
        QTest::newRow("C JV picked keeps every line") << c << "JV" << true << ""
                                                      << ""
                                                      << "JV-2:Customer O'Neil JV-2:Sales";
        QTest::newRow("kind in small letters") << a << "cp" << false << ""
                                               << ""
                                               << "CP-1:Supplier CP-1:Cash";
        // As a LIKE pattern "%%" would match each voucher in the range, so the answer would be ten
        // rows instead of two.
        QTest::newRow("percent signs are a kind, not a wildcard") << a << "%%" << false << ""
                                                                  << ""
                                                                  << "%%-5:Sales %%-5:Cash";
        // The kind has to match as a whole: one sign does not find "%%-5".
        QTest::newRow("one percent sign is no kind") << a << "%" << false << ""
                                                     << ""
                                                     << "";
        // As a pattern "_P" would find CP-1, so an empty answer shows that the text is compared as
        // it stands.
        QTest::newRow("_ is a kind, not a wildcard") << a << "_P" << false << ""
                                                     << ""
                                                     << "";
        // The apostrophe must reach the database as data; placed in the SQL text as it is, it
        // would end the literal early.
        QTest::newRow("apostrophe") << a << "C'" << false << ""
                                    << ""
                                    << "";
        QTest::newRow("unknown kind") << a << "ZZ" << false << ""
                                      << ""
                                      << "";
        // From 2 with an empty To means that one serial, not every serial from 2 up.
        QTest::newRow("one serial") << a << "JV" << false << "2|"
                                    << ""
                                    << "JV-2:Customer O'Neil JV-2:Sales";
        QTest::newRow("serial with leading zeros") << a << "JV" << false << "002|"
                                                   << ""
                                                   << "JV-2:Customer O'Neil JV-2:Sales";
        QTest::newRow("serial range") << a << "SI" << false << "1|2"
                                      << ""
                                      << "SI-2:Customer O'Neil SI-2:Sales";
        // Serials are compared as numbers with fractions: 2 lies between 1.5 and 2.
        QTest::newRow("serial range from a fraction") << a << "SI" << false << "1.5|2"
                                                      << ""
                                                      << "SI-2:Customer O'Neil SI-2:Sales";
        // 2.5 is not cut down to 2, so no voucher matches.
        QTest::newRow("fractional serial") << a << "SI" << false << "2.5|"
                                           << ""
                                           << "";
        QTest::newRow("serial outside") << a << "SI" << false << "3|9"
                                        << ""
                                        << "";
        QTest::newRow("range backwards") << a << "SI" << false << "9|3"
                                         << ""
                                         << "";
        // With From at 0 the serial condition is dropped altogether: SI-2 is listed although its
        // serial is above the To of 1.
        QTest::newRow("To without From") << a << "SI" << false << "|1"
                                         << ""
                                         << "SI-2:Customer O'Neil SI-2:Sales";
        // Without a kind the serials are ignored in the line listings. No customer line has serial
        // 5, yet all three in the range are listed.
        QTest::newRow("range without a kind") << a << "" << false << "5|"
                                              << "account"
                                              << "CR-2:Customer O'Neil JV-2:Customer O'Neil SI-2:Customer O'Neil";
        // CR-3 of the old session joins in, being dated on the first day; CR-7 stays out by its
        // date.
        QTest::newRow("every session") << a << "CR" << false << ""
                                       << "everySession"
                                       << "CR-2:Cash CR-2:Customer O'Neil CR-3:Cash CR-3:Customer O'Neil";
        // The filter is named after the lock it sets, "Inv" for DailyLock::Invoices. TI-3 is
        // locked too but has no lines to list.
        QTest::newRow("locked only") << a << "" << false << ""
                                     << "Inv"
                                     << "SI-2:Customer O'Neil SI-2:Sales";
        QTest::newRow("unlocked only")
            << a << "" << false << ""
            << "A/c"
            << "CR-2:Cash CR-2:Customer O'Neil JV-2:Customer O'Neil JV-2:Sales CP-1:Supplier CP-1:Cash %%-5:Sales "
               "%%-5:Cash";
        QTest::newRow("sub party") << c << "" << false << ""
                                   << "subParty"
                                   << "CR-2:Customer O'Neil";
        // The area belongs to the account on the line and not to the voucher, so CP-1 shows its
        // supplier line without the cash line.
        QTest::newRow("area") << a << "" << false << ""
                              << "south"
                              << "CP-1:Supplier";
        QTest::newRow("parent account") << a << "" << false << ""
                                        << "parent"
                                        << "CR-2:Customer O'Neil JV-2:Customer O'Neil SI-2:Customer O'Neil";
        QTest::newRow("one day") << a << "" << false << ""
                                 << "firstDay"
                                 << "CR-2:Cash CR-2:Customer O'Neil JV-2:Customer O'Neil JV-2:Sales";
        // From after To lists nothing; the two dates are not swapped.
        QTest::newRow("To before From") << a << "" << false << ""
                                        << "backwards"
                                        << "";
    }
    void lines()
    {
        QFETCH(int, style);
        QFETCH(QString, kind);
        QFETCH(bool, picked);
        QFETCH(QString, serials);
        QFETCH(QString, filter);
        QFETCH(QString, rows);
        FreshDatabase fresh;
        // Created after the database, because its constructor fills it.
        const Daily book;
        books::DailyVoucherCriteria c = book.criteria(DailyStyle(style));
        c.kind = kind;
        // Carried apart from the kind, since the text "CR" alone cannot tell a pick from typing.
        c.cashKindPicked = picked;
        setSerials(c, serials);
        // An empty filter falls through all the branches and leaves the criteria of the book
        // unchanged. So would a misspelt name, so the names here and in lines_data must agree.
        if (filter == QLatin1String("sort"))
            c.sort = DailySort::VoucherNo;
        else if (filter == QLatin1String("account"))
            c.account = kCustomer;
        else if (filter == QLatin1String("everySession"))
            c.session = 0;
        else if (filter == QLatin1String("Inv"))
            c.lock = DailyLock::Invoices;
        else if (filter == QLatin1String("A/c"))
            c.lock = DailyLock::Accounts;
        else if (filter == QLatin1String("subParty"))
            c.subParty = kStore;
        else if (filter == QLatin1String("south"))
            c.area = book.south;
        else if (filter == QLatin1String("parent"))
            c.parent = kCustomers;
        else if (filter == QLatin1String("firstDay"))
            c.to = book.d0;
        else if (filter == QLatin1String("backwards"))
            c.from = book.d1, c.to = book.d0;
        QCOMPARE(listed(books::dailyVoucherRows(c), false), rows);
        // Read as the viewer reads its pages: the same rows, ties and all.
        for (int size : {1, 3})
            testsupport::checkPagesInAnyOrder(*books::dailyVoucherSource(c), books::dailyVoucherRows(c), size);
    }

    // The trading invoices: their own filters on the header, the serial
    // range with no kind, the kind list never read, a missing store kept.
    void invoices_data()
    {
        // No style column: all these rows run with style E, the invoice listing.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("serials");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("rows");
        // In date order TI-3 comes first. It ends in a colon because its store has no account, and
        // it must be listed all the same.
        const QString both = QStringLiteral("TI-3:Customer O'Neil: TI-1:Supplier:Store");
        QTest::newRow("by date") << ""
                                 << ""
                                 << "" << both;
        QTest::newRow("kind not read") << "CR"
                                       << ""
                                       << "" << both;
        QTest::newRow("by serial") << ""
                                   << ""
                                   << "sort"
                                   << "TI-1:Supplier:Store TI-3:Customer O'Neil:";
        // Unlike the line listings, the invoices apply the serial without a kind: "3|" finds TI-3
        // alone.
        QTest::newRow("serial without a kind") << ""
                                               << "3|"
                                               << ""
                                               << "TI-3:Customer O'Neil:";
        QTest::newRow("serial range") << ""
                                      << "1|3"
                                      << "" << both;
        QTest::newRow("locked") << ""
                                << ""
                                << "Inv"
                                << "TI-3:Customer O'Neil:";
        // For invoices the sub party field is matched against the store.
        QTest::newRow("store") << ""
                               << ""
                               << "store"
                               << "TI-1:Supplier:Store";
        // Area, parent and account all refer to the invoice's supplier: TI-3 stands against the
        // customer, who is in North and under Customers.
        QTest::newRow("supplier's area") << ""
                                         << ""
                                         << "north"
                                         << "TI-3:Customer O'Neil:";
        QTest::newRow("supplier's parent") << ""
                                           << ""
                                           << "parent"
                                           << "TI-3:Customer O'Neil:";
        QTest::newRow("supplier") << ""
                                  << ""
                                  << "account"
                                  << "TI-1:Supplier:Store";
        // Both invoices belong to the current session, so asking for the old one gives nothing.
        QTest::newRow("other session") << ""
                                       << ""
                                       << "oldSession"
                                       << "";
    }
    void invoices()
    {
        QFETCH(QString, kind);
        QFETCH(QString, serials);
        QFETCH(QString, filter);
        QFETCH(QString, rows);
        FreshDatabase fresh;
        const Daily book;
        books::DailyVoucherCriteria c = book.criteria(DailyStyle::E);
        c.kind = kind;
        setSerials(c, serials);
        if (filter == QLatin1String("sort"))
            c.sort = DailySort::VoucherNo;
        else if (filter == QLatin1String("Inv"))
            c.lock = DailyLock::Invoices;
        else if (filter == QLatin1String("store"))
            c.subParty = kStore;
        else if (filter == QLatin1String("north"))
            c.area = book.north;
        else if (filter == QLatin1String("parent"))
            c.parent = kCustomers;
        else if (filter == QLatin1String("account"))
            c.account = kSupplier;
        else if (filter == QLatin1String("oldSession"))
            c.session = book.t;
        QCOMPARE(listed(books::dailyVoucherRows(c), true), rows);
        // With one row to a page the boundary falls between the two invoices; with two, both share
        // a page.
        for (int size : {1, 2})
            testsupport::checkPagesInAnyOrder(*books::dailyVoucherSource(c), books::dailyVoucherRows(c), size);
    }

    // Every column where its layout takes it.
    void columns_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("row");
        // The last field is the empty column 8, hence the closing bar. Style C has one more column
        // after it, and that one is null.
        QTest::newRow("A") << int(DailyStyle::A) << "CP-1|110102|Supplier|200|0|Dr|";
        QTest::newRow("C") << int(DailyStyle::C) << "CP-1|110102|Supplier|200|0|Dr||null";
        // After the store come the sixteen amounts, 10 to 25, in the order in which invoice()
        // lists their columns.
        QTest::newRow("E") << int(DailyStyle::E)
                           << "TI-1|110102|Supplier|Ten bags|LHR-1|110104|Store|10|11|12|13|14|15|16|17|18|19|20|21|"
                              "22|23|24|25";
    }
    void columns()
    {
        QFETCH(int, style);
        QFETCH(QString, row);
        FreshDatabase fresh;
        const Daily book;
        books::DailyVoucherCriteria c = book.criteria(DailyStyle(style));
        // Invoices do not read the kind, so E needs only the serial to reach TI-1; the line styles
        // need CP as well, since a serial counts only together with a kind.
        c.kind = style == int(DailyStyle::E) ? QString() : QStringLiteral("CP");
        c.serialFrom = 1;
        const reportengine::Rows rows = books::dailyVoucherRows(c);
        QVERIFY(!rows.isEmpty());
        const auto &first = rows.first();
        // The date is compared by itself, and the text starts at column 2. Column 0 is not
        // checked.
        QCOMPARE(first.at(1).toDate(), book.d1);
        // The columns that hold text. The rest, account numbers included, go through Money, so the
        // way the database returns a number does not affect the compare.
        const QList<int> texts = style == int(DailyStyle::E) ? QList<int>{2, 4, 5, 6, 8} : QList<int>{2, 4, 7, 8};
        QStringList fields;
        for (int i = 2; i < first.size(); ++i) {
            const QVariant v = first.at(i);
            // Null is tested first, because toString() would turn it into the same empty text as a
            // blank column.
            fields << (v.isNull()          ? QStringLiteral("null")
                       : texts.contains(i) ? v.toString()
                                           : Money::fromVariant(v).toPlainString());
        }
        QCOMPARE(fields.join(u'|'), row);
    }

    void serialBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("plain") << "7" << 7.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("decimal") << "12.5" << 12.5;
        QTest::newRow("point first") << ".5" << 0.5;
        // Reading stops at the first character that does not fit: "3x" gives 3, while "x3" has no
        // number at its start and gives 0, the same as an empty box.
        QTest::newRow("trailing letters") << "3x" << 3.0;
        QTest::newRow("no number") << "x3" << 0.0;
    }
    void serialBox()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(books::leadingNumber(text), number);
    }

    // First opening: the lists, their first choices, both dates today.
    void firstActivation()
    {
        auto o = windowOn<Daily>(kDailyVouchers);
        const Daily &book = o.book;
        auto *w = o.w;
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("  Daily Vouchers Report."));
        QCOMPARE(w->lbl_Caption->text(), QStringLiteral("Daily Vouchers Report"));
        // This window has no decimals box, so fillBand is called here without a number of
        // decimals.
        QVERIFY(!w->cbo_Decimal);
        QCOMPARE(w->dtp_From->value(), core::gWorkDate);
        QCOMPARE(w->dtp_To->value(), core::gWorkDate);
        QCOMPARE(w->chosenSession(), book.s);
        QCOMPARE(w->Cbo_Style->currentText(), QStringLiteral("Style D"));
        QCOMPARE(w->Cbo_Style->count(), 5);
        QCOMPARE(w->Cbo_Sort->currentText(), QStringLiteral("Voucher Date"));
        QCOMPARE(w->Cbo_ReadOnly->currentText(), QStringLiteral("All"));
        // The kind starts empty although the list's first entry is CP, so the first Show is not
        // limited to one kind.
        QCOMPARE(w->Cbo_Type->currentText(), QString());
        QCOMPARE(w->Cbo_Type->itemText(0), QStringLiteral("CP"));
        QCOMPARE(w->Cbo_Type->count(), 10);
        QVERIFY(!w->Chk_HideCompany->isChecked());
        // Joins a list's entries in their shown order, so one compare checks content and sorting
        // together.
        auto texts = [](const QComboBox *list) {
            QStringList out;
            for (int i = 0; i < list->count(); ++i)
                out << list->itemText(i);
            return out.join(u',');
        };
        // "Closed" is discontinued and must not be offered.
        QCOMPARE(texts(w->dbc_Area), QStringLiteral("North,South"));
        // The sector list offers the parent accounts, while the account lists below leave
        // Customers out.
        QCOMPARE(texts(w->dbc_Sector), QStringLiteral("Current Assets,Customers"));
        QCOMPARE(texts(w->dbc_AccountTitle), QStringLiteral("Cash,Customer O'Neil,Sales,Store,Supplier"));
        QCOMPARE(texts(w->dbc_Group), texts(w->dbc_AccountTitle));
        // Filled lists must not bring a choice of their own, or the first Show would be filtered
        // without the user asking for it.
        for (const widgets::DataCombo *list : {w->dbc_AccountTitle, w->dbc_Group, w->dbc_Area, w->dbc_Sector})
            QVERIFY(!list->hasChoice());
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // Layout, title and parameters by style; "Hide Company" empties the
    // title, the company and the footer, and changes no row.
    void show_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        // Ten rows are the lines of the five vouchers in range, the same number in styles A to D;
        // style E lists the two invoices.
        QTest::newRow("A") << "Style A" << false << "rpt_DailyVouchersReports"
                           << "Daily Vouchers Report" << 10;
        QTest::newRow("B") << "Style B" << false << "rpt_DailyVoucherReport"
                           << "Daily Vouchers Report" << 10;
        QTest::newRow("C") << "Style C" << false << "rpt_DailyVoucherReport3"
                           << "Daily Vouchers Report" << 10;
        QTest::newRow("D") << "Style D" << false << "rpt_DailyVoucherReport4"
                           << "Daily Vouchers Report" << 10;
        QTest::newRow("E") << "Style E" << false << "rpt_InvoiceG"
                           << "Trade Invoice Wise Transactions Report" << 2;
        QTest::newRow("A hidden") << "Style A" << true << "rpt_DailyVouchersReports"
                                  << "" << 10;
        QTest::newRow("D hidden") << "Style D" << true << "rpt_DailyVoucherReport4"
                                  << "" << 10;
        QTest::newRow("E hidden") << "Style E" << true << "rpt_InvoiceG"
                                  << "" << 2;
    }
    void show()
    {
        QFETCH(QString, style);
        QFETCH(bool, hide);
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(int, rows);
        auto o = windowOn<Daily>(kDailyVouchers);
        const Daily &book = o.book;
        auto *w = o.w;
        // Both are given text so that the hidden and the shown case differ; with empty settings
        // "Hide Company" would pass whatever it did.
        core::gCompanyName = QStringLiteral("Tavo Traders");
        core::gLetterHeadFooter = QStringLiteral("Main Bazaar");
        const QString before = bookState();
        w->Cbo_Style->setCurrentIndex(w->Cbo_Style->findText(style));
        w->Chk_HideCompany->setChecked(hide);
        fillBand(w, book.d0, book.d1);
        const auto r = pressShow(w);
        QVERIFY(r);
        QCOMPARE(r->name(), layout);
        QCOMPARE(r->title(), title);
        QCOMPARE(r->rowCount(), rows);
        QCOMPARE(r->parameter(1).text(), hide ? QString() : core::gCompanyName);
        const QString footer = hide ? QString() : core::gLetterHeadFooter;
        // The criteria text stays even when the company is hidden. Each piece ends in a comma and
        // a space and the dates begin with a space, which makes the two spaces before "From".
        const QString criteria = (style == QLatin1String("Style D")
                                      ? QStringLiteral("Account Wise Transaction Ledger, ")
                                      : QString())
                                 + QStringLiteral("Session: ") + w->dbc_Session->currentText()
                                 + QStringLiteral(",  From ") + book.d0.toString(kDay) + QStringLiteral(" To ")
                                 + book.d1.toString(kDay);
        // Styles A and B take the two dates as parameters 2 and 3, which moves the footer to 4.
        // The others take one criteria text as parameter 2 and the footer as 3.
        if (style == QLatin1String("Style A") || style == QLatin1String("Style B")) {
            QCOMPARE(r->parameter(2).date().date(), book.d0);
            QCOMPARE(r->parameter(3).date().date(), book.d1);
            QCOMPARE(r->parameter(4).text(), footer);
        } else {
            QCOMPARE(r->parameter(2).text(), criteria);
            QCOMPARE(r->parameter(3).text(), footer);
            // Styles C and D also take the number of decimals, 2 here; E is not checked for it.
            if (style != QLatin1String("Style E"))
                QCOMPARE(r->parameter(4).number(), Money(2));
        }
        QCOMPARE(o.program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        QCOMPARE(bookState(), before);
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // The criteria text's pieces, in their order, for the lists chosen.
    void criteria_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("area");
        QTest::addColumn<bool>("oneDay");
        QTest::addColumn<QString>("text");
        const int c = int(DailyStyle::C), d = int(DailyStyle::D), e = int(DailyStyle::E);
        // {d0}, {d1} and {s} stand for values known only when the test runs, since the days follow
        // from the current session.
        QTest::newRow("C dates only") << c << false << false << false << false << " From {d0} To {d1}";
        QTest::newRow("C one day") << c << false << false << false << true << " Dated: {d0}";
        QTest::newRow("D first opening") << d << true << false << false << true
                                         << "Account Wise Transaction Ledger, Session: {s},  Dated: {d0}";
        // The full order of the pieces is heading, session, sub party or store, area, dates; the
        // heading belongs to style D.
        QTest::newRow("C all") << c << true << true << true << false
                               << "Session: {s}, Sub-Party: Store, Area: North,  From {d0} To {d1}";
        // The same list is called "Store" in style E and "Sub-Party" in style C.
        QTest::newRow("E store") << e << false << true << false << true << "Store: Store,  Dated: {d0}";
        QTest::newRow("D area") << d << false << false << true << false
                                << "Account Wise Transaction Ledger, Area: North,  From {d0} To {d1}";
    }
    void criteria()
    {
        QFETCH(int, style);
        QFETCH(bool, session);
        QFETCH(bool, store);
        QFETCH(bool, area);
        QFETCH(bool, oneDay);
        QFETCH(QString, text);
        auto o = windowOn<Daily>(kDailyVouchers);
        const Daily &book = o.book;
        auto *w = o.w;
        // A newly opened window already has its session chosen, so the rows without a session must
        // clear it.
        if (!session)
            w->dbc_Session->clearChoice();
        if (store)
            w->dbc_Group->setBoundValue(kStore);
        if (area)
            w->dbc_Area->setBoundValue(book.north);
        fillBand(w, book.d0, oneDay ? book.d0 : book.d1);
        text.replace(QLatin1String("{d0}"), book.d0.toString(kDay))
            .replace(QLatin1String("{d1}"), book.d1.toString(kDay))
            .replace(QLatin1String("{s}"), w->dbc_Session->currentText());
        // The style is passed in, so the style list does not have to be set first.
        QCOMPARE(w->criteriaTextOf(DailyStyle(style)), text);
    }

    // "CP" and "CR" leave the cash account out only when picked from the
    // list: typing the same letters, or typing over a pick, keeps it.
    void kindPickedOrTyped()
    {
        auto o = windowOn<Daily>(kDailyVouchers);
        const Daily &book = o.book;
        auto *w = o.w;
        w->Cbo_Style->setCurrentIndex(w->Cbo_Style->findText(QStringLiteral("Style C")));
        fillBand(w, book.d0, book.d1);
        // Gives the rows that the window's criteria select and, after the "#", the row count of
        // the report just shown. If Show used other criteria than criteria(), the two would
        // disagree.
        auto shownRows = [&] {
            w->cmd_Show->click();
            return listed(books::dailyVoucherRows(w->criteria()), false) + QStringLiteral(" #")
                   + QString::number(w->shownReport()->rowCount());
        };
        // Entry 1 is CR. Choosing it through the index counts as a pick, so the cash line is left
        // out.
        w->Cbo_Type->setCurrentIndex(1);
        QCOMPARE(shownRows(), QStringLiteral("CR-2:Customer O'Neil #1"));
        // Selecting everything first makes the typed letters replace the old text, so the box
        // reads "CR" again and only the way it got there has changed.
        w->Cbo_Type->lineEdit()->selectAll();
        QTest::keyClicks(w->Cbo_Type->lineEdit(), QStringLiteral("CR"));
        QCOMPARE(shownRows(), QStringLiteral("CR-2:Cash CR-2:Customer O'Neil #2"));
        // Picked again after typing: the list's entry once more.
        emit w->Cbo_Type->activated(1);
        // The text set by the program must not count as typing, or the pick signalled just before
        // would be lost.
        w->Cbo_Type->setEditText(w->Cbo_Type->itemText(1));
        QCOMPARE(shownRows(), QStringLiteral("CR-2:Customer O'Neil #1"));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // The account by number or by title; a number no account has sets no
    // account condition. The number boxes refuse letters and signs.
    void accountAndNumbers()
    {
        auto o = windowOn<Daily>(kDailyVouchers);
        auto *w = o.w;
        w->dbc_AccountTitle->setBoundValue(kSales);
        // Choosing a title fills in its number, and further down a typed number chooses its title,
        // so the two boxes stay in step both ways.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("110103"));
        QCOMPARE(w->criteria().account, kSales);
        w->txt_AccountNo->setFocus();
        w->txt_AccountNo->clear();
        QTest::keyClicks(w->txt_AccountNo, QStringLiteral("110102"));
        QCOMPARE(w->dbc_AccountTitle->currentText(), QStringLiteral("Supplier"));
        // The box now reads 1101029, which no account has: the earlier choice of Supplier must go,
        // leaving 0, which means no account condition.
        QTest::keyClicks(w->txt_AccountNo, QStringLiteral("9"));
        QVERIFY(!w->dbc_AccountTitle->hasChoice());
        QCOMPARE(w->criteria().account, qint64(0));
        for (QLineEdit *box : {w->txt_From, w->txt_To}) {
            box->clear();
            // Typed key by key, so that the box can refuse single characters: the letter, signs,
            // blank, comma and dollar go, and so does the second point, which leaves 12.34.
            QTest::keyClicks(box, QStringLiteral("1a-+ ,$2.3.4"));
            QCOMPARE(box->text(), QStringLiteral("12.34"));
        }
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // Nothing to list (a kind no voucher has, with an apostrophe; To
    // before From): the layout without rows, no message, "Ready...".
    void emptyShow()
    {
        auto o = windowOn<Daily>(kDailyVouchers);
        auto *w = o.w;
        fillBand(w, o.book.d0, o.book.d1);
        w->Cbo_Type->setEditText(QStringLiteral("X'"));
        w->txt_From->setText(QStringLiteral("9"));
        QVERIFY(pressShow(w));
        QCOMPARE(w->shownReport()->rowCount(), 0);
        // The 9 is still in the From box, but without a kind the serials do not count, so all ten
        // lines return.
        w->Cbo_Type->setEditText(QString());
        w->cmd_Show->click();
        QCOMPARE(w->shownReport()->rowCount(), 10);
        // To now lies a day before From, the second way to get an empty listing.
        w->dtp_To->setValue(o.book.d0.addDays(-1));
        w->cmd_Show->click();
        QCOMPARE(w->shownReport()->rowCount(), 0);
        QCOMPARE(o.program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // Printed: the account-wise ledger with its heading and exact amounts.
    void printed()
    {
        auto o = windowOn<BigAmounts>(kDailyVouchers);
        auto *w = o.w;
        // The style is left as the window opened, on Style D, which gives the account-wise
        // heading.
        fillBand(w, o.book.day, o.book.day);
        // Entry 1 is CR, picked from the list, so the cash lines are left out and the word "Cash"
        // must not be printed anywhere.
        w->Cbo_Type->setCurrentIndex(1);
        QString text;
        QVERIFY(printAndRead(pressShow(w), text));
        QVERIFY2(text.contains(QStringLiteral("Daily Vouchers Report")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Account Wise Transaction Ledger")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1,000,000,000.21")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Cash")), qPrintable(text));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }
};

TAVO_TEST_MAIN(TestDailyVouchers)
#include "tst_dailyvouchers.moc"
