// The trading invoice window as a commission agent's clerk uses it: the
// prerequisites, parcels typed by code, the settlement, the save checks in
// their order, what a save and an update write, the lock and the rights,
// the go-to, the delete, and the supplier's bill in each style read back
// from PDF.
#include "documentwindows.h"
#include "pdftools.h"
#include "testmain.h"
#include "tradingfixture.h"

#include "core/postingaccounts.h"

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>

using namespace trading;
using namespace tt;
using testsupport::ScriptedAnswerer;
using widgets::Answer;

namespace {

// Title the window's plain messages are expected to carry. Questions and checks with a title of
// their own, such as "Voucher Cancellation" or "Date Missing", spell it out where they are
// expected.
const QString kApp = QStringLiteral("Tavo");

// Puts the window into New mode through its button, as a clerk would. The QVERIFY and QCOMPARE
// macros return from the function they stand in, so a failure here is recorded but leaves this
// helper and not the calling test, which runs on.
void startNew(frm_TradingInvoice *w)
{
    QVERIFY(w->cmd_New->isEnabled());
    w->cmd_New->click();
    QCOMPARE(w->EditMode, shell::RecordMode::New);
}

// A new invoice ready to save: supplier, vehicle and one parcel.
void typeInvoice(frm_TradingInvoice *w)
{
    // New comes first because it sets the mode in which the supplier and the parcel can be entered
    // and then saved.
    startNew(w);
    type(w->txt_SupplierCode, QString::number(kSupplier));
    w->txt_VehicleNo->setText(QStringLiteral("TRK 77"));
    // Lot 4, 3 units at 12.5, COM x 2. The amount is 3 x 12.5 = 37.5, rounded to 38, the
    // commission 3 x 2 = 6 and the parcel total 44. Several tests below rely on these figures, so
    // a change here must be carried into their expected lines and remarks.
    addParcel(w, kSaleem, kOnion, QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("12.5"),
              QStringLiteral("2"));
}

// Path of the newest PDF in the folder, or an empty string when there is none. QDir::Time sorts
// the latest modified file first, which is why the first entry is taken.
QString printedPdf(const QString &folder)
{
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    return pdfs.isEmpty() ? QString() : QDir(folder).filePath(pdfs.first());
}

// Writes a voucher straight to the database, without going through the window, and returns its
// VoucherID. It suits tests that need an invoice to browse, lock or look up but not its parcels.
// With the session left at 0 the window opened afterwards finds the voucher in its current
// session; another session's id keeps it out of view.
qint64 storedInvoice(const QString &no, const QDate &date, qint32 session = 0)
{
    const qint64 v = testsupport::addVoucher(no, date, session);
    // The supplier of a trading invoice is kept in BankAccountID, so it is set separately once the
    // voucher exists.
    gConnection.execute(QStringLiteral("UPDATE Voucher SET BankAccountID = :s WHERE VoucherID = :v"),
                        {{"s", kSupplier}, {"v", v}});
    return v;
}

} // namespace

