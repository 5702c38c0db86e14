// The account ledger: the rows each style reads, the opening it is handed,
// and the window's title, criteria and parameters.
#include "answerer.h"
#include "books.h"
#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "ledger/totals.h"
#include "pdftools.h"
#include "platform/db/connection.h"
#include "platform/reportengine/report.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "program.h"
#include "reports/books/accountledger.h"
#include "reports/books/registration.h"
#include "reportwindow.h"
#include "rowsource.h"
#include "shell/reportlibrary.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using books::CashRows;
using books::LedgerStyle;
using money::Money;

namespace {

// The party is the account whose ledger is read. Sales and cash appear only as counter lines, and
// the sub party only as the PartyID stored on a party line, so neither should show up in the rows
// on its own.
constexpr qint64 kCash = 110001, kParty = 110101, kSales = 110103, kSub = 110105;

// Set by Ledger's constructor and read by voucher() only when a quantity is given. A test that
// builds no Ledger, as printed() does, must therefore leave quantities at zero.
qint64 gItem = 0;

// Builds amounts from text so that figures such as 0.10 don't pass through a double. The parse
// result is dereferenced unchecked, so pass only literals that parse.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Each row from the voucher number on, amounts as plain figures, with the
// day as an offset from start in front; Null is "-".
QStringList texts(const reportengine::Rows &rows, const QDate &start)
{
    QStringList out;
    for (const auto &row : rows) {
        // The day is relative because the session's start comes from the database and not from the
        // test. The expected rows can then say d0 or d2 whatever the calendar date.
        QStringList cells{QStringLiteral("d%1").arg(start.daysTo(row.at(1).toDate()))};
        // Column 0 is left out and column 1 is already the day, so a check on the first column has
        // to be made on the raw rows.
        for (int i = 2; i < row.size(); ++i) {
            const QVariant &v = row.at(i);
            // Cells holding Money are converted directly and others are parsed from their text, so
            // the same figure prints alike whichever type a query returned.
            const std::optional<Money> n = v.metaType() == QMetaType::fromType<Money>()
                                               ? std::optional<Money>(Money::fromVariant(v))
                                               : Money::parse(v.toString());
            // Null is tested first, which keeps a missing quantity ("-") apart from a zero one
            // ("0"). Columns 2 and 3 stay as text even when they parse, since a voucher or account
            // number is not an amount.
            cells << (v.isNull() ? QStringLiteral("-") : n && i > 3 ? n->toPlainString() : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// A two-line voucher: the party's line with its narration and sub party,
// and the counter line.
qint64 voucher(const QString &no, const QDate &d, const QString &side, const Money &amount, const QString &remarks,
               qint64 party = 0, const Money &qty = Money(), qint32 session = 0)
{
    const qint64 id = addVoucher(no, d, session);
    const bool debit = side == QLatin1String("Dr");
    // Item and quantity go on the party's line only, and a zero quantity also means no item, so
    // plain journal and cash vouchers carry neither.
    addLine(id, kParty, side, amount, qty.isZero() ? 0 : gItem, qty);
    // The counter line takes the other side with the same amount, so the voucher balances: a debit
    // to the party is credited to sales, a credit to the party is debited to cash.
    addLine(id, debit ? kSales : kCash, debit ? QStringLiteral("Cr") : QStringLiteral("Dr"), amount);
    // addLine is given no narration or sub party, so they are written afterwards. The account test
    // keeps them off the counter line, and a party of 0 is stored as Null. A party line added
    // after this call is not touched by it.
    db::gConnection.execute(
        QStringLiteral("UPDATE VoucherDetails SET Remarks = :r, PartyID = :p WHERE VoucherID = :v AND AccountNo = :a"),
        {{"r", remarks}, {"p", party ? QVariant(party) : QVariant()}, {"v", id}, {"a", kParty}});
    return id;
}

// The party in the current session (opening 100) from its first day, and
// in an older session T (opening 40) with a line before it and one dated
// inside the current session's days.
struct Ledger {
    // Ids of the current session and of the older one, T. Tests pass s to limit a query to the
    // current session, or 0 to read every session.
    qint32 s = 0, t = 0;
    QDate start;
    Ledger()
    {
        // The current session is read from the database, so a FreshDatabase or a Program has to
        // exist before a Ledger is built.
        s = currentSession();
        start = sessionStart();
        // T ends the day before start, so the two sessions' ranges don't overlap. A line in T
        // dated from start on can then be told apart only by its session.
        t = addSession(QStringLiteral("Old"), start.addYears(-1), start.addDays(-1));
        addAccount(kParty, QStringLiteral("Customer O'Neil"));
        addAccount(kSales, QStringLiteral("Sales"));
        addAccount(kSub, QStringLiteral("Ali"));
        gItem = addItem(1, QStringLiteral("Rice"), addGroup(1, QStringLiteral("Goods"), 1));
        // Openings are kept per session. One session starts from 100, while reading every session
        // at start gives 100 + 40 + 5 = 145, the 5 being T's line dated before start.
        setOpening(kParty, Money(100), s);
        setOpening(kParty, Money(40), t);
        // The one base voucher with a separate sub party: its narration is expected as "first
        // Ali", and it is the only row left when filtering on kSub.
        voucher(QStringLiteral("JV-1"), start, QStringLiteral("Dr"), Money(30), QStringLiteral("first"), kSub);
        // This voucher and the next share a day and carry quantities 5 and 3, which gives the
        // per-day subreport something to add up: 70 in amount and 8 in quantity.
        voucher(QStringLiteral("SI-1"), start.addDays(1), QStringLiteral("Dr"), Money(50), QStringLiteral("rice"), 0,
                Money(5));
        voucher(QStringLiteral("SI-2"), start.addDays(1), QStringLiteral("Dr"), Money(20), QStringLiteral("more"), 0,
                Money(3));
        // The party is its own sub party here. The expected narration is then plain "paid", while
        // a Null sub party leaves a trailing space, as in "return ".
        voucher(QStringLiteral("CR-1"), start.addDays(2), QStringLiteral("Cr"), Money(60), QStringLiteral("paid"),
                kParty);
        voucher(QStringLiteral("JV-2"), start.addDays(2), QStringLiteral("Cr"), Money(10), QStringLiteral("return"));
        // Dated past the start + 5 that the tests use as To, so it must stay out of their rows but
        // still counts in a balance taken at start + 30.
        voucher(QStringLiteral("CR-2"), start.addDays(9), QStringLiteral("Cr"), Money(7), QStringLiteral("late"));
        voucher(QStringLiteral("JV-1"), start.addDays(-5), QStringLiteral("Dr"), Money(5), QStringLiteral("old"), 0,
                Money(), t);
        // Written last and in session T but dated on day 1. It shows only when every session is
        // read, and there it must sort by date among the current session's lines.
        voucher(QStringLiteral("JV-2"), start.addDays(1), QStringLiteral("Dr"), Money(9), QStringLiteral("old late"), 0,
                Money(), t);
    }
};

const ReportWindowKey<books::frm_rpt_AccountLedgerReport> kLedgerWindow{books::registerBookWindows,
                                                                        QStringLiteral("frm_rpt_AccountLedgerReport")};

// Call it once the Program and the accounts exist, as the tests below do, because they choose from
// the window's lists straight after opening.
books::frm_rpt_AccountLedgerReport *openLedger() { return openReportWindow(kLedgerWindow); }

} // namespace

// Each test function builds its own database and book, so no data row depends on another. rows()
// and pagesMakeTheWhole() call the ledger queries directly on a FreshDatabase; the other tests
// drive the window inside a Program and look at the report it shows.
class TestAccountLedger : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the report library is chosen before any
    // window or row source asks for a layout.
    void initTestCase() { useBuiltReportLibrary(); }

    // Each style's columns by position, the narration with or without the
    // sub party, the sub-party and session tests, and C's and D's debit and
    // credit subreports (per day with the quantity note, per line).
    void rows_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("which");
        QTest::addColumn<qint64>("subParty");
        QTest::addColumn<bool>("everySession");
        QTest::addColumn<QStringList>("rows");
        // The enums travel through the data table as int and are cast back in rows(), so no enum
        // type has to be declared to Qt's meta-type system.
        const int a = int(LedgerStyle::A), b = int(LedgerStyle::B), c = int(LedgerStyle::C), d = int(LedgerStyle::D);
        const int main = int(CashRows::Main), in = int(CashRows::Received), out = int(CashRows::Paid);
        // The account number and title cells, identical in each main row, with the separator that
        // leads into the style's own columns.
        const QString t = QStringLiteral("110101|Customer O'Neil|");
        // The cell after the title is the quantity, which style A gives as 0 even for SI-1 and
        // SI-2. CR-2 is missing because day 9 lies after To.
        QTest::newRow("A") << a << main << qint64(0) << false
                           << QStringList{"d0|JV-1|" + t + "0|30|0|Dr|first Ali", "d1|SI-1|" + t + "0|50|0|Dr|rice ",
                                          "d1|SI-2|" + t + "0|20|0|Dr|more ", "d2|CR-1|" + t + "0|0|60|Cr|paid",
                                          "d2|JV-2|" + t + "0|0|10|Cr|return "};
        // The same lines as A with real quantities: 5 and 3 on the two sales vouchers, and Null,
        // written "-", where the line has no item.
        QTest::newRow("B quantities") << b << main << qint64(0) << false
                                      << QStringList{
                                             "d0|JV-1|" + t + "-|30|0|Dr|first Ali", "d1|SI-1|" + t + "5|50|0|Dr|rice ",
                                             "d1|SI-2|" + t + "3|20|0|Dr|more ", "d2|CR-1|" + t + "-|0|60|Cr|paid",
                                             "d2|JV-2|" + t + "-|0|10|Cr|return "};
        // There is no quantity column here, so debit and credit each sit one position earlier than
        // in A and B. The balance check in window() depends on that shift.
        QTest::newRow("C main") << c << main << qint64(0) << false
                                << QStringList{"d0|JV-1|" + t + "30|0|Dr|first Ali", "d1|SI-1|" + t + "50|0|Dr|rice ",
                                               "d1|SI-2|" + t + "20|0|Dr|more ", "d2|CR-1|" + t + "0|60|Cr|paid",
                                               "d2|JV-2|" + t + "0|10|Cr|return "};
        QTest::newRow("A sub party") << a << main << kSub << false
                                     << QStringList{"d0|JV-1|" + t + "0|30|0|Dr|first Ali"};
        // T's JV-2 joins day 1 after SI-1 and SI-2, which were written before it, yet comes ahead
        // of day 2's vouchers: the date decides first, the order of entry only within a day.
        QTest::newRow("A every session") << a << main << qint64(0) << true
                                         << QStringList{"d0|JV-1|" + t + "0|30|0|Dr|first Ali",
                                                        "d1|SI-1|" + t + "0|50|0|Dr|rice ",
                                                        "d1|SI-2|" + t + "0|20|0|Dr|more ",
                                                        "d1|JV-2|" + t + "0|9|0|Dr|old late ",
                                                        "d2|CR-1|" + t + "0|0|60|Cr|paid",
                                                        "d2|JV-2|" + t + "0|0|10|Cr|return "};
        // Day 1 merges SI-1 and SI-2 into one row: 50 + 20 = 70, with 5 + 3 = 8 in the note. Day 0
        // has no quantity and gets the fixed note instead.
        QTest::newRow("C debits per day") << c << in << qint64(0) << false
                                          << QStringList{"d0|Debit|110101|* Account Debited *|30|0|Dr|Customer O'Neil",
                                                         "d1|Debit|110101|Total QTY = 8|70|0|Dr|Customer O'Neil"};
        // CR-1 and JV-2 fall on one day and become a single row of 60 + 10 = 70.
        QTest::newRow("C credits per day")
            << c << out << qint64(0) << false
            << QStringList{"d2|Credit|110101|* Account Credited *|70|0|Cr|Customer O'Neil"};
        // The narration stands where the main rows have the title, and without the sub party's
        // name: "first", not "first Ali". The title moves to the last cell.
        QTest::newRow("D debits per line") << d << in << qint64(0) << false
                                           << QStringList{"d0|JV-1|110101|first|30|0|Dr|Customer O'Neil",
                                                          "d1|SI-1|110101|rice|50|0|Dr|Customer O'Neil",
                                                          "d1|SI-2|110101|more|20|0|Dr|Customer O'Neil"};
        QTest::newRow("D credits per line") << d << out << qint64(0) << false
                                            << QStringList{"d2|CR-1|110101|paid|60|0|Cr|Customer O'Neil",
                                                           "d2|JV-2|110101|return|10|0|Cr|Customer O'Neil"};
    }
    void rows()
    {
        QFETCH(int, style);
        QFETCH(int, which);
        QFETCH(qint64, subParty);
        QFETCH(bool, everySession);
        QFETCH(QStringList, rows);
        FreshDatabase fresh;
        const Ledger book;
        // A session of 0 stands for every session, and a sub party of 0 for no filter. To is day
        // 5, which keeps day 9's CR-2 out.
        const books::LedgerCriteria c{kParty, subParty, everySession ? 0 : book.s, book.start, book.start.addDays(5)};
        const reportengine::Rows got = books::ledgerRows(c, LedgerStyle(style), CashRows(which));
        QCOMPARE(texts(got, book.start), rows);
        // texts() drops column 0, so the 786 expected there in the day-total rows is checked on
        // the raw row. first() has a row to read because the comparison above returns on a
        // mismatch and those expected lists are not empty.
        if (LedgerStyle(style) == LedgerStyle::C && CashRows(which) != CashRows::Main)
            QCOMPARE(got.first().first().toInt(), 786);
    }

    // The ledger read a page at a time is the ledger read whole: every row
    // once, in order, across page boundaries that fall between lines of one
    // day, of one voucher (two lines on the account) and of vouchers written
    // out of date order; each page's brought-forward balance is the opening
    // and the rows before it.
    void pagesMakeTheWhole_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("subParty");
        QTest::addColumn<bool>("everySession");
        QTest::addColumn<int>("size");
        const int a = int(LedgerStyle::A), b = int(LedgerStyle::B), c = int(LedgerStyle::C), d = int(LedgerStyle::D);
        const int main = int(CashRows::Main), in = int(CashRows::Received), out = int(CashRows::Paid);
        // Size 1 puts a boundary after each line and 100 holds everything on one page. The 16
        // lines in range also divide evenly by 1, 2 and 4, where a full last page must not
        // announce another.
        for (int size : {1, 2, 3, 4, 7, 100})
            QTest::addRow("A, pages of %d", size) << a << main << false << false << size;
        QTest::newRow("B, pages of 3") << b << main << false << false << 3;
        QTest::newRow("C main, pages of 5") << c << main << false << false << 5;
        QTest::newRow("C debit days, whole") << c << in << false << false << 2;
        QTest::newRow("D debits, pages of 2") << d << in << false << false << 2;
        QTest::newRow("D credits, pages of 2") << d << out << false << false << 2;
        QTest::newRow("A sub party, pages of 1") << a << main << true << false << 1;
        QTest::newRow("A sub party, pages of 2") << a << main << true << false << 2;
        QTest::newRow("A every session, pages of 2") << a << main << false << true << 2;
        QTest::newRow("A every session, pages of 5") << a << main << false << true << 5;
    }
    void pagesMakeTheWhole()
    {
        QFETCH(int, style);
        QFETCH(int, which);
        QFETCH(bool, subParty);
        QFETCH(bool, everySession);
        QFETCH(int, size);
        FreshDatabase fresh;
        const Ledger book;
        // More lines on the days the book has, later vouchers dated earlier,
        // and a voucher with two lines on the account.
        const QString sides[] = {QStringLiteral("Dr"), QStringLiteral("Cr")};
        // The date steps back as i grows: days 3, 2, 1, 0, then 3 again. Order of entry and order
        // of date therefore disagree, and a page key built on the voucher alone would skip or
        // repeat lines.
        for (int i = 0; i < 9; ++i)
            voucher(QStringLiteral("JV-%1").arg(10 + i), book.start.addDays(3 - i % 4), sides[i % 2], Money(11 + i),
                    QStringLiteral("extra %1").arg(i), i % 3 == 0 ? kSub : 0);
        // Gets a second line on the party's account below, so date and voucher together don't
        // identify a row and a boundary can fall inside this voucher.
        const qint64 twice = voucher(QStringLiteral("JV-30"), book.start.addDays(1), QStringLiteral("Cr"), Money(4),
                                     QStringLiteral("twice"), kSub);
        addLine(twice, kParty, QStringLiteral("Cr"), Money(6));
        addLine(twice, kSales, QStringLiteral("Dr"), Money(6));
        // Outside: an undated voucher, a day after To, another account.
        voucher(QStringLiteral("JV-31"), QDate(), QStringLiteral("Dr"), Money(1000), QStringLiteral("undated"));
        // To is day 5, so this is the first day outside. At 1000 it dwarfs the other amounts, and
        // a leak would be plain in both the rows and the balances.
        voucher(QStringLiteral("JV-32"), book.start.addDays(6), QStringLiteral("Dr"), Money(1000),
                QStringLiteral("late"));

        const books::LedgerCriteria c{kParty, subParty ? kSub : 0, everySession ? 0 : book.s, book.start,
                                      book.start.addDays(5)};
        const reportengine::Rows whole = books::ledgerRows(c, LedgerStyle(style), CashRows(which));
        // The balance before each main row, from the rows themselves.
        std::vector<Money> before{books::openingBalance(c.account, c.session, c.from)};
        // Style A's columns 6 and 7 are debit and credit, and its lines serve for the main rows of
        // B and C too. The list ends one longer than the rows: entry k is the balance before row
        // k. Under a sub party only its own rows move the balance, though it starts from the whole
        // account's opening.
        for (const auto &row : books::ledgerRows(c, LedgerStyle::A))
            before.push_back(before.back() + Money::fromVariant(row.at(6)) - Money::fromVariant(row.at(7)));

        reportengine::Rows got;
        // Empty asks for the first page. Afterwards it carries the key the last page returned, and
        // the loop ends when a page returns none.
        std::optional<books::LedgerKey> after;
        int pages = 0;
        do {
            const books::LedgerPage page = books::ledgerPage(c, LedgerStyle(style), after, size, CashRows(which));
            ++pages;
            // Day totals may exceed the page size: the debits here fall on days 0, 1 and 3, which
            // makes three rows against a size of 2.
            const bool dayTotals = LedgerStyle(style) == LedgerStyle::C && CashRows(which) != CashRows::Main;
            QVERIFY(page.rows.size() <= size || dayTotals);
            // Only the main rows hold both debits and credits, so only they can be matched with
            // the running list. The check comes before the page is appended, while got.size()
            // still counts just the rows ahead of it.
            if (CashRows(which) == CashRows::Main)
                QVERIFY2(
                    page.opening == before.at(size_t(got.size())),
                    qPrintable(QStringLiteral("page %1: brought forward %2, the rows say %3")
                                   .arg(pages)
                                   .arg(page.opening.toPlainString(), before.at(size_t(got.size())).toPlainString())));
            got += page.rows;
            after = page.next;
            // Stops a key that fails to move forward from looping for ever; even one row a page
            // cannot need more pages than this.
            QVERIFY(pages <= whole.size() + 1);
        } while (after);
        // Compared as text first because a mismatch is easier to read that way. The raw comparison
        // that follows also covers column 0 and the cell types.
        QCOMPARE(texts(got, book.start), texts(whole, book.start));
        QCOMPARE(got, whole);
        // A key dated before From starts at the first line.
        const books::LedgerPage early = books::ledgerPage(
            c, LedgerStyle(style), books::LedgerKey{c.from.addDays(-1), 1 << 30, 1 << 30}, size, CashRows(which));
        // The key's two numbers are huge on purpose: if they weighed more than the date, the early
        // key would skip lines instead of giving the first page.
        QCOMPARE(early.rows, books::ledgerPage(c, LedgerStyle(style), std::nullopt, size, CashRows(which)).rows);
        QCOMPARE(early.opening, before.front());
        if (!(LedgerStyle(style) == LedgerStyle::C && CashRows(which) != CashRows::Main)) {
            // Rounds up: 16 lines at 3 a page make (16 + 2) / 3 = 6 pages. An empty ledger would
            // still count as one page, because the loop body runs at least once.
            QCOMPARE(pages, std::max<int>(1, int((whole.size() + size - 1) / size)));
            // The report's source of the same lines, read as the viewer reads.
            testsupport::checkPagesInAnyOrder(*books::ledgerSource(c, LedgerStyle(style), CashRows(which)), whole,
                                              size);
        }
    }

    // The window: layout, title, rows, criteria and every parameter by
    // position; the opening the whole account's at From (the session's own
    // on its first day, every session's without one, whatever the sub
    // party); the last running balance the account's balance at the end of To.
    void window_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("subParty");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("opening");
        QTest::newRow("A first day") << 0 << 0 << 5 << true << false << false << "rpt_AccountLedgerReport"
                                     << "Account Ledger Report" << 5 << "100";
        // Day 0's debit of 30 moves from the rows into the opening: 100 + 30 = 130, with four rows
        // left.
        QTest::newRow("A a day later") << 0 << 1 << 5 << true << false << false << "rpt_AccountLedgerReport"
                                       << "Account Ledger Report" << 4 << "130";
        QTest::newRow("A every session, first day")
            << 0 << 0 << 5 << false << false << false << "rpt_AccountLedgerReport"
            << "Account Ledger Report" << 6 << "145";
        // From and To are the same day, which also selects the one-date criteria text. The opening
        // is 145 + 30 + 50 + 20 + 9 = 254, the 9 coming from T's late line.
        QTest::newRow("A every session, a day later")
            << 0 << 2 << 2 << false << false << false << "rpt_AccountLedgerReport"
            << "Account Ledger Report" << 2 << "254";
        // The filter leaves one row, but the opening stays the whole account's 100.
        QTest::newRow("B sub party") << 1 << 0 << 5 << true << true << false << "rpt_AccountLedgerReportB"
                                     << "Account Wise Detail Ledger Report" << 1 << "100";
        QTest::newRow("B hidden") << 1 << 1 << 1 << true << false << true << "rpt_AccountLedgerReportB"
                                  << "" << 2 << "130";
        QTest::newRow("C") << 2 << 0 << 5 << true << false << false << "rpt_CashBookReport"
                           << "Account Ledger Report" << 5 << "100";
        // The sub party's only line is on day 0, before From. An empty result must still show a
        // report, with its opening of 130.
        QTest::newRow("D hidden, sub party") << 3 << 1 << 5 << true << true << true << "rpt_CashBookReport"
                                             << "" << 0 << "130";
    }
    void window()
    {
        QFETCH(int, style);
        QFETCH(int, fromDay);
        QFETCH(int, toDay);
        QFETCH(bool, session);
        QFETCH(bool, subParty);
        QFETCH(bool, hide);
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(int, rows);
        QFETCH(QString, opening);
        Program program;
        const Ledger book;
        // In place before the window opens, so that a message box no test expected is recorded and
        // fails the clean() check at the end.
        ScriptedAnswerer answers;
        auto *w = openLedger();
        QVERIFY(w);
        // The first activation: the session's first day to today, the stored
        // style, nothing chosen, the focus in the title list.
        QCOMPARE(w->dtp_From->value(), core::gSessionStartDate);
        QCOMPARE(w->dtp_To->value(), core::gWorkDate);
        QCOMPARE(w->Cbo_Style->currentIndex(), 0);
        QVERIFY(!w->dbc_AccountTitle->hasChoice());
        QVERIFY(!w->dbc_Group->hasChoice());
        QCOMPARE(w->dbc_Group->rowCount(), w->dbc_AccountTitle->rowCount());
        QCOMPARE(QApplication::focusWidget(), w->dbc_AccountTitle);
        // Day 30 lies past every voucher in the book, so this covers the whole session: 100 + 30 +
        // 50 + 20 - 60 - 10 - 7 = 123. It is read again at the end to show that building a report
        // changes no balance.
        const QString before = ledger::GetAccountBalanceBefore(kParty, book.start.addDays(30), book.s).toPlainString();

        w->Cbo_Style->setCurrentIndex(style);
        QVERIFY(w->dbc_AccountTitle->setBoundValue(kParty));
        // Choosing a title must also fill the number box, the reverse of typing a number.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("110101"));
        if (subParty)
            QVERIFY(w->dbc_Group->setBoundValue(kSub));
        // The window opens with a session chosen; clearing the choice is how a user asks for every
        // session, which the ledger functions take as 0.
        if (!session)
            w->dbc_Session->clearChoice();
        w->Chk_HideCompany->setChecked(hide);
        w->dtp_From->setValue(book.start.addDays(fromDay));
        w->dtp_To->setValue(book.start.addDays(toDay));
        w->cbo_Decimal->setCurrentIndex(2);
        w->cmd_Show->click();
        const auto r = w->shownReport();
        QVERIFY(r);
        QCOMPARE(r->name(), layout);
        QCOMPARE(r->title(), title);
        QCOMPARE(r->rowCount(), rows);

        const QString format = QStringLiteral("dd-MMM-yyyy");
        const QString f = book.start.addDays(fromDay).toString(format);
        QString criteria = subParty ? QStringLiteral("Sub Party: Ali, ") : QString();
        criteria += QStringLiteral("Account Title : 110101 - Customer O'Neil, ");
        // The first part ends in a space and this one begins with one, so the expected text has
        // two spaces after the comma.
        criteria += fromDay == toDay ? QStringLiteral(" Dated :") + f
                                     : QStringLiteral(" From : ") + f + QStringLiteral(" To ")
                                           + book.start.addDays(toDay).toString(format);
        // Hiding the company blanks the letterhead footer as well, and the data rows expect an
        // empty title with it.
        const QString company = hide ? QString() : core::gCompanyName;
        const QString footer = hide ? QString() : core::gLetterHeadFooter;
        QCOMPARE(r->parameter(1).text(), company);
        QCOMPARE(r->parameter(5).number(), Money(2));
        // Parameters are set by position and the two layouts differ: A and B take footer, opening,
        // criteria at 2 to 4, while the cash book layout used by C and D takes criteria, footer,
        // opening.
        if (style < 2) {
            QCOMPARE(r->parameter(2).text(), footer);
            QCOMPARE(r->parameter(3).number().toPlainString(), opening);
            QCOMPARE(r->parameter(4).text(), criteria);
            if (style == 1)
                QCOMPARE(r->parameter(6).number(), Money(0));
        } else {
            QCOMPARE(r->parameter(2).text(), criteria);
            QCOMPARE(r->parameter(3).text(), footer);
            QCOMPARE(r->parameter(4).number().toPlainString(), opening);
            // Each subreport has its own parameter list, so the number of decimals has to be
            // handed to it separately, as its first parameter.
            for (const QString &sub : {QStringLiteral("Sub_Income.rpt"), QStringLiteral("Sub_Expense.rpt")}) {
                reportengine::Report *s = r->openSubreport(sub);
                QVERIFY(s);
                QCOMPARE(s->parameter(1).number(), Money(2));
            }
        }
        // With a sub party the rows are only part of the account's movement and could not add up
        // to its balance.
        if (!subParty) {
            // The opening and the lines come to the balance at the end of To.
            Money balance = *Money::parse(opening);
            // The quantity column puts the debit at 6 in A and B; C has none, so it is at 5.
            // Credit follows directly after.
            const int debitAt = style == 0 ? 6 : style == 1 ? 6 : 5;
            for (const auto &row : books::ledgerRows(w->criteria(), LedgerStyle(style)))
                balance = balance + Money::fromVariant(row.at(debitAt)) - Money::fromVariant(row.at(debitAt + 1));
            // An opening leaves out its own first day, so the balance at the end of To is the
            // opening of the day after. For A's first row both sides come to 100 + 30 + 50 + 20 -
            // 60 - 10 = 130.
            QCOMPARE(balance, ledger::accountTotals(kParty, session ? book.s : 0, book.start.addDays(toDay + 1),
                                                    book.start.addDays(toDay + 1))
                                  .opening);
        }
        QCOMPARE(program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        QCOMPARE(ledger::GetAccountBalanceBefore(kParty, book.start.addDays(30), book.s).toPlainString(), before);
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }

    // Without an account Show refuses and sends the focus to the title list;
    // a typed number no listed account has chooses nothing.
    void refusal_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing") << "";
        QTest::newRow("no such account") << "999999";
        QTest::newRow("letters") << "abc";
    }
    void refusal()
    {
        QFETCH(QString, typed);
        Program program;
        const Ledger book;
        ScriptedAnswerer answers;
        // Has to be queued before the click, because the message box is answered while click() is
        // still running.
        answers.expect(widgets::applicationTitle(),
                       QStringLiteral("Pleases Select A Valid Account Title To View its Transactions."));
        auto *w = openLedger();
        // The window opens with the focus already in the title list. Moving it away first is what
        // lets the later focus check prove that the refusal sent it back.
        w->txt_AccountNo->setFocus();
        QTest::keyClicks(w->txt_AccountNo, typed);
        QVERIFY(!w->dbc_AccountTitle->hasChoice());
        w->cmd_Show->click();
        QVERIFY(!w->shownReport());
        QCOMPARE(QApplication::focusWidget(), w->dbc_AccountTitle);
        // One message in all: typing an unknown number must stay silent, and only Show may
        // complain.
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Information);
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }

    // The stored style's position chooses the first style. A setting naming
    // none (the loader never leaves one) leaves none, and Show then says
    // which list to choose and builds nothing.
    void storedStyle_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("Ledger C") << "2" << 2;
        QTest::newRow("none") << "-1" << -1;
    }
    void storedStyle()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        Program program;
        const Ledger book;
        // Set after the Program is up and before the window opens, because the window takes its
        // first style from this setting as it opens.
        core::gDefaultAcLedgerReportStyle = stored;
        ScriptedAnswerer answers;
        auto *w = openLedger();
        QCOMPARE(w->Cbo_Style->currentIndex(), index);
        w->dbc_AccountTitle->setBoundValue(kParty);
        // The account is already chosen, so the missing style is the only thing left for Show to
        // refuse.
        if (index < 0)
            answers.expect(QStringLiteral("Preview Report"),
                           QStringLiteral("Please Select A Report Style From The \"Style\" List."));
        w->cmd_Show->click();
        QCOMPARE(bool(w->shownReport()), index >= 0);
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }

    // A new Show lets the old report go rather than holding two.
    void showReplaces()
    {
        Program program;
        const Ledger book;
        ScriptedAnswerer answers;
        auto *w = openLedger();
        w->dbc_AccountTitle->setBoundValue(kParty);
        w->cmd_Show->click();
        // A weak pointer, so the test does not keep the first report alive itself. Expiry after
        // the second click then means that nothing else holds it either.
        std::weak_ptr<reportengine::Report> old = w->shownReport();
        QVERIFY(!old.expired());
        w->cmd_Show->click();
        QVERIFY(old.expired());
        QVERIFY(w->shownReport());
    }

    // Printed: the running balance exact on amounts a double would blur,
    // and the ledger printed through the cash book's layout under its own
    // title.
    void printed_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        QTest::newRow("A") << 0 << "Account Ledger Report";
        QTest::newRow("D") << 3 << "Account Ledger Report";
    }
    void printed()
    {
        QFETCH(int, style);
        QFETCH(QString, title);
        Program program;
        const qint32 s = currentSession();
        const QDate day = sessionStart().addDays(1);
        addAccount(kParty, QStringLiteral("Customer"));
        addAccount(kSales, QStringLiteral("Sales"));
        setOpening(kParty, m("0.10"), s);
        // The balance runs from 0.10 to 0.30 and then to 1,000,000,000.31. The cents survive next
        // to the large figure only if the sum is kept exact up to the printed page.
        voucher(QStringLiteral("SI-1"), day, QStringLiteral("Dr"), m("0.20"), QStringLiteral("small"));
        voucher(QStringLiteral("SI-2"), day, QStringLiteral("Dr"), m("1000000000.01"), QStringLiteral("big"));
        ScriptedAnswerer answers;
        auto *w = openLedger();
        w->Cbo_Style->setCurrentIndex(style);
        w->dbc_AccountTitle->setBoundValue(kParty);
        // From is the day after the session starts, so the 0.10 must arrive through the opening
        // and not through a row.
        w->dtp_From->setValue(day);
        w->dtp_To->setValue(day);
        w->cbo_Decimal->setCurrentIndex(2);
        w->cmd_Show->click();
        // The folder is deleted when it goes out of scope, so the text has to be taken from the
        // PDF before the test returns.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ledger.pdf"));
        QVERIFY(w->shownReport()->exportPdf(pdf));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(title), qPrintable(text));
        // Style D borrows the cash book's layout, so that layout's own heading must have been
        // replaced and not printed beside the ledger's title.
        QVERIFY2(!text.contains(QStringLiteral("Cash Book Report")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1,000,000,000.31")), qPrintable(text));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }
};

// The test class with Q_OBJECT is declared in a source file and not in a header, so its generated
// moc code is included here, after the class is complete.
TAVO_TEST_MAIN(TestAccountLedger)
#include "tst_accountledger.moc"
