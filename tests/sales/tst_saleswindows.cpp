// The four sales windows as a shop assistant uses them: opened from the
// menu, their first-activation counts, entering lines and totals, saving
// and updating (with another workstation saving first), the SI and SR
// series side by side, Go, the lock, the rights and which window may edit
// which bill, the cancel steps, and every print style read back from PDF.
#include "pdftools.h"
#include "salesfixture.h"
#include "testmain.h"

#include "core/postingaccounts.h"
#include "ledger/items.h"
#include "shell/formhelpers.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>

using namespace sales;
using namespace st;
using testsupport::refuseLinesOn;
using testsupport::ScriptedAnswerer;
using widgets::Answer;

namespace {

// Drives the sales windows through their own widgets and then checks both what the boxes show and
// what reached the ledger tables. A test builds a SalesProgram with the settings it needs, seeds
// bills or rights, opens a window, types into it and reads the stored lines back with linesOf.
// Order matters: settings, rights and stored bills come before the window opens, and an expected
// message is queued on the ScriptedAnswerer before the click that raises it. CLEAN afterwards
// fails the test on message boxes that did not go as scripted. The tests share no members of the
// class, so a test can be run alone or in another order.
const QString kApp = QStringLiteral("Tavo");

// This has to stay a macro: QVERIFY2 leaves the function it stands in, so inside a helper function
// a failure would end the helper and the test would run on. The argument appears twice in the
// expansion, so pass a plain variable.
#define CLEAN(a) QVERIFY2((a).clean(), qPrintable((a).problems().join('\n')))

// A stored SI or SR bill written straight into the tables, as window
// `kind` writes it: A stores Cash, C a receipt number, B neither.
qint64 storedBill(const QString &no, SalesKind kind, const QDate &date, qint64 item, qint32 session = 0,
                  qint64 account = kSaleem)
{
    // The voucher head is made first because the updates and both lines need its id. A session of
    // 0 puts the bill in the current session, which goToNumber relies on for its three "now"
    // bills.
    const qint64 id = testsupport::addVoucher(no, date, session);
    gConnection.execute(QStringLiteral("UPDATE Voucher SET CustomerName = 'Walk-in', BankAccountID = :a, Expense = 0, "
                                       "Discount = 0 WHERE VoucherID = :v"),
                        {{"a", account}, {"v", id}});
    // These two columns are what tells the kinds apart later. A Cash of 0 is not the same as a
    // NULL Cash: editLock expects a bill with 0 to be editable in window A and not in window B.
    if (kind == SalesKind::A)
        gConnection.execute(QStringLiteral("UPDATE Voucher SET Cash = 0 WHERE VoucherID = :v"), {{"v", id}});
    if (kind == SalesKind::C)
        gConnection.execute(QStringLiteral("UPDATE Voucher SET ReceiptNo = 'R-1' WHERE VoucherID = :v"), {{"v", id}});
    // An SI bill credits kSales and debits the account; a return swaps the two. Both lines carry
    // 150, so the bill balances either way.
    const QString side = kind == SalesKind::Return ? QStringLiteral("Dr") : QStringLiteral("Cr");
    // The item and its quantity of 1 sit on the sales line alone, so a stored SI bill takes one
    // piece out of stock. The two lines per bill are what deleteBill counts.
    testsupport::addLine(id, kSales, side, Money(150), item, Money(1));
    testsupport::addLine(id, account, side == QLatin1String("Dr") ? QStringLiteral("Cr") : QStringLiteral("Dr"),
                         Money(150));
    return id;
}

QString printedPdf(const QString &folder)
{
    // QDir::Time sorts the newest file first, so the first entry is the latest print. An empty
    // folder gives an empty string, which the callers use as the sign that nothing was printed.
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    return pdfs.isEmpty() ? QString() : QDir(folder).filePath(pdfs.first());
}

frm_SalesInvoice *openA() { return open<frm_SalesInvoice>("frm_SalesInvoice"); }

// Every character of the box's text within the box, in the face it is drawn in.
bool shownWhole(QLineEdit *box)
{
    // A widget that has not been drawn yet may still report the default font, so the style is
    // applied before measuring. Four pixels are held back from the contents width, so text that
    // just reaches the edge counts as cut.
    box->ensurePolished();
    return QFontMetrics(box->font()).horizontalAdvance(box->text()) <= box->contentsRect().width() - 4;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. A new test needs no registration, but a plain helper placed in this
// section would be run as a test too.
class TestSalesWindows : public QObject {
    Q_OBJECT
private slots:
    // ---- opening --------------------------------------------------------

    void menuOpens_data()
    {
        // The values of a row are streamed in the order the columns are added here, while the test
        // fetches them by name. A new column therefore has to be filled in at the same position in
        // every row.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("defaultVoucher");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("A") << "mnuSaleInvoice" << 0 << "frm_SalesInvoice"
                           << " Sales Bill Invoice";
        QTest::newRow("B") << "mnuSaleInvoice" << 1 << "frm_SalesInvoiceB"
                           << " Sales Bill Invoice (B)";
        QTest::newRow("C") << "mnuSaleInvoice" << 2 << "frm_SalesInvoiceC"
                           << " Sales Bill Invoice (C)";
        // A stored value of no entry (a first save of the list unchosen
        // wrote -1) is read as bill A.
        QTest::newRow("unchosen opens A") << "mnuSaleInvoice" << -1 << "frm_SalesInvoice"
                                          << " Sales Bill Invoice";
        // The list has the choices 0 to 2, so 3 lies just past its end and falls back to bill A in
        // the same way as -1.
        QTest::newRow("3 opens A") << "mnuSaleInvoice" << 3 << "frm_SalesInvoice"
                                   << " Sales Bill Invoice";
        // The default voucher is set to 2 on purpose: it would choose bill C under the invoice
        // key, and the return has to open regardless of it.
        QTest::newRow("return") << "mnuSaleReturn" << 2 << "frm_SalesReturn"
                                << " Sales Return Invoice";
    }
    void menuOpens()
    {
        QFETCH(QString, key);
        QFETCH(int, defaultVoucher);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        SalesProgram p({{"DefaultSaleVoucher", defaultVoucher}});
        // No message is scripted here, so a message box raised while the window opens is reported
        // by CLEAN at the end.
        ScriptedAnswerer a;
        shell::DispatchMenuKey(key);
        if (window.isEmpty()) {
            QVERIFY(p.children().isEmpty());
            return;
        }
        // The cast goes to the base class the four windows share, so one test body serves them
        // all. It gives null if the dispatch opened no such window, hence the check before first
        // use.
        auto *w = qobject_cast<shell::DocumentForm *>(shell::openedWindow(window));
        QVERIFY(w);
        // Loading may still be going on when the open call returns, so the test keeps the event
        // loop running until Loaded is set. Reading the caption or the record panel earlier could
        // catch a half-filled window.
        QTRY_VERIFY(w->Loaded);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(panel(w), QStringLiteral("Record:0/0"));
        // One menu dispatch has to give exactly one child window, so a second window opened
        // alongside the right one is caught too.
        QCOMPARE(p.children().size(), 1);
        CLEAN(a);
    }

    void prerequisites_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        // Four windows times three emptied tables gives twelve rows. The window name goes into the
        // row name because Qt Test reports a failure by row.
        for (const char *w : {"frm_SalesInvoice", "frm_SalesInvoiceB", "frm_SalesInvoiceC", "frm_SalesReturn"}) {
            QTest::addRow("%s, no session", w)
                << w << "SessionInfo"
                << "No Accounting Session is Strarted. Please First Strart A New Session.";
            QTest::addRow("%s, no salesman", w) << w << "Employees"
                                                << "No Salesman is Defined. Please First Make At least One Salesman.";
            QTest::addRow("%s, no product", w) << w << "Items"
                                               << "No Product is Defined. Please First Make At least One Product.";
        }
    }
    void prerequisites()
    {
        QFETCH(QString, window);
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        SalesProgram p;
        // A single table is emptied per row while the rest of the program stays complete, so the
        // message can be tied to that one lack.
        testsupport::refusedWhileEmpty(window, {emptied}, message);
    }

    // A series without bills: new-bill values, nothing to browse.
    void emptySeries()
    {
        SalesProgram p;
        // The rights have to be in place before the window opens, since it reads them at load and
        // would not notice a later change.
        setRights({{"mnuSaleInvoice", u'E'}}); // print only: New stays off
        auto *w = openA();
        QCOMPARE(panel(w), QStringLiteral("Record:0/0"));
        QCOMPARE(w->txt_CustomerName->text(), QStringLiteral("Dear Customer"));
        QCOMPARE(w->txt_Qty->text(), QStringLiteral("1"));
        // The casts give the list one element type, which a braced list in a range loop needs when
        // the members are pointers to different classes. Print is off although the right to print
        // is granted, because there is no bill to print.
        for (QWidget *b : {static_cast<QWidget *>(w->cmd_First), static_cast<QWidget *>(w->cmd_Last),
                           static_cast<QWidget *>(w->cmd_Edit), static_cast<QWidget *>(w->cmd_Delete),
                           static_cast<QWidget *>(w->cmd_Print), static_cast<QWidget *>(w->cmd_New),
                           static_cast<QWidget *>(w->cmd_Search)})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QCOMPARE(w->cmd_First->text(), QStringLiteral("|<"));
        // The cash box and the print choice stay usable while browsing; billA later types cash
        // into a bill that is only being shown. The entry line and the account open up with New.
        QVERIFY(w->txt_CashPaid->isEnabled() && w->chk_AutoPrint->isEnabled());
        QVERIFY(!w->txt_ItemCode->isEnabled() && !w->dbc_Account->isEnabled());
        // The print style is the configured one; a style outside the list is the first.
        QCOMPARE(w->cbo_PrintStyle->count(), 3);
        QCOMPARE(w->cbo_PrintStyle->currentIndex(), 0);
    }

    void printStyleDefault_data()
    {
        // The configured number is an index into the window's own list. Window A has three styles,
        // 0 to 2, and window C has four, 0 to 3, so a configured 3 is kept in C and becomes 0 in
        // A.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("configured");
        QTest::addColumn<int>("chosen");
        QTest::newRow("A, 2") << "frm_SalesInvoice" << 2 << 2;
        QTest::newRow("A, 3 is not in its list") << "frm_SalesInvoice" << 3 << 0;
        QTest::newRow("C, 3") << "frm_SalesInvoiceC" << 3 << 3;
        QTest::newRow("C, 7") << "frm_SalesInvoiceC" << 7 << 0;
    }
    void printStyleDefault()
    {
        QFETCH(QString, window);
        QFETCH(int, configured);
        QFETCH(int, chosen);
        SalesProgram p({{"DefaultSalePrintStyle", configured}, {"AutoPrintSales", 1}});
        auto *w = qobject_cast<SalesDocumentForm *>(shell::openWindow(window));
        QTRY_VERIFY(w->Loaded);
        QCOMPARE(w->cbo_PrintStyle->currentIndex(), chosen);
        QVERIFY(w->chk_AutoPrint->isChecked());
    }

    // ---- entering a bill ------------------------------------------------

    // Bill A from the keyboard to the books: the item by its code with its
    // sale rate and stock, the totals as typed, the cash received; the
    // window then shows the bill it saved.
    void accountByCompletion()
    {
        // The account is chosen by typing the start of its title and picking from the completion
        // list. It matters that the list is handled by itself, without the separate search window
        // opening as well.
        SalesProgram p;
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        w->dbc_Account->setFocus();
        // The keys go to the line edit inside the combo box, because that is where the completer
        // watches the typing. Its popup appears later from the event loop, so the test waits for
        // it before sending the arrow key.
        QTest::keyClicks(w->dbc_Account->lineEdit(), QStringLiteral("Sal"));
        QAbstractItemView *popup = w->dbc_Account->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        // Down highlights the first match and Return takes it. Both go to the popup, since it
        // handles the keys while it is open.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        // The highlighted row is chosen; no search list opens.
        QVERIFY(a.clean());
        QCOMPARE(w->dbc_Account->boundValue().toLongLong(), kSaleem);
        // The two Returns do different work: the first one picks the row, the next one moves on to
        // the customer name. The popup has to be gone in between so that the second is not taken
        // as another pick.
        QTRY_VERIFY(!popup->isVisible());
        QTest::keyClick(w->dbc_Account, Qt::Key_Return);
        QCOMPARE(focused(w), w->txt_CustomerName);
    }

    void billA()
    {
        SalesProgram p;
        // Twelve fans are bought first so that the stock hint has something to show. The single Dr
        // line is enough for that: stock is read from the item lines, so 12 is shown before the
        // sale and 10 after two are sold.
        const qint64 purchase = testsupport::addVoucher(QStringLiteral("PI-1"), core::gWorkDate);
        testsupport::addLine(purchase, kPurchase, QStringLiteral("Dr"), Money(100), p.items.fan.id, Money(12));
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        // The purchase PI-1 is already stored, yet the first sale is number 1, because the numbers
        // run within a series.
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        QCOMPARE(focused(w), w->dtp_Date);
        chooseAccount(w, kSaleem);
        w->txt_CustomerName->setText(QStringLiteral("Mr. Ali"));

        type(w->txt_ItemCode, QStringLiteral("101"));
        QCOMPARE(w->dbc_Item->currentText(), QStringLiteral("Ceiling Fan"));
        // The rate comes from the item and the quantity is preset to 1, so the amount is already
        // 150 before anything else is typed.
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("150"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("150"));
        // Enter goes on to the quantity, whose text is selected to be typed over.
        QTest::keyClick(w->txt_ItemCode, Qt::Key_Return);
        QCOMPARE(focused(w), w->txt_Qty);
        // The selection is made after the focus change, from the event loop, so it is waited for.
        // Without it the typed 2 would join the 1 instead of replacing it, and the amount would
        // not be 300.
        QTRY_COMPARE(w->txt_Qty->selectedText(), QStringLiteral("1"));
        QTest::keyClicks(w->txt_Qty, QStringLiteral("2"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("300"));
        QTest::keyClick(w->txt_Rate, Qt::Key_Return); // Enter in the rate adds the line
        QCOMPARE(w->lines().size(), 1);
        QCOMPARE(focused(w), w->txt_ItemCode);
        // Adding a line resets the quantity to 1 for the next item, so an item sold singly needs
        // no typing in that box.
        QCOMPARE(w->txt_Qty->text(), QStringLiteral("1"));

        // Picked from the list: the stock shows (a hint only).
        w->dbc_Item->setBoundValue(p.items.iron.id);
        QCOMPARE(w->lbl_Stock->text(), QStringLiteral("0"));
        QCOMPARE(w->txt_ItemCode->text(), QStringLiteral("102"));
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("99.5"));
        w->cmd_AddEntry->click();
        // The fan is chosen again just to read its stock and is then cleared without being added.
        // The hint still says 12 although two fans are on the bill, since unsaved lines are not
        // taken off.
        w->dbc_Item->setBoundValue(p.items.fan.id);
        QCOMPARE(w->lbl_Stock->text(), QStringLiteral("12"));
        w->cmd_ClearEntry->click();

        QCOMPARE(w->Grid->TextMatrix(2, 2), QStringLiteral("Steam Iron"));
        // The amount is kept in whole units: 1 x 99.5 is entered as 100, and the total is the sum
        // of such amounts, 300 + 100 = 400. The rate itself keeps its fraction.
        QCOMPARE(w->Grid->TextMatrix(2, 5), QStringLiteral("100"));
        // This box counts the lines, not the pieces: two fans and one iron make three pieces but
        // show 2.
        QCOMPARE(w->txt_NetQty->text(), QStringLiteral("2"));
        QCOMPARE(w->txt_TotalAmount->text(), QStringLiteral("400"));
        type(w->txt_Expense, QStringLiteral("20"));
        // The column runs downwards: total 400 plus service charges 20 is gross 420, less discount
        // 10 is net 410, and cash 500 less net 410 leaves 90 as the change.
        QCOMPARE(w->txt_GrossAmount->text(), QStringLiteral("420"));
        type(w->txt_Discount, QStringLiteral("10"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("410"));
        type(w->txt_CashPaid, QStringLiteral("500"));
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("90"));

        // The New button serves as Save while a bill is being entered, so the same widget starts
        // and ends the entry.
        w->cmd_New->click(); // Save
        CLEAN(a);
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        // The cash lines carry 410, not the 500 handed over, because 90 went back as change. The
        // customer is debited with the net and credited again when it is paid. Both sides add up
        // to 830: Cr 300 + 100 + 20 + 410 and Dr 10 + 410 + 410.
        QCOMPARE(
            linesOf(QStringLiteral("SI-1"), true),
            (QStringList{QStringLiteral("410001 Cr 300 item%1 2@150 | SI.No. 1, Saleem Traders, Ceiling Fan - 2 @ 150")
                             .arg(p.items.fan.id),
                         QStringLiteral("410001 Cr 100 item%1 1@99.5 | SI.No. 1, Saleem Traders, Steam Iron - 1 @ 99.5")
                             .arg(p.items.iron.id),
                         "410002 Cr 20 | SI.No. 1, Saleem Traders", "510001 Dr 10 | SI.No. 1, Saleem Traders",
                         "130002 Dr 410 | SI.No. 1, Saleem Traders",
                         "110001 Dr 410 | SI.No. 1, Saleem Traders, CASH RECEIVED",
                         "130002 Cr 410 | SI.No. 1, Saleem Traders, CASH RECEIVED"}));
        const db::Recordset v = gConnection.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherNo = 'SI-1'"));
        QCOMPARE(v.text(QStringLiteral("CustomerName")), QStringLiteral("Mr. Ali"));
        QCOMPARE(v.text(QStringLiteral("Remarks")), QStringLiteral("SI.No. 1"));
        // The head keeps the cash as typed, 500, while the ledger got 410. That is how the window
        // can show the 500 again later.
        QCOMPARE(v.money(QStringLiteral("Cash")), Money(500));
        // Shown as stored.
        QCOMPARE(panel(w), QStringLiteral("Record:1/1"));
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        QCOMPARE(w->lines().size(), 2);
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("410"));
        // The percent was not typed here; it is worked back from the discount when the totals are
        // filled in: 10 of 420 is 2.38.
        QCOMPARE(w->txt_DiscPercent->text(), QStringLiteral("2.38"));
        QCOMPARE(w->txt_CashPaid->text(), QStringLiteral("500"));
        // The change is worked out when cash is typed, not when a stored bill is shown, so the
        // label is empty until the box is touched again.
        QVERIFY(w->lbl_Balance->text().isEmpty());
        QCOMPARE(ledger::GetItemStock(qint32(p.items.fan.id), core::gWorkDate, core::gCurrentSessionID, true),
                 Money(10));
        // Cash typed while browsing works out the change, and stores nothing.
        type(w->txt_CashPaid, QStringLiteral("400"));
        // 400 less the net 410 gives -10, so a shortfall shows as a negative figure. The count
        // that follows still finds the stored 500.
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("-10"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE Cash = 500")), 1);
    }

    // A bill of a hundred fans at 999,999,999 with service charges and a
    // discount percent: every figure is worked out from the bill's values,
    // never from what a box shows, and shown and posted whole.
    void billionsPostedExactly()
    {
        SalesProgram p;
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        chooseAccount(w, kSaleem);
        type(w->txt_ItemCode, QString::number(p.items.fan.code));
        type(w->txt_Qty, QStringLiteral("100"));
        type(w->txt_Rate, QStringLiteral("999999999"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("99999999900"));
        w->cmd_AddEntry->click();
        QCOMPARE(w->txt_TotalAmount->text(), QStringLiteral("99999999900"));
        type(w->txt_Expense, QStringLiteral("1234"));
        QCOMPARE(w->txt_GrossAmount->text(), QStringLiteral("100000001134"));
        // 12.5 percent of 100000001134 is 12500000141.75. The discount box keeps the fraction,
        // while the net, 87500000992.25 exactly, is shown as 87500000992.
        type(w->txt_DiscPercent, QStringLiteral("12.5"));
        QCOMPARE(w->txt_Discount->text(), QStringLiteral("12500000141.75"));
        QVERIFY2(shownWhole(w->txt_Discount), "a worked-out discount is cut");
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("87500000992"));
        type(w->txt_CashPaid, QStringLiteral("500"));
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("-87500000492"));
        // Typing stops at nine characters in the discount box all the same.
        type(w->txt_Discount, QStringLiteral("1234567890"));
        QCOMPARE(w->txt_Discount->text(), QStringLiteral("123456789"));
        // The percent is typed again because the nine-digit discount above replaced the worked-out
        // one; the save has to start from the 12.5 percent figures.
        type(w->txt_DiscPercent, QStringLiteral("12.5"));

        w->cmd_New->click(); // Save
        CLEAN(a);
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        // The discount is posted in whole units, 12500000142, and the bill still balances:
        // 87500000992 + 12500000142 = 100000001134, which is 99999999900 + 1234. The cash is below
        // the net here, so it is posted in full.
        QCOMPARE(linesOf(QStringLiteral("SI-1")),
                 (QStringList{QStringLiteral("410001 Cr 99999999900 item%1 100@999999999").arg(p.items.fan.id),
                              "410002 Cr 1234", "510001 Dr 12500000142", "130002 Dr 87500000992", "110001 Dr 500",
                              "130002 Cr 500"}));
        // Shown again as stored, whole.
        QCOMPARE(w->txt_TotalAmount->text(), QStringLiteral("99999999900"));
        QCOMPARE(w->txt_GrossAmount->text(), QStringLiteral("100000001134"));
        QCOMPARE(w->txt_Discount->text(), QStringLiteral("12500000142"));
        QVERIFY2(shownWhole(w->txt_Discount), "a stored discount is cut");
        QCOMPARE(w->txt_DiscPercent->text(), QStringLiteral("12.5"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("87500000992"));
    }

    // The entry line's refusals through the window, and taking a line back.
    void entryLine()
    {
        SalesProgram p;
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        // The message has to be scripted before the click. A message box holds up the click until
        // it is answered, so a line placed after the click would come too late.
        a.expect(kApp, QStringLiteral(" Product Title is Missing"));
        w->cmd_AddEntry->click();
        QCOMPARE(focused(w), w->dbc_Item);
        type(w->txt_ItemCode, QStringLiteral("101"));
        type(w->txt_Qty, QStringLiteral("0"));
        a.expect(kApp, QStringLiteral("Product Quantity is Missing"));
        w->cmd_AddEntry->click();
        QCOMPARE(focused(w), w->txt_Qty);
        // A quantity of 0 is refused like a missing one, and the box is emptied so that the next
        // digits typed stand alone.
        QVERIFY(w->txt_Qty->text().isEmpty());
        // The quantity box takes the point at any time: "1.." reads 1.
        type(w->txt_Qty, QStringLiteral("1..5"));
        QCOMPARE(w->txt_Qty->text(), QStringLiteral("1.."));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("150"));
        // The box drops the minus sign, the letter and the second point while it is typed into,
        // which leaves 12.50.
        type(w->txt_Rate, QStringLiteral("1-2a.5.0"));
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("12.50"));
        w->cmd_AddEntry->click();
        QCOMPARE(w->lines().size(), 1);
        QCOMPARE(w->lines().first().qty, Money(1));
        // A product may stand on a bill once. To change its quantity the line is taken back and
        // added again, as updateReposts does.
        type(w->txt_ItemCode, QStringLiteral("101"));
        a.expect(kApp, QStringLiteral("This Product has Been Already Entered..."));
        w->cmd_AddEntry->click();
        // A code of no item of an item group: no item, no rate.
        type(w->txt_ItemCode, QStringLiteral("104"));
        QVERIFY(!w->dbc_Item->hasChoice());
        QVERIFY(w->txt_Rate->text().isEmpty());