// Drives the real window against a database that a TradingProgram sets up anew in each test.
// Settings, rights and stored vouchers are put in place before the window opens, and the expected
// messages are queued on the ScriptedAnswerer before the click that raises them; a.clean() then
// tells whether the dialogs went as scripted. A slot ending in _data supplies the rows that Qt
// Test feeds to the slot of the same name, which runs once per row with its own program and
// window.
class TestTradingWindow : public QObject {
    Q_OBJECT
private slots:
    void prerequisites_data()
    {
        // Name of the table to empty; it is joined into the DELETE statement as it stands, so it
        // must be a plain table name.
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        // The texts are compared with what the window shows, so their spelling has to match the
        // program's letter for letter.
        QTest::newRow("no session") << "SessionInfo"
                                    << "No Accounting Session is Strarted. Please First Strart A New Session.";
        QTest::newRow("no account") << "Accounts"
                                    << "No Account is Defined. Please First Make At least One Account.";
        QTest::newRow("no product") << "Items"
                                    << "No Product is Defined. Please First Make At least One Product.";
    }
    void prerequisites()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        TradingProgram p;
        // The table is emptied after the program is set up and before the window opens, so the
        // prerequisite check meets the gap on opening.
        gConnection.execute(QStringLiteral("DELETE FROM ") + emptied);
        ScriptedAnswerer a;
        a.expect(kApp, message);
        // The window may be closed and deleted while it is being refused. QPointer turns null in
        // that case, so the wait below accepts either a deleted window or one that is not visible.
        QPointer<QWidget> w = shell::openWindow(QStringLiteral("frm_TradingInvoice"));
        QTRY_VERIFY(!w || !w->isVisible());
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    // An empty session: nothing to browse; New proposes 1 with its remarks,
    // the store of the configuration and today's date.
    void emptySessionAndNew()
    {
        TradingProgram p({{"DefaultSalePrintStyle", 2}});
        // This invoice has the work date but belongs to an old session. The session and not the
        // date must keep it out: the panel stays at 0/0, and New proposes 1 although a TI-1 is
        // already stored.
        storedInvoice(QStringLiteral("TI-1"), core::gWorkDate,
                      testsupport::addSession(QStringLiteral("old"), QDate(2020, 1, 1), QDate(2020, 12, 31)));
        ScriptedAnswerer a;
        auto *w = openTrading();
        QCOMPARE(w->windowTitle(), QStringLiteral(" Trading Invoice"));
        QCOMPARE(panel(w), QStringLiteral("Record:0/0"));
        // With no record to act on, the browsing, edit, delete, print and search buttons are off.
        // New is left out of the list because it has to stay enabled for startNew below.
        for (QWidget *b : {w->cmd_First, w->cmd_Previous, w->cmd_Next, w->cmd_Last, w->cmd_Edit, w->cmd_Delete,
                           w->cmd_Print, w->cmd_Search})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // Style 2 of the configuration is the entry "Urdu A"; printStyles_data uses the same
        // numbering from 0 to 3.
        QCOMPARE(w->cbo_PrintStyle->currentText(), QStringLiteral("Urdu A"));
        QVERIFY(!w->FraPurchase->isVisible());
        startNew(w);
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        QCOMPARE(w->txt_Remarks->text(), QStringLiteral("TI.No. 1"));
        // The invoice being entered already counts as a record, so the panel goes from 0/0 to 1/1
        // before anything is saved.
        QCOMPARE(panel(w), QStringLiteral("Record:1/1"));
        QCOMPARE(w->dbc_Store->boundValue().toLongLong(), kStore);
        QCOMPARE(w->dtp_Date->value(), core::gWorkDate);
        // One pair of buttons serves both modes: during entry cmd_New saves and cmd_Close cancels.
        // That is why the tests click cmd_New to save.
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&Save"));
        QCOMPARE(w->cmd_Close->text(), QStringLiteral("&Cancel"));
        QVERIFY(w->FraPurchase->isVisible());
        a.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"), Answer::Yes);
        // Escape in a field asks the cancel question. The return to Browse is awaited with
        // QTRY_COMPARE because it need not have happened by the time keyClick returns.
        QTest::keyClick(w->txt_VehicleNo, Qt::Key_Escape);
        QTRY_COMPARE(w->EditMode, shell::RecordMode::Browse);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    // The clerk's way through one invoice: parcels by code with Enter in
    // COM x, the settlement typed, saved, shown as stored.
    void enterAndSave()
    {
        TradingProgram p;
        ScriptedAnswerer a;
        auto *w = openTrading();
        // Automatic printing is switched off so that saving does not go on to print and raise a
        // message the script does not expect.
        w->chk_AutoPrint->setChecked(false);
        startNew(w);
        type(w->txt_SupplierCode, QString::number(kSupplier));
        QCOMPARE(w->dbc_Supplier->currentText(), QStringLiteral("Rehman Growers"));
        w->txt_VehicleNo->setText(QStringLiteral("TRK 77"));
        type(w->txt_PurchCode, QString::number(kSaleem));
        // The product code comes before the rate because choosing a product fills in its purchase
        // rate, 820 here. A rate typed earlier would be overwritten by that proposal.
        type(w->txt_ProductCode, QString::number(kOnion));
        QCOMPARE(w->dbc_Product->currentText(), QStringLiteral("Onion"));
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("820")); // the purchase rate proposed
        w->txt_LotNo->setText(QStringLiteral("4"));
        type(w->txt_Qty, QStringLiteral("3"));
        type(w->txt_Rate, QStringLiteral("12.5"));
        type(w->txt_ComPercentPurchase, QStringLiteral("2"));
        // Amounts are rounded to whole numbers and a half goes to the even neighbour: 37.5 becomes
        // 38 here, while the second parcel's 62.5 becomes 62. COM x is an amount per unit and not
        // a percentage: 3 x 2 = 6, giving a line total of 44.
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("38"));
        QCOMPARE(w->txt_ComAmountPurchase->text(), QStringLiteral("6"));
        QCOMPARE(w->txt_TotalAmountLine->text(), QStringLiteral("44"));
        QTest::keyClick(w->txt_ComPercentPurchase, Qt::Key_Return);
        // The grid's heading counts as a row, so one parcel makes Rows() 2 and its cells are read
        // at row 1.
        QCOMPARE(w->Grid->Rows(), 2);
        QCOMPARE(w->Grid->TextMatrix(1, 2), QStringLiteral("Saleem Traders"));
        QCOMPARE(w->Grid->TextMatrix(1, 12), QStringLiteral("44"));
        // The remarks are rebuilt from the invoice number, the vehicle and the summed quantity.
        // They read Qty = 3 now and Qty = 8 once the second parcel is in.
        QCOMPARE(w->txt_Remarks->text(), QStringLiteral("B.No # 1, TRK 77, Qty = 3"));
        // Purchaser and quantity go; product, lot, rate and COM x stay.
        QVERIFY(w->txt_PurchCode->text().isEmpty() && w->txt_Qty->text().isEmpty());
        QCOMPARE(w->dbc_Product->currentText(), QStringLiteral("Onion"));
        QCOMPARE(w->txt_LotNo->text(), QStringLiteral("4"));
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("12.5"));
        QCOMPARE(w->txt_ComPercentPurchase->text(), QStringLiteral("2"));
        QCOMPARE(w->focusWidget(), w->txt_PurchCode);
        // Only the purchaser and the quantity are typed for the second parcel; the rest is carried
        // over from the first. It comes to 62 + 10 = 72.
        type(w->txt_PurchCode, QString::number(kAkram));
        type(w->txt_Qty, QStringLiteral("5"));
        QTest::keyClick(w->txt_ComPercentPurchase, Qt::Key_Return);
        QCOMPARE(w->txt_NetQty->text(), QStringLiteral("8"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("100")); // 38 + 62
        QCOMPARE(w->txt_NetComission->text(), QStringLiteral("16"));
        QCOMPARE(w->txt_NetTotalAmount->text(), QStringLiteral("116"));
        // The supplier's charges work on the totals: 10 percent of 100 is 10, labour of 1 for each
        // of 8 units is 8, and freight of 4.5 rounds to the even 4. Expenses are 22, leaving the
        // supplier 100 - 22 = 78. The purchasers' commission of 16 is no part of this sum.
        type(w->txt_ComPercent, QStringLiteral("10"));
        type(w->txt_Labour, QStringLiteral("1"));
        type(w->txt_Freight, QStringLiteral("4.5"));
        QCOMPARE(w->txt_ComAmount->text(), QStringLiteral("10"));
        QCOMPARE(w->txt_NetLabour->text(), QStringLiteral("8"));
        QCOMPARE(w->txt_TotalExp->text(), QStringLiteral("22")); // freight taken as 4
        QCOMPARE(w->txt_NetSale->text(), QStringLiteral("78"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        QCOMPARE(w->CurrentRecord.text(QStringLiteral("VoucherNo")), QStringLiteral("TI-1"));
        // The stored header repeats the figures just checked on screen, from the amount 100 and
        // commission 16 at the start to expenses 22 and net sale 78 at the end. Charges left blank
        // are stored as 0.
        QCOMPARE(tradingHeader(QStringLiteral("TI-1")), QStringLiteral("100 16 10 10 0 0 1 8 4 0 0 0 0 100 22 78"));
        const QString r = QStringLiteral("B.No # 1, TRK 77, Qty = 8");
        // Credits come first, then one debit per parcel, and both sides reach 116: 16 + 10 + 8 + 4
        // + 78 against 44 + 72. The credit lines carry the total quantity of 8 and the invoice
        // remarks. The purchaser lines carry their own quantity, rate, COM x, commission, amount,
        // lot and item, with a remark naming the parcel.
        QCOMPARE(tradingLines(QStringLiteral("TI-1")),
                 (QStringList{"410001 Cr 16 | 8 0 0 0 0 - - | " + r, "410002 Cr 10 | 8 0 0 0 0 - - | " + r,
                              "410004 Cr 8 | 8 0 0 0 0 - - | " + r, "410005 Cr 4 | 8 0 0 0 0 - - | " + r,
                              "210001 Cr 78 | 8 0 0 0 0 - - | " + r,
                              "110003 Dr 44 | 3 12.5 2 6 38 4 item | B.No#1, Veh#TRK 77, Onion, Lot# 4, 3 @ 12.5",
                              "110004 Dr 72 | 5 12.5 2 10 62 4 item | B.No#1, Veh#TRK 77, Onion, Lot# 4, 5 @ 12.5"}));
        QCOMPARE(panel(w), QStringLiteral("Record:1/1"));
        // After saving, the window shows the stored record, so the freight typed as 4.5 now reads
        // 4.
        QCOMPARE(w->txt_Freight->text(), QStringLiteral("4"));
        QCOMPARE(w->txt_SupplierCode->text(), QString::number(kSupplier));
        QCOMPARE(w->Grid->Rows(), 3);
        QVERIFY(!w->FraPurchase->isVisible());
    }

    void entryChecks_data()
    {
        QTest::addColumn<qint64>("purchaser");
        QTest::addColumn<qint64>("item");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // A 0 for purchaser or item means that the code is not typed at all. The 999999 row is
        // typed and must be refused with the same message, as a code without an account is no
        // purchaser.
        QTest::newRow("no purchaser") << 0LL << kOnion << "3"
                                      << " Purchaser Name is Missing" << int(widgets::Icon::Critical);
        QTest::newRow("an unknown purchaser") << 999999LL << kOnion << "3"
                                              << " Purchaser Name is Missing" << int(widgets::Icon::Critical);
        QTest::newRow("no product") << kSaleem << 0LL << "3"
                                    << " Product Title is Missing" << int(widgets::Icon::Critical);
        QTest::newRow("no quantity") << kSaleem << kOnion << "0"
                                     << "Product QTY is Missing" << int(widgets::Icon::Information);
    }
    void entryChecks()
    {
        QFETCH(qint64, purchaser);
        QFETCH(qint64, item);
        QFETCH(QString, qty);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TradingProgram p;
        ScriptedAnswerer a;
        auto *w = openTrading();
        startNew(w);
        if (purchaser)
            type(w->txt_PurchCode, QString::number(purchaser));
        if (item)
            type(w->txt_ProductCode, QString::number(item));
        type(w->txt_Qty, qty);
        a.expect(kApp, message);
        w->cmd_AddEntry->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // The icon is checked apart from the text because the missing quantity is reported as
        // information and the missing names as critical.
        QCOMPARE(int(a.shown().first().icon), icon);
        // Just the heading row is left, so the refused parcel did not reach the grid.
        QCOMPARE(w->Grid->Rows(), 1);
    }

    // A parcel clicked goes back into the entry line, unless the line is in use.
    void takeBack()
    {
        TradingProgram p;
        ScriptedAnswerer a;
        auto *w = openTrading();
        typeInvoice(w);
        // A purchaser code alone is enough for the entry line to count as in use. The click is
        // then refused and the parcel stays in the grid, which protects the half-typed entry.
        type(w->txt_PurchCode, QString::number(kAkram));
        a.expect(kApp, QStringLiteral("First Clear the above entry...."));
        // The row given to cellClicked starts at 0 for the first parcel, unlike TextMatrix and
        // Rows(), which count the heading. Row 0 here is the parcel read elsewhere as row 1.
        emit w->Grid->cellClicked(0, 2);
        QCOMPARE(w->Grid->Rows(), 2);
        w->cmd_ClearEntry->click();
        emit w->Grid->cellClicked(0, 2);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->Grid->Rows(), 1);
        QCOMPARE(w->dbc_Purchaser->boundValue().toLongLong(), kSaleem);
        QCOMPARE(w->txt_PurchCode->text(), QString::number(kSaleem));
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("12.5")); // the parcel's, not the product's
        QCOMPARE(w->txt_TotalAmountLine->text(), QStringLiteral("44"));
        // The totals are summed from the grid and not from the entry line, so taking back the sole
        // parcel brings them to 0 although its 44 stands in the line above.
        QCOMPARE(w->txt_NetQty->text(), QStringLiteral("0"));
        QCOMPARE(w->txt_NetSale->text(), QStringLiteral("0"));
    }

    // Each row names one fault to plant in an otherwise complete invoice, the message expected and
    // the field that must have the focus afterwards. An empty focus means that the focus is not
    // checked.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no supplier") << "supplier" << kApp << "Please SELECT The Party..."
                                     << "dbc_Supplier";
        QTest::newRow("rent without a store") << "store" << kApp << "Please SELECT The Store A/c..."
                                              << "dbc_Store";
        QTest::newRow("tomorrow") << "tomorrow"
                                  << "Date Missing"
                                  << "Entry Date Can't Greater then Current Date..."
                                  << "dtp_Date";
        QTest::newRow("before the session") << "early"
                                            << "Date Missing"
                                            << "Entry Date Can't Less Than Current Session Start Date..."
                                            << "dtp_Date";
        QTest::newRow("no number") << "number" << kApp << "Invalid or Missing V.No."
                                   << "txt_ProductCode";
        QTest::newRow("no parcel") << "parcels" << kApp << "Sorry, Empty Detail Of Voucher Not Allowed...."
                                   << "txt_ProductCode";
        // The message is left empty because its text comes from the core library and is fetched in
        // the test once the setting has been cleared.
        QTest::newRow("a setting unset") << "setting"
                                         << "Saving Validation"
                                         << ""
                                         << "";
    }
    void saveChecks()
    {
        QFETCH(QString, fault);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TradingProgram p;
        ScriptedAnswerer a;
        auto *w = openTrading();
        typeInvoice(w);
        // The rent makes the store obligatory. It is set in all rows, and it does no harm where
        // the store is left as New proposed it.
        w->txt_StoreRent->setText(QStringLiteral("500"));
        if (fault == QLatin1String("supplier")) {
            w->dbc_Supplier->clearChoice();
            w->dbc_Store->clearChoice(); // the first failure wins
        } else if (fault == QLatin1String("store")) {
            w->dbc_Store->clearChoice();
            // The date is wrong as well, yet the store message is expected, which fixes the store
            // check ahead of the date check.
            w->dtp_Date->setValue(core::gWorkDate.addDays(1));
        } else if (fault == QLatin1String("tomorrow")) {
            w->dtp_Date->setValue(core::gWorkDate.addDays(1));
        } else if (fault == QLatin1String("early")) {
            w->dtp_Date->setValue(core::gSessionStartDate.addDays(-1));
        } else if (fault == QLatin1String("number")) {
            w->txt_VNo->setText(QStringLiteral("0"));
        } else if (fault == QLatin1String("parcels")) {
            // Clicking the parcel moves it into the entry line and clearing the line drops it,
            // leaving an invoice without parcels.
            emit w->Grid->cellClicked(0, 2);
            w->cmd_ClearEntry->click();
        } else if (fault == QLatin1String("setting")) {
            // The commission account is set to 0 while the invoice is already on screen, so the
            // check must see the configuration as it is at the moment of saving. The refusal text
            // is asked for after configure(), since it depends on the account being unset.
            db::Params unset = tradingSettings();
            unset.insert(QStringLiteral("SaleComissionAccount"), 0);
            configure(unset);
            message = core::postingAccountRefusal(&core::gSaleCommissionAccount).value();
        }
        a.expect(title, message);
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // A refused save writes no voucher and stays in New, so the clerk can correct the entry
        // and save again.
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        if (!focus.isEmpty())
            QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), focus);
    }

    // Edit, Delete and Print by the lock and the login's rights.
    void lockAndRights_data()
    {
        QTest::addColumn<QChar>("rights");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("backDatedAllowed");
        // A button missing from the string must be disabled. The letters have to follow the order
        // of the buttons array in the test, as the two strings are compared whole.
        QTest::addColumn<QString>("enabled"); // E, D, P, N for Edit, Delete, Print, New
        QTest::newRow("all rights, today") << QChar('Q') << 0 << false << false << "EDPN";
        QTest::newRow("add and edit, today") << QChar('F') << 0 << false << false << "EN";
        // A past date locks Edit and Delete but not Print or New. ModifyBackDateVouchers lifts
        // that lock in the next row, while the row after it shows that ReadOnly locks even a
        // voucher of today with the setting on.
        QTest::newRow("all rights, yesterday") << QChar('Q') << 1 << false << false << "PN";
        QTest::newRow("yesterday, back-dated allowed") << QChar('Q') << 1 << false << true << "EDPN";
        QTest::newRow("read-only, today") << QChar('Q') << 0 << true << true << "PN";
        QTest::newRow("nothing") << QChar('A') << 0 << false << false << "";
    }
    void lockAndRights()
    {
        QFETCH(QChar, rights);
        QFETCH(int, daysAgo);
        QFETCH(bool, readOnly);
        QFETCH(bool, backDatedAllowed);
        QFETCH(QString, enabled);
        // The setting and the rights are in place before the window opens and loads the voucher,
        // so the buttons are judged on its first display.
        TradingProgram p({{"ModifyBackDateVouchers", backDatedAllowed ? 1 : 0}});
        setRights(rights);
        const qint64 v = storedInvoice(QStringLiteral("TI-1"), core::gWorkDate.addDays(-daysAgo));
        gConnection.execute(QStringLiteral("UPDATE Voucher SET ReadOnly = :r WHERE VoucherID = :v"),
                            {{"r", readOnly ? 1 : 0}, {"v", v}});
        ScriptedAnswerer a;
        auto *w = openTrading();
        QCOMPARE(w->CurrentID(), v);
        QString got;
        const std::pair<QPushButton *, char> buttons[] = {
            {w->cmd_Edit, 'E'}, {w->cmd_Delete, 'D'}, {w->cmd_Print, 'P'}, {w->cmd_New, 'N'}};
        for (const auto &[b, letter] : buttons)
            if (b->isEnabled())
                got += QLatin1Char(letter);
        QCOMPARE(got, enabled);
    }

    // The go-to looks for the number as typed, in the current session.
    void goTo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: found
        QTest::newRow("found") << "7"
                               << "";
        // The typed text is not turned into a number first: 07 does not find TI-7.
        QTest::newRow("a leading zero") << "07"
                                        << "Sorry.. Voucher No Not Found...";
        QTest::newRow("another session's") << "8"
                                           << "Sorry.. Voucher No Not Found...";
        QTest::newRow("empty") << ""
                               << "Invalid Voucher No...";
    }
    void goTo()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TradingProgram p;
        // TI-7 is the target and TI-9 the record the window opens on. As they differ, a successful
        // go-to has to move, and a failed one can be seen to stay where it was.
        const qint64 seven = storedInvoice(QStringLiteral("TI-7"), core::gWorkDate);
        const qint64 newest = storedInvoice(QStringLiteral("TI-9"), core::gWorkDate);
        storedInvoice(QStringLiteral("TI-8"), core::gWorkDate,
                      testsupport::addSession(QStringLiteral("old"), QDate(2020, 1, 1), QDate(2020, 12, 31)));
        ScriptedAnswerer a;
        auto *w = openTrading();
        QCOMPARE(w->CurrentID(), newest);
        w->txt_VNo->setText(typed);
        if (!message.isEmpty())
            a.expect(kApp, message);
        w->cmd_GO->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->CurrentID(), message.isEmpty() ? seven : newest);
    }

    // The delete question defaults to No; Yes removes the invoice and
    // shows the one before it.
    void deleteInvoice()
    {
        TradingProgram p;
        ScriptedAnswerer a;
        auto *w = openTrading();
        w->chk_AutoPrint->setChecked(false);
        // Two invoices are saved so that a record remains to be shown after the second is deleted.
        // They are numbered TI-1 and TI-2.
        for (int i = 0; i < 2; ++i) {
            typeInvoice(w);
            w->cmd_New->click();
        }
        QCOMPARE(w->CurrentRecord.text(QStringLiteral("VoucherNo")), QStringLiteral("TI-2"));
        const QString q = QStringLiteral("Are you sure you want to Delete this Record...");
        // Answering No comes first: the count must still be 2 afterwards, and the recorded
        // question shows which button was the default.
        a.expect(QStringLiteral("Delete Confirmation"), q, Answer::No);
        w->cmd_Delete->click();
        QCOMPARE(a.shown().last().defaultButton, std::optional<Answer>(Answer::No));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
        a.expect(QStringLiteral("Delete Confirmation"), q, Answer::Yes);
        w->cmd_Delete->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // The voucher's lines must go together with its header, so both are checked.
        QVERIFY(tradingLines(QStringLiteral("TI-2")).isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
        QCOMPARE(w->CurrentRecord.text(QStringLiteral("VoucherNo")), QStringLiteral("TI-1"));
        QCOMPARE(panel(w), QStringLiteral("Record:1/1"));
    }

    // Another workstation saves the number proposed at New first: this
    // invoice goes in under the next, its remarks name that number, and the
    // window shows it.
    void numberTakenMeanwhile()
    {
        TradingProgram p;
        ScriptedAnswerer a;
        auto *w = openTrading();
        w->chk_AutoPrint->setChecked(false);
        typeInvoice(w);
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        // The competing save has to fall between New, which proposed 1, and the click on Save. The
        // number shown at New is thus a proposal, and the final one is settled when the invoice is
        // stored.
        testsupport::savedElsewhere(p.fresh.profile(), QStringLiteral("TI-1"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->CurrentRecord.text(QStringLiteral("VoucherNo")), QStringLiteral("TI-2"));
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("2"));
        QCOMPARE(w->txt_Remarks->text(), QStringLiteral("B.No # 2, TRK 77, Qty = 3"));
        // The number also stands in the remark of the purchaser's line, so that text has to be
        // made again with 2 and not just the header remarks.
        QVERIFY(tradingLines(QStringLiteral("TI-2"))
                    .last()
                    .endsWith(QLatin1String("| B.No#2, Veh#TRK 77, Onion, Lot# 4, 3 @ 12.5")));
        // The other workstation's TI-1 is counted too, making this invoice the second of two.
        QCOMPARE(panel(w), QStringLiteral("Record:2/2"));
    }

    // Edit: a parcel taken back and added again with another quantity;
    // Update replaces the lines and keeps the number.
    void editAndUpdate()
    {
        TradingProgram p;
        ScriptedAnswerer a;
        auto *w = openTrading();
        w->chk_AutoPrint->setChecked(false);
        typeInvoice(w);
        w->cmd_New->click();
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        QCOMPARE(w->EditMode, shell::RecordMode::Edit);
        // The click empties the grid and fills the entry line with the parcel, so changing the
        // quantity alone is enough before Enter in COM x adds it again.
        emit w->Grid->cellClicked(0, 2);
        type(w->txt_Qty, QStringLiteral("5"));
        QTest::keyClick(w->txt_ComPercentPurchase, Qt::Key_Return);
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        // One voucher in the table shows that Update rewrote the invoice and did not store a
        // second.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
        // The new quantity gives 5 x 12.5 = 62.5, rounded to 62, and commission 5 x 2 = 10. The
        // credits 10 + 62 meet the debit of 72. Charges of 0 get no line, which is why there are
        // three lines here against seven in enterAndSave.
        QCOMPARE(tradingLines(QStringLiteral("TI-1")),
                 (QStringList{"410001 Cr 10 | 5 0 0 0 0 - - | B.No # 1, TRK 77, Qty = 5",
                              "210001 Cr 62 | 5 0 0 0 0 - - | B.No # 1, TRK 77, Qty = 5",
                              "110003 Dr 72 | 5 12.5 2 10 62 4 item | B.No#1, Veh#TRK 77, Onion, Lot# 4, 5 @ 12.5"}));
    }

    // The supplier's bill in each style, printed at once after a save and
    // again after an update, read back from the PDF.
    void printStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English A") << 0
                                   << QStringList{"Sales Bill Invoice", "Rehman Growers", "Onion", "TRK 77", "Dated:"};
        QTest::newRow("English B") << 1 << QStringList{"Sales Bill Invoice", "Rehman Growers", "Onion", "TRK 77"};
        // No Urdu name: the English title prints.
        QTest::newRow("Urdu A") << 2 << QStringList{"Rehman Growers", "TRK 77"};
        QTest::newRow("Urdu B") << 3 << QStringList{"Rehman Growers", "TRK 77"};
    }
    void printStyles()
    {
        QFETCH(int, style);
        QFETCH(QStringList, texts);
        // The test relies on the bill going to a PDF, which needs a machine without printers. With
        // one installed it is skipped so that no paper is printed.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed here: printing at once would use it");
        TradingProgram p({{"DefaultSalePrintStyle", style}, {"LabReportTopMargin", 30}});
        QTemporaryDir dir;
        // The PDF folder is pointed at a temporary directory of this run, so the files found there
        // come from this test and are removed with it.
        settings::saveSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"), dir.path());
        ScriptedAnswerer a;
        auto *w = openTrading(); // no company profile: the bill prints all the same
        w->chk_AutoPrint->setChecked(true);
        typeInvoice(w);
        // The message after printing names a path that changes from run to run, so any message is
        // accepted. It is expected before the save because printing follows within the same click.
        a.expectAny(); // where the PDF went
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QString pdf = printedPdf(dir.path());
        QVERIFY(!pdf.isEmpty());
        // simplified() folds line breaks and runs of spaces from the PDF into single spaces, so a
        // text wrapped or spaced by the layout can still be found.
        const QString text = testsupport::pdfText(pdf).simplified();
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" not in: ") + text));
        // The first PDF is removed so that the last check can be met only by a file printed after
        // the update.
        QFile::remove(pdf);
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        a.expectAny();
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QVERIFY(!printedPdf(dir.path()).isEmpty());
    }

    // The bill's rows: one per parcel with the supplier on each, the serial
    // alone, other expense with the store rent, the Urdu name rule.
    void billRows_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QVariant>("nameUrdu");
        QTest::addColumn<QString>("party");
        // The Urdu name is used when the style is Urdu and the name is long enough. The three
        // letters of the third row are too few and fall back to the English name, as a missing
        // name does.
        QTest::newRow("English") << 0 << QVariant(QStringLiteral("رحمن گروورز")) << "Rehman Growers";
        QTest::newRow("Urdu") << 2 << QVariant(QStringLiteral("رحمن گروورز")) << "رحمن گروورز";
        QTest::newRow("Urdu, short name") << 3 << QVariant(QStringLiteral("رحم")) << "Rehman Growers";
        QTest::newRow("Urdu, no name") << 2 << QVariant() << "Rehman Growers";
    }
    void billRows()
    {
        QFETCH(int, style);
        QFETCH(QVariant, nameUrdu);
        QFETCH(QString, party);
        TradingProgram p;
        // For the row without a name a null of type QString is bound, which stores NULL in the
        // column; an invalid QVariant would carry no type for the binding.
        gConnection.execute(
            QStringLiteral("UPDATE Accounts SET NameUrdu = :n WHERE AccountNo = :a"),
            {{"n", nameUrdu.isValid() ? nameUrdu : QVariant(QMetaType::fromType<QString>())}, {"a", kSupplier}});
        gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName, HeaderImage) VALUES ('Agent', :h)"),
                            {{"h", QByteArray("picture")}});
        TradingInvoice inv;
        inv.date = core::gWorkDate;
        // The 12 is a proposal like the number on screen. The database holds no invoice yet, so
        // posting gives it 1, and 1 is what the rows must show.
        inv.number = Money(12);
        inv.supplier = kSupplier;
        inv.store = kStore;
        inv.charges.otherExp = Money(25);
        inv.charges.storeRent = Money(200);
        Parcel a;
        a.purchaser = kSaleem;
        a.itemId = itemId(kOnion);
        a.qty = Money(10);
        a.rate = Money(50);
        a.amount = a.total = Money(500);
        // The second parcel is a copy with another purchaser, so the two rows can come only from
        // there being two parcels, not from differing products or rates.
        Parcel b = a;
        b.purchaser = kAkram;
        inv.parcels = {a, b};
        const ledger::PostedDocument posted = postTradingInvoice(inv);
        const auto rows = tradingBillRows(posted.voucherId, printStyle(style));
        QCOMPARE(rows.size(), 2);
        for (const auto &row : rows) {
            // The rows are read by position, so adding or moving a column in tradingBillRows
            // shifts the indexes below. Column 13 joins other expense and store rent, 25 + 200 =
            // 225, and column 20 is null in the B styles and filled in the others.
            QCOMPARE(row.size(), 21);
            QCOMPARE(row[1].toString(), QStringLiteral("1"));
            QCOMPARE(row[5].toLongLong(), kSupplier);
            QCOMPARE(row[6].toString(), party);
            QCOMPARE(Money::fromVariant(row[13]), Money(225));
            QCOMPARE(row[20].isNull(), isStyleB(printStyle(style)));
        }
    }
};

TAVO_TEST_MAIN(TestTradingWindow)
#include "tst_tradingwindow.moc"
