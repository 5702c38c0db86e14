// The style lists of the report windows on a configuration saved with its
// lists unchosen or naming no entry: each window opens on the style the
// program reads the value as, and Show builds the report; a window whose
// style list is somehow empty says which list to choose.
#include "books.h"
#include "reports/books/registration.h"
#include "reports/statements/registration.h"
#include "reportwindow.h"
#include "testmain.h"

#include "platform/widgets/datacombo.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace testsupport;
using money::Money;

namespace {

// A sale for cash on the session's first day: something in every statement.
void addSale()
{
    // The head goes in along with its detail account because the profit and loss statement lists a
    // revenue account only if its parent exists. Without 410000 the sale would be missing from
    // that report.
    addAccount(410000, QStringLiteral("Sales"), 400000, QStringLiteral("General"), QStringLiteral("REVENUES"), 2);
    addAccount(410001, QStringLiteral("Counter Sales"), 410000, QStringLiteral("Detail"), QStringLiteral("REVENUES"));
    const qint64 v = addVoucher(QStringLiteral("JV-1"), sessionStart());
    // Both lines carry 500, so the voucher balances. Account 110001 is not added here: it is the
    // cash account a new book already has.
    addLine(v, 110001, QStringLiteral("Dr"), Money(500));
    addLine(v, 410001, QStringLiteral("Cr"), Money(500));
}

// The program with every report window, on a book with one sale.
struct ReportsProgram : Program {
    // The base Program is built before this body runs, so the windows and the sale are added to a
    // running program. Registration has to come before openReport, which finds a window through
    // its menu key.
    ReportsProgram()
    {
        statements::registerStatementWindows();
        books::registerBookWindows();
        useBuiltReportLibrary();
        addSale();
    }
};

// Sends the key as the menu would, then asks for the open window registered under that same key.
// The cast gives null if no window opened or if it is not a ReportForm, so callers check the
// result first.
shell::ReportForm *openReport(const QString &key)
{
    shell::DispatchMenuKey(key);
    auto *w = qobject_cast<shell::ReportForm *>(shell::openedWindow(shell::windowForMenuKey(key)));
    // Runs the events already queued by the opening, so the caller sees the window after they have
    // been handled.
    QTest::qWait(0);
    return w;
}

// Object names are matched case by case and the windows spell this one in two ways, so both are
// tried. The result is null if neither is found.
QComboBox *styleList(QWidget *w)
{
    for (const char *name : {"Cbo_Style", "cbo_Style"})
        if (auto *c = w->findChild<QComboBox *>(QLatin1String(name)))
            return c;
    return nullptr;
}

} // namespace

class TestReportStyles : public QObject {
    Q_OBJECT
private slots:
    void storedStyle_data()
    {
        // The stored value is a QVariant because the columns differ in kind: some hold a style's
        // name, the ledger's holds a number as text, and DefaultItemForm holds an integer.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("profit and loss, unchosen") << "mnuRptAcc_ProfitLoss"
                                                   << "DefaultIncomeReportStyle" << QVariant("") << "Style A";
        // A stored value that does name an entry must be kept. This row and the cash book's Style
        // C would fail if a window simply opened on its fallback whatever was saved.
        QTest::newRow("profit and loss, F") << "mnuRptAcc_ProfitLoss"
                                            << "DefaultIncomeReportStyle" << QVariant("Style F") << "Style F";
        QTest::newRow("balance sheet, no entry")
            << "mnuRptAcc_BalanceSheet"
            << "DefaultBalanceSheetReportStyle" << QVariant("Style B") << "Style A";
        QTest::newRow("cash book, unchosen") << "mnuRptAcc_CashBook"
                                             << "DefaultCashBookReportStyle" << QVariant("") << "Style A";
        QTest::newRow("cash book, C") << "mnuRptAcc_CashBook"
                                      << "DefaultCashBookReportStyle" << QVariant("Style C") << "Style C";
        QTest::newRow("account ledger, unchosen") << "mnuRptAcc_AccLedgerPartyWise"
                                                  << "DefaultAcLedgerReportStyle" << QVariant("-1") << "Ledger A";
        QTest::newRow("account ledger, out of range") << "mnuRptAcc_AccLedgerPartyWise"
                                                      << "DefaultAcLedgerReportStyle" << QVariant("7") << "Ledger A";
        QTest::newRow("current balances, unchosen") << "mnuRptAccBalance"
                                                    << "DefaultItemForm" << QVariant(-1) << "Phone List";
        QTest::newRow("current balances, out of range") << "mnuRptAccBalance"
                                                        << "DefaultItemForm" << QVariant(9) << "Phone List";
    }
    void storedStyle()
    {
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, chosen);
        ReportsProgram program;
        // The setting must be in place before the window opens, since the style is picked on
        // opening. Changing it afterwards would leave the list as it was.
        configure({{column, stored}});
        ScriptedAnswerer answers;
        shell::ReportForm *w = openReport(key);
        QVERIFY(w);
        QCOMPARE(styleList(w)->currentText(), chosen);
        // Some windows also need an account before Show can build anything. 110001 is the debit
        // side of the sale, so its ledger has a line to show; windows without this list skip the
        // step.
        if (auto *title = w->findChild<widgets::DataCombo *>(QStringLiteral("dbc_AccountTitle")))
            title->setBoundValue(110001);
        w->cmd_Show->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        QVERIFY(w->shownReport());
    }

    // Show with no style chosen names the list to choose from, and shows
    // nothing.
    void showWithoutAStyle_data()
    {
        // The second column is the list's name as the message quotes it, which for current
        // balances is "Report Style" and not "Style".
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("list");
        QTest::newRow("profit and loss") << "mnuRptAcc_ProfitLoss"
                                         << "Style";
        QTest::newRow("balance sheet") << "mnuRptAcc_BalanceSheet"
                                       << "Style";
        QTest::newRow("cash book") << "mnuRptAcc_CashBook"
                                   << "Style";
        QTest::newRow("account ledger") << "mnuRptAcc_AccLedgerPartyWise"
                                        << "Style";
        QTest::newRow("current balances") << "mnuRptAccBalance"
                                          << "Report Style";
        QTest::newRow("daily vouchers") << "mnuRptAcc_DailyVouchers"
                                        << "Style";
        QTest::newRow("product wise") << "mnuRptProductA"
                                      << "Style";
        QTest::newRow("sales list") << "mnuRptSalelist"
                                    << "Style";
        QTest::newRow("purchases list") << "mnuRptPurchaselist"
                                        << "Style";
    }
    void showWithoutAStyle()
    {
        QFETCH(QString, key);
        QFETCH(QString, list);
        ReportsProgram program;
        ScriptedAnswerer answers;
        shell::ReportForm *w = openReport(key);
        QVERIFY(w);
        QComboBox *styles = styleList(w);
        // The window must open with a style chosen. That makes the empty choice below the test's
        // own doing, set with -1, which clears a combo box's selection.
        QVERIFY(styles->currentIndex() >= 0);
        styles->setCurrentIndex(-1);
        // The answer is scripted before the click because click() runs Show at once, and the
        // message appears before it returns.
        answers.expect(QStringLiteral("Preview Report"),
                       QStringLiteral("Please Select A Report Style From The \"%1\" List.").arg(list));
        w->cmd_Show->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Information);
        QVERIFY(!w->shownReport());
        // Focus may move only after further events, so the comparison is retried for a while. The
        // cast gives both sides the same pointer type, which the macro needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(styles));
    }
};

TAVO_TEST_MAIN(TestReportStyles)
#include "tst_reportstyles.moc"
