// The books' report windows: the rows each style reads, the openings they
// are handed, and the windows' titles, criteria and parameters.
#include "books.h"
#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "reportlib/cls_tavo.h"
#include "reports/books/cashbook.h"
#include "reports/books/registration.h"
#include "reports/books/windows.h"
#include "reportwindow.h"
#include "rowsource.h"
#include "testmain.h"

#include <QCheckBox>

using namespace testsupport;
using books::CashRows;
using books::CashStyle;
using money::Money;

namespace {

// No fixture here adds Cash, so the fresh database must already hold it. The others are created
// with addAccount before a voucher uses them.
constexpr qint64 kCash = 110001, kCustomer = 110101, kSupplier = 110102, kSales = 110103, kExpense = 110104;

// Amounts enter as text so that 0.10 or 1000000000.01 reaches Money without passing through a
// double. The text must be a valid amount, because the result is dereferenced at once.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Voucher number, account and the two amounts as the layout takes them
// (positions 6 and 7), and the tenth column when there is one.
QStringList texts(const reportengine::Rows &rows)
{
    // Each row becomes one string such as "CP-1|110102|200|0", so a failed compare shows the whole
    // row. The layout counts its positions from 1, the row from 0, hence at(5) and at(6) for
    // positions 6 and 7.
    QStringList out;
    for (const auto &row : rows) {
        QString line = row.at(2).toString() + u'|' + row.at(3).toString() + u'|'
                       + Money::fromVariant(row.at(5)).toPlainString() + u'|'
                       + Money::fromVariant(row.at(6)).toPlainString();
        // Styles C and D have the tenth column, A and B do not. A null is spelled out so that it
        // cannot pass for an empty string.
        if (row.size() > 9)
            line += row.at(9).isNull() ? QStringLiteral("|null") : QStringLiteral("|") + row.at(9).toString();
        out << line;
    }
    return out;
}

// Writes a balanced voucher: the cash line goes on the given side, the other account on the
// opposite one. Pass exactly "Dr" or "Cr", since anything but "Dr" gives the other line "Dr". The
// tests count a voucher left at session 0 in the current session. The id is returned so that a
// caller can lock the voucher.
qint64 voucher(const QString &no, const QDate &d, qint64 cashSide, const QString &side, qint64 other,
               const Money &amount, qint32 session = 0)
{
    const qint64 id = addVoucher(no, d, session);
    const QString otherSide = side == QLatin1String("Dr") ? QStringLiteral("Cr") : QStringLiteral("Dr");
    addLine(id, cashSide, side, amount);
    addLine(id, other, otherSide, amount);
    return id;
}

// The current session from its first day with an opening of 1000 in cash,
// and an older session T (opening 40) whose lines lie before it but for one
// cash receipt dated inside the current session's days.
struct CashBook {
    qint32 s = 0, t = 0;
    QDate start;
    CashBook()
    {
        // The current session is read first because T's days are counted back from its start: T
        // ends on the day before it.
        s = currentSession();
        start = sessionStart();
        t = addSession(QStringLiteral("Old"), start.addYears(-1), start.addDays(-1));
        addAccount(kCustomer, QStringLiteral("Customer O'Neil"));
        addAccount(kSupplier, QStringLiteral("Supplier"));
        addAccount(kSales, QStringLiteral("Sales"));
        addAccount(kExpense, QStringLiteral("Expense"));
        // The openings differ so that a lost session condition shows in the sum: 1000 for the
        // current session, 1040 for both.
        setOpening(kCash, Money(1000), s);
        setOpening(kCash, Money(40), t);
        // Dated a day before the From of criteria(), so its 70 must reach the reports through the
        // opening (1000 + 70 = 1070) and never as a row.
        voucher(QStringLiteral("CR-1"), start, kCash, QStringLiteral("Dr"), kCustomer, Money(70));
        voucher(QStringLiteral("CR-2"), start.addDays(1), kCash, QStringLiteral("Dr"), kCustomer, Money(500));
        const qint64 cp = voucher(QStringLiteral("CP-1"), start.addDays(2), kCash, QStringLiteral("Cr"), kSupplier,
                                  Money(200));
        const qint64 si = voucher(QStringLiteral("SI-1"), start.addDays(2), kCash, QStringLiteral("Dr"), kSales,
                                  Money(300));
        voucher(QStringLiteral("JV-1"), start.addDays(3), kCash, QStringLiteral("Cr"), kExpense, Money(50));
        // Fifteen days after the To of criteria(): without an upper date limit its 11 would turn
        // up in the rows and in the closing balance.
        voucher(QStringLiteral("CR-3"), start.addDays(20), kCash, QStringLiteral("Dr"), kCustomer, Money(11));
        // T reuses the numbers CR-1 and CR-2, so a number alone does not identify a voucher; the
        // amounts 5 and 9 tell these from the current session's 70 and 500.
        voucher(QStringLiteral("CR-1"), start.addDays(-5), kCash, QStringLiteral("Dr"), kCustomer, Money(5), t);
        voucher(QStringLiteral("CR-2"), start.addDays(2), kCash, QStringLiteral("Dr"), kCustomer, Money(9), t);
        // Locked vouchers: the cash payment leaves styles C and D, the bill stays.
        db::gConnection.execute(QStringLiteral("UPDATE Voucher SET ReadOnly = 1 WHERE VoucherID IN (:a, :b)"),
                                {{"a", cp}, {"b", si}});
    }
    // Session 0 stands for every session. The range runs from the second day to the sixth.
    books::CashBookCriteria criteria(bool all, bool everySession = false) const
    {
        return {kCash, everySession ? 0 : s, start.addDays(1), start.addDays(5), all};
    }
};

// A day with an opening of 0.10 in cash and receipts a double would blur.
struct BigAmounts {
    // Set before the constructor body runs, so both vouchers can use it. The database must be
    // ready before this struct is created.
    const QDate day = sessionStart().addDays(1);
    BigAmounts()
    {
        addAccount(kCustomer, QStringLiteral("Customer"));
        // The opening and the two receipts add up to 0.10 + 0.20 + 1000000000.01 = 1000000000.31,
        // the balance cashPrinted looks for.
        setOpening(kCash, m("0.10"), currentSession());
        voucher(QStringLiteral("CR-1"), day, kCash, QStringLiteral("Dr"), kCustomer, m("0.20"));
        voucher(QStringLiteral("CR-2"), day, kCash, QStringLiteral("Dr"), kCustomer, m("1000000000.01"));
    }
};

// Pairs the registering function with the form's name; cashWindow and cashPrinted both open the
// window through this key.
const ReportWindowKey<books::frm_rpt_DayBookReport> kDayBook{books::registerBookWindows,
                                                             QStringLiteral("frm_rpt_DayBookReport")};

} // namespace