        // A double-click with the entry line filled is refused.
        a.expect(kApp, QStringLiteral("First Clear the above entry...."));
        w->TakeBackLine(1);
        QCOMPARE(w->lines().size(), 1);
        w->cmd_ClearEntry->click();
        // Service charges are typed before the last line is taken back, so that the zero totals
        // below prove the 20 is left out when no lines remain.
        type(w->txt_Expense, QStringLiteral("20"));
        w->TakeBackLine(1);
        QVERIFY(w->lines().isEmpty());
        QCOMPARE(w->txt_ItemCode->text(), QStringLiteral("101"));
        // The line returns with its stored values, not the typed text, so 12.50 comes back as
        // 12.5.
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("12.5"));
        // 1 x 12.5 is shown as 12, whereas 99.5 became 100 in billA. In both cases the half goes
        // to the even whole number, so ordinary rounding up would break this check.
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("12"));
        // Without lines the totals are 0, service charges or not.
        QCOMPARE(w->txt_NetQty->text(), QStringLiteral("0"));
        QCOMPARE(w->txt_GrossAmount->text(), QStringLiteral("0"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("0"));
        CLEAN(a);
    }

    // The totals column as typed: the percent works out the discount, the
    // discount leaves the percent until the next line.
    void totalsTyped()
    {
        SalesProgram p;
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        addLine(w, p.items.fan.code, QStringLiteral("4"), QStringLiteral("250"));
        QCOMPARE(w->txt_GrossAmount->text(), QStringLiteral("1000"));
        // The gross is 4 x 250 = 1000, so 12.5 percent gives a discount of 125 and a net of 875.
        type(w->txt_DiscPercent, QStringLiteral("12.5"));
        QCOMPARE(w->txt_Discount->text(), QStringLiteral("125"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("875"));
        // A percent above 100 is cut back to 100 as it is typed, so the discount can reach the
        // whole gross of 1000 this way but not exceed it.
        type(w->txt_DiscPercent, QStringLiteral("150"));
        QCOMPARE(w->txt_DiscPercent->text(), QStringLiteral("100"));
        QCOMPARE(w->txt_Discount->text(), QStringLiteral("1000"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("0"));
        // A typed discount changes the net to 950 but leaves the 100 in the percent box. The two
        // boxes disagree for the moment, and the discount is the one that counts.
        type(w->txt_Discount, QStringLiteral("50"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("950"));
        QCOMPARE(w->txt_DiscPercent->text(), QStringLiteral("100"));
        addLine(w, p.items.iron.code, QStringLiteral("1"), QStringLiteral("250"));
        // The new line brings the gross to 1250. The discount of 50 is kept and the percent is
        // worked back from it: 50 of 1250 is 4, which leaves a net of 1200.
        QCOMPARE(w->txt_DiscPercent->text(), QStringLiteral("4"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("1200"));
        // A discount above the gross is refused at the save.
        type(w->txt_Discount, QStringLiteral("1250.5"));
        // The account is checked before the discount, so it is chosen here; otherwise the save
        // would stop at the missing account and the discount would not be reached.
        chooseAccount(w, kSaleem);
        a.expect(QStringLiteral("Saving Validation"), QStringLiteral("Discount Can't be Greater than Gross Amount..."));
        w->cmd_New->click();
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(focused(w), w->txt_Discount);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        CLEAN(a);
    }

    // The save checks in the window's order, each with its focus.
    void saveChecks()
    {
        // Each step puts right the one thing last refused, so the next message comes from the next
        // check in line. The account is asked for first although the bill has no lines either,
        // which shows that a save stops at its first refusal.
        SalesProgram p;
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        a.expect(QStringLiteral("Saving Validation"), QStringLiteral("Please Select The On Account of Head..."));
        w->cmd_New->click();
        QCOMPARE(focused(w), w->dbc_Account);
        chooseAccount(w, kSaleem);
        // The date is tried one day beyond each end of the allowed range: the day after the work
        // date and the day before the session starts.
        w->dtp_Date->setValue(core::gWorkDate.addDays(1));
        a.expect(QStringLiteral("Date Missing"), QStringLiteral("Entry Date Can't Greater then Current Date..."));
        w->cmd_New->click();
        w->dtp_Date->setValue(core::gSessionStartDate.addDays(-1));
        a.expect(QStringLiteral("Date Missing"),
                 QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."));
        w->cmd_New->click();
        QCOMPARE(focused(w), w->dtp_Date);
        // The date goes back to a valid day, because the check for an empty bill comes after the
        // date checks.
        w->dtp_Date->setValue(core::gWorkDate);
        a.expect(QStringLiteral("Saving Validation"), QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."));
        w->cmd_New->click();
        QCOMPARE(focused(w), w->txt_ItemCode);
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        CLEAN(a);
    }

    // Another workstation saves a bill after New: this one is stored under
    // the next free number, which the window, the remarks and every
    // narration carry.
    void anotherSavesFirst()
    {
        SalesProgram p;
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        chooseAccount(w, kCashCustomer);
        addLine(w, p.items.kettle.code, QStringLiteral("1"));
        // The other bill has to be stored between New and Save. The number 1 is already on screen
        // by then, so the save has to look for a free number again instead of using the one shown.
        testsupport::savedElsewhere(p.fresh.profile(), QStringLiteral("SI-1"));
        w->cmd_New->click();
        CLEAN(a);
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("2"));
        QCOMPARE(w->CurrentRecord.text(QStringLiteral("Remarks")), QStringLiteral("SI.No. 2"));
        // Cash Customer posts straight to the cash account with one Dr line. There is no pair of
        // cash received lines as there is for a named customer.
        QCOMPARE(linesOf(QStringLiteral("SI-2"), true),
                 (QStringList{
                     QStringLiteral("410001 Cr 105 item%1 1@105 | SI.No. 2, Cash Customer, Electric Kettle - 1 @ 105")
                         .arg(p.items.kettle.id),
                     "110001 Dr 105 | SI.No. 2, Cash Customer"}));
        QCOMPARE(panel(w), QStringLiteral("Record:2/2"));
    }

    // A failing statement in the middle of the save: all of it rolls back,
    // the error is shown, the bill stays on screen to be saved again.
    void failedSaveRollsBack()
    {
        SalesProgram p;
        // The customer's line is refused and not the first one: billA shows the sales line being
        // posted before it. The head and a line are therefore already written when the error
        // comes, so the two zero counts below prove a real rollback.
        refuseLinesOn(kSaleem);
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        chooseAccount(w, kSaleem);
        addLine(w, p.items.fan.code, QStringLiteral("1"));
        // The exact wording of a database error is not fixed, so any message is accepted here and
        // its text is searched afterwards for the part the test put in.
        a.expectAny();
        w->cmd_New->click();
        CLEAN(a);
        QVERIFY(a.shown().first().text.contains(QLatin1String("line refused by the test")));
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(w->lines().size(), 1);
        // The buttons have to come back after the failure; if they stayed off, the bill could
        // neither be saved again nor cancelled.
        QVERIFY(w->cmd_New->isEnabled() && w->cmd_Close->isEnabled());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 0);
    }

    // A setting the bill posts to that is unset or no ledger account
    // refuses the save, naming it; one the bill does not use is not asked.
    void postingSettings_data()
    {
        // An empty refusedLabel stands for a save that has to succeed. The values are written as
        // 0LL because Qt Test requires the type of a streamed value to match its qint64 column
        // exactly; a plain 0 is an int and aborts the run.
        QTest::addColumn<QString>("column");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("discount"); // the bill has a discount
        QTest::addColumn<QString>("refusedLabel");
        QTest::newRow("sale account unset") << "SaleAccount" << 0LL << false << "Sales A/c";
        // 410000 is a head, not an account that can be posted to, so a number that is filled in
        // can still be refused.
        QTest::newRow("sale account a head") << "SaleAccount" << 410000LL << false << "Sales A/c";
        QTest::newRow("discount account unset, used")
            << "SaleDiscountAccount" << 0LL << true << core::accountSettingLabel(&core::gSaleDiscountAccount);
        QTest::newRow("discount account unset, unused") << "SaleDiscountAccount" << 0LL << false << "";
    }
    void postingSettings()
    {
        QFETCH(QString, column);
        QFETCH(qint64, value);
        QFETCH(bool, discount);
        QFETCH(QString, refusedLabel);
        SalesProgram p({{column, value}});
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        chooseAccount(w, kSaleem);
        addLine(w, p.items.fan.code, QStringLiteral("1"));
        // The discount is what brings the discount account into use. Without it the same unset
        // account must not stand in the way of the save.
        if (discount)
            type(w->txt_Discount, QStringLiteral("5"));
        if (!refusedLabel.isEmpty())
            a.expectAny();
        w->cmd_New->click();
        CLEAN(a);
        if (refusedLabel.isEmpty()) {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
            return;
        }
        QVERIFY2(a.shown().first().text.contains(refusedLabel), qPrintable(a.shown().first().text));
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    }

    // Update: every line deleted and posted again; number, remarks and
    // session kept; an updated bill is not printed.
    void updateReposts()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed here: printing at once would use it");
        SalesProgram p;
        QTemporaryDir dir;
        // With no printer present a print becomes a PDF, and this setting sends it to the
        // temporary folder, where printedPdf can find it. It has to be set before the bill is
        // saved.
        settings::saveSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"), dir.path());
        ScriptedAnswerer a;
        auto *w = openA();
        w->chk_AutoPrint->setChecked(true);
        startNew(w);
        chooseAccount(w, kSaleem);
        addLine(w, p.items.fan.code, QStringLiteral("2"));
        addLine(w, p.items.iron.code, QStringLiteral("1"));
        type(w->txt_CashPaid, QStringLiteral("100"));
        a.expectAny(); // printed at once: where the PDF went
        w->cmd_New->click();
        CLEAN(a);
        QVERIFY(!printedPdf(dir.path()).isEmpty());
        // The first PDF is deleted so that an empty folder after the update can mean that nothing
        // was printed.
        QFile::remove(printedPdf(dir.path()));

        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        QCOMPARE(w->EditMode, shell::RecordMode::Edit);
        QCOMPARE(focused(w), w->txt_ItemCode);
        w->TakeBackLine(1); // the fan back on the entry line
        type(w->txt_Qty, QStringLiteral("3"));
        w->cmd_AddEntry->click();
        chooseAccount(w, kAkram);
        // With the cash box empty no cash lines are posted, so the two lines from the first save
        // must be gone. The head then holds a Cash of 0 rather than NULL, as usual for a bill A.
        w->txt_CashPaid->clear();
        w->cmd_New->click(); // Update
        CLEAN(a);
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        QVERIFY(printedPdf(dir.path()).isEmpty());
        // The bill now holds 100 for the iron and 3 x 150 = 450 for the fans, and the whole 550 is
        // debited to the newly chosen customer.
        QCOMPARE(linesOf(QStringLiteral("SI-1")),
                 (QStringList{QStringLiteral("410001 Cr 100 item%1 1@99.5").arg(p.items.iron.id),
                              QStringLiteral("410001 Cr 450 item%1 3@150").arg(p.items.fan.id), "130003 Dr 550"}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo = 'SI-1' AND Remarks = 'SI.No. 1' "
                                      "AND Cash = 0 AND BankAccountID = 130003")),
                 1);
        // Lines come back in the order written.
        QCOMPARE(w->Grid->TextMatrix(1, 2), QStringLiteral("Steam Iron"));
    }

    // Bill B: the margin line, the account kept from bill to bill, no cash.
    void billB()
    {
        SalesProgram p;
        ScriptedAnswerer a;
        auto *w = open<frm_SalesInvoiceB>("frm_SalesInvoiceB");
        QCOMPARE(w->dbc_Account->currentText(), QStringLiteral("Akram & Sons")); // the first by title
        QVERIFY(w->txt_Margin->isEnabled() && !w->txt_SRate->isEnabled());
        startNew(w);
        // The entry starts at the item and not at the date as in window A, since the account is
        // already filled in before New.
        QCOMPARE(focused(w), w->dbc_Item);
        chooseAccount(w, kSaleem);
        type(w->txt_ItemCode, QStringLiteral("103"));
        type(w->txt_Qty, QStringLiteral("3"));
        type(w->txt_Margin, QStringLiteral("10"));
        // The kettle costs 105, and 10 percent less is 94.5, which becomes 95. The amount is
        // worked from that rounded rate: 3 x 95 = 285, not 3 x 94.5.
        QCOMPARE(w->txt_SRate->text(), QStringLiteral("95"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("285"));
        QTest::keyClick(w->txt_Margin, Qt::Key_Return); // Enter in the margin adds
        QCOMPARE(w->lines().size(), 1);
        type(w->txt_ItemCode, QStringLiteral("101"));
        // A margin of 100 percent would leave a rate of nothing, so the limit itself is refused,
        // not just values above it.
        type(w->txt_Margin, QStringLiteral("100"));
        a.expect(QStringLiteral("Missing Informtion"), QStringLiteral("Margin Must be Less Than 100 %..."));
        w->cmd_AddEntry->click();
        QCOMPARE(focused(w), w->txt_Margin);
        // An empty margin reads as 0, so the line is accepted at the full rate of 150 and the grid
        // shows the 0.
        w->txt_Margin->clear();
        w->cmd_AddEntry->click();
        QCOMPARE(w->Grid->Cols(), 9);
        QCOMPARE(w->Grid->TextMatrix(2, 5), QStringLiteral("0"));
        QCOMPARE(w->Grid->TextMatrix(2, 6), QStringLiteral("150"));
        type(w->txt_CashPaid, QStringLiteral("500"));
        // The bill comes to 285 + 150 = 435, so 500 in cash leaves 65. In this window the figure
        // is a help at the counter; the save below posts no cash line.
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("65"));
        w->cmd_New->click();
        CLEAN(a);
        // A line keeps the item's own rate beside its margin and the reduced rate, here 105, 10
        // and 95. The amount posted follows the reduced one.
        QCOMPARE(
            linesOf(QStringLiteral("SI-1")),
            (QStringList{QStringLiteral("410001 Cr 285 item%1 3@105 m10 s95").arg(p.items.kettle.id),
                         QStringLiteral("410001 Cr 150 item%1 1@150 m0 s150").arg(p.items.fan.id), "130002 Dr 435"}));
        // The column must be NULL and not 0, because a stored 0 would mark the bill as one of
        // window A's.
        QVERIFY(gConnection.scalar(QStringLiteral("SELECT Cash FROM Voucher WHERE VoucherNo = 'SI-1'")).isNull());
        // Shown again: the stock on each line, no cash.
        QCOMPARE(w->Grid->TextMatrix(1, 8), QStringLiteral("-3"));
        QVERIFY(w->txt_CashPaid->text().isEmpty());
        // The next bill starts with the same customer.
        startNew(w);
        QCOMPARE(w->dbc_Account->boundValue().toLongLong(), kSaleem);
    }

    // The return: its own SR series beside the SI bills, the sides
    // reversed, the stock raised, the cash box an aid only.
    void salesReturn()
    {
        SalesProgram p;
        // The two stored sales take one fan each and leave the stock at -2, so the two fans
        // returned below bring it to exactly 0. They also show that SI bills count neither in the
        // return's record panel nor in its numbering.
        storedBill(QStringLiteral("SI-1"), SalesKind::A, core::gWorkDate, p.items.fan.id);
        storedBill(QStringLiteral("SI-2"), SalesKind::A, core::gWorkDate, p.items.fan.id);
        ScriptedAnswerer a;
        auto *w = open<frm_SalesReturn>("frm_SalesReturn");
        QCOMPARE(panel(w), QStringLiteral("Record:0/0"));
        QCOMPARE(w->lbl_Caption->text(), QStringLiteral("Sales Return Invoice"));
        startNew(w);
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        chooseAccount(w, kSaleem);
        addLine(w, p.items.fan.code, QStringLiteral("2"));
        type(w->txt_Expense, QStringLiteral("20"));
        type(w->txt_Discount, QStringLiteral("10"));
        type(w->txt_CashPaid, QStringLiteral("500"));
        w->cmd_New->click();
        CLEAN(a);
        // The customer is credited with 300 + 20 - 10 = 310. Both sides come to 320, and the 500
        // typed as cash appears in no line.
        QCOMPARE(
            linesOf(QStringLiteral("SR-1"), true),
            (QStringList{QStringLiteral("410001 Dr 300 item%1 2@150 | SR.No. 1, Saleem Traders, Ceiling Fan - 2 @ 150")
                             .arg(p.items.fan.id),
                         "410002 Dr 20 | SR.No. 1, Saleem Traders", "510001 Cr 10 | SR.No. 1, Saleem Traders",
                         "130002 Cr 310 | SR.No. 1, Saleem Traders"}));
        QVERIFY(gConnection.scalar(QStringLiteral("SELECT Cash FROM Voucher WHERE VoucherNo = 'SR-1'")).isNull());
        QVERIFY(w->txt_CashPaid->text().isEmpty());
        QCOMPARE(ledger::GetItemStock(qint32(p.items.fan.id), core::gWorkDate, core::gCurrentSessionID, true),
                 Money(0));
        // Go finds returns only.
        type(w->txt_VNo, QStringLiteral("2"));
        a.expect(kApp, QStringLiteral("Sorry.. Voucher No Not Found..."));
        w->cmd_GO->click();
        CLEAN(a);
    }

    void goToNumber_data()
    {
        // An empty message stands for a number that is found. In the refused rows the bill shown
        // has to stay SI-3, the one the window opened on.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown"); // number and session: "SI-3 now"
        QTest::newRow("empty") << ""
                               << "Invalid Voucher No..."
                               << "SI-3 now";
        QTest::newRow("zero") << "0"
                              << "Invalid Voucher No..."
                              << "SI-3 now";
        QTest::newRow("not there") << "9"
                                   << "Sorry.. Voucher No Not Found..."
                                   << "SI-3 now";
        QTest::newRow("in both sessions: this one's") << "1"
                                                      << ""
                                                      << "SI-1 now";
        QTest::newRow("only in the old session") << "7"
                                                 << ""
                                                 << "SI-7 old";
    }
    void goToNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        SalesProgram p;
        const qint32 old = testsupport::addSession(QStringLiteral("old"), QDate(2001, 7, 1), QDate(2002, 6, 30));
        // Number 1 exists in both sessions and number 7 in the old one alone. The current session
        // is thus seen to be preferred, with the other sessions still searched.
        storedBill(QStringLiteral("SI-1"), SalesKind::A, QDate(2002, 1, 1), p.items.fan.id, old);
        storedBill(QStringLiteral("SI-7"), SalesKind::A, QDate(2002, 1, 2), p.items.fan.id, old);
        for (int i = 1; i <= 3; ++i)
            storedBill(QStringLiteral("SI-%1").arg(i), SalesKind::A, core::gWorkDate, p.items.fan.id);
        ScriptedAnswerer a;
        auto *w = openA();
        // Two old bills and three current ones make five, and the window opens on the last of
        // them, SI-3.
        QCOMPARE(panel(w), QStringLiteral("Record:5/5")); // every session's bills
        type(w->txt_VNo, typed);
        if (!message.isEmpty())
            a.expect(kApp, message);
        w->cmd_GO->click();
        CLEAN(a);
        QCOMPARE(w->CurrentRecord.text(QStringLiteral("VoucherNo"))
                     + (w->CurrentRecord.integer(QStringLiteral("SessionID")) == old ? QStringLiteral(" old")
                                                                                     : QStringLiteral(" now")),
                 shown);
    }

    // Which bills a window may edit: its own kind, of this session, not
    // locked; Delete follows the lock and the rights alone.
    void editLock_data()
    {
        // One row changes one condition at a time where it can, so a failing row name points at
        // the rule. Edit and remove are separate columns because another kind or another session
        // stops Edit but leaves Delete on.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("stored"); // the kind that wrote the bill
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("oldSession");
        QTest::addColumn<bool>("backDatedAllowed");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        const int a = int(SalesKind::A), b = int(SalesKind::B), c = int(SalesKind::C);
        QTest::newRow("A's bill in A") << "frm_SalesInvoice" << a << 0 << false << false << false << true << true;
        QTest::newRow("A's bill in B") << "frm_SalesInvoiceB" << a << 0 << false << false << false << false << true;
        QTest::newRow("A's bill in C") << "frm_SalesInvoiceC" << a << 0 << false << false << false << false << true;
        QTest::newRow("B's bill in B") << "frm_SalesInvoiceB" << b << 0 << false << false << false << true << true;
        QTest::newRow("C's bill in A") << "frm_SalesInvoice" << c << 0 << false << false << false << false << true;
        QTest::newRow("C's bill in C") << "frm_SalesInvoiceC" << c << 0 << false << false << false << true << true;
        // One day back is enough to lock a bill while back-dated changes are not allowed, and the
        // lock takes both Edit and Delete away.
        QTest::newRow("back-dated") << "frm_SalesInvoice" << a << 1 << false << false << false << false << false;
        QTest::newRow("back-dated, allowed") << "frm_SalesInvoice" << a << 1 << false << true << false << true << true;
        QTest::newRow("back-dated, allowed, read-only")
            << "frm_SalesInvoice" << a << 1 << false << true << true << false << false;
        // The read-only mark has an effect on a back-dated bill but not on one of today, as this
        // row and the one before it show together.
        QTest::newRow("today, read-only") << "frm_SalesInvoice" << a << 0 << false << true << true << true << true;
        // The bill carries today's date and back-dating is allowed, so the session is the one
        // thing left that can switch Edit off.
        QTest::newRow("another session's") << "frm_SalesInvoice" << a << 0 << true << true << false << false << true;
    }
    void editLock()
    {
        QFETCH(QString, window);
        QFETCH(int, stored);
        QFETCH(int, daysBack);
        QFETCH(bool, oldSession);
        QFETCH(bool, backDatedAllowed);
        QFETCH(bool, readOnly);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        SalesProgram p({{"ModifyBackDateVouchers", backDatedAllowed ? 1 : 0}});
        const qint32 session = oldSession ? testsupport::addSession(QStringLiteral("old"), QDate(2001, 7, 1),
                                                                    QDate(2002, 6, 30))
                                          : 0;
        const qint64 id = storedBill(QStringLiteral("SI-1"), SalesKind(stored), core::gWorkDate.addDays(-daysBack),
                                     p.items.fan.id, session);
        gConnection.execute(QStringLiteral("UPDATE Voucher SET ReadOnly = :r WHERE VoucherID = :v"),
                            {{"r", readOnly ? 1 : 0}, {"v", id}});
        ScriptedAnswerer a;
        auto *w = qobject_cast<shell::DocumentForm *>(shell::openWindow(window));
        QTRY_VERIFY(w->Loaded);
        QCOMPARE(w->CurrentID(), id);
        QCOMPARE(w->cmd_Edit->isEnabled(), edit);
        QCOMPARE(w->cmd_Delete->isEnabled(), remove);
        QVERIFY(w->cmd_Print->isEnabled());
        if (!edit && remove) {
            // The slot is called directly because clicking a disabled button does nothing, and the
            // test would then prove nothing. The slot has to refuse by itself, without asking: no
            // message is scripted, so a question would show up in CLEAN.
            w->cmdEdit(); // a stale click on another window's bill changes nothing
            QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        }
        CLEAN(a);
    }

    // Rights read once at load under "mnuSaleInvoice"; the return needs
    // its own key's too.
    void rights_data()
    {
        // A right is stored as one letter, and the last column spells out the buttons that should
        // be on. For the return both letters have to grant a button: M and H together leave just
        // New and Print, which is all that H gives.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QChar>("invoice");
        QTest::addColumn<QChar>("saleReturn");
        QTest::addColumn<QString>("enabled"); // N E D P: New, Edit, Delete, Print
        QTest::newRow("A, all") << "frm_SalesInvoice" << QChar('Q') << QChar('N') << "NEDP";
        QTest::newRow("A, add and print") << "frm_SalesInvoice" << QChar('H') << QChar('N') << "NP";
        QTest::newRow("A, edit and delete") << "frm_SalesInvoice" << QChar('I') << QChar('Q') << "ED";
        // "N" on the window's own key opens no window at all.
        QTest::newRow("C, allowed only") << "frm_SalesInvoiceC" << QChar('A') << QChar('Q') << "";
        QTest::newRow("return, both keys") << "frm_SalesReturn" << QChar('Q') << QChar('Q') << "NEDP";
        QTest::newRow("return, only allowed under its own key") << "frm_SalesReturn" << QChar('Q') << QChar('A') << "";
        QTest::newRow("return, what both grant") << "frm_SalesReturn" << QChar('M') << QChar('H') << "NP";
        QTest::newRow("return, not under the bills' key") << "frm_SalesReturn" << QChar('N') << QChar('Q') << "";
    }
    void rights()
    {
        QFETCH(QString, window);
        QFETCH(QChar, invoice);
        QFETCH(QChar, saleReturn);
        QFETCH(QString, enabled);
        SalesProgram p;
        const bool ret = window == QLatin1String("frm_SalesReturn");
        // A bill has to be there, or Edit, Delete and Print would be off whatever the rights are.
        // It also has to be of the window's own kind, since Edit would otherwise be off for that
        // reason and not for the rights.
        storedBill(ret ? QStringLiteral("SR-1") : QStringLiteral("SI-1"),
                   ret                     ? SalesKind::Return
                   : window.endsWith(u'C') ? SalesKind::C
                                           : SalesKind::A,
                   core::gWorkDate, p.items.fan.id);
        setRights({{"mnuSaleInvoice", invoice}, {"mnuSaleReturn", saleReturn}});
        auto *w = qobject_cast<shell::DocumentForm *>(shell::openWindow(window));
        QTRY_VERIFY(w->Loaded);
        QString got;
        // The letters are added in the fixed order N, E, D, P, so the expected strings have to be
        // written in the same order.
        if (w->cmd_New->isEnabled())
            got += u'N';
        if (w->cmd_Edit->isEnabled())
            got += u'E';
        if (w->cmd_Delete->isEnabled())
            got += u'D';
        if (w->cmd_Print->isEnabled())
            got += u'P';
        QCOMPARE(got, enabled);
    }

    // Esc: a filled entry line is emptied first, then the focus moves to
    // the discount; only the Cancel button itself asks.
    void cancelSteps()
    {
        SalesProgram p;
        // The stored bill gives the window something to go back to: after the cancel SI-1 has to
        // be on screen again with its own single line.
        const qint64 shown = storedBill(QStringLiteral("SI-1"), SalesKind::A, core::gWorkDate, p.items.fan.id);
        ScriptedAnswerer a;
        auto *w = openA();
        startNew(w);
        type(w->txt_ItemCode, QStringLiteral("101"));
        testsupport::escapeAlongEntryLine(w, w->txt_ItemCode, w->dbc_Item, w->txt_DiscPercent);
        // The Close button is the Cancel button while a bill is being entered. The focus is moved
        // to it first so that the click is a real cancel and not another step along the entry
        // line.
        w->cmd_Close->setFocus();
        a.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"), Answer::Yes);
        w->cmd_Close->click();
        CLEAN(a);
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        QCOMPARE(w->CurrentID(), shown);
        QCOMPARE(w->lines().size(), 1);
    }

    void deleteBill()
    {
        SalesProgram p;
        const qint64 first = storedBill(QStringLiteral("SI-1"), SalesKind::A, core::gWorkDate, p.items.fan.id);
        storedBill(QStringLiteral("SI-2"), SalesKind::A, core::gWorkDate, p.items.fan.id);
        ScriptedAnswerer a;
        auto *w = openA();
        // The window opens on the last bill, so SI-2 is deleted and SI-1 takes its place on
        // screen. The two detail lines left at the end are SI-1's, which shows that the deleted
        // bill's lines went with it.
        a.expect(QStringLiteral("Delete Confirmation"),
                 QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
        w->cmd_Delete->click();
        CLEAN(a);
        QCOMPARE(w->CurrentID(), first);
        QCOMPARE(panel(w), QStringLiteral("Record:1/1"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 2);
    }

    // ---- bill C ---------------------------------------------------------

    void billC()
    {
        SalesProgram p;
        ScriptedAnswerer a;
        auto *w = open<frm_SalesInvoiceC>("frm_SalesInvoiceC");
        QCOMPARE(w->cmd_First->text(), QStringLiteral("&First"));
        QCOMPARE(w->cbo_PrintStyle->count(), 4);
        startNew(w);
        QCOMPARE(w->txt_Remarks->text(), QStringLiteral("SI.No. 1"));
        QCOMPARE(focused(w), w->dtp_Date);
        // The first of the nine, with nothing filled but the number.
        a.expect(kApp, QStringLiteral("Product Receipt No is Missing"));
        w->cmd_New->click();
        QCOMPARE(focused(w), w->txt_ReceiptNo);
        w->txt_ReceiptNo->setText(QStringLiteral("R-77"));
        // The account number and the account list follow each other: a typed number chooses the
        // account, and an account set in the list fills in the number. A number that cannot be
        // posted to clears the choice, so the former customer does not linger.
        type(w->txt_AccountNo, QString::number(kSaleem));
        QCOMPARE(w->dbc_Account->currentText(), QStringLiteral("Saleem Traders"));
        type(w->txt_AccountNo, QStringLiteral("410000")); // a head: no choice
        QVERIFY(!w->dbc_Account->hasChoice());
        w->dbc_Account->setBoundValue(kSaleem);
        QCOMPARE(w->txt_AccountNo->text(), QString::number(kSaleem));
        type(w->txt_ItemCode, QStringLiteral("101"));
        QCOMPARE(w->dbc_Item->currentText(), QStringLiteral("Ceiling Fan"));
        QCOMPARE(w->lbl_Stock->text(), QStringLiteral("0"));
        w->txt_ModelNo->setText(QStringLiteral("M-2024"));
        w->txt_SerialNo->setText(QStringLiteral("SN 55"));
        // This bill sells a single product in a quantity of 1, so the amount is also the rate.
        // Unlike the line amounts of bill A it is posted with its fraction, 12000.5.
        type(w->txt_Amount, QStringLiteral("12000.5"));
        // These two boxes end up in different places: the 2000 is stored as Cash and posted as a
        // pair of cash lines, while the 1000 goes to MonthRent on the head and appears in no
        // ledger line.
        type(w->txt_SecurityExpense, QStringLiteral("2000"));
        type(w->txt_MonthlyRentDiscount, QStringLiteral("1000"));
        // Another workstation takes SI-1 meanwhile: the preset remarks follow
        // the number stored.
        testsupport::addVoucher(QStringLiteral("SI-1"), core::gWorkDate);
        w->cmd_New->click();
        CLEAN(a);
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("2"));
        QCOMPARE(w->txt_Remarks->text(), QStringLiteral("SI.No. 2"));
        const QString n = QStringLiteral("SI.No. 2, Saleem Traders");
        // The customer's line carries the item and quantity as well, which bill A's does not. The
        // stock still falls by one, not by zero or two, as the label further down shows.
        QCOMPARE(
            linesOf(QStringLiteral("SI-2"), true),
            (QStringList{
                QStringLiteral("410001 Cr 12000.5 item%1 1@12000.5 | %2, Ceiling Fan, R# R-77, S# SN 55, M# M-2024")
                    .arg(p.items.fan.id)
                    .arg(n),
                QStringLiteral("130002 Dr 12000.5 item%1 1@12000.5 | %2, Ceiling Fan, R# R-77, S# SN 55, M# M-2024")
                    .arg(p.items.fan.id)
                    .arg(n),
                "110001 Dr 2000 | " + n + ", Cash Received Amount",
                "130002 Cr 2000 | " + n + ", Cash Received Amount"}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo = 'SI-2' AND MonthRent = 1000 "
                                      "AND Cash = 2000 AND ReceiptNo = 'R-77' AND DateDelivery IS NOT NULL")),
                 1);
        // Shown: the product from its line, the stock after the sale.
        QCOMPARE(w->dbc_Item->currentText(), QStringLiteral("Ceiling Fan"));
        QCOMPARE(w->txt_ItemCode->text(), QStringLiteral("101"));
        QCOMPARE(w->lbl_Stock->text(), QStringLiteral("-1"));

        // Edit: clearing the deposit removes its lines; edited remarks stay.
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        // The bill had four lines. Without the deposit its two cash lines must not be posted
        // again, so two remain.
        w->txt_SecurityExpense->clear();
        // The preset remarks followed the number when it changed from 1 to 2. Text entered by hand
        // has to be stored as it is.
        w->txt_Remarks->setText(QStringLiteral("booked by phone"));
        w->cmd_New->click();
        CLEAN(a);
        QCOMPARE(linesOf(QStringLiteral("SI-2")).size(), 2);
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM Voucher WHERE VoucherNo = 'SI-2' AND Remarks = 'booked by phone'")),
                 1);
    }

    // ---- printing -------------------------------------------------------

    // Every style of every window to PDF, read back: the title, the number,
    // what each layout's columns carry.
    void printStyles_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Shop Line is the letterhead footer from the company profile the test inserts, so finding
        // it shows that the profile was loaded and printed.
        const QStringList english{"SALES INVOICE", "SI-1", "Ceiling Fan", "Mr. Ali", "Shop Line"};
        QTest::newRow("A, English Bill A") << "frm_SalesInvoice" << 0 << english << QStringList{};
        QTest::newRow("A, English Bill B") << "frm_SalesInvoice" << 1 << english << QStringList{};
        // The item's English title must not appear in the Urdu layout; the number and the customer
        // name are still looked for as typed.
        QTest::newRow("A, Urdu Bill") << "frm_SalesInvoice" << 2 << QStringList{"SI-1", "Mr. Ali"}
                                      << QStringList{"Ceiling Fan"};
        // The kettle's own rate of 105 must stay off the paper, so the customer sees just the
        // reduced 95 and the 285 worked from it.
        QTest::newRow("B, the rate after the margin")
            << "frm_SalesInvoiceB" << 0 << QStringList{"SALES INVOICE", "SI-1", "Electric Kettle", "95", "285"}
            << QStringList{"105"};
        QTest::newRow("C, English Bill A")
            << "frm_SalesInvoiceC" << 0 << QStringList{"SALES INVOICE", "SI-1", "130002 - Saleem Traders"}
            << QStringList{"Dear Customer"};
        QTest::newRow("C, Urdu Bill B") << "frm_SalesInvoiceC" << 3 << QStringList{"SI-1", "R-77", "SN 55", "M-2024"}
                                        << QStringList{};
        QTest::newRow("return") << "frm_SalesReturn" << 0 << QStringList{"SALES RETURN", "SR-1", "Ceiling Fan"}
                                << QStringList{"SALES INVOICE"};
    }
    void printStyles()
    {
        QFETCH(QString, window);
        QFETCH(int, style);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed here: printing at once would use it");
        SalesProgram p;
        gConnection.execute(
            QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) VALUES ('Shop', 'Shop Line')"));
        // The configuration has to be loaded again after the insert, and before the window opens,
        // so that the new company profile is the one in use.
        core::LoadAppConfig();
        QTemporaryDir dir;
        settings::saveSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"), dir.path());
        ScriptedAnswerer a;
        auto *w = qobject_cast<SalesDocumentForm *>(shell::openWindow(window));
        QTRY_VERIFY(w->Loaded);
        // With Auto Print on, the save itself prints, so the style has to be chosen before the
        // save button is clicked.
        w->chk_AutoPrint->setChecked(true);
        w->cbo_PrintStyle->setCurrentIndex(style);
        startNew(w);
        chooseAccount(w, kSaleem);
        // Window C has boxes of its own for a single product and no list of lines, so it is filled
        // in separately. The other three share SalesBillForm.
        if (auto *c = qobject_cast<frm_SalesInvoiceC *>(w)) {
            c->txt_ReceiptNo->setText(QStringLiteral("R-77"));
            type(c->txt_ItemCode, QStringLiteral("101"));
            c->txt_ModelNo->setText(QStringLiteral("M-2024"));
            c->txt_SerialNo->setText(QStringLiteral("SN 55"));
            type(c->txt_Amount, QStringLiteral("12000"));
        } else {
            auto *s = qobject_cast<SalesBillForm *>(w);
            s->txt_CustomerName->setText(QStringLiteral("Mr. Ali"));
            // The margin box exists in window B alone, so a null pointer here stands for A or the
            // return. The empty rate leaves the item's own 105 in place, and the margin of 10
            // turns it into the 95 looked for.
            if (s->txt_Margin)
                addLine(s, p.items.kettle.code, QStringLiteral("3"), QString(), QStringLiteral("10"));
            else
                addLine(s, p.items.fan.code, QStringLiteral("2"));
        }
        a.expectAny(); // where the PDF went
        w->cmd_New->click();
        CLEAN(a);
        const QString pdf = printedPdf(dir.path());
        QVERIFY(!pdf.isEmpty());
        // Text read back from a PDF can be broken by line ends and runs of spaces. Reducing them
        // to single spaces lets a phrase such as "130002 - Saleem Traders" be found in one piece.
        const QString text = testsupport::pdfText(pdf).simplified();
        for (const QString &t : present)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" not in: ") + text));
        for (const QString &t : absent)
            QVERIFY2(!text.contains(t), qPrintable(t + QStringLiteral(" in: ") + text));
    }

    // Without Auto Print the bill previews; without a company profile it
    // still prints (no logo); without item lines on the sale account there
    // is nothing to print.
    void previewAndNothingToPrint()
    {
        SalesProgram p;
        const qint64 id = storedBill(QStringLiteral("SI-1"), SalesKind::A, core::gWorkDate, p.items.fan.id);
        ScriptedAnswerer a;
        auto *w = openA();
        QCOMPARE(w->CurrentID(), id);
        w->chk_AutoPrint->setChecked(false);
        w->cmd_Print->click();
        // The viewer may come up after the click has returned, so it is waited for. Print has to
        // stay enabled with the preview open, because it is clicked again below.
        QTRY_VERIFY(testsupport::reportViewerShown());
        QVERIFY(w->cmd_Print->isEnabled());
        // The stored bill's item line stands on the old sale account, so after this change the
        // print finds no lines to show. The window stays open, which means the account is looked
        // up when printing and not kept from the load.
        configure({{"SaleAccount", kServiceCharges}});
        a.expect(QStringLiteral("Preview Report"), QStringLiteral("No Data Found To Preview Report...."));
        w->cmd_Print->click();
        CLEAN(a);
    }
};

// The test class is defined in a source file and not in a header, so the moc output for its
// Q_OBJECT has to be included at the end, after the class; without it the program does not link.
TAVO_TEST_MAIN(TestSalesWindows)
#include "tst_saleswindows.moc"