// Each test builds its own database and book, so no test depends on another's order. The class is
// declared in a .cpp file, which is why its moc output is included at the end.
class TestBooks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test.
    void initTestCase() { useBuiltReportLibrary(); }

    // Counter lines of cash vouchers, other documents' cash lines turned
    // into the same sense, each layout's column order, the locked cash
    // vouchers left out of C and D only, and the session test.
    void cashRows_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("everySession");
        QTest::addColumn<QStringList>("rows");
        // The enums travel through the table as ints and are cast back in the test.
        const int a = int(CashStyle::A), b = int(CashStyle::B), c = int(CashStyle::C), d = int(CashStyle::D);
        const int main = int(CashRows::Main), in = int(CashRows::Received), out = int(CashRows::Paid);
        QTest::newRow("A cash vouchers") << a << main << false << false
                                         << QStringList{"CR-2|110101|0|500", "CP-1|110102|200|0"};
        // SI-1 debits cash by 300 but is listed as a credit of 300, the sense of CR-2's counter
        // line. JV-1 credits cash and becomes a debit of 50 in the same way.
        QTest::newRow("A all") << a << main << true << false
                               << QStringList{"CR-2|110101|0|500", "CP-1|110102|200|0", "SI-1|110001|0|300",
                                              "JV-1|110001|50|0"};
        // T adds its CR-2 of 9, dated inside the range; its CR-1 of 5 lies before From and stays
        // out.
        QTest::newRow("A every session") << a << main << false << true
                                         << QStringList{"CR-2|110101|0|500", "CP-1|110102|200|0", "CR-2|110101|0|9"};
        // B swaps A's two amounts: receipts come first, payments second.
        QTest::newRow("B all") << b << main << true << false
                               << QStringList{"CR-2|110101|500|0", "CP-1|110102|0|200", "SI-1|110001|300|0",
                                              "JV-1|110001|0|50"};
        QTest::newRow("B received") << b << in << true << false
                                    << QStringList{"CR-2|110101|500|0", "SI-1|110001|300|0"};
        // The paid rows put the payment in the first amount, so CP-1 reads 200|0 here against
        // 0|200 in B's main rows.
        QTest::newRow("B paid") << b << out << true << false << QStringList{"CP-1|110102|200|0", "JV-1|110001|50|0"};
        QTest::newRow("B received, cash vouchers") << b << in << false << false << QStringList{"CR-2|110101|500|0"};
        // CP-1 is missing because it is a locked cash voucher. SI-1 is locked as well but is no
        // cash voucher, so it stays.
        QTest::newRow("C all") << c << main << true << false
                               << QStringList{"CR-2|110101|500|0|null", "SI-1|110001|300|0|null",
                                              "JV-1|110001|0|50|null"};
        // D turns its received rows round (0|500) and leaves its paid rows as in the main listing
        // (0|50), the reverse of what B does.
        QTest::newRow("D received") << d << in << true << false
                                    << QStringList{"CR-2|110101|0|500|null", "SI-1|110001|0|300|null"};
        QTest::newRow("D paid") << d << out << true << false << QStringList{"JV-1|110001|0|50|null"};
        QTest::newRow("D main, cash vouchers") << d << main << false << false << QStringList{"CR-2|110101|500|0|null"};
    }
    void cashRows()
    {
        QFETCH(int, style);
        QFETCH(int, which);
        QFETCH(bool, all);
        QFETCH(bool, everySession);
        QFETCH(QStringList, rows);
        // The database has to exist before CashBook, whose constructor writes into it.
        FreshDatabase fresh;
        const CashBook book;
        const books::CashBookCriteria c = book.criteria(all, everySession);
        QCOMPARE(texts(books::cashBookRows(c, CashStyle(style), CashRows(which))), rows);
        // The paged source must give the same rows as the direct read, whichever page is asked for
        // first.
        testsupport::checkPagesInAnyOrder(*books::cashBookSource(c, CashStyle(style), CashRows(which)),
                                          books::cashBookRows(c, CashStyle(style), CashRows(which)), 2);
    }

    // Openings: the session's own on its first day whatever that day holds;
    // a day later the first day's lines too; without a session every
    // session's opening and lines before From.
    void cashOpening_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("everySession");
        QTest::addColumn<QString>("opening");
        QTest::newRow("first day") << 0 << false << "1000";
        QTest::newRow("a day later") << 1 << false << "1070";
        // 1000 + 70 + 500 - 200 + 300 = 1670: the locked CP-1 and SI-1 count in an opening, while
        // JV-1 on that very day does not yet.
        QTest::newRow("after the bills") << 3 << false << "1670";
        // The 1670 above plus T's opening of 40 and its receipts of 5 and 9.
        QTest::newRow("every session") << 3 << true << "1724";
        // 1000 + 40 + 5: the receipt of 70 is dated on the day asked for and is left out.
        QTest::newRow("every session, first day") << 0 << true << "1045";
    }
    void cashOpening()
    {
        QFETCH(int, day);
        QFETCH(bool, everySession);
        QFETCH(QString, opening);
        FreshDatabase fresh;
        const CashBook book;
        QCOMPARE(books::openingBalance(kCash, everySession ? 0 : book.s, book.start.addDays(day)).toPlainString(),
                 opening);
    }

    // With every voucher in, the opening and the rows carry the balance to
    // the account's balance at the end of To.
    void cashClosing_data()
    {
        QTest::addColumn<int>("style");
        // The row index of the paid amount; the received amount is in the other of columns 5 and
        // 6.
        QTest::addColumn<int>("paidAt");
        QTest::newRow("A") << int(CashStyle::A) << 5;
        QTest::newRow("B") << int(CashStyle::B) << 6;
    }
    void cashClosing()
    {
        QFETCH(int, style);
        QFETCH(int, paidAt);
        FreshDatabase fresh;
        const CashBook book;
        const books::CashBookCriteria c = book.criteria(true);
        Money balance = books::openingBalance(kCash, c.session, c.from);
        // Starting from 1070, the rows give 1070 + 500 - 200 + 300 - 50 = 1620 in either style.
        for (const auto &row : books::cashBookRows(c, CashStyle(style), CashRows::Main))
            balance = balance + Money::fromVariant(row.at(paidAt == 5 ? 6 : 5)) - Money::fromVariant(row.at(paidAt));
        // The ledger is asked for the balance before a day, so To itself is included by asking for
        // the day after it.
        QCOMPARE(balance, ledger::GetAccountBalanceBefore(kCash, c.to.addDays(1), c.session));
    }

    // The window: layout, title, criteria and parameters by style; the
    // subreports' rows and decimals.
    void cashWindow_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("criteriaStart");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("received");
        // A received count of -1 means the subreports are not checked for this style.
        QTest::newRow("A") << "Style A" << false << 5 << "rpt_TransactionBookReport"
                           << "Cash Book Report"
                           << "" << 2 << -1;
        QTest::newRow("B all") << "Style B" << true << 5 << "rpt_CashBookReport"
                               << "Day Book Report"
                               << "Cash Book Report, " << 4 << 2;
        // From and To are both the second day, which leaves CR-2 as the one row and gives the
        // "Dated:" form of the criteria.
        QTest::newRow("C one day") << "Style C" << false << 1 << "rpt_CashBookReportA"
                                   << "Cash Book Report"
                                   << "" << 1 << -1;
        // Three main rows against B's four, because D leaves out the locked CP-1.
        QTest::newRow("D all") << "Style D" << true << 5 << "rpt_CashBookReportB"
                               << "Day Book Report"
                               << "Cash Book Report, " << 3 << 2;
    }
    void cashWindow()
    {
        QFETCH(QString, style);
        QFETCH(bool, all);
        QFETCH(int, toDay);
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(QString, criteriaStart);
        QFETCH(int, rows);
        QFETCH(int, received);
        auto o = windowOn<CashBook>(kDayBook);
        const CashBook &book = o.book;
        auto *w = o.w;
        QVERIFY(w);
        // The first activation: today in both dates, the stored style, unticked.
        QCOMPARE(w->dtp_From->value(), core::gWorkDate);
        QCOMPARE(w->dtp_To->value(), core::gWorkDate);
        QCOMPARE(w->Cbo_Style->currentText(), core::gDefaultCashBookReportStyle);
        QVERIFY(!w->ChK_AllVouchers->isChecked());
        // Taken before Show and compared again at the end. The day lies past To, so a change to
        // any voucher in the range would alter it.
        const QString before = ledger::GetAccountBalanceBefore(kCash, book.start.addDays(9), book.s).toPlainString();

        // findText gives -1 for a name the list lacks, which would clear the choice, so the style
        // names must match the list's entries.
        w->Cbo_Style->setCurrentIndex(w->Cbo_Style->findText(style));
        w->ChK_AllVouchers->setChecked(all);
        fillBand(w, book.start.addDays(1), book.start.addDays(toDay), 2);
        const auto r = pressShow(w);
        QVERIFY(r);
        QCOMPARE(r->name(), layout);
        QCOMPARE(r->title(), title);
        QCOMPARE(r->rowCount(), rows);
        const QString f = book.start.addDays(1).toString(QStringLiteral("dd-MMM-yyyy"));
        // The date part begins with a space of its own, so after "Session : ..., " the text holds
        // two spaces in a row.
        const QString dates = toDay == 1 ? QStringLiteral(" Dated: ") + f
                                         : QStringLiteral(" From: ") + f + QStringLiteral(" To ")
                                               + book.start.addDays(toDay).toString(QStringLiteral("dd-MMM-yyyy"));
        QCOMPARE(r->parameter(1).text(), core::gCompanyName);
        QCOMPARE(r->parameter(2).text(), criteriaStart + QStringLiteral("Session : ") + w->dbc_Session->currentText()
                                             + QStringLiteral(", ") + dates);
        QCOMPARE(r->parameter(3).text(), core::gLetterHeadFooter);
        // The opening at From: 1000 plus the first day's 70, the same for each style.
        QCOMPARE(r->parameter(4).number(), Money(1070));
        QCOMPARE(r->parameter(5).number(), Money(2));
        for (const QString &sub : {QStringLiteral("Sub_Income.rpt"), QStringLiteral("Sub_Expense.rpt")}) {
            reportengine::Report *s = r->openSubreport(sub);
            if (received < 0)
                continue;
            QVERIFY(s);
            QCOMPARE(s->parameter(1).number(), Money(2));
            // Only the income rows are counted: CR-2 and SI-1 make 2 in both B and D. The expense
            // subreport is checked for its decimals alone.
            if (sub == QLatin1String("Sub_Income.rpt"))
                QCOMPARE(s->rowCount(), received);
        }
        QCOMPARE(o.program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        // Show only reads.
        QCOMPARE(ledger::GetAccountBalanceBefore(kCash, book.start.addDays(9), book.s).toPlainString(), before);
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // Printed: the running balance is exact on amounts a double would blur.
    void cashPrinted()
    {
        auto o = windowOn<BigAmounts>(kDayBook);
        auto *w = o.w;
        w->Cbo_Style->setCurrentIndex(0);
        fillBand(w, o.book.day, o.book.day, 2);
        QString text;
        QVERIFY(printAndRead(pressShow(w), text));
        QVERIFY2(text.contains(QStringLiteral("Cash Book Report")), qPrintable(text));
        // The exact sum of the opening and both receipts, printed with thousands separators.
        QVERIFY2(text.contains(QStringLiteral("1,000,000,000.31")), qPrintable(text));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }
};

TAVO_TEST_MAIN(TestBooks)
#include "tst_books.moc"
